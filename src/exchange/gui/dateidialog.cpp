#include "dateidialog.h"

#include <QFileDialog>
#include <QStringList>

namespace obi {

namespace {

QString filtertext(const Dateityp &t)
{
    return t.name + QStringLiteral(" (") + (t.endung.isEmpty() ? QStringLiteral("*") : QStringLiteral("*.") + t.endung)
        + u')';
}

QString ausfuehren(QWidget *eltern, const QString &titel, const QVector<Dateityp> &typen, bool speichern)
{
    QFileDialog dlg(eltern, titel);
    dlg.setObjectName(QStringLiteral("dlgDatei"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(speichern ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (speichern)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filter;
    for (const Dateityp &t : typen)
        filter << filtertext(t);
    dlg.setNameFilters(filter);
    if (!typen.isEmpty())
        dlg.setDefaultSuffix(typen.first().endung);
    // The extension follows the chosen type.
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg, typen](const QString &gewaehlt) {
        for (const Dateityp &t : typen)
            if (filtertext(t) == gewaehlt && !t.endung.isEmpty())
                dlg.setDefaultSuffix(t.endung);
    });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().first();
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
