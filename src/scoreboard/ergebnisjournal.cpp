/*
 * Keeps a scoreboard's results in an append-only file of JSON lines and later carries them into
 * the bout list database. Each write takes the in-process mutex, then a lock file shared with
 * other programs, and forces the line to disk. Reading folds each status line onto the entry with
 * the same id and hides protocol entries that a result already carries. abgleichen walks the open
 * entries oldest first, tries each through schreiben, and records every new state with
 * status_setzen. When nothing stays open it calls verdichten, which rewrites the file without the
 * finished entries.
 */
#include "scoreboard/ergebnisjournal.h"

#include "competition/kampf.h"
#include "competition/kampf_lesen.h"
#include "competition/positionen.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/konfig.h"
#include "core/meldungen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <map>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace obi {

namespace {

// Forces what was written to the disk itself, so a power cut right after
// cannot take the line back.
bool auf_platte(QFile &f)
{
    // The flush moves Qt's buffer into the operating system first; the sync call then pushes the
    // operating system's cache to the device, and only then is the line counted as kept.
    if (!f.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}

struct StatusName {
    JournalStatus status;
    const char *name;
};
// The names here are what the file stores; status_name and status_aus_name both go through this
// table, so a state added to the enum needs a row here or its status lines are dropped when read
// back.
constexpr StatusName status_namen[] = {
    {JournalStatus::offen, "offen"},         {JournalStatus::unsicher, "unsicher"},
    {JournalStatus::konflikt, "konflikt"},   {JournalStatus::gespeichert, "gespeichert"},
    {JournalStatus::verworfen, "verworfen"},
};

QString status_name(JournalStatus s)
{
    for (const auto &n : status_namen)
        if (n.status == s)
            return QString::fromLatin1(n.name);
    return {};
}

std::optional<JournalStatus> status_aus_name(const QString &name)
{
    for (const auto &n : status_namen)
        if (name == QLatin1String(n.name))
            return n.status;
    return std::nullopt;
}

QByteArray als_zeile(const QJsonObject &o)
{
    // Compact JSON holds no newline of its own, so the appended '\n' makes each record exactly one
    // line, which is what the line reader in eintraege relies on.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

// The state is not part of an entry line: it travels in separate status lines, so an entry line
// never has to be rewritten in place.
QJsonObject eintrag_json(const JournalEintrag &e)
{
    QJsonObject o;
    o[QStringLiteral("art")]
        = e.art == JournalEintrag::Art::Ergebnis ? QStringLiteral("ergebnis") : QStringLiteral("protokoll");
    o[QStringLiteral("id")] = e.id;
    o[QStringLiteral("kampf")] = e.kampf_id;
    o[QStringLiteral("erfasst")] = e.erfasst.toString(Qt::ISODate);
    o[QStringLiteral("matte")] = e.matte;
    o[QStringLiteral("wk")] = e.wk;
    o[QStringLiteral("ak")] = e.ak;
    o[QStringLiteral("gewk")] = e.gewk;
    o[QStringLiteral("lpos")] = e.lpos;
    o[QStringLiteral("blau")] = e.blau;
    // The key is spelled "weiss" while the field is weis; eintrag_aus_json reads the same key
    // back.
    o[QStringLiteral("weiss")] = e.weis;
    o[QStringLiteral("name_blau")] = e.name_blau;
    o[QStringLiteral("name_weiss")] = e.name_weiss;
    if (e.art == JournalEintrag::Art::Ergebnis) {
        o[QStringLiteral("sieger")] = e.sieger_blau ? QStringLiteral("blau") : QStringLiteral("weiss");
        o[QStringLiteral("wertung")] = e.wertung;
        o[QStringLiteral("zeit")] = e.zeit;
        o[QStringLiteral("bemerkung")] = e.bemerkung;
    }
    // Each row is stored as a three-element array [sekunden, text, aktion], read back by position
    // in eintrag_aus_json.
    if (e.mit_protokoll || e.art == JournalEintrag::Art::Protokoll) {
        QJsonArray zeilen;
        for (const ProtokollZeile &z : e.protokoll)
            zeilen.append(QJsonArray {z.sekunden, z.text, z.aktion});
        o[QStringLiteral("protokoll")] = zeilen;
    }
    return o;
}

// Returns nullopt for an unknown art or an empty id, so such lines are skipped by eintraege rather
// than indexed under an empty key.
std::optional<JournalEintrag> eintrag_aus_json(const QJsonObject &o)
{
    JournalEintrag e;
    const QString art = o.value(QStringLiteral("art")).toString();
    if (art == u"ergebnis")
        e.art = JournalEintrag::Art::Ergebnis;
    else if (art == u"protokoll")
        e.art = JournalEintrag::Art::Protokoll;
    else
        return std::nullopt;
    e.id = o.value(QStringLiteral("id")).toString();
    if (e.id.isEmpty())
        return std::nullopt;
    e.kampf_id = o.value(QStringLiteral("kampf")).toString();
    e.erfasst = QDateTime::fromString(o.value(QStringLiteral("erfasst")).toString(), Qt::ISODate);
    e.matte = o.value(QStringLiteral("matte")).toString();
    e.wk = o.value(QStringLiteral("wk")).toInt();
    e.ak = o.value(QStringLiteral("ak")).toString();
    e.gewk = o.value(QStringLiteral("gewk")).toString();
    e.lpos = o.value(QStringLiteral("lpos")).toInt();
    // A missing fighter number reads as -1, the same value the struct uses for "no fighter".
    e.blau = o.value(QStringLiteral("blau")).toInt(-1);
    e.weis = o.value(QStringLiteral("weiss")).toInt(-1);
    e.name_blau = o.value(QStringLiteral("name_blau")).toString();
    e.name_weiss = o.value(QStringLiteral("name_weiss")).toString();
    // Anything but "weiss", including a missing key as in protocol entries, counts as a blue win.
    e.sieger_blau = o.value(QStringLiteral("sieger")).toString() != u"weiss";
    e.wertung = o.value(QStringLiteral("wertung")).toString();
    e.zeit = o.value(QStringLiteral("zeit")).toString();
    e.bemerkung = o.value(QStringLiteral("bemerkung")).toString();
    if (o.contains(QStringLiteral("protokoll"))) {
        e.mit_protokoll = true;
        for (const QJsonValue &v : o.value(QStringLiteral("protokoll")).toArray()) {
            const QJsonArray z = v.toArray();
            // A short or malformed row gives 0 and empty strings for the missing positions instead
            // of failing.
            e.protokoll.append({z.at(0).toInt(), z.at(1).toString(), z.at(2).toString()});
        }
    }
    return e;
}

// Serialises changes of the file between the programs of this computer (the
// board and the command-line flush).
class DateiSperre
{
public:
    // The lock file sits beside the journal under the same name plus ".lock", so every program
    // that uses the same path also shares the lock.
    explicit DateiSperre(const QString &pfad)
        : m_sperre(pfad + QStringLiteral(".lock"))
    {
        // A lock left by a crashed program counts as stale after 30 seconds; tryLock then waits at
        // most 10 seconds, and the caller treats a failure as a busy journal. QLockFile releases
        // the lock when the object goes out of scope.
        m_sperre.setStaleLockTime(30000);
        m_ok = m_sperre.tryLock(10000);
    }
    bool ok() const { return m_ok; }

private:
    QLockFile m_sperre;
    bool m_ok = false;
};

bool verbindung_lebt()
{
    Tdm *d = Tdm::instanz();
    // Being flagged as connected is not enough: a trivial query must return a value before the
    // connection counts as alive.
    return d && d->verbunden() && d->einzelwert(QStringLiteral("select 1")).isValid();
}

QString name_von(int wk, int stnr)
{
    // Zero or a negative start number is shown as the number itself, as is any number whose name
    // cannot be found.
    if (stnr <= 0)
        return QString::number(stnr);
    if (const auto nv = get_name_verein_stnr(wk, stnr))
        return nv->name;
    return QString::number(stnr);
}

} // namespace

QString status_text(JournalStatus s)
{
    switch (s) {
    case JournalStatus::offen:
        return QStringLiteral("nicht gespeichert");
    case JournalStatus::unsicher:
        return QStringLiteral("Speichern unterbrochen");
    case JournalStatus::konflikt:
        return QStringLiteral("Liste geändert");
    case JournalStatus::gespeichert:
        return QStringLiteral("gespeichert");
    case JournalStatus::verworfen:
        return QStringLiteral("verworfen");
    }
    return {};
}

QString JournalEintrag::beschreibung() const
{
    // Both variants share the prefix, e.g. "U18w -52, Kampf 5: "; a protocol entry then shows its
    // row count, a result shows the winner with colour, score and time.
    QString t = ak + u' ' + gewk + QStringLiteral(", Kampf ") + QString::number(lpos) + QStringLiteral(": ");
    if (art == Art::Protokoll)
        return t + QStringLiteral("Protokoll (") + QString::number(protokoll.size()) + QStringLiteral(" Zeilen)");
    return t + QStringLiteral("Sieger ") + (sieger_blau ? name_blau : name_weiss)
        + (sieger_blau ? QStringLiteral(" (blau)") : QStringLiteral(" (weiss)")) + QStringLiteral(", Wertung ")
        + wertung + QStringLiteral(", Zeit ") + zeit;
}

bool KampfStand::traegt(const JournalEintrag &e) const
{
    // The text fields on both sides pass through sql_maskieren before they are compared, so the
    // list's stored text and the board's raw text are compared in the same form; a deleted row
    // (del != 0) never counts as holding the result.
    return stat == status_zahl(Kampfstatus::entschieden) && sieger == e.sieger() && del == 0
        && sql_maskieren(wertung) == sql_maskieren(e.wertung) && sql_maskieren(zeit) == sql_maskieren(e.zeit)
        && sql_maskieren(bemerkung) == sql_maskieren(e.bemerkung);
}

QString KampfStand::beschreibung() const
{
    if (stat == status_zahl(Kampfstatus::entschieden))
        return QStringLiteral("entschieden, Sieger ") + name_sieger + QStringLiteral(", Wertung ") + wertung
            + QStringLiteral(", Zeit ") + zeit;
    return kampf_status(stat);
}

// The outer nullopt means no database or a failed query; an empty inner optional means the query
// ran but found no row for the bout's key.
std::optional<std::optional<KampfStand>> kampf_stand_lesen(const JournalEintrag &e)
{
    Tdm *d = Tdm::instanz();
    if (!d)
        return std::nullopt;
    auto q = d->abfrage(QStringLiteral("select WLSTAT, WLBLAU, WLWEIS, WLSTNR, WLWRTG, WLZEIT, WLTEXT, WLDEL from "
                                       "wk_liste where WLWKNR = ? and WLAKID = ? and WLGEWK = ? and WLLPOS = ?"),
                        {e.wk, e.ak, e.gewk, e.lpos});
    if (!q)
        return std::nullopt;
    if (!q->next())
        return std::optional<KampfStand> {};
    // A NULL column takes the given default, so an empty winner reads as -1 just as a missing
    // fighter does.
    auto zahl = [&](int i, int sonst) {
        const QVariant v = q->value(i);
        return v.isNull() ? sonst : v.toInt();
    };
    KampfStand s;
    s.stat = zahl(0, 0);
    s.blau = zahl(1, -1);
    s.weis = zahl(2, -1);
    s.sieger = zahl(3, -1);
    s.wertung = q->value(4).toString();
    s.zeit = q->value(5).toString();
    s.bemerkung = q->value(6).toString();
    s.del = zahl(7, 0);
    // The query is released before name_von runs, since that lookup queries the database again.
    q.reset();
    if (s.stat == status_zahl(Kampfstatus::entschieden))
        s.name_sieger = name_von(e.wk, s.sieger);
    return std::optional<KampfStand> {s};
}

bool protokoll_ersetzen(int wk, const QString &ak, const QString &gewk, int lpos, const QVector<ProtokollZeile> &zeilen)
{
    Tdm &db = dm();
    // The old rows are deleted first and the new ones inserted one by one, so an empty row list
    // just clears the protocol; any failure returns false at once and leaves undoing the partial
    // work to the caller's transaction.
    if (!db.Execute_SQL(QStringLiteral("delete from wk_protokoll where WPWKNR = ? and WPAKID = ? and WPGEWK = ? and "
                                       "WPLPOS = ?"),
                        {wk, ak, gewk, lpos}))
        return false;
    for (const ProtokollZeile &z : zeilen)
        if (!db.Execute_SQL(QStringLiteral("insert into wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS, WPZEIT, WPTEXT, "
                                           "WPAKTI, WPSTAT) values (?, ?, ?, ?, ?, ?, ?, 0)"),
                            {wk, ak, gewk, lpos, z.sekunden, sql_maskieren(z.text), z.aktion}))
            return false;
    return true;
}

// ---------------------------------------------------------------------------

QString Ergebnisjournal::standard_pfad()
{
    const QString name = QStringLiteral("obitrack-journal.txt");
    const QDir ini(ini_ordner());
    // A journal that already exists in the INI folder is always kept there, so entries written
    // earlier are never left behind in a second location.
    if (QFileInfo::exists(ini.filePath(name)))
        return ini.filePath(name);
    // An INI beside a program installed where users may not write (the
    // program folder on Windows): the journal goes to the user's data folder.
    QTemporaryFile probe(ini.filePath(QStringLiteral("obitrack-journal-XXXXXX.tmp")));
    if (probe.open())
        return ini.filePath(name);
    const QString daten
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/obitrack");
    QDir().mkpath(daten);
    return QDir(daten).filePath(name);
}

Ergebnisjournal::Ergebnisjournal(QString pfad)
    : m_pfad(std::move(pfad))
{
}

bool Ergebnisjournal::anhaengen(const QByteArray &zeile)
{
    // The mutex orders threads of this program, the lock file orders separate programs; they are
    // taken in this order every time the file is changed.
    const QMutexLocker halten(&m_mutex);
    DateiSperre sperre(m_pfad);
    if (!sperre.ok()) {
        m_fehler = QStringLiteral("Journal gesperrt: ") + m_pfad;
        return false;
    }
    QFile f(m_pfad);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append)) {
        m_fehler = f.errorString() + QStringLiteral(": ") + m_pfad;
        return false;
    }
    QByteArray text;
    // A line cut short by a crash stays alone on its line.
    if (f.size() > 0 && f.seek(f.size() - 1) && f.read(1) != "\n")
        text = "\n";
    text += zeile;
    // A short write or a failed sync both fail the call; m_fehler keeps the reason until the next
    // successful append clears it.
    if (f.write(text) != text.size() || !auf_platte(f)) {
        m_fehler = f.errorString() + QStringLiteral(": ") + m_pfad;
        return false;
    }
    m_fehler.clear();
    return true;
}

bool Ergebnisjournal::eintragen(const JournalEintrag &e)
{
    return anhaengen(als_zeile(eintrag_json(e)));
}

// The status line carries only the id; eintraege applies it to the entry with that id that came
// before it in the file.
bool Ergebnisjournal::status_setzen(const QString &id, JournalStatus s, const QString &hinweis)
{
    QJsonObject o;
    o[QStringLiteral("art")] = QStringLiteral("status");
    o[QStringLiteral("id")] = id;
    o[QStringLiteral("status")] = status_name(s);
    if (!hinweis.isEmpty())
        o[QStringLiteral("hinweis")] = hinweis;
    o[QStringLiteral("zeitpunkt")] = QDateTime::currentDateTime().toString(Qt::ISODate);
    return anhaengen(als_zeile(o));
}

// The file is read from the start on every call, so offene and eintrag each cost a full read of
// it.
QVector<JournalEintrag> Ergebnisjournal::eintraege() const
{
    const QMutexLocker halten(&m_mutex);
    QFile f(m_pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QVector<JournalEintrag> liste;
    // Maps each id to its position in liste, so a later status line or a rewritten entry updates
    // the slot where the entry was first seen, and the order stays oldest first.
    std::map<QString, qsizetype> index;
    // A damaged file must not eat the memory: lines and file are bounded far
    // beyond anything a tournament writes (a line is a few hundred bytes).
    constexpr qint64 zeile_hoechstens = 1 << 20;
    constexpr qint64 datei_hoechstens = qint64(64) << 20;
    while (!f.atEnd() && f.pos() < datei_hoechstens) {
        QByteArray zeile = f.readLine(zeile_hoechstens);
        // readLine returns at most zeile_hoechstens - 1 bytes; a full chunk without a newline
        // means the line goes on, and the inner loop skips its remainder up to the next newline.
        if (zeile.size() >= zeile_hoechstens - 1 && !zeile.endsWith('\n')) {
            while (!f.atEnd() && !f.readLine(zeile_hoechstens).endsWith('\n')) { }
            continue; // too long for an entry
        }
        zeile = zeile.trimmed();
        if (zeile.isEmpty())
            continue;
        QJsonParseError fehler {};
        const QJsonDocument doc = QJsonDocument::fromJson(zeile, &fehler);
        if (fehler.error != QJsonParseError::NoError || !doc.isObject())
            continue; // cut short by a crash
        const QJsonObject o = doc.object();
        const QString id = o.value(QStringLiteral("id")).toString();
        if (o.value(QStringLiteral("art")).toString() == u"status") {
            // A status line whose entry has not appeared earlier in the file, or whose state name
            // is unknown, is ignored.
            const auto it = index.find(id);
            const auto s = status_aus_name(o.value(QStringLiteral("status")).toString());
            if (it != index.end() && s) {
                liste[it->second].status = *s;
                liste[it->second].hinweis = o.value(QStringLiteral("hinweis")).toString();
            }
            continue;
        }
        auto e = eintrag_aus_json(o);
        if (!e)
            continue;
        // The replacing line takes over the contents, but the state that earlier status lines set
        // is carried over, since the entry line itself has no state.
        if (const auto it = index.find(e->id); it != index.end()) {
            // A protocol entry written again with more rows replaces the older line.
            const JournalStatus s = liste[it->second].status;
            liste[it->second] = *e;
            liste[it->second].status = s;
            continue;
        }
        index[e->id] = liste.size();
        liste.append(*e);
    }
    // The protocol travels with the result once a result of its fight carries it.
    QVector<JournalEintrag> ergebnis;
    for (const JournalEintrag &e : liste) {
        if (e.art == JournalEintrag::Art::Protokoll) {
            // Example: a protocol entry and an Ergebnis entry with mit_protokoll for the same
            // kampf_id leave only the result in the returned list; without the flag both stay.
            const bool getragen = std::any_of(liste.cbegin(), liste.cend(), [&](const JournalEintrag &x) {
                return x.art == JournalEintrag::Art::Ergebnis && x.mit_protokoll && x.kampf_id == e.kampf_id;
            });
            if (getragen)
                continue;
        }
        ergebnis.append(e);
    }
    return ergebnis;
}

QVector<JournalEintrag> Ergebnisjournal::offene() const
{
    QVector<JournalEintrag> o;
    for (const JournalEintrag &e : eintraege())
        if (!e.erledigt())
            o.append(e);
    return o;
}

std::optional<JournalEintrag> Ergebnisjournal::eintrag(const QString &id) const
{
    for (const JournalEintrag &e : eintraege())
        if (e.id == id)
            return e;
    return std::nullopt;
}

// Called with the mutex held and the lock taken, eintraege re-enters the recursive mutex; the
// rewrite is done under the same lock, so no other program can append in between.
bool Ergebnisjournal::verdichten()
{
    const QMutexLocker halten(&m_mutex);
    DateiSperre sperre(m_pfad);
    if (!sperre.ok())
        return false;
    const QVector<JournalEintrag> alle = eintraege();
    QVector<JournalEintrag> offen;
    for (const JournalEintrag &e : alle)
        if (!e.erledigt())
            offen.append(e);
    QFile pruefen(m_pfad);
    // Example: a file holding only broken lines gives no entries but a non-zero size, so it is
    // rewritten empty; a missing or empty file is left as it is.
    if (offen.size() == alle.size() && (pruefen.size() == 0 || !alle.isEmpty()))
        return true; // nothing to drop
    // QSaveFile writes to a temporary file and replaces the journal only on commit, so a failure
    // midway leaves the old file whole.
    QSaveFile f(m_pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const JournalEintrag &e : offen) {
        f.write(als_zeile(eintrag_json(e)));
        // Only states other than offen need a status line, because a freshly read entry starts as
        // offen.
        if (e.status != JournalStatus::offen) {
            QJsonObject o;
            o[QStringLiteral("art")] = QStringLiteral("status");
            o[QStringLiteral("id")] = e.id;
            o[QStringLiteral("status")] = status_name(e.status);
            if (!e.hinweis.isEmpty())
                o[QStringLiteral("hinweis")] = e.hinweis;
            f.write(als_zeile(o));
        }
    }
    return f.commit();
}

// ---- Writing into the bout list -------------------------------------------------------

Ergebnisjournal::Versuch Ergebnisjournal::ergebnis_schreiben(const JournalEintrag &e, bool bestaetigt)
{
    // The order of checks matters: first whether the list already holds the result, then whether
    // it holds another result, then whether the bout is still open for the same pair, and only
    // then a write.
    const auto gelesen = kampf_stand_lesen(e);
    if (!gelesen)
        return {Ausgang::keine_verbindung, QStringLiteral("keine Verbindung zur Datenbank")};
    const std::optional<KampfStand> &stand = *gelesen;
    if (!stand)
        return {Ausgang::konflikt, QStringLiteral("Kampf nicht mehr in der Liste")};
    if (stand->traegt(e)) {
        // Stored already (a write whose reply was lost, or a second run):
        // nothing is sent again; the protocol is made complete.
        if (e.mit_protokoll) {
            bool ok = false;
            {
                Transaktion t(dm());
                // The block closes the transaction object before the result is checked.
                ok = t.aktiv() && protokoll_ersetzen(e.wk, e.ak, e.gewk, e.lpos, e.protokoll) && t.commit();
            }
            if (!ok)
                return {Ausgang::keine_verbindung, QStringLiteral("Protokoll nicht gespeichert")};
        }
        return {Ausgang::gespeichert, {}};
    }
    if (stand->stat == status_zahl(Kampfstatus::entschieden))
        return {Ausgang::konflikt, QStringLiteral("Kampf inzwischen ") + stand->beschreibung()};
    const bool paar = (stand->blau == e.blau && stand->weis == e.weis);
    if (stand->stat != status_zahl(Kampfstatus::anstehend) || !paar)
        return {Ausgang::konflikt, QStringLiteral("Kampf hat inzwischen andere Kämpfer")};
    // Without confirmation an uncertain entry is never written again, since writing it could store
    // the result a second time over an annulment.
    if (e.status == JournalStatus::unsicher && !bestaetigt) {
        // The commit of an earlier try may have gone through and been
        // annulled since; only the operator can tell.
        return {Ausgang::konflikt, QStringLiteral("Speichern wurde unterbrochen, der Kampf ist in der Liste offen")};
    }

    Listenausgang ausgang;
    bool festschreiben = false;
    bool ok = false;
    {
        Transaktion t(dm());
        if (!t.aktiv()) {
            // A database that is busy (another copy holds the write lock)
            // or gone: the result waits and is tried again.
            return {Ausgang::keine_verbindung, QStringLiteral("Datenbank antwortet nicht")};
        }
        Kampfergebnis k;
        k.sieger = e.sieger();
        k.verlierer = e.verlierer();
        k.wertung = e.wertung;
        k.zeit = e.zeit;
        k.bemerkung = e.bemerkung;
        ausgang = kampf_speichern(e.wk, e.ak, e.gewk, e.lpos, k);
        // The protocol is replaced only after the result was accepted, in the same transaction, so
        // both reach the list together or not at all.
        festschreiben = ausgang.ok && (!e.mit_protokoll || protokoll_ersetzen(e.wk, e.ak, e.gewk, e.lpos, e.protokoll));
        // Only this commit can leave the outcome open: everything before
        // it rolls back with the transaction.
        ok = festschreiben && t.commit();
    }
    if (ok)
        return {Ausgang::gespeichert, {}, ausgang.meldungen};
    const bool lebt = verbindung_lebt();
    // The commit failed: with the connection still alive it is taken as not having gone through
    // and is retried; with the connection gone its outcome is unknown, so it becomes unsicher.
    if (festschreiben)
        return lebt ? Versuch {Ausgang::keine_verbindung, QStringLiteral("Speichern nicht abgeschlossen")}
                    : Versuch {Ausgang::unsicher, QStringLiteral("Verbindung beim Speichern unterbrochen")};
    // The result was accepted but the protocol failed, or the store reported a database fault, or
    // the connection is gone: all of these are retried rather than shown as a conflict.
    if (!lebt || ausgang.ok || ausgang.datenbankfehler()) {
        // Not a refusal of the list: a lock, a time-out, a lost connection.
        return {Ausgang::keine_verbindung,
                ausgang.ursache.trimmed().isEmpty() ? QStringLiteral("Datenbank antwortet nicht")
                                                    : QStringLiteral("Datenbank: ") + ausgang.ursache.simplified()};
    }
    // Refused: see what the list holds now.
    const auto neu = kampf_stand_lesen(e);
    if (!neu)
        return {Ausgang::keine_verbindung, QStringLiteral("keine Verbindung zur Datenbank")};
    // The refusal may come from the result being there already, for example written by another
    // program meanwhile; a re-read that finds it counts as stored.
    if (*neu && (*neu)->traegt(e))
        return {Ausgang::gespeichert, {}};
    return {Ausgang::konflikt, meldungs_anzeige(ausgang.ablehnung)};
}

Ergebnisjournal::Versuch Ergebnisjournal::protokoll_schreiben(const JournalEintrag &e)
{
    const auto gelesen = kampf_stand_lesen(e);
    if (!gelesen)
        return {Ausgang::keine_verbindung, QStringLiteral("keine Verbindung zur Datenbank")};
    const std::optional<KampfStand> &stand = *gelesen;
    // Rows of a fight whose bout now holds other fighters belong nowhere.
    if (!stand || stand->blau != e.blau || stand->weis != e.weis)
        return {Ausgang::verworfen, QStringLiteral("Kampf hat inzwischen andere Kämpfer")};
    bool ok = false;
    {
        Transaktion t(dm());
        ok = t.aktiv() && protokoll_ersetzen(e.wk, e.ak, e.gewk, e.lpos, e.protokoll) && t.commit();
    }
    if (ok)
        return {Ausgang::gespeichert, {}};
    // Rewriting the whole protocol again is harmless, so an interrupted
    // write just waits.
    return {Ausgang::keine_verbindung, QStringLiteral("Protokoll nicht gespeichert")};
}

Ergebnisjournal::Versuch Ergebnisjournal::schreiben(const JournalEintrag &e, bool bestaetigt)
{
    // Checked once here, so an entry is never judged against the list without a connection.
    if (!Tdm::instanz() || !Tdm::instanz()->verbunden())
        return {Ausgang::keine_verbindung, QStringLiteral("keine Verbindung zur Datenbank")};
    return e.art == JournalEintrag::Art::Ergebnis ? ergebnis_schreiben(e, bestaetigt) : protokoll_schreiben(e);
}

Abgleich Ergebnisjournal::abgleichen()
{
    Abgleich a;
    const QVector<JournalEintrag> offen = offene();
    for (qsizetype i = 0; i < offen.size(); ++i) {
        JournalEintrag e = offen.at(i);
        // Once one entry finds no connection, every later entry is only counted as open and not
        // tried, and conflicts wait for the operator. Example: three open entries, the first
        // stored, the second without connection, give gespeichert 1 and offen 2.
        if (e.status == JournalStatus::konflikt || a.keine_verbindung) {
            ++a.offen;
            if (e.status == JournalStatus::konflikt)
                a.konflikte.append(e);
            continue;
        }
        const Versuch v = schreiben(e, false);
        JournalStatus neu = e.status;
        switch (v.ausgang) {
        case Ausgang::gespeichert:
            neu = JournalStatus::gespeichert;
            ++a.gespeichert;
            a.gespeicherte << e.id;
            // Messages are collected once each, in the order they first appear, however many
            // entries report them.
            for (int m : v.hinweise)
                if (std::find(a.hinweise.begin(), a.hinweise.end(), m) == a.hinweise.end())
                    a.hinweise.push_back(m);
            break;
        // A discarded protocol counts neither as stored nor as open.
        case Ausgang::verworfen:
            neu = JournalStatus::verworfen;
            break;
        case Ausgang::keine_verbindung:
            a.keine_verbindung = true;
            ++a.offen;
            break;
        case Ausgang::unsicher:
            neu = JournalStatus::unsicher;
            a.keine_verbindung = true;
            ++a.offen;
            break;
        case Ausgang::konflikt:
            neu = JournalStatus::konflikt;
            ++a.offen;
            break;
        }
        // A status line is appended only when the state or the reason changed, so repeated runs
        // with the same outcome do not grow the file.
        if (neu != e.status || v.hinweis != e.hinweis) {
            if (!status_setzen(e.id, neu, v.hinweis))
                a.datei_fehler = true;
            e.status = neu;
            e.hinweis = v.hinweis;
        }
        if (neu == JournalStatus::konflikt) {
            a.konflikte.append(e);
            ++a.neue_konflikte;
        }
    }
    // Compacting only when nothing is open and every status line was written keeps the file from
    // losing a state that was never recorded.
    if (a.offen == 0 && !a.datei_fehler)
        verdichten();
    return a;
}

bool Ergebnisjournal::direkt_schreiben(const JournalEintrag &e)
{
    return schreiben(e, false).ausgang == Ausgang::gespeichert;
}

bool Ergebnisjournal::uebernehmbar(const JournalEintrag &e, const KampfStand &s)
{
    if (e.art != JournalEintrag::Art::Ergebnis)
        return false;
    // A decided bout qualifies only with the same winner, not deleted, and a difference in score,
    // time or remark; otherwise it must be open again with the same two fighters.
    if (s.stat == status_zahl(Kampfstatus::entschieden))
        return s.sieger == e.sieger() && s.del == 0 && !s.traegt(e);
    return s.stat == status_zahl(Kampfstatus::anstehend) && s.blau == e.blau && s.weis == e.weis;
}

bool Ergebnisjournal::verwerfen(const QString &id)
{
    // The entry keeps its lines in the file; its new state removes it from offene and lets
    // verdichten drop it.
    return status_setzen(id, JournalStatus::verworfen, QStringLiteral("Ergebnis der Liste behalten"));
}

bool Ergebnisjournal::uebernehmen(const QString &id)
{
    const auto e = eintrag(id);
    // An unknown id or an entry already stored or discarded is refused without a message.
    if (!e || e->erledigt())
        return false;
    const auto gelesen = kampf_stand_lesen(*e);
    if (!gelesen) {
        zeige_meldung(19909);
        return false;
    }
    if (!*gelesen || !uebernehmbar(*e, **gelesen)) {
        zeige_meldung(3005);
        return false;
    }
    const KampfStand &s = **gelesen;
    bool ok = false;
    if (s.stat == status_zahl(Kampfstatus::entschieden)) {
        // Same winner: score, time and remark become the board's, refused
        // when the list changed again since it was read.
        Kampfergebnis alt {s.sieger, e->verlierer(), s.wertung, s.zeit, s.bemerkung, false};
        // korrigiere_kampf receives the row as it was just read alongside the board's values, so
        // it can refuse when the row changed since.
        Kampfergebnis neu {e->sieger(), e->verlierer(), e->wertung, e->zeit, e->bemerkung, false};
        Transaktion t(dm());
        ok = t.aktiv() && korrigiere_kampf(e->wk, e->ak, e->gewk, e->lpos, alt, neu)
            && (!e->mit_protokoll || protokoll_ersetzen(e->wk, e->ak, e->gewk, e->lpos, e->protokoll)) && t.commit();
    } else {
        // bestaetigt is true here: the operator's decision is the confirmation an uncertain entry
        // waits for.
        const Versuch v = ergebnis_schreiben(*e, true);
        if (v.ausgang != Ausgang::gespeichert) {
            // A failed attempt keeps the entry's state unless the outcome became uncertain, and
            // records the new reason.
            status_setzen(id, v.ausgang == Ausgang::unsicher ? JournalStatus::unsicher : e->status, v.hinweis);
            zeige_text(e->beschreibung() + QStringLiteral(": ") + v.hinweis, QStringLiteral("W"));
            return false;
        }
        ok = true;
    }
    if (!ok)
        return false;
    // The returned value is that of the status line, so a result stored in the list still returns
    // false when the journal cannot be written.
    return status_setzen(id, JournalStatus::gespeichert, QStringLiteral("Ergebnis der Anzeigetafel übernommen"));
}

} // namespace obi
