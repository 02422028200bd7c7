/*
 * Drives the bout-management windows through their widgets against a prepared database.
 * TfrmKaempfe lists and records the bouts of one class, and TfrmEditProtokoll edits the protocol
 * lines of one bout. TfrmKaempfe_starter shows one starter's bouts, and TfrmStatus gives the
 * overview of an age class. init builds U18m with a round-robin list for -60 and a DoppelKO16 list
 * for -66, and leaves -73 with one starter and no list. The tests read results back from wk_liste
 * and wk_protokoll. m_melder collects the messages and questions the windows raise, so a test
 * takes each expected message with nimm before it checks sauber.
 */
#include "competition/gui/frmeditprotokoll.h"
#include "competition/gui/frmkaempfe.h"
#include "competition/gui/frmkaempfe_starter.h"
#include "competition/gui/frmstatus.h"
#include "competition/listenfuehrung.h"
#include "competition/listengenerierung.h"
#include "core/zustand.h"
#include "support/fenstertest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace obi;
using obi::test::kind;

// Each private slot is one test. QtTest calls init before each slot and cleanup after it, so every
// test starts from the same lists.
class TstListenfuehrung : public obi::test::FensterTest
{
    Q_OBJECT

    const QString ak = QStringLiteral("U18m");

    // Adds a U18m starter in the given weight class. Every starter gets STLOS 1 and club fields
    // left to the defaults given.
    void starter(int stnr, const QString &gewk)
    {
        QVERIFY(sql(QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, "
                                   "STSETZ, STSORT, STPLTZ, STSTAT) values (1, ?, ?, ?, ?, 'Vor', 1, 0, 0, '', 0)"),
                    {stnr, ak, gewk, QStringLiteral("Name%1").arg(stnr)}));
    }
    // Reads one column of the bout at list position WLLPOS for competition 1 and this age class.
    // The column name is put into the SQL text, while the class and position are bound.
    QVariant wert(const char *spalte, const QString &gewk, int pos)
    {
        return m_db.dm().einzelwert(QStringLiteral("select %1 from wk_liste where WLWKNR = 1 and WLAKID = ? and "
                                                   "WLGEWK = ? and WLLPOS = ?")
                                        .arg(QLatin1String(spalte)),
                                    {ak, gewk, pos});
    }
    // Reads the number in column 0 of the current row, which the tests treat as WLLPOS.
    static int aktuelle_nr(QTableView *grid) { return zelle(grid, grid->currentIndex().row(), 0).toInt(); }
    // erster_anstehender_kampf returns a WLSORT value, so this looks up the list position that the
    // grid shows for it.
    int erste_anstehende_nr(const QString &gewk)
    {
        const int sort = erster_anstehender_kampf(1, ak, gewk);
        return m_db.dm()
            .einzelwert(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? "
                                       "and WLSORT = ?"),
                        {ak, gewk, sort})
            .toInt();
    }

private Q_SLOTS:
    // A false result from fensterInit ends set-up early. GKSORT counts 1 to 3, which puts -60, -66
    // and -73 in rows 0 to 2 of the overview. The final sauber check makes sure that writing both
    // lists raised no message.
    void init()
    {
        if (!fensterInit())
            return;
        QVERIFY(sql(QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKGEWT, AKJGMI, AKJGMA) "
                                   "values (1, ?, 'T', 0, 0)"),
                    {ak}));
        int sort = 0;
        for (const char *g : {"-60", "-66", "-73"})
            QVERIFY(sql(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN, GKSTAT, "
                                       "GKMATT, GKTEXT) values (1, ?, ?, ?, 0, 0, '', '')"),
                        {ak, QString::fromLatin1(g), ++sort}));
        QVERIFY(sql(QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 1, 'JC', 'BJV')")));
        // -60: a round robin of three; -66: a knock-out list with byes; -73: no list.
        for (int i = 1; i <= 3; ++i)
            starter(i, QStringLiteral("-60"));
        QString typ = QStringLiteral("JGJ03");
        QVERIFY(schreiben_liste(1, ak, QStringLiteral("-60"), typ, false));
        for (int i = 11; i <= 15; ++i)
            starter(i, QStringLiteral("-66"));
        typ = QStringLiteral("DOPPELKO16");
        QVERIFY(schreiben_liste(1, ak, QStringLiteral("-66"), typ, false));
        starter(21, QStringLiteral("-73"));
        QVERIFY(m_melder.sauber());
    }

    void cleanup() { fensterCleanup(); }

    // Opening a class without a list raises nothing by itself. Only Aktualisieren reports 3004,
    // and the grid stays hidden.
    void ohneListeErstBeimAktualisieren3004()
    {
        TfrmKaempfe w(nullptr, ak, QStringLiteral("-73"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Kämpfe (Listenführung)"));
        QVERIFY(m_melder.sauber());
        QVERIFY(!kind<QTableView>(w, "grdKaempfe")->isVisible());
        knopf(&w, "btnAktualisieren")->click();
        QVERIFY(m_melder.nimm(3004));
        // Without a list there is no bout to hand to the scoreboard.
        QVERIFY(!knopf(&w, "btnAnzeigetafel")->isEnabled());
    }

    // Turning on chkAktive shows the fast-entry panel, and all three bouts are still pending. One
    // click on pnlWeiss7 stores white as winner with score 07, time 0:00 and status 5.
    void schnelleingabeSpeichertUndSpringtZumNaechsten()
    {
        TfrmKaempfe w(nullptr, ak, QStringLiteral("-60"));
        w.show();
        auto *grid = kind<QTableView>(w, "grdKaempfe");
        QVERIFY(grid->isVisible());
        // A class is shown: its bout can go to the scoreboard.
        QVERIFY(knopf(&w, "btnAnzeigetafel")->isEnabled());
        QCOMPARE(grid->model()->rowCount(), 3);
        QVERIFY(!kind<QWidget>(w, "pnlFastEdit")->isVisible());
        kind<QCheckBox>(w, "chkAktive")->click();
        QVERIFY(kind<QWidget>(w, "pnlFastEdit")->isVisible());
        QCOMPARE(grid->model()->rowCount(), 3);
        const int erste = aktuelle_nr(grid);
        QCOMPARE(erste, erste_anstehende_nr(QStringLiteral("-60")));
        QCOMPARE(kind<QGroupBox>(w, "grpErgebnis")->title(), QStringLiteral("Ergebnis eintragen"));
        const int weiss = wert("WLWEIS", QStringLiteral("-60"), erste).toInt();

        knopf(&w, "pnlWeiss7")->click();
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QCOMPARE(wert("WLSTNR", QStringLiteral("-60"), erste).toInt(), weiss);
        QCOMPARE(wert("WLWRTG", QStringLiteral("-60"), erste).toString(), QStringLiteral("07"));
        QCOMPARE(wert("WLZEIT", QStringLiteral("-60"), erste).toString(), QStringLiteral("0:00"));
        QCOMPARE(wert("WLSTAT", QStringLiteral("-60"), erste).toInt(), 5);
        // Only pending bouts are listed; the window stands on the first one.
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(aktuelle_nr(grid), erste_anstehende_nr(QStringLiteral("-60")));
        QVERIFY(aktuelle_nr(grid) != erste);
    }

    // Keyboard only: Tab from the list reaches the fast entry, a key stores
    // the result, and the focus waits on the next bout's first entry field.
    void schnelleingabeMitDerTastatur()
    {
        TfrmKaempfe w(nullptr, ak, QStringLiteral("-60"));
        w.show();
        // The window must be active, or keyboard focus would not move inside it and the focus
        // checks would fail.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *grid = kind<QTableView>(w, "grdKaempfe");
        kind<QCheckBox>(w, "chkAktive")->click();
        QCOMPARE(grid->model()->rowCount(), 3);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), knopf(&w, "pnlBlau10"));
        // Tab goes through the fast-entry buttons in this order: blue 10, 7, 5, 1, then white 10,
        // 7.
        for (const char *naechster : {"pnlBlau7", "pnlBlau5", "pnlBlau1", "pnlWeiss10", "pnlWeiss7"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), knopf(&w, naechster));
        }
        const int erste = aktuelle_nr(grid);
        const int weiss = wert("WLWEIS", QStringLiteral("-60"), erste).toInt();
        // Space presses the focused pnlWeiss7, which gives the same result as the click in the
        // test above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QCOMPARE(wert("WLSTNR", QStringLiteral("-60"), erste).toInt(), weiss);
        QCOMPARE(wert("WLWRTG", QStringLiteral("-60"), erste).toString(), QStringLiteral("07"));
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(QApplication::focusWidget(), knopf(&w, "pnlBlau10"));

        // Enter on a fast-entry field stores as well.
        const int zweite = aktuelle_nr(grid);
        QVERIFY(zweite != erste);
        // Focus went back to pnlBlau10, so Return stores blue as winner with 10.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(wert("WLWRTG", QStringLiteral("-60"), zweite).toString(), QStringLiteral("10"));
        QCOMPARE(wert("WLSTNR", QStringLiteral("-60"), zweite).toInt(),
                 wert("WLBLAU", QStringLiteral("-60"), zweite).toInt());
        QCOMPARE(QApplication::focusWidget(), knopf(&w, "pnlBlau10"));

        // The last bout with the fields: no bout is left, the list has the focus.
        // Its winner is one who won before, so the table has no tie (3011).
        const int dritte = aktuelle_nr(grid);
        // Picks the side of the third bout that is already among the earlier winners.
        const QList<int> sieger = {weiss, wert("WLSTNR", QStringLiteral("-60"), zweite).toInt()};
        const bool blauHatGewonnen = sieger.contains(wert("WLBLAU", QStringLiteral("-60"), dritte).toInt());
        kind<QRadioButton>(w, blauHatGewonnen ? "rbBlau" : "rbWeis")->click();
        tippen(w, "edtWRTG", QStringLiteral("05"));
        tippen(w, "edtZEIT", QStringLiteral("1:10"));
        // Alt+S presses "&Speichern" (Qt clicks a mnemonic's button a moment later).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // The test waits here because the mnemonic click arrives later. After this third result,
        // no pending bout is left.
        QTRY_COMPARE(grid->model()->rowCount(), 0);
        QVERIFY(m_melder.nimm(310)); // the table is complete
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QCOMPARE(QApplication::focusWidget(), grid);
    }

    // Saved with the fields: the next bout's winner field has the focus.
    void speichernSetztDenFokusAufDenNaechstenKampf()
    {
        TfrmKaempfe w(nullptr, ak, QStringLiteral("-60"));
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *grid = kind<QTableView>(w, "grdKaempfe");
        const int nr = aktuelle_nr(grid);
        // chkAktive is off, so the entry fields are used. Winner, score and time must all be
        // filled before saving.
        kind<QRadioButton>(w, "rbBlau")->click();
        tippen(w, "edtWRTG", QStringLiteral("10"));
        tippen(w, "edtZEIT", QStringLiteral("0:40"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // The test waits for status 5 because Alt+S only clicks the button a moment later.
        QTRY_COMPARE(wert("WLSTAT", QStringLiteral("-60"), nr).toInt(), 5);
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QVERIFY(aktuelle_nr(grid) != nr);
        QCOMPARE(kind<QGroupBox>(w, "grpErgebnis")->title(), QStringLiteral("Ergebnis eintragen"));
        QCOMPARE(QApplication::focusWidget(), kind<QRadioButton>(w, "rbBlau"));
    }

    // Saving without a winner gives 31046. With a winner but no score, it gives 21001. Choosing
    // rbBlau clears rbWeis. Once score and time are filled, the bout is stored with blue as winner
    // and the grid moves on to the first pending bout.
    void pruefungenUndSpeichernMitFeldern()
    {
        TfrmKaempfe w(nullptr, ak, QStringLiteral("-60"));
        w.show();
        auto *grid = kind<QTableView>(w, "grdKaempfe");
        const int nr = aktuelle_nr(grid);
        knopf(&w, "btnSave")->click();
        QVERIFY(m_melder.nimm(31046));
        kind<QRadioButton>(w, "rbBlau")->click();
        QVERIFY(!kind<QRadioButton>(w, "rbWeis")->isChecked());
        knopf(&w, "btnSave")->click();
        QVERIFY(m_melder.nimm(21001));
        tippen(w, "edtWRTG", QStringLiteral("10"));
        tippen(w, "edtZEIT", QStringLiteral("2:15"));
        knopf(&w, "btnSave")->click();
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QCOMPARE(wert("WLZEIT", QStringLiteral("-60"), nr).toString(), QStringLiteral("2:15"));
        QCOMPARE(wert("WLSTNR", QStringLiteral("-60"), nr).toInt(), wert("WLBLAU", QStringLiteral("-60"), nr).toInt());
        QCOMPARE(aktuelle_nr(grid), erste_anstehende_nr(QStringLiteral("-60")));
    }

    void annullierenStehtAufDemKampf()
    {
        TfrmKaempfe w(nullptr, ak, QStringLiteral("-60"));
        w.show();
        auto *grid = kind<QTableView>(w, "grdKaempfe");
        const int nr = aktuelle_nr(grid);
        // Without the fast-entry panel, decided bouts stay in the grid, so the test can select
        // this one again below.
        QVERIFY(kind<QWidget>(w, "pnlFastEdit")->isHidden());
        kind<QRadioButton>(w, "rbBlau")->click();
        tippen(w, "edtWRTG", QStringLiteral("10"));
        tippen(w, "edtZEIT", QStringLiteral("0:20"));
        knopf(&w, "btnSave")->click();
        QCOMPARE(wert("WLSTAT", QStringLiteral("-60"), nr).toInt(), 5);
        // Back to the decided bout and annul it.
        for (int i = 0; i < grid->model()->rowCount(); ++i)
            if (zelle(grid, i, 0).toInt() == nr)
                grid->setCurrentIndex(grid->model()->index(i, 0));
        QCOMPARE(kind<QGroupBox>(w, "grpErgebnis")->title(), QStringLiteral("Kampf ist bearbeitet"));
        QVERIFY(!knopf(&w, "btnSave")->isEnabled());
        QVERIFY(knopf(&w, "btnUndo")->isEnabled());
        // Queues a yes for the question that btnUndo asks. Annulling sets WLSTAT back to 1, and
        // the window stays on the same bout, ready for a new result.
        m_melder.antworten << true;
        knopf(&w, "btnUndo")->click();
        QCOMPARE(m_melder.fragen.value(0), QStringLiteral("Dieses Kampf anulieren ?"));
        QCOMPARE(wert("WLSTAT", QStringLiteral("-60"), nr).toInt(), 1);
        QCOMPARE(aktuelle_nr(grid), nr);
        QCOMPARE(kind<QGroupBox>(w, "grpErgebnis")->title(), QStringLiteral("Ergebnis eintragen"));
        QVERIFY(m_melder.sauber());
    }

    void abgelehntesErgebnisBleibtAufDemKampf()
    {
        TfrmKaempfe w(nullptr, ak, QStringLiteral("-60"));
        w.show();
        auto *grid = kind<QTableView>(w, "grdKaempfe");
        const int nr = aktuelle_nr(grid);
        // Another desk stores this bout while the window shows it pending.
        const auto k = kampf_lesen(1, ak, QStringLiteral("-60"), nr);
        QVERIFY(k);
        // Stores a result directly, outside the window. The check below shows that it names
        // k->weis as winner, so what the window shows is now out of date.
        QVERIFY(ergebnis_speichern(1, *k, false, QStringLiteral("05"), QStringLiteral("1:00"), {}, false));
        QVERIFY(m_melder.sauber());
        kind<QRadioButton>(w, "rbBlau")->click();
        tippen(w, "edtWRTG", QStringLiteral("10"));
        tippen(w, "edtZEIT", QStringLiteral("0:30"));
        // Saving over the stored result is refused with 3005. The earlier result stays, and the
        // window switches to the decided view of the same bout.
        knopf(&w, "btnSave")->click();
        QVERIFY(m_melder.nimm(3005));
        QCOMPARE(wert("WLSTNR", QStringLiteral("-60"), nr).toInt(), k->weis);
        QCOMPARE(wert("WLWRTG", QStringLiteral("-60"), nr).toString(), QStringLiteral("05"));
        QCOMPARE(aktuelle_nr(grid), nr);
        QCOMPARE(kind<QGroupBox>(w, "grpErgebnis")->title(), QStringLiteral("Kampf ist bearbeitet"));
    }

    void protokollEditorBegrenztDieZeit()
    {
        // Adds one protocol line at 30 seconds for bout 1 of -60.
        QVERIFY(sql(QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, "
                                   "WPAKTI, WPSTAT) values (1, ?, '-60', 1, 30, 'Waza-ari blau', '1', 0)"),
                    {ak}));
        TfrmEditProtokoll w(nullptr, ak, QStringLiteral("-60"), 1);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Editieren Wettkampfprotokoll"));
        // The bout is described as both starters' names with their first names.
        QCOMPARE(feld(&w, "edtKampf")->text(), QStringLiteral("Name1, Vor - Name2, Vor"));
        auto *grid = kind<QTableView>(w, "grdProtokoll");
        QCOMPARE(grid->model()->rowCount(), 2); // one line and the empty one
        QCOMPARE(zelle(grid, 0, 0), QStringLiteral("0:30"));
        auto *m = grid->model();
        // 12:30 is entered on the empty row, and x is entered in column 2 of the first line.
        QVERIFY(m->setData(m->index(1, 0), QStringLiteral("12:30")));
        QVERIFY(m->setData(m->index(1, 1), QStringLiteral("Ippon blau")));
        QVERIFY(m->setData(m->index(0, 2), QStringLiteral("x")));
        knopf(&w, "btnSave")->click();
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        const auto p = protokoll_lesen(1, ak, QStringLiteral("-60"), 1);
        QCOMPARE(p->size(), 2);
        // 12:30 is stored as 599 seconds and shown as 9:59, so the editor caps the time at 599.
        // The x is shown as X and stored as ruecknahme. After saving, a fresh empty row makes 3
        // rows.
        QCOMPARE(p->at(1).zeit, 599);
        QVERIFY(p->at(0).ruecknahme);
        QCOMPARE(zelle(grid, 1, 0), QStringLiteral("9:59"));
        QCOMPARE(zelle(grid, 0, 2), QStringLiteral("X"));
        QCOMPARE(grid->model()->rowCount(), 3);

        // "&Neue Zeile" before the line last selected, "Zeile &löschen" removes it.
        grid->setCurrentIndex(m->index(1, 1));
        knopf(&w, "btnNeu")->click();
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(zelle(grid, 1, 1), QString());
        QCOMPARE(zelle(grid, 2, 1), QStringLiteral("Ippon blau"));
        grid->setCurrentIndex(m->index(2, 1));
        knopf(&w, "btnLoeschen")->click();
        knopf(&w, "btnSave")->click();
        // Empty rows are not stored. After Ippon blau is deleted, only the 0:30 line is left.
        QCOMPARE(protokoll_lesen(1, ak, QStringLiteral("-60"), 1)->size(), 1);
    }

    // Keys into whatever has the focus, as a user types: the grid opens a
    // cell editor on the first key, the rest goes into that editor.
    static void tasten(const QString &text)
    {
        // Sends one keyClicks call per character, so each key goes to whatever has the focus after
        // the one before. After the first key, that is the open cell editor.
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }

    // Typed lines survive "&Speichern" by its shortcut with the cell editor
    // still open, and Tab from the last cell adds a line instead of wrapping
    // to the first cell.
    void protokollEditorBehaeltGetippteZeilen()
    {
        // Bout 2 has no protocol lines yet.
        TfrmEditProtokoll w(nullptr, ak, QStringLiteral("-60"), 2);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *grid = kind<QTableView>(w, "grdProtokoll");
        QCOMPARE(grid->model()->rowCount(), 1); // the empty line of an empty protocol
        // Waits because the focus only reaches the grid after the window has been shown.
        QTRY_COMPARE(QApplication::focusWidget(), grid);

        tasten(QStringLiteral("0:10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tasten(QStringLiteral("Koka"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(grid->currentIndex().column(), 2);
        // Tab from column 2 appends row 1 and moves to its first cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // from the last cell
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 0));
        tasten(QStringLiteral("0:20"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tasten(QStringLiteral("Yuko"));
        // Checks the first row in the model while row 1's editor is still open.
        QCOMPARE(zelle(grid, 0, 0), QStringLiteral("0:10"));
        QCOMPARE(zelle(grid, 0, 1), QStringLiteral("Koka"));

        // Alt+S while "Yuko" is still in the cell editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        // Alt+S commits the open editor, so Yuko is stored too. The texts 0:10 and 0:20 become 10
        // and 20 seconds.
        QTRY_COMPARE(protokoll_lesen(1, ak, QStringLiteral("-60"), 2)->size(), 2);
        auto p = protokoll_lesen(1, ak, QStringLiteral("-60"), 2);
        QCOMPARE(p->at(0).zeit, 10);
        QCOMPARE(p->at(0).text, QStringLiteral("Koka"));
        QCOMPARE(p->at(1).zeit, 20);
        QCOMPARE(p->at(1).text, QStringLiteral("Yuko"));

        // Alt+N, a time, Tab, an action, Alt+S: the new line is stored too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        // After the save there are two lines and the empty row, and Alt+N adds one row, making 4.
        // 1:05 is then stored as 65 seconds.
        QTRY_COMPARE(grid->model()->rowCount(), 4);
        tasten(QStringLiteral("1:05"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tasten(QStringLiteral("Waza-ari (1)"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(protokoll_lesen(1, ak, QStringLiteral("-60"), 2)->size(), 3);
        p = protokoll_lesen(1, ak, QStringLiteral("-60"), 2);
        QCOMPARE(p->at(2).zeit, 65);
        QCOMPARE(p->at(2).text, QStringLiteral("Waza-ari (1)"));
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
    }

    void doppelklickAufsLeereProtokollOeffnetDenEditor()
    {
        TfrmKaempfe w(nullptr, ak, QStringLiteral("-60"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *grid = kind<QTableView>(w, "grdKaempfe");
        const int nr = aktuelle_nr(grid);
        auto *protokoll = kind<QTableView>(w, "grdProtokoll");
        QCOMPARE(protokoll->model()->rowCount(), 0);
        // Registers a handler for the dialog named frmEditProtokoll. It enters 1:10 Waza-ari,
        // saves and closes the dialog, and the window then reloads the protocol with one line.
        beantworte<QDialog>(QStringLiteral("frmEditProtokoll"), {[](QDialog &dlg) {
                                auto *m = kind<QTableView>(dlg, "grdProtokoll")->model();
                                m->setData(m->index(0, 0), QStringLiteral("1:10"));
                                m->setData(m->index(0, 1), QStringLiteral("Waza-ari"));
                                knopf(&dlg, "btnSave")->click();
                                knopf(&dlg, "btnBeenden")->click();
                            }});
        // The point 20,20 lies inside the empty protocol viewport.
        QTest::mouseDClick(protokoll->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(protokoll->model()->rowCount(), 1);
        QCOMPARE(zelle(protokoll, 0, 0), QStringLiteral("1:10"));
        QCOMPARE(protokoll_lesen(1, ak, QStringLiteral("-60"), nr)->size(), 1);

        // "Protokoll löschen" after the question.
        m_melder.antworten << true;
        knopf(&w, "btnProtokollLoeschen")->click();
        QCOMPARE(m_melder.fragen.value(0), QStringLiteral("Protokoll löschen"));
        QCOMPARE(protokoll->model()->rowCount(), 0);
        QVERIFY(m_melder.sauber());
    }

    void protokollEditorOhneKampf()
    {
        // Position 77 has no bout in the -60 list. The editor reports 3012 while it is being built
        // and disables btnSave, without being shown.
        TfrmEditProtokoll w(nullptr, ak, QStringLiteral("-60"), 77);
        QVERIFY(m_melder.nimm(3012));
        QVERIFY(!knopf(&w, "btnSave")->isEnabled());
    }

    void starterblickZeigtFreilos()
    {
        bool freilos = false;
        // Five starters in a DoppelKO16 list leave byes. The loop walks each starter's bouts until
        // one of them shows Freilos.
        for (int stnr = 11; stnr <= 15 && !freilos; ++stnr) {
            TfrmKaempfe_starter w(stnr, nullptr);
            QVERIFY(w.gefunden());
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Kämpfe eines Judokas"));
            auto *grid = kind<QTableView>(w, "grdKaempfe");
            for (int i = 0; i < grid->model()->rowCount(); ++i) {
                grid->setCurrentIndex(grid->model()->index(i, 0));
                if (kind<QLabel>(w, "lblErgebnis")->text() == QStringLiteral("Freilos"))
                    freilos = true;
            }
        }
        QVERIFY(freilos);
        // Starter 21 is in -73, which has no list, so no bouts are found and 9901 is raised.
        TfrmKaempfe_starter ohne(21, nullptr);
        QVERIFY(!ohne.gefunden());
        QVERIFY(m_melder.nimm(9901));
    }

    void uebersichtTastenUndFelder()
    {
        QString ak_geklickt, gk_geklickt;
        // The callback records which class the overview hands out when a row is double-clicked.
        TfrmStatus w(nullptr, ak, [&](const QString &a, const QString &g) {
            ak_geklickt = a;
            gk_geklickt = g;
        });
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Übersicht Wettkampf"));
        auto *grid = kind<QTableView>(w, "grdSFL");
        QCOMPARE(grid->model()->rowCount(), 3);
        // -60: three open bouts -> 6; -66 has more; -73 has no list, so it is
        // not finished either ("beendet" only for a list without open bouts).
        QCOMPARE(zelle(grid, 0, 3), QStringLiteral("6"));
        // Column 6 holds 3 for the three open bouts of -60 and stays empty for -73.
        QCOMPARE(zelle(grid, 0, 6), QStringLiteral("3"));
        QCOMPARE(zelle(grid, 2, 3), QStringLiteral("0"));
        QCOMPARE(zelle(grid, 2, 6), QString());
        QCOMPARE(zelle(grid, 1, 3), QStringLiteral("0"));

        // F2 on the new class: mat M2 and status 4 at once.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QCOMPARE(zelle(grid, 1, 5), QStringLiteral("M2"));
        QCOMPARE(zelle(grid, 1, 3), QStringLiteral("4"));
        QCOMPARE(feld(&w, "edtMATT")->text(), QStringLiteral("M2"));

        // A mat typed with a blank is stored without it.
        tippen(w, "edtMATT", QStringLiteral("M 1"));
        // While a change is unsaved, both the grid and btnBeenden are disabled.
        QVERIFY(!knopf(&w, "btnBeenden")->isEnabled());
        QVERIFY(!grid->isEnabled());
        knopf(&w, "btnSave")->click();
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        QCOMPARE(zelle(grid, 1, 5), QStringLiteral("M1"));
        QVERIFY(knopf(&w, "btnBeenden")->isEnabled());

        // Wrong status: 31010, 31011; nothing stored.
        tippen(w, "edtSTAT", QStringLiteral("x"));
        knopf(&w, "btnSave")->click();
        QVERIFY(m_melder.nimm(31010));
        tippen(w, "edtSTAT", QStringLiteral("3"));
        knopf(&w, "btnSave")->click();
        QVERIFY(m_melder.nimm(31011));
        knopf(&w, "btnAbbrechen")->click();
        // Abbrechen puts the stored status 4 back into the field.
        QCOMPARE(feld(&w, "edtSTAT")->text(), QStringLiteral("4"));

        // A digit key sets the status.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_8);
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        // 8 with open bouts goes back to 6 at once.
        QCOMPARE(zelle(grid, 1, 3), QStringLiteral("6"));

        // "Liste &drucken" opens the list window on this class, "Hinweistexte"
        // the texts of the mat display, "Listenführung" the bouts.
        QString liste;
        // Each handler records what its dialog shows and then rejects it, so the button's call
        // returns to the test.
        beantworte<QDialog>(QStringLiteral("frmWKListen"), {[&liste](QDialog &dlg) {
                                liste = feld(&dlg, "edtAKID")->text() + u' ' + feld(&dlg, "edtGEWK")->text();
                                dlg.reject();
                            }});
        knopf(&w, "btnListeDrucken")->click();
        // The list window opens on the class that is current, -66 after the F2 step.
        QCOMPARE(liste, ak + QStringLiteral(" -66"));
        bool texte = false;
        beantworte<QDialog>(QStringLiteral("frmTabEdit"), {[&texte](QDialog &dlg) {
                                texte = true;
                                dlg.reject();
                            }});
        knopf(&w, "btnHinweis")->click();
        QVERIFY(texte);
        QString kaempfe;
        beantworte<QDialog>(QStringLiteral("frmKaempfe"), {[&kaempfe](QDialog &dlg) {
                                kaempfe = QString::number(kind<QTableView>(dlg, "grdKaempfe")->model()->rowCount());
                                dlg.reject();
                            }});
        knopf(&w, "btnListenfuehrung")->click();
        QVERIFY(kaempfe.toInt() > 3);
        m_melder.angezeigt.clear(); // the list window may say what it finds

        // A double click shows the class in the register and closes.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint p = grid->visualRect(grid->model()->index(2, 0)).center();
        // A single click first makes row 2 (-73) current, so the double click hands that class to
        // the callback and closes the overview.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(ak_geklickt, ak);
        QCOMPARE(gk_geklickt, QStringLiteral("-73"));
        QVERIFY(!w.isVisible());
    }
};

// Builds the main function that runs every private slot of TstListenfuehrung as a test.
QTEST_MAIN(TstListenfuehrung)
#include "tst_listenfuehrung.moc"
