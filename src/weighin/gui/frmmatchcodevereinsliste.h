#pragma once

#include "weighin/wiegen.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace obi {

// Choosing a club from the master club list (table vereinsliste): a filter
// on the name and a grid of names and federations. gewaehlt() holds the
// chosen name and federation once it was accepted.
class TfrmMatchcode_Vereinsliste : public QDialog
{
    Q_OBJECT
public:
    TfrmMatchcode_Vereinsliste(QWidget *parent, const QString &filter);

    const std::optional<Vereinstreffer> &gewaehlt() const { return m_gewaehlt; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void lesen();
    void uebernehmen();

    QLineEdit *m_edtAusw = nullptr;
    QTableView *m_grdSFL = nullptr;
    QStandardItemModel *m_modell = nullptr;
    QString m_gelesen; // the filter of the last reading
    QVector<Vereinstreffer> m_zeilen;
    std::optional<Vereinstreffer> m_gewaehlt;
};

// Opens the picker modally; the chosen entry, nothing when cancelled.
std::optional<Vereinstreffer> vereinsliste_waehlen(QWidget *eltern, const QString &filter);

} // namespace obi
