// The board with its fight loader: Ctrl+N writes and loads, Ctrl+K chooses
// in "Auswahl Kampf", results wait behind "nicht gespeichert" without a
// connection, refused results are decided in their window, and the board
// opens by name with the bout a window hands over.
#include "anzeige_testdaten.h"

#include "core/datenbank.h"
#include "core/gui/aktionen.h"
#include "scoreboard/anzeigeladen.h"
#include "scoreboard/gui/aktionen.h"
#include "scoreboard/gui/anzeigeflaeche.h"
#include "scoreboard/gui/frmanzeigeladen.h"
#include "scoreboard/gui/frmjournalkonflikt.h"
#include "scoreboard/gui/frmmainanzeige.h"
#include "support/fenstertest.h"

#include "competition/kampf.h"

#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include <memory>

using namespace obi;

namespace {

// The main window as far as a handler sees it, with a bout to hand over.
class Kontext final : public Aktionskontext
{
public:
    // Keeps the bout that kampfwahl() later hands to the action handler.
    explicit Kontext(Kampfwahl w)
        : m_wahl(std::move(w))
    {
    }
    // Every hook except kampfwahl does nothing, so an action triggered with this context reads no
    // register and sets no search; only the handed-over bout reaches the handler.
    QWidget *eltern() override { return nullptr; }
    Registerstand registerstand() const override { return {}; }
    void neu_lesen(int) override { }
    void suche_setzen(const Registerstand &) override { }
    void beschaeftigt(bool) override { }
    Kampfwahl kampfwahl() const override { return m_wahl; }

private:
    Kampfwahl m_wahl;
};

} // namespace

// Each test builds a fresh loader and board through oeffnen, and cleanup tears them down again, so
// no fight or journal entry carries over from one test to the next.
class TstFrmAnzeigeLaden : public obi::test::FensterTest
{
    Q_OBJECT

    HandTakt m_takt;
    // Declared before m_w, so by the language's reverse order of destruction it outlives the
    // board, which only gets its raw pointer.
    std::unique_ptr<AnzeigeLaden> m_laden;
    std::unique_ptr<TfrmMainAnzeige> m_w;
    // The working connection settings, kept so the test can reconnect after it has broken the
    // connection on purpose.
    DbEinstellungen m_gut;

    QString text(const char *name) const { return obi::test::kind<QLabel>(*m_w, name)->text(); }
    void taste(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(m_w.get(), Qt::Key(k), m); }
    // Steps the hand clock in 100 ms slices and ticks the board after each one, so sek(20) means
    // 200 ticks; the labels are refreshed only once at the end.
    void sek(int s)
    {
        for (int i = 0; i < s * 10; ++i) {
            m_takt.vor(100);
            m_w->tafel().tick();
        }
        m_w->anzeigen();
    }
    // Runs a single-value query and returns it as int, so a null or non-numeric result reads as 0.
    int wert(const QString &sql, const QVariantList &werte = {}) { return m_db.dm().einzelwert(sql, werte).toInt(); }
    QPushButton *indikator() const { return obi::test::kind<QPushButton>(*m_w, "btnNichtGespeichert"); }

    // The loader is built before the board, which receives the clock and that loader; the window
    // is resized and focused only after it is exposed, so the key clicks reach it and the layout
    // matches the size.
    void oeffnen(const QString &ini = {})
    {
        m_db.schreibeIni(QStringLiteral("[anzeige]\nmatte=M1\n") + ini);
        m_laden = std::make_unique<AnzeigeLaden>(1);
        m_w = std::make_unique<TfrmMainAnzeige>(nullptr, &m_takt, m_laden.get());
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        m_w->resize(1366, 768);
        m_w->anzeigen();
        m_w->activateWindow();
        m_w->setFocus();
        // Every opening reports 3007; taking it here keeps cleanup's check for unconsumed messages
        // from failing.
        QVERIFY(m_melder.nimm(3007)); // no signal file configured
    }

private slots:
    // When fensterInit fails the test returns at once; otherwise it loads the test data and makes
    // U18m -60 the active assignment of mat M1, with an empty fight filter.
    void init()
    {
        if (!fensterInit())
            return;
        QVERIFY(obi::test::anzeige_testdaten(m_db.dm()));
        QVERIFY(sql(QStringLiteral("insert into matten_belegung (MBWKNR, MBMATT, MBAKID, MBGEWK, MBKMPF, MBAKTV) "
                                   "values (1, 'M1', 'U18m', '-60', '', 1)")));
    }

    void cleanup()
    {
        // The board goes first because it holds a raw pointer to the loader; the messenger must
        // then have no message or question left that the test did not take.
        m_w.reset();
        m_laden.reset();
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        fensterCleanup();
    }

    // Two bouts are written normally; the third result is produced while the database is
    // unreachable and must wait in the loader until the operator retries.
    void naechsterKampfSchreibtUndLaedtOhneVerbindungWartetEr()
    {
        oeffnen();
        // The mat's assignment gives the classes.
        QCOMPARE(text("lblAK"), QStringLiteral("U18m"));
        QCOMPARE(text("lblGewK"), QStringLiteral("-60"));
        QVERIFY(!indikator()->isVisible());

        // With no bout loaded, Ctrl+N only loads the first one.
        taste(Qt::Key_N, Qt::ControlModifier);
        const int erster = m_w->tafel().kampf().lpos;
        QVERIFY(erster > 0);
        const int blau = m_w->tafel().kampf().stnr_b;
        QCOMPARE(text("lblBlau_Name"), QStringLiteral("Name%1, Vorname").arg(blau));
        QCOMPARE(text("lblZeit"), QStringLiteral("4:00"));
        taste(Qt::Key_Space);
        sek(20);
        taste(Qt::Key_1);
        QVERIFY(obi::test::kind<QLabel>(*m_w, "lbl_Sieger_Blau")->isVisible());
        // The second Ctrl+N first writes the decided first bout, with blue as winner and the
        // elapsed time, and then loads the next.
        taste(Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(wert(QStringLiteral("select WLSTNR from wk_liste where WLLPOS = ?"), {erster}), blau);
        QCOMPARE(
            m_db.dm().einzelwert(QStringLiteral("select WLZEIT from wk_liste where WLLPOS = ?"), {erster}).toString(),
            QStringLiteral("0:19"));
        const int zweiter = m_w->tafel().kampf().lpos;
        QVERIFY(zweiter > 0 && zweiter != erster);

        // The database goes away in the middle of the fight: the board goes on.
        m_gut = m_db.dm().einstellungen();
        // A copy of the working settings that cannot connect: for Postgres a server on port 1, for
        // SQLite a file below a directory that does not exist.
        DbEinstellungen weg = m_gut;
        if (m_gut.istPostgres())
            weg.server = QStringLiteral("127.0.0.1:1");
        else
            weg.datei = QStringLiteral("/proc/obitrack-gibt-es-nicht/test.db");
        QVERIFY(!m_db.dm().verbinden(weg));
        taste(Qt::Key_Space);
        sek(3);
        taste(Qt::Key_9);
        QCOMPARE(text("lbl_Y_W"), QStringLiteral("1"));
        sek(2);
        taste(Qt::Key_Space);
        // Ctrl+W declares side W the winner; the following Ctrl+N cannot write, so it reports 306,
        // shows exactly one message and counts one unsaved result on the indicator.
        taste(Qt::Key_W, Qt::ControlModifier);
        taste(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(m_melder.nimm(306));
        QCOMPARE(m_melder.angezeigt.size(), 1);
        QVERIFY(m_melder.angezeigt.takeFirst().text.startsWith(QStringLiteral("Keine Verbindung zur Datenbank")));
        QVERIFY(indikator()->isVisible());
        QCOMPARE(indikator()->text(), QStringLiteral("nicht gespeichert (1)"));

        // Back again: the operator presses the indicator.
        QVERIFY(m_db.dm().verbinden(m_gut));
        // Clicking the indicator retries the waiting results once the connection is back, which
        // hides it again.
        QTest::mouseClick(indikator(), Qt::LeftButton);
        QVERIFY(!indikator()->isVisible());
        QCOMPARE(wert(QStringLiteral("select WLSTAT from wk_liste where WLLPOS = ?"), {zweiter}), 5);
        // Decided before time: a full win.
        QCOMPARE(
            m_db.dm().einzelwert(QStringLiteral("select WLWRTG from wk_liste where WLLPOS = ?"), {zweiter}).toString(),
            QStringLiteral("10"));
        // The stored winner is the white fighter, the side chosen with Ctrl+W.
        QCOMPARE(wert(QStringLiteral("select WLSTNR from wk_liste where WLLPOS = ?"), {zweiter}),
                 wert(QStringLiteral("select WLWEIS from wk_liste where WLLPOS = ?"), {zweiter}));
        // Writing the waiting result adds exactly one protocol row for the bout.
        QCOMPARE(wert(QStringLiteral("select count(*) from wk_protokoll where WPLPOS = ?"), {zweiter}), 1);
    }

    // Invalid entries are refused with a message while the dialog stays open; only a valid save
    // changes the board's bout, and cancel changes nothing.
    void kampfWaehlenImDialog()
    {
        oeffnen();
        // Registered before the key because the dialog runs modally and blocks until the handler
        // closes it.
        imModalen([this](QWidget *w) {
            auto *dlg = qobject_cast<TfrmAnzeigeLaden *>(w);
            QVERIFY(dlg);
            QCOMPARE(dlg->windowTitle(), QStringLiteral("OBITRACK - Auswahl Kampf"));
            QCOMPARE(feld(dlg, "edtAKID")->text(), QStringLiteral("U18m"));
            // Position 99 is refused with 31047 and the dialog stays open.
            tippen(*dlg, "edtLPOS", QStringLiteral("99"));
            QTest::keyClick(feld(dlg, "edtLPOS"), Qt::Key_Return);
            QVERIFY(m_melder.nimm(31047));
            QVERIFY(dlg->isVisible());
            // Weight class -99 is refused with 31003, and the focus goes back to that field.
            tippen(*dlg, "edtGEWK", QStringLiteral("-99"));
            QTest::keyClick(feld(dlg, "edtGEWK"), Qt::Key_Return);
            QVERIFY(m_melder.nimm(31003));
            // The window need not be active on the test platform: its focus field counts.
            QCOMPARE(dlg->focusWidget(), feld(dlg, "edtGEWK"));
            tippen(*dlg, "edtGEWK", QStringLiteral("60"));
            tippen(*dlg, "edtLPOS", QStringLiteral("7"));
            QTest::mouseClick(knopf(dlg, "btnSave"), Qt::LeftButton);
        });
        // Ctrl+K opens the dialog; after saving, the board holds position 7 in class -60.
        taste(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m_w->tafel().kampf().lpos, 7);
        QCOMPARE(m_w->tafel().kampf().gewk, QStringLiteral("-60"));
        QCOMPARE(text("lblLPOS"), QStringLiteral("7"));

        // Cancel leaves the fight.
        imModalen([](QWidget *w) { QTest::mouseClick(knopf(w, "btnCancel"), Qt::LeftButton); });
        taste(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(m_w->tafel().kampf().lpos, 7);
    }

    // The list already holds a different result for the bout, so the board's result is refused and
    // must be settled in the conflict window.
    void abgelehntesErgebnisImEntscheidungsfenster()
    {
        oeffnen();
        taste(Qt::Key_N, Qt::ControlModifier);
        const int pos = m_w->tafel().kampf().lpos;
        const int weis = m_w->tafel().kampf().stnr_w;
        // The desk stores the bout for the other fighter meanwhile.
        QVERIFY(schreibe_kampf(
            1, QStringLiteral("U18m"), QStringLiteral("-60"), pos,
            {weis, m_w->tafel().kampf().stnr_b, QStringLiteral("01"), QStringLiteral("4:00"), QStringLiteral(" ")}));
        // Ctrl+B makes side B the winner, and Ctrl+N tries to write it against the stored result.
        taste(Qt::Key_B, Qt::ControlModifier);
        taste(Qt::Key_N, Qt::ControlModifier);
        // The decision opens once the key is handled.
        bool gesehen = false;
        imModalen([&](QWidget *w) {
            auto *dlg = qobject_cast<TfrmJournalKonflikt *>(w);
            QVERIFY(dlg);
            gesehen = true;
            QCOMPARE(obi::test::kind<QListWidget>(*dlg, "lstErgebnisse")->count(), 1);
            QVERIFY(obi::test::kind<QLabel>(*dlg, "lblWettkampfliste")->text().contains(QStringLiteral("01")));
            // Taking over the board's result is not offered here.
            QVERIFY(!knopf(dlg, "btnTafelUebernehmen")->isEnabled());
            // Neither Enter nor Space throws the board's result away.
            QTest::keyClick(dlg, Qt::Key_Return);
            QTest::keyClick(dlg->focusWidget() ? dlg->focusWidget() : dlg, Qt::Key_Space);
            QTest::keyClick(dlg, Qt::Key_Enter);
            QVERIFY(dlg->isVisible());
            QCOMPARE(m_laden->nicht_gespeichert(), 1);
            // No button may be default or auto-default, which is why Enter and Space above did not
            // press any.
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
            // Keeping the list's result is asked once more.
            m_melder.antworten << false;
            QTest::mouseClick(knopf(dlg, "btnListeBehalten"), Qt::LeftButton);
            QCOMPARE(m_melder.fragen.size(), 1);
            QCOMPARE(m_laden->nicht_gespeichert(), 1);
            m_melder.antworten << true;
            QTest::mouseClick(knopf(dlg, "btnListeBehalten"), Qt::LeftButton);
        });
        // QTRY waits because the window only opens after the key has been handled.
        QTRY_VERIFY(gesehen);
        QVERIFY(!indikator()->isVisible());
        QCOMPARE(m_laden->nicht_gespeichert(), 0);
        // The list's result stayed: the winner is still the white fighter.
        QCOMPARE(wert(QStringLiteral("select WLSTNR from wk_liste where WLLPOS = ?"), {pos}), weis);
    }

    // Closing the board after an ippon still stores the decided bout instead of dropping it.
    void entschiedenerKampfBeimSchliessenGesichert()
    {
        oeffnen();
        taste(Qt::Key_N, Qt::ControlModifier);
        const int pos = m_w->tafel().kampf().lpos;
        QVERIFY(pos > 0);
        taste(Qt::Key_Space);
        sek(2);
        taste(Qt::Key_1); // ippon: the fight is decided
        m_melder.antworten << true;
        // A click on the focus circle asks whether to leave without saving; the prepared yes
        // closes the board.
        QTest::mouseClick(obi::test::kind<FokusKreis>(*m_w, "shpFocus"), Qt::LeftButton);
        QCOMPARE(m_melder.fragen, QStringList {QStringLiteral("Verlassen ohne Speichern ?")});
        QVERIFY(!m_w->isVisible());
        // Not lost: stored (or waiting in the journal when the database is away).
        QCOMPARE(wert(QStringLiteral("select WLSTAT from wk_liste where WLLPOS = ?"), {pos}), 5);
        // The winner written is the blue fighter, matching the ippon scored with key 1.
        QCOMPARE(wert(QStringLiteral("select WLSTNR from wk_liste where WLLPOS = ?"), {pos}),
                 wert(QStringLiteral("select WLBLAU from wk_liste where WLLPOS = ?"), {pos}));
        QCOMPARE(m_laden->nicht_gespeichert(), 0);
    }

    // The loader's worker does every database access in the background, so the results are awaited
    // with QTRY instead of being read at once.
    void tafelMitArbeiterSchreibtImHintergrund()
    {
        // The board as the menu opens it: every access through its worker.
        m_db.schreibeIni(QStringLiteral("[anzeige]\nmatte=M1\n"));
        m_laden = std::make_unique<AnzeigeLaden>(1);
        // Switched on before the board is built, so the board uses the worker from its first
        // access.
        m_laden->mit_arbeiter();
        m_w = std::make_unique<TfrmMainAnzeige>(nullptr, &m_takt, m_laden.get());
        QVERIFY(m_melder.nimm(3007));
        taste(Qt::Key_N, Qt::ControlModifier);
        const int pos = m_w->tafel().kampf().lpos;
        QVERIFY(pos > 0);
        taste(Qt::Key_Space);
        sek(3);
        // Key 2 scores a waza and key 1 an ippon, which leaves two protocol rows for the bout.
        taste(Qt::Key_2);
        taste(Qt::Key_1);
        taste(Qt::Key_N, Qt::ControlModifier);
        // Ctrl+N moves on to another bout at once, while the write of the old one may still be
        // running.
        QVERIFY(m_w->tafel().kampf().lpos != pos);
        QTRY_COMPARE(wert(QStringLiteral("select WLSTAT from wk_liste where WLLPOS = ?"), {pos}), 5);
        QTRY_COMPARE(wert(QStringLiteral("select count(*) from wk_protokoll where WPLPOS = ?"), {pos}), 2);
        QTRY_COMPARE(m_laden->nicht_gespeichert(), 0);
        QVERIFY(!indikator()->isVisible());
    }

    // The action opens the board modally, so each handler is registered before the action is
    // triggered and closes the board itself.
    void startAnzeigetafelMitDemKampfDesFensters()
    {
        m_db.schreibeIni(QStringLiteral("[anzeige]\nmatte=M1\n"));
        bool gesehen = false;
        imModalen([&](QWidget *w) {
            auto *tafel = qobject_cast<TfrmMainAnzeige *>(w);
            QVERIFY(tafel);
            QVERIFY(m_melder.nimm(3007));
            // The bout is loaded once the board shows.
            QTRY_COMPARE(tafel->tafel().kampf().lpos, 5);
            QCOMPARE(tafel->tafel().zeit_text(), QStringLiteral("4:00"));
            gesehen = true;
            tafel->close();
        });
        // Hands over class U18m, weight -60 and position 5 as the bout to load.
        Kontext k({QStringLiteral("U18m"), QStringLiteral("-60"), 5});
        QVERIFY(Aktionsregister::instanz().ausloesen(QStringLiteral("Start_Anzeigetafel"), k));
        QVERIFY(gesehen);

        // From the menu: the classes of the mat, ready for Ctrl+N.
        gesehen = false;
        imModalen([&](QWidget *w) {
            auto *tafel = qobject_cast<TfrmMainAnzeige *>(w);
            QVERIFY(tafel);
            QVERIFY(m_melder.nimm(3007));
            QCOMPARE(tafel->tafel().kampf().gewk, QStringLiteral("-60"));
            QCOMPARE(tafel->tafel().kampf().lpos, 0);
            QTest::keyClick(tafel, Qt::Key_N, Qt::ControlModifier);
            QVERIFY(tafel->tafel().kampf().lpos > 0);
            gesehen = true;
            tafel->close();
        });
        // An empty choice: the board takes only the mat's classes and leaves position 0 until
        // Ctrl+N.
        Kontext menue({});
        QVERIFY(Aktionsregister::instanz().ausloesen(QStringLiteral("mnuAnzeigetafel"), menue));
        QVERIFY(gesehen);
    }
};

QTEST_MAIN(TstFrmAnzeigeLaden)
#include "tst_frmanzeigeladen.moc"
