/*
 * Exercises the manual division of starters into weight classes: TfrmEinteilung shows two weight
 * classes side by side and moves selected starters between them, TfrmEinteilungNeu names a new
 * class, and TfrmTestGew moves starters whose weight class is not one of the age class's classes.
 * init seeds one club, the age classes Jugend and U15, and weight classes with raw SQL: Jugend has
 * only "offen" with three starters (45.3, 47.8 and 60.0 kg), U15 has -40 and -44 and no starters.
 * The helpers klasse and starter insert single rows, gewk_von reads a starter's STGEWK straight
 * from the database, and textGezeigt takes a shown text off m_melder.angezeigt.
 */
#include "core/zustand.h"
#include "setup/gui/frmeinteilung.h"
#include "setup/gui/frmeinteilungneu.h"
#include "setup/gui/frmtestgew.h"
#include "support/fenstertest.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace obi;
using obi::test::FensterStart;
using obi::test::kind;

class TstEinteilung : public obi::test::FensterTest
{
    Q_OBJECT

    static void waehle(QTableView *grid, const QList<int> &zeilen)
    {
        // Clearing first makes the selection exactly the listed rows; Select with Rows marks whole
        // rows from their column-0 index.
        grid->clearSelection();
        for (int z : zeilen)
            grid->selectionModel()->select(grid->model()->index(z, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    void klasse(const QString &ak, const QString &gewk, int sort)
    {
        // Tournament 1, with GKGEWN and GKSTAT both 0; GKSORT decides the order in which classes
        // are offered.
        QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("insert into gew_klassen (GKWKNR, GKAKID, GKGEWK, GKSORT, GKGEWN, "
                                                     "GKSTAT) values (1, ?, ?, ?, 0, 0)"),
                                      {ak, gewk, sort}));
    }

    void starter(int stnr, const QString &ak, const QString &gewk, double gewicht)
    {
        // Every starter gets lot 1, the club inserted in init, birth year 2010 and the name "Name"
        // plus its number.
        QVERIFY(m_db.dm().Execute_SQL(
            QStringLiteral("insert into starter (STWKNR, STSTNR, STAKID, STGEWK, STNAME, STVNAM, STJG, STLOS, STGEWN, "
                           "STPLTZ, STSORT, STSTAT) values (1, ?, ?, ?, ?, 'Vorname', 2010, 1, ?, '', 0, 0)"),
            {stnr, ak, gewk, QStringLiteral("Name%1").arg(stnr), gewicht}));
    }

    QString gewk_von(int stnr)
    {
        // Reads the current value from the database, so a move is only seen once the form has
        // written it.
        return m_db.dm()
            .einzelwert(QStringLiteral("select STGEWK from starter where STWKNR = 1 and STSTNR = ?"), {stnr})
            .toString();
    }

    bool textGezeigt(const QString &text)
    {
        // Only the first matching entry is removed, so two equal texts need two calls.
        for (qsizetype i = 0; i < m_melder.angezeigt.size(); ++i)
            if (m_melder.angezeigt.at(i).text == text) {
                m_melder.angezeigt.removeAt(i);
                return true;
            }
        return false;
    }

private Q_SLOTS:
    void init()
    {
        // If fensterInit does not succeed, the seeding below is skipped.
        if (!fensterInit(FensterStart().mitIni()))
            return;
        QVERIFY(m_db.dm().Execute_SQL(
            QStringLiteral("insert into vereine (VEWKNR, VELOS, VENAME, VEVERB) values (1, 1, 'JC Test', 'NW')")));
        // Both age classes use table 'T', years 2008 to 2012 and gender M.
        for (const char *ak : {"Jugend", "U15"})
            QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKGEWT, AKJGMI, AKJGMA, "
                                                         "AKMW) values (1, ?, 'T', 2008, 2012, 'M')"),
                                          {QString::fromLatin1(ak)}));
        // "Jugend" is divided by hand, "U15" by its weight table.
        klasse(QStringLiteral("Jugend"), QStringLiteral("offen"), 1);
        // GKSORT 1 and 2 put -40 before -44, which is the order the two combo boxes show after
        // switching to U15.
        klasse(QStringLiteral("U15"), QStringLiteral("-40"), 1);
        klasse(QStringLiteral("U15"), QStringLiteral("-44"), 2);
        starter(1, QStringLiteral("Jugend"), QStringLiteral("offen"), 45.3);
        starter(2, QStringLiteral("Jugend"), QStringLiteral("offen"), 47.8);
        starter(3, QStringLiteral("Jugend"), QStringLiteral("offen"), 60.0);
    }

    void cleanup() { fensterCleanup(); }

    // ---- TfrmEinteilung ----------------------------------------------------------

    void einteilungAusAuswahlUndZurueck()
    {
        TfrmEinteilung w(nullptr, QStringLiteral("Jugend"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Einteilung Gewichtsklassen"));
        QCOMPARE(kind<QComboBox>(w, "cbAKID")->currentText(), QStringLiteral("Jugend"));
        auto *links = kind<QTableView>(w, "grdSFL1");
        auto *rechts = kind<QTableView>(w, "grdSFL2");
        // Column 0 holds the weight with a decimal comma, column 6 the start number.
        QCOMPARE(spalte(links, 0),
                 (QStringList {QStringLiteral("45,3"), QStringLiteral("47,8"), QStringLiteral("60,0")}));
        QCOMPARE(links->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Start-Nr."));

        // 45,3 and 47,8 kg selected: the new class is proposed as -47Kg.
        waehle(links, {0, 1});
        QString vorschlag, titel, ak;
        // Set up before the click that opens the dialog; the lambda reads the proposal, title and
        // age class, then confirms with btnOK.
        imModalen([&](QWidget *neu) {
            vorschlag = kind<QLineEdit>(neu, "edtGEWK")->text();
            titel = neu->windowTitle();
            ak = kind<QLineEdit>(neu, "edtAKID")->text();
            kind<QPushButton>(neu, "btnOK")->click();
        });
        kind<QPushButton>(w, "btnCreateNach2")->click();
        QCOMPARE(vorschlag, QStringLiteral("-47Kg"));
        QCOMPARE(titel, QStringLiteral("OBITRACK - Neue Gewichtsklasse"));
        QCOMPARE(ak, QStringLiteral("Jugend"));
        // The new class becomes the right side and starters 1 and 2 move into it, leaving only
        // starter 3 on the left.
        QCOMPARE(kind<QComboBox>(w, "cbGEW2")->currentText(), QStringLiteral("-47Kg"));
        QCOMPARE(spalte(rechts, 6), (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(spalte(links, 6), QStringList {QStringLiteral("3")});

        // Back to the left.
        waehle(rechts, {1});
        kind<QPushButton>(w, "btnNach1")->click();
        // Moving back writes "offen" for starter 2 to the database right away.
        QCOMPARE(gewk_von(2), QStringLiteral("offen"));
        QCOMPARE(spalte(rechts, 6), QStringList {QStringLiteral("1")});

        // The same class on both sides is refused.
        kind<QComboBox>(w, "cbGEW2")->setCurrentText(QStringLiteral("offen"));
        waehle(links, {0});
        kind<QPushButton>(w, "btnNach2")->click();
        QVERIFY(m_melder.nimm(31037));

        // Discarding puts everybody back into the base class.
        m_melder.antworten << true;
        kind<QPushButton>(w, "btnVerwerfen")->click();
        QCOMPARE(m_melder.fragen, QStringList {QStringLiteral("Einteilung wirklich verwerfen ?")});
        // After discarding, only "offen" is left on the left and all three starters are back in
        // it.
        QCOMPARE(kind<QComboBox>(w, "cbGEW1")->count(), 1);
        QCOMPARE(spalte(links, 6).size(), 3);
        QCOMPARE(gewk_von(1), QStringLiteral("offen"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void neueKlasseOhneVorschlagUndAbbrechen()
    {
        TfrmEinteilung w(nullptr, QStringLiteral("Jugend"));
        w.show();
        QString vorschlag;
        // With nothing selected there is no weight to propose from, so the name offered is P1.
        imModalen([&vorschlag](QWidget *neu) {
            vorschlag = kind<QLineEdit>(neu, "edtGEWK")->text();
            kind<QPushButton>(neu, "btnOK")->click();
        });
        kind<QPushButton>(w, "btnNeueGewk")->click();
        QCOMPARE(vorschlag, QStringLiteral("P1"));
        imModalen([&vorschlag](QWidget *neu) {
            vorschlag = kind<QLineEdit>(neu, "edtGEWK")->text();
            kind<QPushButton>(neu, "btnAbbrechen")->click();
        });
        kind<QPushButton>(w, "btnNeueGewk")->click();
        // The second dialog offers P2 because P1 now exists; it is cancelled, so the right side
        // holds only "offen" and P1.
        QCOMPARE(vorschlag, QStringLiteral("P2"));
        auto *gew2 = kind<QComboBox>(w, "cbGEW2");
        QCOMPARE(gew2->count(), 2);
        QCOMPARE(gew2->currentText(), QStringLiteral("P1"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void tabellenklassenWerdenVerweigert()
    {
        // U15 is divided by its weight table, so creating, moving into a new class and discarding
        // are all refused.
        TfrmEinteilung w(nullptr, QStringLiteral("U15"));
        w.show();
        kind<QPushButton>(w, "btnNeueGewk")->click();
        QVERIFY(m_melder.nimm(31053));
        kind<QPushButton>(w, "btnCreateNach2")->click();
        QVERIFY(m_melder.nimm(31053));
        kind<QPushButton>(w, "btnVerwerfen")->click();
        QVERIFY(m_melder.nimm(31038));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void ohneAuswahlKeineNeueKlasse()
    {
        TfrmEinteilung w(nullptr, QStringLiteral("Jugend"));
        w.show();
        // Without a selection, creating a class from it is refused with 2004 and no class is
        // added.
        kind<QTableView>(w, "grdSFL1")->clearSelection();
        kind<QPushButton>(w, "btnCreateNach2")->click();
        QVERIFY(m_melder.nimm(2004));
        QCOMPARE(kind<QComboBox>(w, "cbGEW1")->count(), 1);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void altersklassenwechselFuelltBeideSeiten()
    {
        QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("insert into klassen (AKWKNR, AKAKID, AKGEWT, AKJGMI, AKJGMA, "
                                                     "AKMW) values (1, 'Leer', '', 0, 0, 'W')")));
        // An age class that does not exist selects the first entry of cbAKID.
        TfrmEinteilung w(nullptr, QStringLiteral("gibt es nicht"));
        w.show();
        auto *ak = kind<QComboBox>(w, "cbAKID");
        auto *gew1 = kind<QComboBox>(w, "cbGEW1");
        auto *gew2 = kind<QComboBox>(w, "cbGEW2");
        QCOMPARE(ak->currentText(), QStringLiteral("Jugend")); // unknown preset: the first
        ak->setCurrentText(QStringLiteral("U15"));
        // Switching to U15 fills both sides with its first two classes in GKSORT order; the left
        // grid is empty because U15 has no starters.
        QCOMPARE(gew1->currentText(), QStringLiteral("-40"));
        QCOMPARE(gew2->currentText(), QStringLiteral("-44"));
        QCOMPARE(kind<QTableView>(w, "grdSFL1")->model()->rowCount(), 0);
        // An age class without weight classes leaves both sides empty.
        ak->setCurrentText(QStringLiteral("Leer"));
        QCOMPARE(gew1->count(), 0);
        QCOMPARE(gew2->count(), 0);
        // With both combos empty, btnNach2 is expected to raise nothing and btnCreateNach2 to
        // report 2004.
        waehle(kind<QTableView>(w, "grdSFL1"), {0});
        kind<QPushButton>(w, "btnNach2")->click();
        kind<QPushButton>(w, "btnCreateNach2")->click();
        QVERIFY(m_melder.nimm(2004));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // ---- TfrmEinteilungNeu ----------------------------------------------------------

    void vorhandeneKlasseBleibtImFeld()
    {
        // The naming dialog is used on its own; setze_altersklasse is called before show so it can
        // offer P1 for Jugend.
        TfrmEinteilungNeu neu;
        neu.setze_altersklasse(QStringLiteral("Jugend"));
        neu.show();
        auto *feld = kind<QLineEdit>(neu, "edtGEWK");
        QCOMPARE(feld->text(), QStringLiteral("P1"));
        feld->setText(QStringLiteral("offen"));
        kind<QPushButton>(neu, "btnOK")->click();
        // A name that already exists in the age class is refused; the dialog stays open and name()
        // stays empty.
        QVERIFY(m_melder.nimm(31036));
        QVERIFY(neu.isVisible());
        QVERIFY(neu.name().isEmpty());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // ---- TfrmTestGew ----------------------------------------------------------------

    void reparaturOhneUngueltigeKlassenOeffnetNicht()
    {
        // All Jugend starters are in "offen", which exists, so exec returns Rejected and the
        // dialog is not visible afterwards.
        TfrmTestGew w;
        w.setze_altersklasse(QStringLiteral("Jugend"));
        QCOMPARE(w.exec(), int(QDialog::Rejected));
        QVERIFY(!w.isVisible());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void reparaturSchliesstSichWennNichtsMehrBleibt()
    {
        // -38 and -48 are not classes of U15, so the list shows two entries: -38 with two
        // starters, -48 with one.
        starter(11, QStringLiteral("U15"), QStringLiteral("-38"), 37.0);
        starter(12, QStringLiteral("U15"), QStringLiteral("-38"), 38.0);
        starter(13, QStringLiteral("U15"), QStringLiteral("-48"), 47.0);
        TfrmTestGew w;
        w.setze_altersklasse(QStringLiteral("U15"));
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Ungültige Gewichtsklassen ändern"));
        QCOMPARE(kind<QLineEdit>(w, "edtAKID")->text(), QStringLiteral("U15"));
        auto *liste = kind<QListWidget>(w, "lbGewk");
        auto *aendern = kind<QPushButton>(w, "btnChange");
        QCOMPARE(liste->count(), 2);
        // Changing is disabled until an entry is chosen.
        QVERIFY(!aendern->isEnabled());

        liste->setCurrentRow(0);
        QCOMPARE(kind<QLineEdit>(w, "edtGEWKalt")->text(), QStringLiteral("-38"));
        QCOMPARE(kind<QLineEdit>(w, "edtANZA")->text(), QStringLiteral("2"));
        QVERIFY(aendern->isEnabled());
        // The input 40 is completed to -40, both -38 starters move and the list shrinks to one
        // entry.
        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("40"));
        aendern->click();
        QVERIFY(textGezeigt(QStringLiteral("2 Datensätze geändert")));
        QCOMPARE(kind<QLineEdit>(w, "edtGEWK")->text(), QStringLiteral("-40"));
        QCOMPARE(gewk_von(11), QStringLiteral("-40"));
        QCOMPARE(liste->count(), 1);
        QVERIFY(w.isVisible());

        // An unknown target is refused and changes nothing.
        liste->setCurrentRow(0);
        // 90 matches no class of U15, so nothing is changed and starter 13 keeps -48.
        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("90"));
        aendern->click();
        QVERIFY(m_melder.nimm(31003));
        QCOMPARE(gewk_von(13), QStringLiteral("-48"));

        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("-44"));
        aendern->click();
        QVERIFY(textGezeigt(QStringLiteral("1 Datensätze geändert")));
        QCOMPARE(gewk_von(13), QStringLiteral("-44"));
        // Once the last invalid class is fixed the dialog is no longer visible.
        QVERIFY(!w.isVisible()); // nothing left: closed by itself
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void reparaturMehrdeutigOeffnetAuswahl()
    {
        // With +44 added, the input 44 fits both -44 and +44, so a selection dialog with two rows
        // opens instead of an immediate change.
        klasse(QStringLiteral("U15"), QStringLiteral("+44"), 3);
        starter(11, QStringLiteral("U15"), QStringLiteral("-38"), 37.0);
        TfrmTestGew w;
        w.setze_altersklasse(QStringLiteral("U15"));
        w.show();
        kind<QListWidget>(w, "lbGewk")->setCurrentRow(0);
        kind<QLineEdit>(w, "edtGEWK")->setText(QStringLiteral("44"));
        QString titel;
        int zeilen = 0;
        imModalen([&](QWidget *auswahl) {
            titel = auswahl->windowTitle();
            auto *grid = kind<QTableView>(auswahl, "grdSFL");
            zeilen = grid->model()->rowCount();
            // zeilen - 1 is row 1, which is +44 because of its GKSORT 3.
            grid->setCurrentIndex(grid->model()->index(zeilen - 1, 0));
            kind<QPushButton>(auswahl, "btnOK")->click();
        });
        kind<QPushButton>(w, "btnChange")->click();
        QCOMPARE(titel, QStringLiteral("OBITRACK - Auswahl Gewichtsklasse <U15>"));
        QCOMPARE(zeilen, 2);
        QVERIFY(textGezeigt(QStringLiteral("1 Datensätze geändert")));
        QCOMPARE(gewk_von(11), QStringLiteral("+44"));
        QVERIFY(!w.isVisible());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

QTEST_MAIN(TstEinteilung)
#include "tst_einteilung.moc"
