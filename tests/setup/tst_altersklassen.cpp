/*
 * Drives the age-class form TfrmAltersklassen through its widgets and checks the outcome in the
 * database through altersklasse_lesen and the gewichtsklassen helper. Each slot starts from
 * fensterInit with an INI file and ends in fensterCleanup, so every case begins on an empty
 * tournament. The private helpers seed data before the form opens: altersklasse stores a class
 * through altersklasse_speichern, and u15MitTeilnehmer adds one starter to such a class with raw
 * SQL. The cases cover a new row with its defaults, a save that fails on an empty field, a
 * remark-only edit followed by a copy, a weight-table change that opens TfrmTestGew, and a
 * deletion that is refused while participants exist.
 */
#include "altersklassen_testdaten.h"
#include "core/zustand.h"
#include "setup/altersklassen.h"
#include "setup/gui/frmaltersklassen.h"
#include "support/fenstertest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace obi;
using obi::test::FensterStart;
using obi::test::kind;

class TstAltersklassen : public obi::test::FensterTest
{
    Q_OBJECT

    void altersklasse(const QString &akid, const QString &gewt)
    {
        // Builds the input from the shared test data; the form is not involved, so the class
        // exists before a TfrmAltersklassen is constructed.
        AltersklasseEingabe e = obi::test::altersklasse_testeingabe(akid, gewt);
        // The 1 matches the STWKNR used in the SQL inserts and the first argument of
        // altersklasse_lesen.
        QVERIFY(altersklasse_speichern(e, true, 1).ok());
    }

    // U15 on the weight table U15M with one participant in -34.
    void u15MitTeilnehmer()
    {
        altersklasse(QStringLiteral("U15"), QStringLiteral("U15M"));
        // The starter sits in weight class -34 of U15, which is what later blocks deletion of U15
        // and triggers the weight-table repair.
        QVERIFY(sql(QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STLOS, STSORT) "
                                   "values (1, 1, 'U15', '-34', 'Name', 1, 0)")));
    }

    int gewichtsklassen(const QString &akid)
    {
        const auto l = gewichtsklassen_lesen(1, akid);
        // Returns -1 when the read fails and the list size otherwise, so 0 means "read, but no
        // classes", as checked after a deletion.
        return l ? int(l->size()) : -1;
    }

private Q_SLOTS:
    void init() { fensterInit(FensterStart().mitIni()); } // no scoreboard defaults
    void cleanup() { fensterCleanup(); }

    void neueAltersklasseMitGewichtstabelle()
    {
        TfrmAltersklassen w;
        w.show();
        // Waiting for activation makes the focus check at the end of this block meaningful.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Altersklassen"));
        // An empty tournament opens on a new row.
        QCOMPARE(kind<QGroupBox>(w, "box")->title(), QStringLiteral("Neuer Datensatz"));
        // Defaults of a new row: gender M, birth years 0 to 9999 and 4 in edtMSHD.
        QCOMPARE(kind<QComboBox>(w, "cbMW")->currentText(), QStringLiteral("M"));
        QCOMPARE(kind<QLineEdit>(w, "edtJGMI")->text(), QStringLiteral("0"));
        QCOMPARE(kind<QLineEdit>(w, "edtJGMA")->text(), QStringLiteral("9999"));
        QCOMPARE(kind<QLineEdit>(w, "edtMSHD")->text(), QStringLiteral("4"));
        QVERIFY(!kind<QLineEdit>(w, "edtGSTI")->isEnabled());
        // While a new row is open Beenden is disabled and only Speichern can end it.
        QVERIFY(!kind<QPushButton>(w, "btnBeenden")->isEnabled());
        QVERIFY(kind<QPushButton>(w, "btnSpeichern")->isEnabled());
        QCOMPARE(w.focusWidget(), kind<QLineEdit>(w, "edtAKID"));

        // Lower case is typed on purpose: the weight table comes back as "U15M", while the age
        // class is later read back as "U15m", so only the table is uppercased.
        tippen(w, "edtAKID", QStringLiteral("U15m"));
        tippen(w, "edtGEWT", QStringLiteral("u15m"));
        tippen(w, "edtJGMI", QStringLiteral("2012"));
        QCOMPARE(kind<QLineEdit>(w, "edtGEWT")->text(), QStringLiteral("U15M"));
        // The description lists the ten classes of the table, and exactly ten weight-class rows
        // are expected after saving.
        QCOMPARE(kind<QLineEdit>(w, "edtGEWTBez")->text(), QStringLiteral("-34;-37;-40;-43;-46;-50;-55;-60;-66;+66"));
        // A maximum year (2011) below the minimum (2012) is accepted while typing; the check runs
        // when focus moves on to edtKATI.
        tippen(w, "edtJGMA", QStringLiteral("2011"));
        tippen(w, "edtKATI", QStringLiteral("180"));
        QVERIFY(m_melder.nimm(301)); // swapped when the field was left
        QCOMPARE(kind<QLineEdit>(w, "edtJGMI")->text(), QStringLiteral("2011"));
        QCOMPARE(kind<QLineEdit>(w, "edtJGMA")->text(), QStringLiteral("2012"));
        // A lower-case x is typed; the description only appears once the field is left for
        // edtHGTM.
        tippen(w, "edtRSTR", QStringLiteral("x"));
        tippen(w, "edtHGTM", QStringLiteral("20"));
        QCOMPARE(kind<QLineEdit>(w, "edtRSTRBez")->text(), QStringLiteral("in INI-Datei gesetzt"));
        tippen(w, "edtHTG2", QStringLiteral("10"));
        // Clicking the box is what makes ohneYuko true in the stored class.
        kind<QCheckBox>(w, "chkYUKO")->click();
        kind<QPushButton>(w, "btnSpeichern")->click();
        OBITRACK_KEINE_MELDUNG(m_melder);

        QCOMPARE(gewichtsklassen(QStringLiteral("U15m")), 10);
        const auto a = altersklasse_lesen(1, QStringLiteral("U15m"));
        QVERIFY(a.has_value());
        QCOMPARE(a->kati, 180);
        // The swapped minimum year is what got stored, not the typed 2012.
        QCOMPARE(a->jgmi, 2011);
        QVERIFY(a->ohneYuko);
        // After saving, the form switches to editing the new row: key read-only, Beenden enabled,
        // Speichern disabled until the next change.
        QCOMPARE(kind<QTableView>(w, "grdSFL")->model()->rowCount(), 1);
        QCOMPARE(kind<QGroupBox>(w, "box")->title(), QStringLiteral("Datensatz ändern"));
        QVERIFY(kind<QLineEdit>(w, "edtAKID")->isReadOnly());
        QVERIFY(kind<QPushButton>(w, "btnBeenden")->isEnabled());
        QVERIFY(!kind<QPushButton>(w, "btnSpeichern")->isEnabled());
    }

    // The form's own values pass its checks: name and weight table are all a
    // newcomer has to type.
    void neuerSatzNurMitNameUndTabelle()
    {
        TfrmAltersklassen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // A new row already holds 20, 10 and X, and these defaults are stored unchanged when only
        // name and table are typed.
        QCOMPARE(kind<QLineEdit>(w, "edtHGTM")->text(), QStringLiteral("20"));
        QCOMPARE(kind<QLineEdit>(w, "edtHTG2")->text(), QStringLiteral("10"));
        QCOMPARE(kind<QLineEdit>(w, "edtRSTR")->text(), QStringLiteral("X"));
        QCOMPARE(kind<QLineEdit>(w, "edtRSTRBez")->text(), QStringLiteral("in INI-Datei gesetzt"));
        tippen(w, "edtAKID", QStringLiteral("U18"));
        tippen(w, "edtGEWT", QStringLiteral("U18M"));
        kind<QPushButton>(w, "btnSpeichern")->click();
        OBITRACK_KEINE_MELDUNG(m_melder);
        const auto a = altersklasse_lesen(1, QStringLiteral("U18"));
        QVERIFY(a.has_value());
        QCOMPARE(a->hgtm, 20);
        QCOMPARE(a->htg2, 10);
        QCOMPARE(kind<QGroupBox>(w, "box")->title(), QStringLiteral("Datensatz ändern"));
    }

    void fehlerBehaeltFokusUndWerte()
    {
        TfrmAltersklassen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        tippen(w, "edtAKID", QStringLiteral("U18"));
        tippen(w, "edtGEWT", QStringLiteral("U18M"));
        // Clearing edtMSHD, which holds 4 by default, is the one error in otherwise valid input.
        tippen(w, "edtMSHD", QString());
        kind<QPushButton>(w, "btnSpeichern")->click();
        QVERIFY(m_melder.nimm(31063));
        // After the error, focus returns to the faulty field, the other input stays, and nothing
        // is written.
        QCOMPARE(QApplication::focusWidget(), kind<QLineEdit>(w, "edtMSHD"));
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), QStringLiteral("U18"));
        OBITRACK_KEINE_MELDUNG(m_melder);
        QVERIFY(!altersklasse_lesen(1, QStringLiteral("U18")).has_value());
    }

    void nurBemerkungUndKopieren()
    {
        // With a class present, the form opens on that row instead of a new one.
        altersklasse(QStringLiteral("U15"), QStringLiteral("U15M"));
        TfrmAltersklassen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), QStringLiteral("U15"));
        tippen(w, "edtTEXT", QStringLiteral("neu"));
        // Any typed change disables Beenden until it is saved or cancelled.
        QVERIFY(!kind<QPushButton>(w, "btnBeenden")->isEnabled());
        kind<QPushButton>(w, "btnSpeichern")->click();
        OBITRACK_KEINE_MELDUNG(m_melder);
        QCOMPARE(altersklasse_lesen(1, QStringLiteral("U15"))->text, QStringLiteral("neu"));
        // Saving only the remark leaves the ten weight classes of U15 at ten.
        QCOMPARE(gewichtsklassen(QStringLiteral("U15")), 10);

        // Copying opens a new row with an empty key but keeps the weight table, so only a name is
        // needed.
        kind<QPushButton>(w, "btnKopieren")->click();
        QCOMPARE(kind<QGroupBox>(w, "box")->title(), QStringLiteral("Neuer Datensatz"));
        QVERIFY(kind<QLineEdit>(w, "edtAKID")->text().isEmpty());
        QCOMPARE(kind<QLineEdit>(w, "edtGEWT")->text(), QStringLiteral("U15M"));
        tippen(w, "edtAKID", QStringLiteral("U15b"));
        kind<QPushButton>(w, "btnSpeichern")->click();
        OBITRACK_KEINE_MELDUNG(m_melder);
        // The copy gets its own ten weight classes, the grid shows both classes, and the form
        // stays on the copy.
        QCOMPARE(gewichtsklassen(QStringLiteral("U15b")), 10);
        QCOMPARE(kind<QTableView>(w, "grdSFL")->model()->rowCount(), 2);
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), QStringLiteral("U15b"));
    }

    void neueTabelleOeffnetReparatur()
    {
        u15MitTeilnehmer();
        TfrmAltersklassen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        tippen(w, "edtGEWT", QStringLiteral("U15W"));
        QString geoeffnet;
        // A zero-delay timer runs from the event loop while the click below is still inside the
        // modal dialog; it records the class name of that dialog and rejects it. If no other modal
        // widget is active, geoeffnet stays empty and the later comparison fails.
        QTimer::singleShot(0, this, [&] {
            if (QWidget *m = QApplication::activeModalWidget(); m && m != &w) {
                geoeffnet = QString::fromLatin1(m->metaObject()->className());
                static_cast<QDialog *>(m)->reject();
            }
        });
        kind<QPushButton>(w, "btnSpeichern")->click();
        QVERIFY(m_melder.nimm(3001));
        OBITRACK_KEINE_MELDUNG(m_melder);
        QCOMPARE(geoeffnet, QStringLiteral("obi::TfrmTestGew"));
        // The class ends with nine weight classes instead of ten even though the repair dialog was
        // rejected.
        QCOMPARE(gewichtsklassen(QStringLiteral("U15")), 9);
    }

    void loeschenMitTeilnehmernAbgelehnt()
    {
        u15MitTeilnehmer();
        altersklasse(QStringLiteral("U18"), QStringLiteral("U18M"));
        TfrmAltersklassen w;
        w.show();
        auto *grid = kind<QTableView>(w, "grdSFL");
        // Row 0 is U15, the class with a participant.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), QStringLiteral("U15"));
        kind<QPushButton>(w, "btnLoeschen")->click();
        // Deletion of U15 is refused with a message and without any confirmation question.
        QVERIFY(m_melder.nimm(18002));
        QVERIFY(m_melder.fragen.isEmpty());

        grid->setCurrentIndex(grid->model()->index(1, 0));
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), QStringLiteral("U18"));
        // Preloaded answer for the confirmation question that the next click asks.
        m_melder.antworten << true;
        kind<QPushButton>(w, "btnLoeschen")->click();
        QCOMPARE(m_melder.fragen, QStringList {QStringLiteral("Diesen Datensatz löschen ?")});
        OBITRACK_KEINE_MELDUNG(m_melder);
        QVERIFY(!altersklasse_lesen(1, QStringLiteral("U18")).has_value());
        // 0 rather than -1: the read works, and the weight classes of U18 went with the class.
        QCOMPARE(gewichtsklassen(QStringLiteral("U18")), 0);
        QCOMPARE(grid->model()->rowCount(), 1);
    }
};

QTEST_MAIN(TstAltersklassen)
#include "tst_altersklassen.moc"
