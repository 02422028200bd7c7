/*
 * Runs the table picker modally and returns its chosen key only when it was accepted; cancelling
 * gives nothing.
 */
#include "matchcode.h"

#include "frmtabmatchcode.h"

namespace obi {

std::optional<QString> get_matchcode(const QString &tabelle, QWidget *parent)
{
    TfrmTabMatchcode picker(tabelle, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.gewaehlt();
}

} // namespace obi
