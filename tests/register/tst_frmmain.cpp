/*
 * Drives the participant register's main window through its widgets on a test database seeded with
 * teilnehmer_testdaten: browsing and searching the grid, editing and saving participants, field
 * checks, deletion, live refresh, menu state and the start-up sequence. Before each test, init
 * logs in as tester, names the current tournament, builds the window with the start-up sequence
 * off and loads the tournament with wettkampf_uebernehmen. Each test therefore begins on the first
 * participant of tournament 1 in update mode. Dialogs the window opens are answered in advance
 * with beantworte, and raised messages are checked through m_melder with nimm and
 * OBITRACK_KEINE_MELDUNG. cleanup destroys the window before fensterCleanup.
 */
#include "core/datenbank.h"
#include "core/gui/frminfo.h"
#include "core/gui/frmwait.h"
#include "core/zustand.h"
#include "register/gui/frmeingabestnr.h"
#include "register/gui/frmmain.h"
#include "setup/gui/frmvereine.h"
#include "support/fenstertest.h"
#include "teilnehmer_testdaten.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace obi;
using obi::test::FensterStart;

class TstFrmMain : public obi::test::FensterTest
{
    Q_OBJECT

    std::unique_ptr<TfrmMain> m_w;

    // Every widget is looked up by object name, so renaming a widget in the window breaks these
    // tests.
    template<typename T> T *kind(const char *name) { return obi::test::kind<T>(*m_w, name); }

    QLineEdit *edt(const char *name) { return kind<QLineEdit>(name); }
    QPushButton *btn(const char *name) { return kind<QPushButton>(name); }
    QTableView *grid() { return kind<QTableView>("grdStarter"); }

    void tippen(const char *feld, const QString &text) { FensterTest::tippen(*m_w, feld, text); }

    // Runs a query that yields one value and reads it as an int; used for count(*) and
    // single-column checks.
    int anzahl(const QString &sql) { return m_db.dm().einzelwert(sql).toInt(); }

    // A main window that runs the start-up sequence on the test database.
    void startfenster(const QString &iniZusatz)
    {
        // The old window goes away before the ini and the shared state are changed underneath it.
        m_w.reset();
        m_db.schreibeIni(iniZusatz);
        // Clears the shared state so the start-up sequence begins fresh rather than from the
        // tournament init chose.
        zustand_zuruecksetzen();
        // Unlike init, setze_startablauf(false) is not called, so this window runs its start-up
        // sequence, which the tests then answer.
        m_w = std::make_unique<TfrmMain>();
        m_w->show();
    }

private Q_SLOTS:
    void init()
    {
        // If the window test setup fails, init returns early and builds no window.
        if (!fensterInit(FensterStart().alsBenutzer(QStringLiteral("tester"))))
            return;
        QVERIFY(test::teilnehmer_testdaten(m_db.dm()));
        zustand().aktueller_wettkampfname = QStringLiteral("Testturnier");
        m_w = std::make_unique<TfrmMain>();
        // Switches off the start-up sequence so the window opens directly on the current
        // tournament.
        m_w->setze_startablauf(false);
        // Loads the tournament settings the tests depend on: the title, the field activations and
        // the grid.
        m_w->wettkampf_uebernehmen();
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        // Tests that wait for an active window and rely on focus changes need the window
        // activated.
        m_w->activateWindow();
    }

    void cleanup()
    {
        m_w.reset();
        fensterCleanup();
    }

    void zeigtTeilnehmerDesWettkampfs()
    {
        QCOMPARE(grid()->model()->rowCount(), 4); // the participant without club row is not listed
        QCOMPARE(grid()->model()->index(0, 0).data().toString(), QStringLiteral("BRAUN"));
        // Column 5 holds the club name; other tests read it with zelle(grid(), row, 5).
        QCOMPARE(grid()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Verein"));
        QCOMPARE(grid()->currentIndex().row(), 0);
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("BRAUN"));
        QCOMPARE(edt("edtSTNR")->text(), QStringLiteral("3"));
        QCOMPARE(edt("edtVEREIN")->text(), QStringLiteral("TSV Nord"));
        QCOMPARE(edt("edtGEWN")->text(), QStringLiteral("51,0"));
        QCOMPARE(kind<QLabel>("lblPanel1")->text(), QStringLiteral(" Ausgewählte Datensätze: 4"));
        QCOMPARE(kind<QLabel>("lblPanel2")->text(), QStringLiteral(" Benutzer: tester"));
        QCOMPARE(kind<QLabel>("lblPanel1")->width(), 220);
        QCOMPARE(m_w->windowTitle(), QStringLiteral("OBITRACK5 - Nr. 1 - Testturnier"));
        // U is the update mode the window starts in; btnNeu and btnKopieren switch to I.
        QCOMPARE(m_w->bearbeitungsmodus(), QStringLiteral("U"));
        QCOMPARE(kind<QGroupBox>("grpEingabe")->title(), QStringLiteral("Datensatz ändern"));
        // Field activations of the tournament: year, weight, remark on; place, list position off.
        QVERIFY(edt("edtJG")->isEnabled());
        QVERIFY(!edt("edtPLTZ")->isEnabled());
        QVERIFY(!edt("edtSETZ")->isEnabled());

        // Moving the grid row fills the panel.
        grid()->setCurrentIndex(grid()->model()->index(1, 0));
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("MEIER"));

        // Search: name substring, Enter reloads.
        tippen("edtSuchName", QStringLiteral("eist"));
        QTest::keyClick(edt("edtSuchName"), Qt::Key_Return);
        QCOMPARE(edt("edtSuchName")->text(), QStringLiteral("EIST"));
        QCOMPARE(grid()->model()->rowCount(), 1);
        QCOMPARE(kind<QLabel>("lblPanel1")->text(), QStringLiteral(" Ausgewählte Datensätze: 1"));
        QTest::mouseClick(btn("btnNeueSuche"), Qt::LeftButton);
        QCOMPARE(grid()->model()->rowCount(), 4);
        QVERIFY(edt("edtSuchName")->text().isEmpty());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void tippenSchaltetInDenAenderungszustand()
    {
        QVERIFY(!m_w->geaendert());
        QVERIFY(!btn("btnSpeichern")->isEnabled());
        QVERIFY(btn("btnNeu")->isEnabled());
        // Any typing enters the changed state: Save and Cancel are enabled, while the grid, the
        // search and the record buttons are locked so the pending edit cannot be left.
        tippen("edtVNAM", QStringLiteral("X"));
        QVERIFY(m_w->geaendert());
        QVERIFY(btn("btnSpeichern")->isEnabled());
        QVERIFY(btn("btnAbbrechen")->isEnabled());
        QVERIFY(!grid()->isEnabled());
        QVERIFY(!kind<QGroupBox>("grpSuche")->isEnabled());
        QVERIFY(!btn("btnNeu")->isEnabled());
        QVERIFY(!btn("btnKopieren")->isEnabled());
        QVERIFY(!btn("btnLoeschen")->isEnabled());

        // Cancel restores the loaded value Anna and unlocks the grid.
        QTest::mouseClick(btn("btnAbbrechen"), Qt::LeftButton);
        QVERIFY(!m_w->geaendert());
        QCOMPARE(edt("edtVNAM")->text(), QStringLiteral("Anna"));
        QVERIFY(grid()->isEnabled());
        QVERIFY(!btn("btnSpeichern")->isEnabled());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void neuenTeilnehmerSpeichern()
    {
        QTest::mouseClick(btn("btnNeu"), Qt::LeftButton);
        // New starts in insert mode with start number and lot at 0 and already counts as changed.
        QCOMPARE(m_w->bearbeitungsmodus(), QStringLiteral("I"));
        QCOMPARE(kind<QGroupBox>("grpEingabe")->title(), QStringLiteral("Neuer Datensatz"));
        QCOMPARE(edt("edtSTNR")->text(), QStringLiteral("0"));
        QCOMPARE(edt("edtLOS")->text(), QStringLiteral("0"));
        QVERIFY(m_w->geaendert());
        QVERIFY(!btn("btnKaempfe")->isEnabled()); // no bouts before the first save
        // The lower-case age class is stored upper-case, and the two-digit year 75 is expanded to
        // 1975.
        tippen("edtAKID", QStringLiteral("maenner"));
        tippen("edtNAME", QStringLiteral("NEUMANN"));
        tippen("edtVNAM", QStringLiteral("Nina"));
        tippen("edtGEWK", QStringLiteral("-81"));
        tippen("edtLOS", QStringLiteral("2"));
        tippen("edtJG", QStringLiteral("75"));
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        OBITRACK_KEINE_MELDUNG(m_melder);

        QVERIFY(!m_w->geaendert());
        QCOMPARE(m_w->bearbeitungsmodus(), QStringLiteral("U"));
        // After saving, the window is back in update mode and the new participant has start number
        // 6.
        QCOMPARE(edt("edtSTNR")->text(), QStringLiteral("6"));
        QVERIFY(btn("btnKaempfe")->isEnabled());
        QCOMPARE(edt("edtAKID")->text(), QStringLiteral("MAENNER"));
        QCOMPARE(edt("edtJG")->text(), QStringLiteral("1975"));
        QCOMPARE(grid()->model()->rowCount(), 5);
        // The grid stands on the saved participant.
        QCOMPARE(grid()->model()->index(grid()->currentIndex().row(), 0).data().toString(), QStringLiteral("NEUMANN"));
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STWKNR = 1 and STSTNR = 6 and "
                                       "STNAME = 'NEUMANN' and STJG = 1975 and STLOS = 2")),
                 1);

        // Copy and save: a new start number with the same data.
        QTest::mouseClick(btn("btnKopieren"), Qt::LeftButton);
        QCOMPARE(m_w->bearbeitungsmodus(), QStringLiteral("I"));
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        // The copy is saved as a second participant with number 7, leaving two NEUMANN rows.
        QCOMPARE(edt("edtSTNR")->text(), QStringLiteral("7"));
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STWKNR = 1 and STNAME = 'NEUMANN'")), 2);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Saved while the search shows others: the list cannot stand on it, so
    // the status bar says it was stored, with its start number.
    void gespeichertAusserhalbDerSucheWirdBestaetigt()
    {
        // MEI matches two participants; ZANDER does not match, so the grid stays at two rows after
        // the save.
        tippen("edtSuchName", QStringLiteral("MEI"));
        QTest::keyClick(edt("edtSuchName"), Qt::Key_Return);
        QCOMPARE(grid()->model()->rowCount(), 2);
        auto *hinweis = kind<QLabel>("lblHinweis");
        QVERIFY(hinweis->text().isEmpty());
        QTest::mouseClick(btn("btnNeu"), Qt::LeftButton);
        tippen("edtAKID", QStringLiteral("MAENNER"));
        tippen("edtNAME", QStringLiteral("ZANDER"));
        tippen("edtVNAM", QStringLiteral("Ute"));
        tippen("edtGEWK", QStringLiteral("-73"));
        tippen("edtLOS", QStringLiteral("1"));
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        QVERIFY(!m_w->geaendert());
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STWKNR = 1 and STSTNR = 6 and "
                                       "STNAME = 'ZANDER'")),
                 1);
        QCOMPARE(grid()->model()->rowCount(), 2);
        QVERIFY(hinweis->isVisible());
        QCOMPARE(hinweis->text(),
                 QStringLiteral("Start-Nr. 6 (ZANDER, Ute) gespeichert - nicht in der aktuellen Suche"));
        // A saved participant the list shows needs no note; a new search clears it.
        tippen("edtVNAM", QStringLiteral("Hans-Otto"));
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        QVERIFY(hinweis->text().isEmpty());
        QTest::mouseClick(btn("btnNeueSuche"), Qt::LeftButton);
        QVERIFY(hinweis->text().isEmpty());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // The title names the tournament with its number and follows a rename.
    void titelFolgtDemWettkampf()
    {
        QCOMPARE(m_w->windowTitle(), QStringLiteral("OBITRACK5 - Nr. 1 - Testturnier"));
        // Renames tournament 1 directly in the database; the window picks up the change without
        // being told, so QTRY_COMPARE polls until the title follows.
        QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("update wettkampf set WKBEZ = 'Bezirksmeisterschaft' "
                                                     "where WKWKNR = 1")));
        QTRY_COMPARE(m_w->windowTitle(), QStringLiteral("OBITRACK5 - Nr. 1 - Bezirksmeisterschaft"));
        // The rename also reaches the shared tournament name in zustand.
        QCOMPARE(zustand().aktueller_wettkampfname, QStringLiteral("Bezirksmeisterschaft"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void fehlerhaftesFeldMeldetUndBehaeltDieEingabe()
    {
        QTest::mouseClick(btn("btnNeu"), Qt::LeftButton);
        tippen("edtAKID", QStringLiteral("U18"));
        tippen("edtNAME", QStringLiteral("JUNG"));
        tippen("edtGEWK", QStringLiteral("-60"));
        tippen("edtLOS", QStringLiteral("1"));
        // Year 0 is refused on save with 31004; the edit stays pending and nothing is stored.
        tippen("edtJG", QStringLiteral("0"));
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        QVERIFY(m_melder.nimm(31004));
        QVERIFY(m_w->geaendert());
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("JUNG"));
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STNAME = 'JUNG'")), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // The age class needs a year while the year field is switched off: the
    // field is switched on for the correction instead of leaving a dead end.
    void fehlenderJahrgangSchaltetDasFeldEin()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        // Switches the year off in the database, then reloads the settings with
        // wettkampf_uebernehmen so the window takes them over.
        QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("update wettkampf set WKFLDJ = 0 where WKWKNR = 1")));
        m_w->wettkampf_uebernehmen();
        QVERIFY(!kind<QCheckBox>("chkJG")->isChecked());
        QVERIFY(!edt("edtJG")->isEnabled());
        QTest::mouseClick(btn("btnNeu"), Qt::LeftButton);
        tippen("edtAKID", QStringLiteral("U18"));
        tippen("edtNAME", QStringLiteral("JUNG"));
        tippen("edtGEWK", QStringLiteral("-60"));
        tippen("edtLOS", QStringLiteral("1"));
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        // The missing year is reported with 31004, after which the year checkbox and field are
        // switched on and focused so the entry can be completed.
        QVERIFY(m_melder.nimm(31004));
        QVERIFY(kind<QCheckBox>("chkJG")->isChecked());
        QVERIFY(edt("edtJG")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), edt("edtJG"));
        tippen("edtJG", QStringLiteral("2008"));
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STNAME = 'JUNG' and STJG = 2008")), 1);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void jahrgangUndPlatzBeimVerlassen()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        // Leaving the year field completes 5 to 2005.
        tippen("edtJG", QStringLiteral("5"));
        edt("edtGEWN")->setFocus();
        QCOMPARE(edt("edtJG")->text(), QStringLiteral("2005"));
        // Drops the pending edit so the next step starts from the loaded record.
        m_w->abbrechen();

        // Place completion (field switched on for this case).
        QTest::mouseClick(kind<QCheckBox>("chkPLTZ"), Qt::LeftButton);
        QVERIFY(edt("edtPLTZ")->isEnabled());
        QCOMPARE(anzahl(QStringLiteral("select WKFLDP from wettkampf where WKWKNR = 1")), 1);
        tippen("edtPLTZ", QStringLiteral("3"));
        edt("edtNAME")->setFocus();
        // Leaving the place field appends a dot: 3 becomes "3.".
        QCOMPARE(edt("edtPLTZ")->text(), QStringLiteral("3."));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Only "Abbrechen" skips the check on leaving a field: with weight and
    // place switched off, Tab from the year goes to "Speichern" and completes it.
    void verlassenZumSpeichernPrueftDasFeld()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        QTest::mouseClick(kind<QCheckBox>("chkGEWN"), Qt::LeftButton);
        QVERIFY(!edt("edtGEWN")->isEnabled());
        // A switched-off field looks switched off, not like a yellow picker field.
        QCOMPARE(edt("edtGEWN")->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
        QVERIFY(edt("edtGEWN")->palette().color(QPalette::Disabled, QPalette::Base) != QColor(Qt::yellow));
        tippen("edtJG", QStringLiteral("13"));
        // Even though focus lands on a button, leaving the year field still runs its check, so 13
        // becomes 2013.
        QTest::keyClick(edt("edtJG"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), btn("btnSpeichern"));
        QCOMPARE(edt("edtJG")->text(), QStringLiteral("2013"));
        m_w->abbrechen();
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Every field takes at most what its column keeps.
    void feldlaengenAusDemSchema()
    {
        // Lengths follow the starter columns: 30 for names, 20 for the age class, 10 for the
        // weight class and the place.
        QCOMPARE(edt("edtNAME")->maxLength(), 30);
        QCOMPARE(edt("edtVNAM")->maxLength(), 30);
        QCOMPARE(edt("edtAKID")->maxLength(), 20);
        QCOMPARE(edt("edtGEWK")->maxLength(), 10);
        QCOMPARE(edt("edtPLTZ")->maxLength(), 10);
    }

    void losnummerOhneVereinOeffnetDasVereinsfenster()
    {
        QTest::mouseClick(btn("btnNeu"), Qt::LeftButton);
        tippen("edtAKID", QStringLiteral("MAENNER"));
        tippen("edtNAME", QStringLiteral("OHNE"));
        tippen("edtGEWK", QStringLiteral("-73"));
        // Lot 7 has no club in tournament 1, so saving opens frmVereine with 7 as its request
        // mode.
        tippen("edtLOS", QStringLiteral("7"));
        QString anfrage;
        // The handler is registered before the click that opens the dialog.
        beantworte<TfrmVereine>(QStringLiteral("frmVereine"), {[&anfrage](TfrmVereine &dlg) {
                                    anfrage = dlg.anfrage().modus;
                                    dlg.reject(); // closed without a lot number
                                }});
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        QCOMPARE(anfrage, QStringLiteral("7"));
        // Closing the club window without a lot gives 31005; the participant is not stored and the
        // edit stays pending.
        QVERIFY(m_melder.nimm(31005));
        QVERIFY(m_w->geaendert());
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STNAME = 'OHNE'")), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void altersklassenTeilAuswahlOeffnetDieAuswahl()
    {
        QVERIFY(QTest::qWaitForWindowActive(m_w.get()));
        QTest::mouseClick(btn("btnNeu"), Qt::LeftButton);
        // An input that is only part of an age class opens the choice dialog filtered by the input
        // with % in front: 18 becomes %18.
        tippen("edtAKID", QStringLiteral("18"));
        QString filter;
        beantworte<QDialog>(QStringLiteral("frmMatchcodeAK"), {[&filter](QDialog &dlg) {
                                filter = obi::test::kind<QLineEdit>(dlg, "edtAusw")->text();
                                dlg.reject();
                            }});
        edt("edtNAME")->setFocus(); // leaving the field checks it
        QCOMPARE(filter, QStringLiteral("%18"));
        // Rejecting the choice reports 31002.
        QVERIFY(m_melder.nimm(31002));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void loeschenAuswahlFragtMitGenauerAnzahl()
    {
        // No Enter is pressed; the delete action asks about the two participants matching MEI.
        tippen("edtSuchName", QStringLiteral("mei"));
        // Queued answer true confirms the question the action asks.
        m_melder.antworten << true;
        kind<QAction>("mnuLoeschenAuswahl")->trigger();
        QCOMPARE(m_melder.fragen, QStringList {QStringLiteral("2 angezeigte Datensätze löschen ?")});
        QVERIFY(m_melder.nimm(308));
        // "Neue Suche" afterwards.
        QVERIFY(edt("edtSuchName")->text().isEmpty());
        QCOMPARE(grid()->model()->rowCount(), 2);
        // Three of tournament 1's five participants remain; the grid shows only two because one
        // has no club row.
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STWKNR = 1")), 3);

        // Declined: nothing happens.
        m_melder.antworten << false;
        kind<QAction>("mnuLoeschenAuswahl")->trigger();
        // With the search cleared, the question counts all three remaining participants; answering
        // false deletes nothing.
        QCOMPARE(m_melder.fragen.last(), QStringLiteral("3 angezeigte Datensätze löschen ?"));
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STWKNR = 1")), 3);

        // Nothing selected: 9901.
        tippen("edtSuchName", QStringLiteral("XYZ"));
        kind<QAction>("mnuLoeschenAuswahl")->trigger();
        // A search that matches no one reports 9901.
        QVERIFY(m_melder.nimm(9901));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Changes made elsewhere reach the grid without a manual refresh; the grid
    // stays on its participant and never under an edit in progress.
    void vereinsumbenennungErreichtDasRegister()
    {
        // Row 1 is MEIER with lot 1; the club is renamed through the club window opened from the
        // menu.
        grid()->setCurrentIndex(grid()->model()->index(1, 0));
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("MEIER")); // lot 1, "JC Mitte"
        beantworte<QDialog>(QStringLiteral("frmVereine"), {[](QDialog &dlg) {
                                auto *g = obi::test::kind<QTableView>(dlg, "grdSFL");
                                g->setCurrentIndex(g->model()->index(0, 0));
                                QCOMPARE(feld(&dlg, "edtLOS")->text(), QStringLiteral("1"));
                                FensterTest::tippen(dlg, "edtNAME", QStringLiteral("JC Zentrum"));
                                knopf(&dlg, "btnSpeichern")->click();
                                knopf(&dlg, "btnBeenden")->click();
                            }});
        kind<QAction>("mnuVereine")->trigger();
        // The grid refreshes without a manual reload, so the check polls; the current row and the
        // panel stay on MEIER.
        QTRY_COMPARE(zelle(grid(), 1, 5), QStringLiteral("JC Zentrum"));
        QCOMPARE(grid()->currentIndex().row(), 1);
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("MEIER"));
        QCOMPARE(edt("edtVEREIN")->text(), QStringLiteral("JC Zentrum"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void neuerTeilnehmerAndernortsBehaeltDieZeile()
    {
        grid()->setCurrentIndex(grid()->model()->index(1, 0));
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("MEIER"));
        // ADAM, inserted straight into the database, sorts first, so the grid grows to five rows
        // and MEIER's row index moves down by one while staying current.
        QVERIFY(sql(QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS) "
                                   "values (1, 8, 'MAENNER', '-73', 'ADAM', 'Ali', 1)")));
        QTRY_COMPARE(grid()->model()->rowCount(), 5);
        QCOMPARE(zelle(grid(), 0, 0), QStringLiteral("ADAM"));
        QCOMPARE(zelle(grid(), grid()->currentIndex().row(), 0), QStringLiteral("MEIER"));
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("MEIER"));
        QCOMPARE(kind<QLabel>("lblPanel1")->text(), QStringLiteral(" Ausgewählte Datensätze: 5"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void aenderungWartetAufDieBearbeitung()
    {
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("BRAUN")); // lot 2, "TSV Nord"
        tippen("edtVNAM", QStringLiteral("Anne"));
        QVERIFY(m_w->geaendert());
        QVERIFY(sql(QStringLiteral("update vereine set VENAME = 'TSV Süd' where VEWKNR = 1 and VELOS = 2")));
        // The club rename arrives while an edit is pending; after a short wait the grid still
        // shows the old club and the typed first name survives.
        QTest::qWait(50);
        QCOMPARE(zelle(grid(), 0, 5), QStringLiteral("TSV Nord"));
        QCOMPARE(edt("edtVNAM")->text(), QStringLiteral("Anne"));
        QVERIFY(m_w->geaendert());

        QTest::mouseClick(btn("btnAbbrechen"), Qt::LeftButton);
        // Cancelling lets the held-back refresh run, so the grid and the panel then show TSV Süd.
        QTRY_COMPARE(zelle(grid(), 0, 5), QStringLiteral("TSV Süd"));
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("BRAUN"));
        QCOMPARE(edt("edtVEREIN")->text(), QStringLiteral("TSV Süd"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void einzelnLoeschenFragt()
    {
        m_melder.antworten << true;
        // Deletes the current participant BRAUN, start number 3, after the confirmation; the grid
        // drops to three rows.
        QTest::mouseClick(btn("btnLoeschen"), Qt::LeftButton);
        QCOMPARE(m_melder.fragen, QStringList {QStringLiteral("Den ausgewählten Datensatz löschen ?")});
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter where STWKNR = 1 and STSTNR = 3")), 0);
        QCOMPARE(grid()->model()->rowCount(), 3);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void startnummerMitFalscherPruefziffer()
    {
        TfrmEingabe_STNR *dlg = m_w->stnrDialog();
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("OBITRACK"));
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        auto *feld = dlg->findChild<QLineEdit *>(QStringLiteral("edtSTNR"));
        QVERIFY(feld);
        // The entry is the number followed by its check digit; adding 1 modulo 10 always gives a
        // wrong digit, e.g. if pruefziffer(5) were 9 the input would be 50.
        const QString falsch = QStringLiteral("5") + QString::number((pruefziffer(5) + 1) % 10);
        QTest::keyClicks(feld, falsch);
        QTest::keyClick(feld, Qt::Key_Return);
        // A wrong check digit reports 31008, keeps the dialog open and leaves stnr at 0.
        QVERIFY(m_melder.nimm(31008));
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->stnr(), 0);

        feld->clear();
        QTest::keyClicks(feld, QStringLiteral("5") + QString::number(pruefziffer(5)));
        QTest::mouseClick(dlg->findChild<QPushButton *>(QStringLiteral("btnOK")), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        // The correct digit is accepted, and stnr returns the number without it, 5.
        QCOMPARE(dlg->stnr(), 5);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void auffindenStelltAufDenTeilnehmer()
    {
        tippen("edtSuchName", QStringLiteral("MEI"));
        QTest::keyClick(edt("edtSuchName"), Qt::Key_Return);
        // trigger does not return until the dialog is answered, so the input is queued with a
        // zero-delay timer that runs while the dialog is open.
        QTimer::singleShot(0, this, [this] {
            auto *dlg = m_w->stnrDialog();
            auto *feld = dlg->findChild<QLineEdit *>(QStringLiteral("edtSTNR"));
            QTest::keyClicks(feld, QStringLiteral("5") + QString::number(pruefziffer(5)));
            QTest::keyClick(feld, Qt::Key_Return);
        });
        kind<QAction>("mnuAuffinden")->trigger();
        // Finding a participant outside the current search clears the search, reloads all four
        // rows and stands on SCHULZ; the shared auffinden_weiter flag is reset so later tests
        // start clean.
        QVERIFY(zustand().auffinden_weiter);
        QVERIFY(edt("edtSuchName")->text().isEmpty());
        QCOMPARE(grid()->model()->rowCount(), 4);
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("SCHULZ"));
        zustand().auffinden_weiter = false;
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void leereAuswahlUndSpeichernMeldet21010()
    {
        tippen("edtSuchName", QStringLiteral("XYZ"));
        QTest::mouseClick(btn("btnSuchen"), Qt::LeftButton);
        // An empty result keeps update mode U with an empty panel.
        QCOMPARE(grid()->model()->rowCount(), 0);
        QCOMPARE(m_w->bearbeitungsmodus(), QStringLiteral("U"));
        QVERIFY(edt("edtNAME")->text().isEmpty());
        tippen("edtNAME", QStringLiteral("A"));
        QVERIFY(m_w->geaendert());
        QTest::mouseClick(btn("btnSpeichern"), Qt::LeftButton);
        // Saving with no record to update gives 21010, drops the change and stores nothing; the
        // table still holds all six rows.
        QVERIFY(m_melder.nimm(21010));
        QVERIFY(!m_w->geaendert());
        QCOMPARE(anzahl(QStringLiteral("select count(*) from starter")), 6);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void mausradBewegtDieZeile()
    {
        QWidget *vp = grid()->viewport();
        // Sends a synthetic wheel event to the viewport; a negative y delta stands for turning
        // towards the user.
        auto drehen = [vp](int delta) {
            const QPointF pos(10, 10);
            QWheelEvent e(pos, vp->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &e);
        };
        QCOMPARE(grid()->currentIndex().row(), 0);
        drehen(-120); // towards the user: down
        QCOMPARE(grid()->currentIndex().row(), 1);
        QCOMPARE(edt("edtNAME")->text(), QStringLiteral("MEIER"));
        // Two notches move two rows, from 1 to 3.
        drehen(-240); // two notches at once
        QCOMPARE(grid()->currentIndex().row(), 3);
        drehen(-120); // stays on the last row
        QCOMPARE(grid()->currentIndex().row(), 3);
        drehen(120); // away from the user: up
        QCOMPARE(grid()->currentIndex().row(), 2);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void menueEintraegeUndTasten()
    {
        struct Eintrag {
            const char *name;
            bool aktiv;
            QKeySequence taste;
        };
        // Expected enabled state and shortcut of each action; an empty key sequence means no
        // shortcut.
        const Eintrag eintraege[] = {
            {"mnuAuffinden", true, QKeySequence(Qt::Key_F2)},
            {"mnuWettkampfLaden", true, QKeySequence(Qt::SHIFT | Qt::Key_F2)},
            {"mnuBeenden", true, {}},
            {"mnuTeilnehmerZaehlen", true, {}},
            {"mnuLoeschenAuswahl", true, {}},
            {"mnuInfo", true, {}},
            {"mnuVereine", true, {}},
            {"mnuTabellen", true, {}},
            {"mnuWettkampfBearbeiten", true, {}},
            {"mnuDruckerWaehlen", true, {}},
            {"mnuUebersicht", true, QKeySequence(Qt::Key_F5)},
            {"mnuWiegen", true, QKeySequence(Qt::Key_F8)},
            {"mnuWettkampflisten", true, QKeySequence(Qt::Key_F6)},
            {"mnuStartkarte", false, QKeySequence(Qt::SHIFT | Qt::Key_F12)},
            {"mnuBarcodeLabel", false, {}},
            {"mnuSonderzeichen", false, {}},
            {"mnuListenfuehrung", true, {}},
            {"mnuStreichung", true, {}},
            {"mnuImportDEM", true, {}},
            {"mnuImportUniv", true, {}},
            {"mnuImportStruktur", true, {}},
            {"mnuDownloadVereine", true, {}},
        };
        for (const Eintrag &e : eintraege) {
            QAction *a = kind<QAction>(e.name);
            QVERIFY2(a->isEnabled() == e.aktiv, e.name);
            QCOMPARE(a->shortcut(), e.taste);
        }
        // The participant's bouts (list keeping) are there too.
        QVERIFY(kind<QPushButton>("btnKaempfe")->isEnabled());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Every entry of the "Wettkampf" menu has its own mnemonic.
    void wettkampfMenueMitTastenkuerzeln()
    {
        auto *menue = kind<QMenu>("mnuWettkampf");
        QSet<QString> kuerzel;
        for (QAction *a : menue->actions()) {
            // Separators and submenu entries are skipped, so only plain actions need a mnemonic.
            if (a->isSeparator() || a->menu())
                continue;
            const QKeySequence k = QKeySequence::mnemonic(a->text());
            QVERIFY2(!k.isEmpty(), qPrintable(a->text()));
            QVERIFY2(!kuerzel.contains(k.toString()), qPrintable(a->text()));
            kuerzel.insert(k.toString());
        }
        // Seven plain entries, each with its own mnemonic.
        QCOMPARE(kuerzel.size(), 7);
        QCOMPARE(kind<QAction>("mnuListenfuehrung")->text(), QStringLiteral("&Listenführung"));
    }

    void wettkampflistenOeffnenLeer()
    {
        // akid starts as ? so a handler that never ran is told apart from an empty field.
        QString akid = QStringLiteral("?");
        beantworte<QDialog>(QStringLiteral("frmWKListen"), {[&akid](QDialog &dlg) {
                                akid = feld(&dlg, "edtAKID")->text();
                                knopf(&dlg, "btnBeenden")->click();
                            }});
        kind<QAction>("mnuWettkampflisten")->trigger();
        QCOMPARE(akid, QString());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void teilnehmerZaehlen()
    {
        kind<QAction>("mnuTeilnehmerZaehlen")->trigger();
        // Counting reports 302 and stores the number per club in VEANZA: lot 1 has two
        // participants.
        QVERIFY(m_melder.nimm(302));
        QCOMPARE(anzahl(QStringLiteral("select VEANZA from vereine where VEWKNR = 1 and VELOS = 1")), 2);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void startWaehltDenWettkampf()
    {
        // Starts with blau_oben=1 in the ini and lets the start-up sequence ask for the
        // tournament.
        startfenster(QStringLiteral("[anzeige]\nblau_oben=1\n"));
        beantworte<QDialog>(QStringLiteral("frmWKLaden"), {[](QDialog &dlg) {
                                // The newest tournament is the first row.
                                QTest::mouseClick(knopf(&dlg, "btnOK"), Qt::LeftButton);
                            }});
        QTRY_COMPARE(m_w->windowTitle(), QStringLiteral("OBITRACK5 - Nr. 2 - Anderes"));
        QTRY_VERIFY(zustand().blau_oben);
        QCOMPARE(zustand().aktueller_wettkampf, QStringLiteral("2"));
        QCOMPARE(zustand().meldungs_titel, QStringLiteral("OBITRACK"));
        QCOMPARE(zustand().drucker_index, 4765);
        // Tournament 2 has a single participant, Fremd.
        QCOMPARE(grid()->model()->rowCount(), 1);
        QCOMPARE(edt("edtVNAM")->text(), QStringLiteral("Fremd"));
        QVERIFY(m_w->isVisible());
        QVERIFY(!kind<QAction>("mnuBarcodeLabel")->isEnabled());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void startOhneWettkampfEndet()
    {
        startfenster(QString());
        beantworte<QDialog>(QStringLiteral("frmWKLaden"), {[](QDialog &dlg) {
                                // Closing the tournament choice without a selection hides the
                                // window and reports 19903.
                                QTest::mouseClick(knopf(&dlg, "btnBeenden"), Qt::LeftButton);
                            }});
        QTRY_VERIFY(!m_w->isVisible());
        QVERIFY(m_melder.nimm(19903));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void kleineFenster()
    {
        TfrmInfo info;
        QCOMPARE(info.windowTitle(), QStringLiteral("OBITRACK - Programminfo"));
        QCOMPARE(info.findChild<QLabel *>(QStringLiteral("lblProdukt"))->text(), QStringLiteral("OBITRACK 5"));
        QCOMPARE(info.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 3.02"));
        for (const char *bild : {"imgMatte", "imgGuertel"})
            QVERIFY2(!obi::test::kind<QLabel>(info, bild)->pixmap().isNull(), bild);

        // warten(true) shows the frmWarten child dialog, and warten(false) hides it again.
        m_w->warten(true);
        auto *warten = m_w->findChild<QDialog *>(QStringLiteral("frmWarten"));
        QVERIFY(warten && warten->isVisible());
        m_w->warten(false);
        QVERIFY(!warten->isVisible());

        TfrmWait wait;
        wait.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wait));
        // A click on the text label closes the waiting window.
        QTest::mouseClick(wait.findChild<QLabel *>(QStringLiteral("lblText")), Qt::LeftButton);
        QVERIFY(!wait.isVisible());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void beendenSchliesstDasFenster()
    {
        kind<QAction>("mnuBeenden")->trigger();
        QVERIFY(!m_w->isVisible());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before and
// cleanup after each.
QTEST_MAIN(TstFrmMain)
#include "tst_frmmain.moc"
