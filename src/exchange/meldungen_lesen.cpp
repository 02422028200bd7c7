// Reading registration files into the check grid: file-type recognition, the
// line and tag imports of the structured types and the universal layout.
// Nothing here touches the database.
#include "meldungen.h"

#include "core/basis.h"
#include "core/konfig.h"
#include "core/textcodec.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <limits>

namespace obi {

namespace {

// Numbers from INI values and files saturate (nur_ziffern); everything that
// becomes an index or a length is clamped first.
int begrenzt(qint64 wert, int oben)
{
    // Clamps into 0..oben. For example, 5000000 with oben 1000000 gives 1000000, and anything
    // below 0 gives 0.
    return int(qBound(qint64(0), wert, qint64(oben)));
}

// Files beyond this are no registration; they are refused before decoding.
constexpr qint64 max_dateigroesse = 64 * 1024 * 1024;

// Each CR, LF or CR LF ends one line. A last line without a terminator is kept, and a final
// terminator adds no empty line. For example, "a\r\nb\n" gives ["a","b"] and "a\n\nb" gives
// ["a","","b"].
QStringList in_zeilen(const QString &text)
{
    QStringList zeilen;
    qsizetype anfang = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        zeilen << text.mid(anfang, i - anfang);
        // The LF after a CR is skipped so that CR LF ends only one line.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        zeilen << text.mid(anfang);
    return zeilen;
}

QString sektion_des_typs(const QString &typ)
{
    return QStringLiteral("import_") + typ;
}

// A tab or a NUL from the file never reaches a cell.
Meldegrid bereinigt(Meldegrid grid)
{
    // Every one of the ten cells of every row is passed through ohne_steuerzeichen.
    for (Meldezeile &z : grid)
        for (QString &zelle : z.zellen)
            zelle = ohne_steuerzeichen(zelle);
    return grid;
}

} // namespace

QStringList meldegrid_titel(bool universell)
{
    // Eleven captions: grid column 0 followed by the ten data columns.
    return {universell ? QStringLiteral("Lfd.") : QString(),
            QStringLiteral("Alterskl."),
            QStringLiteral("Gew-Klasse"),
            QStringLiteral("Name"),
            QStringLiteral("Vorname"),
            QStringLiteral("Jahrgang"),
            QStringLiteral("M/W"),
            QStringLiteral("Verein"),
            QStringLiteral("Verband"),
            QStringLiteral("L-Pos."),
            QStringLiteral("Text")};
}

IniLeser ini_leser()
{
    return [](const QString &sektion, const QString &schluessel) {
        return ini_lesen(sektion, schluessel);
    };
}

int los_abstand(const IniLeser &ini)
{
    // The upper bound only keeps the lot arithmetic of the callers in range.
    const qint64 wert = nur_ziffern(ini(QStringLiteral("Import"), QStringLiteral("los_abstand")));
    // A value of 5, or one with no digits that nur_ziffern reads below 10, gives 20. A value of 35
    // stays 35, and anything above a million is clamped to 1000000.
    if (wert < 10)
        return 20;
    return begrenzt(wert, 1000000);
}

std::optional<QStringList> textzeilen_lesen(const QString &pfad, QString *fehler)
{
    // The size limit is checked on the raw bytes, before any encoding is chosen.
    const std::optional<QByteArray> bytes = datei_begrenzt_lesen(pfad, max_dateigroesse, fehler);
    if (!bytes)
        return std::nullopt;
    std::optional<QString> text = textdatei_dekodieren(*bytes);
    if (!text) {
        if (fehler)
            *fehler = QStringLiteral("Die Datei ist keine Textdatei");
        return std::nullopt;
    }
    // The byte-order mark is removed after decoding so that it does not stick to the start of the
    // first line.
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    return in_zeilen(*text);
}

// ---- File types ------------------------------------------------------------

std::optional<Importtyp> importtyp_erkennen(const QStringList &zeilen, const IniLeser &ini)
{
    // The list ends at the first missing key; the bound only guards against
    // a configuration that never ends.
    for (int i = 1; i <= 1000; ++i) {
        // Type names are read under keys 1, 2, … and trimmed; the first empty name ends the list.
        const QString name = ini(QStringLiteral("import_typen"), QString::number(i)).trimmed();
        if (name.isEmpty())
            break;
        const QString sektion = sektion_des_typs(name);
        QStringList ids;
        // The id list is split at ";" with empty pieces dropped. A type without ids is skipped, so
        // it can never match every file.
        for (const QString &id : ini(sektion, QStringLiteral("id")).split(u';'))
            if (!id.isEmpty())
                ids << id;
        if (ids.isEmpty())
            continue;
        QSet<int> gefunden;
        for (const QString &zeile : zeilen) {
            for (int k = 0; k < ids.size(); ++k)
                if (!gefunden.contains(k) && zeile.contains(ids.at(k)))
                    gefunden.insert(k);
            if (gefunden.size() == ids.size())
                break;
        }
        // Types are tried in key order, so the first one that matches wins.
        if (gefunden.size() == ids.size())
            return Importtyp {name, ini(sektion, QStringLiteral("bez")).trimmed(),
                              ini(sektion, QStringLiteral("function")).trimmed()};
    }
    return std::nullopt;
}

// ---- Line import ("INI") ---------------------------------------------------

QString kein_treffer()
{
    return QStringLiteral("*****");
}

namespace {

// A record has nine slots addressed as 1 to 9.
constexpr int satzfelder = 9;
using Satz = std::array<QString, satzfelder + 1>; // slot 1 to 9; 0 unused
// Limits per record kind 1 to 3: at most 50 records each for kinds 1 and 2 and 500 for kind 3, the
// participant records. Index 0 is unused.
constexpr int max_saetze[4] = {0, 50, 50, 500};
constexpr int max_felder = 99; // field 100 would be the next kind's key

const QString sterne = kein_treffer();

struct Zeilenparameter {
    QString zeilen_grenze, satz_prefix, satz_beginn, satz_ende, feld_trenner;
    int feld_beginn = 0, feld_ende = 0;
};

// The record text of a line, or nothing when a filter refuses it.
std::optional<QString> satztext(const QString &zeile, const Zeilenparameter &p)
{
    // The filters run in order (line boundary, prefix, begin, end), and any that fails drops the
    // line. For example, with zeilen_grenze "|" and satz_prefix "*P:", the line "x|ab P: 1;2"
    // becomes "ab P: 1;2", then " 1;2", and finally "1;2".
    QString s = zeile;
    if (!p.zeilen_grenze.isEmpty()) {
        const qsizetype pos = s.indexOf(p.zeilen_grenze);
        if (pos < 0)
            return std::nullopt;
        s = s.mid(pos + p.zeilen_grenze.size());
    }
    if (!p.satz_prefix.isEmpty()) {
        // A leading "*" lets the prefix stand anywhere in the rest. Without it, the prefix must
        // start the rest once leading blanks are gone.
        if (p.satz_prefix.startsWith(u'*')) {
            const QString rest = p.satz_prefix.mid(1);
            const qsizetype pos = s.indexOf(rest);
            if (pos < 0)
                return std::nullopt;
            s = s.mid(pos + rest.size());
        } else {
            s = trim_links(s);
            if (!s.startsWith(p.satz_prefix))
                return std::nullopt;
            s = s.mid(p.satz_prefix.size());
        }
    }
    s = s.trimmed();
    if (!p.satz_beginn.isEmpty()) {
        if (!s.startsWith(p.satz_beginn))
            return std::nullopt;
        s = s.mid(p.satz_beginn.size());
    }
    if (!p.satz_ende.isEmpty()) {
        if (!s.endsWith(p.satz_ende))
            return std::nullopt;
        s.chop(p.satz_ende.size());
    }
    return s.trimmed();
}

// An empty separator gives the whole text as one field. Each field is trimmed, then feld_beginn
// characters are cut from its front and feld_ende from its back. For example, "a; bb ;ccc" with
// ";" and feld_beginn 1 gives "", "b" and "cc".
QStringList felder_teilen(const QString &text, const Zeilenparameter &p)
{
    QStringList felder;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype ende = p.feld_trenner.isEmpty() ? -1 : text.indexOf(p.feld_trenner, pos);
        if (ende < 0)
            ende = text.size();
        QString f = text.mid(pos, ende - pos).trimmed();
        f = f.mid(p.feld_beginn);
        f.chop(qMin<qsizetype>(p.feld_ende, f.size()));
        felder << f.trimmed();
        // A trailing separator ends the loop without an empty last field ("a;" gives ["a"]), while
        // a leading one gives an empty first field (";b" gives ["", "b"]).
        pos = ende + (ende < text.size() ? p.feld_trenner.size() : 0);
    }
    return felder;
}

} // namespace

Meldegrid struktur_ini_lesen(const QStringList &zeilen, const QString &typ, const IniLeser &ini, Protokoll &protokoll)
{
    const QString sektion = sektion_des_typs(typ);
    auto wert = [&](const QString &schluessel) {
        return ini(sektion, schluessel);
    };

    Zeilenparameter p;
    p.zeilen_grenze = wert(QStringLiteral("zeilen_grenze"));
    p.satz_prefix = wert(QStringLiteral("satz_prefix"));
    p.satz_beginn = wert(QStringLiteral("satz_beginn"));
    p.satz_ende = wert(QStringLiteral("satz_ende"));
    p.feld_trenner = wert(QStringLiteral("feld_trenner"));
    // feld_beginn and feld_ende are the lengths of their INI texts, not numbers read from them:
    // "xx" cuts two characters.
    p.feld_beginn = int(wert(QStringLiteral("feld_beginn")).size());
    p.feld_ende = int(wert(QStringLiteral("feld_ende")).size());

    QString marker[4];
    for (int i = 1; i <= 3; ++i) {
        // Inhalt1 to Inhalt3 mark the record kinds. A marker shorter than two characters is
        // replaced by a fixed phrase, so only lines containing that phrase switch to its kind.
        marker[i] = wert(QStringLiteral("Inhalt") + QString::number(i));
        if (marker[i].size() < 2)
            marker[i] = QStringLiteral("keine Berücksichtigung");
    }

    // Header values: marker and length per key 1 to 10, up to the first short entry.
    struct Kopfeintrag {
        int nummer;
        QString marker;
        int laenge;
    };
    QVector<Kopfeintrag> kopf;
    for (int n = 1; n <= 10; ++n) {
        // Entries have the form "marker;length". One shorter than three characters ends the scan,
        // while one without a length or without a marker is only skipped.
        const QString eintrag = trim_rechts(wert(QString::number(n)));
        if (eintrag.size() < 3)
            break;
        const qsizetype semi = eintrag.indexOf(u';');
        const QString m = semi < 0 ? eintrag : eintrag.left(semi);
        const int laenge = semi < 0 ? 0 : begrenzt(nur_ziffern(eintrag.mid(semi + 1)), 1000000);
        if (laenge >= 1 && !m.isEmpty())
            kopf.append({n, m, laenge});
    }
    std::array<QString, 11> kopfwerte;
    // Every line containing a marker sets that value again, so the last such line wins. The value
    // is counted from the start of the line, skipping as many characters as the marker has. For
    // example, marker "NAME:" with length 10 on the line "NAME:Meier Kurt x" gives "Meier Kurt".
    for (const QString &zeile : zeilen)
        for (const Kopfeintrag &k : kopf)
            if (zeile.contains(k.marker))
                kopfwerte[std::size_t(k.nummer)] = zeile.mid(k.marker.size(), k.laenge);

    // Target codes per key, read once: K·100 + n -> slot of kind K or 0.
    QHash<int, int> ziele;
    QSet<int> gemeldet;
    // Key K·100+n names the target of field n of kind K. Its code is valid when its tens equal K
    // and its units are 1 or more. For example, key 302 with "35" gives slot 5, while "25" is
    // logged once and ignored. Every result, 0 included, is cached in ziele, so each key is read
    // only once.
    auto ziel = [&](int art, int feld) {
        const int schluessel = art * 100 + feld;
        const auto it = ziele.constFind(schluessel);
        if (it != ziele.constEnd())
            return *it;
        const QString text = wert(QString::number(schluessel));
        const qint64 code = nur_ziffern(text);
        int slot = 0;
        // A code of 0 means an unmapped field and is not logged.
        if (code / 10 == art && code % 10 >= 1)
            slot = int(code % 10);
        else if (code != 0 && !gemeldet.contains(schluessel)) {
            gemeldet.insert(schluessel);
            protokoll.zeile(
                QStringLiteral("Typ %1: Ziel %2 von Schlüssel %3 passt nicht zur Satzart %4, Feld ignoriert")
                    .arg(typ, text.trimmed())
                    .arg(schluessel)
                    .arg(art));
        }
        ziele.insert(schluessel, slot);
        return slot;
    };

    QVector<Satz> saetze[4];
    int verworfen[4] = {0, 0, 0, 0};
    // art carries over between lines. Lines after a marker line belong to its kind until another
    // marker appears, and lines before the first marker are skipped. A line containing several
    // markers takes the highest kind.
    int art = 0;
    for (const QString &zeile : zeilen) {
        for (int i = 1; i <= 3; ++i)
            if (zeile.contains(marker[i]))
                art = i;
        if (art == 0)
            continue;
        // An empty record (a blank line, a prefix alone) would only give an
        // empty participant row.
        const std::optional<QString> text = satztext(zeile, p);
        if (!text || text->isEmpty())
            continue;
        // Records beyond the limit are only counted, and each kind is reported once after the
        // loop.
        if (saetze[art].size() >= max_saetze[art]) {
            ++verworfen[art];
            continue;
        }
        Satz satz;
        const QStringList felder = felder_teilen(*text, p);
        for (int n = 1; n <= felder.size(); ++n) {
            if (n > max_felder) {
                // The negative kind number is the key in gemeldet, which keeps it apart from the
                // target keys and logs the overflow once per kind.
                if (!gemeldet.contains(-art)) {
                    gemeldet.insert(-art);
                    protokoll.zeile(
                        QStringLiteral("Satzart %1: Felder nach Feld %2 ignoriert").arg(art).arg(max_felder));
                }
                break;
            }
            // Slot 0 means the field is not mapped, so it is dropped.
            if (const int s = ziel(art, n))
                satz[std::size_t(s)] = felder.at(n - 1);
        }
        saetze[art].append(satz);
    }
    for (int i = 1; i <= 3; ++i)
        if (verworfen[i] > 0)
            protokoll.zeile(QStringLiteral("Satzart %1: mehr als %2 Sätze, %3 Sätze nicht übernommen")
                                .arg(i)
                                .arg(max_saetze[i])
                                .arg(verworfen[i]));

    // Column sources, parsed once.
    struct Quelle {
        // Parsed from OBn: 1 to 9 is header value n; a number above 30 with units 1 or more is
        // that slot of the participant record (34 gives slot 4); "x|y|z" is a lookup; anything
        // else shows stars.
        enum class Art { Leer, Kopf, Teilnehmer, Suche, Sterne } art = Art::Leer;
        int a = 0, b = 0, c = 0;
    };
    std::array<Quelle, meldespalten + 1> quellen;
    for (int c = 1; c <= meldespalten; ++c) {
        const QString text = wert(QStringLiteral("OB") + QString::number(c)).trimmed();
        Quelle &q = quellen[std::size_t(c)];
        if (text.isEmpty())
            continue;
        // In a lookup, slot x%10 of record r of kind x/10 is the key. The records of kind y/10 are
        // searched for that key in slot y%10, and the cell gets slot z%10 of the first match. For
        // example, "31|12|15" compares the participant's slot 1 with slot 2 of the kind-1 records
        // and takes slot 5.
        if (text.contains(u'|')) {
            const QStringList teile = text.split(u'|');
            q.art = Quelle::Art::Sterne;
            if (teile.size() == 3) {
                const qint64 x = nur_ziffern(teile.at(0)), y = nur_ziffern(teile.at(1)), z = nur_ziffern(teile.at(2));
                const auto gueltig = [](qint64 v) {
                    return v / 10 >= 1 && v / 10 <= 3 && v % 10 >= 1;
                };
                // Checking x and y for kinds 1 to 3 keeps the lookups inside saetze; for z only
                // the units matter.
                if (gueltig(x) && gueltig(y) && z % 10 >= 1) {
                    q = {Quelle::Art::Suche, int(x), int(y), int(z % 10)};
                }
            }
            if (q.art == Quelle::Art::Sterne)
                protokoll.zeile(QStringLiteral("Typ %1: OB%2 = %3 nennt keine Satzart, Spalte zeigt \"*****\"")
                                    .arg(typ)
                                    .arg(c)
                                    .arg(text));
            continue;
        }
        const qint64 n = nur_ziffern(text);
        // A plain number from 1 to 9 picks a header value.
        if (n >= 1 && n <= 9)
            q = {Quelle::Art::Kopf, int(n)};
        else if (n > 30 && n % 10 >= 1)
            q = {Quelle::Art::Teilnehmer, int(n % 10)};
        else
            q.art = Quelle::Art::Sterne;
    }

    Meldegrid grid;
    // The grid gets one row per kind-3 record.
    grid.reserve(saetze[3].size());
    for (qsizetype r = 0; r < saetze[3].size(); ++r) {
        Meldezeile zeile;
        for (int c = 1; c <= meldespalten; ++c) {
            const Quelle &q = quellen[std::size_t(c)];
            QString &zelle = zeile.spalte(c);
            switch (q.art) {
            case Quelle::Art::Leer:
                break;
            case Quelle::Art::Kopf:
                zelle = kopfwerte[std::size_t(q.a)];
                break;
            case Quelle::Art::Teilnehmer:
                zelle = saetze[3].at(r)[std::size_t(q.a)];
                break;
            case Quelle::Art::Sterne:
                zelle = sterne;
                break;
            case Quelle::Art::Suche: {
                // Record r of the key's kind; a kind with fewer records gives no key.
                const QVector<Satz> &schluesselsaetze = saetze[q.a / 10];
                const QString schluessel
                    = r < schluesselsaetze.size() ? schluesselsaetze.at(r)[std::size_t(q.a % 10)] : QString();
                zelle = sterne;
                // An empty key would match the first record without that slot.
                if (schluessel.isEmpty())
                    break;
                // The first match wins; without a match the cell keeps the stars.
                for (const Satz &s : saetze[q.b / 10])
                    if (s[std::size_t(q.b % 10)] == schluessel) {
                        zelle = s[std::size_t(q.c)];
                        break;
                    }
                break;
            }
            }
        }
        grid.append(zeile);
    }
    return bereinigt(std::move(grid));
}

// ---- Tag import ("XML") ----------------------------------------------------

namespace {

// werte holds the latest value of each column. zeile_anhaengen copies them into a new row, which
// is how values carry over to the next participant.
struct Tagimport {
    QString exec;
    std::array<QString, meldespalten + 1> tags; // OB1 to OB10
    std::array<QString, meldespalten + 1> werte;
    Meldegrid grid;

    void zeile_anhaengen()
    {
        Meldezeile z;
        for (int c = 1; c <= meldespalten; ++c)
            z.spalte(c) = werte[std::size_t(c)];
        grid.append(z);
    }
    // The column whose tag this is (the lowest wins), else 0.
    int spalte(const QString &tag) const
    {
        for (int c = 1; c <= meldespalten; ++c)
            if (!tags[std::size_t(c)].isEmpty() && tags[std::size_t(c)] == tag)
                return c;
        return 0;
    }
};

// The five predefined entities and character references of a tag file's
// text; anything else, a bare "&" included, stays as it stands.
QString entitaeten_dekodieren(QStringView text)
{
    // Text without "&" is returned as it is.
    if (!text.contains(u'&'))
        return text.toString();
    QString s;
    s.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // An entity is short: a ";" further away belongs to the text.
        const qsizetype semi = c == u'&' ? text.left(qMin(text.size(), i + 12)).indexOf(u';', i + 1) : -1;
        // The name must not be empty, so "&;" stays as text.
        if (semi > i + 1) {
            const QStringView name = text.mid(i + 1, semi - i - 1);
            char32_t zeichen = 0;
            if (name == u"amp")
                zeichen = U'&';
            else if (name == u"lt")
                zeichen = U'<';
            else if (name == u"gt")
                zeichen = U'>';
            else if (name == u"quot")
                zeichen = U'"';
            else if (name == u"apos")
                zeichen = U'\'';
            else if (name.startsWith(u'#') && name.size() > 1) {
                const bool hex = name.at(1) == u'x' || name.at(1) == u'X';
                const QStringView ziffern = name.mid(hex ? 2 : 1);
                // At most eight digits are accepted. The value must lie in 1..0x10FFFF outside the
                // surrogates: "&#65;" gives "A", while "&#xD800;" and "&#0;" stay as text.
                bool ok = !ziffern.isEmpty() && ziffern.size() <= 8;
                for (const QChar z : ziffern)
                    ok = ok && (z.isDigit() || (hex && QStringLiteral("abcdefABCDEF").contains(z)));
                const uint wert = ok ? ziffern.toUInt(&ok, hex ? 16 : 10) : 0;
                if (ok && wert > 0 && wert <= 0x10FFFF && (wert < 0xD800 || wert > 0xDFFF))
                    zeichen = char32_t(wert);
            }
            // zeichen 0 marks an unknown or invalid reference, which is copied character by
            // character.
            if (zeichen != 0) {
                s += QString::fromUcs4(&zeichen, 1);
                i = semi + 1;
                continue;
            }
        }
        s += c;
        ++i;
    }
    return s;
}

// Whether the "<" at pos opens markup: a bare "<" (before a blank, a digit,
// at the end) is text, as in "Klasse <50".
bool markup_beginnt(const QString &text, qsizetype pos)
{
    if (pos + 1 >= text.size())
        return false;
    const QChar c = text.at(pos + 1);
    // "Klasse <50" stays text because "5" is no letter, while "</x>", "<!--" and "<?xml" open
    // markup.
    return c.isLetter() || c == u'_' || c == u':' || c == u'/' || c == u'!' || c == u'?';
}

// The next "<" at or after pos that opens markup, -1 when none.
qsizetype naechstes_markup(const QString &text, qsizetype pos)
{
    for (qsizetype b = text.indexOf(u'<', pos); b >= 0; b = text.indexOf(u'<', b + 1))
        if (markup_beginnt(text, b))
            return b;
    return -1;
}

// "<" and ">": the tags are scanned as they are found, which reads what a
// strict XML parser refuses (a bare "&", a stray <br>, elements left open,
// more than one root). A tag's name is the element's name without its
// attributes; "<X/>" is an empty element; comments, declarations and
// CDATA sections are skipped or read as text; the texts get the predefined
// entities decoded and their blanks trimmed.
void xml_suchen(const QStringList &zeilen, Tagimport &t)
{
    // The lines are joined without a separator, so a tag split across lines is still found, but
    // the texts of neighbouring lines run together.
    const QString text = zeilen.join(QString());
    const QStringView sicht(text);
    // End of a comment or CDATA section opened at b, -1 when it never ends.
    const auto ueberspringen = [&](qsizetype b) -> qsizetype {
        if (sicht.mid(b).startsWith(u"<!--")) {
            const qsizetype e = text.indexOf(QStringLiteral("-->"), b + 4);
            return e < 0 ? -1 : e + 3;
        }
        return b;
    };
    // A row is appended whenever a tag is named exactly exec. Closing tags keep their "/" in the
    // name, so exec "/T" appends at each "</T>" and "T" at each "<T>".
    const auto tag = [&t](const QString &name) {
        if (name == t.exec)
            t.zeile_anhaengen();
    };
    qsizetype pos = 0;
    for (;;) {
        const qsizetype b = naechstes_markup(text, pos);
        if (b < 0)
            break;
        // Comments and CDATA outside a value are passed over. If one never ends, the scan stops
        // and the rows appended so far stay.
        if (sicht.mid(b).startsWith(u"<!--") || sicht.mid(b).startsWith(u"<![CDATA[")) {
            const bool cdata = sicht.mid(b).startsWith(u"<![CDATA[");
            const qsizetype e = cdata ? text.indexOf(QStringLiteral("]]>"), b + 9) : ueberspringen(b);
            if (e < 0)
                break;
            pos = cdata ? e + 3 : e;
            continue;
        }
        // A "<" without a later ">" ends the scan.
        const qsizetype e = text.indexOf(u'>', b + 1);
        if (e < 0)
            break;
        pos = e + 1;
        QStringView roh = sicht.mid(b + 1, e - b - 1);
        // "<?xml …?>", "<!DOCTYPE …>": no element.
        if (roh.startsWith(u'?') || roh.startsWith(u'!'))
            continue;
        // "<X/>" is empty, but "</X>" is a closing tag.
        const bool leer = roh.endsWith(u'/') && !roh.startsWith(u'/');
        if (leer)
            roh.chop(1);
        roh = roh.trimmed();
        // The name runs up to the first blank: "<Name lang=\"de\">" gives "Name".
        qsizetype k = 0;
        while (k < roh.size() && !roh.at(k).isSpace())
            ++k;
        const QString name = roh.left(k).toString();
        tag(name);
        const int c = t.spalte(name);
        // An empty element clears its column value and counts as both opening and closing for
        // exec.
        if (leer) {
            if (c > 0)
                t.werte[std::size_t(c)].clear();
            tag(QStringLiteral("/") + name);
            continue;
        }
        // A tag without a column can only trigger exec.
        if (c == 0)
            continue;
        // The element's text up to the next tag; comments and CDATA inside
        // belong to it. Without a next tag the value stays as it was.
        QString wert;
        // The value gathers the text up to the next markup, with entities in the text parts turned
        // into characters. CDATA is added as it stands and comments are dropped. pos then points
        // at the next tag so that the next turn handles it.
        qsizetype q = pos;
        bool fertig = false;
        for (;;) {
            const qsizetype nb = naechstes_markup(text, q);
            if (nb < 0)
                break;
            wert += entitaeten_dekodieren(sicht.mid(q, nb - q));
            if (sicht.mid(nb).startsWith(u"<![CDATA[")) {
                const qsizetype ce = text.indexOf(QStringLiteral("]]>"), nb + 9);
                if (ce < 0)
                    break;
                wert += sicht.mid(nb + 9, ce - nb - 9);
                q = ce + 3;
                continue;
            }
            if (sicht.mid(nb).startsWith(u"<!--")) {
                const qsizetype ce = ueberspringen(nb);
                if (ce < 0)
                    break;
                q = ce;
                continue;
            }
            pos = nb;
            fertig = true;
            break;
        }
        // When no tag follows, the value is not stored and the scan ends.
        if (!fertig)
            break;
        t.werte[std::size_t(c)] = wert.trimmed();
    }
}

// Other delimiters: the text is scanned for them as it stands.
void tags_suchen(const QStringList &zeilen, const QString &beginn, const QString &ende, Tagimport &t)
{
    // The name is the text between a begin and the next end delimiter, and a column's value is the
    // text up to the next begin. With "[" and "]" and exec "/P", "[Name]Meier[Vorname]Kurt[/P]"
    // sets Name "Meier" and Vorname "Kurt" and appends a row at "[/P]".
    const QString text = zeilen.join(QString());
    qsizetype pos = 0;
    // The next delimiters at or after pos, searched again only once passed,
    // so a text full of one delimiter is still read in one sweep.
    qsizetype b = -2, e = -2;
    for (;;) {
        // -2 forces the first search. -1 stays once a delimiter no longer occurs, so it is not
        // searched for again.
        if (b != -1 && b < pos)
            b = text.indexOf(beginn, pos);
        if (e != -1 && e < pos)
            e = text.indexOf(ende, pos);
        if (b < 0 || e < 0)
            break;
        const qsizetype nach_b = b + beginn.size();
        // An end delimiter inside or before the begin delimiter gives an empty name.
        const QString name = e > nach_b ? text.mid(nach_b, e - nach_b) : QString();
        pos = e + ende.size();
        if (name == t.exec)
            t.zeile_anhaengen();
        if (const int c = t.spalte(name)) {
            if (b < pos)
                b = text.indexOf(beginn, pos);
            // A value with no later begin delimiter is not stored.
            if (b >= 0) {
                t.werte[std::size_t(c)] = text.mid(pos, b - pos);
                pos = b;
            }
        }
    }
}

} // namespace

Meldegrid struktur_xml_lesen(const QStringList &zeilen, const QString &typ, const IniLeser &ini, Protokoll &protokoll)
{
    const QString sektion = sektion_des_typs(typ);
    const QString beginn = ini(sektion, QStringLiteral("tag_beginn")).trimmed();
    const QString ende = ini(sektion, QStringLiteral("tag_ende")).trimmed();
    Tagimport t;
    t.exec = ini(sektion, QStringLiteral("exec")).trimmed();
    for (int c = 1; c <= meldespalten; ++c)
        t.tags[std::size_t(c)] = ini(sektion, QStringLiteral("OB") + QString::number(c)).trimmed();
    // Without both delimiters nothing is read, and an empty grid is returned after the protocol
    // line.
    if (beginn.isEmpty() || ende.isEmpty()) {
        protokoll.zeile(QStringLiteral("Typ %1: tag_beginn und tag_ende müssen gesetzt sein").arg(typ));
        return {};
    }
    // Only exactly "<" and ">" select the markup scan; every other pair is searched as plain text.
    if (beginn == u"<" && ende == u">")
        xml_suchen(zeilen, t);
    else
        tags_suchen(zeilen, beginn, ende, t);
    return bereinigt(std::move(t.grid));
}

// ---- Universal layout ------------------------------------------------------

std::optional<UniLayout> uni_layout(const IniLeser &ini)
{
    const QString sektion = QStringLiteral("Import");
    const qint64 spalten = nur_ziffern(ini(sektion, QStringLiteral("spalten")));
    if (spalten < 1 || spalten > 19)
        return std::nullopt;
    UniLayout l;
    l.spalten = int(spalten);
    // The number of title records is clamped into the int range.
    l.titel = begrenzt(nur_ziffern(ini(sektion, QStringLiteral("titel"))), std::numeric_limits<int>::max());
    for (int c = 1; c <= meldespalten; ++c)
        l.zuordnung[std::size_t(c - 1)] = ini(sektion, QString::number(c));
    return l;
}

QString uni_layout_fehler(const IniLeser &ini)
{
    const QString sektion = QStringLiteral("Import");
    const QString datei = QDir::toNativeSeparators(ini_pfad());
    // The section counts as missing only when titel, spalten and keys 1 to 10 are all blank.
    // Otherwise the value of spalten is quoted as written, even if it is empty.
    bool leer = ini(sektion, QStringLiteral("titel")).trimmed().isEmpty();
    for (int c = 1; c <= meldespalten; ++c)
        leer = leer && ini(sektion, QString::number(c)).trimmed().isEmpty();
    const QString spalten = ini(sektion, QStringLiteral("spalten")).trimmed();
    const QString bedarf = QStringLiteral("Er braucht „spalten“ (Felder je Zeile, 1 bis 19) und die Schlüssel 1 bis "
                                          "10 (das Feld jeder Spalte: Alterskl., Gew-Klasse, Name, Vorname, Jahrgang, "
                                          "M/W, Verein, Verband, L-Pos., Text).");
    if (leer && spalten.isEmpty())
        return QStringLiteral("In %1 fehlt der Abschnitt [Import]. ").arg(datei) + bedarf;
    return QStringLiteral("Abschnitt [Import] in %1: „spalten“ ist „%2“. ").arg(datei, spalten) + bedarf;
}

Meldegrid uni_lesen(const QVector<QStringList> &saetze, const UniLayout &layout)
{
    // The mappings, parsed once: field, second field or substitution.
    struct Zuordnung {
        qint64 feld = 0;
        qint64 feld2 = 0;
        bool ersetzen = false;
        QString von, nach;
    };
    std::array<Zuordnung, meldespalten> zuordnungen;
    for (int c = 0; c < meldespalten; ++c) {
        const QString &text = layout.zuordnung[std::size_t(c)];
        Zuordnung &z = zuordnungen[std::size_t(c)];
        // "f" takes field f. "f;g" appends field g without a separator, so "3;4" on "Meier" and
        // "Kurt" gives "MeierKurt". "f;a=b" replaces a field value of exactly a by b, so "6;m=M"
        // turns "m" into "M" and leaves other values as they are.
        const qsizetype semi = text.indexOf(u';');
        z.feld = nur_ziffern(semi < 0 ? text : text.left(semi));
        if (semi < 0)
            continue;
        // Only trailing blanks are trimmed, so a blank right after the ";" stays part of a.
        const QString rest = trim_rechts(text.mid(semi + 1));
        const qsizetype gleich = rest.indexOf(u'=');
        // "=" needs text on both sides; otherwise the rest is read as the number of a second
        // field.
        if (gleich > 0 && gleich < rest.size() - 1) {
            z.ersetzen = true;
            z.von = rest.left(gleich);
            z.nach = rest.mid(gleich + 1);
        } else {
            z.feld2 = nur_ziffern(rest);
        }
    }

    auto feld = [&](const QStringList &satz, qint64 nummer) {
        // Only the first `spalten` fields are taken; others read as empty.
        if (nummer < 1 || nummer > layout.spalten || nummer > satz.size())
            return QString();
        return satz.at(qsizetype(nummer - 1));
    };

    Meldegrid grid;
    // Title records are counted from the first record, blank ones included.
    for (qsizetype i = qMax<qsizetype>(0, layout.titel); i < saetze.size(); ++i) {
        const QStringList &satz = saetze.at(i);
        bool leer = true;
        for (const QString &f : satz)
            if (!f.trimmed().isEmpty()) {
                leer = false;
                break;
            }
        if (leer)
            continue;
        Meldezeile zeile;
        for (int c = 0; c < meldespalten; ++c) {
            const Zuordnung &z = zuordnungen[std::size_t(c)];
            // Field 0 leaves the column empty.
            if (z.feld == 0)
                continue;
            QString zelle = feld(satz, z.feld);
            if (z.ersetzen) {
                if (zelle == z.von)
                    zelle = z.nach;
            } else if (z.feld2 > 0) {
                zelle += feld(satz, z.feld2);
            }
            zeile.zellen[std::size_t(c)] = zelle;
        }
        grid.append(zeile);
    }
    return bereinigt(std::move(grid));
}

} // namespace obi
