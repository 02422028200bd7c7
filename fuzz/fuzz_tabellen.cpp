// libFuzzer target: the spreadsheet reader. An input beginning with "PK" is
// read as it stands, as xlsx and as ods (the zip container); any other input
// is split at "#####" into sheet, shared strings and styles of an xlsx, or
// taken as the content.xml of an ods ("O" first), packed into a stored zip
// here so the fuzzer reaches the XML readers. A read either fails with a
// reason or stays within the limits.
#include "exchange/tabellendatei.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <zlib.h>

namespace {

void pruefen(bool bedingung)
{
    if (!bedingung)
        std::abort();
}

void le16(QByteArray &b, quint32 v)
{
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}

void le32(QByteArray &b, quint32 v)
{
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}

// An uncompressed zip with the given parts.
QByteArray zip_gespeichert(const QList<QPair<QByteArray, QByteArray>> &teile)
{
    QByteArray zip, verzeichnis;
    for (const auto &[name, inhalt] : teile) {
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(inhalt.constData()), uInt(inhalt.size())));
        const quint32 versatz = quint32(zip.size());
        QByteArray kopf;
        le32(kopf, 0x04034b50);
        le16(kopf, 20);
        le16(kopf, 0);
        le16(kopf, 0); // stored
        le32(kopf, 0);
        le32(kopf, crc);
        le32(kopf, quint32(inhalt.size()));
        le32(kopf, quint32(inhalt.size()));
        le16(kopf, quint32(name.size()));
        le16(kopf, 0);
        zip += kopf + name + inhalt;

        le32(verzeichnis, 0x02014b50);
        le16(verzeichnis, 20);
        le16(verzeichnis, 20);
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le32(verzeichnis, 0);
        le32(verzeichnis, crc);
        le32(verzeichnis, quint32(inhalt.size()));
        le32(verzeichnis, quint32(inhalt.size()));
        le16(verzeichnis, quint32(name.size()));
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le16(verzeichnis, 0);
        le32(verzeichnis, 0);
        le32(verzeichnis, versatz);
        verzeichnis += name;
    }
    const quint32 anfang = quint32(zip.size());
    zip += verzeichnis;
    le32(zip, 0x06054b50);
    le16(zip, 0);
    le16(zip, 0);
    le16(zip, quint32(teile.size()));
    le16(zip, quint32(teile.size()));
    le32(zip, quint32(verzeichnis.size()));
    le32(zip, anfang);
    le16(zip, 0);
    return zip;
}

void lesen(const QByteArray &daten, obi::Tabellenformat format)
{
    QString fehler;
    const auto t = obi::tabelle_lesen(daten, format, &fehler);
    if (!t) {
        pruefen(!fehler.isEmpty());
        return;
    }
    pruefen(t->size() <= obi::tabelle_max_zeilen);
    qint64 zellen = 0;
    for (const QStringList &z : *t) {
        pruefen(z.size() <= 16384);
        zellen += z.size();
    }
    pruefen(zellen <= obi::tabelle_max_zellen);
    // Rows end with content: trailing empty cells are never produced.
    if (!t->isEmpty())
        pruefen(!t->last().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(daten), qsizetype(groesse));
    if (bytes.startsWith("PK")) {
        lesen(bytes, obi::Tabellenformat::Xlsx);
        lesen(bytes, obi::Tabellenformat::Ods);
        return 0;
    }
    if (bytes.startsWith('O')) {
        lesen(zip_gespeichert({{"content.xml", bytes.mid(1)}}), obi::Tabellenformat::Ods);
        return 0;
    }
    // "#####" separates sheet, shared strings and styles.
    QList<QByteArray> grob;
    for (qsizetype pos = 0;;) {
        const qsizetype ende = bytes.indexOf("#####", pos);
        grob << bytes.mid(pos, ende < 0 ? -1 : ende - pos);
        if (ende < 0 || grob.size() == 3)
            break;
        pos = ende + 5;
    }
    const QByteArray blatt = grob.value(0), sst = grob.value(1), stile = grob.value(2);
    QList<QPair<QByteArray, QByteArray>> zip = {
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"r\"><workbookPr date1904=\"0\"/><sheets><sheet r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + blatt + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst>" + sst + "</sst>"},
        {"xl/styles.xml", "<styleSheet>" + stile + "</styleSheet>"},
    };
    lesen(zip_gespeichert(zip), obi::Tabellenformat::Xlsx);
    return 0;
}
