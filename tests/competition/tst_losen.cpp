/*
 * Tests for the draw window TfrmLosen and its per-club number dialog TfrmLosenDetail. Each test
 * slot gets a fresh window once init has loaded the draw test data. The test drives the widgets by
 * object name and answers the modal dialogs it opens through handlers queued with beantworte. It
 * then compares grid columns and the STSORT values of competition 1 with the expected draw.
 * Messages the code raises must be taken with m_melder.nimm, and OBITRACK_KEINE_MELDUNG ends each
 * test, so any message not taken fails it.
 */
#include "competition/gui/frmlosen.h"
#include "competition/gui/frmlosendetail.h"
#include "competition/losen.h"
#include "competition/losen_testdaten.h"
#include "core/zustand.h"
#include "support/fenstertest.h"
#include "support/texte.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <functional>

using namespace obi;
using obi::test::FensterStart;
using obi::test::kind;

class TstLosen : public obi::test::FensterTest
{
    Q_OBJECT

    static bool knoepfe_an(QWidget &w)
    {
        // True only if all three action buttons are enabled. knoepfe_aus is not its negation: a
        // mix of enabled and disabled buttons fails both checks.
        return kind<QPushButton>(w, "btnLosenAut")->isEnabled() && kind<QPushButton>(w, "btnLosenMan")->isEnabled()
            && kind<QPushButton>(w, "btnInitialisieren")->isEnabled();
    }

    static bool knoepfe_aus(QWidget &w)
    {
        return !kind<QPushButton>(w, "btnLosenAut")->isEnabled() && !kind<QPushButton>(w, "btnLosenMan")->isEnabled()
            && !kind<QPushButton>(w, "btnInitialisieren")->isEnabled();
    }

    // Builds a dialog handler for beantworte. It types the given number into the sort field and
    // presses save. Handlers are queued in the order the dialogs are expected to open.
    static std::function<void(TfrmLosenDetail &)> speichere(const QString &nummer)
    {
        return [nummer](TfrmLosenDetail &dlg) {
            kind<QLineEdit>(dlg, "edtSORT")->setText(nummer);
            QTest::mouseClick(kind<QPushButton>(dlg, "btnSpeichern"), Qt::LeftButton);
        };
    }

    // Reads the stored draw number of one participant of competition 1. A participant the draw
    // never touched reads as 0.
    int nummer(int stnr)
    {
        return m_db.dm()
            .einzelwert(QStringLiteral("select STSORT from starter where STWKNR = 1 and STSTNR = ?"), {stnr})
            .toInt();
    }

    // Sets both class filters and presses the display button, so that each call re-checks the
    // class pair.
    static void anzeigen(QWidget &w, const QString &ak, const QString &gewk)
    {
        kind<QLineEdit>(w, "edtAKID")->setText(ak);
        kind<QLineEdit>(w, "edtGEWK")->setText(gewk);
        QTest::mouseClick(kind<QPushButton>(w, "btnAnzeigen"), Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        // If the window setup fails, the test data is not loaded and the slot ends here.
        if (!fensterInit(FensterStart().mitIni()))
            return;
        QVERIFY(obi::test::losen_testdaten(m_db.dm()));
    }

    void cleanup() { fensterCleanup(); }

    void oeffnetMitGanzemWettkampf()
    {
        TfrmLosen w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Losen"));
        auto *ak = kind<QLineEdit>(w, "edtAKID");
        auto *gewk = kind<QLineEdit>(w, "edtGEWK");
        QVERIFY(ak->text().isEmpty());
        QVERIFY(gewk->text().isEmpty());
        // Empty filter fields keep a yellow base colour.
        QCOMPARE(ak->palette().color(QPalette::Base), QColor(Qt::yellow));
        QCOMPARE(gewk->palette().color(QPalette::Base), QColor(Qt::yellow));
        auto *grid = kind<QTableView>(w, "grdLosen");
        QVERIFY(grid->isVisible());
        QStringList kopf;
        for (int s = 0; s < grid->model()->columnCount(); ++s)
            kopf << grid->model()->headerData(s, Qt::Horizontal).toString();
        QCOMPARE(kopf,
                 (QStringList {QStringLiteral("Los (Sort.)"), QStringLiteral("Los (Verein)"), QStringLiteral("Verein"),
                               QStringLiteral("Verband"), QStringLiteral("Teilnehmer")}));
        // With both filters empty, the grid covers the whole competition: seven clubs, lots 1 to
        // 7. Column 4 holds each club's participant count.
        QCOMPARE(spalte(grid, 1), (texte({"1", "2", "3", "4", "5", "6", "7"})));
        QCOMPARE(spalte(grid, 4), (texte({"3", "2", "1", "2", "2", "2", "1"})));
        QVERIFY(knoepfe_an(w));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void anzeigenPrueftDieKlassen()
    {
        TfrmLosen w;
        w.show();
        auto *grid = kind<QTableView>(w, "grdLosen");
        anzeigen(w, QStringLiteral(" u18"), QStringLiteral("-66"));
        // The input " u18" is trimmed and completed to the stored class name before the grid is
        // filled.
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), QStringLiteral("U18m"));
        QCOMPARE(spalte(grid, 2), (texte({"JC Mitte", "SC Süd", "TV Elbe", "Budokan"})));
        QVERIFY(grid->isVisible());
        QVERIFY(knoepfe_an(w));

        // Typing hides the list until the next check.
        QTest::keyClicks(kind<QLineEdit>(w, "edtGEWK"), QStringLiteral("x"));
        // Any edit after a successful check hides the grid and disables all three buttons until
        // the next display.
        QVERIFY(!grid->isVisible());
        QVERIFY(knoepfe_aus(w));

        anzeigen(w, QStringLiteral("U20"), QString());
        // An age class with an empty weight field is refused with message 31002, and the grid
        // stays hidden.
        QVERIFY(m_melder.nimm(31002));
        QVERIFY(!grid->isVisible());
        QVERIFY(knoepfe_aus(w));
        anzeigen(w, QStringLiteral("U15"), QStringLiteral("-60"));
        // This class pair is refused with a different code, 31003.
        QVERIFY(m_melder.nimm(31003));
        QVERIFY(knoepfe_aus(w));
        // Enter in a field checks as well.
        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("-40"));
        QTest::keyClick(kind<QLineEdit>(w, "edtGEWK"), Qt::Key_Return);
        // The age field still holds U15, so Return in the weight field checks U15 with -40 without
        // pressing the display button.
        QCOMPARE(spalte(grid, 1), (texte({"2", "4", "5"})));
        QVERIFY(knoepfe_an(w));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void gewichtsklasseAusDemPickerZeigtSofort()
    {
        TfrmLosen w;
        w.show();
        kind<QLineEdit>(w, "edtAKID")->setText(QStringLiteral("U18m"));
        // The handler runs inside the weight picker that F4 opens. It expects the two U18m weights
        // and picks the second row, -66.
        auto offen = beantworte<QDialog>(QStringLiteral("frmMatchcodeGew"), {[](QDialog &dlg) {
                                             auto *liste = kind<QTableView>(dlg, "grdSFL");
                                             QCOMPARE(spalte(liste, 0), (texte({"-60", "-66"})));
                                             liste->setCurrentIndex(liste->model()->index(1, 0));
                                             QTest::mouseClick(kind<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
                                         }});
        QTest::keyClick(kind<QLineEdit>(w, "edtGEWK"), Qt::Key_F4);
        QCOMPARE(*offen, 0);
        QCOMPARE(kind<QLineEdit>(w, "edtGEWK")->text(), QStringLiteral("-66"));
        // Taking a weight from the picker fills the grid at once, with no display click.
        QCOMPARE(spalte(kind<QTableView>(w, "grdLosen"), 1), (texte({"1", "3", "5", "6"})));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void automatischLosen()
    {
        TfrmLosen w;
        w.show();
        anzeigen(w, QStringLiteral("U18m"), QStringLiteral("-60"));
        QTest::mouseClick(kind<QPushButton>(w, "btnLosenAut"), Qt::LeftButton);
        // Automatic drawing reports message 309 and renumbers the five clubs of U18m -60 as 1 to
        // 5.
        QVERIFY(m_melder.nimm(309));
        auto *grid = kind<QTableView>(w, "grdLosen");
        QCOMPARE(spalte(grid, 0), (texte({"1", "2", "3", "4", "5"})));
        QVERIFY(knoepfe_an(w));
        // The list shows what the database holds; other classes stay undrawn.
        const QStringList lose = spalte(grid, 1);
        // The grid is ordered by draw number, so the club with lot 1 sits in row k-1 when it drew
        // number k. For example, if it is in row 2, participant 1 must hold 3.
        QCOMPARE(nummer(1), lose.indexOf(QStringLiteral("1")) + 1);
        // Participants 1 and 2 belong to the same club and share its number.
        QCOMPARE(nummer(1), nummer(2));
        // Participants 7 and 11 lie outside the displayed class, and their numbers stay 0.
        QCOMPARE(nummer(7), 0);
        QCOMPARE(nummer(11), 0);

        // Resetting sets every shown club and its participants back to 0.
        QTest::mouseClick(kind<QPushButton>(w, "btnInitialisieren"), Qt::LeftButton);
        QCOMPARE(spalte(grid, 0), (texte({"0", "0", "0", "0", "0"})));
        QCOMPARE(nummer(1), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void manuellAbbruchBeimDrittenBehaeltDieErsten()
    {
        TfrmLosen w;
        w.show();
        anzeigen(w, QStringLiteral("U18m"), QStringLiteral("-60"));
        auto *grid = kind<QTableView>(w, "grdLosen");
        QCOMPARE(spalte(grid, 1), (texte({"1", "2", "4", "6", "7"})));
        // One handler for each expected dialog, in club order. The first checks the read-only club
        // fields and saves 10, the second saves 20, and the third, for lot 4, cancels.
        auto offen = beantworte<TfrmLosenDetail>(
            QStringLiteral("frmLosenDetail"),
            {
                [](TfrmLosenDetail &dlg) {
                    QCOMPARE(dlg.windowTitle(), QStringLiteral("OBITRACK - Eingabe Los-Nummer"));
                    QCOMPARE(kind<QLineEdit>(dlg, "edtLOS")->text(), QStringLiteral("1"));
                    QCOMPARE(kind<QLineEdit>(dlg, "edtVERN")->text(), QStringLiteral("JC Mitte"));
                    QCOMPARE(kind<QLineEdit>(dlg, "edtVERB")->text(), QStringLiteral("BE"));
                    QVERIFY(kind<QLineEdit>(dlg, "edtVERN")->isReadOnly());
                    QCOMPARE(kind<QLineEdit>(dlg, "edtSORT")->text(), QStringLiteral("0"));
                    speichere(QStringLiteral("10"))(dlg);
                },
                speichere(QStringLiteral("20")),
                [](TfrmLosenDetail &dlg) {
                    QCOMPARE(kind<QLineEdit>(dlg, "edtLOS")->text(), QStringLiteral("4"));
                    QTest::mouseClick(kind<QPushButton>(dlg, "btnAbbrechen"), Qt::LeftButton);
                },
            });
        QTest::mouseClick(kind<QPushButton>(w, "btnLosenMan"), Qt::LeftButton);
        QCOMPARE(*offen, 0);
        // Cancelling the third dialog ends the manual run, but the first two numbers are already
        // stored.
        QCOMPARE(nummer(1), 10);
        QCOMPARE(nummer(2), 10);
        QCOMPARE(nummer(3), 20);
        for (int stnr : {4, 5, 6})
            QCOMPARE(nummer(stnr), 0);
        QVERIFY(grid->isVisible());
        QCOMPARE(spalte(grid, 0), (texte({"0", "0", "0", "10", "20"})));
        // After the run the grid is re-sorted by draw number: the unnumbered clubs 4, 6 and 7 come
        // first, then lot 1 with 10 and lot 2 with 20.
        QCOMPARE(spalte(grid, 1), (texte({"4", "6", "7", "1", "2"})));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void doppelklickSetztEinenVereinUndPositioniert()
    {
        // Club 1 has participants with different numbers: the dialog starts with "*".
        QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("update starter set STSORT = 3 where STWKNR = 1 and STSTNR = 1")));
        // Giving the two participants of club lot 1 different numbers, 3 and 4, makes the grid
        // show "*" for that club and sort it last, in row 4.
        QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("update starter set STSORT = 4 where STWKNR = 1 and STSTNR = 2")));
        TfrmLosen w;
        w.show();
        anzeigen(w, QStringLiteral("U18m"), QStringLiteral("-60"));
        auto *grid = kind<QTableView>(w, "grdLosen");
        QCOMPARE(spalte(grid, 0), (texte({"0", "0", "0", "0", "*"})));
        QCOMPARE(spalte(grid, 1).last(), QStringLiteral("1"));
        auto offen
            = beantworte<TfrmLosenDetail>(QStringLiteral("frmLosenDetail"), {[this](TfrmLosenDetail &dlg) {
                                              QCOMPARE(kind<QLineEdit>(dlg, "edtSORT")->text(), QStringLiteral("*"));
                                              QTest::mouseClick(kind<QPushButton>(dlg, "btnSpeichern"), Qt::LeftButton);
                                              // Saving the "*" unchanged is refused with message
                                              // 21004, and the dialog stays open for a second try.
                                              QVERIFY(m_melder.nimm(21004));
                                              QVERIFY(dlg.isVisible());
                                              speichere(QStringLiteral("-1"))(dlg);
                                          }});
        // The cell rectangle and the mouse positions below depend on the window being laid out and
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        grid->setCurrentIndex(grid->model()->index(4, 0));
        const QRect zelle = grid->visualRect(grid->model()->index(4, 2));
        // As a real double click: press and release first, then the double click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, zelle.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, zelle.center());
        QCOMPARE(*offen, 0);
        // The accepted -1 is written to every participant of the club, replacing the differing 3
        // and 4.
        QCOMPARE(nummer(1), -1);
        QCOMPARE(nummer(2), -1);
        QCOMPARE(spalte(grid, 1).first(), QStringLiteral("1"));
        // With -1 the club sorts before the zeros, and the current row follows it to row 0.
        QCOMPARE(grid->currentIndex().row(), 0);

        // Enter in the grid opens the same dialog for the current club.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        QCOMPARE(grid->model()->index(3, 1).data().toString(), QStringLiteral("6"));
        offen = beantworte<TfrmLosenDetail>(QStringLiteral("frmLosenDetail"), {speichere(QStringLiteral("9"))});
        // Return on the grid opens the dialog for the club in the current row, lot 6. Its new
        // number 9 moves it to the last row, and the cursor follows to row 4.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(*offen, 0);
        QCOMPARE(spalte(grid, 1).last(), QStringLiteral("6"));
        QCOMPARE(grid->currentIndex().row(), 4);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void detailVerlangtEineGanzeZahl()
    {
        TfrmLosenDetail dlg;
        LosVerein v;
        v.stlos = 3;
        v.vename = QStringLiteral("SC Süd");
        v.veverb = QStringLiteral("BE");
        // The same value for min_sort and max_sort makes the dialog show that number. The earlier
        // case with differing 3 and 4 showed "*".
        v.min_sort = v.max_sort = 2;
        dlg.setze_verein(v);
        dlg.show();
        auto *sort = kind<QLineEdit>(dlg, "edtSORT");
        QCOMPARE(sort->text(), QStringLiteral("2"));
        QVERIFY(kind<QLineEdit>(dlg, "edtLOS")->isReadOnly());
        QVERIFY(kind<QLineEdit>(dlg, "edtVERB")->isReadOnly());
        QVERIFY(!sort->isReadOnly());
        sort->setText(QStringLiteral("abc"));
        QTest::mouseClick(kind<QPushButton>(dlg, "btnSpeichern"), Qt::LeftButton);
        QVERIFY(m_melder.nimm(21004));
        QVERIFY(dlg.isVisible());
        // The refused input leaves the dialog open with a Rejected result.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // Focus can only be checked while the dialog is the active window, so an inactive dialog
        // passes.
        QVERIFY(sort->hasFocus() || !dlg.isActiveWindow());
        QCOMPARE(nummer(8), 0); // nothing written
        sort->setText(QStringLiteral("5"));
        // Return in the sort field acts as save. The dialog then closes as Accepted, and nummer()
        // returns the parsed value.
        QTest::keyClick(sort, Qt::Key_Return);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.nummer(), 5);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

QTEST_MAIN(TstLosen)
#include "tst_losen.moc"
