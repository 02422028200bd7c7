/*
 * Tests for TfrmStreichung, the window that sets a participant's status code, and for opening it
 * from the main window's menu. init signs in as a test user, sets the competition name and loads
 * test data. Each test then builds the window for a participant number given as text. Results are
 * read back from the database: the participant's STSTAT and the count of list rows with status 5
 * below position 1000. Messages must be taken with m_melder.nimm, or OBITRACK_KEINE_MELDUNG fails
 * the test.
 */
#include "competition/gui/frmstreichung.h"
#include "core/datenbank.h"
#include "core/zustand.h"
#include "register/gui/frmmain.h"
#include "streichung_testdaten.h"
#include "support/fenstertest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace obi;
using obi::test::FensterStart;
using obi::test::kind;

class TstStreichung : public obi::test::FensterTest
{
    Q_OBJECT

    int status(int stnr)
    {
        // Reads the status code of one participant of competition 1.
        return m_db.dm()
            .einzelwert(QStringLiteral("select STSTAT from starter where STWKNR = 1 and STSTNR = ?"), {stnr})
            .toInt();
    }
    int entschieden()
    {
        // Counts the rows of competition 1's list below position 1000 that have status 5. The
        // tests use it to see how many rows a status change sets to that state.
        return m_db.dm().anzahl_Saetze(
            QStringLiteral("select * from wk_liste where WLWKNR = 1 and WLLPOS < 1000 and WLSTAT = 5"));
    }

private Q_SLOTS:
    void init()
    {
        if (!fensterInit(FensterStart().alsBenutzer(QStringLiteral("tester"))))
            return;
        zustand().aktueller_wettkampfname = QStringLiteral("Testturnier");
        QVERIFY(test::streichung_testdaten(m_db.dm()));
    }
    void cleanup() { fensterCleanup(); }

    void oeffnenFuelltFelderSpeichernSchliesst()
    {
        TfrmStreichung w(QStringLiteral("1"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Judoka aus Wettkampfliste streichen"));
        QCOMPARE(feld(&w, "edtAKID")->text(), QStringLiteral("U18"));
        QCOMPARE(feld(&w, "edtGEWK")->text(), QStringLiteral("-60"));
        QCOMPARE(feld(&w, "edtNAME")->text(), QStringLiteral("MEIER"));
        QCOMPARE(feld(&w, "edtVNAM")->text(), QStringLiteral("Hans"));
        QCOMPARE(feld(&w, "edtVENAME")->text(), QStringLiteral("JC Mitte"));
        QCOMPARE(feld(&w, "edtVEVERB")->text(), QStringLiteral("BE"));
        QVERIFY(!feld(&w, "edtVENAME")->isEnabled());
        QVERIFY(!feld(&w, "edtVEVERB")->isEnabled());
        QVERIFY(feld(&w, "edtNAME")->isReadOnly());
        QCOMPARE(feld(&w, "edtTEXT")->text(), QStringLiteral("Knie"));
        QCOMPARE(feld(&w, "edtSTAT")->text(), QStringLiteral("0"));
        QCOMPARE(kind<QLabel>(&w, "lblSTAT")->text(), QStringLiteral("Aktiv"));
        // The window opens with focus on the status field, ready for a code.
        QCOMPARE(w.focusWidget(), feld(&w, "edtSTAT"));
        QVERIFY(knopf(&w, "btnSpeichern")->isEnabled());

        feld(&w, "edtSTAT")->setText(QStringLiteral("11"));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        // If the window stays open, whatever messages m_melder still holds are printed with the
        // failure.
        QVERIFY2(!w.isVisible(), qPrintable(m_melder.rest()));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(status(1), 11);
        // Saving status 11 for participant 1 also leaves two list rows in status 5, where the next
        // test shows 0 for an unchanged save.
        QCOMPARE(entschieden(), 2);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void unbekannterCodeBleibtOffen()
    {
        TfrmStreichung w(QStringLiteral("2"));
        w.show();
        feld(&w, "edtSTAT")->setText(QStringLiteral("x13"));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        // An unknown code is refused with message 21005. The field then holds only 13, the label
        // is empty, and focus returns to the field.
        QVERIFY(m_melder.nimm(21005));
        QVERIFY(w.isVisible());
        QCOMPARE(feld(&w, "edtSTAT")->text(), QStringLiteral("13"));
        QVERIFY(kind<QLabel>(&w, "lblSTAT")->text().isEmpty());
        QCOMPARE(w.focusWidget(), feld(&w, "edtSTAT"));
        QCOMPARE(status(2), 0);
        QCOMPARE(entschieden(), 0);

        // "&Abbrechen" reads the participant again.
        QTest::mouseClick(knopf(&w, "btnAbbrechen"), Qt::LeftButton);
        // Cancelling reloads the stored status 0 and its label, and leaves the window open.
        QCOMPARE(feld(&w, "edtSTAT")->text(), QStringLiteral("0"));
        QCOMPARE(kind<QLabel>(&w, "lblSTAT")->text(), QStringLiteral("Aktiv"));
        QVERIFY(w.isVisible());

        // "Beenden" closes without saving.
        feld(&w, "edtSTAT")->setText(QStringLiteral("12"));
        QTest::mouseClick(knopf(&w, "btnBeenden"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // Closing with Beenden rejects the dialog and drops the typed 12.
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(status(2), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void ohneOffenenKampfMeldungBeimOeffnen()
    {
        TfrmStreichung w(QStringLiteral("4"));
        // For participant 4, message 31054 is raised already in the constructor, before show, and
        // again on each save attempt. No save succeeds.
        QVERIFY(m_melder.nimm(31054));
        w.show();
        feld(&w, "edtSTAT")->setText(QStringLiteral("11"));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QVERIFY(m_melder.nimm(31054));
        QVERIFY(w.isVisible());
        QCOMPARE(status(4), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void nichtGefundenSperrtSpeichern()
    {
        for (const char *stnr : {"99", "5", ""}) {
            // Three inputs with no usable participant: an unknown number, number 5 and an empty
            // string. Each one must raise message code 0 and leave only Beenden usable.
            TfrmStreichung w(QString::fromLatin1(stnr));
            w.show();
            // The participant number is passed as the failure text, so a failing case names its
            // input.
            QVERIFY2(m_melder.nimm(0), stnr);
            QVERIFY(feld(&w, "edtNAME")->text().isEmpty());
            QVERIFY(!knopf(&w, "btnSpeichern")->isEnabled());
            QVERIFY(!knopf(&w, "btnAbbrechen")->isEnabled());
            QVERIFY(knopf(&w, "btnBeenden")->isEnabled());
            OBITRACK_KEINE_MELDUNG(m_melder);
        }
    }

    void f4WaehltAusTabelle()
    {
        TfrmStreichung w(QStringLiteral("3"));
        w.show();
        bool geoeffnet = false;
        // imModalen installs the handler for the next modal window. Here it selects the row whose
        // first cell is 12 and confirms with OK.
        imModalen([&](QWidget *p) {
            geoeffnet = true;
            auto *grid = kind<QTableView>(p, "grdTabPos");
            for (int i = 0; i < grid->model()->rowCount(); ++i)
                if (grid->model()->index(i, 0).data().toString() == QStringLiteral("12"))
                    grid->setCurrentIndex(grid->model()->index(i, 0));
            QTest::mouseClick(knopf(p, "btnOK"), Qt::LeftButton);
        });
        QTest::keyClick(feld(&w, "edtSTAT"), Qt::Key_F4);
        QVERIFY(geoeffnet);
        QCOMPARE(feld(&w, "edtSTAT")->text(), QStringLiteral("12"));
        QCOMPARE(kind<QLabel>(&w, "lblSTAT")->text(), QStringLiteral("disqualifiziert"));

        // Cancelling the picker keeps the field.
        imModalen([](QWidget *p) { QTest::mouseClick(knopf(p, "btnAbbrechen"), Qt::LeftButton); });
        // A double click on the status field opens the same picker. Cancelling it keeps the 12.
        QTest::mouseDClick(feld(&w, "edtSTAT"), Qt::LeftButton);
        QCOMPARE(feld(&w, "edtSTAT")->text(), QStringLiteral("12"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void menueEintrag()
    {
        QVERIFY(
            m_db.dm().Execute_SQL(QStringLiteral("update starter set STSTAT = 11 where STWKNR = 1 and STSTNR = 1")));
        TfrmMain m;
        m.setze_startablauf(false);
        m.wettkampf_uebernehmen();
        m.show();
        QAction *eintrag = kind<QAction>(&m, "mnuStreichung");
        QVERIFY(eintrag->isEnabled());

        // Nobody shown in the register.
        feld(&m, "edtSuchName")->setText(QStringLiteral("NIEMAND"));
        // A search with no hits leaves no participant selected, and the menu entry then only
        // raises message 3013.
        m.daten_lesen();
        QVERIFY(feld(&m, "edtSTNR")->text().isEmpty());
        eintrag->trigger();
        QVERIFY(m_melder.nimm(3013));
        OBITRACK_KEINE_MELDUNG(m_melder);

        // The participant shown: the window opens for him; afterwards the
        // register shows the new status on the same participant.
        feld(&m, "edtSuchName")->clear();
        m.daten_lesen();
        auto *grid = kind<QTableView>(&m, "grdStarter");
        for (int i = 0; i < grid->model()->rowCount(); ++i)
            if (grid->model()->index(i, 0).data().toString() == QStringLiteral("MEIER"))
                grid->setCurrentIndex(grid->model()->index(i, 0));
        // Selecting the MEIER row makes the register show participant 1, whose status the window
        // opened from the menu must then load.
        QCOMPARE(feld(&m, "edtSTNR")->text(), QStringLiteral("1"));
        QCOMPARE(kind<QLabel>(&m, "lblStatus")->text(), QStringLiteral("verletzt"));
        QString geoeffnet;
        imModalen([&](QWidget *w) {
            geoeffnet = feld(w, "edtNAME")->text();
            QCOMPARE(feld(w, "edtSTAT")->text(), QStringLiteral("11"));
            feld(w, "edtSTAT")->setText(QStringLiteral("0"));
            QTest::mouseClick(knopf(w, "btnSpeichern"), Qt::LeftButton);
            // If the save is refused and the window stays open, it is rejected here so that
            // trigger() can return.
            if (w->isVisible())
                qobject_cast<QDialog *>(w)->reject(); // never leave the test waiting
        });
        eintrag->trigger();
        QCOMPARE(geoeffnet, QStringLiteral("MEIER"));
        QCOMPARE(status(1), 0);
        QCOMPARE(feld(&m, "edtSTNR")->text(), QStringLiteral("1"));
        // The register keeps participant 1 selected and re-reads the new status. For code 0 its
        // label is empty, while the status window showed Aktiv.
        QVERIFY(kind<QLabel>(&m, "lblStatus")->text().isEmpty());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

QTEST_MAIN(TstStreichung)
#include "tst_streichung.moc"
