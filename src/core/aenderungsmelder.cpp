/*
 * Maps table names to kinds of data, reads from a statement's first words which kind it writes,
 * and provides the one notifier that emits those kinds. anweisungsziel walks the text with Woerter
 * and passes the target table name to zeilen_von, which looks its kind up through
 * aenderung_der_tabelle. An empty or unreadable target counts as every kind. melden drops empty
 * sets, and aenderungsmelder builds the notifier once, in the application's thread.
 */
#include "aenderungsmelder.h"

#include <QCoreApplication>

#include <utility>

namespace obi {

// ---- Kinds ---------------------------------------------------------------------

Aenderung aenderung_der_tabelle(const QString &tabelle)
{
    static const std::pair<const char *, Aenderung> tabellen[] = {
        {"wettkampf", Aenderung::Wettkaempfe},       {"klassen", Aenderung::Altersklassen},
        {"gew_klassen", Aenderung::Gewichtsklassen}, {"vereine", Aenderung::Vereine},
        {"starter", Aenderung::Teilnehmer},          {"wk_liste", Aenderung::Kampfliste},
        {"wk_protokoll", Aenderung::Kampfprotokoll}, {"listkopf", Aenderung::Listenvorlagen},
        {"listdef", Aenderung::Listenvorlagen},      {"matten_belegung", Aenderung::Matten},
        {"tabkopf", Aenderung::Nachschlagetabellen}, {"tabpos", Aenderung::Nachschlagetabellen},
        {"bc_convert", Aenderung::Barcodes},         {"vereinsliste", Aenderung::Vereinsliste},
        {"temp_vereine", Aenderung::Importdaten},
    };
    QString name = tabelle.trimmed();
    name.remove(u'"');
    name.remove(u'`');
    name.remove(u'[');
    name.remove(u']');
    // With no dot, lastIndexOf gives -1 and the whole name stays; "main"."Starter" becomes
    // main.Starter, then starter, so Teilnehmer.
    name = name.mid(name.lastIndexOf(u'.') + 1).toLower();
    for (const auto &[t, art] : tabellen)
        if (name == QLatin1String(t))
            return art;
    return Aenderung::Sonstige;
}

namespace {

// The statement's words, lower case; a word ends at a blank or an opening
// parenthesis ("insert into starter(STWKNR, ...").
class Woerter
{
public:
    explicit Woerter(const QString &sql)
        : m_sql(sql)
    {
    }

    QString naechstes()
    {
        while (m_pos < m_sql.size() && m_sql.at(m_pos).isSpace())
            ++m_pos;
        const qsizetype anfang = m_pos;
        // The '(' is not consumed: a later call standing on it returns an empty word.
        while (m_pos < m_sql.size() && !m_sql.at(m_pos).isSpace() && m_sql.at(m_pos) != u'(')
            ++m_pos;
        return m_sql.mid(anfang, m_pos - anfang).toLower();
    }

private:
    // Only a reference: the text must outlive this object.
    const QString &m_sql;
    qsizetype m_pos = 0;
};

Anweisungsziel zeilen_von(const QString &tabelle)
{
    // Nothing followed the keyword, so the target is unknown and every kind is reported.
    if (tabelle.isEmpty())
        return {alle_aenderungen(), false};
    // zeilen true: the caller may treat a statement that touched no rows as changing nothing.
    return {Aenderungen(aenderung_der_tabelle(tabelle)), true};
}

} // namespace

Anweisungsziel anweisungsziel(const QString &sql)
{
    Woerter w(sql);
    const QString erstes = w.naechstes();
    if (erstes == u"insert" || erstes == u"replace") {
        QString wort = w.naechstes();
        // "insert or replace into x": skips "or" and the conflict word, so wort becomes "into";
        // "replace into x" arrives here through erstes.
        if (wort == u"or") { // SQLite: insert or replace / ignore into
            w.naechstes();
            wort = w.naechstes();
        }
        return wort == u"into" ? zeilen_von(w.naechstes()) : Anweisungsziel {alle_aenderungen(), false};
    }
    if (erstes == u"update") {
        QString wort = w.naechstes();
        if (wort == u"or") { // SQLite: update or replace
            w.naechstes();
            wort = w.naechstes();
        }
        // "update only x" names x after the extra word.
        if (wort == u"only")
            wort = w.naechstes();
        return zeilen_von(wort);
    }
    if (erstes == u"delete") {
        if (w.naechstes() != u"from")
            return {alle_aenderungen(), false};
        QString wort = w.naechstes();
        if (wort == u"only")
            wort = w.naechstes();
        return zeilen_von(wort);
    }
    if (erstes == u"truncate") {
        QString wort = w.naechstes();
        if (wort == u"table")
            wort = w.naechstes();
        if (wort == u"only")
            wort = w.naechstes();
        // "truncate a, b" yields "a," and keeps only a's kind.
        wort.chop(wort.endsWith(u',') ? 1 : 0);
        // zeilen stays false, so the change is reported whatever row count the statement returns.
        return {zeilen_von(wort).arten, false};
    }
    // Queries (a lock taken with a select among them), transaction and
    // session statements leave the data as it was.
    static const char *const ohneWirkung[]
        = {"select", "values",   "show",      "explain", "pragma", "set",     "reset",  "begin",  "start", "commit",
           "end",    "rollback", "savepoint", "release", "lock",   "analyze", "vacuum", "listen", "notify"};
    // A select taking a lock also starts with "select" and so changes nothing.
    for (const char *wort : ohneWirkung)
        if (erstes == QLatin1String(wort))
            return {};
    // Schema statements such as create, alter or drop land here.
    return {alle_aenderungen(), false};
}

// ---- Notifier --------------------------------------------------------------------

Aenderungsmelder::Aenderungsmelder()
{
    // The signal crosses threads queued, which needs its argument type known.
    qRegisterMetaType<obi::Aenderungen>("obi::Aenderungen");
}

void Aenderungsmelder::melden(Aenderungen arten)
{
    if (arten)
        Q_EMIT geaendert(arten);
}

Aenderungsmelder &aenderungsmelder()
{
    // Never destroyed: data modules may still report while static objects
    // are torn down at the end of the program.
    static Aenderungsmelder *const melder = [] {
        auto *m = new Aenderungsmelder;
        // Created before the application exists, the notifier stays in the creating thread;
        // otherwise it is moved so that queued delivery goes through the main thread.
        if (QCoreApplication *app = QCoreApplication::instance(); app && m->thread() != app->thread())
            m->moveToThread(app->thread());
        return m;
    }();
    return *melder;
}

} // namespace obi
