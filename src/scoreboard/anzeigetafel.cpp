/*
 * Keeps the state of one bout on the scoreboard: the fight clock, the hold-down clock, scores,
 * penalties, injury crosses, no-show and doctor counters, the winner and an undoable event log. It
 * also maps keys through one table, in three ways: from a key press, from a replay name, and from
 * a control-panel button. Time comes only from the Taktgeber's millisecond clock, and tick() turns
 * elapsed time into whole seconds. taste() hands a key to each key group in turn until one claims
 * it. Score changes are made between ereignis_beginnen and ereignis_abschliessen so the log can
 * undo them. Results, protocol rows and fight loading go through the optional quelle, and the
 * display learns of changes through the optional bei_* callbacks.
 */
#include "scoreboard/anzeigetafel.h"

#include "core/basis.h"
#include "core/meldungen.h"

#include <algorithm>

namespace obi {

namespace {

using U = Umschalter;

// Every key of the board in one place: its name for the replay verb (the
// order is the one README lists), the key as the keyboard gives it, the
// modifiers it needs, and the control of the control panel that sends it.
// German layout: Shift on the digit row gives ! " § $ / ( ) =; "+" and "#"
// give "*" and "'".
const TastenInfo tastentabelle_daten[] = {
    {Taste::Uhr, "start", "Leertaste", Qt::Key_Space, 0, U::ohne, "pnlKampfzeit"},
    {Taste::IpponB, "ippon-blau", "1", Qt::Key_1, 0, U::ohne, "ud_I_b_hoch"},
    {Taste::IpponW, "ippon-weiss", "7", Qt::Key_7, 0, U::ohne, "ud_I_w_hoch"},
    {Taste::WazaB, "waza-blau", "2", Qt::Key_2, 0, U::ohne, "ud_W_b_hoch"},
    {Taste::WazaW, "waza-weiss", "8", Qt::Key_8, 0, U::ohne, "ud_W_w_hoch"},
    {Taste::YukoB, "yuko-blau", "3", Qt::Key_3, 0, U::ohne, "ud_Y_b_hoch"},
    {Taste::YukoW, "yuko-weiss", "9", Qt::Key_9, 0, U::ohne, "ud_Y_w_hoch"},
    {Taste::ShidoB, "shido-blau", "4", Qt::Key_4, 0, U::ohne, "ud_S_b_hoch"},
    {Taste::ShidoW, "shido-weiss", "0", Qt::Key_0, 0, U::ohne, "ud_S_w_hoch"},
    {Taste::HaltegriffB, "osaekomi-blau", "F5", Qt::Key_F5, 0, U::ohne, "pnlHGStartBlau"},
    {Taste::HaltegriffW, "osaekomi-weiss", "F8", Qt::Key_F8, 0, U::ohne, "pnlHGStartWeiss"},
    {Taste::HaltegriffStop, "toketa", "F6", Qt::Key_F6, 0, U::ohne, "pnlHGStop"},
    {Taste::HaltegriffReset, "osaekomi-loeschen", "F7", Qt::Key_F7, 0, U::ohne, "pnlHGReset"},
    {Taste::IpponBZurueck, "minus-ippon-blau", "Umschalt+1", Qt::Key_1, Qt::Key_Exclam, U::umschalt, "ud_I_b_runter"},
    {Taste::IpponWZurueck, "minus-ippon-weiss", "Umschalt+7", Qt::Key_7, Qt::Key_Slash, U::umschalt, "ud_I_w_runter"},
    {Taste::WazaBZurueck, "minus-waza-blau", "Umschalt+2", Qt::Key_2, Qt::Key_QuoteDbl, U::umschalt, "ud_W_b_runter"},
    {Taste::WazaWZurueck, "minus-waza-weiss", "Umschalt+8", Qt::Key_8, Qt::Key_ParenLeft, U::umschalt, "ud_W_w_runter"},
    {Taste::YukoBZurueck, "minus-yuko-blau", "Umschalt+3", Qt::Key_3, Qt::Key_section, U::umschalt, "ud_Y_b_runter"},
    {Taste::YukoWZurueck, "minus-yuko-weiss", "Umschalt+9", Qt::Key_9, Qt::Key_ParenRight, U::umschalt,
     "ud_Y_w_runter"},
    {Taste::ShidoBZurueck, "minus-shido-blau", "Umschalt+4", Qt::Key_4, Qt::Key_Dollar, U::umschalt, "ud_S_b_runter"},
    {Taste::ShidoWZurueck, "minus-shido-weiss", "Umschalt+0", Qt::Key_0, Qt::Key_Equal, U::umschalt, "ud_S_w_runter"},
    {Taste::HansokuB, "hansoku-blau", "Strg+F1", Qt::Key_F1, 0, U::strg_beliebig, "btnHansoBlau"},
    {Taste::HansokuW, "hansoku-weiss", "Strg+F12", Qt::Key_F12, 0, U::strg_beliebig, "btnHansoWeiss"},
    {Taste::KreuzB, "kreuz-blau", "+", Qt::Key_Plus, Qt::Key_Asterisk, U::beliebig, "btnKreuz_B"},
    {Taste::KreuzW, "kreuz-weiss", "#", Qt::Key_NumberSign, Qt::Key_Apostrophe, U::beliebig, "btnKreuz_W"},
    {Taste::ZeitPlus, "zeit-plus", "Strg+Z", Qt::Key_Z, 0, U::strg, "btnZeitPlus"},
    {Taste::ZeitMinus, "zeit-minus", "Strg+V", Qt::Key_V, 0, U::strg, "btnZeitMinus"},
    {Taste::HaltegriffPlus, "osaekomi-plus", "Strg+P", Qt::Key_P, 0, U::strg, "btnHGPlus"},
    {Taste::HaltegriffMinus, "osaekomi-minus", "Strg+M", Qt::Key_M, 0, U::strg, "btnHGMinus"},
    {Taste::GoldenScore, "golden-score", "Strg+S", Qt::Key_S, 0, U::strg, "btnGoldenScore"},
    {Taste::Oeffnen, "oeffnen", "Strg+A", Qt::Key_A, 0, U::strg, "btnKampfAktivieren"},
    {Taste::SiegerB, "sieger-blau", "Strg+B", Qt::Key_B, 0, U::strg, "btnSiegerBlau"},
    {Taste::SiegerW, "sieger-weiss", "Strg+W", Qt::Key_W, 0, U::strg, "btnSiegerWeiss"},
    {Taste::SiegerKeiner, "kein-sieger", "Strg+X", Qt::Key_X, 0, U::strg, "BtnKeinSieger"},
    {Taste::NaechsterKampf, "naechster-kampf", "Strg+N", Qt::Key_N, 0, U::strg, "btnNaechsterKampf"},
    {Taste::ErgebnisSchreiben, "ergebnis", "Strg+E", Qt::Key_E, 0, U::strg, "btnSave"},
    {Taste::KampfWaehlen, "kampf-waehlen", "Strg+K", Qt::Key_K, 0, U::strg, "btnEingabeKampf"},
    {Taste::Signal, "signal", "Strg+G", Qt::Key_G, 0, U::strg, "btnGong"},
    {Taste::Titel, "titel", "Strg+T", Qt::Key_T, 0, U::strg, "btnTitel"},
    {Taste::OverlayAn, "pause", "Strg+Q", Qt::Key_Q, 0, U::strg, "btnPause"},
    {Taste::OverlayAus, "pause-ende", "Strg+R", Qt::Key_R, 0, U::strg, nullptr},
    {Taste::Steuerung, "steuerung", "Strg+C", Qt::Key_C, 0, U::strg, nullptr},
    {Taste::Info, "info", "Strg+I", Qt::Key_I, 0, U::strg, nullptr},
    {Taste::FusenB, "fusen-blau", "Strg+F5", Qt::Key_F5, 0, U::strg, nullptr},
    {Taste::FusenW, "fusen-weiss", "Strg+F8", Qt::Key_F8, 0, U::strg, nullptr},
    {Taste::ArztB, "arzt-blau", "Strg+F2", Qt::Key_F2, 0, U::strg, nullptr},
    {Taste::ArztW, "arzt-weiss", "Strg+F11", Qt::Key_F11, 0, U::strg, nullptr},
    {Taste::ArztBZurueck, "minus-arzt-blau", "Strg+Umschalt+F2", Qt::Key_F2, 0, U::strg_umschalt, nullptr},
    {Taste::ArztWZurueck, "minus-arzt-weiss", "Strg+Umschalt+F11", Qt::Key_F11, 0, U::strg_umschalt, nullptr},
    {Taste::Korrektur, "korrektur", "Strg+Rücktaste", Qt::Key_Backspace, 0, U::strg, nullptr},
    {Taste::Ereignisse, "ereignisse", "Strg+L", Qt::Key_L, 0, U::strg, nullptr},
    {Taste::Zuschauer, "zuschauer", "Strg+U", Qt::Key_U, 0, U::strg, nullptr},
};

// Checks a table entry's modifier rule against the current Shift and Ctrl state. umschalt accepts
// Ctrl as well, while strg rejects Shift. taste_aus_tastendruck takes the first entry that
// matches, so this decides between entries that share a key: Ctrl+F5 fails HaltegriffB (ohne) and
// matches FusenB (strg).
bool passt(Umschalter u, bool shift, bool ctrl)
{
    switch (u) {
    case U::ohne:
        return !shift && !ctrl;
    case U::umschalt:
        return shift;
    case U::strg:
        return ctrl && !shift;
    case U::strg_beliebig:
        return ctrl;
    case U::strg_umschalt:
        return ctrl && shift;
    case U::beliebig:
        return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// These are the keys taste() follows with a point-limit check in point mode. Hold-down keys are
// among them because a released or completed hold-down can add points.
bool ist_gruppe_ohne_umschalt(Taste t)
{
    switch (t) {
    case Taste::Uhr:
    case Taste::IpponB:
    case Taste::IpponW:
    case Taste::WazaB:
    case Taste::WazaW:
    case Taste::YukoB:
    case Taste::YukoW:
    case Taste::ShidoB:
    case Taste::ShidoW:
    case Taste::HaltegriffB:
    case Taste::HaltegriffW:
    case Taste::HaltegriffStop:
    case Taste::HaltegriffReset:
        return true;
    default:
        return false;
    }
}

// Gives the readable name used in event-log texts.
QString art_name(Ereignis::Art art)
{
    switch (art) {
    case Ereignis::Art::Ippon:
        return QStringLiteral("Ippon");
    case Ereignis::Art::Waza:
        return QStringLiteral("Waza-ari");
    case Ereignis::Art::Yuko:
        return QStringLiteral("Yuko");
    case Ereignis::Art::Shido:
        return QStringLiteral("Shido");
    case Ereignis::Art::Punkte:
        return QStringLiteral("Punkte");
    case Ereignis::Art::Arzt:
        return QStringLiteral("Arztbesuch");
    case Ereignis::Art::Entscheidung:
        return QStringLiteral("Entscheidung");
    }
    return {};
}

// Every art other than Ippon, Waza and Yuko gets 'S', Shido included.
QChar art_buchstabe(Ereignis::Art art)
{
    switch (art) {
    case Ereignis::Art::Ippon:
        return u'I';
    case Ereignis::Art::Waza:
        return u'W';
    case Ereignis::Art::Yuko:
        return u'Y';
    default:
        return u'S';
    }
}

// Name of the score label, the code protocol rows carry.
QString label_code(Ereignis::Art art, Seite s)
{
    // For example, Waza for W gives "lbl_W_W" and Ippon for B gives "lbl_I_b". The side letter is
    // upper-case for W and lower-case for B.
    return QStringLiteral("lbl_") + art_buchstabe(art) + u'_' + (s == Seite::W ? u'W' : u'b');
}

// Any side other than W yields "b".
QString punkte_code(Seite s)
{
    return s == Seite::W ? QStringLiteral("w") : QStringLiteral("b");
}

} // namespace

QChar seiten_buchstabe(Seite s)
{
    // Any side other than B or W yields 'X'.
    return s == Seite::B ? u'B' : s == Seite::W ? u'W' : u'X';
}

QString zeit_als_text(int sekunden)
{
    // Negative times show as 0:00. For example, 125 seconds becomes "2:05".
    if (sekunden < 0)
        sekunden = 0;
    return QString::number(sekunden / 60) + u':' + QString::number(sekunden % 60).rightJustified(2, u'0');
}

std::span<const TastenInfo> tastentabelle()
{
    // A view over the whole static table, in table order.
    return tastentabelle_daten;
}

const TastenInfo *tasten_info(Taste t)
{
    // Linear search that returns the first entry for the key, or nullptr if the key has no entry.
    for (const TastenInfo &e : tastentabelle_daten)
        if (e.taste == t)
            return &e;
    return nullptr;
}

QString tasten_name(Taste t)
{
    const TastenInfo *e = tasten_info(t);
    // An empty string for a key the table does not hold.
    return e ? QString::fromLatin1(e->name) : QString();
}

std::optional<Taste> taste_aus_name(const QString &name)
{
    // Leading and trailing whitespace and letter case are ignored, so " Start " finds Uhr.
    const QString n = name.trimmed().toLower();
    for (const TastenInfo &e : tastentabelle_daten)
        if (n == QLatin1String(e.name))
            return e.taste;
    return std::nullopt;
}

std::optional<Taste> taste_fuer_knopf(const QString &knopf)
{
    // Entries without a control, such as OverlayAus or Info, are skipped, so they are never found
    // by button name.
    for (const TastenInfo &e : tastentabelle_daten)
        if (e.knopf && knopf == QLatin1String(e.knopf))
            return e.taste;
    return std::nullopt;
}

QVector<Taste> alle_tasten()
{
    QVector<Taste> v;
    // Keys come out in table order.
    for (const TastenInfo &e : tastentabelle_daten)
        v.append(e.taste);
    return v;
}

std::optional<Taste> taste_aus_tastendruck(int k, bool shift, bool ctrl, bool ziffernblock)
{
    // Keypad keys never map to a board key.
    if (ziffernblock)
        return std::nullopt;
    // A press matches either the plain key code or the code the layout gives with Shift. Shift+1
    // arrives as Key_Exclam or Key_1; either way IpponB fails its ohne rule and IpponBZurueck
    // matches.
    for (const TastenInfo &e : tastentabelle_daten)
        if ((k == e.qt_taste || (e.qt_taste2 != 0 && k == e.qt_taste2)) && passt(e.umschalter, shift, ctrl))
            return e.taste;
    return std::nullopt;
}

// ---------------------------------------------------------------------------

Anzeigetafel::Anzeigetafel(const Taktgeber &takt)
    : m_takt(takt)
{
    // The colours are set before defaults() so that its change notification already carries them.
    m_param.farben_b = standard_farben_b();
    m_param.farben_w = standard_farben_w();
    m_param.farben_a = standard_farben_a();
    defaults();
}

void Anzeigetafel::setze_parameter(const AnzeigeParameter &p)
{
    m_param = p;
    // These become the rules in force until a loaded fight's class overrides them in
    // geladen_uebernehmen.
    m_regeln = p.regeln;
}

int Anzeigetafel::kampfzeit_verstrichen() const
{
    // In regular time m_restzeit counts down from m_kampfzeit; in golden score it counts up from
    // 0. With a fight time of 240 s, a remaining 75 s gives 165 s elapsed, and golden score at 30
    // s gives 270 s.
    return m_golden_score ? m_kampfzeit + m_restzeit : m_kampfzeit - m_restzeit;
}

void Anzeigetafel::defaults()
{
    // Resets to placeholder names, with the age and weight class taken from the parameters.
    m_kampf = KampfDaten {};
    m_kampf.name_b = QStringLiteral("Name, Vorname");
    m_kampf.name_w = QStringLiteral("Name, Vorname");
    m_kampf.verein_b = QStringLiteral("Verein/Landesverband");
    m_kampf.verein_w = QStringLiteral("Verein/Landesverband");
    m_kampf.ak = m_param.ak;
    m_kampf.gewk = m_param.gewk;
    // The chained assignment value-initialises the arrays, which zeroes both sides of every
    // counter.
    m_ippon = m_waza = m_yuko = m_shido = m_punkte = m_kreuze = m_arzt = {};
    m_hansoku = {};
    m_golden_score = false;
    m_restzeit = 0;
    m_kampfzeit = 0;
    m_hg_zeit = 0;
    m_hg_seite = Seite::Keine;
    m_hg_farbe = Seite::Keine;
    m_hg_save = QStringLiteral("00");
    m_hg_save_seite = Seite::Keine;
    m_sieger = Seite::Keine;
    m_art = Entscheidungsart::Wertung;
    m_fusen_seite = Seite::Keine;
    m_ereignisse.clear();
    geaendert();
}

// m_kampfzeit is set before reset_kampf, so the elapsed time and the no-show check already use the
// new fight time.
void Anzeigetafel::kampf_setzen(const KampfDaten &k)
{
    m_kampf = k;
    m_kampfzeit = k.kampfzeit;
    reset_kampf(k.kampfzeit);
}

void Anzeigetafel::reset_kampf(int sekunden)
{
    m_ippon = m_waza = m_yuko = m_shido = m_punkte = m_kreuze = m_arzt = {};
    m_hansoku = {};
    m_hg_zeit = 0;
    // Clears the hold-down side, colour and saved figure as well as the count.
    reset_haltegriff();
    m_restzeit = sekunden;
    m_rest_ms = 0;
    // Called for its clamping of the newly set time only.
    schreiben_zeit();
    m_golden_score = false;
    // Marks the fight open and clears any winner.
    oeffnen();
    m_fusen_seite = Seite::Keine;
    m_ereignisse.clear();
    // Drops any half-built event so that none of the old bout's changes go into it.
    m_offenes_ereignis.reset();
    geaendert();
}

// ---- Fight clock ------------------------------------------------------------

void Anzeigetafel::uhr_starten()
{
    const qint64 jetzt = m_takt.jetzt_ms();
    // Setting the base back by the stored fraction resumes the interrupted second. A stop 400 ms
    // into a second leaves 600 ms to run after the restart.
    m_basis = jetzt - m_rest_ms;
    m_hg_basis = jetzt - m_hg_rest_ms;
    m_rest_ms = 0;
    m_hg_rest_ms = 0;
    m_laeuft = true;
    m_fusen_seite = Seite::Keine; // both fighters are there once the fight runs
}

void Anzeigetafel::uhr_anhalten()
{
    if (!m_laeuft)
        return;
    const qint64 jetzt = m_takt.jetzt_ms();
    // Keeps the fraction of the current second, at most 1000 ms. The hold-down's fraction is kept
    // only while a hold-down runs.
    m_rest_ms = std::clamp<qint64>(jetzt - m_basis, 0, 1000);
    m_hg_rest_ms = m_hg_seite != Seite::Keine ? std::clamp<qint64>(jetzt - m_hg_basis, 0, 1000) : 0;
    m_laeuft = false;
}

void Anzeigetafel::schalten_stoppuhr()
{
    // The clock key does nothing while the fight is decided or finished.
    if (!kampf_offen())
        return;
    if (m_laeuft) {
        // Seconds already due are counted first, so a stop never loses one.
        nachholen();
        // Counting the due seconds can end the fight, and kampfende has then already stopped the
        // clock.
        if (m_laeuft)
            uhr_anhalten();
    } else {
        uhr_starten();
    }
    geaendert();
}

// Counts every whole second that is due, the clock's and the hold-down's in
// the order they fell due; a late timer therefore loses nothing.
void Anzeigetafel::nachholen()
{
    const qint64 jetzt = m_takt.jetzt_ms();
    // Each pass counts one second, and a second is due only once more than 1000 ms have passed
    // since its base. The earlier base goes first, and on a tie the clock goes first. Take a clock
    // base of 0, a hold-down base of 300 and a time of 2500: the passes count clock, hold-down,
    // clock, hold-down, then stop. The loop also stops when the fight ends, or after 100000
    // passes.
    for (int schutz = 0; m_laeuft && schutz < 100000; ++schutz) {
        const bool uhr_faellig = jetzt - m_basis > 1000;
        const bool hg_faellig = m_hg_seite != Seite::Keine && jetzt - m_hg_basis > 1000;
        if (!uhr_faellig && !hg_faellig)
            break;
        if (uhr_faellig && (!hg_faellig || m_basis <= m_hg_basis))
            sekunde_uhr();
        else
            sekunde_haltegriff();
    }
}

bool Anzeigetafel::sekunde_uhr()
{
    m_basis += 1000;
    // The clock counts down in regular time and up in golden score.
    m_restzeit += m_golden_score ? 1 : -1;
    const bool weiter = schreiben_zeit();
    // At the end of regular time with no hold-down running, the fight is decided by score. A
    // running hold-down keeps the clock going until it ends, and each further second is clamped
    // back to 0.
    if (!weiter && m_hg_seite == Seite::Keine)
        kampfende(Seite::Keine);
    return weiter;
}

void Anzeigetafel::sekunde_haltegriff()
{
    const Seite halter = m_hg_seite;
    // The event text applies only when no outer event is already open.
    ereignis_beginnen(QStringLiteral("Osaekomi"));
    if (!schreiben_zeit_hg(true)) {
        // In point mode a completed hold-down only sounds the signal, stops the clock and ends the
        // hold-down; the fight goes on. Otherwise the holder wins.
        if (m_regeln.punktemodus) {
            signal();
            if (m_laeuft)
                uhr_anhalten();
            m_hg_seite = Seite::Keine;
        } else {
            kampfende(halter);
        }
    }
    ereignis_abschliessen();
    // The base advances after the check so that nachholen's comparison of bases stays in step.
    m_hg_basis += 1000;
}

bool Anzeigetafel::schreiben_zeit()
{
    // Returns false when regular time has run out, clamping it to 0. In golden score it only
    // clamps negative values.
    if (m_restzeit <= 0 && !m_golden_score) {
        m_restzeit = 0;
        return false;
    }
    if (m_restzeit < 0)
        m_restzeit = 0;
    return true;
}

QString Anzeigetafel::zeit_text() const
{
    return zeit_als_text(m_restzeit);
}

void Anzeigetafel::tick()
{
    bool anders = false;
    if (m_fusen_seite != Seite::Keine) {
        // The no-show countdown runs on its own timer, because it only starts while the fight
        // clock is stopped.
        const qint64 jetzt = m_takt.jetzt_ms();
        while (m_fusen_seite != Seite::Keine && jetzt - m_fusen_basis > 1000) {
            m_fusen_basis += 1000;
            --m_fusen_rest;
            anders = true;
            if (m_fusen_rest <= 0) {
                const Seite abwesend = m_fusen_seite;
                m_fusen_seite = Seite::Keine;
                ereignis_beginnen(QStringLiteral("Fusen-gachi"));
                kampfende(gegner(abwesend));
                // m_art is set after kampfende because zeigen_sieger resets it to Wertung.
                m_art = Entscheidungsart::Fusen;
                ereignis_abschliessen();
            }
        }
    }
    if (m_laeuft) {
        const int vorher = m_restzeit;
        const int hg_vorher = m_hg_zeit;
        const bool lief = m_laeuft;
        nachholen();
        // The display is only notified when a counted second or a decision changed something.
        anders = anders || vorher != m_restzeit || hg_vorher != m_hg_zeit || lief != m_laeuft;
    }
    if (anders)
        geaendert();
}

// ---- Hold-down clock --------------------------------------------------------

QString Anzeigetafel::hg_text() const
{
    // Two digits, zero-padded, and negatives show as "00". For example, 7 shows as "07".
    return QString::number(qMax(0, m_hg_zeit)).rightJustified(2, u'0');
}

void Anzeigetafel::setze_haltegriff(Seite s)
{
    // A hold-down called when regular time shows 0 re-opens the fight, puts one second on the
    // clock and starts it. The extra second lets the hold-down seconds count while the clock has
    // nothing left.
    if (m_restzeit == 0 && !m_golden_score) {
        oeffnen();
        m_restzeit = 1;
        if (!m_laeuft)
            uhr_starten();
    } else if (m_restzeit == 0 && m_golden_score && !m_laeuft) {
        // At the start of golden score the hold-down starts the clock too,
        // or its seconds would never count; no second is added.
        oeffnen();
        uhr_starten();
    }
    m_hg_seite = s;
    // The hold-down starts with a full second to run, not resuming any stored fraction.
    m_hg_basis = m_takt.jetzt_ms();
    m_hg_rest_ms = 0;
    m_hg_vergeben = false;
    // The previous hold-down's figure and colour are saved for display, which is why this runs
    // before m_hg_farbe is overwritten.
    if (m_hg_zeit != 0)
        save_haltegriff();
    m_hg_farbe = s;
    m_hg_zeit = 0;
}

void Anzeigetafel::save_haltegriff()
{
    m_hg_save = hg_text();
    m_hg_save_seite = m_hg_farbe;
}

void Anzeigetafel::aendern_haltegriff(Seite s)
{
    // Once 10 seconds are reached the holder can no longer be switched. Below that, switching
    // keeps the running count.
    if (m_hg_zeit >= 10)
        return;
    m_hg_seite = s;
    m_hg_farbe = s;
}

void Anzeigetafel::reset_haltegriff()
{
    m_hg_seite = Seite::Keine;
    m_hg_zeit = 0;
    m_hg_rest_ms = 0;
    // The saved figure becomes empty here, whereas defaults() sets "00".
    m_hg_save.clear();
    m_hg_farbe = Seite::Keine;
    m_hg_save_seite = Seite::Keine;
    m_hg_vergeben = false;
}

void Anzeigetafel::haltegriff_loesen()
{
    // The count stays as it was, so the display keeps showing where the hold-down stopped.
    const Seite halter = m_hg_seite;
    if (halter == Seite::Keine)
        return;
    m_hg_seite = Seite::Keine;
    // Scores only under staged hold-down rules, outside point mode, and only if the hold-down has
    // not already scored.
    if (!m_regeln.haltegriff_stufen || m_regeln.punktemodus || m_hg_vergeben)
        return;
    // The stage the hold-down reached scores when it is released.
    if (!m_regeln.ohne_waza && m_hg_zeit >= m_regeln.haltegriff_waza)
        wertung(Ereignis::Art::Waza, halter);
    else if (!m_regeln.ohne_yuko && m_regeln.haltegriff_yuko > 0 && m_hg_zeit >= m_regeln.haltegriff_yuko)
        wertung(Ereignis::Art::Yuko, halter);
}

bool Anzeigetafel::schreiben_zeit_hg(bool hoch, bool mit_wertung)
{
    // Any side other than B counts as W here.
    const Seite halter = m_hg_seite == Seite::B ? Seite::B : Seite::W;
    const bool hat_waza = !m_regeln.punktemodus && waza(halter) == 1;
    int grenze = m_regeln.haltegriff_ippon;
    Ereignis::Art art = Ereignis::Art::Ippon;
    // The limit is the ippon time, or the waza time when the holder already has one waza-ari and
    // two of them make ippon.
    if (hat_waza && m_regeln.waza2ippon) {
        grenze = m_regeln.haltegriff_waza;
        art = Ereignis::Art::Waza;
    }
    if (m_golden_score && m_regeln.haltegriff_stufen && !m_regeln.punktemodus) {
        // In golden score the first stage decides.
        const bool yuko = m_regeln.haltegriff_yuko > 0 && !m_regeln.ohne_yuko;
        const int stufe = yuko ? m_regeln.haltegriff_yuko : m_regeln.haltegriff_waza;
        // With an ippon time of 20, a waza time of 10 and a yuko time of 5, golden score ends the
        // hold-down at 5 s with a yuko.
        if (stufe < grenze && (yuko || !m_regeln.ohne_waza)) {
            grenze = stufe;
            art = yuko ? Ereignis::Art::Yuko : Ereignis::Art::Waza;
        }
    }
    const int neu = m_hg_zeit + (hoch ? 1 : -1);
    if (neu < grenze) {
        // Counting down stops at 0 and returns true.
        m_hg_zeit = qMax(0, neu);
        return true;
    }
    // At the limit the count is pinned there and false is returned. Scoring happens once per
    // hold-down, guarded by m_hg_vergeben, and the fight's end is left to the caller. A waza is
    // capped at 2 here.
    m_hg_zeit = grenze;
    if (!mit_wertung)
        return false;
    m_hg_vergeben = true;
    if (m_regeln.punktemodus)
        change_punkte(halter, m_regeln.punkte_ippon);
    else if (art == Ereignis::Art::Waza)
        change_wertung(Ereignis::Art::Waza, halter, 2, 1);
    else if (art == Ereignis::Art::Yuko)
        change_wertung(Ereignis::Art::Yuko, halter, 99, 1);
    else
        change_wertung(Ereignis::Art::Ippon, halter, 1, 1);
    return false;
}

// ---- Scores -----------------------------------------------------------------

int &Anzeigetafel::zaehler(Ereignis::Art art, Seite s)
{
    // Returns the counter itself so callers can write through it. Any art not listed, Arzt and
    // Entscheidung included, maps to the doctor counter.
    const int i = index(s);
    switch (art) {
    case Ereignis::Art::Ippon:
        return m_ippon[i];
    case Ereignis::Art::Waza:
        return m_waza[i];
    case Ereignis::Art::Yuko:
        return m_yuko[i];
    case Ereignis::Art::Shido:
        return m_shido[i];
    case Ereignis::Art::Punkte:
        return m_punkte[i];
    default:
        return m_arzt[i];
    }
}

int Anzeigetafel::change_wertung(Ereignis::Art art, Seite s, int maximum, int delta)
{
    int &z = zaehler(art, s);
    // "H" reads as max_shido.
    const int alt = art == Ereignis::Art::Shido ? qMin(z, m_regeln.max_shido) : z;
    const int neu = std::clamp(alt + delta, 0, qMax(0, maximum));
    z = neu;
    if (m_offenes_ereignis)
        m_offenes_ereignis->aenderungen.append({art, s, alt, neu});
    // The protocol row carries the requested delta, even when the clamp leaves the count
    // unchanged.
    protokoll({delta, label_code(art, s), kampfzeit_verstrichen()});
    // Taking a score back re-opens a decided or finished fight.
    if (delta < 0 && !kampf_offen())
        oeffnen();
    return neu;
}

void Anzeigetafel::change_punkte(Seite s, int delta)
{
    int &z = m_punkte[index(s)];
    const int alt = z;
    // Points never drop below 0 and have no upper bound.
    z = qMax(0, z + delta);
    if (m_offenes_ereignis)
        m_offenes_ereignis->aenderungen.append({Ereignis::Art::Punkte, s, alt, z});
    protokoll({delta, punkte_code(s), kampfzeit_verstrichen()});
}

void Anzeigetafel::change_shido_punkte(Seite s, int delta)
{
    int &z = m_shido[index(s)];
    const int alt = z;
    // Taking back a shido at 0 changes nothing and writes nothing.
    if (alt + delta < 0)
        return; // a take-back at 0 changes and writes nothing
    z = alt + delta;
    // Any shido change clears the hansoku-make mark.
    m_hansoku[index(s)] = false;
    if (m_offenes_ereignis)
        m_offenes_ereignis->aenderungen.append({Ereignis::Art::Shido, s, alt, z});
    // The points follow the higher of the two counts, so a take-back from 2 to 1 removes exactly
    // what the second shido gave. Going from 1 to 2 adds punkte_shido[1] to the opponent, and
    // going back from 2 to 1 subtracts it. Stages above 5 use the fifth entry.
    const int stufe = qMax(alt, z);
    const int punkte = stufe <= 0 ? 0 : m_regeln.punkte_shido[size_t(qMin(stufe, 5) - 1)];
    protokoll({delta * punkte_strafcode, punkte_code(s), kampfzeit_verstrichen()});
    if (delta * punkte != 0)
        change_punkte(gegner(s), delta * punkte);
}

int Anzeigetafel::shido_ziffern(Seite s) const
{
    // The golden-score comparison reads only the digits of the shido text.
    return nur_ziffern(shido_text(s));
}

void Anzeigetafel::wertung(Ereignis::Art art, Seite s)
{
    // In point mode a score only adds the configured points, and the fight's end comes from
    // punkte_grenze in taste().
    if (m_regeln.punktemodus) {
        if (art == Ereignis::Art::Ippon)
            change_punkte(s, m_regeln.punkte_ippon);
        else if (art == Ereignis::Art::Waza && !m_regeln.ohne_waza)
            change_punkte(s, m_regeln.punkte_waza);
        else if (art == Ereignis::Art::Yuko && !m_regeln.ohne_yuko)
            change_punkte(s, m_regeln.punkte_yuko);
        return;
    }
    switch (art) {
    case Ereignis::Art::Ippon:
        // An ippon ends the fight at once.
        change_wertung(art, s, 1, 1);
        kampfende(s);
        break;
    case Ereignis::Art::Waza: {
        if (m_regeln.ohne_waza)
            return;
        const int n = change_wertung(art, s, 99, 1);
        // A waza-ari ends the fight in golden score, or when it is the second one and two make
        // ippon.
        if (m_golden_score || (m_regeln.waza2ippon && n == 2))
            kampfende(s);
        break;
    }
    case Ereignis::Art::Yuko:
        // A hidden yuko would decide a fight the board shows as undecided.
        if (m_regeln.ohne_yuko)
            return;
        change_wertung(art, s, 99, 1);
        if (m_golden_score)
            kampfende(s);
        break;
    default:
        break;
    }
}

void Anzeigetafel::shido_geben(Seite s)
{
    if (m_regeln.punktemodus) {
        change_shido_punkte(s, 1);
        return;
    }
    const Seite o = gegner(s);
    // With max_shido at 3, the third shido gives the opponent ippon and the win.
    const int n = change_wertung(Ereignis::Art::Shido, s, m_regeln.max_shido, 1);
    if (n == m_regeln.max_shido) {
        change_wertung(Ereignis::Art::Ippon, o, 1, 1);
        kampfende(o);
    }
    // In golden score, a shido decides the fight: always under strafen_immer, and under
    // strafen_im_golden_score only when the penalised fighter is then behind on shido.
    if (m_golden_score && n > 0) {
        if (m_regeln.strafen_relevanz == strafen_immer)
            kampfende(o);
        else if (m_regeln.strafen_relevanz == strafen_im_golden_score && shido_ziffern(s) > shido_ziffern(o))
            kampfende(o);
    }
}

void Anzeigetafel::hansoku(Seite s)
{
    // Adds max_shido, which the clamp turns into exactly max_shido, so the count shows "H". In
    // point mode this bypasses change_shido_punkte, so no points move; the flag is what shows the
    // "H".
    change_wertung(Ereignis::Art::Shido, s, m_regeln.max_shido, m_regeln.max_shido);
    if (m_regeln.punktemodus)
        m_hansoku[index(s)] = true;
    kampfende(gegner(s));
}

void Anzeigetafel::zuruecknahme(Ereignis::Art art, Seite s)
{
    if (m_regeln.punktemodus) {
        int punkte = 0;
        if (art == Ereignis::Art::Ippon)
            punkte = m_regeln.punkte_ippon;
        else if (art == Ereignis::Art::Waza)
            punkte = m_regeln.punkte_waza;
        else if (art == Ereignis::Art::Yuko)
            punkte = m_regeln.punkte_yuko;
        // A hansoku-make is not a shido to take back.
        if (art == Ereignis::Art::Shido && m_hansoku[index(s)])
            return;
        if (art == Ereignis::Art::Shido)
            change_shido_punkte(s, -1);
        else
            change_punkte(s, -punkte);
        // In point mode the fight is re-opened here, since change_punkte does not do it.
        if (!kampf_offen())
            oeffnen();
        return;
    }
    // maximum only bounds the clamp for a step of -1. The re-opening is done by change_wertung.
    const int maximum = art == Ereignis::Art::Ippon ? 1 : art == Ereignis::Art::Shido ? 4 : 99;
    change_wertung(art, s, maximum, -1);
}

void Anzeigetafel::punkte_grenze()
{
    // If both sides reach the limit, the second call leaves W as the winner.
    if (m_punkte[0] >= m_regeln.max_punkte)
        kampfende(Seite::B);
    if (m_punkte[1] >= m_regeln.max_punkte)
        kampfende(Seite::W);
}

void Anzeigetafel::setzen_verletzungskreuz(Seite s, int schritt)
{
    int &n = m_kreuze[index(s)];
    // A step of 1 cycles the count through 0, 1, 2 and back to 0, and a step of 0 clears it.
    n = schritt == 0 ? 0 : n + schritt;
    if (n > 2)
        n = 0;
}

void Anzeigetafel::arzt_besuch(Seite s, int delta)
{
    // Doctor visits are disabled when no limit is configured.
    if (m_param.arzt_max <= 0)
        return;
    ereignis_beginnen(delta > 0 ? QStringLiteral("Arztbesuch") : QStringLiteral("Korrektur Arztbesuch"));
    int &z = m_arzt[index(s)];
    const int alt = z;
    z = std::clamp(z + delta, 0, 99);
    if (alt != z)
        m_offenes_ereignis->aenderungen.append({Ereignis::Art::Arzt, s, alt, z});
    if (delta > 0 && z >= m_param.arzt_max) {
        kampfende(gegner(s));
        // Set after kampfende because zeigen_sieger resets the decision type.
        m_art = Entscheidungsart::Kiken;
    } else if (delta < 0 && m_art == Entscheidungsart::Kiken && m_sieger == gegner(s) && z < m_param.arzt_max) {
        oeffnen();
    }
    ereignis_abschliessen();
}

void Anzeigetafel::fusen_schalten(Seite s)
{
    if (m_param.fusen_sekunden <= 0)
        return;
    // Pressing the same side again cancels the countdown.
    if (m_fusen_seite == s) {
        m_fusen_seite = Seite::Keine; // the fighter arrived
        return;
    }
    // A new countdown starts only before the bout has begun: fight open, clock stopped, full time
    // left and no golden score. Pressing the other side then replaces a running countdown.
    if (!kampf_offen() || m_laeuft || m_restzeit != m_kampfzeit || m_golden_score)
        return;
    m_fusen_seite = s;
    m_fusen_rest = m_param.fusen_sekunden;
    m_fusen_basis = m_takt.jetzt_ms();
}

// ---- End of a fight ---------------------------------------------------------

void Anzeigetafel::kampfende(Seite s)
{
    uhr_anhalten();
    // The signal sounds only if the fight was still open.
    if (kampf_offen())
        signal();
    schliessen();
    Seite sieger = s;
    if (sieger != Seite::B && sieger != Seite::W) {
        auto wert = [this](Seite x) {
            if (m_regeln.punktemodus)
                return m_punkte[index(x)];
            // Without a given winner, scores are compared by rank. For example, B with 1 waza-ari
            // and 2 yuko scores 102 and beats W with 5 yuko, which scores 5. Point mode compares
            // plain points.
            return ippon(x) * 1000 + waza(x) * 100 + yuko(x);
        };
        const int b = wert(Seite::B);
        const int w = wert(Seite::W);
        sieger = b > w ? Seite::B : w > b ? Seite::W : Seite::Keine;
        // On a tie, fewer shido wins only under strafen_immer. Otherwise there is no winner and
        // the phase stays finished.
        if (sieger == Seite::Keine && m_regeln.strafen_relevanz == strafen_immer) {
            const int sb = shido(Seite::B);
            const int sw = shido(Seite::W);
            sieger = sb < sw ? Seite::B : sw < sb ? Seite::W : Seite::Keine;
        }
    }
    zeigen_sieger(sieger);
}

void Anzeigetafel::zeigen_sieger(Seite s)
{
    m_hg_save.clear();
    m_hg_save_seite = Seite::Keine;
    // Every call resets the decision type, so callers that need Fusen or Kiken set it afterwards.
    m_art = Entscheidungsart::Wertung;
    if (s == Seite::B || s == Seite::W) {
        m_sieger = s;
        m_phase = Kampfphase::entschieden;
        return;
    }
    // Clearing the winner does not open the fight again.
    m_sieger = Seite::Keine;
    // A decided fight becomes finished, while an open one stays open.
    if (m_phase == Kampfphase::entschieden)
        m_phase = Kampfphase::beendet;
}

void Anzeigetafel::oeffnen()
{
    m_phase = Kampfphase::offen;
    // The phase is already open, so clearing the winner leaves it open.
    zeigen_sieger(Seite::Keine);
}

void Anzeigetafel::schliessen()
{
    if (m_phase == Kampfphase::offen)
        m_phase = Kampfphase::beendet;
}

void Anzeigetafel::golden_score_starten()
{
    // Golden score starts only once regular time has run out; from then on the time counts up from
    // 0.
    if (m_restzeit != 0)
        return;
    m_golden_score = true;
    m_restzeit = 0;
    oeffnen(); // a winner of regular time is no winner of golden score
}

QString Anzeigetafel::ippon_text(Seite s) const
{
    // In point mode the three fields show the digits of the points: 123 shows 1, 2 and 3. Points
    // of 1000 or more put two digits in the first field.
    if (m_regeln.punktemodus)
        return QString::number(punkte(s) / 100);
    return QString::number(ippon(s));
}

QString Anzeigetafel::waza_text(Seite s) const
{
    if (m_regeln.punktemodus)
        return QString::number(punkte(s) / 10 % 10);
    return QString::number(waza(s));
}

QString Anzeigetafel::yuko_text(Seite s) const
{
    if (m_regeln.punktemodus)
        return QString::number(punkte(s) % 10);
    return QString::number(yuko(s));
}

QString Anzeigetafel::shido_text(Seite s) const
{
    const int n = shido(s);
    // In point mode "H" shows only for a hansoku-make; otherwise it shows once the count reaches
    // max_shido.
    if (m_regeln.punktemodus)
        return m_hansoku[index(s)] ? QStringLiteral("H") : QString::number(n);
    return n >= m_regeln.max_shido ? QStringLiteral("H") : QString::number(n);
}

QString Anzeigetafel::kreuz_text(Seite s, int nr) const
{
    // Field nr shows "+" while the count has reached it.
    return kreuze(s) >= nr ? QStringLiteral("+") : QString();
}

KampfErgebnis Anzeigetafel::ergebnis() const
{
    KampfErgebnis e;
    e.sieger = m_sieger;
    e.art = m_art;
    e.ak = m_kampf.ak;
    e.gewk = m_kampf.gewk;
    e.lpos = m_kampf.lpos;
    e.stnr_b = m_kampf.stnr_b;
    e.stnr_w = m_kampf.stnr_w;
    e.name_b = m_kampf.name_b;
    e.name_w = m_kampf.name_w;
    e.kampf_id = m_kampf.id;
    QString code = QString::fromUtf16(wertung_sonst);
    // Later checks override earlier ones, from yuko up to ippon. Time left in regular time, or a
    // no-show or withdrawal, always gives the ippon code.
    if (yuko_text(Seite::B) != yuko_text(Seite::W))
        code = QString::fromUtf16(wertung_yuko);
    if (waza_text(Seite::B) != waza_text(Seite::W))
        code = QString::fromUtf16(wertung_waza);
    if (ippon_text(Seite::B) != ippon_text(Seite::W))
        code = QString::fromUtf16(wertung_ippon);
    if (m_restzeit > 0 && !m_golden_score)
        code = QString::fromUtf16(wertung_ippon);
    // A golden-score fight that ended with time on the clock, with no score difference and equal
    // shido, also counts as ippon.
    if (m_golden_score && m_restzeit > 0 && code == wertung_sonst && shido_text(Seite::B) == shido_text(Seite::W))
        code = QString::fromUtf16(wertung_ippon);
    // No-show and withdrawal by injury are full wins.
    if (m_art != Entscheidungsart::Wertung)
        code = QString::fromUtf16(wertung_ippon);
    // Ippon-coded and golden-score results record the elapsed time; others record the full fight
    // time.
    e.sekunden = (code == wertung_ippon || m_golden_score) ? kampfzeit_verstrichen() : m_kampfzeit;
    e.zeit = zeit_als_text(e.sekunden);
    // In point mode the code becomes a number: max_punkte for a full win, otherwise the higher
    // score.
    if (m_regeln.punktemodus)
        code = code == wertung_ippon ? QString::number(m_regeln.max_punkte)
                                     : QString::number(qMax(punkte(Seite::B), punkte(Seite::W)));
    e.wertung = code;
    return e;
}

void Anzeigetafel::neuer_kampf(bool laden, bool automatisch)
{
    if (quelle)
        quelle->reconnect();
    bool geschrieben = false;
    // Any decided fight's result is written before the board moves on.
    if (m_sieger != Seite::Keine) {
        if (quelle)
            quelle->ergebnis_schreiben(ergebnis());
        geschrieben = true;
        if (m_param.sieger_auto)
            fenster(Fensteraktion::Sieger);
    }
    // Without loading, the board is reset and closed.
    if (!laden) {
        // The board keeps its class for the next Ctrl+N unless the
        // configuration names one.
        const QString ak = m_kampf.ak;
        const QString gewk = m_kampf.gewk;
        if (parameter_lesen)
            setze_parameter(parameter_lesen());
        defaults();
        if (trim_rechts(m_kampf.gewk).isEmpty()) {
            m_kampf.ak = ak;
            m_kampf.gewk = gewk;
        }
        schliessen();
        return;
    }
    // A fight is only replaced once its result is written, its time has run out, or its clock has
    // not moved.
    if (!(geschrieben || m_restzeit <= 0 || m_restzeit == m_kampfzeit))
        return;
    KampfDaten k;
    const bool geladen = quelle && quelle->kampf_laden(m_kampf.ak, m_kampf.gewk, automatisch, k);
    // m_geladen reflects only automatic loads.
    if (automatisch)
        m_geladen = geladen;
    if (geladen) {
        geladen_uebernehmen(k);
        return;
    }
    // A cancelled selection leaves the fight on the board as it was, unless
    // its result has just been written.
    if (!automatisch && !geschrieben)
        return;
    // After a failed automatic load the board falls back to the configured names with a zero fight
    // time.
    if (automatisch)
        zeige_meldung(306);
    m_kampf.name_b = m_param.name_blau;
    m_kampf.verein_b = m_param.verein_blau;
    m_kampf.name_w = m_param.name_weiss;
    m_kampf.verein_w = m_param.verein_weiss;
    m_kampf.lpos = 0;
    m_kampf.stnr_b = m_kampf.stnr_w = -1;
    m_kampf.id.clear();
    m_kampfzeit = 0;
    reset_kampf(0);
}

void Anzeigetafel::geladen_uebernehmen(KampfDaten k)
{
    // The configured rules are restored first so that one class's overrides do not carry into the
    // next. quelle is non-null here because both callers only get a loaded fight through it.
    m_regeln = m_param.regeln;
    int zeit = k.kampfzeit;
    // The stored protocol for this bout is cleared before the board starts it again.
    quelle->protokoll_loeschen(k.ak, k.gewk, k.lpos);
    quelle->regeln_anwenden(k.ak, m_regeln, zeit);
    k.kampfzeit = zeit;
    kampf_setzen(k);
    if (m_param.titel_auto)
        taste(Taste::Titel);
}

bool Anzeigetafel::kampf_laden(int nummer)
{
    if (!quelle)
        return false;
    KampfDaten k;
    // A positive number loads that fight; otherwise the next fight is loaded as an automatic load.
    const bool geladen = nummer > 0 ? quelle->kampf_laden_nummer(m_kampf.ak, m_kampf.gewk, nummer, k)
                                    : quelle->kampf_laden(m_kampf.ak, m_kampf.gewk, true, k);
    if (geladen)
        geladen_uebernehmen(k);
    geaendert();
    return geladen;
}

bool Anzeigetafel::klasse_bereit()
{
    // The board is ready once it has a weight class, ignoring trailing blanks.
    if (!trim_rechts(m_kampf.gewk).isEmpty())
        return true;
    // The mat may have been given its class since the board opened.
    if (quelle)
        if (const auto k = quelle->klasse_der_matte()) {
            klasse_setzen(k->first, k->second);
            if (!trim_rechts(m_kampf.gewk).isEmpty())
                return true;
        }
    QString text = QStringLiteral("Kein Kampf geladen: die Anzeigetafel hat keine Gewichtsklasse.\n\n"
                                  "Strg+K wählt einen Kampf aus");
    if (trim_rechts(m_param.matte).isEmpty())
        text += QStringLiteral(", oder in obitrack.ini unter [anzeige] die Matte (matte=) eintragen und ihr in der "
                               "Mattenbelegung eine Gewichtsklasse zuordnen.");
    else
        text += QStringLiteral(", oder der Matte \"") + trim_rechts(m_param.matte)
            + QStringLiteral("\" in der Mattenbelegung eine Gewichtsklasse zuordnen.");
    // Without a class, the message tells how to select a fight, with the wording depending on
    // whether a mat is configured.
    zeige_text(text, QStringLiteral("W"));
    return false;
}

void Anzeigetafel::klasse_setzen(const QString &ak, const QString &gewk)
{
    m_kampf.ak = ak;
    m_kampf.gewk = gewk;
    geaendert();
}

// Simple team mode: no result is written; a decided or timed-out fight is
// fought again with the last loaded fight's data.
void Anzeigetafel::neuer_kampf_teams_simple()
{
    if (quelle)
        quelle->reconnect();
    // Does nothing while a fight is undecided and still has time left.
    if (m_sieger == Seite::Keine && m_restzeit > 0)
        return;
    int zeit = m_kampfzeit;
    // The class rules are re-applied, which may change the fight time.
    if (quelle && !trim_rechts(m_kampf.ak).isEmpty()) {
        m_regeln = m_param.regeln;
        quelle->regeln_anwenden(m_kampf.ak, m_regeln, zeit);
    }
    KampfDaten k = m_kampf;
    k.kampfzeit = zeit;
    kampf_setzen(k);
    if (m_param.titel_auto)
        taste(Taste::Titel);
}

// ---- Event log --------------------------------------------------------------

void Anzeigetafel::ereignis_beginnen(const QString &text)
{
    // A nested call joins the outer action, so one key's changes stay one event.
    if (m_offenes_ereignis)
        return; // nested: the outer action collects the changes
    Ereignis e;
    e.text = text;
    e.sekunden = kampfzeit_verstrichen();
    e.sieger_vorher = m_sieger;
    m_offenes_ereignis = e;
}

void Anzeigetafel::ereignis_abschliessen()
{
    if (!m_offenes_ereignis)
        return;
    Ereignis e = *m_offenes_ereignis;
    m_offenes_ereignis.reset();
    e.sieger_nachher = m_sieger;
    // Events that changed no count and no winner are dropped.
    if (e.aenderungen.isEmpty() && e.sieger_nachher == e.sieger_vorher)
        return;
    // Numbers follow the last event's number, starting at 1 after the log is cleared.
    e.nr = m_ereignisse.isEmpty() ? 1 : m_ereignisse.constLast().nr + 1;
    m_ereignisse.append(e);
}

bool Anzeigetafel::zuruecknehmen(int nr)
{
    auto it = std::find_if(m_ereignisse.begin(), m_ereignisse.end(), [nr](const Ereignis &e) { return e.nr == nr; });
    if (it == m_ereignisse.end() || it->zurueckgenommen)
        return false;
    it->zurueckgenommen = true;
    const Ereignis e = *it;
    // Old values are restored newest change first, with a reverse protocol row for each. A change
    // from 1 to 2 writes a delta of -1. Scoring rules such as ending the fight are not re-run.
    for (auto a = e.aenderungen.crbegin(); a != e.aenderungen.crend(); ++a) {
        const int delta = a->alt - a->neu;
        switch (a->art) {
        case Ereignis::Art::Arzt:
            m_arzt[index(a->seite)] = a->alt;
            break;
        case Ereignis::Art::Punkte:
            m_punkte[index(a->seite)] = a->alt;
            protokoll({delta, punkte_code(a->seite), kampfzeit_verstrichen()});
            break;
        case Ereignis::Art::Shido:
            m_shido[index(a->seite)] = a->alt;
            m_hansoku[index(a->seite)] = false;
            if (m_regeln.punktemodus)
                protokoll({delta * punkte_strafcode, punkte_code(a->seite), kampfzeit_verstrichen()});
            else
                protokoll({delta, label_code(a->art, a->seite), kampfzeit_verstrichen()});
            break;
        case Ereignis::Art::Entscheidung:
            break;
        default:
            zaehler(a->art, a->seite) = a->alt;
            protokoll({delta, label_code(a->art, a->seite), kampfzeit_verstrichen()});
            break;
        }
    }
    // The event that decided the fight re-opens it.
    if (e.sieger_nachher != e.sieger_vorher && m_sieger == e.sieger_nachher) {
        oeffnen();
        zeigen_sieger(e.sieger_vorher); // the winner before it, if any, closes it again
    }
    geaendert();
    return true;
}

// ---- Key handler ------------------------------------------------------------

void Anzeigetafel::taste(Taste t)
{
    // Each group says whether the key is one of its own.
    if (!wertungstaste(t) && !uhrtaste(t) && !entscheidungstaste(t) && !kampftaste(t) && !fenstertaste(t))
        erweiterungstaste(t);
    // In point mode, after a modifier-less key, a side that reached max_punkte wins.
    if (m_regeln.punktemodus && ist_gruppe_ohne_umschalt(t))
        punkte_grenze();
    geaendert();
}

bool Anzeigetafel::wertungstaste(Taste t)
{
    using A = Ereignis::Art;
    struct Wertungstaste {
        Taste taste;
        A art;
        Seite seite;
        bool zurueck;
    };
    static constexpr Wertungstaste tasten[] = {
        {Taste::IpponB, A::Ippon, Seite::B, false},       {Taste::IpponW, A::Ippon, Seite::W, false},
        {Taste::WazaB, A::Waza, Seite::B, false},         {Taste::WazaW, A::Waza, Seite::W, false},
        {Taste::YukoB, A::Yuko, Seite::B, false},         {Taste::YukoW, A::Yuko, Seite::W, false},
        {Taste::ShidoB, A::Shido, Seite::B, false},       {Taste::ShidoW, A::Shido, Seite::W, false},
        {Taste::IpponBZurueck, A::Ippon, Seite::B, true}, {Taste::IpponWZurueck, A::Ippon, Seite::W, true},
        {Taste::WazaBZurueck, A::Waza, Seite::B, true},   {Taste::WazaWZurueck, A::Waza, Seite::W, true},
        {Taste::YukoBZurueck, A::Yuko, Seite::B, true},   {Taste::YukoWZurueck, A::Yuko, Seite::W, true},
        {Taste::ShidoBZurueck, A::Shido, Seite::B, true}, {Taste::ShidoWZurueck, A::Shido, Seite::W, true},
    };
    // Event texts name the sides by colour, swapped when blue is not on top.
    const QString b = m_param.blau_oben ? QStringLiteral("Blau") : QStringLiteral("Weiß");
    const QString w = m_param.blau_oben ? QStringLiteral("Weiß") : QStringLiteral("Blau");
    for (const Wertungstaste &x : tasten) {
        if (x.taste != t)
            continue;
        ereignis_beginnen((x.zurueck ? QStringLiteral("Korrektur ") : QString()) + art_name(x.art) + u' '
                          + (x.seite == Seite::B ? b : w));
        if (x.zurueck)
            zuruecknahme(x.art, x.seite);
        else if (x.art == A::Shido)
            shido_geben(x.seite);
        else
            wertung(x.art, x.seite);
        ereignis_abschliessen();
        return true;
    }
    if (t == Taste::HansokuB || t == Taste::HansokuW) {
        const Seite s = t == Taste::HansokuB ? Seite::B : Seite::W;
        ereignis_beginnen(QStringLiteral("Hansoku-make ") + (s == Seite::B ? b : w));
        hansoku(s);
        ereignis_abschliessen();
        return true;
    }
    return false;
}

bool Anzeigetafel::uhrtaste(Taste t)
{
    switch (t) {
    case Taste::Uhr:
        schalten_stoppuhr();
        return true;
    case Taste::HaltegriffB:
    case Taste::HaltegriffW: {
        const Seite s = t == Taste::HaltegriffB ? Seite::B : Seite::W;
        if (m_hg_seite == Seite::Keine)
            setze_haltegriff(s);
        else
            aendern_haltegriff(s);
        return true;
    }
    case Taste::HaltegriffStop:
        ereignis_beginnen(QStringLiteral("Toketa"));
        haltegriff_loesen();
        ereignis_abschliessen();
        return true;
    case Taste::HaltegriffReset:
        reset_haltegriff();
        return true;
    case Taste::ZeitPlus:
        ++m_restzeit;
        // Both time keys clamp through schreiben_zeit, so in regular time the time stays at 0 when
        // it is already there.
        schreiben_zeit();
        return true;
    case Taste::ZeitMinus:
        --m_restzeit;
        schreiben_zeit();
        return true;
    case Taste::HaltegriffPlus:
    case Taste::HaltegriffMinus:
        // Without a running hold-down the figures change but score nothing.
        ereignis_beginnen(QStringLiteral("Osaekomi-Korrektur"));
        schreiben_zeit_hg(t == Taste::HaltegriffPlus, m_hg_seite != Seite::Keine && !m_hg_vergeben);
        // A corrected figure starts its next second from a whole second.
        m_hg_rest_ms = 0;
        ereignis_abschliessen();
        return true;
    case Taste::GoldenScore:
        golden_score_starten();
        return true;
    default:
        return false;
    }
}

bool Anzeigetafel::entscheidungstaste(Taste t)
{
    switch (t) {
    case Taste::Oeffnen:
        oeffnen();
        return true;
    case Taste::SiegerB:
        zeigen_sieger(Seite::B);
        return true;
    case Taste::SiegerW:
        zeigen_sieger(Seite::W);
        return true;
    case Taste::SiegerKeiner:
        zeigen_sieger(Seite::Keine);
        return true;
    case Taste::Korrektur:
        // Undoes the newest event that has not yet been undone.
        for (auto it = m_ereignisse.crbegin(); it != m_ereignisse.crend(); ++it) {
            if (!it->zurueckgenommen) {
                zuruecknehmen(it->nr);
                break;
            }
        }
        return true;
    default:
        return false;
    }
}

bool Anzeigetafel::kampftaste(Taste t)
{
    switch (t) {
    case Taste::NaechsterKampf:
        if (klasse_bereit())
            neuer_kampf(true, true);
        return true;
    case Taste::ErgebnisSchreiben:
        // Writing a result needs a weight class.
        if (!trim_rechts(m_kampf.gewk).isEmpty())
            neuer_kampf(false, true);
        return true;
    case Taste::KampfWaehlen:
        if (m_param.teams_simple)
            neuer_kampf_teams_simple();
        else
            neuer_kampf(true, false);
        return true;
    default:
        return false;
    }
}

bool Anzeigetafel::fenstertaste(Taste t)
{
    switch (t) {
    case Taste::Signal:
        signal();
        return true;
    case Taste::Titel:
        // The title shows only when B has a name and the clock has not moved.
        if (!name(Seite::B).isEmpty() && m_restzeit == m_kampfzeit)
            fenster(Fensteraktion::Titel);
        return true;
    case Taste::OverlayAn:
        fenster(Fensteraktion::OverlayAn);
        return true;
    case Taste::OverlayAus:
        fenster(Fensteraktion::OverlayAus);
        return true;
    case Taste::Steuerung:
        fenster(Fensteraktion::Steuerung);
        return true;
    case Taste::Info:
        fenster(Fensteraktion::Info);
        return true;
    case Taste::Ereignisse:
        fenster(Fensteraktion::Ereignisse);
        return true;
    case Taste::Zuschauer:
        fenster(Fensteraktion::Zuschauer);
        return true;
    default:
        return false;
    }
}

bool Anzeigetafel::erweiterungstaste(Taste t)
{
    switch (t) {
    case Taste::KreuzB:
        // Each press advances the cross count: 0, 1, 2, then back to 0.
        setzen_verletzungskreuz(Seite::B, 1);
        return true;
    case Taste::KreuzW:
        setzen_verletzungskreuz(Seite::W, 1);
        return true;
    case Taste::FusenB:
        fusen_schalten(Seite::B);
        return true;
    case Taste::FusenW:
        fusen_schalten(Seite::W);
        return true;
    case Taste::ArztB:
        arzt_besuch(Seite::B, 1);
        return true;
    case Taste::ArztW:
        arzt_besuch(Seite::W, 1);
        return true;
    case Taste::ArztBZurueck:
        arzt_besuch(Seite::B, -1);
        return true;
    case Taste::ArztWZurueck:
        arzt_besuch(Seite::W, -1);
        return true;
    default:
        return false;
    }
}

void Anzeigetafel::signal()
{
    // All callbacks are optional; without one, the call does nothing.
    if (bei_signal)
        bei_signal();
}

void Anzeigetafel::fenster(Fensteraktion a)
{
    if (bei_fenster)
        bei_fenster(a);
}

void Anzeigetafel::geaendert()
{
    if (bei_aenderung)
        bei_aenderung();
}

void Anzeigetafel::protokoll(const ProtokollEintrag &p)
{
    // Every row goes to the callback; it is stored through quelle only if protocols are enabled.
    if (bei_protokoll)
        bei_protokoll(p);
    // Rows belong to a bout: none while no fight is loaded.
    if (quelle && m_param.protokoll && m_kampf.lpos > 0) {
        KampfErgebnis k;
        k.ak = m_kampf.ak;
        k.gewk = m_kampf.gewk;
        k.lpos = m_kampf.lpos;
        k.kampf_id = m_kampf.id;
        quelle->protokoll_schreiben(k, p);
    }
}

} // namespace obi
