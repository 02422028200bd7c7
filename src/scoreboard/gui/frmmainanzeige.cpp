/*
 * Runs the full-screen board of one mat. It owns the Anzeigetafel state and advances it every 100
 * ms, maps keyboard events to Taste values and redraws the area, audience board and control panel
 * when the state marks a change. It connects the state's callbacks (change, signal, window action,
 * parameter reread) and the loader's callbacks (fight choice, conflict, journal, sync) to this
 * window, and the destructor clears them all. Conflict decisions wait in m_konflikt_wartet until
 * no fight is under way and no other modal window is in front. Closing asks schliessen_erlaubt
 * once, then writes a winner still on the board.
 */
#include "scoreboard/gui/frmmainanzeige.h"

#include "core/basis.h"
#include "core/gui/frminfo.h"
#include "core/meldungen.h"
#include "scoreboard/anzeigeladen.h"
#include "scoreboard/anzeigetexte.h"
#include "scoreboard/gui/anzeigeflaeche.h"
#include "scoreboard/gui/frmanzeigeereignisse.h"
#include "scoreboard/gui/frmanzeigeladen.h"
#include "scoreboard/gui/frmanzeigestrg.h"
#include "scoreboard/gui/frmanzeigetext.h"
#include "scoreboard/gui/frmjournalkonflikt.h"
#include "scoreboard/gui/frmoverlay.h"
#include "scoreboard/gui/frmzuschauertafel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace obi {

// Both edges count: with screens at 0…1919 and 1920…3839, links 1920 picks the second. The first
// matching screen wins; no value or no match falls back to the primary screen.
QScreen *bildschirm_fuer(std::optional<int> links)
{
    if (links) {
        for (QScreen *s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            if (*links >= g.left() && *links <= g.right())
                return s;
        }
    }
    return QGuiApplication::primaryScreen();
}

namespace {

// Called from the member initializer list: m_eigener_takt is declared before m_tafel, so it
// already exists and can hold the system clock the board keeps a reference to.
const Taktgeber &takt_waehlen(const Taktgeber *takt, std::unique_ptr<Taktgeber> &eigener)
{
    if (takt)
        return *takt;
    eigener = std::make_unique<SystemTakt>();
    return *eigener;
}

} // namespace

TfrmMainAnzeige::TfrmMainAnzeige(QWidget *parent, const Taktgeber *takt, AnzeigeLaden *laden)
    : QDialog(parent)
    , m_tafel(takt_waehlen(takt, m_eigener_takt))
    , m_laden(laden)
{
    setObjectName(QStringLiteral("TfrmMainAnzeige"));
    setWindowTitle(QStringLiteral("OBITRACK - Anzeigetafel"));
    setFocusPolicy(Qt::StrongFocus);

    m_text = new TfrmAnzeigeText(this);
    m_overlay = new TfrmOverlay(this);
    // When the logo overlay closes, keys go back to the board.
    connect(m_overlay, &QDialog::finished, this, [this] {
        activateWindow();
        setFocus();
    });
    m_gong = new QSoundEffect(this);
    // A failing gong is reported once per parameter load; param_aus_ini resets the flag.
    connect(m_gong, &QSoundEffect::statusChanged, this, [this] {
        if (m_gong->status() == QSoundEffect::Error && !m_gong_fehler_gemeldet) {
            m_gong_fehler_gemeldet = true;
            zeige_meldung(3007);
        }
    });

    // Changes only mark the board dirty; timer_schritt or an explicit anzeigen draws, so many
    // changes within one tick cost one redraw.
    m_tafel.bei_aenderung = [this] {
        m_neu_zeichnen = true;
    };
    m_tafel.bei_signal = [this] {
        signal_spielen();
    };
    m_tafel.bei_fenster = [this](Fensteraktion a) {
        fenster_aktion(a);
    };
    // The board asks for its parameters; the ini is read again, mat assignment included, and the
    // result handed back.
    m_tafel.parameter_lesen = [this] {
        param_aus_ini();
        return m_tafel.parameter();
    };
    if (m_laden) {
        m_tafel.quelle = m_laden;
        // The fight choice runs a modal dialog and returns whatever fight it selected; focus then
        // returns to the board.
        m_laden->auswahl = [this](const QString &ak, const QString &gewk) {
            TfrmAnzeigeLaden dlg(*m_laden, ak, gewk, this);
            dlg.exec();
            activateWindow();
            setFocus();
            return dlg.kampf();
        };
        // Decisions wait until the key that caused the write is handled,
        // and never interrupt a fight under way.
        m_laden->bei_konflikt = [this](const QVector<JournalEintrag> &) {
            m_konflikt_wartet = true;
            // Deferred to the event loop; the flag is checked again because another path may have
            // shown the decision meanwhile. While a fight runs, timer_schritt shows it later.
            QTimer::singleShot(0, this, [this] {
                if (m_konflikt_wartet && !kampf_laeuft())
                    konflikte_zeigen();
            });
        };
        m_laden->bei_journal = [this] {
            journal_anzeigen();
        };
        // Unlike bei_konflikt, sync results show conflicts at once, without waiting for the fight
        // to end.
        m_laden->bei_abgleich = [this](const Abgleich &a) {
            if (a.keine_verbindung)
                zeige_meldung(19909);
            if (!a.konflikte.isEmpty())
                konflikte_zeigen();
            if (isVisible() && !m_steuerung_aktiv) {
                activateWindow();
                setFocus();
            }
        };
    }

    // "nicht gespeichert": results that wait on this computer for the database.
    m_nicht_gespeichert = new QPushButton(this);
    m_nicht_gespeichert->setObjectName(QStringLiteral("btnNichtGespeichert"));
    // Clicking the indicator must not take keyboard focus from the board.
    m_nicht_gespeichert->setFocusPolicy(Qt::NoFocus);
    m_nicht_gespeichert->setCursor(Qt::PointingHandCursor);
    m_nicht_gespeichert->setStyleSheet(
        QStringLiteral("QPushButton { background: #C00000; color: white; "
                       "font-weight: bold; border: 2px solid white; padding: 4px 10px; }"));
    m_nicht_gespeichert->hide();
    connect(m_nicht_gespeichert, &QPushButton::clicked, this, &TfrmMainAnzeige::journal_abgleichen);

    // Runs before m_flaeche exists; param_aus_ini skips the layout step while it is null.
    param_aus_ini();
    m_tafel.defaults();

    // The operator's area is never mirrored; the audience board may be.
    m_flaeche = new AnzeigeFlaeche(m_tafel, false, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_flaeche);
    connect(m_flaeche, &AnzeigeFlaeche::uhr_geklickt, this, [this] { sende_taste(Taste::Uhr); });
    // The focus circle closes the board after the same question as the window's close;
    // m_schliessen_geprueft keeps closeEvent from asking a second time.
    connect(m_flaeche->fokus_kreis(), &FokusKreis::geklickt, this, [this] {
        if (schliessen_erlaubt()) {
            m_schliessen_geprueft = true;
            close();
        }
    });

    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TfrmMainAnzeige::timer_schritt);
    m_timer.start();

    // The control panel is built from this window, after the area it mirrors.
    m_steuerung = new TfrmAnzeigeSTRG(*this);
    // The indicator was created before the area, so it is raised again to stay on top.
    m_nicht_gespeichert->raise();
    // Sets the initial count, hidden when nothing waits.
    journal_anzeigen();
}

// The audience board is created without a parent, so nothing else deletes it; QPointer makes the
// delete a no-op once it is gone.
TfrmMainAnzeige::~TfrmMainAnzeige()
{
    // The callbacks point into this window.
    m_tafel.bei_aenderung = nullptr;
    m_tafel.bei_signal = nullptr;
    m_tafel.bei_fenster = nullptr;
    m_tafel.parameter_lesen = nullptr;
    m_tafel.quelle = nullptr;
    if (m_laden) {
        m_laden->auswahl = nullptr;
        m_laden->bei_konflikt = nullptr;
        m_laden->bei_journal = nullptr;
        m_laden->bei_abgleich = nullptr;
    }
    delete m_steuerung;
    delete m_zuschauer;
}

void TfrmMainAnzeige::param_aus_ini()
{
    // The loader gets the ini's values as read; only the board sees the weight class filled from
    // the mat.
    AnzeigeParameter p = obi::param_aus_ini(true);
    if (m_laden) {
        m_laden->setze_parameter(p);
        // Without a weight class of its own the board fights what its mat is assigned.
        if (trim_rechts(p.gewk).isEmpty() && !trim_rechts(p.matte).isEmpty())
            if (const auto klasse = m_laden->lesen_zuordnung_matte_gewk(p.matte)) {
                p.ak = klasse->first;
                p.gewk = klasse->second;
            }
    }
    m_tafel.setze_parameter(p);
    m_gong_fehler_gemeldet = false;
    if (p.gong_ok) {
        const QUrl url = QUrl::fromLocalFile(p.gong);
        // Setting an unchanged source loads nothing and emits no new status, so a known error is
        // reported here directly.
        if (m_gong->source() != url)
            m_gong->setSource(url);
        else if (m_gong->status() == QSoundEffect::Error) {
            m_gong_fehler_gemeldet = true;
            zeige_meldung(3007);
        }
    } else {
        // Without a usable gong file the source is emptied and signal_spielen returns false.
        m_gong->setSource(QUrl());
    }
    if (m_flaeche)
        m_flaeche->layout_anwenden();
}

bool TfrmMainAnzeige::signal_spielen()
{
    if (!m_tafel.parameter().gong_ok || m_gong->status() == QSoundEffect::Error)
        return false;
    ++m_signale;
    // Stopping first makes a signal still playing start again from the beginning.
    m_gong->stop();
    m_gong->play();
    return true;
}

void TfrmMainAnzeige::sende_taste(Taste t)
{
    m_tafel.taste(t);
    anzeigen();
}

void TfrmMainAnzeige::taste_druecken(int qt_taste, Qt::KeyboardModifiers m)
{
    // Same mapping as keyPressEvent, but without its auto-repeat filter; keys that map to nothing
    // are dropped.
    const auto t = taste_aus_tastendruck(qt_taste, m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
                                         m.testFlag(Qt::KeypadModifier));
    if (t)
        sende_taste(*t);
}

void TfrmMainAnzeige::anzeigen()
{
    // Cleared first, so a change marked while drawing leads to another redraw on the next tick.
    m_neu_zeichnen = false;
    m_flaeche->aktualisieren();
    if (m_zuschauer)
        m_zuschauer->aktualisieren();
    // The control panel copies the board only while it is open.
    if (m_steuerung_aktiv && m_steuerung)
        m_steuerung->anzeige_uebernehmen();
}

void TfrmMainAnzeige::journal_anzeigen()
{
    // Without a loader nothing can wait, so the count is 0 and the indicator is hidden.
    const int n = m_laden ? m_laden->nicht_gespeichert() : 0;
    m_nicht_gespeichert->setText(QStringLiteral("nicht gespeichert (") + QString::number(n) + u')');
    m_nicht_gespeichert->setVisible(n > 0);
    // Sized before placing, because the position depends on its height.
    m_nicht_gespeichert->adjustSize();
    indikator_platzieren();
    if (m_steuerung)
        m_steuerung->nicht_gespeichert_anzeigen(n);
}

void TfrmMainAnzeige::indikator_platzieren()
{
    // Bottom left, over the footer with the classes: seen by the operator,
    // small for the hall.
    m_nicht_gespeichert->move(8, height() - m_nicht_gespeichert->height() - 8);
    m_nicht_gespeichert->raise();
}

void TfrmMainAnzeige::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // The indicator is anchored to the bottom, so every resize moves it.
    indikator_platzieren();
}

void TfrmMainAnzeige::journal_abgleichen()
{
    // The outcome arrives through bei_abgleich; conflicts found earlier are
    // decided now.
    if (!m_laden)
        return;
    if (m_konflikt_wartet)
        konflikte_zeigen();
    // Conflicts already waiting are shown first, then a new sync is started.
    m_laden->abgleichen_anstossen(true, true);
}

bool TfrmMainAnzeige::kampf_laeuft() const
{
    const Anzeigetafel &t = m_tafel;
    // Under way means the clock runs, a hold runs, or an open fight without winner has a partly
    // used clock. With kampfzeit 240, restzeit 150 is under way, while 240 (not started) and 0
    // (ended) are not.
    return t.laeuft() || t.haltegriff_seite() != Seite::Keine
        || (t.kampf_offen() && t.sieger() == Seite::Keine && t.restzeit() != t.kampfzeit() && t.restzeit() > 0);
}

void TfrmMainAnzeige::konflikte_zeigen()
{
    // Cleared first, so the timer does not open a second dialog while this one runs.
    m_konflikt_wartet = false;
    if (!m_laden)
        return;
    // While the control panel is open, the dialog is placed over it.
    QWidget *eltern = m_steuerung_aktiv ? static_cast<QWidget *>(m_steuerung) : this;
    TfrmJournalKonflikt dlg(m_laden->journal(), eltern);
    // The dialog read its entries in the constructor; with none it is not shown at all.
    if (dlg.anzahl() > 0)
        dlg.exec();
    // Decisions change what waits, so the indicator is recounted.
    journal_anzeigen();
    if (isVisible() && !m_steuerung_aktiv) {
        activateWindow();
        setFocus();
    }
}

void TfrmMainAnzeige::steuerung_oeffnen()
{
    // exec blocks in a nested event loop; the guard keeps a second request from opening the panel
    // again.
    if (m_steuerung_aktiv)
        return;
    m_steuerung_aktiv = true;
    m_schliessen_angefordert = false;
    m_steuerung->exec();
    m_steuerung_aktiv = false;
    // The panel asked the board to close; the close goes ahead without asking again.
    if (m_schliessen_angefordert) {
        m_schliessen_geprueft = true;
        close();
        return;
    }
    activateWindow();
    setFocus();
}

void TfrmMainAnzeige::timer_schritt()
{
    m_tafel.tick();
    // The focus circle is lit while the board or its open control panel has the focus.
    m_flaeche->fokus_kreis()->setze_fokus(isActiveWindow() || (m_steuerung_aktiv && m_steuerung->isActiveWindow()));
    if (m_neu_zeichnen)
        anzeigen();
    // A decision that had to wait for the end of the fight.
    if (m_konflikt_wartet && !kampf_laeuft() && isVisible()) {
        // Not over another window in front of the board (a text screen, a message).
        const QWidget *modal = QApplication::activeModalWidget();
        // A waiting decision is shown only over the board itself or its control panel.
        if (!modal || modal == this || modal == m_steuerung)
            konflikte_zeigen();
    }
}

bool TfrmMainAnzeige::schliessen_erlaubt()
{
    // One key must not throw a fight away: the question defaults to "Abbrechen".
    if (!m_tafel.name(Seite::B).isEmpty() && m_tafel.restzeit() != m_tafel.kampfzeit())
        return frage_ok_vorsichtig(QStringLiteral("Verlassen ohne Speichern ?"));
    return true;
}

void TfrmMainAnzeige::ergebnis_sichern()
{
    // A winner still shown has not been written (writing resets the board).
    if (m_laden && m_tafel.sieger() != Seite::Keine && m_tafel.kampf().lpos > 0)
        m_laden->ergebnis_schreiben(m_tafel.ergebnis());
}

void TfrmMainAnzeige::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The screen is set on the window handle before the geometry, so full screen lands on the
    // configured screen.
    if (QScreen *s = bildschirm_fuer(m_tafel.parameter().anz_links)) {
        if (windowHandle())
            windowHandle()->setScreen(s);
        setGeometry(s->geometry());
    }
    setWindowState(windowState() | Qt::WindowFullScreen);
    m_flaeche->layout_anwenden();
    // The audience board opens on show only when configured and not yet open.
    if (m_tafel.parameter().zuschauer && !m_zuschauer)
        zuschauer_schalten();
    activateWindow();
    setFocus();
    if (m_erster_kampf > 0) {
        // std::exchange makes the first fight load once; it is deferred until the show has been
        // handled.
        const int nummer = std::exchange(m_erster_kampf, 0);
        QTimer::singleShot(0, this, [this, nummer] {
            m_tafel.kampf_laden(nummer);
            anzeigen();
        });
    }
    // A board configured with the control panel opens it at once.
    if (m_steuerung_beim_zeigen && m_tafel.parameter().control) {
        // Only on the first show: the flag is cleared, so later shows leave the panel closed.
        m_steuerung_beim_zeigen = false;
        QTimer::singleShot(0, this, &TfrmMainAnzeige::steuerung_oeffnen);
    }
}

void TfrmMainAnzeige::keyPressEvent(QKeyEvent *e)
{
    // A key held a moment too long must not score twice.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    const Qt::KeyboardModifiers m = e->modifiers();
    const auto t = taste_aus_tastendruck(e->key(), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
                                         m.testFlag(Qt::KeypadModifier));
    if (t) {
        sende_taste(*t);
        e->accept();
        return;
    }
    // Escape and Enter must not close the board by accident.
    e->ignore();
}

bool TfrmMainAnzeige::event(QEvent *e)
{
    // Tab would move the focus away instead of reaching the key handler.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Consumed before QDialog::event can move the focus, so Tab never reaches keyPressEvent.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return true;
    }
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        m_flaeche->fokus_kreis()->setze_fokus(e->type() == QEvent::WindowActivate);
    return QDialog::event(e);
}

void TfrmMainAnzeige::reject()
{
    // Escape does nothing; the board closes from its focus circle or the window's close.
}

void TfrmMainAnzeige::closeEvent(QCloseEvent *e)
{
    // The question is skipped once when a close path already asked, and the flag is reset so the
    // next close asks again.
    if (!m_schliessen_geprueft && !schliessen_erlaubt()) {
        e->ignore();
        return;
    }
    m_schliessen_geprueft = false;
    // The winner is written before the timer stops and the other windows close.
    ergebnis_sichern();
    m_timer.stop();
    if (m_steuerung && m_steuerung->isVisible())
        m_steuerung->done(QDialog::Rejected);
    if (m_overlay)
        m_overlay->close();
    if (m_zuschauer)
        m_zuschauer->close();
    e->accept();
    // Ends the board's own exec with Accepted.
    done(QDialog::Accepted);
}

void TfrmMainAnzeige::text_seite_zeigen(const QString &schema, const std::array<QString, 3> &zeilen)
{
    if (m_text)
        m_text->anzeigen({schema, zeilen}, m_tafel.parameter());
}

void TfrmMainAnzeige::zuschauer_schalten()
{
    if (m_zuschauer) {
        // The QPointer becomes null after the delete, so the next call opens a new audience board.
        m_zuschauer->close();
        delete m_zuschauer;
        return;
    }
    // Created without a parent, as its own top-level window; its keys come back through the taste
    // signal to sende_taste.
    m_zuschauer = new TfrmZuschauertafel(m_tafel, m_tafel.parameter().zuschauer_gespiegelt);
    connect(m_zuschauer, &TfrmZuschauertafel::taste, this, &TfrmMainAnzeige::sende_taste);
    m_zuschauer->zeigen(m_tafel.parameter().zuschauer_links, bildschirm_fuer(m_tafel.parameter().anz_links));
}

void TfrmMainAnzeige::fenster_aktion(Fensteraktion a)
{
    switch (a) {
    case Fensteraktion::Titel:
        // Every title page is passed to text_seite_zeigen.
        for (const TextSeite &s : titel_seiten(m_tafel))
            text_seite_zeigen(s.schema, s.zeilen);
        break;
    case Fensteraktion::Sieger:
        if (m_tafel.sieger() != Seite::Keine) {
            const TextSeite s = sieger_seite(m_tafel, m_tafel.sieger());
            text_seite_zeigen(s.schema, s.zeilen);
        }
        break;
    case Fensteraktion::OverlayAn:
        if (m_overlay)
            m_overlay->zeigen(m_tafel.parameter().anz_links);
        break;
    case Fensteraktion::OverlayAus:
        if (m_overlay)
            m_overlay->close();
        break;
    case Fensteraktion::Steuerung:
        // Opened after the key that asked for it is handled.
        QTimer::singleShot(0, this, &TfrmMainAnzeige::steuerung_oeffnen);
        // Returns early: the panel opens later, so there is no refocus and no redraw mark here.
        return;
    case Fensteraktion::Info: {
        TfrmInfo dlg(this);
        dlg.exec();
        break;
    }
    case Fensteraktion::Ereignisse: {
        TfrmAnzeigeEreignisse dlg(m_tafel, this);
        dlg.exec();
        break;
    }
    case Fensteraktion::Zuschauer:
        zuschauer_schalten();
        break;
    }
    // The keys belong to the board again once a screen in front of it is gone.
    if (a != Fensteraktion::OverlayAn && isVisible()) {
        activateWindow();
        setFocus();
    }
    m_neu_zeichnen = true;
}

} // namespace obi
