/*
 * Tests for TfrmTabelle, the window that ranks the participants of a list from its finished bouts
 * and saves their places. init builds class U15m with four weights and one club. It fills -50 with
 * a three-person round robin whose bouts are all decided, -55 with a knock-out list without a
 * table, and -60 with one participant and no list. Lists are created with schreiben_liste. The
 * sieg helper then writes bout results into wk_liste, finding the bout through the list template.
 * Saved places are read back from STPLTZ and from pool rows in wk_liste.
 */
#include "competition/gui/frmtabelle.h"
#include "competition/listengenerierung.h"
#include "core/zustand.h"
#include "support/fenstertest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace obi;
using obi::test::kind;

class TstTabelle : public obi::test::FensterTest
{
    Q_OBJECT

    const QString ak = QStringLiteral("U15m");

    QString platz(int stnr)
    {
        return m_db.dm()
            .einzelwert(QStringLiteral("select STPLTZ from starter where STWKNR = 1 and STSTNR = ?"), {stnr})
            .toString();
    }

    // Inserts a participant of the fixture class with lot 1, sort 0, an empty place and status 0.
    // Every first name is 'Vor', so names show as "Name, Vor".
    void starter(int stnr, int setz, const QString &name, const QString &gewk)
    {
        QVERIFY(sql(QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STLOS, "
                                   "STSETZ, STSORT, STPLTZ, STSTAT) values (1, ?, ?, ?, ?, 'Vor', 1, ?, 0, '', 0)"),
                    {stnr, ak, gewk, name, setz}));
    }

    // Slot a beats slot b in the bout the template names for them.
    void sieg(const QString &gewk, int a, int b, const QString &wertung)
    {
        // The list type is read from the class's row at slot position 1001. The template bout
        // whose two slots are a and b, in either colour order, gives the bout position.
        const int pos = m_db.dm()
                            .einzelwert(QStringLiteral("select LDLPOS from listdef inner join wk_liste on "
                                                       "LDLTYP = WLLTYP where WLWKNR = 1 and WLAKID = ? and "
                                                       "WLGEWK = ? and WLLPOS = 1001 and "
                                                       "((LDBLAU = ? and LDWEIS = ?) or (LDBLAU = ? and LDWEIS = ?))"),
                                        {ak, gewk, a, b, b, a})
                            .toInt();
        QVERIFY(pos > 0);
        // Maps a slot position, such as 1001, to the participant stored at that slot of the list.
        auto stnr = [&](int slot) {
            return m_db.dm()
                .einzelwert(QStringLiteral("select WLSTNR from wk_liste where WLWKNR = 1 and WLAKID = ? and "
                                           "WLGEWK = ? and WLLPOS = ?"),
                            {ak, gewk, slot})
                .toInt();
        };
        // Marks the bout as decided, with status 5, slot a in blue as the winner and the given
        // score.
        QVERIFY(sql(QStringLiteral("update wk_liste set WLBLAU = ?, WLWEIS = ?, WLSTNR = ?, WLSTAT = 5, WLWRTG = ? "
                                   "where WLWKNR = 1 and WLAKID = ? and WLGEWK = ? and WLLPOS = ?"),
                    {stnr(a), stnr(b), stnr(a), wertung, ak, gewk, pos}));
    }

private Q_SLOTS:
    void init()
    {
        if (!fensterInit())
            return;
        QVERIFY(sql(QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKGEWT, AKJGMI, AKJGMA) "
                                   "values (1, ?, 'T', 0, 0)"),
                    {ak}));
        int sort = 0;
        for (const char *g : {"-50", "-55", "-60", "-66"})
            QVERIFY(sql(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN, GKSTAT) "
                                       "values (1, ?, ?, ?, 0, 0)"),
                        {ak, QString::fromLatin1(g), ++sort}));
        // A single club is enough, since all participants share it. Its columns show as "JC/BJV".
        QVERIFY(sql(QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 1, 'JC', 'BJV')")));

        // -50: a complete round robin of three; Claus beats Adler beats Becker.
        starter(1, 1, QStringLiteral("Adler"), QStringLiteral("-50"));
        starter(2, 2, QStringLiteral("Becker"), QStringLiteral("-50"));
        starter(3, 3, QStringLiteral("Claus"), QStringLiteral("-50"));
        QString typ = QStringLiteral("JGJ03");
        QVERIFY(schreiben_liste(1, ak, QStringLiteral("-50"), typ, false));
        // Results per slot: 1003 wins twice, 1001 once, 1002 never. With Adler, Becker and Claus
        // in slots 1001 to 1003, the expected order is Claus, Adler, Becker.
        sieg(QStringLiteral("-50"), 1001, 1002, QStringLiteral("10"));
        sieg(QStringLiteral("-50"), 1003, 1001, QStringLiteral("07"));
        sieg(QStringLiteral("-50"), 1003, 1002, QStringLiteral("10"));

        // -55: a knock-out list; -60: participants without a list.
        starter(4, 1, QStringLiteral("Dorn"), QStringLiteral("-55"));
        starter(5, 2, QStringLiteral("Eck"), QStringLiteral("-55"));
        typ = QStringLiteral("DOPPELKO16");
        QVERIFY(schreiben_liste(1, ak, QStringLiteral("-55"), typ, false));
        starter(6, 1, QStringLiteral("Fink"), QStringLiteral("-60"));
        // The fixture itself must leave no pending message.
        QVERIFY(m_melder.sauber());
    }

    void cleanup() { fensterCleanup(); }

    void vollstaendigeTabelleRechnenUndSpeichern()
    {
        TfrmTabelle w(nullptr, ak, QStringLiteral("-50"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Tabelle berechnen (Listenführung)"));
        auto *grid = kind<QTableView>(w, "grdSTARTER");
        QVERIFY(grid->isVisible());
        QVERIFY(!kind<QComboBox>(w, "cbPool")->isVisible());
        QCOMPARE(kind<QLineEdit>(w, "edtINFO")->text(), QStringLiteral("Jeder gegen Jeder (3 Teiln.)"));
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->columnCount(), 7);
        // Column 6 is squeezed to a width of 1.
        QCOMPARE(grid->columnWidth(6), 1);
        QCOMPARE(zelle(grid, 0, 0), QStringLiteral("Adler, Vor"));
        QCOMPARE(zelle(grid, 0, 1), QStringLiteral("JC/BJV"));
        QCOMPARE(zelle(grid, 0, 2), QStringLiteral("1"));
        QCOMPARE(zelle(grid, 0, 3), QStringLiteral("10"));
        // Adler's row shows 1 win, and the values 10 and 7 match the scores of his two bouts, "10"
        // and "07".
        QCOMPARE(zelle(grid, 0, 4), QStringLiteral("7"));
        QCOMPARE(zelle(grid, 2, 0), QStringLiteral("Claus, Vor"));
        QCOMPARE(zelle(grid, 2, 2), QStringLiteral("2"));

        // The first line's bouts are shown.
        QCOMPARE(kind<QLineEdit>(w, "edtNAME")->text(), QStringLiteral("Adler, Vor"));
        auto *kaempfe = kind<QTableView>(w, "grdKaempfe");
        QVERIFY(kaempfe->isVisible());
        // The second grid lists the bouts of the current row, two for each participant of a
        // three-person round robin.
        QCOMPARE(kaempfe->model()->rowCount(), 2);

        auto *speichern = kind<QPushButton>(w, "btnSave");
        QVERIFY(speichern->isEnabled());
        kind<QPushButton>(w, "btnPlaetze")->click();
        // Computing places re-sorts the grid by place.
        QCOMPARE(zelle(grid, 0, 0), QStringLiteral("Claus, Vor"));
        QCOMPARE(zelle(grid, 0, 5), QStringLiteral("1."));
        QCOMPARE(zelle(grid, 1, 0), QStringLiteral("Adler, Vor"));
        QCOMPARE(zelle(grid, 1, 5), QStringLiteral("2."));
        QCOMPARE(zelle(grid, 2, 5), QStringLiteral("3."));
        OBITRACK_KEINE_MELDUNG(m_melder);

        speichern->click();
        QCOMPARE(platz(3), QStringLiteral("1."));
        QCOMPARE(platz(1), QStringLiteral("2."));
        QCOMPARE(platz(2), QStringLiteral("3."));
        // Re-read: the saved places are shown in slot order.
        QCOMPARE(zelle(grid, 0, 0), QStringLiteral("Adler, Vor"));
        QCOMPARE(zelle(grid, 0, 5), QStringLiteral("2."));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void klasseOhneListe()
    {
        TfrmTabelle w;
        w.show();
        auto *grid = kind<QTableView>(w, "grdSTARTER");
        QVERIFY(!grid->isVisible());
        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("u15"));
        auto *gewk = kind<QLineEdit>(w, "edtGEWK");
        gewk->setText(QStringLiteral("-60"));
        QTest::keyClick(gewk, Qt::Key_Return);
        // -60 has participants but no list: message 3004, no grid and no save. The age input "u15"
        // is still normalised to U15m.
        QVERIFY(m_melder.nimm(3004));
        QVERIFY(!grid->isVisible());
        QVERIFY(!kind<QPushButton>(w, "btnSave")->isEnabled());
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), ak);

        gewk->setText(QStringLiteral("-99"));
        kind<QPushButton>(w, "btnAktualisieren")->click();
        // A weight unknown for the class is refused with message 31003.
        QVERIFY(m_melder.nimm(31003));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void listeOhneTabelle()
    {
        TfrmTabelle w;
        w.show();
        kind<QLineEdit>(w, "edtAKID")->setText(ak);
        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("-55"));
        kind<QPushButton>(w, "btnAktualisieren")->click();
        // A knock-out list has no table. Message 3008 hides the grid and the info field and
        // disables place computation.
        QVERIFY(m_melder.nimm(3008));
        QVERIFY(!kind<QTableView>(w, "grdSTARTER")->isVisible());
        QVERIFY(!kind<QLineEdit>(w, "edtINFO")->isVisible());
        QVERIFY(!kind<QPushButton>(w, "btnPlaetze")->isEnabled());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void platzPerTasteKorrigieren()
    {
        TfrmTabelle w(nullptr, ak, QStringLiteral("-50"));
        w.show();
        auto *grid = kind<QTableView>(w, "grdSTARTER");
        grid->setFocus();
        QCOMPARE(grid->currentIndex().row(), 0);

        // Typed keys edit the place in column 5 of the current row. Characters accumulate, so
        // "3.2" is kept as typed.
        QTest::keyClicks(grid, QStringLiteral("3.2"));
        QCOMPARE(zelle(grid, 0, 5), QStringLiteral("3.2"));
        // Space clears the place, and the next digit starts a fresh value.
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(zelle(grid, 0, 5), QString());
        QTest::keyClick(grid, Qt::Key_2);
        QCOMPARE(zelle(grid, 0, 5), QStringLiteral("2"));
        // Letters are no place.
        QTest::keyClick(grid, Qt::Key_X);
        QCOMPARE(zelle(grid, 0, 5), QStringLiteral("2"));

        QTest::keyClick(grid, Qt::Key_Return);
        // Return moves to the next row and stays in the place column.
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(grid->currentIndex().column(), 5);
        QTest::keyClick(grid, Qt::Key_1);
        QCOMPARE(zelle(grid, 1, 5), QStringLiteral("1"));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(grid->currentIndex().row(), 2);
        QTest::keyClick(grid, Qt::Key_Right);
        // Right and Left step through the rows and wrap around both ends. The name field follows
        // the current row.
        QCOMPARE(grid->currentIndex().row(), 0); // wraps to the first line
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(grid->currentIndex().row(), 2); // and back to the last
        QCOMPARE(kind<QLineEdit>(w, "edtNAME")->text(), QStringLiteral("Claus, Vor"));

        // "&Abbrechen" drops the corrections.
        kind<QPushButton>(w, "btnAbbrechen")->click();
        // Cancelling drops every unsaved place edit, including the one on row 1.
        QCOMPARE(zelle(grid, 0, 5), QString());
        QCOMPARE(zelle(grid, 1, 5), QString());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void poolBZeigenUndSpeichern()
    {
        // Eight participants, numbers 21 to 28, with Pool1 to Pool8 in slots 1001 to 1008.
        for (int k = 1; k <= 8; ++k)
            starter(20 + k, k, QStringLiteral("Pool%1").arg(k), QStringLiteral("-66"));
        QString typ = QStringLiteral("POOL8");
        QVERIFY(schreiben_liste(1, ak, QStringLiteral("-66"), typ, false));
        // The lower slot wins every pool bout.
        for (int a = 1; a <= 8; ++a)
            for (int b = a + 2; b <= 8; b += 2)
                sieg(QStringLiteral("-66"), 1000 + a, 1000 + b, QStringLiteral("10"));

        TfrmTabelle w(nullptr, ak, QStringLiteral("-66"));
        w.show();
        auto *pool = kind<QComboBox>(w, "cbPool");
        QVERIFY(pool->isVisible());
        QCOMPARE(pool->currentText(), QStringLiteral("Pool A"));
        auto *grid = kind<QTableView>(w, "grdSTARTER");
        QCOMPARE(grid->model()->rowCount(), 4);
        // The first pool holds the odd slots in order, so Pool3 is its second row.
        QCOMPARE(zelle(grid, 1, 0), QStringLiteral("Pool3, Vor"));

        // Switching the combo box to the second pool shows the even slots, Pool2 to Pool8.
        pool->setCurrentIndex(1);
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(zelle(grid, 0, 0), QStringLiteral("Pool2, Vor"));
        QCOMPARE(zelle(grid, 3, 0), QStringLiteral("Pool8, Vor"));
        kind<QPushButton>(w, "btnPlaetze")->click();
        kind<QPushButton>(w, "btnSave")->click();
        auto q = m_db.dm().abfrage(QStringLiteral("select WLLPOS, WLSTNR from wk_liste where WLWKNR = 1 and "
                                                  "WLAKID = ? and WLGEWK = '-66' and WLLPOS > 5000 order by WLLPOS"),
                                   {ak});
        QVERIFY(q.has_value());
        QList<QPair<int, int>> zeilen;
        while (q->next())
            zeilen.append({q->value(0).toInt(), q->value(1).toInt()});
        // Saving the second pool writes its ranking to rows 5201 to 5204. Slot 1002 beat all three
        // others, so participant 22 is first, then 24, 26 and 28. No other rows above 5000 exist.
        QCOMPARE(zeilen, (QList<QPair<int, int>> {{5201, 22}, {5202, 24}, {5203, 26}, {5204, 28}}));
        QCOMPARE(zelle(grid, 0, 5), QStringLiteral("1."));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void offeneTabelleNichtSpeicherbar()
    {
        // Reopening the -50 bout at position 3 (status 1, no participant) leaves the round robin
        // unfinished.
        QVERIFY(sql(QStringLiteral("update wk_liste set WLSTAT = 1, WLSTNR = -1 where WLWKNR = 1 and WLAKID = ? "
                                   "and WLGEWK = '-50' and WLLPOS = 3"),
                    {ak}));
        TfrmTabelle w(nullptr, ak, QStringLiteral("-50"));
        w.show();
        // An unfinished table still shows its grid, but after message 3009 neither computing nor
        // saving places is possible.
        QVERIFY(m_melder.nimm(3009));
        QVERIFY(kind<QTableView>(w, "grdSTARTER")->isVisible());
        QVERIFY(!kind<QPushButton>(w, "btnSave")->isEnabled());
        QVERIFY(!kind<QPushButton>(w, "btnPlaetze")->isEnabled());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

QTEST_MAIN(TstTabelle)
#include "tst_tabelle.moc"
