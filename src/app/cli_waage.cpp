// Verbs of the weigh-in: reading the scale, storing a weight, and who is
// still to be weighed.
#include "cli_verben.h"

#include "cli_optionen.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "weighin/waage.h"
#include "weighin/wiegen.h"

namespace obi {

namespace {

const QString aufruf_lesen = QStringLiteral("scale read [--port P]");
const QString aufruf_wiegen
    = QStringLiteral("weighin --tournament NUMMER --start-number STARTNUMMER --weight GEWICHT [--move]");
const QString aufruf_offen = QStringLiteral("weighin missing --tournament NUMMER [--age-class A]");

// Exit codes follow the other verbs: 2 for unusable options, 1 when no weight was read, 0 after
// printing the weight.
int waage_lesen(CliKontext &ctx, const QStringList &args)
{
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf_lesen, {.optionen = {QStringLiteral("port")}}, o))
        return 2;
    Waageneinstellungen e = waage_einstellungen();
    // --port replaces only the serial setting read from the INI, and only for this call.
    if (o.hat(QStringLiteral("port")))
        e.serial = o.wert(QStringLiteral("port"));
    const Waagenergebnis r = auslesen_waage(e);
    // The result is reported before it is checked, so a failed reading shows its message and then
    // leaves with exit 1 without writing to stdout.
    waagenergebnis_melden(r);
    if (r.gewicht.isEmpty())
        return 1;
    ctx.out << r.gewicht << '\n';
    ctx.out.flush();
    return 0;
}

int wiegen(CliKontext &ctx, const QStringList &args)
{
    CliOptionen o;
    const QSet<QString> pflicht {QStringLiteral("tournament"), QStringLiteral("start-number"),
                                 QStringLiteral("weight")};
    // The same set serves as both the allowed options and the required ones, so all three must be
    // given.
    if (!cli_optionen_lesen(ctx, args, aufruf_wiegen,
                            {.optionen = pflicht, .schalter = {QStringLiteral("move")}, .pflicht = pflicht}, o))
        return 2;
    const auto wk = cli_wettkampfnummer(ctx, o.wert(QStringLiteral("tournament")));
    if (!wk)
        return 2;

    Tdm dm;
    // Declared after dm, so it is destroyed first and restores the previous module before dm goes
    // away.
    DatenmodulWechsel wechsel(&dm);
    // Evaluation stops at the first failure, so the tournament is only looked up in a database
    // that opened.
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;

    // The weigh-in window's path: the start number with its check digit, the
    // checks of all fields, the weight class of the age class they lead to.
    Wiegeperson p;
    // A nonzero return is a message number; the record is not used then.
    if (const int m = lesen_datensatz(dm, *wk, o.wert(QStringLiteral("start-number")), p); m != 0) {
        zeige_meldung(m);
        return 1;
    }
    QString ak;
    // Fills ak with the age class the record leads to. A failed check with message 0 exits 1
    // without a message of its own.
    const Wiegepruefung pruefung = waage_pruefen(dm, *wk, p, QStringLiteral("*"), ak, nullptr);
    if (!pruefung.ok) {
        if (pruefung.meldung != 0)
            zeige_meldung(pruefung.meldung);
        return 1;
    }
    const QString eingabe = o.wert(QStringLiteral("weight"));
    const auto wert = gewicht_aus_text(eingabe);
    // Text that does not parse, or a weight of zero or below, gives message 21003.
    if (!wert || *wert <= 0) {
        zeige_meldung(21003);
        return 1;
    }
    // The class of the weight as typed, as the window looks it up: 34,05 is
    // above the limit 34 even though it is stored as 34,0.
    const QString gewk = get_gewKlasse(dm, *wk, eingabe, ak);
    // The weight is stored and printed with one decimal, while the class lookup above uses the
    // text as typed.
    const QString gewicht = dezimal_text(1, *wert);
    if (gewk.isEmpty()) {
        ctx.err << "Keine Gewichtsklasse für " << gewicht << " kg in der Altersklasse " << ak << Qt::endl;
        return 1;
    }
    // Trailing blanks are removed before converting; text that is not a number yields 0.
    const int stnr = trim_rechts(p.stnr).toInt();
    // Out of another class's generated list only when asked for.
    std::optional<FremdeListe> fremd;
    // fremd is filled when the participant already stands in another class's generated list;
    // --move lets the update take them out of it.
    const int m = update_stnr(dm, *wk, stnr, p, ak, gewk, gewicht, o.schalter.contains(QStringLiteral("move")), &fremd);
    // The specific hint needs both the code and the list details; any other nonzero code goes
    // through its message number.
    if (m == kInFremderListe && fremd) {
        ctx.err << trim_rechts(p.name) << ", " << trim_rechts(p.vorname) << " steht bereits in der "
                << fremde_liste_text(*fremd) << "; in " << ak << ' ' << gewk << " umsetzen nur mit --move" << Qt::endl;
        return 1;
    }
    if (m != 0) {
        zeige_meldung(m);
        return 1;
    }
    // Same field order as the verb's help text:
    // Startnummer;Name;Vorname;Altersklasse;Gewichtsklasse;Gewicht.
    ctx.out << stnr << ';' << trim_rechts(p.name) << ';' << trim_rechts(p.vorname) << ';' << ak << ';' << gewk << ';'
            << gewicht << '\n';
    ctx.out.flush();
    return 0;
}

int nicht_gewogene(CliKontext &ctx, const QStringList &args)
{
    CliOptionen o;
    const auto wk = cli_wettkampf_optionen(ctx, args, aufruf_offen, {QStringLiteral("age-class")}, o);
    if (!wk)
        return 2;
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;
    // nullopt marks a database error; an empty list prints nothing and still exits 0.
    const auto liste = nicht_gewogen(dm, *wk, o.wert(QStringLiteral("age-class")));
    if (!liste) {
        zeige_meldung(19902);
        return 1;
    }
    for (const Ungewogen &u : *liste)
        ctx.out << u.stnr << ';' << u.name << ';' << u.vorname << ';' << u.altersklasse << ';' << u.verein << ';'
                << u.verband << '\n';
    ctx.out.flush();
    return 0;
}

} // namespace

// Each entry holds the verb's words, its usage, the help text and the handler.
void cli_verben_waage(std::vector<CliVerb> &v)
{
    v.push_back({QStringLiteral("scale read"), QStringLiteral("[--port P]"),
                 QStringLiteral("Gewicht von der Waage lesen (Abschnitt waage der INI, --port statt serial) und "
                                "ausgeben; ohne gültiges Gewicht die Meldung und Exit 1"),
                 waage_lesen});
    v.push_back({QStringLiteral("weighin"),
                 QStringLiteral("--tournament NUMMER --start-number STARTNUMMER --weight GEWICHT [--move]"),
                 QStringLiteral("Gewicht eines gemeldeten Judokas speichern wie die Waage (Startnummer mit "
                                "Prüfziffer, 1239 oder 123.9): Startnummer;Name;Vorname;Altersklasse;"
                                "Gewichtsklasse;Gewicht; aus der Wettkampfliste einer anderen Klasse nur mit --move "
                                "(dort wie gestrichen)"),
                 wiegen});
    v.push_back({QStringLiteral("weighin missing"), QStringLiteral("--tournament NUMMER [--age-class A]"),
                 QStringLiteral("Gemeldete, aktive Judokas ohne Gewicht: Startnummer;Name;Vorname;Altersklasse;"
                                "Verein;Verband"),
                 nicht_gewogene});
}

} // namespace obi
