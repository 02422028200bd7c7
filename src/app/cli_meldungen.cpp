// The registration imports: reading a club's file, checking it and, when
// asked, saving it.
#include "cli_verben.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "exchange/meldungen.h"
#include "register/wettkampf.h"
#include "setup/klassenpruefung.h"

namespace obi {

namespace {

// This usage line is used by option parsing and by every usage fallback in this file. The verb
// registration repeats the same option text.
const QString aufruf_import
    = QStringLiteral("import registrations --kind struktur|uni|dem DATEI [--type T] [--tournament NUMMER] "
                     "[--age-class A] [--lot L] [--delete-from F --delete-to T] [--save [--allow-duplicates]]");

// The tournament of --tournament, else the only one of the database.
std::optional<int> wettkampf_waehlen(CliKontext &ctx, const CliOptionen &o)
{
    // An explicit number is parsed and then checked for existence. A parse failure is returned as
    // an empty optional unchanged. dm() is used, so this must run after the module switch in
    // meldungen_import.
    if (o.werte.contains(QStringLiteral("tournament"))) {
        const auto wk = cli_wettkampfnummer(ctx, o.wert(QStringLiteral("tournament")));
        if (wk && !cli_wettkampf_da(ctx, dm(), *wk))
            return std::nullopt;
        return wk;
    }
    // Without --tournament only a database with exactly one tournament is accepted. Zero or
    // several tournaments give a message and no number.
    const QVector<WettkampfZeile> liste = wettkampf_liste();
    if (liste.size() == 1)
        return liste.first().nummer;
    ctx.err << (liste.isEmpty() ? "Kein Wettkampf in der Datenbank" : "Mehrere Wettkämpfe: --tournament angeben")
            << Qt::endl;
    return std::nullopt;
}

// The file as the structured import reads it: the given type or the
// recognised one.
std::optional<Meldegrid> struktur_lesen(CliKontext &ctx, const QString &pfad, const QString &typname,
                                        const IniLeser &ini, Protokoll &protokoll)
{
    QString fehler;
    const auto zeilen = textzeilen_lesen(pfad, &fehler);
    if (!zeilen) {
        ctx.err << "Datei " << pfad << " kann nicht gelesen werden: " << fehler << Qt::endl;
        zeige_meldung(19905);
        return std::nullopt;
    }
    Importtyp typ;
    // Without --type the type is recognised from the file lines against the ini. With --type abc
    // the fields come from section import_abc, keys bez and function, and no check is made that
    // the section exists.
    if (typname.isEmpty()) {
        const auto erkannt = importtyp_erkennen(*zeilen, ini);
        if (!erkannt) {
            ctx.err << "Dateityp nicht erkannt: keiner der Typen in [import_typen] passt zu " << pfad << Qt::endl;
            return std::nullopt;
        }
        typ = *erkannt;
    } else {
        typ.name = typname;
        const QString sektion = QStringLiteral("import_") + typname;
        typ.bez = ini(sektion, QStringLiteral("bez"));
        typ.funktion = trim_rechts(ini(sektion, QStringLiteral("function")));
    }
    // The description is appended in parentheses only when it is set.
    ctx.out << "Dateityp: " << typ.name << (typ.bez.isEmpty() ? QString() : QStringLiteral(" (") + typ.bez + u')')
            << '\n';
    // function is compared case-insensitively. Only INI and XML have a reader; anything else,
    // including an empty value, reports 31056.
    if (typ.funktion.compare(QStringLiteral("INI"), Qt::CaseInsensitive) == 0)
        return struktur_ini_lesen(*zeilen, typ.name, ini, protokoll);
    if (typ.funktion.compare(QStringLiteral("XML"), Qt::CaseInsensitive) == 0)
        return struktur_xml_lesen(*zeilen, typ.name, ini, protokoll);
    zeige_meldung(31056);
    return std::nullopt;
}

// The layout is built from the ini before the file is read, so a faulty layout fails without
// touching the file.
std::optional<Meldegrid> uni_datei_lesen(CliKontext &ctx, const QString &pfad, const IniLeser &ini)
{
    const auto layout = uni_layout(ini);
    if (!layout) {
        zeige_meldung(31051, uni_layout_fehler(ini));
        return std::nullopt;
    }
    QString fehler;
    const auto saetze = meldesaetze_lesen(pfad, &fehler);
    if (!saetze) {
        ctx.err << "Datei " << pfad << " kann nicht gelesen werden: " << fehler << Qt::endl;
        zeige_meldung(19905);
        return std::nullopt;
    }
    return uni_lesen(*saetze, *layout);
}

// Runs the dem import for one tournament. It always runs inside a transaction; --save decides
// between commit and rollback, and the counts printed are the same either way.
int dem_import(CliKontext &ctx, int wk, const QString &pfad, const CliOptionen &o, Protokoll &protokoll)
{
    const bool speichern = o.schalter.contains(QStringLiteral("save"));
    DemAuftrag auftrag;
    // The age class is required for dem. It is trimmed on the right and must exist in the
    // tournament, otherwise message 31002 and exit 1.
    auftrag.akid = trim_rechts(o.wert(QStringLiteral("age-class")));
    if (auftrag.akid.isEmpty() || !pruefen_altersklasse(dm(), wk, auftrag.akid, nullptr)) {
        zeige_meldung(31002);
        return 1;
    }
    // The delete range is all or nothing. --delete-from without --delete-to, or the reverse, gets
    // only the usage line.
    auftrag.loeschen = o.werte.contains(QStringLiteral("delete-from"));
    auftrag.los_von = o.wert(QStringLiteral("delete-from"));
    auftrag.los_bis = o.wert(QStringLiteral("delete-to"));
    if (auftrag.loeschen != o.werte.contains(QStringLiteral("delete-to")))
        return cli_aufruf_zeigen(ctx, aufruf_import);
    QString fehler;
    const auto zeilen = textzeilen_lesen(pfad, &fehler);
    if (!zeilen) {
        ctx.err << "Datei " << pfad << " kann nicht gelesen werden: " << fehler << Qt::endl;
        zeige_meldung(19905);
        return 1;
    }
    // Without --save the import runs in full inside a transaction that is
    // rolled back: the protocol is the one saving would give.
    Transaktion probe(dm());
    // If no transaction can be started, nothing is imported and the database error is shown.
    if (!probe.aktiv()) {
        zeige_meldung(19902, dm().letzter_fehler());
        return 1;
    }
    // No parent window is passed, and frage_ok is the callback for questions asked during the
    // import.
    const DemErgebnis e = dem_importieren(dm(), wk, auftrag, *zeilen, nullptr, frage_ok, protokoll);
    ctx.out.flush();
    if (!e.ok) {
        // A result without its own message number falls back to 19902.
        zeige_meldung(e.meldung != 0 ? e.meldung : 19902, e.fehler);
        return 1;
    }
    if (speichern) {
        // Only a successful commit counts; a failed commit exits with 1 although the import itself
        // ran.
        if (!probe.commit()) {
            zeige_meldung(19902, dm().letzter_fehler());
            return 1;
        }
    } else {
        // The rollback undoes both deletions and imports, so a run without --save leaves the
        // database as it was.
        probe.rollback();
    }
    ctx.out << "Gelöscht: " << e.geloescht << '\n' << "Importiert: " << e.importiert << '\n';
    if (!speichern)
        ctx.out << "Nichts gespeichert (--save fehlt)" << '\n';
    ctx.out.flush();
    // A script must not take a run that stored nothing for a done import.
    if (speichern && e.importiert == 0) {
        ctx.err << "Nichts importiert" << Qt::endl;
        return 1;
    }
    return 0;
}

// Reads a registration file of kind struktur, uni or dem, checks it and saves only with --save.
// Option combinations are checked before the database is opened.
int meldungen_import(CliKontext &ctx, const QStringList &args)
{
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf_import,
                            {.optionen = {QStringLiteral("kind"), QStringLiteral("type"), QStringLiteral("tournament"),
                                          QStringLiteral("age-class"), QStringLiteral("lot"),
                                          QStringLiteral("delete-from"), QStringLiteral("delete-to")},
                             .schalter = {QStringLiteral("save"), QStringLiteral("allow-duplicates")},
                             .pflicht = {QStringLiteral("kind")},
                             .positionale = 1},
                            o))
        return 2;
    // The kind is trimmed and lowercased, so " UNI " is accepted as uni.
    const QString art = o.wert(QStringLiteral("kind")).trimmed().toLower();
    if (art != u"struktur" && art != u"uni" && art != u"dem") {
        ctx.err << "Unbekannte Art (struktur, uni oder dem): " << o.wert(QStringLiteral("kind")) << Qt::endl;
        return 2;
    }
    // --type applies only to struktur, --lot is rejected for dem, and the delete range applies
    // only to dem. Any other combination gets the usage line.
    if (art != u"struktur" && o.werte.contains(QStringLiteral("type")))
        return cli_aufruf_zeigen(ctx, aufruf_import);
    if (art == u"dem" && o.werte.contains(QStringLiteral("lot")))
        return cli_aufruf_zeigen(ctx, aufruf_import);
    if (art != u"dem"
        && (o.werte.contains(QStringLiteral("delete-from")) || o.werte.contains(QStringLiteral("delete-to"))))
        return cli_aufruf_zeigen(ctx, aufruf_import);
    // Parsing was told to expect one positional argument, which is taken as the file path.
    const QString pfad = o.positionale.first();
    const bool speichern = o.schalter.contains(QStringLiteral("save"));
    const bool doppelte = o.schalter.contains(QStringLiteral("allow-duplicates"));
    // --allow-duplicates only makes sense when saving, and dem has no duplicate handling, so both
    // cases get the usage line.
    if (doppelte && (!speichern || art == u"dem"))
        return cli_aufruf_zeigen(ctx, aufruf_import);

    // The module is named d because the helpers in this file reach it through dm() once the switch
    // is in place.
    Tdm d;
    DatenmodulWechsel wechsel(&d);
    if (!cli_db_oeffnen(d))
        return 1;
    const auto wk = wettkampf_waehlen(ctx, o);
    if (!wk)
        return 1;
    // Each protocol line is printed as it is produced and is also kept, so its count can be
    // reported at the end.
    Protokoll protokoll([&ctx](const QString &zeile) { ctx.out << zeile << '\n'; });
    if (art == u"dem")
        return dem_import(ctx, *wk, pfad, o, protokoll);

    const IniLeser ini = ini_leser();
    Meldekopf kopf;
    kopf.los = o.wert(QStringLiteral("lot"));
    kopf.akid = o.wert(QStringLiteral("age-class"));
    // The header (lot and age class) is checked once before the file is read. A nonzero message
    // number ends the import with 1.
    const Kopfpruefung k = meldekopf_pruefen(d, *wk, kopf, nullptr);
    if (k.meldung != 0) {
        zeige_meldung(k.meldung);
        return 1;
    }
    const std::optional<Meldegrid> gelesen = art == u"uni"
        ? uni_datei_lesen(ctx, pfad, ini)
        : struktur_lesen(ctx, pfad, o.wert(QStringLiteral("type")), ini, protokoll);
    if (!gelesen)
        return 1;
    Meldegrid grid = *gelesen;
    // The number of rows read is printed before any check, so it appears even when processing
    // fails.
    const int gelesene = int(grid.size());
    ctx.out << "Gelesen: " << gelesene << " Zeilen" << '\n';
    if (grid.isEmpty()) {
        ctx.out.flush();
        // An empty file is a failure (9901), not a successful import of nothing.
        zeige_meldung(9901);
        return 1;
    }
    const Meldeart meldeart = art == u"uni" ? Meldeart::Universell : Meldeart::Struktur;
    const auto anzahl = [&ctx](int n) {
        ctx.out << "Altersklassen zum Jahrgang: " << n << '\n';
    };
    // Rows registered already are saved only when asked for explicitly.
    const auto doppelte_speichern = [&ctx, doppelte](int n) {
        // Called with the number of rows already registered. For example, with n = 4 and no flag
        // it prints a line with 4 and returns false, so those rows are skipped.
        if (!doppelte)
            ctx.out << n << " Zeilen bereits gemeldet, nicht gespeichert (--allow-duplicates speichert sie)" << '\n';
        return doppelte;
    };
    // The checks run whether or not speichern is set; speichern only decides whether fault-free
    // rows are written.
    const Meldeverarbeitung e
        = meldungen_verarbeiten(d, *wk, meldeart, kopf, grid, speichern, ini, protokoll, anzahl, doppelte_speichern);
    ctx.out.flush();
    if (!e.ok) {
        zeige_meldung(19902, e.fehler);
        return 1;
    }
    ctx.out << "Geprüft: " << e.geprueft << '\n' << "Mit Fehlern: " << e.fehlerhaft << '\n';
    if (speichern)
        ctx.out << "Gespeichert: " << e.gespeichert << '\n' << "Neue Vereine: " << e.vereine_neu << '\n';
    else
        ctx.out << "Nichts gespeichert (--save fehlt)" << '\n';
    // Counts the lines the protocol has collected, which are the same lines already printed by its
    // callback.
    ctx.out << "Protokollzeilen: " << protokoll.zeilen().size() << '\n';
    ctx.out.flush();
    // Asked to save and nothing saved (every row faulty or registered already).
    if (speichern && e.gespeichert == 0) {
        ctx.err << "Nichts gespeichert: keine fehlerfreie Zeile" << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace

// The help text states that dem without --save is a trial run that is rolled back.
void cli_verben_meldungen(std::vector<CliVerb> &v)
{
    v.push_back(
        {QStringLiteral("import registrations"),
         QStringLiteral("--kind struktur|uni|dem DATEI [--type T] [--tournament NUMMER] [--age-class A] "
                        "[--lot L] [--delete-from F --delete-to T] [--save [--allow-duplicates]]"),
         QStringLiteral("Meldedatei einlesen und prüfen (Protokoll und Prüfergebnis); erst mit --save werden "
                        "die fehlerfreien Zeilen gespeichert (bereits gemeldete nur mit --allow-duplicates), dem "
                        "läuft ohne --save zur Probe und wird zurückgerollt"),
         meldungen_import});
}

} // namespace obi
