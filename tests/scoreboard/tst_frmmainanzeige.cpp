// The board window driven by key presses, read back from its labels.
#include "core/gui/aktionen.h"
#include "core/gui/guimelder.h"
#include "scoreboard/gui/anzeigeflaeche.h"
#include "scoreboard/gui/frmanzeigetext.h"
#include "scoreboard/gui/frmmainanzeige.h"
#include "scoreboard/gui/frmoverlay.h"
#include "scoreboard/gui/frmzuschauertafel.h"
#include "support/fenstertest.h"

#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace obi;

// Works on the board without a loader: each test sets the bout directly, drives keys and reads the
// labels back.
class TstFrmMainAnzeige : public obi::test::FensterTest
{
    Q_OBJECT

    HandTakt m_takt;
    std::unique_ptr<TfrmMainAnzeige> m_w;
    QTemporaryDir m_dir;

    QString text(const char *name) const { return obi::test::kind<QLabel>(*m_w, name)->text(); }
    bool sichtbar(const char *name) const { return obi::test::kind<QLabel>(*m_w, name)->isVisible(); }

    void taste(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(m_w.get(), Qt::Key(k), m); }

    // Advances the stepped clock as the board's timer would see it.
    void sek(double s)
    {
        for (qint64 ms = qint64(s * 1000 + 0.5); ms > 0; ms -= 100) {
            m_takt.vor(qMin<qint64>(ms, 100));
            m_w->tafel().tick();
        }
        m_w->anzeigen();
    }

    // Writes the given configuration and builds the board without a loader, then sets a fixed bout
    // so labels have known texts.
    void oeffnen(const QString &ini)
    {
        m_db.schreibeIni(ini);
        m_w = std::make_unique<TfrmMainAnzeige>(nullptr, &m_takt);
        KampfDaten k;
        k.ak = QStringLiteral("U18w");
        k.gewk = QStringLiteral("-52");
        k.text = QStringLiteral("Finale");
        k.name_b = QStringLiteral("Berger, Anna");
        k.verein_b = QStringLiteral("JC Ettlingen/BAD");
        k.name_w = QStringLiteral("Wolf, Clara");
        k.verein_w = QStringLiteral("TSV Hof/BAY");
        k.kampfzeit = 240;
        m_w->tafel().kampf_setzen(k);
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
        m_w->resize(1920, 1080);
        // The drawing surface is resized as well, so label positions are those of a 1920×1080
        // layout.
        m_w->flaeche()->resize(1920, 1080);
        m_w->anzeigen();
        m_w->activateWindow();
        m_w->setFocus();
    }

private slots:
    void init()
    {
        if (!fensterInit())
            return;
    }

    void cleanup()
    {
        m_w.reset();
        QVERIFY2(m_melder.sauber(), qPrintable(m_melder.rest()));
        fensterCleanup();
    }

    void haltegriffNachDenRegeln2025()
    {
        oeffnen(QStringLiteral("[control]\nregeln=IJF2025\n"));
        QVERIFY(m_melder.nimm(3007)); // no signal file configured
        QCOMPARE(text("lblZeit"), QStringLiteral("4:00"));
        QCOMPARE(text("lblBlau_Name"), QStringLiteral("Berger, Anna"));
        QCOMPARE(text("lblAK"), QStringLiteral("U18w"));

        taste(Qt::Key_Space);
        sek(3);
        QCOMPARE(text("lblZeit"), QStringLiteral("3:58"));
        // F5 starts a hold-down for side B; ended by F6 after 5 s, it scores a yuko for B.
        taste(Qt::Key_F5);
        sek(5.1);
        QCOMPARE(text("lblHG"), QStringLiteral("05"));
        taste(Qt::Key_F6);
        QCOMPARE(text("lbl_Y_b"), QStringLiteral("1"));

        // F8 starts a hold-down for W; after 10 s, F6 gives W a waza-ari while the earlier
        // hold-down time stays in the lower field.
        taste(Qt::Key_F8);
        sek(10.1);
        taste(Qt::Key_F6);
        QCOMPARE(text("lbl_W_W"), QStringLiteral("1"));
        QCOMPARE(text("lblHG_Save"), QStringLiteral("05")); // the first hold-down stays below

        // A new B hold-down moves the 10 s of W's into the lower field; after 20 s it ends as
        // ippon for B, the clock stops and the score is 10.
        taste(Qt::Key_F5);
        QCOMPARE(text("lblHG_Save"), QStringLiteral("10"));
        sek(20.1);
        QCOMPARE(text("lblHG"), QStringLiteral("20"));
        QCOMPARE(text("lbl_Y_b"), QStringLiteral("1"));
        QVERIFY(sichtbar("lbl_Sieger_Blau"));
        QVERIFY(!sichtbar("lbl_Sieger_Weiss"));
        QVERIFY(!m_w->tafel().laeuft());
        QCOMPARE(m_w->tafel().ergebnis().wertung, QStringLiteral("10"));

        // Shift+1 on the German layout arrives as "!": the ippon goes and the fight re-opens.
        taste(Qt::Key_Exclam, Qt::ShiftModifier);
        QVERIFY(!sichtbar("lbl_Sieger_Blau"));
        QVERIFY(m_w->tafel().kampf_offen());
    }

    void tastenDerTafel()
    {
        // Max_Shido=3 makes the third shido a hansoku.
        oeffnen(QStringLiteral("[control]\nMax_Shido=3\n"));
        QVERIFY(m_melder.nimm(3007));
        // Plus crosses B's first injury box, and two presses of # cross W's second one.
        taste(Qt::Key_Plus);
        taste(Qt::Key_NumberSign);
        taste(Qt::Key_NumberSign);
        QCOMPARE(text("lbl_Kreuz_b_1"), QStringLiteral("+"));
        QCOMPARE(text("lbl_Kreuz_w_2"), QStringLiteral("+"));
        taste(Qt::Key_0);
        taste(Qt::Key_0);
        QCOMPARE(text("lbl_S_W"), QStringLiteral("2"));
        // The third shido of W turns into H, and side B becomes the winner.
        taste(Qt::Key_0);
        QCOMPARE(text("lbl_S_W"), QStringLiteral("H"));
        QVERIFY(sichtbar("lbl_Sieger_Blau"));
        // Ctrl+X clears the winner, Ctrl+W makes side W the winner, and no golden score label
        // appears.
        taste(Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!sichtbar("lbl_Sieger_Blau"));
        taste(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(sichtbar("lbl_Sieger_Weiss"));
        QVERIFY(!sichtbar("lbl_GS"));
        // Rules without waza-ari hide its figures and move yuko to the middle.
        Regeln r = m_w->tafel().regeln();
        r.ohne_waza = true;
        m_w->tafel().setze_regeln(r);
        m_w->anzeigen();
        QVERIFY(!sichtbar("lbl_W_b"));
        // At 1920 px width yuko moves to x=168 once the waza-ari figures are gone.
        QCOMPARE(obi::test::kind<QLabel>(*m_w, "lbl_Y_b")->x(), 168);
        // A held key scores once.
        QKeyEvent wiederholt(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
        QApplication::sendEvent(m_w.get(), &wiederholt);
        QCOMPARE(text("lbl_Y_b"), QStringLiteral("0"));
        // Escape does not close the board.
        taste(Qt::Key_Escape);
        QVERIFY(m_w->isVisible());
    }

    // The board closes only when the leave question is answered yes, after the clock has run.
    void schliessenNurNachRueckfrage()
    {
        oeffnen(QString());
        QVERIFY(m_melder.nimm(3007));
        taste(Qt::Key_Space);
        sek(2);
        FokusKreis *kreis = obi::test::kind<FokusKreis>(*m_w, "shpFocus");
        m_melder.antworten << false;
        QTest::mouseClick(kreis, Qt::LeftButton);
        QCOMPARE(m_melder.fragen, QStringList {QStringLiteral("Verlassen ohne Speichern ?")});
        QVERIFY(m_w->isVisible());
        m_melder.antworten << true;
        QTest::mouseClick(kreis, Qt::LeftButton);
        QVERIFY(!m_w->isVisible());
    }

    void titelUndSiegerSeiten()
    {
        // With titel_dauer=0 the title pages wait for a click; the timer reads each page and
        // clicks lbl2 to move on.
        oeffnen(QStringLiteral("[anzeige]\ntitel_dauer=0\n"));
        QVERIFY(m_melder.nimm(3007));
        QStringList gesehen;
        QTimer t;
        t.setInterval(5);
        connect(&t, &QTimer::timeout, this, [&] {
            auto *s = qobject_cast<TfrmAnzeigeText *>(QApplication::activeModalWidget());
            if (!s || !s->isVisible())
                return;
            gesehen << obi::test::kind<QLabel>(*s, "lbl1")->text() + u'|' + obi::test::kind<QLabel>(*s, "lbl2")->text()
                    + u'|' + obi::test::kind<QLabel>(*s, "lbl3")->text();
            QTest::mouseClick(obi::test::kind<QLabel>(*s, "lbl2"), Qt::LeftButton);
        });
        t.start();
        // Ctrl+T returns only after the last page closes, so the timer must be running before it.
        taste(Qt::Key_T, Qt::ControlModifier);
        t.stop();
        QCOMPARE(gesehen,
                 (QStringList {QStringLiteral("U18w|-52|Finale"), QStringLiteral("Berger|Anna|JC Ettlingen/BAD"),
                               QStringLiteral("Wolf| Clara|TSV Hof/BAY")}));
    }

    // Writes a small red image as the second pause logo and turns on the mirrored spectator board.
    void pauseUndZuschauertafel()
    {
        QImage bild(64, 32, QImage::Format_RGB32);
        bild.fill(Qt::red);
        QVERIFY(bild.save(m_dir.filePath(QStringLiteral("logo.png"))));
        oeffnen(QStringLiteral("[pause]\nlogo2=") + m_dir.filePath(QStringLiteral("logo.png"))
                + QStringLiteral("\nzeit2=20\n[erweiterung]\nzuschauer_gespiegelt=1\n"));
        QVERIFY(m_melder.nimm(3007));
        taste(Qt::Key_Space);
        taste(Qt::Key_Q, Qt::ControlModifier);
        TfrmOverlay *o = m_w->overlay();
        QVERIFY(o->isVisible());
        // One step moves the overlay to image 1; any key then closes it, while the board's clock
        // keeps running.
        o->schritt();
        QCOMPARE(o->bild(), 1);
        QTest::keyClick(o, Qt::Key_A);
        QVERIFY(!o->isVisible());
        QVERIFY(m_w->tafel().laeuft()); // the board's clock ran on

        // Ctrl+U opens the spectator board and a second Ctrl+U closes it again.
        taste(Qt::Key_U, Qt::ControlModifier);
        TfrmZuschauertafel *z = m_w->zuschauertafel();
        QVERIFY(z && z->isVisible());
        z->resize(1920, 1080);
        z->flaeche()->resize(1920, 1080);
        taste(Qt::Key_2);
        QCOMPARE(obi::test::kind<QLabel>(*z, "lbl_W_b")->text(), QStringLiteral("1"));
        // Mirrored: side W's row is on top for the spectators.
        const int oben_w = obi::test::kind<QFrame>(*z, "pnlWeiss")->y();
        const int oben_b = obi::test::kind<QFrame>(*z, "pnlBlau")->y();
        QVERIFY(oben_w < oben_b);
        taste(Qt::Key_U, Qt::ControlModifier);
        QVERIFY(!m_w->zuschauertafel());
    }

    void menueOeffnetDieTafelOhneKampf()
    {
        struct Kontext final : Aktionskontext {
            QWidget *eltern() override { return nullptr; }
            Registerstand registerstand() const override { return {}; }
            void neu_lesen(int) override { }
            void suche_setzen(const Registerstand &) override { }
            void beschaeftigt(bool) override { }
        } kontext;
        // Without a bout the board takes age and weight class from the configuration and shows the
        // placeholder name and 0:00.
        m_db.schreibeIni(QStringLiteral("[anzeige]\nak=U18w\ngewk=-52\n"));
        QStringList gesehen;
        imModalen([&](QWidget *w) {
            auto *t = qobject_cast<TfrmMainAnzeige *>(w);
            QVERIFY(t);
            for (const char *name : {"lblAK", "lblGewK", "lblBlau_Name", "lblZeit"})
                gesehen << obi::test::kind<QLabel>(*t, name)->text();
            t->close();
        });
        QVERIFY(Aktionsregister::instanz().ausloesen(QStringLiteral("mnuAnzeigetafel"), kontext));
        QVERIFY(m_melder.nimm(3007));
        QCOMPARE(gesehen,
                 (QStringList {QStringLiteral("U18w"), QStringLiteral("-52"), QStringLiteral("Name, Vorname"),
                               QStringLiteral("0:00")}));
    }

    // Uses the real message box, so the default button decides what Enter does.
    void verlassenFragtMitAbbrechenAlsVorgabe()
    {
        // The real message box: Enter on "Verlassen ohne Speichern ?" keeps the board.
        GuiMelder gui;
        QString vorgabe;
        // Registered before the question because the box blocks until the handler presses Return.
        imModalen([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            vorgabe = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(!gui.frage_vorsichtig(QStringLiteral("Verlassen ohne Speichern ?")));
        QCOMPARE(vorgabe, QStringLiteral("Abbrechen"));
        imModalen([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            vorgabe = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(gui.frage(QStringLiteral("Weiter ?")));
        QCOMPARE(vorgabe, QStringLiteral("OK"));
    }

    // Long names and clubs must fit their row at both screen sizes without being cut.
    void langeNamenPassenInDieZeile()
    {
        oeffnen(QString());
        QVERIFY(m_melder.nimm(3007));
        KampfDaten k = m_w->tafel().kampf();
        k.name_b = QStringLiteral("Albrecht-Schwarzenberger, Maximilian-Alexander");
        k.verein_b = QStringLiteral("Judo-Club Sportgemeinschaft Obertshausen-Hausen e.V./HES");
        m_w->tafel().kampf_setzen(k);
        for (const QSize g : {QSize(1366, 768), QSize(1920, 1080)}) {
            m_w->resize(g);
            m_w->flaeche()->resize(g);
            m_w->anzeigen();
            for (const char *name : {"lblBlau_Name", "lblBLau_Verein"}) {
                auto *l = obi::test::kind<QLabel>(*m_w, name);
                auto *reihe = qobject_cast<QWidget *>(l->parent());
                QVERIFY(reihe);
                // The label's left edge plus the pixel width of its text must stay within the
                // row's width.
                QVERIFY2(l->x() + l->fontMetrics().horizontalAdvance(l->text()) <= reihe->width(), name);
                QCOMPARE(l->text(), name == QByteArray("lblBlau_Name") ? k.name_b : k.verein_b);
            }
        }
        // A short name keeps the layout's size; only the long one shrank.
        QVERIFY(obi::test::kind<QLabel>(*m_w, "lblBlau_Name")->font().pointSize()
                < obi::test::kind<QLabel>(*m_w, "lblWeiss_Name")->font().pointSize());
    }

    // No position and a far-off position both fall back to the primary screen, as does the primary
    // screen's own left edge.
    void bildschirmVonAnzLinks()
    {
        QCOMPARE(bildschirm_fuer(std::nullopt), QGuiApplication::primaryScreen());
        QCOMPARE(bildschirm_fuer(-100000), QGuiApplication::primaryScreen());
        QCOMPARE(bildschirm_fuer(QGuiApplication::primaryScreen()->geometry().left()),
                 QGuiApplication::primaryScreen());
    }
};

QTEST_MAIN(TstFrmMainAnzeige)
#include "tst_frmmainanzeige.moc"
