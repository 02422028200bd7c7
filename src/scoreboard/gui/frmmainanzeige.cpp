#include "scoreboard/gui/frmmainanzeige.h"

#include "core/gui/frminfo.h"
#include "core/meldungen.h"
#include "scoreboard/anzeigetexte.h"
#include "scoreboard/gui/anzeigeflaeche.h"
#include "scoreboard/gui/frmanzeigeereignisse.h"
#include "scoreboard/gui/frmanzeigetext.h"
#include "scoreboard/gui/frmoverlay.h"
#include "scoreboard/gui/frmzuschauertafel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace obi {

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

const Taktgeber &takt_waehlen(const Taktgeber *takt, std::unique_ptr<Taktgeber> &eigener)
{
    if (takt)
        return *takt;
    eigener = std::make_unique<SystemTakt>();
    return *eigener;
}

} // namespace

TfrmMainAnzeige::TfrmMainAnzeige(QWidget *parent, const Taktgeber *takt)
    : QDialog(parent)
    , m_tafel(takt_waehlen(takt, m_eigener_takt))
{
    setObjectName(QStringLiteral("TfrmMainAnzeige"));
    setWindowTitle(QStringLiteral("OBITRACK - Anzeigetafel"));
    setFocusPolicy(Qt::StrongFocus);

    m_text = new TfrmAnzeigeText(this);
    m_overlay = new TfrmOverlay(this);
    connect(m_overlay, &QDialog::finished, this, [this] {
        activateWindow();
        setFocus();
    });
    m_gong = new QSoundEffect(this);
    connect(m_gong, &QSoundEffect::statusChanged, this, [this] {
        if (m_gong->status() == QSoundEffect::Error && !m_gong_fehler_gemeldet) {
            m_gong_fehler_gemeldet = true;
            zeige_meldung(3007);
        }
    });

    m_tafel.bei_aenderung = [this] {
        m_neu_zeichnen = true;
    };
    m_tafel.bei_signal = [this] {
        signal_spielen();
    };
    m_tafel.bei_fenster = [this](Fensteraktion a) {
        fenster_aktion(a);
    };
    m_tafel.parameter_lesen = [this] {
        param_aus_ini();
        return m_tafel.parameter();
    };

    param_aus_ini();
    m_tafel.defaults();

    m_flaeche = new AnzeigeFlaeche(m_tafel, false, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_flaeche);
    connect(m_flaeche, &AnzeigeFlaeche::uhr_geklickt, this, [this] { sende_taste(Taste::Uhr); });
    connect(m_flaeche->fokus_kreis(), &FokusKreis::geklickt, this, [this] {
        if (schliessen_erlaubt()) {
            m_schliessen_geprueft = true;
            close();
        }
    });

    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TfrmMainAnzeige::timer_schritt);
    m_timer.start();
}

TfrmMainAnzeige::~TfrmMainAnzeige()
{
    // The callbacks point into this window.
    m_tafel.bei_aenderung = nullptr;
    m_tafel.bei_signal = nullptr;
    m_tafel.bei_fenster = nullptr;
    m_tafel.parameter_lesen = nullptr;
    delete m_zuschauer;
}

void TfrmMainAnzeige::param_aus_ini()
{
    AnzeigeParameter p = obi::param_aus_ini(true);
    m_tafel.setze_parameter(p);
    m_gong_fehler_gemeldet = false;
    if (p.gong_ok) {
        const QUrl url = QUrl::fromLocalFile(p.gong);
        if (m_gong->source() != url)
            m_gong->setSource(url);
        else if (m_gong->status() == QSoundEffect::Error) {
            m_gong_fehler_gemeldet = true;
            zeige_meldung(3007);
        }
    } else {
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
    m_gong->stop();
    m_gong->play();
    return true;
}

void TfrmMainAnzeige::sende_taste(Taste t)
{
    m_tafel.taste(t);
    anzeigen();
}

void TfrmMainAnzeige::anzeigen()
{
    m_neu_zeichnen = false;
    m_flaeche->aktualisieren();
    if (m_zuschauer)
        m_zuschauer->aktualisieren();
}

void TfrmMainAnzeige::timer_schritt()
{
    m_tafel.tick();
    m_flaeche->fokus_kreis()->setze_fokus(isActiveWindow());
    if (m_neu_zeichnen)
        anzeigen();
}

bool TfrmMainAnzeige::schliessen_erlaubt()
{
    if (!m_tafel.name(Seite::B).isEmpty() && m_tafel.restzeit() != m_tafel.kampfzeit())
        return frage_ok(QStringLiteral("Verlassen ohne Speichern ?"));
    return true;
}

void TfrmMainAnzeige::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (QScreen *s = bildschirm_fuer(m_tafel.parameter().anz_links)) {
        if (windowHandle())
            windowHandle()->setScreen(s);
        setGeometry(s->geometry());
    }
    setWindowState(windowState() | Qt::WindowFullScreen);
    m_flaeche->layout_anwenden();
    if (m_tafel.parameter().zuschauer && !m_zuschauer)
        zuschauer_schalten();
    activateWindow();
    setFocus();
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
    if (!m_schliessen_geprueft && !schliessen_erlaubt()) {
        e->ignore();
        return;
    }
    m_schliessen_geprueft = false;
    m_timer.stop();
    if (m_overlay)
        m_overlay->close();
    if (m_zuschauer)
        m_zuschauer->close();
    e->accept();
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
        m_zuschauer->close();
        delete m_zuschauer;
        return;
    }
    m_zuschauer = new TfrmZuschauertafel(m_tafel, m_tafel.parameter().zuschauer_gespiegelt);
    connect(m_zuschauer, &TfrmZuschauertafel::taste, this, &TfrmMainAnzeige::sende_taste);
    m_zuschauer->zeigen(m_tafel.parameter().zuschauer_links, bildschirm_fuer(m_tafel.parameter().anz_links));
}

void TfrmMainAnzeige::fenster_aktion(Fensteraktion a)
{
    switch (a) {
    case Fensteraktion::Titel:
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
        // The control panel attaches itself here once it exists.
        break;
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
