// The list exports: the sectioned competition export (participants, bouts,
// bout protocols, medal table of the federations), the lot list of the clubs
// and the participants of the main window's selection. Each reads its data
// into tables first and writes them afterwards as the Windows-1252 text file
// other programs read, as UTF-8 CSV, or as an .xlsx workbook.
#pragma once

#include "protokoll.h"

#include "core/basis.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace obi {

class Tdm;

// One table of an export: in the text file a section of record lines (or the
// whole lot list or selection file), in a workbook one sheet.
struct ExportTabelle {
    QString name; // record name / section ("TAB_STARTER"), sheet name
    QStringList spalten; // captions of the columns
    QVector<QVariantList> zeilen; // values: int, double or text; null = empty
};

enum class ExportFormat { Text, Csv, Xlsx };

// "text", "csv", "xlsx"; nullopt for anything else.
std::optional<ExportFormat> export_format(const QString &name);
// The format a file name's extension asks for (".csv", ".xlsx"), text otherwise.
ExportFormat export_format_aus_dateiname(const QString &pfad);

// ---- Competition export --------------------------------------------------------------

// The check boxes of the export window.
struct ListenAuswahl {
    bool verband = false; // "Tabelle (Verband)": TAB_VERBAND
    bool starter = false; // "Starter": TAB_STARTER
    bool wettkampfliste = true; // "Wettkampfliste": TAB_LISTE, TAB_PROTOKOLL, TAB_MEDAILLEN
};

// Reads the chosen sections of tournament wknr, writing the protocol lines of
// each section ("Export Starter (Name, Verein und Platz)", "STARTER .... 12
// Sätze", ...). Nullopt on a database error.
std::optional<QVector<ExportTabelle>> wettkampflisten_lesen(Tdm &d, int wknr, const ListenAuswahl &auswahl,
                                                            Protokoll *protokoll = nullptr);

// "Keine Wettkampf-Daten ausgewählt" (31048) unless participants or lists are
// chosen: the federations alone are no export.
bool listen_auswahl_gueltig(const ListenAuswahl &auswahl);

// "Export Starten" once the file is chosen: "Export beginnt", the sections
// with their protocol lines, writing the file, "Export beendet". Nothing is
// written when reading fails; false with the reason in fehler.
bool wettkampflisten_exportieren(Tdm &d, int wknr, const ListenAuswahl &auswahl, const QString &pfad,
                                 ExportFormat format, Protokoll &protokoll, QString *fehler);

// ---- Lot list and selection ---------------------------------------------------------

// Counts the participants of every club first (clubs without participants
// keep their count), then the clubs by lot number. Nullopt on a database error.
std::optional<ExportTabelle> losliste_lesen(Tdm &d, int wknr);

// The participants of a register selection (teilnehmer_auswahl /
// auswahl_bedingung) in the grid's order. Nullopt on a database error.
std::optional<ExportTabelle> auswahl_lesen(Tdm &d, const SqlTeil &auswahl);

// ---- Writing -------------------------------------------------------------------------------

// The competition export file: header lines, "START;WKNR;<wknr>", and each
// table as "START;<name>", its records and a separator line. Text: the
// Windows-1252 file; Csv: the same lines in UTF-8 with quoted fields.
QByteArray abschnittsdatei(int wknr, const QVector<ExportTabelle> &tabellen, ExportFormat format,
                           const QDate &datum = QDate::currentDate());

// A file of one table: its captions as the header line, then its rows.
QByteArray tabellendatei(const ExportTabelle &tabelle, ExportFormat format);

// Writes the tables to the file in the format (for Xlsx one sheet per table
// with a header row); path holds the old file or the complete new one.
// False with the reason in fehler.
bool export_schreiben(const QString &pfad, ExportFormat format, const QVector<ExportTabelle> &tabellen, int wknr,
                      bool abschnitte, QString *fehler);

} // namespace obi
