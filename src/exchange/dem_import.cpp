// The DEM registration import: fixed ";" layout, written directly.
#include "meldebestand.h"
#include "meldungen.h"

#include "core/basis.h"
#include "core/datenbank.h"
#include "core/schema.h"
#include "core/tabellen.h"
#include "core/textcodec.h"
#include "setup/klassenpruefung.h"

#include <QHash>

#include <climits>
#include <cmath>

namespace obi {

namespace {

// One line of the file that will be imported, with what was resolved
// before the write lock is taken.
struct DemZeile {
    // These strings are already passed through sql_maskieren when the line is read.
    QString name, vnam, gewk, verb, verein;
    int jahr = 0;
    // The value of field 4, the field every imported line must have as an integer.
    qint64 setz = 0;
    QStringList meldungen; // protocol lines of weight class and year
};

// Field nr (from 1) of a line; a tab or a NUL in it becomes a blank.
QString feld(const QStringList &felder, int nr)
{
    // A field number beyond the line's field count yields an empty string.
    return nr <= felder.size() ? ohne_steuerzeichen(felder.at(nr - 1)) : QString();
}

// Whether the text fits the given column, as judged by passt_in_spalte.
bool passt(const QString &text, const char *tabelle, const char *spalte)
{
    return passt_in_spalte(text, QString::fromLatin1(tabelle), QString::fromLatin1(spalte));
}

// A new lot number for a club of federation verb: after the federation's
// highest, else from its start value in lookup table "Verband", else after
// the tournament's highest; numbers taken meanwhile are logged and skipped.
std::optional<int> dem_losnummer(Tdm &d, Meldebestand &b, const QString &verb, QStringList &zeilen)
{
    // The federation's lot numbers; the last entry plus one is the first candidate, e.g. [3, 7]
    // gives 8.
    const QVector<int> eigene = b.lose_des_verbands(verb);
    qint64 n = 0;
    if (!eigene.isEmpty()) {
        n = qint64(eigene.last()) + 1;
    } else {
        const SqlTeil tab = tabname_gleich(d, QStringLiteral("TPTAB"), QStringLiteral("Verband"));
        auto q = d.abfrage(QStringLiteral("select TPWERT from tabpos where TPFIRM = '000' and ") + tab.text
                               + QStringLiteral(" and ") + d.sql_gross(QStringLiteral("rtrim(TPKEY)"))
                               + QStringLiteral(" = ?"),
                           tab.werte + QVariantList {meldevergleich(verb)});
        // A failed query yields nullopt, which the caller turns into an abort with the driver's
        // last error.
        if (!q)
            return std::nullopt;
        if (q->next()) {
            // The federation key is compared in upper case, without trailing blanks, with
            // meldevergleich(verb); the stored TPWERT is rounded to an integer.
            n = std::llround(q->value(0).toDouble());
        } else {
            zeilen << QStringLiteral("Verband unbekannt: ") + verb;
            n = qint64(b.hoechstes_los()) + 1;
        }
    }
    // A start value of 0 or below becomes 1.
    n = std::max<qint64>(n, 1);
    // Example: candidate 8 with 8 and 9 taken logs both and ends at 10.
    while (b.lose().belegt(n)) {
        zeilen << QStringLiteral("Doppelte Losnummer: ") + QString::number(n);
        ++n;
    }
    // A number beyond int range gives 0, which the caller reports as "keine Losnummer mehr frei".
    if (n > INT_MAX)
        return 0;
    return int(n);
}

} // namespace

// The work runs in phases: check the order, resolve every line (where the user may be asked),
// count and confirm the deletion, then delete and write inside one transaction. Output lines reach
// protocol only after the commit.
DemErgebnis dem_importieren(Tdm &d, int wknr, const DemAuftrag &auftrag, const QStringList &zeilen, Auswahlhilfe *hilfe,
                            const std::function<bool(const QString &)> &bestaetigen, Protokoll &protokoll)
{
    DemErgebnis e;
    QString akid = trim_rechts(auftrag.akid);
    // An empty or rejected age class stops everything before any line is read.
    if (akid.isEmpty() || !pruefen_altersklasse_batch(d, wknr, akid)) {
        e.meldung = 31002;
        return e;
    }
    const QString vonText = auftrag.los_von.trimmed();
    const QString bisText = auftrag.los_bis.trimmed();
    // The lot range is checked only when deleting.
    if (auftrag.loeschen && (!ist_ganzzahl(vonText) || !ist_ganzzahl(bisText))) {
        e.meldung = 21004;
        return e;
    }

    // Everything that may ask the user comes before the transaction.
    QVector<DemZeile> import;
    QStringList vorab; // lines that are not imported
    QHash<QString, std::optional<QString>> gewichte;
    QHash<int, bool> jahrgaenge;
    for (const QString &zeile : zeilen) {
        const QStringList f = zeile.split(u';');
        const QString lpos = trim_rechts(feld(f, 4));
        // Lines whose field 4 is not an integer are skipped without a protocol line.
        if (!ist_ganzzahl(lpos))
            continue;
        DemZeile z;
        z.setz = lpos.toInt();
        // The length checks below see the masked text; the prefix for messages uses the unmasked
        // names.
        z.name = sql_maskieren(trim_rechts(feld(f, 5)));
        z.vnam = sql_maskieren(trim_rechts(feld(f, 6)));
        z.verb = sql_maskieren(trim_rechts(feld(f, 8)));
        z.verein = sql_maskieren(trim_rechts(feld(f, 9)));
        const QString praefix = trim_rechts(feld(f, 5)) + QStringLiteral(", ") + trim_rechts(feld(f, 6)) + u':';

        QStringList zuLang;
        if (!passt(z.name, "starter", "STNAME"))
            zuLang << QStringLiteral("Name");
        if (!passt(z.vnam, "starter", "STVNAM"))
            zuLang << QStringLiteral("Vorname");
        if (!passt(z.verb, "vereine", "VEVERB"))
            zuLang << QStringLiteral("Verband");
        if (!passt(z.verein, "vereine", "VENAME"))
            zuLang << QStringLiteral("Verein");
        // One field too long drops the whole line; its note goes into vorab.
        if (!zuLang.isEmpty()) {
            vorab << praefix + u' ' + zuLang.join(QStringLiteral(", ")) + QStringLiteral(" zu lang, nicht importiert");
            continue;
        }

        const QString gewk = ohne_leerzeichen(feld(f, 2));
        // Each distinct weight class text is checked only once, so the check (which may use hilfe)
        // asks at most once per value. An empty text is stored as invalid without being checked.
        auto g = gewichte.constFind(gewk);
        if (g == gewichte.constEnd()) {
            QString text = gewk;
            std::optional<QString> r;
            // The check may rewrite text; the rewritten form is what the participants get.
            if (!gewk.isEmpty() && pruefen_gewichtsklasse(d, wknr, akid, text, hilfe))
                r = text;
            g = gewichte.insert(gewk, r);
        }
        if (*g) {
            z.gewk = **g;
        } else {
            z.meldungen << praefix + QStringLiteral(" Gewichtsklasse ungültig");
            // An invalid weight class still imports the line, with "ohne" and a note.
            z.gewk = QStringLiteral("ohne");
        }

        const QString jg = trim_rechts(feld(f, 7)).trimmed();
        // A year that is not an integer becomes 0. Each year is checked once, and an invalid one
        // is also stored as 0, with a note.
        z.jahr = ist_ganzzahl(jg) ? jg.toInt() : 0;
        auto j = jahrgaenge.constFind(z.jahr);
        if (j == jahrgaenge.constEnd())
            j = jahrgaenge.insert(z.jahr, pruefen_jahrgang(d, wknr, akid, z.jahr));
        if (!*j) {
            z.meldungen << praefix + QStringLiteral(" Jahrgang ungültig");
            z.jahr = 0;
        }
        import.append(z);
    }

    int anzahl = 0;
    if (auftrag.loeschen) {
        // A file without one participant is no replacement for those deleted.
        if (import.isEmpty()) {
            // Checked before counting, so nothing is deleted for a file without participants.
            e.meldung = 19905;
            return e;
        }
        const int n = d.anzahl_Saetze(QStringLiteral("select * from starter where STWKNR = ?"), {wknr});
        // The range includes von and excludes bis: von 100 and bis 200 cover lots 100 to 199.
        anzahl = d.anzahl_Saetze(QStringLiteral("select * from starter where STWKNR = ? and STLOS >= ? and STLOS < ?"),
                                 {wknr, vonText.toInt(), bisText.toInt()});
        if (anzahl == 0) {
            e.meldung = 31049;
            return e;
        }
        // A missing confirmation callback counts as a refusal.
        if (!bestaetigen
            || !bestaetigen(QString::number(anzahl) + QStringLiteral(" von ") + QString::number(n)
                            + QStringLiteral(" Sätzen löschen"))) {
            e.meldung = 2002;
            return e;
        }
    }

    QStringList ausgabe;
    // Resets e so no partial counts escape. An empty grund takes the driver's last error, and
    // protocol receives only this line, never ausgabe.
    const auto gescheitert = [&](const QString &grund) {
        e = DemErgebnis();
        e.meldung = 19902;
        e.fehler = grund.isEmpty() ? d.letzter_fehler() : grund;
        protokoll.zeile(QStringLiteral("Nichts gespeichert: ") + e.fehler);
        return e;
    };
    {
        // Its prepared statements outlive the transaction, so they are freed after its end.
        Meldebestand b(d, wknr);
        Transaktion ta(d);
        // The numbers' locks first: desks that add participants wait for the range's deletion.
        if (!ta.aktiv() || !b.laden())
            return gescheitert(QString());
        if (auftrag.loeschen) {
            // Counted again under the lock: another desk may have changed the range meanwhile.
            const QString bereich = QStringLiteral(" from starter where STWKNR = ? and STLOS >= ? and STLOS < ?");
            const QVariantList werte {wknr, vonText.toInt(), bisText.toInt()};
            const QVariant m = d.einzelwert(QStringLiteral("select count(*)") + bereich, werte);
            if (!m.isValid())
                return gescheitert(QString());
            // The function returns before the commit, so neither the deletion nor the import takes
            // place.
            if (m.toInt() != anzahl) {
                // Never more or other participants than the user agreed to.
                e.meldung = 2002;
                protokoll.zeile(QStringLiteral("Die Starter der Losnummern wurden inzwischen geändert, es wurde "
                                               "nichts gelöscht und nichts importiert."));
                return e;
            }
            if (!d.Execute_SQL(QStringLiteral("delete") + bereich, werte))
                return gescheitert(QString());
            e.geloescht = m.toInt();
            ausgabe << QString::number(e.geloescht) + QStringLiteral(" Sätze gelöscht")
                    << QStringLiteral("Sätze erfolreich gelöscht");
        }
        // Lines dropped in the first pass follow the deletion lines in the protocol.
        ausgabe << vorab;
        for (const DemZeile &z : import) {
            QString grund;
            // A club already known supplies its lot; otherwise a new lot is chosen and the club is
            // created with it.
            std::optional<int> los = b.verein_finden(z.verein, z.verb);
            if (!los) {
                los = dem_losnummer(d, b, z.verb, ausgabe);
                if (!los)
                    return gescheitert(QString());
                // The 0 from dem_losnummer marks a number beyond int range.
                if (*los <= 0)
                    return gescheitert(QStringLiteral("keine Losnummer mehr frei"));
                if (!b.verein_anlegen(z.verein, z.verb, *los, &grund))
                    return gescheitert(grund);
            }
            // A line's weight class and year notes follow any lot messages written for it.
            ausgabe << z.meldungen;
            Meldebestand::Teilnehmer t;
            t.akid = akid;
            t.name = z.name;
            t.vnam = z.vnam;
            t.gewk = z.gewk;
            t.jg = z.jahr;
            t.los = *los;
            t.setz = z.setz;
            if (!b.teilnehmer_anlegen(t, &grund))
                return gescheitert(grund);
            ++e.importiert;
        }
        // A failed commit discards ausgabe and reports the database error.
        if (!ta.commit())
            return gescheitert(QString());
    }
    // Counts written participants only; dropped lines are not included.
    ausgabe << QString::number(e.importiert) + QStringLiteral(" Sätze importiert");
    protokoll.zeilen(ausgabe);
    e.ok = true;
    return e;
}

} // namespace obi
