/*
 * Runs each result operation on one weight class's bout list as one locked transaction. laden
 * reads the list, its templates, its header and its withdrawals through a few queries into an
 * in-memory Kampfliste. mit_klasse takes the lock, hands the list to an operation lambda, and
 * calls schreiben to write back only deleted, new or changed rows, places and protocol deletions
 * before committing. Messages are gathered while this runs, with duplicates removed, and are shown
 * only afterwards. The bool entry points show them through zeigen, and the Listenausgang ones
 * return them.
 */
#include "kampf.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <set>
#include <vector>

namespace obi {

namespace {

// Binds wk, akid and gewk in that order, the order Klasse::filter() yields. Statements that append
// " and WLLPOS = ?" therefore bind pos last.
const QString wl_filter = QStringLiteral(" WLWKNR = ? and WLAKID = ? and WLGEWK = ? ");

// A key that the INI holds as digits counts as on when they give a number above 0.
bool ini_an(const QString &sektion, const QString &schluessel)
{
    // Non-digits are dropped before the digits are read, so "-2" counts as on and empty text as
    // off. Too many digits make toLongLong fail with 0, which also counts as off.
    QString ziffern;
    for (const QChar c : ini_lesen(sektion, schluessel))
        if (c.isDigit())
            ziffern += c;
    return ziffern.toLongLong() > 0;
}

Kampfliste::Optionen tabellen_optionen_lesen()
{
    return {ini_an(QStringLiteral("control"), QStringLiteral("platz32")),
            ini_an(QStringLiteral("control"), QStringLiteral("platz52"))};
}

// One prepared statement run many times; errors are logged, never shown.
class Anweisung
{
public:
    // If prepare fails, the error is logged and m_ok stays false. Every later call then returns
    // false without running anything.
    Anweisung(Tdm &db, const QString &sql)
        : m_db(db)
        , m_q(db.db())
        , m_sql(sql)
        , m_ziel(anweisungsziel(sql))
    {
        m_ok = m_q.prepare(sql);
        if (!m_ok)
            db.fehler_merken(QStringLiteral("kampf"), sql, m_q.lastError().text());
    }
    bool operator()(const QVariantList &werte)
    {
        if (!m_ok)
            return false;
        // Values bind by position, so the list must follow the placeholder order of the SQL.
        for (int i = 0; i < werte.size(); ++i)
            m_q.bindValue(i, werte.at(i));
        if (m_q.exec()) {
            // The bouts, places and protocol rows reach other windows at commit.
            if (m_q.numRowsAffected() != 0)
                m_db.melde(m_ziel.arten);
            return true;
        }
        m_db.fehler_merken(QStringLiteral("kampf"), m_sql, m_q.lastError().text());
        return false;
    }

private:
    Tdm &m_db;
    QSqlQuery m_q;
    QString m_sql;
    Anweisungsziel m_ziel;
    bool m_ok = false;
};

// Identifies a class by competition, age class and weight class.
struct Klasse {
    int wk;
    QString akid, gewk;
    QVariantList filter() const { return {wk, akid, gewk}; }
};

// Reads list, template, header and withdrawals of the class. nullopt with
// 31045 queued when the class has no list or rows of several types.
std::optional<Kampfliste> laden(const Klasse &k, std::vector<int> &meldungen)
{
    Tdm &db = dm();
    // List, template and header in one reading: every bout row carries its
    // template row. Only the columns the list works with: the driver converts
    // every column of every row, and that is most of a result's time.
    auto q = db.abfrage(QStringLiteral("select w.WLLPOS, w.WLLTYP, w.WLSTNR, w.WLBLAU, w.WLWEIS, w.WLSTAT, w.WLWRTG, "
                                       "w.WLZEIT, w.WLTEXT, w.WLDEL, l.LDBLAU, l.LDWEIS, l.LDSIEG, l.LDVERL, "
                                       "k.LKTABK, k.LKPOOL from wk_liste w "
                                       "left join listdef l on l.LDLTYP = w.WLLTYP and l.LDLPOS = w.WLLPOS "
                                       "left join listkopf k on k.LKLTYP = w.WLLTYP "
                                       "where w.WLWKNR = ? and w.WLAKID = ? and w.WLGEWK = ?"),
                        k.filter());
    // A failed query returns nullopt without queuing a message, and mit_klasse turns that into
    // 19902.
    if (!q)
        return std::nullopt;
    const QSqlRecord r = q->record();
    const int sPos = r.indexOf(QStringLiteral("WLLPOS")), sTyp = r.indexOf(QStringLiteral("WLLTYP")),
              sStnr = r.indexOf(QStringLiteral("WLSTNR")), sBlau = r.indexOf(QStringLiteral("WLBLAU")),
              sWeis = r.indexOf(QStringLiteral("WLWEIS")), sStat = r.indexOf(QStringLiteral("WLSTAT")),
              sWrtg = r.indexOf(QStringLiteral("WLWRTG")), sZeit = r.indexOf(QStringLiteral("WLZEIT")),
              sText = r.indexOf(QStringLiteral("WLTEXT")), sDel = r.indexOf(QStringLiteral("WLDEL")),
              sLdBlau = r.indexOf(QStringLiteral("LDBLAU")), sLdWeis = r.indexOf(QStringLiteral("LDWEIS")),
              sLdSieg = r.indexOf(QStringLiteral("LDSIEG")), sLdVerl = r.indexOf(QStringLiteral("LDVERL")),
              sTabk = r.indexOf(QStringLiteral("LKTABK")), sPool = r.indexOf(QStringLiteral("LKPOOL"));
    // NULL gives the fallback. A left join that finds no template or header row therefore reads as
    // 0.
    auto zahl = [&](int spalte, int sonst) {
        const QVariant v = q->value(spalte);
        return v.isNull() ? sonst : v.toInt();
    };

    Kampfliste::Kopf kopf;
    std::vector<std::pair<int, Kampfliste::Zeile>> zeilen;
    std::vector<std::pair<int, Kampfliste::Vorlage>> vorlagen;
    bool mehrere_typen = false;
    // The header comes from the first row. Any later row with another type only sets the flag, and
    // the whole list is refused after the loop.
    while (q->next()) {
        const QString typ = q->value(sTyp).toString();
        if (zeilen.empty()) {
            kopf.typ = typ;
            kopf.tabk = zahl(sTabk, 0);
            kopf.pool = zahl(sPool, 0);
        } else if (typ != kopf.typ) {
            mehrere_typen = true;
        }
        const int pos = zahl(sPos, 0);
        Kampfliste::Zeile z;
        z.stnr = zahl(sStnr, kUnbekannt);
        z.blau = zahl(sBlau, kUnbekannt);
        z.weis = zahl(sWeis, kUnbekannt);
        z.stat = kampfstatus(zahl(sStat, 0));
        z.wrtg = q->value(sWrtg).toString();
        z.zeit = q->value(sZeit).toString();
        z.text = q->value(sText).toString();
        z.del = zahl(sDel, 0);
        z.sort = pos; // only rows written new use it
        z.in_db = true;
        zeilen.emplace_back(pos, std::move(z));
        // A bout row with no matching template row gets no Vorlage for its position.
        if (!q->value(sLdBlau).isNull())
            vorlagen.emplace_back(
                pos, Kampfliste::Vorlage {zahl(sLdBlau, 0), zahl(sLdWeis, 0), zahl(sLdSieg, 0), zahl(sLdVerl, 0)});
    }
    if (zeilen.empty() || mehrere_typen) {
        meldungen.push_back(31045);
        return std::nullopt;
    }
    Kampfliste liste(kopf, &tabellen_optionen_lesen);
    for (const auto &[pos, z] : zeilen)
        liste.zeile_setzen(pos, z);
    for (const auto &[pos, v] : vorlagen)
        liste.vorlage_setzen(pos, v);

    auto st = db.abfrage(QStringLiteral("select STSTNR, STSTAT from starter where STWKNR = ? and STAKID = ? and "
                                        "STGEWK = ? and STSTAT > 0"),
                         k.filter());
    if (!st)
        return std::nullopt;
    // Caches one description per withdrawal code, so three participants withdrawn with the same
    // code cost one table lookup.
    std::map<int, QString> texte;
    std::vector<std::pair<int, int>> gestrichen;
    while (st->next())
        gestrichen.emplace_back(st->value(0).toInt(), st->value(1).toInt());
    for (const auto &[stnr, code] : gestrichen) {
        auto it = texte.find(code);
        if (it == texte.end()) {
            // The description of the code in lookup table "Streichungen".
            QString text;
            // The text stays empty when the lookup fails or returns a record whose trimmed key is
            // not the code.
            if (db.get_tabsatz(QStringLiteral("Streichungen"), QString::number(code))
                && db.tabsatz().tab_schluessel.trimmed() == QString::number(code))
                text = db.tabsatz().tab_bezeichnung;
            it = texte.emplace(code, text).first;
        }
        liste.streichung_setzen(stnr, code, it->second);
    }
    // A participant of the list who has left its class (weighed into another
    // one) can no longer fight here, now or in a later round.
    auto weg = db.abfrage(QStringLiteral("select w.WLSTNR from wk_liste w inner join starter s "
                                         "on s.STWKNR = w.WLWKNR and s.STSTNR = w.WLSTNR "
                                         "where w.WLWKNR = ? and w.WLAKID = ? and w.WLGEWK = ? and w.WLLPOS > ? "
                                         "and w.WLLPOS < ? and w.WLSTNR > 0 "
                                         "and (s.STAKID <> w.WLAKID or s.STGEWK <> w.WLGEWK)"),
                          k.filter() + QVariantList {kTeilnehmerBasis, 2 * kTeilnehmerBasis});
    if (!weg)
        return std::nullopt;
    while (weg->next())
        liste.streichung_setzen(weg->value(0).toInt(), kStreichungUmgesetzt, kUmgesetztText);
    return liste;
}

// Writes in a fixed order: row deletions, then inserts and updates, then places, then protocol
// deletions. ok stops every later step at the first failure. Each statement is prepared only when
// something needs it.
bool schreiben(const Klasse &k, const Kampfliste &liste)
{
    Tdm &db = dm();
    bool ok = true;
    const QVariantList kl = k.filter();
    if (!liste.geloescht().empty()) {
        Anweisung loeschen(
            db, QStringLiteral("delete from wk_liste where") + wl_filter + QStringLiteral(" and WLLPOS = ?"));
        for (int pos : liste.geloescht())
            ok = ok && loeschen(kl + QVariantList {pos});
    }
    std::optional<Anweisung> aendern;
    std::optional<Anweisung> neu;
    for (const auto &[pos, z] : liste.zeilen()) {
        if (!ok)
            break;
        if (!z.in_db) {
            if (!neu)
                neu.emplace(db,
                            QStringLiteral("insert into wk_liste (WLWKNR, WLAKID, WLGEWK, WLLTYP, WLLPOS, WLSTNR, "
                                           "WLSTAT, WLSORT) values (?, ?, ?, ?, ?, ?, ?, ?)"));
            // A new row stores only its key, type, starter, status and sort value.
            ok = (*neu)({k.wk, k.akid, k.gewk, liste.kopf().typ, pos, z.stnr, status_zahl(z.stat), z.sort});
        } else if (z.geaendert) {
            if (!aendern)
                aendern.emplace(db,
                                QStringLiteral("update wk_liste set WLSTNR = ?, WLBLAU = ?, WLWEIS = ?, WLSTAT = ?, "
                                               "WLWRTG = ?, WLZEIT = ?, WLTEXT = ?, WLDEL = ? where")
                                    + wl_filter + QStringLiteral(" and WLLPOS = ?"));
            ok = (*aendern)({z.stnr, z.blau, z.weis, status_zahl(z.stat), sql_maskieren(z.wrtg), sql_maskieren(z.zeit),
                             sql_maskieren(z.text), z.del, k.wk, k.akid, k.gewk, pos});
        }
    }
    // Places are cleared before the new ones are set. Clearing after setting would wipe the places
    // just written.
    if (ok && liste.alle_plaetze_loeschen())
        ok = db.Execute_SQL(
            QStringLiteral("update starter set STPLTZ = '' where STWKNR = ? and STAKID = ? and STGEWK = ?"), kl);
    if (ok && !liste.plaetze().empty()) {
        // Only participants of this class: one who has left it keeps no place here.
        Anweisung platz(db,
                        QStringLiteral("update starter set STPLTZ = ? where STWKNR = ? and STSTNR = ? "
                                       "and STAKID = ? and STGEWK = ?"));
        for (const auto &[stnr, text] : liste.plaetze())
            ok = ok && platz({text, k.wk, stnr, k.akid, k.gewk});
    }
    if (ok && !liste.protokoll_loeschen().empty()) {
        Anweisung prot(db,
                       QStringLiteral("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ? "
                                      "and WPLPOS = ?"));
        for (int pos : liste.protokoll_loeschen())
            ok = ok && prot(kl + QVariantList {pos});
    }
    return ok;
}

// Runs one operation on a class under its writer lock in one transaction.
// The operation returns false when it refuses (its message queued last);
// nothing is written then. Messages are left to the caller, who shows them
// once the lock is released.
template<typename F> Listenausgang mit_klasse(int wk, const QString &akid, const QString &gewk, F &&arbeit)
{
    Tdm &db = dm();
    const Klasse k {wk, akid, gewk};
    Listenausgang a;
    std::vector<int> meldungen;
    // A failed read or write names the database's own reason (a read-only
    // file, missing rights), not a changed list.
    const auto datenbankfehler = [&] {
        a.ablehnung = 19902;
        a.ursache = db.letzter_fehler();
        meldungen.push_back(19902);
    };
    {
        // The transaction's scope ends at the closing brace, before the messages are deduplicated
        // and returned to the caller.
        Transaktion t(db);
        if (t.aktiv() && klasse_sperren(wk, akid, gewk)) {
            if (std::optional<Kampfliste> liste = laden(k, meldungen)) {
                const bool angenommen = arbeit(*liste);
                meldungen.insert(meldungen.end(), liste->meldungen.begin(), liste->meldungen.end());
                // A refusal names the last message the operation queued, or 3005 if it queued
                // none.
                if (!angenommen)
                    a.ablehnung = liste->meldungen.empty() ? 3005 : liste->meldungen.back();
                // An operation that refuses skips both writing and commit. A write or commit that
                // fails after acceptance is reported as a database error.
                a.ok = angenommen && schreiben(k, *liste) && t.commit();
                if (!a.ok && angenommen)
                    datenbankfehler();
            } else if (meldungen.empty()) {
                datenbankfehler();
            } else {
                a.ablehnung = meldungen.front();
            }
        } else {
            datenbankfehler();
        }
    }
    // Keeps the first occurrence of each message in order, so [3006, 3005, 3006] becomes [3006,
    // 3005].
    std::set<int> gesehen;
    for (int m : meldungen)
        if (gesehen.insert(m).second)
            a.meldungen.push_back(m);
    return a;
}

bool zeigen(const Listenausgang &a)
{
    a.zeigen();
    return a.ok;
}

} // namespace

void Listenausgang::zeigen() const
{
    for (int m : meldungen) {
        // Only the database-error message carries the database's own reason text.
        if (m == 19902)
            zeige_meldung(m, ursache);
        else
            zeige_meldung(m);
    }
}

bool klasse_sperren(int wk, const QString &akid, const QString &gewk)
{
    Tdm &db = dm();
    if (db.dialekt() != Dialekt::Postgres)
        return true; // the transaction's write lock already serialises writers
    // The key is a number worked out here, so the statement needs no
    // preparing (one round trip instead of three).
    const QByteArray name = QStringLiteral("obitrack.liste.%1|%2|%3").arg(wk).arg(akid, gewk).toUtf8();
    quint64 h = 14695981039346656037ULL; // FNV-1a
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return db.Execute_SQL(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(static_cast<qint64>(h)));
}

bool auto_kampf(int wk, const QString &akid, const QString &gewk, int *entschieden)
{
    // The count is reset first so a run that fails early reports 0. Because it is set inside the
    // operation, it keeps the pass's count even when the write afterwards fails.
    if (entschieden)
        *entschieden = 0;
    return zeigen(mit_klasse(wk, akid, gewk, [&](Kampfliste &k) {
        k.pass_bis_stabil();
        if (entschieden)
            *entschieden = k.entschieden();
        return true;
    }));
}

bool schreibe_kampf(int wk, const QString &akid, const QString &gewk, int pos, const Kampfergebnis &e)
{
    return zeigen(kampf_speichern(wk, akid, gewk, pos, e));
}

Listenausgang kampf_speichern(int wk, const QString &akid, const QString &gewk, int pos, const Kampfergebnis &e)
{
    return mit_klasse(wk, akid, gewk, [&](Kampfliste &k) {
        switch (k.ergebnis_pruefen(pos, e)) {
        case Kampfliste::Pruefung::speichern:
            k.ergebnis(pos, e);
            k.pass_bis_stabil();
            return true;
        // The identical result sent again counts as accepted. Nothing in the list changed, so
        // schreiben writes no bout row.
        case Kampfliste::Pruefung::schon_gespeichert:
            return true;
        case Kampfliste::Pruefung::wertung_zu_hoch:
            k.meldungen.push_back(3018);
            return false;
        // A plain refusal falls through to the 3005 queued below the switch.
        case Kampfliste::Pruefung::abgelehnt:
            break;
        }
        // Anything else means the list changed under the caller.
        k.meldungen.push_back(3005);
        return false;
    });
}

bool korrigiere_kampf(int wk, const QString &akid, const QString &gewk, int pos, const Kampfergebnis &alt,
                      const Kampfergebnis &neu)
{
    return zeigen(kampf_korrigieren(wk, akid, gewk, pos, alt, neu));
}

Listenausgang kampf_korrigieren(int wk, const QString &akid, const QString &gewk, int pos, const Kampfergebnis &alt,
                                const Kampfergebnis &neu)
{
    return mit_klasse(wk, akid, gewk, [&](Kampfliste &k) {
        // korrektur returns a message number when it refuses and 0 when it accepts.
        if (const int fehler = k.korrektur(pos, alt, neu)) {
            k.meldungen.push_back(fehler);
            return false;
        }
        k.pass_bis_stabil();
        return true;
    });
}

bool storno_kampf(int wk, const QString &akid, const QString &gewk, int pos, std::optional<int> erwarteter_sieger)
{
    return zeigen(mit_klasse(wk, akid, gewk, [&](Kampfliste &k) {
        if (erwarteter_sieger) {
            // A position that is not a bout, or has no row, is refused with 3005 just like a
            // changed winner.
            const Kampfliste::Zeile *z = ist_kampf(pos) ? k.zeile_an(pos) : nullptr;
            if (!z || z->stat != Kampfstatus::entschieden || z->stnr != *erwarteter_sieger) {
                k.meldungen.push_back(3005);
                return false;
            }
        }
        k.storno(pos);
        k.pass_bis_stabil();
        return true;
    }));
}

void plaetze_rechnen_auto(int wk, const QString &akid, const QString &gewk)
{
    zeigen(mit_klasse(wk, akid, gewk, [](Kampfliste &k) {
        // Only table lists are ranked, but the advancement pass runs for every list type.
        if (ist_tabellenliste(k.kopf().typ))
            k.tabelle_auto();
        k.pass_bis_stabil();
        return true;
    }));
}

} // namespace obi
