// Verbs of the competition desk: the overview of the weight classes, setting
// mat and status of a class, a bout's protocol, and the printed overview.
#include "cli_verben.h"

#include "cli_optionen.h"
#include "competition/listenfuehrung.h"
#include "competition/uebersicht.h"
#include "core/bericht.h"
#include "core/datenbank.h"
#include "core/meldungen.h"

namespace obi {

namespace {

// Shared by overview and overview set, so both print the same columns. The last field is computed
// by offen() from the row.
void zeile_ausgeben(CliKontext &ctx, const UebersichtZeile &z)
{
    ctx.out << z.akid << ';' << z.gewk << ';' << z.anza << ';' << z.stat << ';' << z.sttx << ';' << z.matt << ';'
            << z.offen() << '\n';
}

// Lists the weight classes of a tournament after uebersicht_aktualisieren has applied the
// automatic status, optionally narrowed to one trimmed age class.
int uebersicht(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("overview --tournament NUMMER [--age-class ALTERSKLASSE]");
    CliOptionen o;
    const auto wk = cli_wettkampf_optionen(ctx, args, aufruf, {QStringLiteral("age-class")}, o);
    if (!wk)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    // The existence check runs only when the database opened, because of short-circuit evaluation.
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    const auto zeilen = uebersicht_aktualisieren(*wk, o.wert(QStringLiteral("age-class")).trimmed());
    if (!zeilen) {
        zeige_meldung(19902);
        return 1;
    }
    for (const UebersichtZeile &z : *zeilen)
        zeile_ausgeben(ctx, z);
    ctx.out.flush();
    return 0;
}

// Sets mat and/or status of one weight class and prints the row as it reads afterwards. A field
// that is not given keeps its stored value.
int uebersicht_setzen(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("overview set --tournament NUMMER --age-class ALTERSKLASSE "
                                          "--weight-class GEWICHTSKLASSE [--mat MATTE] [--status STATUS]");
    CliOptionen o;
    if (!cli_optionen_lesen(
            ctx, args, aufruf,
            {.optionen = {QStringLiteral("tournament"), QStringLiteral("age-class"), QStringLiteral("weight-class"),
                          QStringLiteral("mat"), QStringLiteral("status")},
             .pflicht = {QStringLiteral("tournament"), QStringLiteral("age-class"), QStringLiteral("weight-class")}},
            o))
        return 2;
    const auto wk = cli_wettkampfnummer(ctx, o.wert(QStringLiteral("tournament")));
    if (!wk)
        return 2;
    // At least one of --mat and --status is required, otherwise only the usage line is shown.
    if (!o.hat(QStringLiteral("mat")) && !o.hat(QStringLiteral("status")))
        return cli_aufruf_zeigen(ctx, aufruf);
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    // The row is saved under the stored spelling of the class, whatever case was typed.
    const QString akid = cli_altersklasse(dm, *wk, o.wert(QStringLiteral("age-class")));
    const QString gewk = cli_gewichtsklasse(dm, *wk, akid, o.wert(QStringLiteral("weight-class")));
    // The current stored values are read without the automatic status. They supply the defaults
    // for whatever is not given.
    const auto zeilen = uebersicht_lesen(*wk, akid);
    if (!zeilen) {
        zeige_meldung(19902);
        return 1;
    }
    // Linear search over the age class's rows; if several rows match, the last one wins.
    const UebersichtZeile *z = nullptr;
    for (const UebersichtZeile &r : *zeilen)
        if (r.akid == akid && r.gewk == gewk)
            z = &r;
    if (!z) {
        ctx.err << "Gewichtsklasse " << akid << ' ' << gewk << " nicht gefunden" << Qt::endl;
        return 1;
    }
    // What is not given stays as it is.
    const QString status
        = o.hat(QStringLiteral("status")) ? o.wert(QStringLiteral("status")) : QString::number(z->stat);
    // The stored mat is kept as text. The stored status is a number and is turned into text above.
    const QString matte = o.hat(QStringLiteral("mat")) ? o.wert(QStringLiteral("mat")) : z->matt;
    // uebersicht_speichern returns a message number on failure and 0 on success. The row's text is
    // passed back unchanged.
    if (const int m = uebersicht_speichern(*wk, z->akid, z->gewk, status, matte, z->text)) {
        zeige_meldung(m);
        return 1;
    }
    // As the window shows the row after its save: with the automatic status.
    const auto neu = uebersicht_aktualisieren(*wk, z->akid);
    if (!neu) {
        zeige_meldung(19902);
        return 1;
    }
    // z still points into zeilen, which lives until the end of the function, so its ids stay valid
    // for this lookup.
    for (const UebersichtZeile &r : *neu)
        if (r.akid == z->akid && r.gewk == z->gewk) {
            zeile_ausgeben(ctx, r);
            ctx.out.flush();
            return 0;
        }
    // Deleted by another copy meanwhile: nothing was stored.
    ctx.err << "Gewichtsklasse " << akid << ' ' << gewk << " nicht gefunden" << Qt::endl;
    return 1;
}

// Prints the protocol of one bout as time; action; X for a taken-back entry. The bout number must
// lie between 1 and 999.
int protokoll(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("protocol --tournament NUMMER --age-class ALTERSKLASSE "
                                          "--weight-class GEWICHTSKLASSE --bout KAMPFNUMMER");
    const QSet<QString> alle {QStringLiteral("tournament"), QStringLiteral("age-class"), QStringLiteral("weight-class"),
                              QStringLiteral("bout")};
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf, {.optionen = alle, .pflicht = alle}, o))
        return 2;
    const auto wk = cli_wettkampfnummer(ctx, o.wert(QStringLiteral("tournament")));
    if (!wk)
        return 2;
    const auto pos = cli_positive_zahl(ctx, o.wert(QStringLiteral("bout")), "Kampfnummer", 999);
    if (!pos)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    const QString akid = cli_altersklasse(dm, *wk, o.wert(QStringLiteral("age-class")));
    const QString gewk = cli_gewichtsklasse(dm, *wk, akid, o.wert(QStringLiteral("weight-class")));
    // The bout must exist (otherwise 3012) before its protocol is read, so an unknown bout is not
    // mistaken for an empty protocol.
    if (!kampf_lesen(*wk, akid, gewk, *pos)) {
        zeige_meldung(3012);
        return 1;
    }
    const auto zeilen = protokoll_lesen(*wk, akid, gewk, *pos);
    if (!zeilen) {
        zeige_meldung(19902);
        return 1;
    }
    for (const Protokollzeile &z : *zeilen)
        ctx.out << protokoll_zeit(z.zeit) << ';' << z.text << ';' << (z.ruecknahme ? "X" : "") << '\n';
    ctx.out.flush();
    return 0;
}

// Writes the status list of the overview to a PDF file. --pdf is needed; --paper is optional.
int uebersicht_drucken(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf
        = QStringLiteral("print overview --tournament NUMMER [--age-class ALTERSKLASSE] --pdf DATEI [--paper A4|A3]");
    CliOptionen o;
    const auto wk = cli_wettkampf_optionen(
        ctx, args, aufruf, {QStringLiteral("age-class"), QStringLiteral("pdf"), QStringLiteral("paper")}, o);
    if (!wk)
        return 2;
    // --pdf is not a required option at parsing, so a missing or empty value is caught here and
    // gets the usage line.
    if (o.wert(QStringLiteral("pdf")).isEmpty())
        return cli_aufruf_zeigen(ctx, aufruf);
    Druckoptionen optionen;
    if (o.hat(QStringLiteral("paper"))) {
        // An unknown paper name exits with 2 before the database is opened.
        const auto p = papier_aus_text(o.wert(QStringLiteral("paper")));
        if (!p) {
            ctx.err << "Unbekanntes Papierformat: " << o.wert(QStringLiteral("paper")) << " (A4 oder A3)" << Qt::endl;
            return 2;
        }
        optionen.papier = *p;
    }
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    // The list as the overview shows it: with the automatic status applied.
    const auto zeilen = uebersicht_aktualisieren(*wk, o.wert(QStringLiteral("age-class")).trimmed());
    if (!zeilen) {
        zeige_meldung(19902);
        return 1;
    }
    // pdf must outlive auftrag, which is built on it.
    PdfZiel pdf(o.wert(QStringLiteral("pdf")), optionen, QStringLiteral("Übersicht"));
    Druckauftrag auftrag(pdf);
    const bool ok = drucke_statusliste(auftrag, *wk, *zeilen);
    // abschliessen is called even when printing failed, so the job is always finished before the
    // result is judged.
    const bool ende = auftrag.abschliessen();
    if (!ok || !ende) {
        if (!pdf.fehler().isEmpty())
            ctx.err << pdf.fehler() << Qt::endl;
        return 1;
    }
    // Reports the number of rows printed and the sheets the job produced.
    ctx.out << zeilen->size() << " Gewichtsklassen, " << auftrag.blaetter() << " Seiten" << Qt::endl;
    return 0;
}

} // namespace

// The verbs overview and overview set share their first word; each entry is a separate verb.
void cli_verben_uebersicht(std::vector<CliVerb> &v)
{
    v.push_back({QStringLiteral("overview"), QStringLiteral("--tournament NUMMER [--age-class ALTERSKLASSE]"),
                 QStringLiteral("Übersicht Wettkampf nach dem automatischen Status: Altersklasse;Gewichtsklasse;"
                                "Teilnehmer;Status;Statustext;Matte;offene Kämpfe"),
                 uebersicht});
    v.push_back({QStringLiteral("overview set"),
                 QStringLiteral("--tournament NUMMER --age-class ALTERSKLASSE --weight-class GEWICHTSKLASSE "
                                "[--mat MATTE] [--status STATUS]"),
                 QStringLiteral("Matte und/oder Status einer Gewichtsklasse setzen (Prüfungen wie im Fenster)"),
                 uebersicht_setzen});
    v.push_back({QStringLiteral("protocol"),
                 QStringLiteral("--tournament NUMMER --age-class ALTERSKLASSE --weight-class GEWICHTSKLASSE "
                                "--bout KAMPFNUMMER"),
                 QStringLiteral("Wettkampfprotokoll eines Kampfes: Zeit;Aktion;Rücknahme"), protokoll});
    v.push_back({QStringLiteral("print overview"),
                 QStringLiteral("--tournament NUMMER [--age-class ALTERSKLASSE] --pdf DATEI [--paper A4|A3]"),
                 QStringLiteral("Übersicht Wettkampf (Statusliste) als PDF"), uebersicht_drucken});
}

} // namespace obi
