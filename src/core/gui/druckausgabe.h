// Where a report goes from a window: the printer chosen with "Drucker
// wählen", a print preview, or a PDF file; paper A4 or A3 and "An Seite
// anpassen" chosen at print time. Every report window uses the same block
// (DruckausgabeWahl) and runs its report through drucke_bericht, which also
// shows progress for long jobs and turns a failing printer or file into a
// clear message.
#pragma once

#include "core/bericht.h"

#include <QGroupBox>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QCheckBox;
class QPrinter;
class QRadioButton;

namespace obi {

enum class Ausgabeziel { Drucker, Vorschau, Pdf };

// The block "Ausgabe": "Drucker", "Vorschau", "Als PDF speichern", the
// paper and "An Seite anpassen".
class DruckausgabeWahl : public QGroupBox
{
    Q_OBJECT
public:
    explicit DruckausgabeWahl(QWidget *parent = nullptr);
    Ausgabeziel ziel() const;
    void setze_ziel(Ausgabeziel z);
    Druckoptionen optionen() const;

private:
    QRadioButton *m_drucker;
    QRadioButton *m_vorschau;
    QRadioButton *m_pdf;
    QComboBox *m_papier;
    QCheckBox *m_anpassen;
};

// Draws a report into the job; the progress is null when the job is short.
// False when it printed nothing (it has said why) or the target failed.
using Berichtsfunktion = std::function<bool(Druckauftrag &, Fortschritt *)>;

struct Druckjob {
    QString titel; // print job name, also the default PDF file name
    bool lang = false; // show progress with "Abbrechen"
    int schritte = 0; // steps for the progress
    QString pdf_datei = {}; // chosen before (pdf_datei_waehlen); empty: asked when the PDF is written
};

// "Als PDF speichern": the file a PDF goes to, proposed from the job title;
// nothing when cancelled. A window whose report changes data before drawing
// (generating lists) asks first, so a cancel changes nothing.
std::optional<QString> pdf_datei_waehlen(QWidget *eltern, const QString &titel);

// Runs the report on the target. The printer is the one chosen with
// "Drucker wählen" (zustand().drucker_index), else the default one. True
// when the report was printed, shown or saved.
bool drucke_bericht(QWidget *eltern, Ausgabeziel ziel, const Druckoptionen &optionen, const Druckjob &job,
                    const Berichtsfunktion &bericht);

// A small dialog with the block "Ausgabe" for reports started from a menu;
// false when cancelled.
bool ausgabe_waehlen(QWidget *eltern, const QString &titel, Ausgabeziel &ziel, Druckoptionen &optionen);

// A progress dialog with "Abbrechen" for long work around several jobs.
std::unique_ptr<Fortschritt> fortschritt_anzeige(QWidget *eltern, const QString &titel);

// The printer for reports: the chosen one and the paper of the options.
void drucker_einrichten(QPrinter &drucker, const Druckoptionen &optionen, const QString &titel);

// "Drucker wählen": the printer dialog; the chosen printer's index among the
// installed ones goes to zustand().drucker_index. False when cancelled or no
// printer is installed (message).
bool drucker_waehlen(QWidget *eltern);

} // namespace obi
