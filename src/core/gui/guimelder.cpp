/*
 * Shows messages and confirmations as modal message boxes over the active window. zeige picks the
 * icon from the kind letter. frage and frage_vorsichtig both go through fragen and differ only in
 * which button is the default.
 */
#include "guimelder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace obi {

void GuiMelder::zeige(const QString &text, QChar art, const QString &titel)
{
    // Every letter other than 'H', 'W' and 'M', including 'F', keeps the error icon.
    QMessageBox::Icon icon = QMessageBox::Critical;
    switch (art.unicode()) {
    case 'H':
        icon = QMessageBox::Information;
        break;
    case 'W':
        icon = QMessageBox::Warning;
        break;
    case 'M':
        icon = QMessageBox::NoIcon;
        break;
    default:
        break;
    }
    // Before the database check the caption is empty; an empty title would
    // make the window system show the program's name instead.
    QMessageBox box(icon, titel.isEmpty() ? QStringLiteral(" ") : titel, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

bool GuiMelder::frage(const QString &frage)
{
    return fragen(frage, true);
}

bool GuiMelder::frage_vorsichtig(const QString &frage)
{
    return fragen(frage, false);
}

bool GuiMelder::fragen(const QString &frage, bool ok_vorgabe)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), frage, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton *abbrechen = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(ok_vorgabe ? ok : abbrechen);
    // Escape and closing the box both trigger this button, so only a click on OK makes fragen
    // return true.
    box.setEscapeButton(abbrechen);
    box.exec();
    return box.clickedButton() == ok;
}

} // namespace obi
