/*
 * Tests the two lookup dialogs, TfrmMatchcodeAK for age classes and TfrmMatchcodeGew for the
 * weight classes of one age class. Each is built with a filter text, and the taken row is read
 * from gewaehlt(), which stays empty until a row is taken. init seeds four age classes and, for
 * U12 only, the weight classes -30, -34 and +34. The cases show the filter trimmed and uppercased,
 * matching from the start unless it begins with %, and a row taken by Enter, OK or double click,
 * while cancelling or an empty list leaves gewaehlt() empty.
 */
#include "core/zustand.h"
#include "setup/gui/frmmatchcodeak.h"
#include "setup/gui/frmmatchcodegew.h"
#include "support/fenstertest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace obi;
using obi::test::kind;

class TstMatchcode : public obi::test::FensterTest
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!fensterInit())
            return;
        for (const char *ak : {"U12", "U12w", "U14", "Frauen"})
            QVERIFY(m_db.dm().Execute_SQL(
                QStringLiteral(
                    "insert into klassen (AKWKNR, AKAKID, AKGEWT, AKJGMI, AKJGMA) values (1, ?, 'T', 2014, 2015)"),
                {QString::fromUtf8(ak)}));
        // GKSORT 1 to 3 gives the order -30, -34, +34 in the grid.
        const char *gk[] = {"-30", "-34", "+34"};
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_db.dm().Execute_SQL(
                QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN, GKSTAT) "
                               "values (1, 'U12', ?, ?, 0, 0)"),
                {QString::fromUtf8(gk[i]), i + 1}));
    }

    void cleanup() { fensterCleanup(); }

    void altersklasseMitFilter()
    {
        // "u1 " becomes "U1" and matches U12, U12w and U14 but not Frauen.
        TfrmMatchcodeAK w(nullptr, QStringLiteral("u1 "));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Auswahl Altersklasse"));
        QVERIFY(!w.gewaehlt());
        QCOMPARE(kind<QLineEdit>(w, "edtAusw")->text(), QStringLiteral("U1"));
        auto *grid = kind<QTableView>(w, "grdSFL");
        QCOMPARE(spalte(grid, 0), (QStringList {QStringLiteral("U12"), QStringLiteral("U12w"), QStringLiteral("U14")}));

        // Enter in the filter applies it anew.
        QLineEdit *filter = kind<QLineEdit>(w, "edtAusw");
        filter->setText(QStringLiteral("u12"));
        // Enter in the filter field filters again and leaves the dialog open.
        QTest::keyClick(filter, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QCOMPARE(spalte(grid, 0), (QStringList {QStringLiteral("U12"), QStringLiteral("U12w")}));

        grid->setCurrentIndex(grid->model()->index(1, 0));
        // Enter on the grid takes the current row, U12w, and closes the dialog.
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.gewaehlt(), std::optional<QString>(QStringLiteral("U12w")));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void altersklasseAbbrechenUndLeereListe()
    {
        {
            // The inner scope destroys the first dialog before the second one is built.
            TfrmMatchcodeAK w(nullptr, QStringLiteral("%AUE"));
            w.show();
            QCOMPARE(spalte(kind<QTableView>(w, "grdSFL"), 0), QStringList {QStringLiteral("Frauen")});
            kind<QPushButton>(w, "btnAbbrechen")->click();
            QVERIFY(!w.isVisible());
            QVERIFY(!w.gewaehlt());
        }
        TfrmMatchcodeAK w(nullptr, QStringLiteral("X"));
        w.show();
        // "X" matches nothing, and opening on an empty list raises 9901.
        QVERIFY(m_melder.nimm(9901));
        kind<QPushButton>(w, "btnOK")->click(); // nothing to take
        QVERIFY(w.isVisible());
        QVERIFY(!w.gewaehlt());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void gewichtsklasseMitFilter()
    {
        // "-3" matches -30 and -34 but not +34; the title carries the age class in angle brackets.
        TfrmMatchcodeGew w(nullptr, QStringLiteral("U12"), QStringLiteral("-3"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Auswahl Gewichtsklasse <U12>"));
        auto *grid = kind<QTableView>(w, "grdSFL");
        QCOMPARE(spalte(grid, 0), (QStringList {QStringLiteral("-30"), QStringLiteral("-34")}));
        grid->setCurrentIndex(grid->model()->index(1, 0));
        kind<QPushButton>(w, "btnOK")->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.gewaehlt(), std::optional<QString>(QStringLiteral("-34")));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void gewichtsklasseIrgendwoImNamen()
    {
        TfrmMatchcodeGew w(nullptr, QStringLiteral("U12"), QStringLiteral("%34"));
        w.show();
        // The view must be exposed for visualRect to give the row's position on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *grid = kind<QTableView>(w, "grdSFL");
        QCOMPARE(spalte(grid, 0), (QStringList {QStringLiteral("-34"), QStringLiteral("+34")}));
        const QPoint p = grid->visualRect(grid->model()->index(1, 0)).center();
        // A single click makes row 1 current before the double click takes it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.gewaehlt(), std::optional<QString>(QStringLiteral("+34")));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

QTEST_MAIN(TstMatchcode)
#include "tst_matchcode.moc"
