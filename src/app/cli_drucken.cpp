// Verbs that print reports into PDF files.
#include "cli_verben.h"

#include "cli_optionen.h"
#include "competition/druckliste.h"
#include "competition/listekaempfe.h"
#include "core/bericht.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

namespace obi {

namespace {

// --pdf and --paper of the print verbs; nullopt after printing what is wrong.
std::optional<Druckoptionen> druckoptionen(CliKontext &ctx, const CliOptionen &o)
{
    // Only --paper is parsed here; without it the default paper of Druckoptionen stays. An unknown
    // paper text is reported and the callers return 2.
    Druckoptionen d;
    if (o.werte.contains(QStringLiteral("paper"))) {
        const auto p = papier_aus_text(o.wert(QStringLiteral("paper")));
        if (!p) {
            ctx.err << "Unbekanntes Papierformat: " << o.wert(QStringLiteral("paper")) << " (A4 oder A3)" << Qt::endl;
            return std::nullopt;
        }
        d.papier = *p;
    }
    return d;
}

int listen_drucken(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("print lists --tournament NUMMER [--age-class ALTERSKLASSE] "
                                          "[--weight-class GEWICHTSKLASSE] [--main] [--repechage] [--final] "
                                          "--pdf DATEI [--paper A4|A3]");
    CliOptionen o;
    if (!cli_optionen_lesen(
            ctx, args, aufruf,
            {.optionen = {QStringLiteral("tournament"), QStringLiteral("age-class"), QStringLiteral("weight-class"),
                          QStringLiteral("pdf"), QStringLiteral("paper")},
             .schalter = {QStringLiteral("main"), QStringLiteral("repechage"), QStringLiteral("final")},
             .pflicht = {QStringLiteral("tournament"), QStringLiteral("pdf")}},
            o))
        return 2;
    // The tournament number is checked before the database is opened; nullopt comes after the
    // message has been shown.
    const auto wk = cli_wettkampfnummer(ctx, o.wert(QStringLiteral("tournament")));
    if (!wk)
        return 2;
    QString akid = o.wert(QStringLiteral("age-class"));
    QString gewk = o.wert(QStringLiteral("weight-class"));
    // A weight class is only looked up inside an age class, so --weight-class alone is a wrong
    // call.
    if (!gewk.isEmpty() && akid.isEmpty()) {
        ctx.err << "--weight-class braucht --age-class" << Qt::endl;
        return 2;
    }
    const auto optionen = druckoptionen(ctx, o);
    if (!optionen)
        return 2;
    // Without a box every sheet prints, as with all three ticked.
    Druckauswahl auswahl {o.schalter.contains(QStringLiteral("main")), o.schalter.contains(QStringLiteral("repechage")),
                          o.schalter.contains(QStringLiteral("final"))};
    // irgendeine() is false only when none of the three switches was given.
    if (!auswahl.irgendeine())
        auswahl = {true, true, true};

    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    // The tournament check runs only once the database has opened, thanks to the short-circuit.
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    // The weight class is resolved with the age class as typed, and only afterwards is akid
    // replaced by its stored spelling; the same order is used in klasse_aufloesen.
    gewk = cli_gewichtsklasse(dm, *wk, akid, gewk);
    akid = cli_altersklasse(dm, *wk, akid);
    // An empty result is reported before the PDF target is built.
    const auto klassen = druckbare_klassen(*wk, akid, gewk);
    if (klassen.empty()) {
        ctx.err << "Keine Gewichtsklasse mit Teilnehmern gefunden" << Qt::endl;
        return 1;
    }
    PdfZiel pdf(o.wert(QStringLiteral("pdf")), *optionen, QStringLiteral("Wettkampflisten"));
    Druckauftrag auftrag(pdf);
    const DruckSumme s = drucke_klassen(*wk, klassen, auswahl, auftrag);
    // The job is closed even after a print error, and both results decide the exit code.
    const bool ende = auftrag.abschliessen();
    if (s.fehler || !ende) {
        // The PDF target may carry no error text; the verb then still fails with exit 1, printing
        // nothing.
        if (!pdf.fehler().isEmpty())
            ctx.err << pdf.fehler() << Qt::endl;
        return 1;
    }
    // A run without errors but without a single sheet counts as a failure as well.
    if (s.boegen == 0) {
        ctx.err << "Keine Bögen gedruckt" << Qt::endl;
        return 1;
    }
    ctx.out << s.klassen << " Gewichtsklassen, " << s.boegen << " Bögen" << Qt::endl;
    return 0;
}

int endkaempfe_drucken(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf
        = QStringLiteral("print finals --kind finals|bronze --tournament NUMMER --pdf DATEI [--paper A4|A3]");
    CliOptionen o;
    // Parses the tournament option together with these three; nullopt means the call was wrong,
    // and the verb returns 2.
    const auto wk = cli_wettkampf_optionen(ctx, args, aufruf,
                                           {QStringLiteral("kind"), QStringLiteral("pdf"), QStringLiteral("paper")}, o);
    if (!wk)
        return 2;
    // The kind is compared in lower case, so "Finals" or "BRONZE" are accepted too.
    const QString art = o.wert(QStringLiteral("kind")).toLower();
    // --pdf is required here even though the option parser does not enforce it; the usage line's
    // own return value becomes the exit code.
    if (o.wert(QStringLiteral("pdf")).isEmpty() || (art != QStringLiteral("finals") && art != QStringLiteral("bronze")))
        return cli_aufruf_zeigen(ctx, aufruf);
    const auto optionen = druckoptionen(ctx, o);
    if (!optionen)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    PdfZiel pdf(o.wert(QStringLiteral("pdf")), *optionen, QStringLiteral("Finalkämpfe"));
    Druckauftrag auftrag(pdf);
    // "finals" selects the list kind "FINALS", "bronze" selects "PLATZ3".
    const bool ok = drucke_listekaempfe(
        auftrag, *wk, art == QStringLiteral("finals") ? QStringLiteral("FINALS") : QStringLiteral("PLATZ3"));
    const bool ende = auftrag.abschliessen();
    if (!ok || !ende) {
        if (!pdf.fehler().isEmpty())
            ctx.err << pdf.fehler() << Qt::endl;
        return 1;
    }
    ctx.out << auftrag.blaetter() << " Seiten" << Qt::endl;
    return 0;
}

} // namespace

void cli_verben_drucken(std::vector<CliVerb> &v)
{
    v.push_back(
        {QStringLiteral("print lists"),
         QStringLiteral("--tournament NUMMER [--age-class ALTERSKLASSE] [--weight-class GEWICHTSKLASSE] "
                        "[--main] [--repechage] [--final] --pdf DATEI [--paper A4|A3]"),
         QStringLiteral("Wettkampflisten als PDF drucken (ohne Liste wird sie erzeugt); ohne Auswahl alle Bögen"),
         listen_drucken});
    v.push_back({QStringLiteral("print finals"),
                 QStringLiteral("--kind finals|bronze --tournament NUMMER --pdf DATEI [--paper A4|A3]"),
                 QStringLiteral("Liste Finalkämpfe oder Liste Kampf um Platz3 als PDF"), endkaempfe_drucken});
}

} // namespace obi
