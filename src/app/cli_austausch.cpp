// Verbs for the transfer file and the list exports.
#include "cli_verben.h"

#include "core/datenbank.h"
#include "core/meldungen.h"
#include "exchange/listenexport.h"
#include "exchange/textdatei.h"
#include "exchange/transferdatei.h"
#include "register/teilnehmer.h"

#include <QFileInfo>

namespace obi {

namespace {

// Reads "--tournament N ... DATEI": the tournament number and the file.
std::optional<int> wettkampf_und_datei(CliKontext &ctx, const QStringList &args, const QString &aufruf,
                                       const QSet<QString> &weitere, CliOptionen &o)
{
    const QString wettkampf = QStringLiteral("tournament");
    // --tournament is required, further options depend on the verb, and exactly one file is
    // expected; the number is then checked by cli_wettkampfnummer.
    if (!cli_optionen_lesen(ctx, args, aufruf,
                            {.optionen = weitere + QSet<QString> {wettkampf}, .pflicht = {wettkampf}, .positionale = 1},
                            o))
        return std::nullopt;
    return cli_wettkampfnummer(ctx, o.wert(wettkampf));
}

// --format, or the file's extension when it is not given.
std::optional<ExportFormat> format_lesen(CliKontext &ctx, const CliOptionen &o, const QString &pfad)
{
    // Without --format, the result for the extension is returned as it stands, including when it
    // yields no format.
    if (!o.werte.contains(QStringLiteral("format")))
        return export_format_aus_dateiname(pfad);
    const auto f = export_format(o.wert(QStringLiteral("format")));
    // Only an unknown --format value gets a message here.
    if (!f)
        ctx.err << "Unbekanntes Format (text, csv oder xlsx): " << o.wert(QStringLiteral("format")) << Qt::endl;
    return f;
}

// The overwrite question; false (nothing written) when it is refused.
bool datei_freigeben(CliKontext &ctx, const QString &pfad)
{
    if (ueberschreiben_bestaetigt(pfad))
        return true;
    // A refused overwrite prints this note, and the caller exits with 1.
    ctx.err << "Nichts geschrieben: " << pfad << Qt::endl;
    return false;
}

bool schreiben(CliKontext &ctx, const QString &pfad, const QByteArray &daten)
{
    QString fehler;
    if (datei_schreiben(pfad, daten, &fehler))
        return true;
    ctx.err << "Datei " << pfad << " konnte nicht geschrieben werden: " << fehler << Qt::endl;
    return false;
}

// Checks the database, the tournament and the age class before asking about an overwrite, so a
// failed check or a refused question writes nothing. The transfer data is built in memory before
// the file is touched.
int wettkampf_export(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("export tournament --tournament NUMMER [--age-class ALTERSKLASSE] DATEI");
    CliOptionen o;
    const auto wk = wettkampf_und_datei(ctx, args, aufruf, {QStringLiteral("age-class")}, o);
    if (!wk)
        return 2;
    const QString pfad = o.positionale.first();
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    const QString ak = trim_rechts(o.wert(QStringLiteral("age-class")));
    // A blank --age-class gives message 3003 and an unknown class has its own error; without the
    // option, ak stays empty and is passed on as it is.
    if (o.werte.contains(QStringLiteral("age-class"))) {
        if (ak.isEmpty()) {
            zeige_meldung(3003);
            return 1;
        }
        if (!transfer_altersklasse_da(dm, *wk, ak)) {
            ctx.err << "Altersklasse " << ak << " nicht gefunden" << Qt::endl;
            return 1;
        }
    }
    if (!datei_freigeben(ctx, pfad))
        return 1;
    const TransferExport e = transfer_schreiben(dm, *wk, ak);
    if (!e.ok) {
        zeige_meldung(19902);
        return 1;
    }
    if (!schreiben(ctx, pfad, e.daten))
        return 1;
    zeige_meldung(101);
    ctx.out << e.altersklassen << " Altersklassen, " << e.gewichtsklassen << " Gewichtsklassen, " << e.vereine
            << " Vereine, " << e.teilnehmer << " Teilnehmer" << Qt::endl;
    return 0;
}

int wettkampf_import(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("import tournament DATEI [--merge NUMMER]");
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf, {.optionen = {QStringLiteral("merge")}, .positionale = 1}, o))
        return 2;
    int ziel = 0;
    // Without --merge, ziel stays 0 and is passed to transfer_importieren as it is.
    if (o.werte.contains(QStringLiteral("merge"))) {
        const auto n = cli_wettkampfnummer(ctx, o.wert(QStringLiteral("merge")));
        if (!n)
            return 2;
        ziel = *n;
    }
    const QString pfad = o.positionale.first();
    QByteArray inhalt;
    QString fehler;
    // The file is read before the database opens; an unreadable file gives a detailed line and
    // message 303.
    if (!datei_lesen(pfad, inhalt, &fehler)) {
        ctx.err << "Datei " << pfad << " kann nicht gelesen werden: " << fehler << Qt::endl;
        zeige_meldung(303);
        return 1;
    }
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm))
        return 1;
    // Each protocol line goes straight to out while the import runs.
    Protokoll protokoll([&ctx](const QString &zeile) { ctx.out << zeile << '\n'; });
    const TransferImport e = transfer_importieren(dm, inhalt, ziel, protokoll);
    // Flushed before the result message, so the protocol appears first.
    ctx.out.flush();
    if (!e.ok) {
        zeige_meldung(19905);
        return 1;
    }
    zeige_meldung(104);
    return 0;
}

int listen_export(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf
        = QStringLiteral("export lists --tournament NUMMER [--sections federations,participants,lists] "
                         "[--format text|csv|xlsx] DATEI");
    CliOptionen o;
    const auto wk = wettkampf_und_datei(ctx, args, aufruf, {QStringLiteral("sections"), QStringLiteral("format")}, o);
    if (!wk)
        return 2;
    const QString pfad = o.positionale.first();
    ListenAuswahl auswahl;
    // --sections replaces the default selection: all three parts off, then each named part on.
    // "lists,federations" sets wettkampfliste and verband, and names are trimmed and lower-cased
    // first. An empty list leaves all three off for listen_auswahl_gueltig to judge.
    if (o.werte.contains(QStringLiteral("sections"))) {
        auswahl = {false, false, false};
        for (const QString &teil : o.wert(QStringLiteral("sections")).split(u',', Qt::SkipEmptyParts)) {
            const QString t = teil.trimmed().toLower();
            if (t == u"federations")
                auswahl.verband = true;
            else if (t == u"participants")
                auswahl.starter = true;
            else if (t == u"lists")
                auswahl.wettkampfliste = true;
            else {
                // An unknown section name is a usage error with exit 2.
                ctx.err << "Unbekannter Abschnitt (federations, participants, lists): " << teil << Qt::endl;
                return 2;
            }
        }
    }
    const auto format = format_lesen(ctx, o, pfad);
    if (!format)
        return 2;
    if (!listen_auswahl_gueltig(auswahl)) {
        zeige_meldung(31048);
        return 1;
    }
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    Protokoll protokoll([&ctx](const QString &zeile) { ctx.out << zeile << '\n'; });
    // Checked before the question, so the protocol can note the overwrite once it is allowed.
    const bool vorhanden = QFileInfo::exists(pfad);
    if (!datei_freigeben(ctx, pfad))
        return 1;
    if (vorhanden)
        protokoll.zeile(QStringLiteral("Datei wird überschrieben"));
    QString fehler;
    if (!wettkampflisten_exportieren(dm, *wk, auswahl, pfad, *format, protokoll, &fehler)) {
        // The protocol is flushed before the error, so the reason comes last.
        ctx.out.flush();
        ctx.err << "Export abgebrochen: " << fehler << Qt::endl;
        return 1;
    }
    ctx.out.flush();
    return 0;
}

// The lot list and the selection: one table, written after the overwrite question.
int tabelle_exportieren(CliKontext &ctx, const QString &pfad, ExportFormat format,
                        const std::optional<ExportTabelle> &tabelle)
{
    // If the table cannot be read, message 19902 is shown and nothing is written.
    if (!tabelle) {
        zeige_meldung(19902);
        return 1;
    }
    QString fehler;
    if (!export_schreiben(pfad, format, {*tabelle}, 0, false, &fehler)) {
        ctx.err << "Datei " << pfad << " konnte nicht geschrieben werden: " << fehler << Qt::endl;
        return 1;
    }
    zeige_meldung(101);
    ctx.out << tabelle->zeilen.size() << " Zeilen" << Qt::endl;
    return 0;
}

int los_export(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("export lots --tournament NUMMER [--format text|csv|xlsx] DATEI");
    CliOptionen o;
    const auto wk = wettkampf_und_datei(ctx, args, aufruf, {QStringLiteral("format")}, o);
    if (!wk)
        return 2;
    const QString pfad = o.positionale.first();
    const auto format = format_lesen(ctx, o, pfad);
    if (!format)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    // The overwrite question comes only after the database and the tournament have been checked.
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk) || !datei_freigeben(ctx, pfad))
        return 1;
    return tabelle_exportieren(ctx, pfad, *format, losliste_lesen(dm, *wk));
}

int auswahl_export(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("export selection --tournament NUMMER [--age-class A] [--name X] "
                                          "[--weight-class W] [--lot L] [--format text|csv|xlsx] DATEI");
    CliOptionen o;
    const auto wk
        = wettkampf_und_datei(ctx, args, aufruf,
                              {QStringLiteral("age-class"), QStringLiteral("name"), QStringLiteral("weight-class"),
                               QStringLiteral("lot"), QStringLiteral("format")},
                              o);
    if (!wk)
        return 2;
    const QString pfad = o.positionale.first();
    const auto format = format_lesen(ctx, o, pfad);
    if (!format)
        return 2;
    // The main window's four search fields.
    Suchfelder s;
    s.altersklasse = o.wert(QStringLiteral("age-class"));
    s.name = o.wert(QStringLiteral("name"));
    s.gewichtsklasse = o.wert(QStringLiteral("weight-class"));
    s.los = o.wert(QStringLiteral("lot"));
    // The lot must be a positive number; the other fields are taken as typed and normalized
    // together below.
    if (!s.los.isEmpty() && !cli_positive_zahl(ctx, s.los, "Losnummer"))
        return 2;
    suchfelder_normalisieren(s);
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk) || !datei_freigeben(ctx, pfad))
        return 1;
    // The selection is computed from the normalized fields and then turned into one table.
    return tabelle_exportieren(ctx, pfad, *format, auswahl_lesen(dm, teilnehmer_auswahl(dm, *wk, s)));
}

} // namespace

// Adds the five transfer and list verbs in --help order.
void cli_verben_austausch(std::vector<CliVerb> &v)
{
    v.push_back(
        {QStringLiteral("export tournament"), QStringLiteral("--tournament NUMMER [--age-class ALTERSKLASSE] DATEI"),
         QStringLiteral("Wettkampf (oder eine Altersklasse) als Transferdatei (.ob4) schreiben"), wettkampf_export});
    v.push_back({QStringLiteral("import tournament"), QStringLiteral("DATEI [--merge NUMMER]"),
                 QStringLiteral("Transferdatei als neuen Wettkampf einlesen oder in Wettkampf NUMMER mischen; gibt "
                                "das Protokoll aus, eine fehlerhafte Datei ändert nichts (Exit 1)"),
                 wettkampf_import});
    v.push_back({QStringLiteral("export lists"),
                 QStringLiteral("--tournament NUMMER [--sections federations,participants,lists] "
                                "[--format text|csv|xlsx] DATEI"),
                 QStringLiteral("Wettkampflisten exportieren (Standard: lists; Format nach --format oder Dateiendung)"),
                 listen_export});
    v.push_back({QStringLiteral("export lots"), QStringLiteral("--tournament NUMMER [--format text|csv|xlsx] DATEI"),
                 QStringLiteral("Los-Liste der Vereine exportieren (zählt vorher die Teilnehmer)"), los_export});
    v.push_back({QStringLiteral("export selection"),
                 QStringLiteral("--tournament NUMMER [--age-class A] [--name X] [--weight-class W] [--lot L] "
                                "[--format text|csv|xlsx] DATEI"),
                 QStringLiteral("Teilnehmer einer Auswahl wie im Hauptfenster exportieren"), auswahl_export});
}

} // namespace obi
