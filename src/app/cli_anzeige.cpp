// Verbs of the scoreboard: a fight replayed through the board's rules with a
// clock stepped by the input, the fight a mat's board would load, and the
// results that wait in this computer's journal.
#include "cli_verben.h"

#include "cli_optionen.h"
#include "core/basis.h"
#include "core/datenbank.h"
#include "core/meldungen.h"
#include "core/textcodec.h"
#include "scoreboard/anzeigeladen.h"
#include "scoreboard/anzeigetafel.h"
#include "scoreboard/ergebnisjournal.h"

#include <QBuffer>
#include <QFile>
#include <QTextStream>

#include <cmath>
#include <cstdio>

namespace obi {

namespace {

// The same text serves the option reader and cli_aufruf_zeigen, so every usage error shows one
// line.
const QString aufruf_replay = QStringLiteral("scoreboard replay [--rules standard|IJF2025] [--tournament NUMMER "
                                             "--age-class ALTERSKLASSE] [--time SEKUNDEN] [--final] [DATEI]");

// Seite::Keine, and any value other than B or W, prints as "-".
QString seite_wort(Seite s)
{
    return s == Seite::B ? QStringLiteral("blau") : s == Seite::W ? QStringLiteral("weiss") : QStringLiteral("-");
}

// Prints the board as key=value lines in a fixed order. punkte appears only in points mode, fusen
// only while a fusen side is set, and the decision lines only when there is a winner.
void tafel_ausgeben(QTextStream &out, const Anzeigetafel &t)
{
    out << "zeit=" << t.zeit_text() << '\n';
    out << "golden_score=" << (t.golden_score() ? 1 : 0) << '\n';
    out << "uhr_laeuft=" << (t.laeuft() ? 1 : 0) << '\n';
    out << "kampf_offen=" << (t.kampf_offen() ? 1 : 0) << '\n';
    for (const Seite s : {Seite::B, Seite::W}) {
        const QString p = seite_wort(s) + u'_';
        if (t.regeln().punktemodus)
            out << p << "punkte=" << t.punkte(s) << '\n';
        out << p << "ippon=" << t.ippon_text(s) << '\n';
        out << p << "waza=" << t.waza_text(s) << '\n';
        out << p << "yuko=" << t.yuko_text(s) << '\n';
        out << p << "shido=" << t.shido_text(s) << '\n';
        out << p << "kreuze=" << t.kreuze(s) << '\n';
        out << p << "arzt=" << t.arzt(s) << '\n';
    }
    out << "osaekomi=" << seite_wort(t.haltegriff_seite()) << '\n';
    out << "osaekomi_sekunden=" << t.hg_text() << '\n';
    if (t.fusen_seite() != Seite::Keine)
        out << "fusen=" << seite_wort(t.fusen_seite()) << ' ' << t.fusen_rest() << '\n';
    const KampfErgebnis e = t.ergebnis();
    out << "sieger=" << seite_wort(e.sieger) << '\n';
    if (e.sieger != Seite::Keine) {
        // Every decision other than fusen and kiken is printed as wertung.
        const char *art = e.art == Entscheidungsart::Fusen ? "fusen-gachi"
            : e.art == Entscheidungsart::Kiken             ? "kiken-gachi"
                                                           : "wertung";
        out << "entscheidung=" << art << '\n';
        out << "wertung=" << e.wertung << '\n';
        out << "kampfzeit=" << e.zeit << '\n';
    }
}

// Advances the stepped clock in timer steps of 100 ms, as the board's timer does.
void uhr_vorstellen(HandTakt &takt, Anzeigetafel &t, qint64 ms)
{
    // For example, 250 ms gives steps of 100, 100 and 50, each followed by one tick; zero or
    // negative ms does nothing.
    while (ms > 0) {
        const qint64 schritt = qMin<qint64>(ms, 100);
        takt.vor(schritt);
        ms -= schritt;
        t.tick();
    }
}

int replay(CliKontext &ctx, const QStringList &args)
{
    // The input file is optional: read from stdin without one.
    const QSet<QString> schalter {QStringLiteral("final")};
    // A first pass with the same switches only counts the positional words, capped at one, so the
    // strict read below allows no file or one file.
    const int dateien = int(qMin<qsizetype>(CliOptionen::lesen(args, schalter).positionale.size(), 1));
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf_replay,
                            {.optionen = {QStringLiteral("rules"), QStringLiteral("time"), QStringLiteral("tournament"),
                                          QStringLiteral("age-class")},
                             .schalter = schalter,
                             .positionale = dateien},
                            o))
        return 2;

    // Starts from the configuration's board parameters. --rules standard resets to default Regeln
    // and drops the named rule set; any other value must be a rule set that regelwerk_anwenden
    // accepts, and that value then becomes the named rule set.
    AnzeigeParameter p = param_aus_ini(false);
    QString regelwerk = p.regelwerk;
    const QString regeln = o.wert(QStringLiteral("rules"));
    if (regeln.compare(QStringLiteral("standard"), Qt::CaseInsensitive) == 0) {
        p.regeln = Regeln {};
        regelwerk.clear();
    } else if (!regeln.isEmpty()) {
        if (!regelwerk_anwenden(regeln, p.regeln)) {
            ctx.err << "Unbekannte Regeln: " << regeln << " (erlaubt: standard, " << regelwerk_ijf2025 << ")\n";
            ctx.err.flush();
            return 2;
        }
        regelwerk = regeln;
    }
    int kampfzeit = 240;
    // --age-class and --tournament only work together; either one alone shows the usage.
    if (o.hat(QStringLiteral("age-class")) != o.hat(QStringLiteral("tournament")))
        return cli_aufruf_zeigen(ctx, aufruf_replay);
    if (o.hat(QStringLiteral("age-class"))) {
        // The fight as a board would fight it in that age class: its rule
        // values over the configuration's, then the named rule set.
        const auto wk = cli_positive_zahl(ctx, o.wert(QStringLiteral("tournament")), "Wettkampfnummer", 999999);
        if (!wk)
            return 2;
        Tdm dm;
        DatenmodulWechsel wechsel(&dm);
        if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
            return 1;
        // Typed in any case: the class as the program names it.
        const QString ak = cli_altersklasse(dm, *wk, trim_rechts(o.wert(QStringLiteral("age-class"))));
        // If there are no values for that class in the tournament, the run ends with message 3016
        // and exit 1.
        const std::optional<AkWerte> werte = ak_werte_lesen(*wk, ak);
        if (!werte) {
            ctx.err << meldungs_anzeige(3016) << ": Altersklasse " << ak << " nicht im Wettkampf " << *wk << '\n';
            ctx.err.flush();
            return 1;
        }
        ak_werte_anwenden(*werte, p.regeln);
        regelwerk_ueber_klasse(regelwerk, p.regeln);
        // A class whose fight time is 0 keeps the default of 240 seconds.
        if (werte->kampfzeit > 0)
            kampfzeit = werte->kampfzeit;
    }
    // --time overrides both the default and the class value and allows at most 24 hours.
    if (o.hat(QStringLiteral("time"))) {
        const auto z = cli_positive_zahl(ctx, o.wert(QStringLiteral("time")), "Kampfzeit", 24 * 3600);
        if (!z)
            return 2;
        kampfzeit = *z;
    }

    // A fight is a few hundred lines: input beyond this is no fight.
    constexpr qint64 hoechstens = qint64(16) << 20;
    QByteArray eingabe;
    if (o.positionale.isEmpty()) {
        QFile standard;
        if (!standard.open(stdin, QIODevice::ReadOnly)) {
            ctx.err << "Standardeingabe nicht lesbar\n";
            ctx.err.flush();
            return 1;
        }
        // Reads one byte more than the limit, so that input which is too long is reported instead
        // of being cut off silently at 16 MB.
        eingabe = standard.read(hoechstens + 1);
        if (eingabe.size() > hoechstens) {
            ctx.err << "Eingabe zu groß (höchstens 16 MB)\n";
            ctx.err.flush();
            return 1;
        }
    } else {
        QString fehler;
        // A named file is read under the same 16 MB limit.
        const auto gelesen = datei_begrenzt_lesen(o.positionale.first(), hoechstens, &fehler);
        if (!gelesen) {
            ctx.err << "Datei nicht lesbar: " << o.positionale.first() << " (" << fehler << ")\n";
            ctx.err.flush();
            return 1;
        }
        eingabe = *gelesen;
    }
    // Both sources end up in one buffer, so the line loop below reads them the same way.
    QBuffer datei(&eingabe);
    datei.open(QIODevice::ReadOnly);

    // The board runs on a clock that only moves when uhr_vorstellen advances it, so a replay
    // depends on the input and not on wall time.
    HandTakt takt;
    Anzeigetafel tafel(takt);
    tafel.setze_parameter(p);
    // The names are fixed; only the fight time comes from the options or the age class.
    KampfDaten k;
    k.kampfzeit = kampfzeit;
    k.name_b = QStringLiteral("Blau");
    k.name_w = QStringLiteral("Weiss");
    tafel.kampf_setzen(k);

    const bool nur_ende = o.hat(QStringLiteral("final"));
    QTextStream ein(&datei);
    ein.setEncoding(QStringConverter::Utf8);
    int nr = 0;
    bool erste = true;
    while (!ein.atEnd()) {
        const QString zeile = ein.readLine();
        // nr also counts blank and comment lines, so error messages and zeile= refer to the lines
        // of the file.
        ++nr;
        const QString text = zeile.trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (text.startsWith(u'+')) {
            bool ok = false;
            // "+1.25" advances 1250 ms, rounded to whole milliseconds; a value that does not
            // parse, is negative or exceeds one day stops the run with exit 1.
            const double sekunden = text.mid(1).trimmed().toDouble(&ok);
            if (!ok || sekunden < 0 || sekunden > 86400) {
                ctx.err << "Zeile " << nr << ": ungültige Zeitangabe „" << text << "“\n";
                ctx.err.flush();
                return 1;
            }
            uhr_vorstellen(takt, tafel, qint64(std::llround(sekunden * 1000)));
        } else {
            // teile is never empty, because text is trimmed and not empty.
            const QStringList teile = text.split(u' ', Qt::SkipEmptyParts);
            const auto t = taste_aus_name(teile.first());
            // An unknown name, or a known key followed by more words, leaves ok false.
            bool ok = t.has_value() && teile.size() == 1;
            if (t == Taste::Korrektur && teile.size() == 2) {
                // "korrektur N" takes back event N of the log.
                const int ereignis = teile.at(1).toInt(&ok);
                if (ok && !tafel.zuruecknehmen(ereignis)) {
                    ctx.err << "Zeile " << nr << ": kein Ereignis " << ereignis << " zurückzunehmen\n";
                    ctx.err.flush();
                    return 1;
                }
            } else if (ok) {
                tafel.taste(*t);
            }
            if (!ok) {
                ctx.err << "Zeile " << nr << ": unbekannte Taste „" << text << "“\n";
                ctx.err.flush();
                return 1;
            }
        }
        // Without --final the board is printed after every processed line, as blocks headed by
        // zeile=N and separated by a blank line; with --final it is printed once, after the last
        // line.
        if (!nur_ende) {
            if (!erste)
                ctx.out << '\n';
            erste = false;
            ctx.out << "zeile=" << nr << '\n';
            tafel_ausgeben(ctx.out, tafel);
        }
    }
    if (nur_ende)
        tafel_ausgeben(ctx.out, tafel);
    ctx.out.flush();
    return 0;
}

const QString aufruf_load = QStringLiteral("scoreboard load --tournament NUMMER --mat MATTE [--bout KAMPF]");

int laden(CliKontext &ctx, const QStringList &args)
{
    CliOptionen o;
    // Reads --tournament together with the mat and bout options.
    const auto wk = cli_wettkampf_optionen(ctx, args, aufruf_load, {QStringLiteral("mat"), QStringLiteral("bout")}, o);
    if (!wk)
        return 2;
    const QString matte = trim_rechts(o.wert(QStringLiteral("mat")));
    // A mat given as blanks only is a usage error.
    if (matte.isEmpty())
        return cli_aufruf_zeigen(ctx, aufruf_load);
    // Without --bout, 0 is passed to kampf_laden as it stands.
    int nummer = 0;
    if (o.hat(QStringLiteral("bout"))) {
        const auto n = cli_positive_zahl(ctx, o.wert(QStringLiteral("bout")), "Kampfnummer", 999);
        if (!n)
            return 2;
        nummer = *n;
    }
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    if (!cli_db_oeffnen(dm) || !cli_wettkampf_da(ctx, dm, *wk))
        return 1;

    // The classes as the board of this configuration on that mat takes them.
    AnzeigeParameter p = param_aus_ini(false);
    p.matte = matte;
    AnzeigeLaden lader(*wk);
    lader.setze_parameter(p);
    QString ak = p.ak;
    QString gewk = p.gewk;
    // If the configuration names no weight class, the mat's assignment in the tournament supplies
    // both the age class and the weight class.
    if (trim_rechts(gewk).isEmpty()) {
        const auto klasse = lader.lesen_zuordnung_matte_gewk(matte);
        if (!klasse) {
            ctx.err << "Matte " << matte << " ist im Wettkampf " << *wk << " keiner Gewichtsklasse zugeordnet\n";
            ctx.err.flush();
            return 1;
        }
        ak = klasse->first;
        gewk = klasse->second;
    }
    const auto k = lader.kampf_laden(ak, gewk, nummer);
    // A fight that cannot be loaded gives exit 1 with no further message here.
    if (!k)
        return 1;
    Regeln r = p.regeln;
    int kampfzeit = k->kampfzeit;
    // Rules and fight time are adjusted for the fight's own age class; only the resulting time is
    // printed.
    lader.regeln_anwenden(k->ak, r, kampfzeit);
    ctx.out << "kampf=" << k->lpos << '\n';
    ctx.out << "altersklasse=" << k->ak << '\n';
    ctx.out << "gewichtsklasse=" << k->gewk << '\n';
    ctx.out << "text=" << k->text << '\n';
    ctx.out << "blau=" << k->name_b << '\n';
    ctx.out << "verein_blau=" << k->verein_b << '\n';
    ctx.out << "weiss=" << k->name_w << '\n';
    ctx.out << "verein_weiss=" << k->verein_w << '\n';
    ctx.out << "kampfzeit=" << zeit_als_text(kampfzeit) << '\n';
    ctx.out.flush();
    return 0;
}

// Prints one semicolon-separated line per entry, with the same number of columns for both kinds. A
// result gives side, winner's name, wertung and time; a protocol gives "-", an empty name, its
// line count and an empty time.
void journal_zeile(CliKontext &ctx, const JournalEintrag &e)
{
    const bool ergebnis = e.art == JournalEintrag::Art::Ergebnis;
    ctx.out << e.id << ';' << (ergebnis ? "ergebnis" : "protokoll") << ';' << status_text(e.status) << ';'
            << e.erfasst.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) << ';' << e.matte << ';' << e.wk << ';' << e.ak
            << ';' << e.gewk << ';' << e.lpos << ';';
    if (ergebnis)
        ctx.out << (e.sieger_blau ? "blau" : "weiss") << ';' << (e.sieger_blau ? e.name_blau : e.name_weiss) << ';'
                << e.wertung << ';' << e.zeit;
    else
        ctx.out << "-;;" << e.protokoll.size() << " Zeilen;";
    ctx.out << ';' << e.hinweis << '\n';
}

int journal(CliKontext &ctx, const QStringList &args)
{
    const QString aufruf = QStringLiteral("scoreboard journal [--flush]");
    CliOptionen o;
    if (!cli_optionen_lesen(ctx, args, aufruf, {.schalter = {QStringLiteral("flush")}}, o))
        return 2;
    Ergebnisjournal j;
    // Without --flush the open entries are listed and the exit code is 0, however many there are.
    if (!o.hat(QStringLiteral("flush"))) {
        for (const JournalEintrag &e : j.offene())
            journal_zeile(ctx, e);
        ctx.out.flush();
        return 0;
    }
    Tdm dm;
    DatenmodulWechsel wechsel(&dm);
    // Without a database nothing is stored, but the open entries are still listed.
    const bool verbunden = cli_db_oeffnen(dm);
    int gespeichert = 0;
    if (verbunden) {
        // Stores what it can and reports the count, and whether the journal file could be written.
        const Abgleich a = j.abgleichen();
        gespeichert = a.gespeichert;
        if (a.datei_fehler)
            ctx.err << "Journal nicht beschreibbar: " << j.fehler() << '\n';
    }
    const QVector<JournalEintrag> offen = j.offene();
    ctx.out << "gespeichert=" << gespeichert << '\n';
    ctx.out << "offen=" << offen.size() << '\n';
    for (const JournalEintrag &e : offen)
        journal_zeile(ctx, e);
    ctx.out.flush();
    ctx.err.flush();
    // Exits with 1 while anything remains open, so a script can try again later.
    return offen.isEmpty() ? 0 : 1;
}

} // namespace

// Adds the three scoreboard verbs in --help order.
void cli_verben_anzeige(std::vector<CliVerb> &v)
{
    v.push_back({QStringLiteral("scoreboard replay"),
                 QStringLiteral("[--rules standard|IJF2025] [--tournament NUMMER --age-class ALTERSKLASSE] "
                                "[--time SEKUNDEN] [--final] [DATEI]"),
                 QStringLiteral("Kampf durch die Regeln der Anzeigetafel spielen: je Zeile eine Taste oder +SEKUNDEN, "
                                "gibt den Stand als schluessel=wert aus"),
                 replay});
    v.push_back({QStringLiteral("scoreboard load"), QStringLiteral("--tournament NUMMER --mat MATTE [--bout KAMPF]"),
                 QStringLiteral("den Kampf ausgeben, den die Anzeigetafel der Matte laden würde"), laden});
    v.push_back({QStringLiteral("scoreboard journal"), QStringLiteral("[--flush]"),
                 QStringLiteral("nicht gespeicherte Ergebnisse dieses Rechners auflisten, mit --flush in die "
                                "Wettkampfliste schreiben"),
                 journal});
}

} // namespace obi
