// Export tables as an .xlsx workbook (libxlsxwriter): one sheet per table,
// a bold header row with a filter, numbers as numbers.
#pragma once

#include <QString>
#include <QVector>

namespace obi {

struct ExportTabelle;

// path holds the old file or the complete new workbook. False with the reason in fehler.
bool xlsx_schreiben(const QString &pfad, const QVector<ExportTabelle> &tabellen, QString *fehler);

} // namespace obi
