/*
 * Qt Test suite that drives the tournament dialogs through clicks and key presses: the
 * choose-or-delete dialog TfrmWKLaden, the master-data form TfrmWettkampf and the date picker
 * TfrmGetDate. The FensterTest fixture starts each test with no current tournament, logged in as
 * "tester". Tests seed rows through neu() and then check three things: the shared state in
 * zustand(), the database through m_db.dm(), and the messages and questions recorded by m_melder.
 * A dialog that opens modally from a click is handled by a callback registered with imModalen
 * before that click. Every test ends with OBITRACK_KEINE_MELDUNG, so expected messages are taken
 * first with nimm or by clearing angezeigt.
 */
#include "register/gui/frmgetdate.h"
#include "register/gui/frmwettkampf.h"
#include "register/gui/frmwkladen.h"

#include "core/basis.h"
#include "core/zustand.h"
#include "register/wettkampf.h"
#include "support/fenstertest.h"

#include <QCalendarWidget>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace obi;
using obi::test::FensterStart;

// The helpers are private members; only the slots under private Q_SLOTS run as test cases.
class TstWettkampfFenster : public obi::test::FensterTest
{
    Q_OBJECT

    int neu(const QString &name, const QString &datum)
    {
        // Starts from the defaults of wettkampf_vorgabe, overrides only name and date (text as
        // dd.mm.yyyy) and saves; value_or(0) turns a failed save into number 0 instead of an empty
        // optional.
        WettkampfDaten d = wettkampf_vorgabe();
        d.bezeichnung = name;
        d.datum = datum;
        return wettkampf_speichern(d).value_or(0);
    }
    // Counts the rows returned by the query, with the values bound to its placeholders in order.
    int anzahl(const QString &sql, const QVariantList &werte = {}) { return m_db.dm().anzahl_Saetze(sql, werte); }

    // The grid is found by object name, so renaming it in the dialog breaks every test that uses
    // this; findChild gives nullptr when no such child exists.
    static QTableView *grid(QWidget *w) { return w->findChild<QTableView *>(QStringLiteral("grdWettkampf")); }

private Q_SLOTS:
    // Qt Test runs init before and cleanup after every test slot, so each test gets a fresh window
    // fixture.
    void init() { fensterInit(FensterStart().ohneWettkampf().alsBenutzer(QStringLiteral("tester"))); }
    void cleanup() { fensterCleanup(); }

    void auswahlUebernimmtGewaehltenWettkampf()
    {
        // The dates differ so that the newest-first order puts Jung in row 0 and Alt in row 1.
        const int alt = neu(QStringLiteral("Alt"), QStringLiteral("01.01.2020"));
        const int jung = neu(QStringLiteral("Jung"), QStringLiteral("01.01.2026"));
        TfrmWKLaden dlg;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("OBITRACK - Auswahl Wettkampf"));
        QVERIFY(knopf(&dlg, "btnOK")->isVisible());
        QVERIFY(knopf(&dlg, "btnNeu")->isVisible());
        QVERIFY(!knopf(&dlg, "btnLoeschen")->isVisible());
        QTableView *g = grid(&dlg);
        // Normal mode shows OK and Neu but hides Löschen; both saved tournaments are listed.
        QCOMPARE(g->model()->rowCount(), 2);
        // Newest first, the date as dd.mm.yyyy.
        QCOMPARE(g->model()->index(0, 2).data().toString(), QStringLiteral("Jung"));
        // Column 1 holds the date and column 2 the name.
        QCOMPARE(g->model()->index(0, 1).data().toString(), QStringLiteral("01.01.2026"));
        // Row 1 is Alt, the older one, so OK must make Alt current.
        g->setCurrentIndex(g->model()->index(1, 0));
        QTest::mouseClick(knopf(&dlg, "btnOK"), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The current tournament is kept as the text of its number, not as an int.
        QCOMPARE(zustand().aktueller_wettkampf, QString::number(alt));
        QCOMPARE(zustand().aktueller_wettkampfname, QStringLiteral("Alt"));

        // Enter in the grid chooses as well, also on the next show.
        dlg.show();
        // Showing the same dialog object again still lists both rows.
        QCOMPARE(grid(&dlg)->model()->rowCount(), 2);
        grid(&dlg)->setFocus();
        // Return picks Jung, so after the second show the current row is the top one again, not
        // the row chosen before.
        QTest::keyClick(grid(&dlg), Qt::Key_Return);
        QCOMPARE(zustand().aktueller_wettkampf, QString::number(jung));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // Two tournaments of the same name and date: the number tells them apart,
    // the current one is marked.
    void gleicheNamenMitNummerUndAktuellemMarkiert()
    {
        // Same name and date, so the sort cannot order them predictably; the marked row is looked
        // up below instead of assumed.
        const int a = neu(QStringLiteral("Stadtmeisterschaft"), QStringLiteral("01.03.2026"));
        const int b = neu(QStringLiteral("Stadtmeisterschaft"), QStringLiteral("01.03.2026"));
        zustand().aktueller_wettkampf = QString::number(b);
        TfrmWKLaden dlg;
        dlg.show();
        QTableView *g = grid(&dlg);
        QCOMPARE(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr."));
        QCOMPARE(g->model()->rowCount(), 2);
        // The current tournament's number cell carries a marker character and a space before the
        // number.
        const QString markiertB = QStringLiteral("\u25BA ") + QString::number(b);
        // Whichever row holds the marker is B's row; the other row must then show a's plain
        // number.
        const int zeileB = g->model()->index(0, 0).data().toString() == markiertB ? 0 : 1;
        QCOMPARE(g->model()->index(zeileB, 0).data().toString(), markiertB);
        QCOMPARE(g->model()->index(1 - zeileB, 0).data().toString(), QString::number(a));
        // Every column of the current row is bold and no column of the other row is.
        for (int spalte = 0; spalte < g->model()->columnCount(); ++spalte) {
            QVERIFY(g->model()->index(zeileB, spalte).data(Qt::FontRole).value<QFont>().bold());
            QVERIFY(!g->model()->index(1 - zeileB, spalte).data(Qt::FontRole).value<QFont>().bold());
        }
        // Only the date cell of the current row is checked for the tooltip.
        QCOMPARE(g->model()->index(zeileB, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Aktueller Wettkampf"));
        // Choosing the other one makes it the marked one next time.
        g->setCurrentIndex(g->model()->index(1 - zeileB, 0));
        // Confirming the unmarked row makes a current.
        QTest::mouseClick(knopf(&dlg, "btnOK"), Qt::LeftButton);
        QCOMPARE(zustand().aktueller_wettkampf, QString::number(a));
        dlg.show();
        // After the dialog is shown again the marker has moved to a's row, which still sits at the
        // same position.
        QCOMPARE(grid(&dlg)->model()->index(1 - zeileB, 0).data().toString(),
                 QStringLiteral("\u25BA ") + QString::number(a));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    // A newcomer's empty database offers a filled tournament with one click.
    void ersterStartBietetDasDemoTurnier()
    {
        // The fixture starts without tournaments, so the demo button is offered.
        TfrmWKLaden dlg;
        dlg.show();
        QVERIFY(knopf(&dlg, "btnDemo")->isVisible());
        QTest::mouseClick(knopf(&dlg, "btnDemo"), Qt::LeftButton);
        // The demo click accepts and closes the dialog like a normal choice.
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QVERIFY(aktueller_wettkampf_nr() > 0);
        QCOMPARE(zustand().aktueller_wettkampfname, QStringLiteral("Demo-Turnier"));
        // The demo tournament comes with at least 300 starters.
        QVERIFY(anzahl(QStringLiteral("select * from starter where STWKNR = ?"), {aktueller_wettkampf_nr()}) >= 300);
        // Once there is a tournament the button is gone; deleting never offers it.
        dlg.show();
        QVERIFY(!knopf(&dlg, "btnDemo")->isVisible());
        dlg.reject();
        // The second constructor argument true opens the dialog in deletion mode, which never
        // shows the demo button.
        TfrmWKLaden loeschen(nullptr, true);
        loeschen.show();
        QVERIFY(!knopf(&loeschen, "btnDemo")->isVisible());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void leereTabelleNeuLegtWettkampfEinsAn()
    {
        TfrmWKLaden dlg;
        dlg.show();
        // OK on an empty table does not close the dialog and leaves the current tournament at "0".
        QTest::mouseClick(knopf(&dlg, "btnOK"), Qt::LeftButton);
        QVERIFY(dlg.isVisible()); // nothing to choose
        QCOMPARE(zustand().aktueller_wettkampf, QStringLiteral("0"));
        // ... and the newcomer is told what to do.
        QCOMPARE(m_melder.angezeigt.size(), 1);
        // Exactly one message of kind 'H', whose text names both buttons a newcomer can use.
        QCOMPARE(m_melder.angezeigt.first().art, QChar(u'H'));
        QVERIFY(m_melder.angezeigt.first().text.contains(QStringLiteral("\"Neu\"")));
        QVERIFY(m_melder.angezeigt.first().text.contains(QStringLiteral("\"Demo-Turnier anlegen\"")));
        // Cleared so the closing no-message check does not fail on this expected hint.
        m_melder.angezeigt.clear();

        bool geoeffnet = false;
        // Registered before the Neu click because the form opens modally and would block the test;
        // the callback fills and saves it.
        imModalen([&](QWidget *w) {
            geoeffnet = qobject_cast<TfrmWettkampf *>(w) != nullptr;
            QCOMPARE(w->windowTitle(), QStringLiteral("OBITRACK - Wettkampf anlegen"));
            // A new tournament shows number 0 until it is saved; the fee uses a comma as decimal
            // separator.
            QCOMPARE(feld(w, "edtNummer")->text(), QStringLiteral("0"));
            QCOMPARE(feld(w, "edtBezeichnung")->text(), QStringLiteral("neuer Wettkampf"));
            QCOMPARE(feld(w, "edtStartgeld")->text(), QStringLiteral("0,00"));
            feld(w, "edtBezeichnung")->setText(QStringLiteral("Stadtmeisterschaft"));
            feld(w, "edtStartgeld")->setText(QStringLiteral("12,50"));
            QTest::mouseClick(knopf(w, "btnSpeichern"), Qt::LeftButton);
        });
        QTest::mouseClick(knopf(&dlg, "btnNeu"), Qt::LeftButton);
        QVERIFY(geoeffnet);
        QVERIFY(!dlg.isVisible());
        // The first tournament saved into an empty database gets number 1 and becomes current with
        // its new name.
        QCOMPARE(zustand().aktueller_wettkampf, QStringLiteral("1"));
        QCOMPARE(zustand().aktueller_wettkampfname, QStringLiteral("Stadtmeisterschaft"));
        // The text "12,50" is stored as 12.5.
        QCOMPARE(m_db.dm().einzelwert(QStringLiteral("select WKSGLD from wettkampf where WKWKNR = 1")).toDouble(),
                 12.5);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void neuAbgebrochenLaesstKeinenWettkampfAktuell()
    {
        // a is made current first, to show that the Neu click clears it.
        const int a = neu(QStringLiteral("A"), QStringLiteral("01.01.2026"));
        zustand().aktueller_wettkampf = QString::number(a);
        TfrmWKLaden dlg;
        dlg.show();
        imModalen([](QWidget *w) { QTest::mouseClick(knopf(w, "btnAbbrechen"), Qt::LeftButton); });
        QTest::mouseClick(knopf(&dlg, "btnNeu"), Qt::LeftButton);
        // Cancelling the form keeps the choose dialog open, leaves current at "0" and adds no row.
        QVERIFY(dlg.isVisible());
        QCOMPARE(zustand().aktueller_wettkampf, QStringLiteral("0"));
        QCOMPARE(anzahl(QStringLiteral("select * from wettkampf")), 1);
        // Choosing a row restores one.
        QTest::mouseClick(knopf(&dlg, "btnOK"), Qt::LeftButton);
        QCOMPARE(zustand().aktueller_wettkampf, QString::number(a));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void loeschenFragtUndLoescht()
    {
        const int a = neu(QStringLiteral("A"), QStringLiteral("01.01.2020"));
        const int b = neu(QStringLiteral("B"), QStringLiteral("01.01.2026"));
        // One starter row per tournament, to see that deletion removes only the deleted
        // tournament's rows.
        QVERIFY(m_db.dm().Execute_SQL(QStringLiteral("insert into starter (STWKNR, STSTNR) values (?, 1), (?, 1)"),
                                      {a, b}));
        zustand().aktueller_wettkampf = QString::number(b);
        TfrmWKLaden dlg(nullptr, true);
        dlg.show();
        // Deletion mode changes the title, hides OK and Neu and shows only Löschen.
        QCOMPARE(dlg.windowTitle(), QStringLiteral("OBITRACK - Löschen eines Wettkampfs"));
        QVERIFY(!knopf(&dlg, "btnOK")->isVisible());
        QVERIFY(!knopf(&dlg, "btnNeu")->isVisible());
        QVERIFY(knopf(&dlg, "btnLoeschen")->isVisible());

        // The second question answered with "Abbrechen": nothing is deleted.
        grid(&dlg)->setCurrentIndex(grid(&dlg)->model()->index(0, 0));
        // Answers feed the two confirmation questions in order; declining the second stops the
        // deletion.
        m_melder.antworten = {true, false};
        QTest::mouseClick(knopf(&dlg, "btnLoeschen"), Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        // Both questions were asked, in this order, before the decline took effect.
        QCOMPARE(m_melder.fragen,
                 (QStringList {QStringLiteral("Möchten Sie diesen Wettkampf mit allen Daten löschen ?"),
                               QStringLiteral("Daten gehen unwiderruflich verloren")}));
        QCOMPARE(anzahl(QStringLiteral("select * from wettkampf")), 2);

        // Both confirmed: the current tournament goes with all its rows.
        m_melder.antworten = {true, true};
        // With both questions confirmed the dialog closes and, since B was current, the current
        // tournament becomes "0".
        QTest::mouseClick(knopf(&dlg, "btnLoeschen"), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(zustand().aktueller_wettkampf, QStringLiteral("0"));
        QCOMPARE(anzahl(QStringLiteral("select * from wettkampf where WKWKNR = ?"), {b}), 0);
        QCOMPARE(anzahl(QStringLiteral("select * from starter where STWKNR = ?"), {b}), 0);
        // The starter of the surviving tournament a is untouched.
        QCOMPARE(anzahl(QStringLiteral("select * from starter where STWKNR = ?"), {a}), 1);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void loeschenEinesAnderenBehaeltAktuellen()
    {
        const int a = neu(QStringLiteral("A"), QStringLiteral("01.01.2020"));
        const int b = neu(QStringLiteral("B"), QStringLiteral("01.01.2026"));
        zustand().aktueller_wettkampf = QString::number(b);
        TfrmWKLaden dlg(nullptr, true);
        dlg.show();
        // Row 1 is A, the older one, which is not current.
        grid(&dlg)->setCurrentIndex(grid(&dlg)->model()->index(1, 0));
        m_melder.antworten = {true, true};
        QTest::mouseClick(knopf(&dlg, "btnLoeschen"), Qt::LeftButton);
        // Deleting a tournament that is not current leaves the current one as it was.
        QCOMPARE(zustand().aktueller_wettkampf, QString::number(b));
        QCOMPARE(anzahl(QStringLiteral("select * from wettkampf where WKWKNR = ?"), {a}), 0);
        m_melder.fragen.clear();
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void loeschModusDoppelklickWaehltNur()
    {
        const int a = neu(QStringLiteral("A"), QStringLiteral("01.01.2020"));
        TfrmWKLaden dlg(nullptr, true);
        dlg.show();
        // In deletion mode Enter on the grid only chooses: the dialog closes, a becomes current,
        // nothing is deleted and no question is asked.
        QTest::keyClick(grid(&dlg), Qt::Key_Enter);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(zustand().aktueller_wettkampf, QString::number(a));
        QCOMPARE(anzahl(QStringLiteral("select * from wettkampf")), 1);
        QVERIFY(m_melder.fragen.isEmpty());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void bearbeitenPrueftDatum()
    {
        const int a = neu(QStringLiteral("A"), QStringLiteral("01.01.2020"));
        zustand().aktueller_wettkampf = QString::number(a);
        zustand().aktueller_wettkampfname = QStringLiteral("A");
        // The form edits the current tournament, so number and date come from a's saved row and
        // focus starts in the name field.
        TfrmWettkampf w;
        w.show();
        // The window is made active and awaited so that focus changes produce the focus-out
        // handling the date checks rely on; the QTRY macros wait for its queued effects.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("OBITRACK - Stammdaten Wettkampf"));
        QCOMPARE(feld(&w, "edtNummer")->text(), QString::number(a));
        QCOMPARE(feld(&w, "edtDatum")->text(), QStringLiteral("01.01.2020"));
        QCOMPARE(QApplication::focusWidget(), feld(&w, "edtBezeichnung"));

        // A short date is completed when the field is left.
        QLineEdit *datum = feld(&w, "edtDatum");
        datum->setFocus();
        // Six digits are read as day, month and two-digit year: "010203" becomes 01.02.2003 when
        // focus leaves.
        datum->setText(QStringLiteral("010203"));
        feld(&w, "edtOrt")->setFocus();
        QTRY_COMPARE(datum->text(), QStringLiteral("01.02.2003"));

        // An impossible date is refused on leaving and again on saving.
        datum->setFocus();
        // 31 April does not exist: leaving the field gives message 21002 and focus returns to the
        // date field.
        datum->setText(QStringLiteral("31.04.2003"));
        feld(&w, "edtOrt")->setFocus();
        QTRY_VERIFY(!m_melder.angezeigt.isEmpty());
        QVERIFY(m_melder.nimm(21002));
        QTRY_COMPARE(QApplication::focusWidget(), datum);
        // Return tries to save, repeats the same message and keeps the form open; the stored date
        // stays 20200101 in yyyymmdd form.
        QTest::keyClick(datum, Qt::Key_Return);
        QVERIFY(m_melder.nimm(21002));
        QVERIFY(w.isVisible());
        QCOMPARE(m_db.dm().einzelwert(QStringLiteral("select WKDATU from wettkampf")).toInt(), 20200101);

        // Leaving towards "Abbrechen" checks nothing.
        datum->setFocus();
        // Moving focus to Abbrechen skips the check even though the field still holds the
        // impossible date.
        knopf(&w, "btnAbbrechen")->setFocus();
        QCoreApplication::processEvents();
        OBITRACK_KEINE_MELDUNG(m_melder);

        datum->setText(QStringLiteral("02.02.2027"));
        feld(&w, "edtStartgeld")->setText(QStringLiteral("5,5"));
        feld(&w, "edtBezeichnung")->setText(QStringLiteral("Neuer Name"));
        // Return in the name field saves valid input and closes the form; "5,5" is stored as 5.5.
        QTest::keyClick(feld(&w, "edtBezeichnung"), Qt::Key_Return);
        QVERIFY(!w.isVisible());
        QCOMPARE(m_db.dm().einzelwert(QStringLiteral("select WKDATU from wettkampf")).toInt(), 20270202);
        QCOMPARE(m_db.dm().einzelwert(QStringLiteral("select WKSGLD from wettkampf")).toDouble(), 5.5);
        // The name in the title changes only with the next "Wettkampf laden".
        QCOMPARE(zustand().aktueller_wettkampfname, QStringLiteral("A"));
        QCOMPARE(zustand().aktueller_wettkampf, QString::number(a));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void leererNameUndFalschesStartgeld()
    {
        TfrmWettkampf w;
        w.show();
        // A name of blanks only counts as empty and gives 21001; the text "zwölf" as fee then
        // gives 21003, and nothing is saved.
        feld(&w, "edtBezeichnung")->setText(QStringLiteral("   "));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QVERIFY(m_melder.nimm(21001));
        feld(&w, "edtBezeichnung")->setText(QStringLiteral("X"));
        feld(&w, "edtStartgeld")->setText(QStringLiteral("zwölf"));
        QTest::mouseClick(knopf(&w, "btnSpeichern"), Qt::LeftButton);
        QVERIFY(m_melder.nimm(21003));
        QVERIFY(w.isVisible());
        QCOMPARE(anzahl(QStringLiteral("select * from wettkampf")), 0);
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void kalenderVergangenheit()
    {
        // With false as second argument the picker refuses past dates; the title gets the
        // "OBITRACK - " prefix.
        TfrmGetDate kal(QStringLiteral("Datum"), false);
        QCOMPARE(kal.windowTitle(), QStringLiteral("OBITRACK - Datum"));
        auto *c = kal.findChild<QCalendarWidget *>(QStringLiteral("calDatum"));
        // The calendar starts on today.
        QCOMPARE(c->selectedDate(), QDate::currentDate());
        kal.show();
        c->setSelectedDate(QDate::currentDate().addDays(-1));
        QTest::mouseClick(knopf(&kal, "btnOK"), Qt::LeftButton);
        QVERIFY(kal.isVisible());
        // Yesterday gives one message of kind 'F' and the picker stays open.
        QCOMPARE(m_melder.angezeigt.size(), 1);
        QCOMPARE(m_melder.angezeigt.first().text, QStringLiteral("Ausgewähltes Datum liegt in der Vergangenheit"));
        QCOMPARE(m_melder.angezeigt.first().art, QChar(u'F'));
        m_melder.angezeigt.clear();

        const QDate morgen = QDate::currentDate().addDays(1);
        c->setSelectedDate(morgen);
        QTest::mouseClick(knopf(&kal, "btnOK"), Qt::LeftButton);
        QVERIFY(!kal.isVisible());
        // A date from tomorrow on is accepted, closes the picker and is returned as dd.MM.yyyy.
        QCOMPARE(kal.datum(), morgen.toString(QStringLiteral("dd.MM.yyyy")));

        TfrmGetDate zweit(QStringLiteral("OBITRACK - Datum"), true);
        zweit.show();
        QTest::mouseClick(knopf(&zweit, "btnAbbrechen"), Qt::LeftButton);
        // Cancelling leaves datum() empty.
        QVERIFY(zweit.datum().isEmpty());
        OBITRACK_KEINE_MELDUNG(m_melder);
    }

    void kalenderMitF4()
    {
        TfrmWettkampf w;
        w.show();
        QLineEdit *datum = feld(&w, "edtDatum");
        // F4 in the date field opens the picker modally; the chosen 4 March 2027 is written back
        // as "04.03.2027".
        imModalen([](QWidget *k) {
            QVERIFY(qobject_cast<TfrmGetDate *>(k));
            k->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2027, 3, 4));
            QTest::mouseClick(knopf(k, "btnOK"), Qt::LeftButton);
        });
        QTest::keyClick(datum, Qt::Key_F4);
        QCOMPARE(datum->text(), QStringLiteral("04.03.2027"));
        OBITRACK_KEINE_MELDUNG(m_melder);
    }
};

// QTEST_MAIN builds main, which creates the application and runs every test slot; the moc include
// is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TstWettkampfFenster)
#include "tst_wettkampf_fenster.moc"
