// The control panel: every button is a key for the board, the panel shows a
// copy of the board, the fights of the mat, and the closing rules.
#include "anzeige_testdaten.h"

#include "core/datenbank.h"
#include "scoreboard/anzeigeladen.h"
#include "scoreboard/gui/frmanzeigestrg.h"
#include "scoreboard/gui/frmmainanzeige.h"
#include "support/fenstertest.h"

#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace obi;

// Each button and arrow of the panel is checked against the board's own state, and the panel's
// fields against what the board shows.
class TstFrmAnzeigeSTRG : public obi::test::FensterTest
{
    Q_OBJECT

    HandTakt m_takt;
    std::unique_ptr<AnzeigeLaden> m_laden;
    std::unique_ptr<TfrmMainAnzeige> m_w;
    // The panel belongs to the board; after the board is reset this pointer would dangle, so
    // cleanup clears it.
    TfrmAnzeigeSTRG *m_p = nullptr;

    Anzeigetafel &tafel() { return m_w->tafel(); }
    QLineEdit *edit(const char *name) const { return feld(m_p, name); }
    void klick(const char *name) { QTest::mouseClick(knopf(m_p, name), Qt::LeftButton); }
    // Clicks the up or down arrow of the named up-down control.
    void pfeil(const char *ud, bool hoch)
    {
        auto *u = obi::test::kind<Hochrunter>(*m_p, ud);
        QTest::mouseClick(hoch ? u->hoch() : u->runter(), Qt::LeftButton);
    }
    QTableWidget *grid() const { return obi::test::kind<QTableWidget>(*m_p, "grdKaempfe"); }
    // A missing item reads as an empty string, so empty cells and rows that do not exist compare
    // alike.
    QString zelle(int zeile, int spalte) const
    {
        const QTableWidgetItem *i = grid()->item(zeile, spalte);
        return i ? i->text() : QString();
    }

    // The board with its loader; the panel open beside it as the operator's window.
    void oeffnen(const QString &ini = {}, bool steuerung_zeigen = true)
    {
        m_db.schreibeIni(QStringLiteral("[anzeige]\nmatte=M1\n") + ini);
        m_laden = std::make_unique<AnzeigeLaden>(1);
        m_w = std::make_unique<TfrmMainAnzeige>(nullptr, &m_takt, m_laden.get());
        QVERIFY(m_melder.nimm(3007)); // no signal file configured
        // With steuerung_zeigen false neither window is shown, so the test itself decides how
        // board and panel appear.
        m_p = m_w->steuerung();
        if (!steuerung_zeigen)
            return;
        m_w->show();
        // Marks the panel active before showing it beside the board.
        m_w->setze_steuerung_aktiv(true);
        m_p->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_p));
    }

private slots:
    void init()
    {
        if (!fensterInit())
            return;
        QVERIFY(obi::test::anzeige_testdaten(m_db.dm()));
        // Mat M1 gets the active assignment U18m -60 with the fight filter 1-8.
        QVERIFY(sql(QStringLiteral("insert into matten_belegung (MBWKNR, MBMATT, MBAKID, MBGEWK, MBKMPF, MBAKTV) "
                                   "values (1, 'M1', 'U18m', '-60', '1-8', 1)")));
    }

    void cleanup()
    {
        m_w.reset();
        m_laden.reset();
        m_p = nullptr;
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        fensterCleanup();
    }

    void knoepfeSindTastenDerTafel()
    {
        oeffnen();
        QCOMPARE(m_p->windowTitle(), QStringLiteral("OBITRACK - Controlpanel für Anzeigetafel"));
        // The panel opens at the top-left corner of the screen.
        QCOMPARE(m_p->pos(), QPoint(0, 0));
        klick("btnNaechsterKampf");
        QVERIFY(tafel().kampf().lpos > 0);
        QCOMPARE(edit("edtBlau_Name")->text(), tafel().name(Seite::B));
        QCOMPARE(edit("edtLPOS")->text(), QString::number(tafel().kampf().lpos));

        // The up arrow of the shido gives side B a shido, the down arrow takes it back.
        pfeil("ud_S_b", true);
        QCOMPARE(tafel().shido(Seite::B), 1);
        QCOMPARE(edit("edt_S_b")->text(), QStringLiteral("1"));
        pfeil("ud_S_b", false);
        QCOMPARE(tafel().shido(Seite::B), 0);
        pfeil("ud_Y_w", true);
        QCOMPARE(edit("edt_Y_w")->text(), QStringLiteral("1"));

        // The clock panel starts the clock, the buttons correct it.
        QTest::mouseClick(obi::test::kind<QLabel>(*m_p, "pnlKampfzeit"), Qt::LeftButton);
        QVERIFY(tafel().laeuft());
        // The clock has not ticked yet, so the plus button raises 240 s to 241.
        klick("btnZeitPlus");
        QCOMPARE(tafel().restzeit(), 241);
        klick("pnlHGStartBlau");
        QCOMPARE(tafel().haltegriff_seite(), Seite::B);
        // 31 ticks of 100 ms are 3.1 s: the hold-down shows 03, and 241 minus 3.1 leaves 237.9 s,
        // shown as 3:58.
        for (int i = 0; i < 31; ++i) {
            m_takt.vor(100);
            tafel().tick();
        }
        m_w->anzeigen();
        QCOMPARE(obi::test::kind<QLabel>(*m_p, "pnlHGZeit")->text(), QStringLiteral("03"));
        QCOMPARE(obi::test::kind<QLabel>(*m_p, "pnlKampfzeit")->text(), QStringLiteral("3:58"));
        klick("pnlHGStop");
        QCOMPARE(tafel().haltegriff_seite(), Seite::Keine);

        // "Sieger-Weiß" declares side B (white by default) the winner.
        klick("btnSiegerBlau");
        QCOMPARE(tafel().sieger(), Seite::B);
        QVERIFY(obi::test::kind<QLabel>(*m_p, "pnlSiegerBlau")->isVisible());
        // Clearing the winner hides the winner panel again.
        klick("BtnKeinSieger");
        QVERIFY(!obi::test::kind<QLabel>(*m_p, "pnlSiegerBlau")->isVisible());
        // A hansoku for W shows H in W's shido field and makes side B the winner.
        klick("btnHansoWeiss");
        QCOMPARE(edit("edt_S_w")->text(), QStringLiteral("H"));
        QCOMPARE(tafel().sieger(), Seite::B);

        // The injury crosses cycle 1, 2, 0.
        for (const char *n : {"1", "2", "0"}) {
            klick("btnKreuz_B");
            QCOMPARE(edit("edtKreuz_B")->text(), QString::fromLatin1(n));
        }
        // The status bar shows age class and weight class separated by four spaces.
        QCOMPARE(obi::test::kind<QLabel>(*m_p, "sbKlasse")->text(), QStringLiteral("U18m    -60"));
    }

    // Key presses sent to the panel act on the board exactly as on the board's own window.
    void tastenDerTafelWirkenAuchImPanel()
    {
        oeffnen();
        klick("btnNaechsterKampf");
        QTest::keyClick(m_p, Qt::Key_Space);
        QVERIFY(tafel().laeuft());
        QTest::keyClick(m_p, Qt::Key_2);
        QCOMPARE(tafel().waza(Seite::B), 1);
        QCOMPARE(edit("edt_W_b")->text(), QStringLiteral("1"));
        // F8 starts a hold-down for side W; F6 ends it before Space stops the clock.
        QTest::keyClick(m_p, Qt::Key_F8);
        QCOMPARE(tafel().haltegriff_seite(), Seite::W);
        QTest::keyClick(m_p, Qt::Key_F6);
        QTest::keyClick(m_p, Qt::Key_Space);
        QVERIFY(!tafel().laeuft());
        // Enter is no key of the board and closes nothing.
        QTest::keyClick(m_p, Qt::Key_Return);
        QVERIFY(m_p->isVisible());
    }

    // Every button named in the key table must exist in the panel, so a key and its button cannot
    // drift apart.
    void jederKnopfDerTastentabelleIstDa()
    {
        oeffnen();
        for (const TastenInfo &e : tastentabelle())
            if (e.knopf)
                QVERIFY2(m_p->findChild<QWidget *>(QLatin1String(e.knopf)), e.knopf);
    }

    // Each rule switch hides only the figures and arrows of its own score; the others stay
    // visible.
    void ohneWazaUndYukoVersteckt()
    {
        oeffnen();
        Regeln r = tafel().regeln();
        r.ohne_waza = true;
        tafel().setze_regeln(r);
        m_p->anzeige_uebernehmen();
        for (const char *n : {"edt_W_b", "edt_W_w", "ud_W_b", "ud_W_w"})
            QVERIFY2(!obi::test::kind<QWidget>(*m_p, n)->isVisible(), n);
        for (const char *n : {"edt_Y_b", "edt_Y_w", "edt_I_b"})
            QVERIFY2(obi::test::kind<QWidget>(*m_p, n)->isVisible(), n);
        r.ohne_waza = false;
        r.ohne_yuko = true;
        tafel().setze_regeln(r);
        m_p->anzeige_uebernehmen();
        QVERIFY(obi::test::kind<QWidget>(*m_p, "edt_W_w")->isVisible());
        QVERIFY(!obi::test::kind<QWidget>(*m_p, "ud_Y_w")->isVisible());
    }

    // The grid of the mat's fights appears once a bout is loaded; its first row holds the last
    // decided fight.
    void kaempfeDerMatte()
    {
        oeffnen();
        QVERIFY(!grid()->isVisible());
        klick("btnNaechsterKampf");
        QVERIFY(grid()->isVisible());
        QCOMPARE(grid()->horizontalHeaderItem(1)->text(), QStringLiteral("Judoka (weiss)"));
        QCOMPARE(zelle(0, 0), QString()); // nothing decided yet
        QCOMPARE(zelle(1, 0), QString::number(tafel().kampf().lpos));
        QVERIFY(!zelle(3, 0).isEmpty());
        const int erster = tafel().kampf().lpos;
        klick("btnSiegerBlau");
        // Ctrl+N's button writes the decided bout, which then shows in row 0 as 10 : 0.
        klick("btnNaechsterKampf");
        QCOMPARE(zelle(0, 0), QString::number(erster));
        QCOMPARE(zelle(0, 3), QStringLiteral("10 : 0"));
        QCOMPARE(zelle(0, 4), QStringLiteral("0:00"));
        // "Kampf speichern" hides the grid and writes without loading.
        klick("btnSiegerWeiss");
        // Saving writes the result and empties the board to position 0 without loading another
        // bout, and the grid disappears.
        klick("btnSave");
        QVERIFY(m_melder.nimm(3007)); // the configuration is read again
        QVERIFY(!grid()->isVisible());
        QCOMPARE(tafel().kampf().lpos, 0);

        // No fight left within the mat's filter: the grid stays hidden.
        QVERIFY(sql(QStringLiteral("update wk_liste set WLSTAT = 5, WLSTNR = WLBLAU where WLLPOS <= 8")));
        klick("btnNaechsterKampf");
        QVERIFY(m_melder.nimm(305));
        QVERIFY(m_melder.nimm(306));
        QVERIFY(!grid()->isVisible());
    }

    // The pause button toggles its label and the pause overlay; reconnecting reports 105.
    void pauseUndVerbindung()
    {
        oeffnen();
        klick("btnPause");
        QCOMPARE(knopf(m_p, "btnPause")->text(), QStringLiteral("Pause beenden"));
        QVERIFY(m_w->overlay()->isVisible());
        klick("btnPause");
        QCOMPARE(knopf(m_p, "btnPause")->text(), QStringLiteral("Anzeige auf Pause"));
        QVERIFY(!m_w->overlay()->isVisible());
        klick("btnReconnect");
        QVERIFY(m_melder.nimm(105));
    }

    void schliessenDerSteuerung()
    {
        // Configured to run with the panel: it opens with the board and closes
        // only through "Anzeige beenden", after the question for a started fight.
        oeffnen(QStringLiteral("control=1\n"), false);
        m_w->show();
        bool gesehen = false;
        // With control=1 the panel itself is the modal window, opened when the board is shown.
        imModalen([&](QWidget *w) {
            QCOMPARE(w, static_cast<QWidget *>(m_p));
            QVERIFY(!knopf(m_p, "btnCloseSTRG")->isEnabled());
            QTest::keyClick(m_p, Qt::Key_Escape);
            QVERIFY(m_p->isVisible());
            klick("btnNaechsterKampf");
            QTest::mouseClick(obi::test::kind<QLabel>(*m_p, "pnlKampfzeit"), Qt::LeftButton);
            // Starting the clock and letting 1.5 s pass makes the bout a started fight, which is
            // what brings up the question on closing.
            m_takt.vor(1500);
            tafel().tick();
            m_melder.antworten << false;
            klick("btnCloseAnzeige");
            QCOMPARE(m_melder.fragen.takeLast(), QStringLiteral("Verlassen ohne Speichern ?"));
            QVERIFY(m_p->isVisible());
            gesehen = true;
            m_melder.antworten << true;
            klick("btnCloseAnzeige");
        });
        QTRY_VERIFY(gesehen);
        QTRY_VERIFY(!m_w->isVisible());
        QVERIFY(!m_p->isVisible());
    }

    // Ctrl+C opens the panel without control=1, so its own close button is enabled and closing it
    // leaves the board open.
    void steuerungSchliessenLaesstDieTafel()
    {
        oeffnen(QString(), false);
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        // The panel opens once the key is handled.
        QTest::keyClick(m_w.get(), Qt::Key_C, Qt::ControlModifier);
        imModalen([&](QWidget *w) {
            QCOMPARE(w, static_cast<QWidget *>(m_p));
            QVERIFY(knopf(m_p, "btnCloseSTRG")->isEnabled());
            klick("btnCloseSTRG");
        });
        QTRY_VERIFY(!m_p->isVisible());
        QVERIFY(m_w->isVisible());
        QVERIFY(!m_w->steuerung_aktiv());
    }
};

QTEST_MAIN(TstFrmAnzeigeSTRG)
#include "tst_frmanzeigestrg.moc"
