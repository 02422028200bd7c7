/*
 * Parses the global options, picks a verb from the table that cli_verben() returns and runs it
 * with the words left over. --help and --version end the run at once, while --yes and --config are
 * taken out of the arguments wherever they stand; every other word is kept in order for matching
 * the verb. While the verb runs, a CliMelder replaces the current Melder so that messages and
 * questions go to err, and MelderWechsel puts the previous one back when cli_main returns. Exit
 * code 2 marks a bad call; otherwise the verb's own code is returned.
 */
#include "cli.h"

#include "competition/listenvorlagen.h"
#include "core/konfig.h"
#include "core/meldungen.h"
#include "core/version.h"

namespace obi {

namespace {

// Prints messages with their number to stderr and answers from --yes.
class CliMelder final : public Melder
{
public:
    CliMelder(QTextStream &err, bool ja)
        : m_err(err)
        , m_ja(ja)
    {
    }
    // Only the text is written to err; the other two parameters are ignored here.
    void zeige(const QString &text, QChar, const QString &) override { m_err << text << Qt::endl; }
    bool frage(const QString &frage) override
    {
        // The question is echoed together with the answer taken, so a script's log shows what was
        // confirmed; without --yes every question is refused.
        m_err << frage << (m_ja ? QStringLiteral(" -> OK") : QStringLiteral(" -> Abbrechen (--yes fehlt)")) << Qt::endl;
        return m_ja;
    }

private:
    QTextStream &m_err;
    bool m_ja;
};

// Restores the previous Melder when a run ends, also for in-process tests.
class MelderWechsel
{
public:
    // Remembers the current Melder before installing the new one, so the destructor can restore it
    // on any return path of cli_main.
    explicit MelderWechsel(Melder *m)
        : m_alt(&melder())
    {
        setze_melder(m);
    }
    ~MelderWechsel() { setze_melder(m_alt); }
    // Copying is disabled so that the old Melder cannot be restored twice.
    MelderWechsel(const MelderWechsel &) = delete;
    MelderWechsel &operator=(const MelderWechsel &) = delete;

private:
    Melder *m_alt;
};

void hilfe(QTextStream &out)
{
    out << "Aufruf: obitrack-cli [--config DATEI] [--yes] VERB [OPTIONEN]\n\n"
           "Allgemeine Optionen:\n"
           "  --help          diese Hilfe\n"
           "  --version       Programmversion\n"
           "  --config DATEI  obitrack.ini an anderer Stelle (auch OBITRACK_INI)\n"
           "  --yes           Rückfragen mit OK beantworten\n\n"
           "Verben:\n";
    // Each verb takes two lines: its name with the usage, then the description indented below it.
    for (const CliVerb &v : cli_verben()) {
        QString zeile = QStringLiteral("  ") + v.name;
        if (!v.aufruf.isEmpty())
            zeile += u' ' + v.aufruf;
        out << zeile << "\n      " << v.beschreibung << "\n";
    }
    out.flush();
}

} // namespace

int cli_main(const QStringList &argsIn, QTextStream &out, QTextStream &err)
{
    listenvorlagen_anmelden();
    QStringList args;
    bool ja = false;
    QString config;
    // Global options may stand anywhere before or after the verb.
    for (qsizetype i = 0; i < argsIn.size(); ++i) {
        const QString &a = argsIn.at(i);
        // Help and version are checked in argument order and win over everything else, even an
        // unknown verb, so "x --version" prints the version.
        if (a == QStringLiteral("--help") || a == QStringLiteral("-h")) {
            hilfe(out);
            return 0;
        }
        if (a == QStringLiteral("--version")) {
            out << programm_version << Qt::endl;
            return 0;
        }
        if (a == QStringLiteral("--yes") || a == QStringLiteral("-y")) {
            ja = true;
            continue;
        }
        if (a == QStringLiteral("--config")) {
            // A trailing --config with no value is a usage error with exit 2.
            if (i + 1 >= argsIn.size()) {
                err << "Option --config braucht einen Dateinamen" << Qt::endl;
                return 2;
            }
            // ++i consumes the file name so it is not taken as a verb word.
            config = argsIn.at(++i);
            continue;
        }
        if (a.startsWith(QStringLiteral("--config="))) {
            // 9 is the length of "--config=", so "--config=/a.ini" gives "/a.ini".
            config = a.mid(9);
            continue;
        }
        args << a;
    }
    // If no words remain after the options, help is shown with exit 2, unlike --help, which exits
    // 0.
    if (args.isEmpty()) {
        hilfe(out);
        return 2;
    }
    // An empty value, as in "--config=", keeps the default path.
    if (!config.isEmpty())
        setze_ini_pfad(config);

    // The longest verb name that the words begin with wins ("db init" over "db").
    const CliVerb *gefunden = nullptr;
    qsizetype woerter = 0;
    for (const CliVerb &v : cli_verben()) {
        const QStringList teile = v.name.split(u' ');
        // Skips verbs with more words than were given and verbs no longer than the best match so
        // far. With "db" and "db init", the input "db init x" therefore ends on the two-word verb
        // whatever their order in the table; between matches of equal length the first in the
        // table stays.
        if (teile.size() > args.size() || teile.size() <= woerter)
            continue;
        // The words are compared exactly and case matters.
        if (args.mid(0, teile.size()) == teile) {
            gefunden = &v;
            woerter = teile.size();
        }
    }
    if (!gefunden) {
        err << "Unbekanntes Verb: " << args.join(u' ') << "\n(obitrack-cli --help listet die Verben)" << Qt::endl;
        return 2;
    }
    // The Melder is installed only once a verb is found, so the usage errors above go straight to
    // err.
    CliMelder cliMelder(err, ja);
    MelderWechsel wechsel(&cliMelder);
    CliKontext ctx {out, err, ja};
    // The verb sees only the words after its name, with the global options already removed.
    const int rc = gefunden->ausfuehren(ctx, args.mid(woerter));
    out.flush();
    err.flush();
    return rc;
}

} // namespace obi
