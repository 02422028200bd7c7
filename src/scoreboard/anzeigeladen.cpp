#include "scoreboard/anzeigeladen.h"

#include "competition/kampf_lesen.h"
#include "competition/positionen.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "setup/klassenpruefung.h"

#include <QSqlRecord>
#include <QUuid>

#include <array>
#include <cstdlib>
#include <vector>

namespace obi {

namespace {

QString neue_id()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool verbindung_da()
{
    Tdm *d = Tdm::instanz();
    return d && d->verbunden() && d->einzelwert(QStringLiteral("select 1")).isValid();
}

// A failed reading: the connection is gone (19909) or the statement failed (19902).
void lesefehler_melden()
{
    zeige_meldung(verbindung_da() ? 19902 : 19909);
}

QString name_text(const QVariant &name, const QVariant &vorname)
{
    return name.toString() + QStringLiteral(", ") + vorname.toString();
}

} // namespace

QString protokoll_text(int aenderung, const QString &code, bool blau_oben)
{
    QString art;
    QChar seite;
    if (code.size() == 1) {
        // Points mode: the side letter alone; ±47 is a penalty.
        seite = code.at(0).toUpper();
        art = std::abs(aenderung) == 47 ? QStringLiteral("Bestrafung ")
                                        : QString::number(std::abs(aenderung)) + QStringLiteral(" Punkte ");
    } else {
        const QString gross = code.toUpper();
        seite = gross.size() > 6 ? gross.at(6) : QChar(u'W');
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
    const QString farbe = b == blau_oben ? QStringLiteral("blau ") : QStringLiteral("weiss ");
    if (aenderung > 0)
        return art + QStringLiteral("für ") + farbe;
    return QStringLiteral("Rücknahme: ") + art + farbe;
}

AnzeigeLaden::AnzeigeLaden(int wk, const QString &journalpfad)
    : m_wk(wk)
    , m_protokoll_an(ini_lesen(QStringLiteral("control"), QStringLiteral("log")) != u"0")
    , m_journal(journalpfad)
{
    const AnzeigeParameter p = param_aus_ini(false);
    m_matte = trim_rechts(p.matte);
    m_blau_oben = p.blau_oben;
    m_regelwerk = p.regelwerk;
}

void AnzeigeLaden::setze_parameter(const AnzeigeParameter &p)
{
    m_matte = trim_rechts(p.matte);
    m_blau_oben = p.blau_oben;
    m_regelwerk = p.regelwerk;
}

// ---- Selection --------------------------------------------------------------------------

AnzeigeLaden::Feld AnzeigeLaden::pruefen_eingabe(QString &ak, QString &gewk, QString &lpos, bool melden,
                                                 Auswahlhilfe *hilfe)
{
    Tdm &db = dm();
    ak = trim_rechts(ak);
    if (ak.isEmpty() || !pruefen_altersklasse(db, m_wk, ak, melden ? hilfe : nullptr)) {
        if (melden)
            zeige_meldung(31002);
        return Feld::altersklasse;
    }
    gewk = trim_rechts(gewk);
    if (gewk.isEmpty() || !pruefen_gewichtsklasse(db, m_wk, ak, gewk, melden ? hilfe : nullptr)) {
        if (melden)
            zeige_meldung(31003);
        return Feld::gewichtsklasse;
    }
    if (db.anzahl_Saetze(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ?"),
                         {m_wk, ak, gewk})
        == 0) {
        if (melden)
            zeige_meldung(3004);
        return Feld::gewichtsklasse;
    }
    lpos = trim_rechts(lpos);
    bool zahl = false;
    const int nummer = lpos.trimmed().toInt(&zahl);
    if (!zahl) {
        if (melden)
            zeige_meldung(21004);
        return Feld::kampf;
    }
    if (nummer == 0)
        return Feld::keins;
    if (db.anzahl_Saetze(QStringLiteral("select WLLPOS from wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? "
                                        "and WLLPOS = ? and WLSTAT = ?"),
                         {m_wk, ak, gewk, nummer, status_zahl(Kampfstatus::anstehend)})
        != 1) {
        zeige_meldung(31047);
        return Feld::kampf;
    }
    return Feld::keins;
}

QVector<int> AnzeigeLaden::wartende_kaempfe(const QString &ak, const QString &gewk) const
{
    QVector<int> pos;
    for (const JournalEintrag &e : m_journal.offene())
        if (e.art == JournalEintrag::Art::Ergebnis && e.wk == m_wk && e.ak == ak && e.gewk == gewk)
            pos.append(e.lpos);
    return pos;
}

std::optional<KampfDaten> AnzeigeLaden::kampf_laden(const QString &ak_text, const QString &gewk_text, int nummer)
{
    QString ak = ak_text;
    QString gewk = gewk_text;
    QString lpos = QString::number(qMax(0, nummer));
    if (pruefen_eingabe(ak, gewk, lpos, false) != Feld::keins) {
        // Not a fight that failed the checks: the database is gone.
        if (!m_verbindung_gemeldet && !verbindung_da()) {
            m_verbindung_gemeldet = true;
            zeige_meldung(19909);
        }
        return std::nullopt;
    }
    Tdm &db = dm();

    QString filter;
    if (nummer <= 0) {
        const auto filtertexte = db.textspalte(QStringLiteral("select MBKMPF from matten_belegung where MBWKNR = ? and "
                                                              "MBMATT = ? and MBAKID = ? and MBGEWK = ?"),
                                               {m_wk, m_matte, ak, gewk});
        if (filtertexte && filtertexte->size() == 1)
            filter = kampf_filter(trim_rechts(filtertexte->first()));
    }
    QString sql
        = QStringLiteral("select WLLPOS, WLLTYP, WLBLAU, WLWEIS, STNAME_blau, STVNAM_blau, VENAME_blau, "
                         "VEVERB_blau, STNAME_weiss, STVNAM_weiss, VENAME_weiss, VEVERB_weiss "
                         "from v_wkliste_kaempfe where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLSTAT = ?");
    QVariantList werte {m_wk, ak, gewk, status_zahl(Kampfstatus::anstehend)};
    if (nummer > 0) {
        sql += QStringLiteral(" and WLLPOS = ?");
        werte << nummer;
    }
    sql += filter;
    // A bout whose result waits in the journal is not fought again.
    const QVector<int> wartend = wartende_kaempfe(ak, gewk);
    for (const int pos : wartend) {
        sql += QStringLiteral(" and WLLPOS <> ?");
        werte << pos;
    }
    auto q = db.abfrage(sql + QStringLiteral(" order by WLSORT, WLLPOS"), werte);
    if (!q) {
        lesefehler_melden();
        return std::nullopt;
    }
    if (!q->next()) {
        if (nummer > 0 && wartend.contains(nummer))
            zeige_text(QStringLiteral("Das Ergebnis von Kampf ") + QString::number(nummer)
                           + QStringLiteral(" ist noch nicht gespeichert (\"nicht gespeichert\" an der Anzeigetafel)."),
                       QStringLiteral("W"));
        else
            zeige_meldung(305);
        return std::nullopt;
    }
    KampfDaten k;
    k.ak = ak;
    k.gewk = gewk;
    k.lpos = q->value(0).toInt();
    const QString ltyp = q->value(1).toString();
    k.stnr_b = q->value(2).isNull() ? kUnbekannt : q->value(2).toInt();
    k.stnr_w = q->value(3).isNull() ? kUnbekannt : q->value(3).toInt();
    k.name_b = name_text(q->value(4), q->value(5));
    k.verein_b = q->value(6).toString() + u'/' + q->value(7).toString();
    k.name_w = name_text(q->value(8), q->value(9));
    k.verein_w = q->value(10).toString() + u'/' + q->value(11).toString();
    q.reset();
    k.text = get_kampftext(k.lpos, ltyp);
    k.kampfzeit = get_kampfzeit(ak, false);
    k.id = neue_id();
    return k;
}

// ---- Age class, mat, bout text ------------------------------------------------------------

int AnzeigeLaden::get_kampfzeit(const QString &ak, bool golden_score)
{
    auto q = dm().abfrage(QStringLiteral("select AKKATI, AKGSTI from klassen where AKWKNR = ? and AKAKID = ?"),
                          {m_wk, ak});
    if (!q || !q->next())
        return 0;
    const int zeit = q->value(golden_score ? 1 : 0).toInt();
    if (q->next())
        return 0;
    return zeit;
}

bool AnzeigeLaden::changeParameterAK(const QString &ak, Regeln &r)
{
    auto q = dm().abfrage(QStringLiteral("select AKWAZA, AKYUKO, AK2WAZ, AKMSHD, AKRSTR, AKHGTM, AKHTG2 from klassen "
                                         "where AKWKNR = ? and AKAKID = ?"),
                          {m_wk, ak});
    if (!q || !q->next()) {
        zeige_meldung(3016);
        return false;
    }
    const QSqlRecord z = q->record();
    if (q->next()) {
        zeige_meldung(3016);
        return false;
    }
    auto zahl = [&](int i) {
        return z.value(i).toInt();
    };
    r.ohne_waza = zahl(0) == 1;
    r.ohne_yuko = zahl(1) == 1;
    r.waza2ippon = zahl(2) == 1;
    if (const int n = zahl(3); n >= 2 && n <= 9)
        r.max_shido = n;
    // The lookup key "X" (take the INI's value) is no number.
    bool ist_zahl = false;
    if (const int n = z.value(4).toString().trimmed().toInt(&ist_zahl); ist_zahl && n >= 0 && n <= 2)
        r.strafen_relevanz = n;
    if (const int n = zahl(5); n >= 10 && n <= 60)
        r.haltegriff_ippon = n;
    if (const int n = zahl(6); n >= 10 && n <= 60)
        r.haltegriff_waza = n;
    if (r.haltegriff_waza == 0 || r.haltegriff_waza > r.haltegriff_ippon)
        r.haltegriff_waza = r.haltegriff_ippon;
    return true;
}

std::optional<std::pair<QString, QString>> AnzeigeLaden::lesen_zuordnung_matte_gewk(const QString &matte)
{
    auto q = dm().abfrage(QStringLiteral("select MBAKID, MBGEWK from matten_belegung where MBWKNR = ? and MBMATT = ?"),
                          {m_wk, trim_rechts(matte)});
    if (!q || !q->next())
        return std::nullopt;
    std::pair<QString, QString> klasse {q->value(0).toString(), q->value(1).toString()};
    if (q->next())
        return std::nullopt;
    return klasse;
}

QString AnzeigeLaden::get_kampftext(int lpos, const QString &ltyp)
{
    const auto texte
        = dm().textspalte(QStringLiteral("select LDTEXT from listdef where LDLTYP = ? and LDLPOS = ?"), {ltyp, lpos});
    return texte && texte->size() == 1 ? texte->first() : QString();
}

// ---- Protocol -----------------------------------------------------------------------------

bool AnzeigeLaden::schreiben_protokoll(const QString &ak, const QString &gewk, int aenderung, const QString &code,
                                       int sekunden, int lpos)
{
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
    return obi::loeschen_protokoll(m_wk, ak, gewk, lpos);
}

void AnzeigeLaden::protokoll_schreiben(const KampfErgebnis &kampf, const ProtokollEintrag &p)
{
    if (!m_protokoll_an || kampf.lpos <= 0)
        return;
    const bool dieser = !m_kampf.id.isEmpty() && kampf.kampf_id == m_kampf.id;
    if (dieser)
        m_zeilen.append({p.sekunden, protokoll_text(p.aenderung, p.code, m_blau_oben), QString::number(p.aenderung)});
    if (!dieser || !m_protokoll_offen) {
        if (schreiben_protokoll(kampf.ak, kampf.gewk, p.aenderung, p.code, p.sekunden, kampf.lpos) || !dieser)
            return;
        m_protokoll_offen = true;
    }
    // From the first row that could not be written the fight's whole
    // protocol waits in the journal and replaces the bout's rows later.
    JournalEintrag e;
    e.art = JournalEintrag::Art::Protokoll;
    e.id = m_kampf.id;
    e.kampf_id = m_kampf.id;
    e.erfasst = QDateTime::currentDateTime();
    e.matte = m_matte;
    e.wk = m_wk;
    e.ak = m_kampf.ak;
    e.gewk = m_kampf.gewk;
    e.lpos = m_kampf.lpos;
    e.blau = m_kampf.stnr_b;
    e.weis = m_kampf.stnr_w;
    e.name_blau = m_kampf.name_b;
    e.name_weiss = m_kampf.name_w;
    e.protokoll = m_zeilen;
    m_journal.eintragen(e);
    journal_geaendert();
}

void AnzeigeLaden::protokoll_loeschen(const QString &ak, const QString &gewk, int lpos)
{
    // Old rows that stay would mix with the new fight's: its protocol is then
    // written as a whole later.
    if (!loeschen_protokoll(ak, gewk, lpos) && m_kampf.lpos == lpos)
        m_protokoll_offen = true;
}

// ---- Result -------------------------------------------------------------------------------

bool AnzeigeLaden::anzeige_in_liste(const KampfErgebnis &e)
{
    if (e.lpos <= 0 || e.sieger == Seite::Keine)
        return false;
    int blau = e.stnr_b;
    int weis = e.stnr_w;
    if (blau < 0 || weis < 0) {
        // A fight the loader did not load: its fighters as the list holds them.
        auto q = dm().abfrage(QStringLiteral("select WLBLAU, WLWEIS from wk_liste where WLWKNR = ? and WLAKID = ? and "
                                             "WLGEWK = ? and WLLPOS = ?"),
                              {m_wk, e.ak, e.gewk, e.lpos});
        if (!q) {
            // Without its fighters it cannot wait in the journal either.
            zeige_text(QStringLiteral("Keine Verbindung zur Datenbank: das Ergebnis von Kampf ")
                           + QString::number(e.lpos) + QStringLiteral(" ist nicht gespeichert, bitte notieren: Sieger ")
                           + (e.sieger == Seite::B ? e.name_b : e.name_w) + QStringLiteral(", Wertung ") + e.wertung
                           + QStringLiteral(", Zeit ") + e.zeit,
                       QStringLiteral("F"));
            return false;
        }
        if (!q->next())
            return false;
        blau = q->value(0).toInt();
        weis = q->value(1).toInt();
        if (q->next())
            return false;
    }
    JournalEintrag j;
    j.art = JournalEintrag::Art::Ergebnis;
    j.id = neue_id();
    j.kampf_id = e.kampf_id;
    j.erfasst = QDateTime::currentDateTime();
    j.matte = m_matte;
    j.wk = m_wk;
    j.ak = e.ak;
    j.gewk = e.gewk;
    j.lpos = e.lpos;
    j.blau = blau;
    j.weis = weis;
    j.sieger_blau = e.sieger == Seite::B;
    j.name_blau = e.name_b;
    j.name_weiss = e.name_w;
    j.wertung = e.wertung;
    j.zeit = e.zeit;
    j.bemerkung = QStringLiteral(" ");
    const bool dieser = !e.kampf_id.isEmpty() && e.kampf_id == m_kampf.id;
    if (dieser && m_protokoll_offen) {
        j.mit_protokoll = true;
        j.protokoll = m_zeilen;
    }
    if (dieser) {
        // The fight is over; its rows travel with the result now.
        m_kampf = KampfDaten {};
        m_zeilen.clear();
        m_protokoll_offen = false;
    }

    bool gespeichert = false;
    if (!m_journal.eintragen(j)) {
        if (!m_journal_gemeldet) {
            m_journal_gemeldet = true;
            zeige_text(QStringLiteral("Ergebnis-Journal nicht beschreibbar (") + m_journal.fehler()
                           + QStringLiteral("): Ergebnisse werden nur direkt gespeichert."),
                       QStringLiteral("W"));
        }
        gespeichert = m_journal.direkt_schreiben(j);
        if (!gespeichert)
            zeige_text(QStringLiteral("Ergebnis weder gespeichert noch gesichert, bitte notieren: ") + j.beschreibung(),
                       QStringLiteral("F"));
        return gespeichert;
    }
    const Abgleich a = m_journal.abgleichen();
    gespeichert = a.gespeicherte.contains(j.id);
    if (!gespeichert && a.keine_verbindung) {
        m_verbindung_gemeldet = true;
        zeige_text(QStringLiteral("Keine Verbindung zur Datenbank: das Ergebnis von Kampf ") + QString::number(j.lpos)
                       + QStringLiteral(" ist auf diesem Rechner gesichert und wird gespeichert, sobald die "
                                        "Verbindung wieder besteht."),
                   QStringLiteral("W"));
    }
    konflikte_melden(a);
    journal_geaendert();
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
    Tdm &db = dm();
    auto q = db.abfrage(QStringLiteral("select MBAKID, MBGEWK, MBKMPF from matten_belegung where MBWKNR = ? and "
                                       "MBMATT = ? and MBAKTV = 1"),
                        {m_wk, m_matte});
    if (!q)
        return a;
    std::vector<std::array<QString, 3>> zuordnungen;
    while (q->next())
        zuordnungen.push_back({q->value(0).toString(), q->value(1).toString(), q->value(2).toString()});
    q.reset();
    QString filter;
    if (zuordnungen.size() > 1)
        return a;
    if (zuordnungen.size() == 1) {
        const auto &[mbak, mbgewk, kmpf] = zuordnungen.front();
        if (trim_rechts(ak).isEmpty()) {
            ak = mbak;
            gewk = mbgewk;
        }
        if (ak != mbak || gewk != mbgewk) {
            if (!frage_ok(QStringLiteral("Zu ") + mbak + QStringLiteral(", ") + mbgewk + QStringLiteral("wechseln")))
                return a;
            ak = mbak;
            gewk = mbgewk;
        }
        filter = kampf_filter(trim_rechts(kmpf));
    }
    a.sichtbar = true;
    const QString spalten = QStringLiteral("select WLLPOS, STNAME_blau, STVNAM_blau, STNAME_weiss, STVNAM_weiss, "
                                           "WLWRTG, WLZEIT, WLBLAU, WLSTNR from v_wkliste_kaempfe where WLWKNR = ? "
                                           "and WLAKID = ? and WLGEWK = ? ");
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
    auto letzter = db.abfrage(spalten
                                  + QStringLiteral(" and WLBLAU > 0 and WLWEIS > 0 and coalesce(WLDEL, 0) <> 1 "
                                                   "and WLSTAT = ? ")
                                  + filter + QStringLiteral(" order by WLLPOS desc"),
                              {m_wk, ak, gewk, status_zahl(Kampfstatus::entschieden)});
    a.zeilen.append(letzter && letzter->next() ? zeile(*letzter, true) : KaempfeZeile {});
    letzter.reset();
    auto naechste
        = db.abfrage(spalten + QStringLiteral(" and WLSTAT = ? ") + filter + QStringLiteral(" order by WLLPOS"),
                     {m_wk, ak, gewk, status_zahl(Kampfstatus::anstehend)});
    while (naechste && naechste->next() && a.zeilen.size() < 4)
        a.zeilen.append(zeile(*naechste, false));
    return a;
}

// ---- Connection and journal ---------------------------------------------------------------

bool AnzeigeLaden::db_reconn()
{
    Tdm *d = Tdm::instanz();
    return d && d->neu_verbinden();
}

int AnzeigeLaden::nicht_gespeichert() const
{
    return int(m_journal.offene().size());
}

void AnzeigeLaden::journal_geaendert()
{
    if (bei_journal)
        bei_journal();
}

void AnzeigeLaden::konflikte_melden(const Abgleich &a)
{
    if (a.neue_konflikte > 0 && bei_konflikt)
        bei_konflikt(a.konflikte);
}

Abgleich AnzeigeLaden::abgleichen(bool neu_verbinden)
{
    if (neu_verbinden)
        db_reconn();
    Abgleich a = m_journal.abgleichen();
    journal_geaendert();
    return a;
}

// ---- Kampfquelle ----------------------------------------------------------------------------

void AnzeigeLaden::reconnect()
{
    // A board left running for hours starts each fight on a fresh
    // connection, and what waits in the journal goes first.
    m_verbindung_gemeldet = false;
    if (db_reconn() && nicht_gespeichert() > 0) {
        const Abgleich a = m_journal.abgleichen();
        konflikte_melden(a);
    }
    journal_geaendert();
}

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
    m_kampf = k;
    m_zeilen.clear();
    m_protokoll_offen = false;
    return true;
}

bool AnzeigeLaden::kampf_laden_nummer(const QString &ak, const QString &gewk, int nummer, KampfDaten &k)
{
    const auto geladen = kampf_laden(ak, gewk, nummer);
    if (!geladen)
        return false;
    k = *geladen;
    m_kampf = k;
    m_zeilen.clear();
    m_protokoll_offen = false;
    return true;
}

void AnzeigeLaden::regeln_anwenden(const QString &ak, Regeln &r, int &kampfzeit)
{
    kampfzeit = get_kampfzeit(ak, false);
    changeParameterAK(ak, r);
    if (!m_regelwerk.isEmpty()) {
        // A named rule set fixes the counted rules; the age class still
        // decides whether waza-ari and yuko are shown.
        Regeln fest = r;
        if (regelwerk_anwenden(m_regelwerk, fest)) {
            fest.ohne_waza = r.ohne_waza;
            fest.ohne_yuko = r.ohne_yuko;
            r = fest;
        }
    }
}

void AnzeigeLaden::ergebnis_schreiben(const KampfErgebnis &e)
{
    anzeige_in_liste(e);
}

} // namespace obi
