// The file dialogs of the exports and imports: Qt's own dialog (the same on
// every platform, and one tests can answer), named "dlgDatei".
#pragma once

#include <QString>
#include <QVector>

class QWidget;

namespace obi {

struct Dateityp {
    QString name; // "Obitrack"
    QString endung; // "ob4"; several separated by blanks ("xlsx ods"); empty for all files
};

// The save dialog: the extension of the chosen type is added when none is
// typed. No overwrite question of its own: the exports ask
// "Datei existiert - Überschreiben ?". Empty when cancelled.
QString speichern_dialog(QWidget *eltern, const QString &titel, const QVector<Dateityp> &typen);

// The open dialog for an existing file; empty when cancelled.
QString oeffnen_dialog(QWidget *eltern, const QString &titel, const QVector<Dateityp> &typen);

} // namespace obi
