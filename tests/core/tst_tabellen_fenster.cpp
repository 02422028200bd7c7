/*
 * Qt Test of the table windows, run on the table Matten: TfrmTabAuswahl lists the tables,
 * TfrmTabEdit edits one table's records, TfrmTabMatchcode and get_matchcode pick a key, and
 * TfrmDB_Convert runs the database upgrade steps. init prepares each slot without a tournament as
 * user "tester", and cleanup tears it down. Boxes and questions go to m_melder, whose antworten
 * list holds the scripted answers. Each slot ends with OBITRACK_KEINE_MELDUNG. The key and value
 * checks run after a field loses focus, so the slots wait for them with meldungKommt or
 * QTRY_COMPARE.
 */
#include "core/gui/frmdbconvert.h"
#include "core/gui/frmtabauswahl.h"
#include "core/gui/frmtabedit.h"
#include "core/gui/frmtabmatchcode.h"
#include "core/gui/matchcode.h"

#include "core/tabellen.h"
#include "core/zustand.h"
#include "support/fenstertest.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace obi;
using obi::test::FensterStart;

class TstTabellenFenster : public obi::test::FensterTest
{
    Q_OBJECT

    static QTableView *grid(QWidget *w) { return w->findChild<QTableView *>(); }
    // Column 0 of the window's first QTableView, which holds the record keys.
    static QStringList spalte0(QWidget *w) { return spalte(grid(w), 0); }
    // Lets the deferred leave-checks run; true once a message was shown.
    bool meldungKommt()
    {
        // qWaitFor keeps the event loop running until a box is recorded or its timeout ends, which
        // gives false.
        return QTest::qWaitFor([this] { return !m_melder.angezeigt.isEmpty(); });
    }
    void aktivieren(QWidget *w)
    {
        // Focus-driven checks only fire in an active window; QVERIFY here ends only this helper on
        // failure.
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

private Q_SLOTS:
    // Runs before every test slot, with cleanup after it, so each slot starts from the same
    // database.
    void init() { fensterInit(FensterStart().ohneWettkampf().alsBenutzer(QStringLiteral("tester"))); }
    void cleanup() { fensterCleanup(); }

    void tabellenliste()
    {
        TfrmTabAuswahl w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Tabellenverwaltung"));
        const QStringList tabellen = spalte0(&w);
        QVERIFY(tabellen.contains(QStringLiteral("Matten")));
        QVERIFY(tabellen.contains(QStringLiteral("Streichungen")));
        // With nothing clicked, the first row of the list is the chosen table.
        QCOMPARE(w.gewaehlteTabelle(), tabellen.first());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void editorZeigtUndFolgtDemGrid()
    {
        TfrmTabEdit w(QStringLiteral("Matten"));
        w.show();
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("OBITRACK - Bearbeiten Tabelle <Matten> - Bezeichnungen für Wettkampfflächen"));
        QCOMPARE(spalte0(&w), (QStringList {QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3")}));
        QCOMPARE(w.findChild<QGroupBox *>()->title(), QStringLiteral("Datensatz ändern"));
        QVERIFY(feld(&w, "edtSchluessel")->isReadOnly());
        QCOMPARE(feld(&w, "edtSchluessel")->text(), QStringLiteral("M1"));
        QVERIFY(feld(&w, "edtZus1")->isEnabled());
        // edtZus2 stays disabled because the table Matten has no caption for it.
        QVERIFY(!feld(&w, "edtZus2")->isEnabled()); // the table has no caption for it
        QVERIFY(feld(&w, "edtWert")->isEnabled());
        QVERIFY(!knopf(&w, "btnSpeichern")->isEnabled());
        QVERIFY(knopf(&w, "btnBeenden")->isEnabled());

        // Selecting row 2 loads M3 into the edit fields.
        grid(&w)->setCurrentIndex(grid(&w)->model()->index(2, 0));
        QCOMPARE(feld(&w, "edtSchluessel")->text(), QStringLiteral("M3"));
        QCOMPARE(feld(&w, "edtBezeichnung")->text(), QStringLiteral("Matte 3"));
        QCOMPARE(feld(&w, "edtZus1")->text(), QStringLiteral("F3"));

        // Typing makes the record changed: saving and cancelling only.
        QTest::keyClicks(feld(&w, "edtBezeichnung"), QStringLiteral("x"));
        QVERIFY(w.geaendert());
        QVERIFY(knopf(&w, "btnSpeichern")->isEnabled());
        QVERIFY(!knopf(&w, "btnBeenden")->isEnabled());
        // While the record is changed, the grid and the search are locked, so the changed record
        // cannot be left without saving or cancelling.
        QVERIFY(!grid(&w)->isEnabled());
        QVERIFY(feld(&w, "edtSuche")->isReadOnly());
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QVERIFY(!w.geaendert());
        // keyClicks appended to the old text, so "Matte 3" was stored as "Matte 3x".
        QCOMPARE(tabpos_lesen(QStringLiteral("Matten"), QStringLiteral("M3"))->bez, QStringLiteral("Matte 3x"));
        QCOMPARE(feld(&w, "edtSchluessel")->text(), QStringLiteral("M3"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void neuerSatzPrueftSchluessel()
    {
        TfrmTabEdit w(QStringLiteral("Matten"));
        aktivieren(&w);
        QTest::mouseClick(knopf(&w, "btnNeu"), Qt::LeftButton);
        QVERIFY(w.neuModus());
        QCOMPARE(w.findChild<QGroupBox *>()->title(), QStringLiteral("Neuer Datensatz"));
        QLineEdit *schluessel = feld(&w, "edtSchluessel");
        QVERIFY(!schluessel->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), schluessel);
        // A new record starts with the value 0.
        QCOMPARE(feld(&w, "edtWert")->text(), QStringLiteral("0"));

        // An existing key is refused when the field is left.
        QTest::keyClicks(schluessel, QStringLiteral("m1"));
        feld(&w, "edtBezeichnung")->setFocus();
        QVERIFY(meldungKommt());
        // nimm takes the box with number 18001; the key is shown in capitals even though it was
        // refused.
        QVERIFY(m_melder.nimm(18001));
        QTRY_COMPARE(QApplication::focusWidget(), schluessel);
        QCOMPARE(schluessel->text(), QStringLiteral("M1"));

        // Longer than the table's key length (3).
        schluessel->setText(QStringLiteral("m123"));
        feld(&w, "edtBezeichnung")->setFocus();
        QVERIFY(meldungKommt());
        // takeFirst removes the box, so the closing check finds none left.
        QCOMPARE(m_melder.angezeigt.takeFirst().text, QStringLiteral("Schlüsselfeld ist zu lang"));
        QTRY_COMPARE(QApplication::focusWidget(), schluessel);

        // Lower case is stored in capitals.
        schluessel->setText(QStringLiteral("m4 "));
        feld(&w, "edtBezeichnung")->setFocus();
        // Leaving the field trims and capitalises it: "m4 " becomes "M4".
        QTRY_COMPARE(schluessel->text(), QStringLiteral("M4"));
        QTest::keyClicks(feld(&w, "edtBezeichnung"), QStringLiteral("Matte 4"));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QVERIFY(!w.neuModus());
        // The saved record adds a fourth row and stays selected.
        QCOMPARE(spalte0(&w).size(), 4);
        QCOMPARE(feld(&w, "edtSchluessel")->text(), QStringLiteral("M4"));
        QCOMPARE(tabpos_lesen(QStringLiteral("Matten"), QStringLiteral("M4"))->bez, QStringLiteral("Matte 4"));

        // Leaving towards "Abbrechen" does not check; cancelling drops the new record.
        QTest::mouseClick(knopf(&w, "btnNeu"), Qt::LeftButton);
        schluessel->setText(QStringLiteral("m1"));
        knopf(&w, "btnAbbrechen")->setFocus();
        // processEvents delivers the focus change before the click, and with focus on Abbrechen
        // the key check is skipped.
        QCoreApplication::processEvents();
        QTest::mouseClick(knopf(&w, "btnAbbrechen"), Qt::LeftButton);
        QVERIFY(!w.neuModus());
        QVERIFY(!w.geaendert());
        QCOMPARE(spalte0(&w).size(), 4);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void kopierenUndLoeschen()
    {
        TfrmTabEdit w(QStringLiteral("Matten"));
        w.show();
        grid(&w)->setCurrentIndex(grid(&w)->model()->index(1, 0));
        // Copying row 1 (M2) keeps its fields but empties the key, so the copy saved as M9 carries
        // zus1 F2.
        QTest::mouseClick(knopf(&w, "btnKopieren"), Qt::LeftButton);
        QVERIFY(w.neuModus());
        QVERIFY(feld(&w, "edtSchluessel")->text().isEmpty());
        QCOMPARE(feld(&w, "edtBezeichnung")->text(), QStringLiteral("Matte 2"));
        feld(&w, "edtSchluessel")->setText(QStringLiteral("M9"));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QCOMPARE(tabpos_lesen(QStringLiteral("Matten"), QStringLiteral("M9"))->zus1, QStringLiteral("F2"));

        grid(&w)->setCurrentIndex(grid(&w)->model()->index(0, 0));
        // The first answer refuses the delete question, so all 4 rows remain; the second answer
        // allows it and M1 goes.
        m_melder.antworten = {false};
        QTest::mouseClick(knopf(&w, "btnLoeschen"), Qt::LeftButton);
        QCOMPARE(spalte0(&w).size(), 4);
        m_melder.antworten = {true};
        QTest::mouseClick(knopf(&w, "btnLoeschen"), Qt::LeftButton);
        QCOMPARE(m_melder.fragen.last(), QStringLiteral("Diesen Datensatz löschen ?"));
        QCOMPARE(spalte0(&w), (QStringList {QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("M9")}));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void sucheUndWertpruefung()
    {
        TfrmTabEdit w(QStringLiteral("Matten"));
        aktivieren(&w);
        QLineEdit *suche = feld(&w, "edtSuche");
        suche->setText(QStringLiteral("M"));
        QTest::keyClick(suche, Qt::Key_Return);
        // Return runs the search; "M" matches all 3 keys.
        QCOMPARE(spalte0(&w).size(), 3);

        // Nothing found: a new record, and the search can still be changed.
        suche->setText(QStringLiteral("X"));
        QTest::keyClick(suche, Qt::Key_Return);
        QVERIFY(spalte0(&w).isEmpty());
        // A search with no hit switches to a new record but leaves the search field editable.
        QVERIFY(w.neuModus());
        QVERIFY(!suche->isReadOnly());
        suche->setText(QStringLiteral("m2"));
        QTest::keyClick(suche, Qt::Key_Return);
        // The lower-case "m2" still finds M2.
        QCOMPARE(spalte0(&w), QStringList {QStringLiteral("M2")});
        QVERIFY(!w.neuModus());

        QLineEdit *wert = feld(&w, "edtWert");
        wert->setFocus();
        wert->clear();
        QTest::keyClicks(wert, QStringLiteral("abc"));
        feld(&w, "edtBezeichnung")->setFocus();
        QVERIFY(meldungKommt());
        // A non-numeric value is refused when the field is left, and the focus goes back to it.
        QCOMPARE(m_melder.angezeigt.takeFirst().text, QStringLiteral("Eingabe ist nicht numerisch"));
        QTRY_COMPARE(QApplication::focusWidget(), wert);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void pickerGibtSchluesselZurueck()
    {
        TfrmTabMatchcode p(QStringLiteral("Matten"));
        p.show();
        QCOMPARE(p.windowTitle(), QStringLiteral("OBITRACK - Auswahl Tabelle <Matten>"));
        QVERIFY(!p.gewaehlt());
        QCOMPARE(spalte0(&p).size(), 3);
        grid(&p)->setCurrentIndex(grid(&p)->model()->index(1, 0));
        // Return on row 1 returns M2 and hides the picker.
        QTest::keyClick(grid(&p), Qt::Key_Return);
        QCOMPARE(p.gewaehlt(), std::optional<QString>(QStringLiteral("M2")));
        QVERIFY(!p.isVisible());

        // get_matchcode opens it modally; "Abbrechen" gives the empty key.
        imModalen([](QWidget *w) { QTest::mouseClick(knopf(w, "btnAbbrechen"), Qt::LeftButton); });
        QVERIFY(!get_matchcode(QStringLiteral("Matten")));
        imModalen([](QWidget *w) { QTest::mouseClick(knopf(w, "btnOK"), Qt::LeftButton); });
        // OK in the picker for Streichungen returns the key "0".
        QCOMPARE(get_matchcode(QStringLiteral("Streichungen")), std::optional<QString>(QStringLiteral("0")));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void pickerLeereTabelleWarnt()
    {
        TfrmTabMatchcode p(QStringLiteral("GibtsNicht"));
        p.show();
        // An unknown table gives one warning box of kind 'W' as soon as the picker is shown.
        QCOMPARE(m_melder.angezeigt.size(), 1);
        QCOMPARE(m_melder.angezeigt.first().text, QStringLiteral("Keinen Eintrag in dieser Tabelle gefunden"));
        QCOMPARE(m_melder.angezeigt.first().art, QChar(u'W'));
        m_melder.angezeigt.clear();
        QTest::mouseClick(knopf(&p, "btnOK"), Qt::LeftButton);
        QVERIFY(!p.gewaehlt());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void umstellungVon5300()
    {
        Tdm &d = m_db.dm();
        QVERIFY(d.Execute_SQL(QStringLiteral("delete from tabpos where TPTAB = 'Matten' or TPTAB = 'Infotexte'")));
        QVERIFY(
            d.Execute_SQL(QStringLiteral("update tabpos set TPKEY = '5.3.0.0', TPWERT = 5300 where TPTAB = 'DB-VER'")));
        TfrmDB_Convert w(5300, 5301);
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Modifikation Datenbank"));
        // Before it is shown, the window has run nothing: OK is disabled and the current version
        // is 5.3.0.0.
        QVERIFY(!knopf(&w, "btnOK")->isEnabled());
        QCOMPARE(feld(&w, "edtAktuell")->text(), QStringLiteral("5.3.0.0"));
        w.show();
        // show() runs the steps, and it is at 5301 as soon as show returns.
        QCOMPARE(w.erreichteVersion(), 5301);
        QVERIFY(knopf(&w, "btnOK")->isEnabled());
        QCOMPARE(feld(&w, "edtAktuell")->text(), QStringLiteral("5.3.0.1"));
        QCOMPARE(feld(&w, "edtZiel")->text(), QStringLiteral("5.3.0.1"));
        const QStringList p = w.protokoll();
        QCOMPARE(p.first(), QStringLiteral("Datenbank-Modifikationen werden durchgeführt"));
        QVERIFY(p.contains(QStringLiteral("Update auf DB-Version 5.3.0.1")));
        QVERIFY(!p.contains(QStringLiteral("Update auf DB-Version 5.3.0.0")));
        QCOMPARE(p.last(), QStringLiteral("Datenbank-Modifikationen erfolgreich beendet"));
        QCOMPARE(d.anzahl_Saetze(QStringLiteral("select * from tabpos where TPTAB = 'Matten'")), 3);
        QTest::mouseClick(knopf(&w, "btnOK"), Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void umstellungFehlgeschlagen()
    {
        // The columns of the first step exist already, so it fails.
        TfrmDB_Convert w(5000, 5301);
        w.show();
        QCOMPARE(w.erreichteVersion(), 5000);
        QVERIFY(!knopf(&w, "btnOK")->isEnabled());
        QVERIFY(w.protokoll().contains(QStringLiteral("Fehler beim Update auf Version 5.0.3.0")));
        QVERIFY(!w.protokoll().contains(QStringLiteral("Datenbank-Modifikationen erfolgreich beendet")));
        QCOMPARE(feld(&w, "edtAktuell")->text(), QStringLiteral("5.0.0.0"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(TstTabellenFenster)
#include "tst_tabellen_fenster.moc"
