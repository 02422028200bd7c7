/*
 * An operator panel for the scoreboard: a modal window that mirrors the board's state and sends
 * keys to it. Buttons made by taste_knopf, and the up-down pairs, look up their Taste in the
 * board's key table by object name. They pass it through sende_taste to TfrmMainAnzeige, after
 * which anzeige_uebernehmen and zeit_uebernehmen copy names, scores, clock and hold-down state
 * back into read-only fields. Keystrokes on the panel reach the board the same way, which is why
 * every child refuses the focus. layout_anwenden places everything by hand from the window size on
 * each show and resize. The fight area lists the mat's bouts, which it gets from the board's
 * AnzeigeLaden.
 */
#include "scoreboard/gui/frmanzeigestrg.h"

#include "core/basis.h"
#include "core/gui/bausteine.h"
#include "core/meldungen.h"
#include "scoreboard/anzeigeladen.h"
#include "scoreboard/anzeigelayout.h"
#include "scoreboard/anzeigeparameter.h"
#include "scoreboard/gui/anzeigeflaeche.h"
#include "scoreboard/gui/frmmainanzeige.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>

namespace obi {

namespace {

constexpr int kUntenHoehe = 36; // bottom row of buttons
// Grid columns: bout number, both names, result and time, as kaempfe_anzeigen fills them.
constexpr int kSpalten = 5;
constexpr int kZeilen = 4; // the last decided bout and the next three

QColor ctrl_farbe(const char *schluessel, const QColor &standard)
{
    // A colour from the INI's Farben_CTRL section, passed through farbe_oder with the given
    // default.
    return farbe_oder(ini_lesen(QStringLiteral("Farben_CTRL"), QString::fromLatin1(schluessel)), standard);
}

void farbe_setzen(QWidget *w, const QColor &hintergrund, const QColor &schrift)
{
    // Sets both the window and the button roles, since this one helper colours panels, labels and
    // push buttons; autofill makes the window colour show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, hintergrund);
    p.setColor(QPalette::Button, hintergrund);
    p.setColor(QPalette::WindowText, schrift);
    p.setColor(QPalette::ButtonText, schrift);
    w->setPalette(p);
}

// Black or white, whichever reads on the background.
QColor schrift_auf(const QColor &hintergrund)
{
    // Lightness runs from 0 to 255. For example, the default 0x151D8C has lightness (140 + 21) / 2
    // = 80 and gets white, while 0x53A8FF gives 169 and gets black.
    return hintergrund.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

QFrame *rahmen(QWidget *eltern, const char *name)
{
    auto *f = new QFrame(eltern);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

QLabel *beschriftung_klein(QWidget *eltern, const QString &text)
{
    auto *l = new QLabel(text, eltern);
    l->adjustSize();
    return l;
}

QLineEdit *nur_lesen(QWidget *eltern, const QString &name)
{
    // Display only: read-only and unable to take the focus, so keys stay with the panel.
    auto *f = new QLineEdit(eltern);
    f->setObjectName(name);
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::NoFocus);
    return f;
}

// A panel that acts as a button; clicks reach the filter.
QLabel *flaeche(QWidget *eltern, const char *name, const QString &text)
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

// ---- Up-down buttons --------------------------------------------------------------

Hochrunter::Hochrunter(QWidget *eltern, const QString &name)
    : QWidget(eltern)
    , m_hoch(new QToolButton(this))
    , m_runter(new QToolButton(this))
{
    setObjectName(name);
    // The arrows are named after the pair with _hoch and _runter appended, which are the names
    // seite_anlegen looks up in the key table.
    m_hoch->setObjectName(name + QStringLiteral("_hoch"));
    m_runter->setObjectName(name + QStringLiteral("_runter"));
    m_hoch->setArrowType(Qt::UpArrow);
    m_runter->setArrowType(Qt::DownArrow);
    // The arrows refuse the focus, so the panel keeps the keyboard.
    for (QToolButton *b : {m_hoch, m_runter})
        b->setFocusPolicy(Qt::NoFocus);
    connect(m_hoch, &QToolButton::clicked, this, [this] { emit geklickt(true); });
    connect(m_runter, &QToolButton::clicked, this, [this] { emit geklickt(false); });
}

void Hochrunter::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Up takes the upper half and down the rest, so an odd height gives the extra pixel to down;
    // for example, 31 splits into 15 and 16.
    const int oben = height() / 2;
    m_hoch->setGeometry(0, 0, width(), oben);
    m_runter->setGeometry(0, oben, width(), height() - oben);
}

// ---- Panel ---------------------------------------------------------------------------------

QPushButton *TfrmAnzeigeSTRG::taste_knopf(QWidget *eltern, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(QLatin1String(name));
    // Never a default button, so Enter cannot press it.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    // The key this control sends comes from the board's key table.
    const std::optional<Taste> taste = taste_fuer_knopf(QLatin1String(name));
    Q_ASSERT(taste);
    if (taste)
        connect(b, &QPushButton::clicked, this, [this, t = *taste] { sende_taste(t); });
    return b;
}

TfrmAnzeigeSTRG::TfrmAnzeigeSTRG(TfrmMainAnzeige &tafel)
    : QDialog(&tafel)
    , m_tafel(tafel)
{
    setObjectName(QStringLiteral("TfrmAnzeigeSTRG"));
    setWindowTitle(QStringLiteral("OBITRACK - Controlpanel für Anzeigetafel"));
    // A window of its own on the operator's screen, not a sheet of the board.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Modal, so the board window behind it takes no input of its own while the panel is open.
    setModal(true);

    seite_anlegen(m_seite[0], true);
    seite_anlegen(m_seite[1], false);

    m_zeitspalte = rahmen(this, "pnlZeitspalte");
    m_kampfzeit = flaeche(m_zeitspalte, "pnlKampfzeit", QStringLiteral("0:00"));
    // A press on the fight clock sends Taste::Uhr through eventFilter.
    m_kampfzeit->installEventFilter(this);
    m_hgzeit = flaeche(m_zeitspalte, "pnlHGZeit", QStringLiteral("00"));
    // The hold time is only shown, so it gets the plain arrow cursor.
    m_hgzeit->setCursor(Qt::ArrowCursor);
    m_zeit_plus = taste_knopf(m_zeitspalte, "btnZeitPlus", QStringLiteral("+"));
    m_zeit_minus = taste_knopf(m_zeitspalte, "btnZeitMinus", QStringLiteral("-"));
    m_hg_plus = taste_knopf(m_zeitspalte, "btnHGPlus", QStringLiteral("+"));
    m_hg_minus = taste_knopf(m_zeitspalte, "btnHGMinus", QStringLiteral("-"));

    // The captions fit the default colours: side B wears white.
    m_entscheidung = rahmen(this, "pnlEntscheidung");
    m_sieger_blau = taste_knopf(m_entscheidung, "btnSiegerBlau", QStringLiteral("Sieger-Weiß"));
    m_sieger_weiss = taste_knopf(m_entscheidung, "btnSiegerWeiss", QStringLiteral("Sieger-Blau"));
    m_kein_sieger = taste_knopf(m_entscheidung, "BtnKeinSieger", QStringLiteral("Kein Sieger"));
    m_golden = taste_knopf(m_entscheidung, "btnGoldenScore", QStringLiteral("Golden Score"));

    m_haltegriff = rahmen(this, "pnlHaltegriff");
    m_hg_blau = taste_knopf(m_haltegriff, "pnlHGStartBlau", QStringLiteral("Haltegriff"));
    m_hg_weiss = taste_knopf(m_haltegriff, "pnlHGStartWeiss", QStringLiteral("Haltegriff"));
    m_hg_stop = taste_knopf(m_haltegriff, "pnlHGStop", QStringLiteral("Gelöst"));
    m_hg_reset = taste_knopf(m_haltegriff, "pnlHGReset", QStringLiteral("Löschen"));
    farbe_setzen(m_hg_stop, QColor(0xFF, 0xFF, 0x00), Qt::black);

    m_kampf = rahmen(this, "pnlKampf");
    m_lblGewk = beschriftung_klein(m_kampf, QStringLiteral("Gewichtsklasse"));
    m_lblLpos = beschriftung_klein(m_kampf, QStringLiteral("aktueller Kampf"));
    m_ak = nur_lesen(m_kampf, QStringLiteral("edtAK"));
    m_gewk = nur_lesen(m_kampf, QStringLiteral("edtGEWK"));
    m_lpos = nur_lesen(m_kampf, QStringLiteral("edtLPOS"));
    m_pnlKaempfe = new QFrame(m_kampf);
    m_pnlKaempfe->setObjectName(QStringLiteral("pnlKaempfe"));
    // Double-clicks on the bout panel, or on the grid's viewport, rebuild the bout list through
    // eventFilter.
    m_pnlKaempfe->installEventFilter(this);
    m_kaempfe = new QTableWidget(kZeilen, kSpalten, m_pnlKaempfe);
    m_kaempfe->setObjectName(QStringLiteral("grdKaempfe"));
    m_kaempfe->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_kaempfe->setSelectionMode(QAbstractItemView::SingleSelection);
    m_kaempfe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_kaempfe->setFocusPolicy(Qt::NoFocus);
    m_kaempfe->verticalHeader()->hide();
    m_kaempfe->horizontalHeader()->setStretchLastSection(true);
    // The grid stays hidden until kaempfe_anzeigen shows it.
    m_kaempfe->hide();
    m_kaempfe->viewport()->installEventFilter(this);
    connect(m_kaempfe, &QTableWidget::cellDoubleClicked, this, [this] { kaempfe_anzeigen(); });
    m_naechster = new QPushButton(QStringLiteral("Nächster Kampf"), m_kampf);
    m_naechster->setObjectName(QStringLiteral("btnNaechsterKampf"));
    m_eingabe = new QPushButton(QStringLiteral("Kampf eingeben"), m_kampf);
    m_eingabe->setObjectName(QStringLiteral("btnEingabeKampf"));
    m_speichern = new QPushButton(QStringLiteral("Kampf speichern"), m_kampf);
    m_speichern->setObjectName(QStringLiteral("btnSave"));
    m_aktivieren = taste_knopf(m_kampf, "btnKampfAktivieren", QStringLiteral("Kampf aktivieren"));
    for (QPushButton *b : {m_naechster, m_eingabe, m_speichern}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_naechster, &QPushButton::clicked, this, &TfrmAnzeigeSTRG::naechster_kampf);
    connect(m_eingabe, &QPushButton::clicked, this, [this] {
        // Entering a fight, or saving a result, hides the bout list before the key goes to the
        // board.
        m_kaempfe->hide();
        sende_taste(Taste::KampfWaehlen);
    });
    connect(m_speichern, &QPushButton::clicked, this, [this] {
        m_kaempfe->hide();
        sende_taste(Taste::ErgebnisSchreiben);
    });

    m_unten = new QFrame(this);
    m_unten->setObjectName(QStringLiteral("pnlUnten"));
    m_close_strg = new QPushButton(QStringLiteral("Steuerung schließen"), m_unten);
    m_close_strg->setObjectName(QStringLiteral("btnCloseSTRG"));
    m_pause = new QPushButton(QStringLiteral("Anzeige auf Pause"), m_unten);
    m_pause->setObjectName(QStringLiteral("btnPause"));
    m_titel = taste_knopf(m_unten, "btnTitel", QStringLiteral("Namen anzeigen"));
    m_gong = taste_knopf(m_unten, "btnGong", QStringLiteral("Signal (Gong)"));
    m_close_anzeige = new QPushButton(QStringLiteral("Anzeige beenden"), m_unten);
    m_close_anzeige->setObjectName(QStringLiteral("btnCloseAnzeige"));
    m_reconnect = new QPushButton(m_unten);
    m_reconnect->setObjectName(QStringLiteral("btnReconnect"));
    m_reconnect->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_reconnect->setToolTip(QStringLiteral("Verbindung zur Datenbank neu aufbauen"));
    m_nicht_gespeichert = new QPushButton(m_unten);
    m_nicht_gespeichert->setObjectName(QStringLiteral("btnNichtGespeichert"));
    m_nicht_gespeichert->setStyleSheet(
        QStringLiteral("QPushButton { background: #C00000; color: white; font-weight: bold; padding: 2px 8px; }"));
    // Hidden until nicht_gespeichert_anzeigen reports a count above zero.
    m_nicht_gespeichert->hide();
    for (QPushButton *b : {m_close_strg, m_pause, m_close_anzeige, m_reconnect, m_nicht_gespeichert}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_close_strg, &QPushButton::clicked, this, &TfrmAnzeigeSTRG::steuerung_schliessen);
    connect(m_pause, &QPushButton::clicked, this, &TfrmAnzeigeSTRG::pause_schalten);
    connect(m_close_anzeige, &QPushButton::clicked, this, &TfrmAnzeigeSTRG::anzeige_beenden);
    connect(m_reconnect, &QPushButton::clicked, this, &TfrmAnzeigeSTRG::db_reconnect);
    connect(m_nicht_gespeichert, &QPushButton::clicked, this, [this] {
        // A click on the unsaved counter makes the board reconcile its journal, then refreshes the
        // panel.
        m_tafel.journal_abgleichen();
        anzeige_uebernehmen();
    });

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("sbControl"));
    m_status->setSizeGripEnabled(false);
    m_status_klasse = new QLabel(m_status);
    m_status_klasse->setObjectName(QStringLiteral("sbKlasse"));
    m_status_klasse->setFixedWidth(200);
    m_status_gs = new QLabel(m_status);
    m_status_gs->setObjectName(QStringLiteral("sbGoldenScore"));
    m_status_gs->setFixedWidth(300);
    m_status->addWidget(m_status_klasse);
    m_status->addWidget(m_status_gs);

    // The panel itself keeps the keyboard, so the board's keys (Space,
    // digits, F-keys) work from here as on the board.
    for (QWidget *w : findChildren<QWidget *>())
        w->setFocusPolicy(Qt::NoFocus);
    // Only the dialog itself takes the focus, so keyPressEvent sees every key.
    setFocusPolicy(Qt::StrongFocus);

    resize(1024, 640);
}

void TfrmAnzeigeSTRG::keyPressEvent(QKeyEvent *e)
{
    // Auto-repeats are swallowed, so a held key acts only once.
    if (e->isAutoRepeat()) {
        e->accept();
        return;
    }
    const Qt::KeyboardModifiers m = e->modifiers();
    // Only keys that the board's key table knows are forwarded; the table check uses the Shift,
    // Ctrl and keypad flags, and the board gets the raw key and modifiers.
    if (taste_aus_tastendruck(e->key(), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
                              m.testFlag(Qt::KeypadModifier))) {
        m_tafel.taste_druecken(e->key(), m);
        // Refreshed straight away from the board, which has just handled the key.
        anzeige_uebernehmen();
        zeit_uebernehmen();
        e->accept();
        return;
    }
    // Escape closes the panel only where it may (reject); Enter does nothing.
    if (e->key() == Qt::Key_Escape)
        QDialog::keyPressEvent(e);
    else
        e->ignore();
}

bool TfrmAnzeigeSTRG::event(QEvent *e)
{
    // Tab would only wander between controls that take no focus.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Tab and Backtab are handled like any other key instead of moving the focus.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::event(e);
}

void TfrmAnzeigeSTRG::seite_anlegen(SeitenFelder &f, bool blau)
{
    const QString x = blau ? QStringLiteral("b") : QStringLiteral("w");
    f.pnl = rahmen(this, blau ? "pnlWertungBlau" : "pnlWertungWeiss");
    f.lblName = beschriftung_klein(f.pnl, blau ? QStringLiteral("Name, Vorname") : QStringLiteral("Name. Vorname"));
    f.lblVerein = beschriftung_klein(f.pnl, QStringLiteral("Verein/Verband"));
    f.name = nur_lesen(f.pnl, blau ? QStringLiteral("edtBlau_Name") : QStringLiteral("edtWeiss_Name"));
    f.verein = nur_lesen(f.pnl, blau ? QStringLiteral("edtBlau_Verein") : QStringLiteral("edtWeiss_Verein"));
    // Score kinds in the order ippon, waza-ari, yuko, shido. Indexes 1 and 2 are shown or hidden
    // by the rules in anzeige_uebernehmen.
    const QString arten[4] = {QStringLiteral("I"), QStringLiteral("W"), QStringLiteral("Y"), QStringLiteral("S")};
    const QString texte[4]
        = {QStringLiteral("Ippon"), QStringLiteral("Waza-Ari"), QStringLiteral("Yuko"), QStringLiteral("Shido")};
    for (size_t i = 0; i < 4; ++i) {
        f.lbl[i] = beschriftung_klein(f.pnl, texte[i]);
        f.wert[i] = nur_lesen(f.pnl, QStringLiteral("edt_") + arten[i] + u'_' + x);
        f.wert[i]->setAlignment(Qt::AlignCenter);
        // The shido value is drawn in red.
        if (i == 3) {
            QPalette p = f.wert[i]->palette();
            p.setColor(QPalette::Text, QColor(0xFF, 0, 0));
            f.wert[i]->setPalette(p);
        }
        const QString name = QStringLiteral("ud_") + arten[i] + u'_' + x;
        f.ud[i] = new Hochrunter(f.pnl, name);
        // Up awards, down takes back: the keys of ud_…_hoch and ud_…_runter.
        const std::optional<Taste> hoch = taste_fuer_knopf(name + QStringLiteral("_hoch"));
        const std::optional<Taste> runter = taste_fuer_knopf(name + QStringLiteral("_runter"));
        Q_ASSERT(hoch && runter);
        // The looked-up keys are captured by value; a direction with no key in the table sends
        // nothing.
        connect(f.ud[i], &Hochrunter::geklickt, this, [this, hoch, runter](bool nach_oben) {
            if (const auto t = nach_oben ? hoch : runter)
                sende_taste(*t);
        });
    }
    f.hanso = taste_knopf(f.pnl, blau ? "btnHansoBlau" : "btnHansoWeiss", QStringLiteral("H"));
    f.kreuz = taste_knopf(f.pnl, blau ? "btnKreuz_B" : "btnKreuz_W", QStringLiteral("+"));
    f.kreuze = nur_lesen(f.pnl, blau ? QStringLiteral("edtKreuz_B") : QStringLiteral("edtKreuz_W"));
    f.kreuze->setAlignment(Qt::AlignCenter);
    f.sieger = new QLabel(QStringLiteral("* Sieger *"), f.pnl);
    f.sieger->setObjectName(blau ? QStringLiteral("pnlSiegerBlau") : QStringLiteral("pnlSiegerWeiss"));
    f.sieger->setAlignment(Qt::AlignCenter);
    f.sieger->setAutoFillBackground(true);
    // Hidden until the board names this side as the winner.
    f.sieger->hide();
}

bool TfrmAnzeigeSTRG::aktiv() const
{
    // The panel counts as active while the board has an open fight.
    return m_tafel.tafel().kampf_offen();
}

void TfrmAnzeigeSTRG::sende_taste(Taste t)
{
    // Straight to the board's key handler: the board need not have the focus.
    m_tafel.sende_taste(t);
    // Both the scores and the clock are copied back after every key sent.
    anzeige_uebernehmen();
    zeit_uebernehmen();
}

void TfrmAnzeigeSTRG::anzeige_uebernehmen()
{
    const Anzeigetafel &t = m_tafel.tafel();
    const Regeln &r = t.regeln();
    // Index 0 is side B and index 1 side W, matching the blau flag passed to seite_anlegen.
    for (size_t s = 0; s < 2; ++s) {
        SeitenFelder &f = m_seite[s];
        const Seite seite = s == 0 ? Seite::B : Seite::W;
        for (QWidget *w :
             {static_cast<QWidget *>(f.lbl[1]), static_cast<QWidget *>(f.wert[1]), static_cast<QWidget *>(f.ud[1])})
            w->setVisible(!r.ohne_waza);
        for (QWidget *w :
             {static_cast<QWidget *>(f.lbl[2]), static_cast<QWidget *>(f.wert[2]), static_cast<QWidget *>(f.ud[2])})
            w->setVisible(!r.ohne_yuko);
        text_setzen(f.name, t.name(seite));
        text_setzen(f.verein, t.verein(seite));
        text_setzen(f.wert[0], t.ippon_text(seite));
        text_setzen(f.wert[1], t.waza_text(seite));
        text_setzen(f.wert[2], t.yuko_text(seite));
        text_setzen(f.wert[3], t.shido_text(seite));
        // Shows 0, 1 or 2: any count above two shows as 2, and anything below one as 0.
        text_setzen(f.kreuze, QString::number(t.kreuze(seite) >= 2 ? 2 : t.kreuze(seite) >= 1 ? 1 : 0));
        f.sieger->setVisible(t.sieger() == seite);
    }
    text_setzen(m_ak, t.kampf().ak);
    text_setzen(m_gewk, t.kampf().gewk);
    text_setzen(m_lpos, t.kampf().lpos > 0 ? QString::number(t.kampf().lpos) : QString());
    m_status_klasse->setText(t.kampf().ak + QStringLiteral("    ") + t.kampf().gewk);
    m_status_gs->setText(t.golden_score() ? QStringLiteral("Golden Score") : QStringLiteral(" "));
    zeit_uebernehmen();
}

void TfrmAnzeigeSTRG::zeit_uebernehmen()
{
    const Anzeigetafel &t = m_tafel.tafel();
    const AnzeigeParameter &p = t.parameter();
    const AllgemeineFarben &a = p.farben_a;
    // The text is set only when it changed.
    if (m_kampfzeit->text() != t.zeit_text())
        m_kampfzeit->setText(t.zeit_text());
    farbe_setzen(m_kampfzeit, t.laeuft() ? a.hintergrund_zeit_go : a.hintergrund_zeit_stop,
                 t.laeuft() ? a.font_zeit_go : a.font_zeit_stop);
    if (m_hgzeit->text() != t.hg_text())
        m_hgzeit->setText(t.hg_text());
    const Seite hg = t.hg_farbe();
    // The same colour rule as the board face: with no holder, the footer background and the
    // stopped-clock font; otherwise the holder's score colours.
    if (hg == Seite::Keine) {
        farbe_setzen(m_hgzeit, a.hintergrund_fuss, a.font_zeit_stop);
    } else {
        const SeitenFarben &f = hg == Seite::B ? p.farben_b : p.farben_w;
        farbe_setzen(m_hgzeit, f.hintergrund_wertung, f.font_wertung);
    }
}

void TfrmAnzeigeSTRG::nicht_gespeichert_anzeigen(int anzahl)
{
    m_nicht_gespeichert->setText(QStringLiteral("nicht gespeichert (") + QString::number(anzahl) + u')');
    m_nicht_gespeichert->setVisible(anzahl > 0);
    // Relaid only while visible, because the button's width shifts the bottom row; showEvent lays
    // everything out anyway.
    if (isVisible())
        layout_anwenden();
}

void TfrmAnzeigeSTRG::kaempfe_anzeigen()
{
    AnzeigeLaden *laden = m_tafel.laden();
    // Without a loader there is no bout list to show.
    if (!laden) {
        m_kaempfe->hide();
        return;
    }
    m_kaempfe->hide();
    QString ak = m_tafel.tafel().kampf().ak;
    QString gewk = m_tafel.tafel().kampf().gewk;
    // anzeige_kaempfe may complete the age and weight class. A changed class is set on the board
    // and shown before the grid is filled.
    const KaempfeAnzeige a = laden->anzeige_kaempfe(ak, gewk);
    if (ak != m_tafel.tafel().kampf().ak || gewk != m_tafel.tafel().kampf().gewk) {
        m_tafel.tafel().klasse_setzen(ak, gewk);
        m_tafel.anzeigen();
    }
    // clearContents keeps the 4 × 5 grid and drops only its items.
    m_kaempfe->clearContents();
    m_kaempfe->setHorizontalHeaderLabels(a.ueberschriften);
    // At most kZeilen rows are filled; further rows from the loader are not shown.
    for (int i = 0; i < a.zeilen.size() && i < kZeilen; ++i) {
        const KaempfeZeile &z = a.zeilen.at(i);
        const QString werte[kSpalten] = {z.nr, z.name1, z.name2, z.ergebnis, z.zeit};
        for (int s = 0; s < kSpalten; ++s)
            m_kaempfe->setItem(i, s, new QTableWidgetItem(werte[s]));
    }
    // The loader decides whether the grid shows at all.
    m_kaempfe->setVisible(a.sichtbar);
    anzeige_uebernehmen();
}

void TfrmAnzeigeSTRG::naechster_kampf()
{
    sende_taste(Taste::NaechsterKampf);
    // The list is refreshed only after a successful load; otherwise it is hidden.
    if (m_tafel.tafel().letzte_ladung_erfolgreich())
        kaempfe_anzeigen();
    else
        m_kaempfe->hide();
}

void TfrmAnzeigeSTRG::pause_schalten()
{
    // The pause state lives in a dynamic property of the button. Before the first click the
    // property is unset and reads as false, so the first click turns the overlay on.
    if (!m_pause->property("pause").toBool()) {
        sende_taste(Taste::OverlayAn);
        m_pause->setText(QStringLiteral("Pause beenden"));
        m_pause->setProperty("pause", true);
    } else {
        sende_taste(Taste::OverlayAus);
        m_pause->setText(QStringLiteral("Anzeige auf Pause"));
        m_pause->setProperty("pause", false);
    }
}

void TfrmAnzeigeSTRG::steuerung_schliessen()
{
    // Closing always sends OverlayAus first and resets the pause button, so no pause outlives the
    // panel.
    sende_taste(Taste::OverlayAus);
    m_pause->setText(QStringLiteral("Anzeige auf Pause"));
    m_pause->setProperty("pause", false);
    m_tafel.setze_steuerung_aktiv(false);
    QDialog::done(QDialog::Accepted);
}

void TfrmAnzeigeSTRG::anzeige_beenden()
{
    const Anzeigetafel &t = m_tafel.tafel();
    // Asks only when a fight is loaded (side B has a name) and time has run (the remaining time
    // differs from the fight time). A fight that has not started closes without a question.
    if (!t.name(Seite::B).isEmpty() && t.restzeit() != t.kampfzeit()
        && !frage_ok_vorsichtig(QStringLiteral("Verlassen ohne Speichern ?")))
        return;
    // The board is asked to close, and then the panel closes as through its own button.
    m_tafel.schliessen_anfordern();
    steuerung_schliessen();
}

void TfrmAnzeigeSTRG::db_reconnect()
{
    AnzeigeLaden *laden = m_tafel.laden();
    // Without a loader this counts as a failed reconnect.
    const bool ok = laden && laden->db_reconn();
    zeige_meldung(ok ? 105 : 19909);
    // After a successful reconnect, any unsaved results start a reconcile.
    if (ok && laden->nicht_gespeichert() > 0)
        laden->abgleichen_anstossen(false, true);
}

void TfrmAnzeigeSTRG::reject()
{
    // Escape and the window's close button close the panel only where
    // "Steuerung schließen" may.
    if (m_close_strg->isEnabled())
        steuerung_schliessen();
}

bool TfrmAnzeigeSTRG::eventFilter(QObject *o, QEvent *e)
{
    // The press is consumed, so the clock panel does nothing else with it.
    if (o == m_kampfzeit && e->type() == QEvent::MouseButtonPress) {
        sende_taste(Taste::Uhr);
        return true;
    }
    // Consumed, so the grid does not act on the same double-click as well.
    if ((o == m_pnlKaempfe || o == m_kaempfe->viewport()) && e->type() == QEvent::MouseButtonDblClick) {
        kaempfe_anzeigen();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmAnzeigeSTRG::farben_anwenden()
{
    // The defaults are white for side B's panel and hold button and light blue for side W's, with
    // black and dark blue for the winner tags. Each text colour follows from its background.
    const QColor h1 = ctrl_farbe("hintergrund_1", QColor(0xFF, 0xFF, 0xFF));
    const QColor h2 = ctrl_farbe("hintergrund_2", QColor(0x53, 0xA8, 0xFF));
    const QColor k1 = ctrl_farbe("knopf_1", QColor(0, 0, 0));
    const QColor k2 = ctrl_farbe("knopf_2", QColor(0x15, 0x1D, 0x8C));
    farbe_setzen(m_seite[0].pnl, h1, schrift_auf(h1));
    farbe_setzen(m_seite[1].pnl, h2, schrift_auf(h2));
    farbe_setzen(m_hg_blau, h1, schrift_auf(h1));
    farbe_setzen(m_hg_weiss, h2, schrift_auf(h2));
    farbe_setzen(m_seite[0].sieger, k1, schrift_auf(k1));
    farbe_setzen(m_seite[1].sieger, k2, schrift_auf(k2));
}

void TfrmAnzeigeSTRG::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A board configured to run with the panel cannot lose it.
    m_close_strg->setEnabled(trim_rechts(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("control"))) != u"1");
    m_kaempfe->setHorizontalHeaderLabels({QString(), QStringLiteral("Name (1)"), QStringLiteral("Name (2)"),
                                          QStringLiteral("Ergebnis"), QStringLiteral("U-Bew.")});
    layout_anwenden();
    // Drops any maximised or full-screen state and puts the window at the top-left corner on every
    // show.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    move(0, 0);
    farben_anwenden();
    // Texts and colours are filled after the layout, so the new fonts and geometry are in place.
    anzeige_uebernehmen();
    zeit_uebernehmen();
}

void TfrmAnzeigeSTRG::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layout_anwenden();
}

void TfrmAnzeigeSTRG::seite_layout(SeitenFelder &f, int breite, int hoehe)
{
    // A side is split into 17 units across. Each score gets 2 units of field and 1 of arrows,
    // starting at units 1, 5, 9 and 13; for example, a half 850 px wide gives u = 50 and fields at
    // x = 50, 250, 450 and 650.
    const int u = qMax(1, breite / 17);
    // Score fields are a third of the height high and start at the middle; for example, 240 px
    // gives fields 80 high at y = 120.
    const int feld_h = qMax(1, hoehe / 3);
    const int feld_y = hoehe / 2;
    // The score font fills six tenths of the field height.
    QFont wertung = tafel_schrift(font_size(feld_h * 0.6));
    for (size_t i = 0; i < 4; ++i) {
        const int x = int(1 + 4 * i) * u;
        f.wert[i]->setGeometry(x, feld_y, 2 * u, feld_h);
        f.wert[i]->setFont(wertung);
        f.ud[i]->setGeometry(x + 2 * u, feld_y, u, feld_h);
        f.lbl[i]->adjustSize();
        // Each caption sits two caption heights above the panel's bottom edge.
        f.lbl[i]->move(x, hoehe - 2 * f.lbl[i]->height());
    }
    const int edit_h = f.name->sizeHint().height();
    // The name row sits at a fifth of the upper half, and the club row a third of a field height
    // below the name field.
    const int name_y = (hoehe / 2) / 5;
    const int verein_y = name_y + edit_h * 4 / 3;
    f.lblName->move(u, name_y + (edit_h - f.lblName->height()) / 2);
    f.lblVerein->move(u, verein_y + (edit_h - f.lblVerein->height()) / 2);
    f.name->setGeometry(5 * u, name_y, 7 * u, edit_h);
    f.verein->setGeometry(5 * u, verein_y, 7 * u, edit_h);
    f.hanso->setGeometry(15 * u, verein_y, u, edit_h);
    f.kreuz->setGeometry(15 * u, name_y, u, edit_h);
    // 5 px right of the hansoku button, but never cut off by the area's edge.
    f.kreuze->setGeometry(qMin(16 * u + 5, breite - u - 1), name_y, u, edit_h);
    // The winner tag covers the name and club captions, from the name row down to the bottom of
    // the club field.
    f.sieger->setGeometry(u, name_y, 3 * u, verein_y + edit_h - name_y);
    f.sieger->raise();
}

void TfrmAnzeigeSTRG::layout_anwenden()
{
    const int W = width();
    // The status bar takes its preferred height at the bottom, and everything else shares what is
    // left.
    const int sb = m_status->sizeHint().height();
    const int H = height() - sb;
    m_status->setGeometry(0, H, W, sb);
    const int unten_y = H - kUntenHoehe;
    // Scores take 40 % of the height above the button row; for example, H = 600 gives unten_y =
    // 564 and wertung_h = 225.
    const int wertung_h = unten_y * 4 / 10;
    const int halb = W / 2;

    m_seite[0].pnl->setGeometry(0, 0, halb, wertung_h);
    m_seite[1].pnl->setGeometry(halb, 0, W - halb, wertung_h);
    seite_layout(m_seite[0], halb, wertung_h);
    seite_layout(m_seite[1], halb, wertung_h);

    // Below the scores: time column, decision and hold-down buttons on the
    // left, the fights of the mat on the right.
    const int rest_h = unten_y - wertung_h;
    // The time column is four fifths of the lower height, but at most a quarter of the window
    // width; for example, rest 339 and half 512 give min(271, 256) = 256.
    const int spalte_b = qMin(rest_h * 4 / 5, halb / 2);
    m_zeitspalte->setGeometry(0, wertung_h, spalte_b, rest_h);
    const int uhr_h = rest_h / 2;
    const int hg_h = rest_h - uhr_h;
    // The plus and minus buttons take a sixth of the column, at least 24 px.
    const int knopf_b = qMax(24, spalte_b / 6);
    m_kampfzeit->setGeometry(0, 0, spalte_b - knopf_b, uhr_h);
    m_zeit_plus->setGeometry(spalte_b - knopf_b, 0, knopf_b, uhr_h / 2);
    m_zeit_minus->setGeometry(spalte_b - knopf_b, uhr_h / 2, knopf_b, uhr_h - uhr_h / 2);
    m_hgzeit->setGeometry(0, uhr_h, spalte_b - knopf_b, hg_h);
    m_hg_plus->setGeometry(spalte_b - knopf_b, uhr_h, knopf_b, hg_h / 2);
    m_hg_minus->setGeometry(spalte_b - knopf_b, uhr_h + hg_h / 2, knopf_b, hg_h - hg_h / 2);
    // One font for both clocks, from the clock panel's height; never wider than the panel.
    int punkte = font_size(uhr_h * 4 / 5, (spalte_b - knopf_b) * 4 / 5);
    // Steps down one point at a time until "00:00" fits with 4 px to spare, stopping at 7 points.
    while (punkte > 7
           && QFontMetrics(tafel_schrift(punkte)).horizontalAdvance(QStringLiteral("00:00")) > m_kampfzeit->width() - 4)
        --punkte;
    m_kampfzeit->setFont(tafel_schrift(punkte));
    m_hgzeit->setFont(tafel_schrift(punkte));

    const int knoepfe_x = spalte_b;
    const int knoepfe_b = halb - spalte_b;
    m_entscheidung->setGeometry(knoepfe_x, wertung_h, knoepfe_b, hg_h);
    const int eb = knoepfe_b / 2;
    const int eh = hg_h / 2;
    m_sieger_blau->setGeometry(0, 0, eb, eh);
    m_sieger_weiss->setGeometry(eb, 0, knoepfe_b - eb, eh);
    m_kein_sieger->setGeometry(0, eh, eb, hg_h - eh);
    m_golden->setGeometry(eb, eh, knoepfe_b - eb, hg_h - eh);
    const int hgk_h = rest_h - hg_h;
    m_haltegriff->setGeometry(knoepfe_x, wertung_h + hg_h, knoepfe_b, hgk_h);
    // The top row of hold buttons is half the decision area's height, so it lines up with the
    // decision buttons; the lower row takes the rest.
    const int zeile = hg_h / 2;
    m_hg_blau->setGeometry(0, 0, eb, zeile);
    m_hg_weiss->setGeometry(eb, 0, knoepfe_b - eb, zeile);
    m_hg_stop->setGeometry(0, zeile, eb, hgk_h - zeile);
    m_hg_reset->setGeometry(eb, zeile, knoepfe_b - eb, hgk_h - zeile);

    // Fight area: its fields at the positions of side W's score fields.
    const int kb = W - halb;
    m_kampf->setGeometry(halb, wertung_h, kb, rest_h);
    // The unit comes from the half width, as in seite_layout, so x = 5u and 9u line up with the
    // waza-ari and yuko fields.
    const int u = qMax(1, halb / 17);
    const int edit_h = m_ak->sizeHint().height();
    m_lblGewk->move(u, 8 + (edit_h - m_lblGewk->height()) / 2);
    m_ak->setGeometry(5 * u, 8, 2 * u, edit_h);
    m_gewk->setGeometry(9 * u, 8, 2 * u, edit_h);
    const int lpos_y = 8 + edit_h + 6;
    m_lblLpos->move(u, lpos_y + (edit_h - m_lblLpos->height()) / 2);
    m_lpos->setGeometry(5 * u, lpos_y, 2 * u, edit_h);
    const int knopf_h = 30;
    const int grid_y = lpos_y + edit_h + 8;
    const int knopf_y = rest_h - knopf_h - 6;
    // The grid panel fills the space between the fields and the button row, with 6 px margins; its
    // height never goes below zero.
    m_pnlKaempfe->setGeometry(6, grid_y, kb - 12, qMax(0, knopf_y - grid_y - 6));
    m_kaempfe->setGeometry(0, 0, m_pnlKaempfe->width(), m_pnlKaempfe->height());
    // Column widths in elevenths of the viewport, in the shares 1, 4, 4, 1 and 1.
    const int spalte = qMax(1, (m_kaempfe->viewport()->width()) / 11);
    const int breiten[kSpalten] = {spalte, 4 * spalte, 4 * spalte, spalte, spalte};
    for (int s = 0; s < kSpalten; ++s)
        m_kaempfe->setColumnWidth(s, breiten[s]);
    // Four equal buttons: three 6 px gaps plus 6 px margins on each side take 30 px off the width.
    const int vier = (kb - 12 - 18) / 4;
    int x = 6;
    for (QPushButton *b : {m_naechster, m_eingabe, m_speichern, m_aktivieren}) {
        b->setGeometry(x, knopf_y, vier, knopf_h);
        x += vier + 6;
    }

    m_unten->setGeometry(0, unten_y, W, kUntenHoehe);
    x = 4;
    for (QPushButton *b : {m_close_strg, m_pause, m_titel, m_gong, m_close_anzeige}) {
        // Each bottom button is at least 120 px wide, and wider when its text needs it.
        const int b_breite = qMax(b->sizeHint().width(), 120);
        b->setGeometry(x, 3, b_breite, kUntenHoehe - 6);
        x += b_breite + 4;
    }
    // The reload button is the row height plus 8 px wide, and the next position leaves a 4 px gap
    // after it.
    m_reconnect->setGeometry(x, 3, kUntenHoehe - 6 + 8, kUntenHoehe - 6);
    x += kUntenHoehe + 6;
    // The unsaved button is placed as soon as it has text, even while hidden, so it appears in
    // place when shown.
    if (m_nicht_gespeichert->isVisible() || !m_nicht_gespeichert->text().isEmpty()) {
        m_nicht_gespeichert->adjustSize();
        m_nicht_gespeichert->setGeometry(x, 3, m_nicht_gespeichert->sizeHint().width(), kUntenHoehe - 6);
    }
}

} // namespace obi
