/*
 * Runs a non-native Qt file dialog for opening or saving, with German labels. Its name filters
 * come from Dateityp entries, and the default extension follows the selected filter. The folder of
 * the last accepted file is kept for the whole process and reused by both entry points.
 */
#include "dateidialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace obi {

namespace {

QStringList endungen(const Dateityp &t)
{
    // endung is a blank-separated list: "csv txt" gives ["csv", "txt"].
    return t.endung.split(u' ', Qt::SkipEmptyParts);
}

QString filtertext(const Dateityp &t)
{
    QStringList muster;
    for (const QString &e : endungen(t))
        muster << QStringLiteral("*.") + e;
    // "csv txt" gives "Name (*.csv *.txt)"; a type without extensions gives "Name (*)".
    return t.name + QStringLiteral(" (") + (muster.isEmpty() ? QStringLiteral("*") : muster.join(u' ')) + u')';
}

// The folder of the last chosen file, where the next dialog opens.
QString &letzter_ordner()
{
    // Empty until the first accepted dialog; one value shared by opening and saving.
    static QString ordner;
    return ordner;
}

QString ausfuehren(QWidget *eltern, const QString &titel, const QVector<Dateityp> &typen, bool speichern)
{
    QFileDialog dlg(eltern, titel);
    dlg.setObjectName(QStringLiteral("dlgDatei"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Saving over an existing file is accepted without a question.
    if (speichern)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    // The program loads no Qt translations; the dialog's own labels in German at least.
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Suchen in:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dlg.setLabelText(QFileDialog::Accept, speichern ? QStringLiteral("&Speichern") : QStringLiteral("Ö&ffnen"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    QStringList filter;
    for (const Dateityp &t : typen)
        filter << filtertext(t);
    dlg.setNameFilters(filter);
    if (!typen.isEmpty())
        dlg.setDefaultSuffix(endungen(typen.first()).value(0));
    // The extension follows the chosen type.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, typen](const QString &gewaehlt) {
        for (const Dateityp &t : typen)
            if (filtertext(t) == gewaehlt && !t.endung.isEmpty())
                dlg.setDefaultSuffix(endungen(t).value(0));
    });
    if (!letzter_ordner().isEmpty())
        dlg.setDirectory(letzter_ordner());
    // Cancelling, or accepting with no selection, returns an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    const QString datei = dlg.selectedFiles().first();
    // The folder is remembered only when a file was accepted.
    letzter_ordner() = QFileInfo(datei).absolutePath();
    return datei;
}

} // namespace

QString speichern_dialog(QWidget *eltern, const QString &titel, const QVector<Dateityp> &typen)
{
    return ausfuehren(eltern, titel, typen, true);
}

QString oeffnen_dialog(QWidget *eltern, const QString &titel, const QVector<Dateityp> &typen)
{
    return ausfuehren(eltern, titel, typen, false);
}

} // namespace obi
