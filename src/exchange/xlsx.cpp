/*
 * Builds an .xlsx workbook from export tables with libxlsxwriter inside a temporary folder, then
 * reads the finished file back and hands its bytes to datei_schreiben for the target path.
 * blattname turns each table name into a legal sheet name that is unique regardless of case, and
 * ist_zahl picks the cells written as numbers. Each sheet gets a bold header row, column widths
 * from its longest texts, a frozen header and an autofilter over the written rows.
 */
#include "xlsx.h"

#include "listenexport.h"
#include "textdatei.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace obi {

namespace {

// Sheet names: at most 31 characters, none of []:*?/\, unique regardless of case.
QString blattname(const QString &name, QSet<QString> &vergeben)
{
    QString n;
    for (const QChar c : name)
        n += QStringLiteral("[]:*?/\\").contains(c) ? u'_' : c;
    n = n.left(31);
    if (n.isEmpty())
        n = QStringLiteral("Tabelle");
    QString kandidat = n;
    // A taken name gets " (2)", " (3)" and so on, with the base cut so the whole stays within 31
    // characters: a taken 31-character name becomes its first 27 characters plus " (2)".
    for (int i = 2; vergeben.contains(kandidat.toLower()); ++i) {
        const QString zusatz = QStringLiteral(" (%1)").arg(i);
        kandidat = n.left(31 - zusatz.size()) + zusatz;
    }
    vergeben.insert(kandidat.toLower());
    return kandidat;
}

// Only these types go to worksheet_write_number; every other value, including text made of digits,
// is written as its toString text.
bool ist_zahl(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

bool xlsx_schreiben(const QString &pfad, const QVector<ExportTabelle> &tabellen, QString *fehler)
{
    // The workbook is assembled in a folder of its own and then put in place
    // like every other export, so the target never holds half a workbook.
    QTemporaryDir ordner;
    if (!ordner.isValid()) {
        if (fehler)
            *fehler = ordner.errorString();
        return false;
    }
    const QByteArray temp = QFile::encodeName(ordner.filePath(QStringLiteral("export.xlsx")));
    // The options hold a pointer into tmpdir, so it must stay alive until workbook_close.
    QByteArray tmpdir = QFile::encodeName(ordner.path());
    lxw_workbook_options optionen {};
    optionen.tmpdir = tmpdir.data();
    lxw_workbook *mappe = workbook_new_opt(temp.constData(), &optionen);
    if (!mappe) {
        if (fehler)
            *fehler = QStringLiteral("Arbeitsmappe konnte nicht angelegt werden");
        return false;
    }
    lxw_format *fett = workbook_add_format(mappe);
    format_set_bold(fett);

    QSet<QString> vergeben;
    for (const ExportTabelle &t : tabellen) {
        const QByteArray name = blattname(t.name, vergeben).toUtf8();
        lxw_worksheet *blatt = workbook_add_worksheet(mappe, name.constData());
        // A sheet the library refuses is skipped, and the remaining tables are still written.
        if (!blatt)
            continue;
        QVector<int> breiten(t.spalten.size(), 6);
        for (qsizetype s = 0; s < t.spalten.size(); ++s) {
            worksheet_write_string(blatt, 0, lxw_col_t(s), t.spalten.at(s).toUtf8().constData(), fett);
            breiten[s] = std::max<int>(breiten.at(s), int(t.spalten.at(s).size()) + 2);
        }
        lxw_row_t reihe = 1;
        for (const QVariantList &zeile : t.zeilen) {
            for (qsizetype s = 0; s < zeile.size(); ++s) {
                const QVariant &v = zeile.at(s);
                // Null cells and empty texts leave the cell blank, but the row still counts.
                if (!v.isValid() || v.isNull())
                    continue;
                if (ist_zahl(v)) {
                    worksheet_write_number(blatt, reihe, lxw_col_t(s), v.toDouble(), nullptr);
                } else {
                    const QString text = v.toString();
                    if (text.isEmpty())
                        continue;
                    worksheet_write_string(blatt, reihe, lxw_col_t(s), text.toUtf8().constData(), nullptr);
                }
                if (s < breiten.size())
                    breiten[s] = std::max<int>(breiten.at(s), int(feld_text(v).size()) + 1);
            }
            ++reihe;
        }
        for (qsizetype s = 0; s < breiten.size(); ++s)
            worksheet_set_column(blatt, lxw_col_t(s), lxw_col_t(s), std::min(breiten.at(s), 50), nullptr);
        worksheet_freeze_panes(blatt, 1, 0);
        if (!t.spalten.isEmpty())
            worksheet_autofilter(blatt, 0, 0, reihe - 1, lxw_col_t(t.spalten.size() - 1));
    }
    // Only after workbook_close succeeds is export.xlsx complete on disk.
    const lxw_error rc = workbook_close(mappe);
    if (rc != LXW_NO_ERROR) {
        if (fehler)
            *fehler = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    QByteArray daten;
    // Our own workbook: bounded only against a full disk's worth of nonsense.
    if (!datei_lesen(ordner.filePath(QStringLiteral("export.xlsx")), daten, fehler, qint64(1) << 30))
        return false;
    return datei_schreiben(pfad, daten, fehler);
}

} // namespace obi
