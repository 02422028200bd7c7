/*
 * Reads the first sheet of an xlsx or ods spreadsheet from a byte array into rows of display text,
 * and reads import records from such sheets or from semicolon-separated text files. Both readers
 * wrap the bytes in Zip, whose minizip callbacks read from memory through Speicher, unpack one
 * part at a time under a size cap, and walk the XML with QXmlStreamReader. Each cell value becomes
 * display text (numbers with decimal comma, dates as dd.MM.yyyy, booleans as WAHR/FALSCH) and goes
 * to a Zeilensammler, which places it by row and column and enforces the row and cell limits. For
 * xlsx, the workbook, relations, shared strings and styles are read before the sheet, because
 * sheet cells refer into them by index.
 */
#include "tabellendatei.h"

#include "meldungen.h"

#include "core/basis.h"
#include "core/textcodec.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <cmath>
#include <cstring>

// minizip directly: QuaZip exports minizip's functions itself, which clash
// with the ones libxlsxwriter uses in the same program.
#include <unzip.h>

namespace obi {

namespace {

// One message shared by every limit failure: rows, cells or columns.
const QString zu_gross = QStringLiteral("Die Tabelle ist zu groß");

// ---- Zip container in memory ----------------------------------------------

struct Speicher {
    // Points at the Zip's own copy of the bytes, so it stays valid as long as that Zip lives.
    const QByteArray *daten = nullptr;
    qint64 pos = 0;
};

// minizip hands the returned value back as the stream to every other callback, so returning opaque
// (the Speicher) makes it the stream; name and mode are ignored.
voidpf ZCALLBACK sp_oeffnen(voidpf opaque, const void *, int)
{
    return opaque;
}

// Copies at most what is left after pos; at the end it returns 0. Example: 100 bytes, pos 90, a
// request for 64 gives n = 10 and pos 100.
uLong ZCALLBACK sp_lesen(voidpf, voidpf strom, void *ziel, uLong groesse)
{
    auto *s = static_cast<Speicher *>(strom);
    const qint64 rest = s->daten->size() - s->pos;
    const qint64 n = qBound<qint64>(0, qint64(groesse), rest);
    if (n > 0)
        std::memcpy(ziel, s->daten->constData() + s->pos, std::size_t(n));
    s->pos += n;
    return uLong(n);
}

// The archive is only read, so writes report 0 bytes.
uLong ZCALLBACK sp_schreiben(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK sp_position(voidpf, voidpf strom)
{
    return ZPOS64_T(static_cast<Speicher *>(strom)->pos);
}

// Moves pos within 0..size and returns -1 for anything else. The offset is unsigned, so only
// forward moves from the origin are possible. Example: 100 bytes, pos 40: SEEK_CUR 30 gives 70,
// SEEK_CUR 70 gives 110 and fails.
long ZCALLBACK sp_suchen(voidpf, voidpf strom, ZPOS64_T versatz, int herkunft)
{
    auto *s = static_cast<Speicher *>(strom);
    qint64 basis = 0;
    switch (herkunft) {
    case ZLIB_FILEFUNC_SEEK_SET:
        basis = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        basis = s->pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        basis = s->daten->size();
        break;
    default:
        return -1;
    }
    // Checked before the conversion, since a huge unsigned offset turned into qint64 could become
    // negative and slip past the range test below.
    if (versatz > ZPOS64_T(s->daten->size()))
        return -1;
    const qint64 ziel = basis + qint64(versatz);
    if (ziel < 0 || ziel > s->daten->size())
        return -1;
    s->pos = ziel;
    return 0;
}

// Nothing to release: the buffer belongs to Zip.
int ZCALLBACK sp_schliessen(voidpf, voidpf)
{
    return 0;
}
int ZCALLBACK sp_fehler(voidpf, voidpf)
{
    return 0;
}

// Keeps its own copy of the bytes and hands minizip a pointer to m_speicher, which points into
// that copy; copying is deleted because a copy would share the minizip handle and the pointers of
// the original. Check offen() before calling teil().
class Zip
{
public:
    explicit Zip(const QByteArray &daten)
        : m_daten(daten)
    {
        m_speicher.daten = &m_daten;
        zlib_filefunc64_def f {};
        f.zopen64_file = sp_oeffnen;
        f.zread_file = sp_lesen;
        f.zwrite_file = sp_schreiben;
        f.ztell64_file = sp_position;
        f.zseek64_file = sp_suchen;
        f.zclose_file = sp_schliessen;
        f.zerror_file = sp_fehler;
        f.opaque = &m_speicher;
        // The name passed here is ignored by sp_oeffnen; on failure m_zip stays null and offen()
        // reports it.
        m_zip = unzOpen2_64("speicher", &f);
    }
    ~Zip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Zip(const Zip &) = delete;
    Zip &operator=(const Zip &) = delete;

    bool offen() const { return m_zip != nullptr; }

    // The unpacked part; nothing with the reason in fehler, and fehlt set
    // (fehler empty) when the container has no such part.
    std::optional<QByteArray> teil(const QString &name, QString *fehler, bool *fehlt = nullptr)
    {
        if (fehlt)
            *fehlt = false;
        const QByteArray n = name.toUtf8();
        // The 2 asks minizip to match the name regardless of case.
        if (unzLocateFile(m_zip, n.constData(), 2) != UNZ_OK) {
            if (fehlt)
                *fehlt = true;
            *fehler = QStringLiteral("Teil %1 fehlt in der Datei").arg(name);
            return std::nullopt;
        }
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            *fehler = QStringLiteral("Teil %1 ist beschädigt").arg(name);
            return std::nullopt;
        }
        // Bit 0 of the zip entry flags marks an encrypted entry, which this reader cannot unpack.
        if (info.flag & 1) {
            *fehler = QStringLiteral("Die Datei ist verschlüsselt");
            return std::nullopt;
        }
        // Rejects early from the size the entry states, before any unpacking work.
        if (info.uncompressed_size > ZPOS64_T(tabelle_max_entpackt)) {
            *fehler = QStringLiteral("Teil %1 ist entpackt zu groß (mehr als 64 MB)").arg(name);
            return std::nullopt;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            *fehler = QStringLiteral("Teil %1 lässt sich nicht entpacken").arg(name);
            return std::nullopt;
        }
        QByteArray inhalt;
        char puffer[65536];
        bool ok = true;
        for (;;) {
            const int gelesen = unzReadCurrentFile(m_zip, puffer, sizeof puffer);
            if (gelesen < 0) {
                ok = false;
                *fehler = QStringLiteral("Teil %1 ist beschädigt").arg(name);
                break;
            }
            if (gelesen == 0)
                break;
            // The stated size may lie: the limit counts what really comes out.
            if (inhalt.size() + gelesen > tabelle_max_entpackt) {
                ok = false;
                *fehler = QStringLiteral("Teil %1 ist entpackt zu groß (mehr als 64 MB)").arg(name);
                break;
            }
            inhalt.append(puffer, gelesen);
        }
        // Always closed, even after a read error, to release the entry; its checksum result only
        // counts when reading succeeded, so the first error message is kept.
        const int schluss = unzCloseCurrentFile(m_zip);
        if (ok && schluss != UNZ_OK) {
            *fehler = QStringLiteral("Teil %1 ist beschädigt (Prüfsumme)").arg(name);
            ok = false;
        }
        if (!ok)
            return std::nullopt;
        return inhalt;
    }

private:
    QByteArray m_daten;
    Speicher m_speicher;
    unzFile m_zip = nullptr;
};

// ---- Rows ------------------------------------------------------------------

// Collects rows; empty rows and cells become real only when something
// follows them, so repeated or trailing empty areas cost nothing.
class Zeilensammler
{
public:
    bool zeile_setzen(qint64 index) // 0-based; returns false when too large
    {
        if (index >= tabelle_max_zeilen)
            return false;
        m_zeile = index;
        // Cells not yet ended are dropped, so callers end the previous row with zeile_beenden
        // first.
        m_zellen.clear();
        return true;
    }
    // A non-empty value at column spalte (0-based) of the current row.
    bool zelle(qint64 spalte, const QString &wert)
    {
        if (spalte >= 16384)
            return false;
        // Cells never go backwards or overwrite: a column at or left of the last one is appended
        // after it. Example: three cells so far, zelle(1, x) stores x at column 3.
        if (spalte < m_zellen.size())
            spalte = m_zellen.size();
        // Counts the empty padding plus this cell against the limit. Example: two cells, column 5
        // gives neu = 4 (empties at 2, 3, 4, then the value).
        const qint64 neu = spalte + 1 - m_zellen.size();
        if (m_anzahl + neu > tabelle_max_zellen)
            return false;
        m_anzahl += neu;
        while (m_zellen.size() < spalte)
            m_zellen << QString();
        m_zellen << wert;
        return true;
    }
    qsizetype spalten() const { return m_zellen.size(); }
    // Ends the current row; a row with content lands at its index.
    void zeile_beenden()
    {
        // Empty rows are never stored themselves; gaps are filled with empty lists only when a
        // later row brings content, so trailing empty rows disappear.
        if (m_zellen.isEmpty())
            return;
        while (m_zeilen.size() < m_zeile)
            m_zeilen.append(QStringList());
        // When m_zeile is below the size, the row index was not ascending, and the branch below
        // appends to that row.
        if (m_zeilen.size() == m_zeile)
            m_zeilen.append(m_zellen);
        else // a row named twice: its cells are added
            m_zeilen[m_zeile] += m_zellen;
        m_zellen.clear();
    }
    // Repeats the last row with content n times more.
    bool letzte_wiederholen(qint64 n)
    {
        // Nothing to repeat counts as success.
        if (m_zeilen.isEmpty() || n <= 0)
            return true;
        // Both limits are checked before anything changes, so a failure leaves the collected rows
        // as they were.
        if (m_zeilen.size() + n > tabelle_max_zeilen || m_anzahl + n * m_zeilen.last().size() > tabelle_max_zellen)
            return false;
        m_anzahl += n * m_zeilen.last().size();
        // A copy, because appending to m_zeilen while holding a reference to its own last element
        // could leave that reference dangling after reallocation.
        const QStringList letzte = m_zeilen.last();
        for (qint64 i = 0; i < n; ++i)
            m_zeilen.append(letzte);
        return true;
    }
    // Moves the rows out, leaving the collector empty; call it once at the end.
    Tabellenzeilen ergebnis() { return std::move(m_zeilen); }

private:
    Tabellenzeilen m_zeilen;
    QStringList m_zellen;
    qint64 m_zeile = 0;
    qint64 m_anzahl = 0;
};

// A number as the program shows it: decimal comma, no group separators, no
// needless ".0", and no binary noise beyond the 15 digits a sheet shows.
QString zahl_text(const QString &roh)
{
    bool ok = false;
    double d = roh.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return roh;
    // The round trip through 15 significant digits removes binary noise. Example:
    // "0.30000000000000004" becomes 0.3 and is shown as "0,3".
    d = QString::number(d, 'g', 15).toDouble();
    // -0 equals 0, so this assignment stores +0.
    if (d == 0)
        d = 0; // no "-0"
    QLocale locale = zahlen_locale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'f' with FloatingPointShortest gives the fewest digits that round-trip, without an exponent;
    // 2.0 is shown as "2".
    return locale.toString(d, 'f', QLocale::FloatingPointShortest);
}

QString datum_text(const QDate &datum)
{
    // An invalid date yields an empty string, which callers treat as no value and fall back to
    // other text.
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// ---- xlsx --------------------------------------------------------------------

QString xml_fehler(const QString &teil, const QXmlStreamReader &xml)
{
    // Names the part and the XML line where the reader stopped.
    return QStringLiteral("%1, Zeile %2: %3").arg(teil).arg(xml.lineNumber()).arg(xml.errorString());
}

// Whether a number format shows a date: a built-in date format, or a
// custom code with day or year parts outside quoted text and brackets.
bool ist_datumsformat(int id, const QString &code)
{
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    // zitat and klammer mark being inside quoted text or brackets, whose characters never count as
    // date parts.
    bool zitat = false, klammer = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (zitat) {
            zitat = c != u'"';
            continue;
        }
        if (klammer) {
            klammer = c != u']';
            continue;
        }
        if (c == u'"')
            zitat = true;
        else if (c == u'[')
            klammer = true;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (c == u'd' || c == u'D' || c == u'y' || c == u'Y')
            return true;
    }
    return false;
}

QDate seriendatum(double wert, bool basis1904)
{
    // The fractional part (time of day) is dropped by the floor below.
    if (!std::isfinite(wert) || wert < 0 || wert > 2958465)
        return {};
    const qint64 tage = qint64(std::floor(wert));
    // Serial 0 in the 1904 system is 1 January 1904.
    if (basis1904)
        return QDate(1904, 1, 1).addDays(tage);
    // The 1900 system counts a 29 February 1900 that never was.
    if (tage < 61)
        return tage < 1 ? QDate() : QDate(1899, 12, 31).addDays(tage);
    // Example: serial 1 gives 1 January 1900, serial 60 (the day that never was) gives 1 March
    // 1900 through the branch above, and serial 61 also gives 1 March 1900 here; serial 0 gives no
    // date.
    return QDate(1899, 12, 30).addDays(tage);
}

bool ist(const QXmlStreamReader &xml, const char *name)
{
    // Compares only the local name; the xlsx reader ignores namespaces.
    return xml.name() == QLatin1String(name);
}

QString attribut(const QXmlStreamReader &xml, const char *name)
{
    // Also matches by local name only, so a prefixed attribute such as r:id is found under "id".
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (a.name() == QLatin1String(name))
            return a.value().toString();
    return {};
}

QString teilpfad(const QString &ziel)
{
    // Absolute targets are relative to the archive root; relative ones are resolved against xl/.
    // Example: "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
    if (ziel.startsWith(u'/'))
        return ziel.mid(1);
    return QDir::cleanPath(QStringLiteral("xl/") + ziel);
}

// Column (0-based) of a reference like "C5"; -1 when it names none.
qint64 spalte_aus_bezug(const QString &bezug)
{
    // Letters are read as a base-26 number without a zero digit, at most four, in either case.
    // Example: "C5" gives 3, so column 2; "AA1" gives 27, so column 26.
    qint64 spalte = 0;
    qsizetype i = 0;
    for (; i < bezug.size() && i < 4; ++i) {
        const QChar c = bezug.at(i).toUpper();
        if (c < u'A' || c > u'Z')
            break;
        spalte = spalte * 26 + (c.unicode() - u'A' + 1);
    }
    return i == 0 ? -1 : spalte - 1;
}

std::optional<Tabellenzeilen> xlsx_lesen(const QByteArray &daten, QString *fehler)
{
    Zip zip(daten);
    if (!zip.offen()) {
        *fehler = QStringLiteral("Die Datei ist keine xlsx-Arbeitsmappe (kein Zip-Archiv)");
        return std::nullopt;
    }

    // Workbook: the first sheet's relation and the date system.
    const auto mappe = zip.teil(QStringLiteral("xl/workbook.xml"), fehler);
    if (!mappe)
        return std::nullopt;
    QString rid;
    bool basis1904 = false;
    {
        QXmlStreamReader xml(*mappe);
        // Stops at the first sheet's id, so workbookPr is only seen when it comes before the first
        // sheet element.
        while (!xml.atEnd() && rid.isEmpty())
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (ist(xml, "workbookPr")) {
                    const QString w = attribut(xml, "date1904");
                    basis1904 = w == u"1" || w == u"true";
                } else if (ist(xml, "sheet")) {
                    rid = attribut(xml, "id");
                }
            }
        if (xml.hasError()) {
            *fehler = xml_fehler(QStringLiteral("xl/workbook.xml"), xml);
            return std::nullopt;
        }
    }

    // Defaults, used when the relations part is missing or names no such targets.
    QString blattpfad = QStringLiteral("xl/worksheets/sheet1.xml");
    QString textepfad = QStringLiteral("xl/sharedStrings.xml");
    QString stilpfad = QStringLiteral("xl/styles.xml");
    bool fehlt = false;
    // A missing relations part is allowed (fehlt); any other failure aborts with the message teil
    // already wrote.
    if (const auto rels = zip.teil(QStringLiteral("xl/_rels/workbook.xml.rels"), fehler, &fehlt)) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && ist(xml, "Relationship")) {
                const QString typ = attribut(xml, "Type");
                const QString ziel = attribut(xml, "Target");
                // The relation carrying the first sheet's id sets the sheet path; the others are
                // matched by the end of their type.
                if (!rid.isEmpty() && attribut(xml, "Id") == rid)
                    blattpfad = teilpfad(ziel);
                else if (typ.endsWith(QLatin1String("/sharedStrings")))
                    textepfad = teilpfad(ziel);
                else if (typ.endsWith(QLatin1String("/styles")))
                    stilpfad = teilpfad(ziel);
            }
        if (xml.hasError()) {
            *fehler = xml_fehler(QStringLiteral("xl/_rels/workbook.xml.rels"), xml);
            return std::nullopt;
        }
    } else if (!fehlt) {
        return std::nullopt;
    }

    // Shared strings, rich text runs joined, phonetic runs left out.
    QStringList texte;
    // Shared strings are optional too; each finished si is appended in order, so its position in
    // texte is the index cells of type "s" use.
    if (const auto sst = zip.teil(textepfad, fehler, &fehlt)) {
        QXmlStreamReader xml(*sst);
        QString aktuell;
        bool in_si = false, in_t = false;
        // Counts nested rPh elements; text inside any of them is left out.
        int phonetik = 0;
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                if (ist(xml, "si")) {
                    in_si = true;
                    aktuell.clear();
                } else if (ist(xml, "rPh")) {
                    ++phonetik;
                } else if (ist(xml, "t")) {
                    in_t = true;
                }
                break;
            case QXmlStreamReader::EndElement:
                if (ist(xml, "si")) {
                    texte << aktuell;
                    in_si = false;
                } else if (ist(xml, "rPh")) {
                    --phonetik;
                } else if (ist(xml, "t")) {
                    in_t = false;
                }
                break;
            case QXmlStreamReader::Characters:
                if (in_si && in_t && phonetik == 0)
                    aktuell += xml.text();
                break;
            default:
                break;
            }
        }
        if (xml.hasError()) {
            *fehler = xml_fehler(textepfad, xml);
            return std::nullopt;
        }
    } else if (!fehlt) {
        return std::nullopt;
    }

    // Styles: which cell formats show dates.
    QVector<bool> datumsstil;
    if (const auto stile = zip.teil(stilpfad, fehler, &fehlt)) {
        QXmlStreamReader xml(*stile);
        // Maps custom format ids to their codes; an xf only finds a code that was read before it.
        QHash<int, QString> codes;
        bool in_xfs = false;
        while (!xml.atEnd()) {
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::StartElement) {
                // The id is capped so the conversion to int stays in range.
                if (ist(xml, "numFmt"))
                    codes.insert(int(qMin(nur_ziffern(attribut(xml, "numFmtId")), qint64(100000))),
                                 attribut(xml, "formatCode"));
                else if (ist(xml, "cellXfs"))
                    in_xfs = true;
                else if (in_xfs && ist(xml, "xf")) {
                    const int id = int(qMin(nur_ziffern(attribut(xml, "numFmtId")), qint64(100000)));
                    datumsstil << ist_datumsformat(id, codes.value(id));
                }
            } else if (t == QXmlStreamReader::EndElement && ist(xml, "cellXfs")) {
                in_xfs = false;
            }
        }
        if (xml.hasError()) {
            *fehler = xml_fehler(stilpfad, xml);
            return std::nullopt;
        }
    } else if (!fehlt) {
        return std::nullopt;
    }

    // Unlike the parts above, the sheet itself is required.
    const auto blatt = zip.teil(blattpfad, fehler);
    if (!blatt)
        return std::nullopt;
    QXmlStreamReader xml(*blatt);
    Zeilensammler zeilen;
    // -1 means no row seen yet.
    qint64 zeile = -1;
    bool in_daten = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (ist(xml, "sheetData")) {
            in_daten = true;
            continue;
        }
        if (!in_daten)
            continue;
        if (ist(xml, "row")) {
            // Ends the previous row before starting the next, since zeile_setzen discards unended
            // cells.
            zeilen.zeile_beenden();
            // Rows come in order; one without its number follows the last.
            const qint64 r = nur_ziffern(attribut(xml, "r"));
            // Example: after row 4, r="10" gives 9, while r="3" or no number gives 5.
            zeile = r - 1 > zeile ? r - 1 : zeile + 1;
            if (!zeilen.zeile_setzen(zeile)) {
                *fehler = zu_gross;
                return std::nullopt;
            }
            continue;
        }
        if (!ist(xml, "c"))
            continue;
        // A cell before any row element starts row 0.
        if (zeile < 0 && !zeilen.zeile_setzen(zeile = 0)) {
            *fehler = zu_gross;
            return std::nullopt;
        }
        const QString typ = attribut(xml, "t");
        const qint64 stil = nur_ziffern(attribut(xml, "s"));
        qint64 spalte = spalte_aus_bezug(attribut(xml, "r"));
        // Without a usable reference, the cell goes after the current row's cells.
        if (spalte < 0)
            spalte = zeilen.spalten();
        // The value and inline text of this cell.
        QString wert, inline_text;
        // tiefe counts open child elements; an end tag at depth 0 is the cell's own end and stops
        // the loop.
        int tiefe = 0, phonetik = 0;
        bool in_v = false, in_t = false;
        while (!xml.atEnd()) {
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::StartElement) {
                ++tiefe;
                if (ist(xml, "v"))
                    in_v = true;
                else if (ist(xml, "t"))
                    in_t = true;
                else if (ist(xml, "rPh"))
                    ++phonetik;
            } else if (t == QXmlStreamReader::EndElement) {
                if (tiefe-- == 0)
                    break;
                if (ist(xml, "v"))
                    in_v = false;
                else if (ist(xml, "t"))
                    in_t = false;
                else if (ist(xml, "rPh"))
                    --phonetik;
            } else if (t == QXmlStreamReader::Characters) {
                if (in_v)
                    wert += xml.text();
                else if (in_t && phonetik == 0)
                    inline_text += xml.text();
            }
        }
        QString text;
        if (typ == u"s") {
            const qint64 i = nur_ziffern(wert);
            // An index outside the shared strings leaves the text empty, so the cell is not
            // stored.
            if (!wert.trimmed().isEmpty() && i < texte.size())
                text = texte.at(qsizetype(i));
        } else if (typ == u"inlineStr") {
            text = inline_text;
        } else if (typ == u"str" || typ == u"e") {
            text = wert;
        } else if (typ == u"b") {
            text = wert.trimmed() == u"1" ? QStringLiteral("WAHR") : QStringLiteral("FALSCH");
        } else if (typ == u"d") {
            // Takes the ISO date part of the value; if it is not a valid date, the raw value is
            // kept.
            text = datum_text(QDate::fromString(wert.trimmed().left(10), Qt::ISODate));
            if (text.isEmpty())
                text = wert;
        } else if (!wert.trimmed().isEmpty()) {
            bool ok = false;
            const double d = wert.trimmed().toDouble(&ok);
            // A number is shown as a date only when its style shows dates and the serial converts.
            // Example: 61 with such a style gives "01.03.1900"; without one, "61".
            if (ok && stil < datumsstil.size() && datumsstil.at(qsizetype(stil)) && seriendatum(d, basis1904).isValid())
                text = datum_text(seriendatum(d, basis1904));
            else
                text = zahl_text(wert);
        }
        // Empty text is never stored, so empty cells only leave gaps.
        if (!text.isEmpty() && !zeilen.zelle(spalte, text)) {
            *fehler = zu_gross;
            return std::nullopt;
        }
    }
    if (xml.hasError()) {
        *fehler = xml_fehler(blattpfad, xml);
        return std::nullopt;
    }
    // Ends the last row, which no following row element ended.
    zeilen.zeile_beenden();
    return zeilen.ergebnis();
}

// ---- ods ---------------------------------------------------------------------

const QLatin1String ns_table("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
// The ods reader matches elements and attributes by namespace as well as by name.
const QLatin1String ns_text("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1String ns_office("urn:oasis:names:tc:opendocument:xmlns:office:1.0");

bool ist(const QXmlStreamReader &xml, QLatin1String ns, const char *name)
{
    return xml.namespaceUri() == ns && xml.name() == QLatin1String(name);
}

// A missing or unreadable count is 1. Example: number-columns-repeated="3" gives 3, "0" gives 1.
qint64 wiederholung(const QXmlStreamReader &xml, const char *name)
{
    const QStringView w = xml.attributes().value(ns_table, QLatin1String(name));
    if (w.isEmpty())
        return 1;
    return qMax<qint64>(1, nur_ziffern(w.toString()));
}

// The displayed text of a cell's paragraphs; the reader stands on the cell.
// Annotations are skipped, paragraphs joined by a blank.
QString zelltext(QXmlStreamReader &xml)
{
    QString text;
    int absaetze = 0;
    int tiefe = 0;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // Annotations and nested tables are skipped whole; skipCurrentElement leaves the
            // reader at their end without changing tiefe.
            if (ist(xml, ns_office, "annotation") || ist(xml, ns_table, "table")) {
                xml.skipCurrentElement();
                continue;
            }
            ++tiefe;
            if (ist(xml, ns_text, "p") || ist(xml, ns_text, "h")) {
                // Example: paragraphs "a" and "b" give "a b".
                if (absaetze++ > 0)
                    text += u' ';
            } else if (ist(xml, ns_text, "s")) {
                const QStringView c = xml.attributes().value(ns_text, QLatin1String("c"));
                // text:s stands for c spaces, kept between 1 and 1000.
                const qint64 n = c.isEmpty() ? 1 : qBound(qint64(1), nur_ziffern(c.toString()), qint64(1000));
                text += QString(qsizetype(n), u' ');
            } else if (ist(xml, ns_text, "tab") || ist(xml, ns_text, "line-break")) {
                text += u' ';
            }
        } else if (t == QXmlStreamReader::EndElement) {
            // An end tag at depth 0 is the cell's own end; a self-closing cell ends here at once
            // with empty text.
            if (tiefe-- == 0)
                break;
        } else if (t == QXmlStreamReader::Characters) {
            text += xml.text();
        }
    }
    return text;
}

std::optional<Tabellenzeilen> ods_lesen(const QByteArray &daten, QString *fehler)
{
    Zip zip(daten);
    if (!zip.offen()) {
        *fehler = QStringLiteral("Die Datei ist keine ods-Tabelle (kein Zip-Archiv)");
        return std::nullopt;
    }
    // Only content.xml is read; it holds the sheets.
    const auto inhalt = zip.teil(QStringLiteral("content.xml"), fehler);
    if (!inhalt)
        return std::nullopt;

    QXmlStreamReader xml(*inhalt);
    Zeilensammler zeilen;
    // Counts every row including repeats, so it is the sheet index of the next row.
    qint64 zeile = 0; // index of the next row
    bool in_tabelle = false;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        // Stops at the end of the first table, so later sheets are never read.
        if (t == QXmlStreamReader::EndElement && in_tabelle && ist(xml, ns_table, "table"))
            break; // only the first sheet
        if (t != QXmlStreamReader::StartElement)
            continue;
        if (!in_tabelle) {
            if (ist(xml, ns_table, "table"))
                in_tabelle = true;
            continue;
        }
        // Other elements, such as row groups, are not skipped, so the loop descends into them and
        // reads their rows.
        if (!ist(xml, ns_table, "table-row")) {
            // Column definitions, shapes, named ranges: nothing to read.
            if (ist(xml, ns_table, "table-columns") || ist(xml, ns_table, "table-column")
                || ist(xml, ns_table, "shapes"))
                xml.skipCurrentElement();
            continue;
        }
        const qint64 zeilen_wdh = wiederholung(xml, "number-rows-repeated");
        // Once zeile reaches the limit, this call fails and the row and its repeats are skipped.
        if (!zeilen.zeile_setzen(qMin<qint64>(zeile, tabelle_max_zeilen))) {
            // Trailing empty rows may reach past the limit; only content counts.
            xml.skipCurrentElement();
            zeile += zeilen_wdh;
            continue;
        }
        qint64 spalte = 0;
        while (!xml.atEnd()) {
            const auto z = xml.readNext();
            // Any end tag here closes the row, since each child is either skipped or consumed to
            // its end by zelltext.
            if (z == QXmlStreamReader::EndElement)
                break; // end of the row
            if (z != QXmlStreamReader::StartElement)
                continue;
            if (!ist(xml, ns_table, "table-cell") && !ist(xml, ns_table, "covered-table-cell")) {
                xml.skipCurrentElement();
                continue;
            }
            const qint64 spalten_wdh = wiederholung(xml, "number-columns-repeated");
            const QString typ = xml.attributes().value(ns_office, QLatin1String("value-type")).toString();
            QString wert;
            // Numbers and dates come from their stored value; other types use the displayed text.
            if (typ == u"float")
                wert = zahl_text(xml.attributes().value(ns_office, QLatin1String("value")).toString());
            else if (typ == u"date")
                wert = datum_text(QDate::fromString(
                    xml.attributes().value(ns_office, QLatin1String("date-value")).left(10).toString(), Qt::ISODate));
            const QString anzeige = zelltext(xml);
            if (wert.isEmpty())
                wert = anzeige;
            if (!wert.isEmpty()) {
                // Each repeated cell is stored separately; a repeated empty cell stores nothing,
                // so wide empty runs cost nothing.
                for (qint64 i = 0; i < spalten_wdh; ++i)
                    if (!zeilen.zelle(spalte + i, wert)) {
                        *fehler = zu_gross;
                        return std::nullopt;
                    }
            }
            spalte += spalten_wdh;
        }
        // Read before zeile_beenden clears the cells.
        const bool inhalt_da = zeilen.spalten() > 0;
        zeilen.zeile_beenden();
        // A repeated row with content is copied n-1 more times; repeated empty rows only advance
        // zeile.
        if (inhalt_da && !zeilen.letzte_wiederholen(zeilen_wdh - 1)) {
            *fehler = zu_gross;
            return std::nullopt;
        }
        zeile += zeilen_wdh;
    }
    if (xml.hasError()) {
        *fehler = xml_fehler(QStringLiteral("content.xml"), xml);
        return std::nullopt;
    }
    return zeilen.ergebnis();
}

} // namespace

std::optional<Tabellenformat> tabellenformat(const QString &pfad)
{
    // The extension decides, in any case; xlsm is read like xlsx.
    const QString endung = QFileInfo(pfad).suffix().toLower();
    if (endung == u"xlsx" || endung == u"xlsm")
        return Tabellenformat::Xlsx;
    if (endung == u"ods")
        return Tabellenformat::Ods;
    return std::nullopt;
}

std::optional<Tabellenzeilen> tabelle_lesen(const QByteArray &daten, Tabellenformat format, QString *fehler)
{
    QString f;
    // The readers always write into the local f; the caller only sees it on failure, so the
    // message left by a missing optional part does not reach it.
    auto ergebnis = format == Tabellenformat::Xlsx ? xlsx_lesen(daten, &f) : ods_lesen(daten, &f);
    if (!ergebnis && fehler)
        *fehler = f;
    return ergebnis;
}

std::optional<Tabellenzeilen> tabelle_lesen(const QString &pfad, QString *fehler)
{
    const auto format = tabellenformat(pfad);
    if (!format) {
        if (fehler)
            *fehler = QStringLiteral("Unbekanntes Tabellenformat");
        return std::nullopt;
    }
    // The file itself is capped by the same limit as one unpacked part.
    const std::optional<QByteArray> daten = datei_begrenzt_lesen(pfad, tabelle_max_entpackt, fehler);
    if (!daten)
        return std::nullopt;
    return tabelle_lesen(*daten, *format, fehler);
}

std::optional<QVector<QStringList>> meldesaetze_lesen(const QString &pfad, QString *fehler)
{
    // Also true for an empty list.
    auto leer = [](const QStringList &felder) {
        for (const QString &f : felder)
            if (!f.trimmed().isEmpty())
                return false;
        return true;
    };
    QVector<QStringList> saetze;
    // Blank rows become empty lists but stay in place, so each record keeps its sheet row
    // position.
    if (tabellenformat(pfad)) {
        auto tabelle = tabelle_lesen(pfad, fehler);
        if (!tabelle)
            return std::nullopt;
        saetze = std::move(*tabelle);
        for (QStringList &z : saetze)
            if (leer(z))
                z.clear();
        return saetze;
    }
    // The old binary Excel format is no text; say what helps.
    if (QFileInfo(pfad).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0) {
        if (fehler)
            *fehler = QStringLiteral("Das alte Excel-Format (.xls) wird nicht gelesen: bitte als .xlsx, .ods oder "
                                     "CSV speichern");
        return std::nullopt;
    }
    const auto zeilen = textzeilen_lesen(pfad, fehler);
    if (!zeilen)
        return std::nullopt;
    saetze.reserve(zeilen->size());
    for (const QString &zeile : *zeilen) {
        // Every semicolon splits, with no quoting. Example: "a;b;" gives "a", "b" and an empty
        // field.
        QStringList felder = trim_rechts(zeile).split(u';');
        if (leer(felder))
            felder.clear();
        saetze.append(felder);
    }
    return saetze;
}

} // namespace obi
