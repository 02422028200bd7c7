// Verbs for the database: set up a new one, check its version, upgrade it.
#include "cli_verben.h"

#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/schema.h"
#include "core/upgrade.h"
#include "core/verbindung.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>

namespace obi {

namespace {

// These verbs take no words at all, not even "--name=value".
bool ohne_argumente(CliKontext &ctx, const QStringList &args, const QString &verb)
{
    // An empty list passes; any word at all, option or not, shows the usage line for the verb and
    // fails, and the callers then return 2, which these verbs use for a wrong call as against 1
    // for a failed run.
    if (args.isEmpty())
        return true;
    cli_aufruf_zeigen(ctx, verb);
    return false;
}

// Exit codes: 0 when the schema was created, 1 when the connection fails, the database is not
// empty or the schema cannot be made, 2 when any word follows the verb.
int db_init(CliKontext &ctx, const QStringList &args)
{
    if (!ohne_argumente(ctx, args, QStringLiteral("db init")))
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    QString fehler;
    // Settings come from DbEinstellungen::ausIni(); when the connection fails without an error
    // text a stock message is shown instead, so the user never gets silence.
    if (!dm.verbinden(DbEinstellungen::ausIni(), &fehler)) {
        if (fehler.trimmed().isEmpty())
            zeige_meldung(19909);
        else
            zeige_text(fehler, QStringLiteral("F"));
        return 1;
    }
    // Only an empty database is set up: existing data is never touched.
    const QStringList vorhanden = dm.db().tables(QSql::Tables) + dm.db().tables(QSql::Views);
    if (!vorhanden.isEmpty()) {
        ctx.err << "Die Datenbank enthält bereits " << vorhanden.size()
                << " Tabellen oder Sichten; db init legt das Schema nur in einer leeren Datenbank an." << Qt::endl;
        return 1;
    }
    if (!schema_anlegen(dm, &fehler)) {
        ctx.err << "Schema konnte nicht angelegt werden: " << fehler << Qt::endl;
        return 1;
    }
    // The version is read back from the new schema rather than printed from a constant; if it
    // cannot be read, the line ends empty after the label.
    const auto v = db_version_lesen(dm);
    ctx.out << "Datenbank angelegt, DB-Version " << (v ? v->text : QString()) << Qt::endl;
    return 0;
}

int db_check(CliKontext &ctx, const QStringList &args)
{
    if (!ohne_argumente(ctx, args, QStringLiteral("db check")))
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    // Unlike most verbs, this opening is asked not to create a database, so checking a wrong path
    // fails instead of leaving a new file behind.
    if (!cli_db_oeffnen(dm, false)) // creates and changes nothing
        return 1;
    // The version is read before the integrity check but printed only after it passes.
    const auto v = db_version_lesen(dm);
    // A file with damaged pages may still answer the version query.
    if (dm.dialekt() == Dialekt::SQLite) {
        // A failed query (nullopt) is reported with the data module's last error text; an answered
        // query is judged by its rows below.
        const auto befund = dm.textspalte(QStringLiteral("PRAGMA quick_check"));
        if (!befund) {
            ctx.err << "Datenbankdatei beschädigt: " << dm.letzter_fehler() << Qt::endl;
            return 1;
        }
        // A sound file answers with exactly one row "ok"; any other answer, e.g. two rows naming
        // bad pages, is listed line by line and gives exit 1.
        if (befund->size() != 1 || befund->first() != u"ok") {
            ctx.err << "Datenbankdatei beschädigt:" << Qt::endl;
            for (const QString &zeile : *befund)
                ctx.err << "  " << zeile << Qt::endl;
            return 1;
        }
    }
    // For any dialect other than SQLite no integrity check runs and only the version text is
    // printed.
    ctx.out << (v ? v->text : QString()) << Qt::endl;
    return 0;
}

int db_backup(CliKontext &ctx, const QStringList &args)
{
    // Exactly one word, the target file; a word starting with "--" counts as a misplaced option,
    // not a file name, and gives the usage line.
    if (args.size() != 1 || args.first().startsWith(QStringLiteral("--"))) {
        cli_aufruf_zeigen(ctx, QStringLiteral("db backup DATEI"));
        return 2;
    }
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm, false))
        return 1;
    QString fehler;
    if (!dm.sichern(args.first(), &fehler)) {
        ctx.err << fehler << Qt::endl;
        return 1;
    }
    // The path is shown absolute and with native separators, so a relative name shows where it
    // landed relative to the current directory.
    ctx.out << "Datenbank gesichert: " << QDir::toNativeSeparators(QFileInfo(args.first()).absoluteFilePath())
            << Qt::endl;
    return 0;
}

int db_upgrade_verb(CliKontext &ctx, const QStringList &args)
{
    if (!ohne_argumente(ctx, args, QStringLiteral("db upgrade")))
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    // check_db is not allowed to create a new database file here; an upgrade only runs on an
    // existing one.
    DbPruefung pruefung;
    pruefung.neue_datei_anlegen = false;
    bool gelaufen = false;
    // check_db calls this when the stored version is older than the target; it marks that an
    // upgrade ran, streams the upgrade's log lines to standard output and hands back the version
    // reached, for check_db to judge.
    pruefung.upgrade = [&](Tdm &d, int aktuell, int ziel) {
        gelaufen = true;
        const UpgradeErgebnis e = db_upgrade(d, aktuell, ziel);
        for (const QString &zeile : e.protokoll)
            ctx.out << zeile << '\n';
        // Lines are written with '\n' only, so the flush makes the whole log appear before
        // anything check_db reports afterwards.
        ctx.out.flush();
        return e.version;
    };
    if (!check_db(dm, pruefung))
        return 1;
    // When no upgrade was needed, the version text is printed instead of a log, so a successful
    // run shows either the log or the version.
    if (!gelaufen) {
        const auto v = db_version_lesen(dm);
        ctx.out << (v ? v->text : QString()) << Qt::endl;
    }
    return 0;
}

} // namespace

// Each entry holds the verb's words, its argument text, its help text and its handler.
void cli_verben_db(std::vector<CliVerb> &v)
{
    v.push_back({QStringLiteral("db init"), QString(),
                 QStringLiteral("Schema in einer leeren Datenbank anlegen (DB-Version 5.3.0.1)"), db_init});
    v.push_back({QStringLiteral("db check"), QString(),
                 QStringLiteral("Verbindung und DB-Version prüfen, Versionstext ausgeben"), db_check});
    v.push_back({QStringLiteral("db backup"), QStringLiteral("DATEI"),
                 QStringLiteral("Eingebettete Datenbank als eine Datei sichern (auch während andere Kopien arbeiten)"),
                 db_backup});
    v.push_back({QStringLiteral("db upgrade"), QString(),
                 QStringLiteral("Ältere Datenbank auf DB-Version 5.3.0.1 bringen, Protokoll ausgeben"),
                 db_upgrade_verb});
}

} // namespace obi
