/*
 * Loads the next bout for a scoreboard from the competition database and carries its protocol rows
 * and its result back into the list. This happens either on the caller's connection or through a
 * background database worker that is given a deadline of m_frist. The free functions check a
 * selection, read bouts, age-class values and mat assignments, and build protocol texts.
 * AnzeigeLaden picks the direct call when no worker is set and the worker call otherwise. Results
 * are entered in an Ergebnisjournal first and reach the list through abgleichen runs, which a
 * timer repeats. The current fight, set by kampf_beginnen, ties protocol rows, their failures and
 * the result together, so rows that failed or are still unconfirmed travel inside the result's
 * journal entry.
 */
#include "scoreboard/anzeigeladen.h"

#include "competition/kampf_lesen.h"
#include "competition/positionen.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/datenbankarbeiter.h"
#include "core/meldungen.h"
#include "setup/klassenpruefung.h"

#include <QTimer>
#include <QUuid>

#include <array>
#include <cstdlib>
#include <vector>

namespace obi {

namespace {

// A random UUID as text without braces, used both as the id of a loaded fight and as the id of a
// result's journal entry.
QString neue_id()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool verbindung_da()
{
    Tdm *d = Tdm::instanz();
    // The connected flag alone is not trusted: a trivial query must also return a valid value, so
    // a dropped link counts as no connection.
    return d && d->verbunden() && d->einzelwert(QStringLiteral("select 1")).isValid();
}

// A failed reading: the connection is gone (19909) or the statement failed (19902).
void lesefehler_melden()
{
    zeige_meldung(verbindung_da() ? 19902 : 19909);
}

QString name_text(const QVariant &name, const QVariant &vorname)
{
    // Builds "Name, Vorname"; the separator is added even when either part is empty.
    return name.toString() + QStringLiteral(", ") + vorname.toString();
}

} // namespace

// Builds the protocol text for one score change, with the colour taken relative to blau_oben.
// Example: code "b", change 2 and blau_oben true give side 'B' and "2 Punkte ", so the text is "2
// Punkte für blau ". Any change of zero or below gives the "Rücknahme: " form instead.
QString protokoll_text(int aenderung, const QString &code, bool blau_oben)
{
    QString art;
    QChar seite;
    if (code.size() == 1) {
        // Points mode: the side letter alone; ±47 is a penalty.
        seite = code.at(0).toUpper();
        // Only the magnitude counts, so +3 and -3 both print "3 Punkte "; a magnitude equal to
        // punkte_strafcode is written as a penalty.
        art = std::abs(aenderung) == punkte_strafcode
            ? QStringLiteral("Bestrafung ")
            : QString::number(std::abs(aenderung)) + QStringLiteral(" Punkte ");
    } else {
        const QString gross = code.toUpper();
        // In longer codes the side letter sits at index 6; a code shorter than seven characters is
        // taken as side 'W'.
        seite = gross.size() > 6 ? gross.at(6) : QChar(u'W');
        // Index 4 picks the kind of score. A code of five characters or fewer switches on 0, and
        // so does any unlisted letter, which makes it a penalty.
        switch (gross.size() > 4 ? gross.at(4).unicode() : 0) {
        case u'I':
            art = QStringLiteral("Ippon ");
            break;
        case u'W':
            art = QStringLiteral("Wazaari ");
            break;
        case u'Y':
            art = QStringLiteral("Yuko ");
            break;
        default:
            art = QStringLiteral("Bestrafung ");
            break;
        }
    }
    const bool b = seite == u'B';
    // "blau" when the side is B and blau_oben is true, or when the side is not B and blau_oben is
    // false. For example, side B with blau_oben false gives "weiss ".
    const QString farbe = b == blau_oben ? QStringLiteral("blau ") : QStringLiteral("weiss ");
    if (aenderung > 0)
        return art + QStringLiteral("für ") + farbe;
    return QStringLiteral("Rücknahme: ") + art + farbe;
}

// ---- Age class, protocol rows (for the caller's connection or the worker's) ------------

std::optional<AkWerte> ak_werte_lesen(int wk, const QString &ak)
{
    // Reads the nine columns of the age class. Returns nullopt when the query fails, when no row
    // matches, or when a second row makes the class ambiguous.
    auto q = dm().abfrage(QStringLiteral("select AKKATI, AKGSTI, AKWAZA, AKYUKO, AK2WAZ, AKMSHD, AKRSTR, AKHGTM, "
                                         "AKHTG2 from klassen where AKWKNR = ? and AKAKID = ?"),
                          {wk, ak});
    if (!q || !q->next())
        return std::nullopt;
    AkWerte w;
    w.kampfzeit = q->value(0).toInt();
    w.golden_score = q->value(1).toInt();
    w.waza = q->value(2).toInt();
    w.yuko = q->value(3).toInt();
    w.zwei_waza = q->value(4).toInt();
    w.max_shido = q->value(5).toInt();
    w.strafen = q->value(6).toString();
    w.haltegriff = q->value(7).toInt();
    w.haltegriff_waza = q->value(8).toInt();
    if (q->next())
        return std::nullopt;
    return w;
}

// Only values inside their ranges change r; anything else keeps what r already holds. Example:
// max_shido 12 is ignored, and haltegriff 20 with haltegriff_waza 25 ends with both hold-down
// times at 20.
void ak_werte_anwenden(const AkWerte &w, Regeln &r)
{
    r.ohne_waza = w.waza == 1;
    r.ohne_yuko = w.yuko == 1;
    r.waza2ippon = w.zwei_waza == 1;
    if (w.max_shido >= 2 && w.max_shido <= 9)
        r.max_shido = w.max_shido;
    // The lookup key "X" (take the INI's value) is no number.
    bool ist_zahl = false;
    // The text is trimmed before parsing, and only 0, 1 or 2 are taken.
    if (const int n = w.strafen.trimmed().toInt(&ist_zahl); ist_zahl && n >= 0 && n <= 2)
        r.strafen_relevanz = n;
    if (w.haltegriff >= 10 && w.haltegriff <= 60)
        r.haltegriff_ippon = w.haltegriff;
    if (w.haltegriff_waza >= 10 && w.haltegriff_waza <= 60)
        r.haltegriff_waza = w.haltegriff_waza;
    // Keeps the waza-ari hold-down time nonzero and no longer than the ippon time; a value of 0
    // falls back to the ippon time.
    if (r.haltegriff_waza == 0 || r.haltegriff_waza > r.haltegriff_ippon)
        r.haltegriff_waza = r.haltegriff_ippon;
}

void regelwerk_ueber_klasse(const QString &regelwerk, Regeln &r)
{
    // A blank rule set name leaves r as the age class made it. The set is applied to a copy, so
    // when regelwerk_anwenden fails r stays untouched.
    if (regelwerk.trimmed().isEmpty())
        return;
    // A named rule set fixes the counted rules. It scores waza-ari and yuko
    // (by key and by hold-down), so both are shown whatever an age class set
    // up the older way hides: a score that decides must be on the board.
    Regeln fest = r;
    if (regelwerk_anwenden(regelwerk, fest)) {
        fest.ohne_waza = false;
        fest.ohne_yuko = false;
        r = fest;
    }
}

bool protokollzeile_schreiben(int wk, const QString &ak, const QString &gewk, int lpos, const ProtokollZeile &z)
{
    // WPSTAT is always 0 and the text goes through sql_maskieren. The return value is
    // Execute_SQL's, which the callers use to decide whether the fight's protocol moves to the
    // journal.
    return dm().Execute_SQL(QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, "
                                           "WPAKTI, WPSTAT) values (?, ?, ?, ?, ?, ?, ?, 0)"),
                            {wk, ak, gewk, lpos, z.sekunden, sql_maskieren(z.text), z.aktion});
}

// ---- Reading for the board (the caller's connection or the worker's) ------------------------

struct AnzeigeLaden::Geladen {
    // When false, the reasons are in verbunden and in meldungen, and kampf stays empty.
    bool gueltig = false; // the checks passed
    // Changed only when the selection checks fail, so that the caller can tell a lost database
    // from bad input.
    bool verbunden = true;
    std::optional<KampfDaten> kampf;
    bool keiner = false; // no bout left (305)
    std::optional<AkWerte> werte; // the fight's age class
    // Set only by a read with vorab; it lets protocol deletion be skipped once for this bout.
    bool protokoll_geloescht = false;
    // Messages raised while the worker read; they are shown on the caller's side.
    QVector<Meldungssammler::Meldung> meldungen;
};

namespace {

using Feld = AnzeigeLaden::Feld;

// Checks a selection in a fixed order: age class, weight class, list rows, bout number. It returns
// the first field that fails, or Feld::keins. ak, gewk and lpos are trimmed on the right in place,
// so the caller sees the trimmed values.
Feld eingabe_pruefen(int wk, QString &ak, QString &gewk, QString &lpos, bool melden, Auswahlhilfe *hilfe)
{
    Tdm &db = dm();
    ak = trim_rechts(ak);
    // The selection help is passed only when messages are wanted.
    if (ak.isEmpty() || !pruefen_altersklasse(db, wk, ak, melden ? hilfe : nullptr)) {
        if (melden)
            zeige_meldung(31002);
        return Feld::altersklasse;
    }
    gewk = trim_rechts(gewk);
    if (gewk.isEmpty() || !pruefen_gewichtsklasse(db, wk, ak, gewk, melden ? hilfe : nullptr)) {
        if (melden)
            zeige_meldung(31003);
        return Feld::gewichtsklasse;
    }
    // A weight class that exists but has no list rows is reported as a weight-class failure.
    if (db.anzahl_Saetze(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?"),
                         {wk, ak, gewk})
        == 0) {
        if (melden)
            zeige_meldung(3004);
        return Feld::gewichtsklasse;
    }
    lpos = trim_rechts(lpos);
    bool zahl = false;
    // Text that is not a number, such as "abc", fails at the bout field. "0" passes, as a request
    // for the next bout.
    const int nummer = lpos.trimmed().toInt(&zahl);
    if (!zahl) {
        if (melden)
            zeige_meldung(21004);
        return Feld::kampf;
    }
    if (nummer == 0)
        return Feld::keins;
    // A specific bout must exist exactly once and still be pending.
    if (db.anzahl_Saetze(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                                        "and WLLPOS = ? and WLSTAT = ?"),
                         {wk, ak, gewk, nummer, status_zahl(Kampfstatus::anstehend)})
        != 1) {
        zeige_meldung(31047);
        return Feld::kampf;
    }
    return Feld::keins;
}

// Everything laden_lesen needs, copied by value into the worker's job so the read never touches
// AnzeigeLaden.
struct Suche {
    int wk = 0;
    QString matte, ak, gewk;
    // 0 means the next pending bout, chosen by the mat's filter.
    int nummer = 0;
    QVector<int> wartend; // bouts whose result waits in the journal
};

// The bout to load: the first pending bout in WLSORT order that the mat's
// filter allows (or bout nummer), never one whose result waits in the
// journal. With vorab also what loading it needs besides: the age class's
// values, and its old protocol rows deleted.
AnzeigeLaden::Geladen laden_lesen(const Suche &s, bool vorab)
{
    AnzeigeLaden::Geladen g;
    QString ak = s.ak;
    QString gewk = s.gewk;
    QString lpos = QString::number(s.nummer);
    // Checked silently; messages come only from the steps below.
    if (eingabe_pruefen(s.wk, ak, gewk, lpos, false, nullptr) != Feld::keins) {
        g.verbunden = verbindung_da();
        return g;
    }
    g.gueltig = true;
    Tdm &db = dm();
    QString filter;
    // The mat's bout filter applies only to the automatic choice, and only when exactly one
    // assignment row matches this mat and class.
    if (s.nummer <= 0) {
        const auto filtertexte = db.textspalte(QStringLiteral("select MBKMPF from matten_belegung where MBWKNR = ? and "
                                                              "MBMATT = ? and MBAKID = ? and MBGEWK = ?"),
                                               {s.wk, s.matte, ak, gewk});
        if (filtertexte && filtertexte->size() == 1)
            filter = kampf_filter(trim_rechts(filtertexte->first()));
    }
    QString sql
        = QStringLiteral("select WLLPOS, WLLTYP, WLBLAU, WLWEIS, STNAME_blau, STVNAM_blau, VENAME_blau, "
                         "VEVERB_blau, STNAME_weiss, STVNAM_weiss, VENAME_weiss, VEVERB_weiss "
                         "from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLSTAT = ?");
    QVariantList werte {s.wk, ak, gewk, status_zahl(Kampfstatus::anstehend)};
    if (s.nummer > 0) {
        sql += QStringLiteral(" and WLLPOS = ?");
        werte << s.nummer;
    }
    sql += filter;
    // A bout whose result waits in the journal is not fought again.
    for (const int pos : s.wartend) {
        sql += QStringLiteral(" and WLLPOS <> ?");
        werte << pos;
    }
    // Bouts are ordered by WLSORT, with WLLPOS breaking ties, and only the first row is used.
    auto q = db.abfrage(sql + QStringLiteral(" order by WLSORT, WLLPOS"), werte);
    if (!q) {
        lesefehler_melden();
        return g;
    }
    // When nothing is found and the requested number is one that waits in the journal, that is
    // explained instead of showing message 305.
    if (!q->next()) {
        g.keiner = true;
        if (s.nummer > 0 && s.wartend.contains(s.nummer))
            zeige_text(QStringLiteral("Das Ergebnis von Kampf ") + QString::number(s.nummer)
                           + QStringLiteral(" ist noch nicht gespeichert (\"nicht gespeichert\" an der Anzeigetafel)."),
                       QStringLiteral("W"));
        else
            zeige_meldung(305);
        return g;
    }
    KampfDaten k;
    k.ak = ak;
    k.gewk = gewk;
    k.lpos = q->value(0).toInt();
    const QString ltyp = q->value(1).toString();
    // A null start number becomes kUnbekannt, so anzeige_in_liste later reads the pair from the
    // list.
    k.stnr_b = q->value(2).isNull() ? kUnbekannt : q->value(2).toInt();
    k.stnr_w = q->value(3).isNull() ? kUnbekannt : q->value(3).toInt();
    k.name_b = name_text(q->value(4), q->value(5));
    k.verein_b = q->value(6).toString() + u'/' + q->value(7).toString();
    k.name_w = name_text(q->value(8), q->value(9));
    k.verein_w = q->value(10).toString() + u'/' + q->value(11).toString();
    // Ends the first query before the further reads on the same database object.
    q.reset();
    const auto texte
        = db.textspalte(QStringLiteral("select LDTEXT from listdef where LDLTYP = ? and LDLPOS = ?"), {ltyp, k.lpos});
    // A text is taken only when exactly one listdef row matches; otherwise it is empty.
    k.text = texte && texte->size() == 1 ? texte->first() : QString();
    g.werte = ak_werte_lesen(s.wk, ak);
    // If the class values cannot be read, the fight time is 0.
    k.kampfzeit = g.werte ? g.werte->kampfzeit : 0;
    // Each load gets a new id, so loading the same bout twice gives two ids. Protocol callbacks
    // and results match the current fight by this id.
    k.id = neue_id();
    // Only the worker path deletes here; kampf_laden records this in m_vorab_geloescht so that
    // protokoll_loeschen skips it once.
    if (vorab)
        g.protokoll_geloescht = loeschen_protokoll(s.wk, ak, gewk, k.lpos);
    g.kampf = k;
    return g;
}

// Returns the class only when exactly one assignment row matches the mat; none, several or a read
// error all give nullopt.
std::optional<std::pair<QString, QString>> zuordnung_lesen(int wk, const QString &matte)
{
    auto q = dm().abfrage(QStringLiteral("select MBAKID, MBGEWK from matten_belegung where MBWKNR = ? and MBMATT = ?"),
                          {wk, trim_rechts(matte)});
    if (!q || !q->next())
        return std::nullopt;
    std::pair<QString, QString> klasse {q->value(0).toString(), q->value(1).toString()};
    if (q->next())
        return std::nullopt;
    return klasse;
}

// The active assignments of a mat (age class, weight class, bout filter);
// nullopt on a read error.
using Zuordnungen = std::vector<std::array<QString, 3>>;
std::optional<Zuordnungen> aktive_zuordnungen(int wk, const QString &matte)
{
    // Only assignments with MBAKTV = 1 count. With no rows the vector is empty, which is different
    // from nullopt.
    auto q = dm().abfrage(QStringLiteral("select MBAKID, MBGEWK, MBKMPF from matten_belegung where MBWKNR = ? and "
                                         "MBMATT = ? and MBAKTV = 1"),
                          {wk, matte});
    if (!q)
        return std::nullopt;
    Zuordnungen z;
    while (q->next())
        z.push_back({q->value(0).toString(), q->value(1).toString(), q->value(2).toString()});
    return z;
}

// The last decided bout (or an empty row) and up to three pending ones.
QVector<KaempfeZeile> kaempfe_lesen(int wk, const QString &ak, const QString &gewk, const QString &filter)
{
    Tdm &db = dm();
    QVector<KaempfeZeile> zeilen;
    const QString spalten = QStringLiteral("select WLLPOS, STNAME_blau, STVNAM_blau, STNAME_weiss, STVNAM_weiss, "
                                           "WLWRTG, WLZEIT, WLBLAU, WLSTNR from v_wkliste_kaempfe where WLWKNR = ? "
                                           "and WLAKID = ? and WLGEWK = ? ");
    // For a decided row, the rating goes on the left when WLBLAU equals WLSTNR and on the right
    // otherwise. Example: rating "10" with equal values gives "10 : 0".
    auto zeile = [](const QSqlQuery &z, bool entschieden) {
        KaempfeZeile k;
        k.nr = z.value(0).toString();
        k.name1 = name_text(z.value(1), z.value(2));
        k.name2 = name_text(z.value(3), z.value(4));
        if (entschieden) {
            const QString wertung = z.value(5).toString();
            k.ergebnis = z.value(7).toInt() == z.value(8).toInt() ? wertung + QStringLiteral(" : 0")
                                                                  : QStringLiteral("0 : ") + wertung;
            k.zeit = z.value(6).toString();
        }
        return k;
    };
    // The highest decided position whose two fighters are both set and that is not marked WLDEL =
    // 1.
    auto letzter = db.abfrage(spalten
                                  + QStringLiteral(" and WLBLAU > 0 and WLWEIS > 0 and coalesce(WLDEL, 0) <> 1 "
                                                   "and WLSTAT = ? ")
                                  + filter + QStringLiteral(" order by WLLPOS desc"),
                              {wk, ak, gewk, status_zahl(Kampfstatus::entschieden)});
    // An empty row keeps the first slot for the last decided bout even when there is none, so
    // pending bouts always start at the second slot.
    zeilen.append(letzter && letzter->next() ? zeile(*letzter, true) : KaempfeZeile {});
    letzter.reset();
    auto naechste
        = db.abfrage(spalten + QStringLiteral(" and WLSTAT = ? ") + filter + QStringLiteral(" order by WLLPOS"),
                     {wk, ak, gewk, status_zahl(Kampfstatus::anstehend)});
    // Stops at four rows in total: the first slot plus up to three pending bouts.
    while (naechste && naechste->next() && zeilen.size() < 4)
        zeilen.append(zeile(*naechste, false));
    return zeilen;
}

// The fighters of a bout as the list holds them: nullopt when the database
// cannot be read, an empty inner optional unless exactly one row exists.
std::optional<std::optional<std::pair<int, int>>> paar_lesen(int wk, const QString &ak, const QString &gewk, int lpos)
{
    // Three outcomes: outer nullopt when the query fails, an empty inner optional for no row or
    // several rows, and otherwise the WLBLAU/WLWEIS pair.
    auto q = dm().abfrage(QStringLiteral("select WLBLAU, WLWEIS from wk_liste where WLWKNR = ? and WLAKID = ? and "
                                         "WLGEWK = ? and WLLPOS = ?"),
                          {wk, ak, gewk, lpos});
    if (!q)
        return std::nullopt;
    if (!q->next())
        return std::optional<std::pair<int, int>> {};
    const std::pair<int, int> paar {q->value(0).toInt(), q->value(1).toInt()};
    if (q->next())
        return std::optional<std::pair<int, int>> {};
    return std::optional<std::pair<int, int>> {paar};
}

} // namespace

// ---- AnzeigeLaden ---------------------------------------------------------------------------

AnzeigeLaden::AnzeigeLaden(int wk, const QString &journalpfad)
    : m_wk(wk)
    , m_protokoll_an(ini_lesen(QStringLiteral("control"), QStringLiteral("log")) != u"0")
    , m_journal(std::make_shared<Ergebnisjournal>(journalpfad))
{
    // The mat is trimmed like in setze_parameter. Any "log" value other than "0" turns protocol
    // writing on.
    const AnzeigeParameter p = param_aus_ini(false);
    m_matte = trim_rechts(p.matte);
    m_blau_oben = p.blau_oben;
    m_regelwerk = p.regelwerk;
}

// The timer goes first because its timeout job captures this and could otherwise start another run
// on a worker about to be destroyed.
AnzeigeLaden::~AnzeigeLaden()
{
    // The worker first: its answers point here.
    m_wiederholung.reset();
    m_arbeiter.reset();
}

// Builds a worker from the settings of the Tdm instance; with no instance nothing changes.
void AnzeigeLaden::mit_arbeiter()
{
    if (Tdm *d = Tdm::instanz())
        mit_arbeiter(std::make_unique<Datenbankarbeiter>(d->einstellungen()));
}

// Replacing the worker drops the old timer first. A null worker leaves direct mode with no timer
// and no retries.
void AnzeigeLaden::mit_arbeiter(std::unique_ptr<Datenbankarbeiter> arbeiter)
{
    m_wiederholung.reset();
    m_arbeiter = std::move(arbeiter);
    if (!m_arbeiter)
        return;
    // What waits is tried again every few seconds, so a result stored later
    // reaches the list as soon as the database answers, with nobody pressing
    // anything.
    m_wiederholung = std::make_unique<QTimer>();
    // 5000 ms between tries.
    m_wiederholung->setInterval(5000);
    QObject::connect(m_wiederholung.get(), &QTimer::timeout, [this] {
        // No new run while one is under way. m_ohne_verbindung is passed as neu_verbinden, so
        // after a run that found no connection the next try reconnects first.
        if (!m_abgleich_laeuft && nicht_gespeichert() > 0)
            abgleichen_anstossen(m_ohne_verbindung);
    });
    m_wiederholung->start();
    // Entries left from an earlier session start a run at once.
    if (nicht_gespeichert() > 0)
        abgleichen_anstossen(false);
}

void AnzeigeLaden::setze_parameter(const AnzeigeParameter &p)
{
    m_matte = trim_rechts(p.matte);
    m_blau_oben = p.blau_oben;
    m_regelwerk = p.regelwerk;
}

// Shown only once; reconnect() clears m_verbindung_gemeldet so a later loss is reported again.
void AnzeigeLaden::keine_antwort()
{
    if (m_verbindung_gemeldet)
        return;
    m_verbindung_gemeldet = true;
    zeige_text(meldungs_anzeige(19909)
                   + QStringLiteral("\n\nDie Datenbank antwortet nicht. Ergebnisse werden auf diesem Rechner "
                                    "gesichert und gespeichert, sobald sie wieder antwortet."),
               QStringLiteral("F"));
}

// ---- Selection --------------------------------------------------------------------------

AnzeigeLaden::Feld AnzeigeLaden::pruefen_eingabe(QString &ak, QString &gewk, QString &lpos, bool melden,
                                                 Auswahlhilfe *hilfe)
{
    // Always runs on the caller's connection, even when a worker is set.
    return eingabe_pruefen(m_wk, ak, gewk, lpos, melden, hilfe);
}

// Positions of open result entries for this competition, age class and weight class; protocol
// entries do not count.
QVector<int> AnzeigeLaden::wartende_kaempfe(const QString &ak, const QString &gewk) const
{
    QVector<int> pos;
    for (const JournalEintrag &e : m_journal->offene())
        if (e.art == JournalEintrag::Art::Ergebnis && e.wk == m_wk && e.ak == ak && e.gewk == gewk)
            pos.append(e.lpos);
    return pos;
}

// The connection message appears only when the checks failed, the connection was found gone, and
// no earlier message was shown.
std::optional<KampfDaten> AnzeigeLaden::geladen_melden(const Geladen &g)
{
    if (!g.gueltig && !m_verbindung_gemeldet && !g.verbunden) {
        // Not a fight that failed the checks: the database is gone.
        m_verbindung_gemeldet = true;
        zeige_meldung(19909);
    }
    return g.kampf;
}

// A negative number is treated as 0, the automatic choice. With a worker, the read also fetches
// class values and deletes old rows ahead of time; if the deadline passes, the user gets the
// no-answer message and nullopt.
std::optional<KampfDaten> AnzeigeLaden::kampf_laden(const QString &ak, const QString &gewk, int nummer)
{
    Suche s;
    s.wk = m_wk;
    s.matte = m_matte;
    s.ak = trim_rechts(ak);
    s.gewk = trim_rechts(gewk);
    s.nummer = qMax(0, nummer);
    s.wartend = wartende_kaempfe(s.ak, s.gewk);
    if (!m_arbeiter)
        return geladen_melden(laden_lesen(s, false));
    const auto g = m_arbeiter->warten<Geladen>(
        [s] {
            // The collector lives for the whole read, and what it gathered is returned with the
            // result so it can be shown on the caller's side.
            Meldungssammler sammler;
            Geladen gelesen = laden_lesen(s, true);
            gelesen.meldungen = sammler.abholen();
            return gelesen;
        },
        m_frist);
    if (!g) {
        keine_antwort();
        return std::nullopt;
    }
    meldungen_zeigen(g->meldungen);
    if (g->kampf) {
        // Stored even when the class values are nullopt, so regeln_anwenden neither reads them
        // again nor skips the class message. This replaces any earlier pre-read.
        m_vorab_werte.emplace(g->kampf->ak, g->werte);
        m_vorab_geloescht = g->protokoll_geloescht ? g->kampf->lpos : 0;
    }
    return geladen_melden(*g);
}

// ---- Age class, mat, bout text ------------------------------------------------------------

int AnzeigeLaden::get_kampfzeit(const QString &ak, bool golden_score)
{
    // Read on the caller's connection; 0 when the class cannot be read or is ambiguous.
    const auto w = ak_werte_lesen(m_wk, ak);
    return w ? (golden_score ? w->golden_score : w->kampfzeit) : 0;
}

// On an unreadable or ambiguous class, message 3016 is shown and r is left as it was.
bool AnzeigeLaden::changeParameterAK(const QString &ak, Regeln &r)
{
    const auto w = ak_werte_lesen(m_wk, ak);
    if (!w) {
        zeige_meldung(3016);
        return false;
    }
    ak_werte_anwenden(*w, r);
    return true;
}

// With a worker, a timeout also gives nullopt, after the no-answer message. That cannot be told
// apart from no assignment or several assignments.
std::optional<std::pair<QString, QString>> AnzeigeLaden::lesen_zuordnung_matte_gewk(const QString &matte)
{
    if (!m_arbeiter)
        return zuordnung_lesen(m_wk, matte);
    const int wk = m_wk;
    const auto z = m_arbeiter->warten<std::optional<std::pair<QString, QString>>>(
        [wk, matte] { return zuordnung_lesen(wk, matte); }, m_frist);
    if (!z) {
        keine_antwort();
        return std::nullopt;
    }
    return *z;
}

QString AnzeigeLaden::get_kampftext(int lpos, const QString &ltyp)
{
    // Same rule as the bout load: a text only when exactly one listdef row matches.
    const auto texte
        = dm().textspalte(QStringLiteral("select LDTEXT from listdef where LDLTYP = ? and LDLPOS = ?"), {ltyp, lpos});
    return texte && texte->size() == 1 ? texte->first() : QString();
}

// ---- Protocol -----------------------------------------------------------------------------

bool AnzeigeLaden::schreiben_protokoll(const QString &ak, const QString &gewk, int aenderung, const QString &code,
                                       int sekunden, int lpos)
{
    // With protocol writing off, this counts as success.
    if (!m_protokoll_an)
        return true;
    const SqlFelder felder {
        {QStringLiteral("WPWKNR"), QStringLiteral("N"), QString::number(m_wk)},
        {QStringLiteral("WPAKID"), QStringLiteral("T"), ak},
        {QStringLiteral("WPGEWK"), QStringLiteral("T"), gewk},
        {QStringLiteral("WPLPOS"), QStringLiteral("N"), QString::number(lpos)},
        {QStringLiteral("WPZEIT"), QStringLiteral("N"), QString::number(sekunden)},
        {QStringLiteral("WPTEXT"), QStringLiteral("T"), protokoll_text(aenderung, code, m_blau_oben)},
        {QStringLiteral("WPAKTI"), QStringLiteral("T"), QString::number(aenderung)},
        {QStringLiteral("WPSTAT"), QStringLiteral("N"), QStringLiteral("0")},
    };
    const SqlTeil teil = sql_einfuegeliste(felder, int(felder.size()));
    return dm().Execute_SQL(QStringLiteral("insert into wk_protokoll ") + teil.text, teil.werte);
}

bool AnzeigeLaden::loeschen_protokoll(const QString &ak, const QString &gewk, int lpos)
{
    // Qualified so that the namespace function taking the competition number is called rather than
    // this member.
    return obi::loeschen_protokoll(m_wk, ak, gewk, lpos);
}

// Fills the fields that result and protocol entries share; callers set art, id and the rest.
JournalEintrag AnzeigeLaden::eintrag_fuer(const KampfDaten &k) const
{
    JournalEintrag e;
    e.kampf_id = k.id;
    e.erfasst = QDateTime::currentDateTime();
    e.matte = m_matte;
    e.wk = m_wk;
    e.ak = k.ak;
    e.gewk = k.gewk;
    e.lpos = k.lpos;
    e.blau = k.stnr_b;
    e.weis = k.stnr_w;
    e.name_blau = k.name_b;
    e.name_weiss = k.name_w;
    return e;
}

void AnzeigeLaden::protokoll_in_journal()
{
    // From the first row that could not be written the fight's whole
    // protocol waits in the journal and replaces the bout's rows later.
    JournalEintrag e = eintrag_fuer(m_kampf);
    // The entry id is the fight id, and each call carries all rows collected so far, not just the
    // newest one.
    e.art = JournalEintrag::Art::Protokoll;
    e.id = m_kampf.id;
    e.protokoll = m_zeilen;
    m_journal->eintragen(e);
    journal_geaendert();
}

// Rows are collected in m_zeilen only for the current fight. Once m_protokoll_offen is set, each
// further row sends the whole protocol to the journal instead of the database. A row for another
// fight is sent once, and its failure is dropped.
void AnzeigeLaden::protokoll_schreiben(const KampfErgebnis &kampf, const ProtokollEintrag &p)
{
    // Protocol off, or a bout without a position: nothing is written or collected.
    if (!m_protokoll_an || kampf.lpos <= 0)
        return;
    const bool dieser = !m_kampf.id.isEmpty() && kampf.kampf_id == m_kampf.id;
    const ProtokollZeile z {p.sekunden, protokoll_text(p.aenderung, p.code, m_blau_oben), QString::number(p.aenderung)};
    if (dieser)
        m_zeilen.append(z);
    if (dieser && m_protokoll_offen) {
        protokoll_in_journal();
        return;
    }
    if (!m_arbeiter) {
        // Direct mode: a failed row of the current fight switches the fight's protocol to the
        // journal from here on.
        if (protokollzeile_schreiben(m_wk, kampf.ak, kampf.gewk, kampf.lpos, z) || !dieser)
            return;
        m_protokoll_offen = true;
        protokoll_in_journal();
        return;
    }
    // In the background: a score key never waits for the database.
    if (dieser)
        ++m_unbestaetigt;
    const int wk = m_wk;
    const QString id = kampf.kampf_id;
    m_arbeiter->auftrag<bool>(
        [wk, kampf, z] { return protokollzeile_schreiben(wk, kampf.ak, kampf.gewk, kampf.lpos, z); },
        [this, id, dieser](bool ok) {
            // kampf_beginnen has already reset the counter when the id changed, so late answers
            // must not decrement it.
            if (!dieser || id != m_kampf.id)
                return; // the fight is over: its result carries the rows
            --m_unbestaetigt;
            if (!ok && !m_protokoll_offen) {
                m_protokoll_offen = true;
                protokoll_in_journal();
            }
        });
}

void AnzeigeLaden::protokoll_loeschen(const QString &ak, const QString &gewk, int lpos)
{
    // The load already deleted this bout's rows, so the delete is skipped. m_vorab_geloescht is
    // cleared on every path, so the skip happens at most once per load.
    if (lpos > 0 && m_vorab_geloescht == lpos && m_kampf.lpos == lpos) {
        m_vorab_geloescht = 0; // done while the fight was loaded
        return;
    }
    m_vorab_geloescht = 0;
    // Old rows that stay would mix with the new fight's: its protocol is then
    // written as a whole later.
    if (!m_arbeiter) {
        // If the old rows of the current bout cannot be deleted, the new rows are later written as
        // a whole through the journal.
        if (!loeschen_protokoll(ak, gewk, lpos) && m_kampf.lpos == lpos)
            m_protokoll_offen = true;
        return;
    }
    const int wk = m_wk;
    const QString id = m_kampf.id;
    m_arbeiter->auftrag<bool>([wk, ak, gewk, lpos] { return obi::loeschen_protokoll(wk, ak, gewk, lpos); },
                              [this, id, lpos](bool ok) {
                                  // Applied only if the same fight is still current when the
                                  // answer comes.
                                  if (!ok && id == m_kampf.id && m_kampf.lpos == lpos)
                                      m_protokoll_offen = true;
                              });
}

// ---- Result -------------------------------------------------------------------------------

bool AnzeigeLaden::anzeige_in_liste(const KampfErgebnis &e)
{
    // Returns true only when the result is known to be in the list. With a worker it is always
    // false, because storing goes on in the background. A result with no position or no winner is
    // rejected.
    if (e.lpos <= 0 || e.sieger == Seite::Keine)
        return false;
    int blau = e.stnr_b;
    int weis = e.stnr_w;
    if (blau < 0 || weis < 0) {
        // A fight the loader did not load: its fighters as the list holds them.
        std::optional<std::optional<std::pair<int, int>>> paar;
        if (!m_arbeiter) {
            paar = paar_lesen(m_wk, e.ak, e.gewk, e.lpos);
        } else {
            const int wk = m_wk;
            if (auto p = m_arbeiter->warten<std::optional<std::optional<std::pair<int, int>>>>(
                    [wk, e] { return paar_lesen(wk, e.ak, e.gewk, e.lpos); }, m_frist))
                paar = *p;
        }
        if (!paar) {
            // Without its fighters it cannot wait in the journal either.
            zeige_text(QStringLiteral("Keine Verbindung zur Datenbank: das Ergebnis von Kampf ")
                           + QString::number(e.lpos) + QStringLiteral(" ist nicht gespeichert, bitte notieren: Sieger ")
                           + (e.sieger == Seite::B ? e.name_b : e.name_w) + QStringLiteral(", Wertung ") + e.wertung
                           + QStringLiteral(", Zeit ") + e.zeit,
                       QStringLiteral("F"));
            return false;
        }
        // The bout is missing or ambiguous in the list, so the result is dropped without a
        // message.
        if (!*paar)
            return false;
        blau = (*paar)->first;
        weis = (*paar)->second;
    }
    KampfDaten k;
    k.id = e.kampf_id;
    k.ak = e.ak;
    k.gewk = e.gewk;
    k.lpos = e.lpos;
    k.stnr_b = blau;
    k.stnr_w = weis;
    k.name_b = e.name_b;
    k.name_w = e.name_w;
    JournalEintrag j = eintrag_fuer(k);
    j.art = JournalEintrag::Art::Ergebnis;
    j.id = neue_id();
    j.sieger_blau = e.sieger == Seite::B;
    j.wertung = e.wertung;
    j.zeit = e.zeit;
    j.bemerkung = QStringLiteral(" ");
    const bool dieser = !e.kampf_id.isEmpty() && e.kampf_id == m_kampf.id;
    // Rows that failed, or are not written yet, travel with the result.
    if (dieser && (m_protokoll_offen || m_unbestaetigt > 0)) {
        j.mit_protokoll = true;
        j.protokoll = m_zeilen;
    }
    if (dieser)
        kampf_beginnen(KampfDaten {}); // the fight is over

    // The journal cannot be written: this is reported once, and the result then goes straight to
    // the database.
    if (!m_journal->eintragen(j)) {
        if (!m_journal_gemeldet) {
            m_journal_gemeldet = true;
            zeige_text(QStringLiteral("Ergebnis-Journal nicht beschreibbar (") + m_journal->fehler()
                           + QStringLiteral("): Ergebnisse werden nur direkt gespeichert."),
                       QStringLiteral("W"));
        }
        // Captures j by value so it can still run from the worker's answer later.
        const auto nicht_gesichert = [j] {
            zeige_text(QStringLiteral("Ergebnis weder gespeichert noch gesichert, bitte notieren: ") + j.beschreibung(),
                       QStringLiteral("F"));
        };
        if (!m_arbeiter) {
            const bool gespeichert = m_journal->direkt_schreiben(j);
            if (!gespeichert)
                nicht_gesichert();
            return gespeichert;
        }
        const auto journal = m_journal;
        // When the worker counts as hanging for m_frist, no job is queued and the result is
        // reported as unsaved.
        if (m_arbeiter->haengt(m_frist)) {
            nicht_gesichert();
            return false;
        }
        m_arbeiter->auftrag<bool>([journal, j] { return journal->direkt_schreiben(j); },
                                  [nicht_gesichert](bool ok) {
                                      if (!ok)
                                          nicht_gesichert();
                                  });
        // False even though the background write may still succeed.
        return false;
    }
    if (m_arbeiter) {
        journal_geaendert();
        abgleichen_anstossen(false);
        return false;
    }
    // Direct mode runs the sync at once; the result counts as stored only if this entry's id is
    // among those written.
    const Abgleich a = m_journal->abgleichen();
    const bool gespeichert = a.gespeicherte.contains(j.id);
    if (!gespeichert && a.keine_verbindung) {
        // Marks the connection as reported so the generic no-answer message is not shown as well.
        m_verbindung_gemeldet = true;
        zeige_text(QStringLiteral("Keine Verbindung zur Datenbank: das Ergebnis von Kampf ") + QString::number(j.lpos)
                       + QStringLiteral(" ist auf diesem Rechner gesichert und wird gespeichert, sobald die "
                                        "Verbindung wieder besteht."),
                   QStringLiteral("W"));
    }
    abgleich_fertig(a, false);
    return gespeichert;
}

// ---- Control panel ----------------------------------------------------------------------

KaempfeAnzeige AnzeigeLaden::anzeige_kaempfe(QString &ak, QString &gewk)
{
    KaempfeAnzeige a;
    const bool blau_oben = trim_rechts(ini_lesen(QStringLiteral("anzeige"), QStringLiteral("blau_oben"))) == u"1";
    a.ueberschriften
        = {QStringLiteral("Nr."), blau_oben ? QStringLiteral("Judoka (blau)") : QStringLiteral("Judoka (weiss)"),
           blau_oben ? QStringLiteral("Judoka (weiss)") : QStringLiteral("Judoka (blau)"), QStringLiteral("Erg."),
           QStringLiteral("Zeit")};
    const int wk = m_wk;
    const QString matte = m_matte;
    std::optional<Zuordnungen> zuordnungen;
    if (!m_arbeiter) {
        zuordnungen = aktive_zuordnungen(wk, matte);
    } else if (auto z = m_arbeiter->warten<std::optional<Zuordnungen>>(
                   [wk, matte] { return aktive_zuordnungen(wk, matte); }, m_frist)) {
        zuordnungen = *z;
    } else {
        keine_antwort();
    }
    // A read failure or several active assignments leave the panel hidden.
    if (!zuordnungen || zuordnungen->size() > 1)
        return a;
    QString filter;
    if (zuordnungen->size() == 1) {
        const auto &[mbak, mbgewk, kmpf] = zuordnungen->front();
        // An empty selection takes the mat's class, so the question below is not asked.
        if (trim_rechts(ak).isEmpty()) {
            ak = mbak;
            gewk = mbgewk;
        }
        if (ak != mbak || gewk != mbgewk) {
            // If the operator declines, the panel stays hidden and ak and gewk keep the caller's
            // values.
            if (!frage_ok(QStringLiteral("Zu ") + mbak + QStringLiteral(", ") + mbgewk + QStringLiteral("wechseln")))
                return a;
            ak = mbak;
            gewk = mbgewk;
        }
        filter = kampf_filter(trim_rechts(kmpf));
    }
    a.sichtbar = true;
    if (!m_arbeiter) {
        a.zeilen = kaempfe_lesen(wk, ak, gewk, filter);
        return a;
    }
    const QString kak = ak;
    const QString kgewk = gewk;
    if (auto z = m_arbeiter->warten<QVector<KaempfeZeile>>(
            [wk, kak, kgewk, filter] { return kaempfe_lesen(wk, kak, kgewk, filter); }, m_frist))
        a.zeilen = *z;
    else
        keine_antwort();
    return a;
}

// ---- Connection and journal ---------------------------------------------------------------

bool AnzeigeLaden::db_reconn()
{
    // With a worker, reconnecting runs as a worker job; a timeout or a failure both give false.
    if (m_arbeiter) {
        const auto ok = m_arbeiter->warten<bool>(
            [] {
                Tdm *d = Tdm::instanz();
                return d && d->neu_verbinden();
            },
            m_frist);
        return ok && *ok;
    }
    Tdm *d = Tdm::instanz();
    return d && d->neu_verbinden();
}

int AnzeigeLaden::nicht_gespeichert() const
{
    // Counts every open journal entry, protocol entries included.
    return int(m_journal->offene().size());
}

void AnzeigeLaden::journal_geaendert()
{
    if (bei_journal)
        bei_journal();
}

// Reported only when this run found new conflicts.
void AnzeigeLaden::konflikte_melden(const Abgleich &a)
{
    if (a.neue_konflikte > 0 && bei_konflikt)
        bei_konflikt(a.konflikte);
}

void AnzeigeLaden::abgleich_fertig(const Abgleich &a, bool vom_bediener)
{
    // Remembered for the timer, so the next retry reconnects first.
    m_ohne_verbindung = a.keine_verbindung;
    journal_geaendert();
    konflikte_melden(a);
    // What the stored results have for the operator (a table to rank by hand).
    for (const int m : a.hinweise)
        zeige_meldung(m);
    // Only runs the operator started reach bei_abgleich.
    if (vom_bediener && bei_abgleich)
        bei_abgleich(a);
}

Abgleich AnzeigeLaden::abgleichen(bool neu_verbinden)
{
    // With a worker this returns an empty Abgleich at once; the real one arrives through
    // bei_abgleich.
    if (m_arbeiter) {
        abgleichen_anstossen(neu_verbinden, true);
        return {};
    }
    if (neu_verbinden)
        db_reconn();
    // Direct mode returns the result without the conflict and hint reporting of abgleich_fertig.
    Abgleich a = m_journal->abgleichen();
    journal_geaendert();
    return a;
}

void AnzeigeLaden::abgleichen_anstossen(bool neu_verbinden, bool vom_bediener)
{
    if (!m_arbeiter) {
        if (neu_verbinden)
            db_reconn();
        abgleich_fertig(m_journal->abgleichen(), vom_bediener);
        return;
    }
    // Only one run at a time: requests during a run merge into one follow-up run, with their flags
    // combined by OR. An operator asking while the worker hangs gets an immediate "no connection"
    // answer with the open count instead.
    if (m_abgleich_laeuft) {
        // Once the run under way ends, another one takes what came since.
        if (vom_bediener && m_arbeiter->haengt(m_frist)) {
            Abgleich a;
            a.keine_verbindung = true;
            a.offen = nicht_gespeichert();
            if (bei_abgleich)
                bei_abgleich(a);
            return;
        }
        m_nochmal = true;
        m_nochmal_verbinden = m_nochmal_verbinden || neu_verbinden;
        m_nochmal_bediener = m_nochmal_bediener || vom_bediener;
        return;
    }
    m_abgleich_laeuft = true;
    const auto journal = m_journal;
    m_arbeiter->auftrag<Abgleich>(
        [journal, neu_verbinden] {
            if (neu_verbinden)
                if (Tdm *d = Tdm::instanz())
                    d->neu_verbinden();
            return journal->abgleichen();
        },
        [this, vom_bediener](Abgleich a) {
            m_abgleich_laeuft = false;
            abgleich_fertig(a, vom_bediener);
            // Clears the follow-up flags while taking them, so requests made during the next run
            // are collected anew.
            if (std::exchange(m_nochmal, false))
                abgleichen_anstossen(std::exchange(m_nochmal_verbinden, false),
                                     std::exchange(m_nochmal_bediener, false));
        });
}

// ---- Kampfquelle ----------------------------------------------------------------------------

void AnzeigeLaden::reconnect()
{
    // A board left running for hours starts each fight on a fresh
    // connection, and what waits in the journal goes first.
    m_verbindung_gemeldet = false;
    // With waiting entries, one run both reconnects and syncs. Otherwise only a reconnect job is
    // queued, and only if the worker is not hanging.
    if (m_arbeiter) {
        if (nicht_gespeichert() > 0)
            abgleichen_anstossen(true);
        else if (!m_arbeiter->haengt(m_frist))
            m_arbeiter->auftrag([] {
                if (Tdm *d = Tdm::instanz())
                    d->neu_verbinden();
            });
        journal_geaendert();
        return;
    }
    // Direct mode: syncs only after a successful reconnect and only when something waits.
    if (db_reconn() && nicht_gespeichert() > 0) {
        const Abgleich a = m_journal->abgleichen();
        abgleich_fertig(a, false);
        return;
    }
    journal_geaendert();
}

// Resets all per-fight protocol state; called with an empty KampfDaten to end a fight.
void AnzeigeLaden::kampf_beginnen(const KampfDaten &k)
{
    m_kampf = k;
    m_zeilen.clear();
    m_protokoll_offen = false;
    m_unbestaetigt = 0;
}

// Automatic loads take the next pending bout. Otherwise the auswahl callback chooses, and without
// it nothing is loaded.
bool AnzeigeLaden::kampf_laden(const QString &ak, const QString &gewk, bool automatisch, KampfDaten &k)
{
    std::optional<KampfDaten> geladen;
    if (automatisch)
        geladen = kampf_laden(ak, gewk, 0);
    else if (auswahl)
        geladen = auswahl(ak, gewk);
    if (!geladen)
        return false;
    k = *geladen;
    kampf_beginnen(k);
    return true;
}

bool AnzeigeLaden::kampf_laden_nummer(const QString &ak, const QString &gewk, int nummer, KampfDaten &k)
{
    const auto geladen = kampf_laden(ak, gewk, nummer);
    if (!geladen)
        return false;
    k = *geladen;
    kampf_beginnen(k);
    return true;
}

std::optional<std::pair<QString, QString>> AnzeigeLaden::klasse_der_matte()
{
    // Without a mat, nothing is read.
    if (m_matte.isEmpty())
        return std::nullopt;
    return lesen_zuordnung_matte_gewk(m_matte);
}

void AnzeigeLaden::regeln_anwenden(const QString &ak, Regeln &r, int &kampfzeit)
{
    std::optional<AkWerte> werte;
    bool gelesen = true;
    // A class pre-read during the load is used only for the same age class, and it is discarded
    // after this call either way.
    if (m_vorab_werte && m_vorab_werte->first == ak) {
        werte = m_vorab_werte->second;
    } else if (!m_arbeiter) {
        werte = ak_werte_lesen(m_wk, ak);
    } else {
        const int wk = m_wk;
        const auto w = m_arbeiter->warten<std::optional<AkWerte>>([wk, ak] { return ak_werte_lesen(wk, ak); }, m_frist);
        gelesen = w.has_value();
        if (w)
            werte = *w;
        else
            keine_antwort();
    }
    m_vorab_werte.reset();
    // After a worker timeout the fight time and the class rules stay as they were; an unreadable
    // class sets the time to 0 and shows message 3016.
    if (gelesen) {
        kampfzeit = werte ? werte->kampfzeit : 0;
        if (werte)
            ak_werte_anwenden(*werte, r);
        else
            zeige_meldung(3016);
    }
    // The named rule set comes last and overrides the counted rules the class set.
    regelwerk_ueber_klasse(m_regelwerk, r);
}

void AnzeigeLaden::ergebnis_schreiben(const KampfErgebnis &e)
{
    // The stored flag is not passed on.
    anzeige_in_liste(e);
}

} // namespace obi
