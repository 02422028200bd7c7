/*
 * Drives the club form TfrmVereine in two modes: plain maintenance when constructed without a
 * preset, and quick entry or selection when given a preset of lot, name and association, with the
 * result read from gewaehlt(). Clubs are seeded through verein_speichern by the verein helper and
 * checked with verein_lesen by lot number. A preset lot of "0" opens a selection list, a real
 * number opens a new club under that lot, and "W" lets the form propose a lot. The cases cover the
 * lot checks on saving and on leaving a field, search, copy, delete with its participant check,
 * the F4 lookup for the association, cancelling and Escape.
 */
#include "core/zustand.h"
#include "setup/gui/frmvereine.h"
#include "setup/vereine.h"
#include "support/fenstertest.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace obi;
using obi::test::kind;

class TstVereine : public obi::test::FensterTest
{
    Q_OBJECT

    void verein(int los, const QString &name, const QString &verband)
    {
        // Starts from the form's own defaults and fills in lot, name and association; the lot is
        // passed as text as on the form.
        VereinEingabe e = verein_neu_eingabe();
        e.los = QString::number(los);
        e.name = name;
        e.verband = verband;
        // Saved as a new club in tournament 1.
        QVERIFY(verein_speichern(e, true, 1).ok());
    }

    // Unlike FensterTest::tippen the focus stays where the test put it, so
    // no field is left (and checked) on the way.
    static void tippen(QWidget &w, const char *feld, const QString &text)
    {
        QLineEdit *f = kind<QLineEdit>(w, feld);
        // Selecting all first makes the typed text replace the field's content instead of
        // appending to it.
        f->selectAll();
        QTest::keyClicks(f, text); // typing sets the changed state
    }

private Q_SLOTS:
    void init() { fensterInit(); }
    void cleanup() { fensterCleanup(); }

    void pflegeLegtNeuenVereinAn()
    {
        TfrmVereine w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Vereine (Los-Nummern)"));
        // An empty tournament opens on a new row with lot number 0.
        QCOMPARE(kind<QGroupBox>(w, "box")->title(), QStringLiteral("Neuer Datensatz"));
        QCOMPARE(kind<QLineEdit>(w, "edtLOS")->text(), QStringLiteral("0"));
        // The start fee shows two decimals with a comma.
        QCOMPARE(kind<QLineEdit>(w, "edtSGLD")->text(), QStringLiteral("0,00"));
        QVERIFY(!kind<QPushButton>(w, "btnBeenden")->isEnabled());
        QVERIFY(!kind<QPushButton>(w, "btnQuittung")->isEnabled());
        QVERIFY(!kind<QPushButton>(w, "btnWiegelisten")->isEnabled());

        // Lot 0 must be changed first.
        tippen(w, "edtNAME", QStringLiteral("JC Beispiel"));
        // Lot 0 is refused with 31006 and focus moves to the lot field.
        kind<QPushButton>(w, "btnSpeichern")->click();
        QVERIFY(m_melder.nimm(31006));
        QCOMPARE(w.focusWidget(), kind<QLineEdit>(w, "edtLOS"));

        tippen(w, "edtLOS", QStringLiteral("5"));
        tippen(w, "edtVERB", QStringLiteral("NW"));
        // The fee "12,5" is stored as 1250, in hundredths, and shown back as "12,50".
        tippen(w, "edtSGLD", QStringLiteral("12,5"));
        kind<QPushButton>(w, "btnSpeichern")->click();
        OBITRACK_KEINE_MELDUNG(m_melder);

        const auto v = verein_lesen(1, 5);
        QVERIFY(v.has_value());
        QCOMPARE(v->name, QStringLiteral("JC Beispiel"));
        QCOMPARE(v->verband, QStringLiteral("NW"));
        QCOMPARE(v->startgeld, 1250);
        // Maintenance stays open, showing the saved club.
        QVERIFY(w.isVisible());
        QCOMPARE(kind<QTableView>(w, "grdSFL")->model()->rowCount(), 1);
        QCOMPARE(kind<QGroupBox>(w, "box")->title(), QStringLiteral("Datensatz ändern"));
        QCOMPARE(kind<QLineEdit>(w, "edtSGLD")->text(), QStringLiteral("12,50"));
        QVERIFY(kind<QLineEdit>(w, "edtLOS")->isReadOnly());
        QVERIFY(kind<QPushButton>(w, "btnBeenden")->isEnabled());
        QVERIFY(!kind<QPushButton>(w, "btnSpeichern")->isEnabled());
        // Even in maintenance, the saved club is available through gewaehlt().
        QCOMPARE(w.gewaehlt()->los, QStringLiteral("5"));
    }

    void verlassenEinesFeldesPrueftEs()
    {
        verein(3, QStringLiteral("Vorhanden"), QString());
        TfrmVereine w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // A new row puts focus on the lot field.
        kind<QPushButton>(w, "btnNeu")->click();
        QLineEdit *los = kind<QLineEdit>(w, "edtLOS");
        QCOMPARE(w.focusWidget(), los);
        tippen(w, "edtLOS", QStringLiteral("3"));
        // Tab leaves the field, and the duplicate lot 3 is reported at once with 18001 while focus
        // stays on the field.
        QTest::keyClick(los, Qt::Key_Tab);
        QVERIFY(m_melder.nimm(18001));
        QCOMPARE(QApplication::focusWidget(), los);
        // Towards "Abbrechen" nothing is checked.
        tippen(w, "edtLOS", QStringLiteral("abc"));
        kind<QPushButton>(w, "btnAbbrechen")->setFocus();
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void schnellErfassungGibtNeuesLosZurueck()
    {
        // With the lot given by the preset, focus starts on the name.
        TfrmVereine w(nullptr, {QStringLiteral("7"), {}, {}});
        w.show();
        QCOMPARE(kind<QLineEdit>(w, "edtLOS")->text(), QStringLiteral("7"));
        QCOMPARE(w.focusWidget(), kind<QLineEdit>(w, "edtNAME"));
        tippen(w, "edtNAME", QStringLiteral("SV Neu"));
        kind<QPushButton>(w, "btnSpeichern")->click();
        OBITRACK_KEINE_MELDUNG(m_melder);
        // A successful quick entry closes the dialog as accepted and returns the new club.
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.gewaehlt()->los, QStringLiteral("7"));
        QCOMPARE(w.gewaehlt()->name, QStringLiteral("SV Neu"));
        QVERIFY(verein_lesen(1, 7).has_value());
    }

    void schnellErfassungBleibtBeiFehlerOffen()
    {
        // Lot 7 already exists, so saving fails with 18001; the dialog stays open with the typed
        // name and returns nothing.
        verein(7, QStringLiteral("Schon da"), QString());
        TfrmVereine w(nullptr, {QStringLiteral("7"), {}, {}});
        w.show();
        tippen(w, "edtNAME", QStringLiteral("SV Neu"));
        kind<QPushButton>(w, "btnSpeichern")->click();
        QVERIFY(m_melder.nimm(18001));
        QVERIFY(w.isVisible());
        QCOMPARE(kind<QLineEdit>(w, "edtNAME")->text(), QStringLiteral("SV Neu"));
        QVERIFY(!w.gewaehlt());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void waageSchlaegtLosDesVerbandsVor()
    {
        verein(3, QStringLiteral("B drei"), QStringLiteral("B"));
        verein(7, QStringLiteral("B sieben"), QStringLiteral("B"));
        verein(8, QStringLiteral("A acht"), QStringLiteral("A"));
        // With existing lots 3 and 7 in association B and 8 in A, the preset "W" proposes lot 9.
        TfrmVereine w(nullptr, {QStringLiteral("W"), QStringLiteral("JC Waage"), QStringLiteral("B")});
        w.show();
        QCOMPARE(kind<QLineEdit>(w, "edtLOS")->text(), QStringLiteral("9"));
        QCOMPARE(kind<QLineEdit>(w, "edtNAME")->text(), QStringLiteral("JC Waage"));
        QCOMPARE(kind<QLineEdit>(w, "edtVERB")->text(), QStringLiteral("B"));
        // With every field filled in, focus starts on Speichern.
        QCOMPARE(w.focusWidget(), kind<QPushButton>(w, "btnSpeichern"));
        kind<QPushButton>(w, "btnSpeichern")->click();
        OBITRACK_KEINE_MELDUNG(m_melder);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.gewaehlt()->los, QStringLiteral("9"));
        QCOMPARE(w.gewaehlt()->verband, QStringLiteral("B"));
    }

    void auswahlGibtGewaehltenVereinZurueck()
    {
        verein(2, QStringLiteral("Zwei"), QStringLiteral("NW"));
        verein(4, QStringLiteral("Vier"), QStringLiteral("BAY"));
        // Preset lot "0" opens the list of existing clubs for selection.
        TfrmVereine w(nullptr, {QStringLiteral("0"), {}, {}});
        w.show();
        auto *grid = kind<QTableView>(w, "grdSFL");
        QCOMPARE(grid->model()->rowCount(), 2);
        grid->setCurrentIndex(grid->model()->index(1, 0));
        // Moving the current row loads that club into the fields.
        QCOMPARE(kind<QLineEdit>(w, "edtNAME")->text(), QStringLiteral("Vier"));
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.gewaehlt()->los, QStringLiteral("4"));
        QCOMPARE(w.gewaehlt()->name, QStringLiteral("Vier"));
        QCOMPARE(w.gewaehlt()->verband, QStringLiteral("BAY"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void pflegeGibtBeiEnterNichtsZurueck()
    {
        verein(2, QStringLiteral("Zwei"), QString());
        TfrmVereine w;
        w.show();
        // Enter on the grid returns nothing in maintenance and the window stays open.
        QTest::keyClick(kind<QTableView>(w, "grdSFL"), Qt::Key_Return);
        QVERIFY(w.isVisible());
        QVERIFY(!w.gewaehlt());
    }

    void suchenKopierenLoeschen()
    {
        verein(2, QStringLiteral("Jüdo Köln"), QStringLiteral("NW"));
        verein(4, QStringLiteral("TSV Bonn"), QStringLiteral("NW"));
        TfrmVereine w;
        w.show();
        auto *grid = kind<QTableView>(w, "grdSFL");
        // "köln " is trimmed and uppercased to "KÖLN" and still finds "Jüdo Köln".
        kind<QLineEdit>(w, "edtAuswName")->setText(QStringLiteral("köln "));
        kind<QPushButton>(w, "btnSuchen")->click();
        QCOMPARE(kind<QLineEdit>(w, "edtAuswName")->text(), QStringLiteral("KÖLN"));
        QCOMPARE(grid->model()->rowCount(), 1);
        // Nothing found: a new row opens, and the search stays usable.
        kind<QLineEdit>(w, "edtAuswName")->setText(QStringLiteral("XYZ"));
        kind<QPushButton>(w, "btnSuchen")->click();
        QCOMPARE(grid->model()->rowCount(), 0);
        QCOMPARE(kind<QGroupBox>(w, "box")->title(), QStringLiteral("Neuer Datensatz"));
        QVERIFY(kind<QPushButton>(w, "btnNeueSuche")->isEnabled());
        QVERIFY(kind<QPushButton>(w, "btnSuchen")->isEnabled());
        // A new search clears the filter, so searching again lists both clubs; with nothing
        // changed Speichern stays disabled.
        kind<QPushButton>(w, "btnNeueSuche")->click();
        kind<QPushButton>(w, "btnSuchen")->click();
        QCOMPARE(grid->model()->rowCount(), 2);
        QVERIFY(!kind<QPushButton>(w, "btnSpeichern")->isEnabled());

        // Copy keeps the data and asks for a new lot number.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        kind<QPushButton>(w, "btnKopieren")->click();
        // The copy keeps the name but resets the lot to 0 and makes it editable again.
        QCOMPARE(kind<QLineEdit>(w, "edtLOS")->text(), QStringLiteral("0"));
        QCOMPARE(kind<QLineEdit>(w, "edtNAME")->text(), QStringLiteral("Jüdo Köln"));
        QVERIFY(!kind<QLineEdit>(w, "edtLOS")->isReadOnly());
        tippen(w, "edtLOS", QStringLiteral("6"));
        kind<QPushButton>(w, "btnSpeichern")->click();
        OBITRACK_KEINE_MELDUNG(m_melder);
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(kind<QLineEdit>(w, "edtLOS")->text(), QStringLiteral("6"));

        // A club with participants stays.
        QVERIFY(m_db.dm().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STLOS, STSORT) values (1, 1, 6, 0)")));
        kind<QPushButton>(w, "btnLoeschen")->click();
        QVERIFY(m_melder.nimm(18002));
        QVERIFY(m_melder.fragen.isEmpty());

        grid->setCurrentIndex(grid->model()->index(1, 0)); // lot 4
        // Preloaded yes for the confirmation that the next click asks.
        m_melder.antworten << true;
        kind<QPushButton>(w, "btnLoeschen")->click();
        QCOMPARE(m_melder.fragen, QStringList {QStringLiteral("Diesen Datensatz löschen ?")});
        QVERIFY(!verein_lesen(1, 4).has_value());
        QCOMPARE(grid->model()->rowCount(), 2);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void verbandAusNachschlagetabelle()
    {
        verein(2, QStringLiteral("Zwei"), QString());
        TfrmVereine w(nullptr, {QStringLiteral("0"), {}, {}});
        w.show();
        QLineEdit *verb = kind<QLineEdit>(w, "edtVERB");
        QString gewaehlt;
        // F4 in the association field opens the lookup table; the lambda takes the text of row 1,
        // column 0 and confirms with OK.
        imModalen([&gewaehlt](QWidget *picker) {
            QCOMPARE(picker->objectName(), QStringLiteral("frmTabMatchcode"));
            auto *grid = kind<QTableView>(picker, "grdTabPos");
            QVERIFY(grid->model()->rowCount() > 1);
            grid->setCurrentIndex(grid->model()->index(1, 0));
            gewaehlt = zelle(grid, 1, 0);
            knopf(picker, "btnOK")->click();
        });
        QTest::keyClick(verb, Qt::Key_F4);
        QVERIFY(!gewaehlt.isEmpty());
        QCOMPARE(verb->text(), gewaehlt);
        // A value taken from the lookup counts as a change, so Speichern is enabled, but nothing
        // is returned until saving.
        QVERIFY(kind<QPushButton>(w, "btnSpeichern")->isEnabled());
        QVERIFY(!w.gewaehlt());
        kind<QPushButton>(w, "btnSpeichern")->click();
        QVERIFY(!w.isVisible());
        // Saving in selection mode closes the dialog and returns the shown club, lot 2, with the
        // picked association stored.
        QCOMPARE(w.gewaehlt()->los, QStringLiteral("2"));
        QCOMPARE(verein_lesen(1, 2)->verband, gewaehlt);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void abbrechenVerwirftEingaben()
    {
        verein(2, QStringLiteral("Zwei"), QString());
        TfrmVereine w;
        w.show();
        tippen(w, "edtNAME", QStringLiteral("Anders"));
        QVERIFY(kind<QPushButton>(w, "btnSpeichern")->isEnabled());
        // While an edit is open the grid is disabled, so another row cannot be chosen.
        QVERIFY(!kind<QTableView>(w, "grdSFL")->isEnabled());
        kind<QPushButton>(w, "btnAbbrechen")->click();
        // Cancelling reloads the stored values and enables the grid again.
        QCOMPARE(kind<QLineEdit>(w, "edtNAME")->text(), QStringLiteral("Zwei"));
        QVERIFY(!kind<QPushButton>(w, "btnSpeichern")->isEnabled());
        QVERIFY(kind<QTableView>(w, "grdSFL")->isEnabled());
        QCOMPARE(verein_lesen(1, 2)->name, QStringLiteral("Zwei"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // While an edit is open, Escape does what the disabled "Beenden" does: nothing.
    void escapeVerliertKeineAenderung()
    {
        verein(2, QStringLiteral("Zwei"), QString());
        TfrmVereine w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tippen(w, "edtTEXT", QStringLiteral("Bemerkung"));
        QVERIFY(!kind<QPushButton>(w, "btnBeenden")->isEnabled());
        QTest::keyClick(kind<QLineEdit>(w, "edtTEXT"), Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QCOMPARE(kind<QLineEdit>(w, "edtTEXT")->text(), QStringLiteral("Bemerkung"));
        // After the edit is cancelled, Escape on the grid closes the form.
        kind<QPushButton>(w, "btnAbbrechen")->click();
        QTest::keyClick(kind<QTableView>(w, "grdSFL"), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

QTEST_MAIN(TstVereine)
#include "tst_vereine.moc"
