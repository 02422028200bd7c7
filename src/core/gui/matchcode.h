#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace obi {

// Opens the lookup picker for one table modally; the chosen TPKEY, nothing
// when the picker was cancelled or the table is empty.
std::optional<QString> get_matchcode(const QString &tabelle, QWidget *parent = nullptr);

} // namespace obi
