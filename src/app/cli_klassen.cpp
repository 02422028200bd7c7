// Verbs for age classes, weight classes and the demo tournament.
#include "cli_verben.h"

#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/verbindung.h"
#include "register/demo.h"
#include "setup/altersklassen.h"

#include <optional>

namespace obi {

namespace {

// Prints one line per age class of the tournament: name; weight table; birth years from-to; M/W;
// number of weight classes. The count comes from scanning every weight class of the tournament
// once per age class. An age class with no matching weight class prints 0.
int altersklassen_liste(CliKontext &ctx, const QStringList &args)
{
    CliOptionen o;
    // No options beyond --tournament are accepted. A parse failure or a bad number yields an empty
    // optional, which exits with 2, the usage code; database failures below exit with 1.
    const auto wk = cli_wettkampf_optionen(ctx, args, QStringLiteral("age-class list --tournament NUMMER"), {}, o);
    if (!wk)
        return 2;
    Tdm dm;
    // The switch is bound to the local dm, so dm must outlive every read below. The read helpers
    // take no module argument and run only after this switch.
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    // Both reads must succeed before anything is printed, so a failure never leaves half a list on
    // stdout.
    const auto klassen = altersklassen_lesen(*wk);
    const auto gewichtsklassen = gewichtsklassen_lesen(*wk);
    if (!klassen || !gewichtsklassen) {
        zeige_meldung(19902);
        return 1;
    }
    for (const Altersklasse &a : *klassen) {
        int anzahl = 0;
        for (const GewichtsklasseZeile &g : *gewichtsklassen)
            anzahl += g.akid == a.akid ? 1 : 0;
        ctx.out << a.akid << ';' << a.gewt << ';' << a.jgmi << '-' << a.jgma << ';' << a.mw << ';' << anzahl << '\n';
    }
    // The stream is flushed once after the loop rather than per line.
    ctx.out.flush();
    return 0;
}

// Prints the weight classes of the tournament as age class; weight class; sort key; weight;
// participants. --age-class optionally narrows the list to one age class.
int gewichtsklassen_liste(CliKontext &ctx, const QStringList &args)
{
    CliOptionen o;
    const auto wk = cli_wettkampf_optionen(
        ctx, args, QStringLiteral("weight-class list --tournament NUMMER [--age-class ALTERSKLASSE]"),
        {QStringLiteral("age-class")}, o);
    if (!wk)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    // The typed --age-class is passed through cli_altersklasse together with the tournament before
    // it filters the read.
    const auto liste = gewichtsklassen_lesen(*wk, cli_altersklasse(dm, *wk, o.wert(QStringLiteral("age-class"))));
    if (!liste) {
        zeige_meldung(19902);
        return 1;
    }
    for (const GewichtsklasseZeile &g : *liste)
        ctx.out << g.akid << ';' << g.gewk << ';' << g.sort << ';' << g.gewicht << ';' << g.teilnehmer << '\n';
    ctx.out.flush();
    return 0;
}

// Creates a demo tournament and prints only its new number, so a script can capture it. The help
// text gives 300 participants and seed 1 as the defaults kept in DemoVorgaben.
int demo(CliKontext &ctx, const QStringList &args)
{
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, QStringLiteral("demo [--participants ANZAHL] [--seed ZAHL]"),
                            {.optionen = {QStringLiteral("participants"), QStringLiteral("seed")}}, o))
        return 2;
    DemoVorgaben v;
    // Only an option actually given overrides the preset. The count must be positive and at most
    // 100000, otherwise the exit code is 2.
    if (o.werte.contains(QStringLiteral("participants"))) {
        // Beyond this the demo is no demo any more.
        const auto n = cli_positive_zahl(ctx, o.wert(QStringLiteral("participants")), "Teilnehmerzahl", 100000);
        if (!n)
            return 2;
        v.teilnehmer = *n;
    }
    if (o.werte.contains(QStringLiteral("seed"))) {
        // The seed is parsed by cli_startwert; an unparsable seed exits with 2 before the database
        // is opened.
        const auto seed = cli_startwert(ctx, o.wert(QStringLiteral("seed")));
        if (!seed)
            return 2;
        v.seed = *seed;
    }
    // The database is opened only after every option has passed, so a bad option never touches it.
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    QString fehler;
    const std::optional<int> wk = demo_anlegen(v, &fehler);
    if (!wk) {
        // demo_anlegen may fail without text; then the exit code 1 is the only signal.
        if (!fehler.isEmpty())
            ctx.err << fehler << Qt::endl;
        return 1;
    }
    ctx.out << *wk << Qt::endl;
    return 0;
}

} // namespace

// Each entry holds the verb words, the usage line, the help text and the handler.
void cli_verben_klassen(std::vector<CliVerb> &v)
{
    v.push_back({QStringLiteral("age-class list"), QStringLiteral("--tournament NUMMER"),
                 QStringLiteral("Altersklassen eines Wettkampfs ausgeben: Name;Gewichtstabelle;Jahrgänge von-bis;"
                                "M/W;Anzahl Gewichtsklassen"),
                 altersklassen_liste});
    v.push_back({QStringLiteral("weight-class list"), QStringLiteral("--tournament NUMMER [--age-class ALTERSKLASSE]"),
                 QStringLiteral("Gewichtsklassen ausgeben: Altersklasse;Gewichtsklasse;Sortierung;Gewicht;"
                                "Teilnehmer"),
                 gewichtsklassen_liste});
    v.push_back({QStringLiteral("demo"), QStringLiteral("[--participants ANZAHL] [--seed ZAHL]"),
                 QStringLiteral("Demo-Turnier mit Altersklassen, Vereinen und Teilnehmern anlegen (Standard 300 "
                                "Teilnehmer, Startwert 1), Nummer ausgeben"),
                 demo});
}

} // namespace obi
