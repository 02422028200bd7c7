#pragma once

#include "core/aenderungen.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QLineEdit;
class QTableView;

namespace obi {

template<typename Zeile> class Tabellenmodell;

// The common body of the class pickers: a filter field, a grid and OK /
// Abbrechen. The preset filter is the first filter when the picker opens;
// gewaehlt() is the chosen key (first column) once it was accepted. A derived
// picker only says what its grid lists and which changes it follows.
class KlassenauswahlDialog : public QDialog
{
    Q_OBJECT
public:
    const std::optional<QString> &gewaehlt() const { return m_gewaehlt; }

protected:
    KlassenauswahlDialog(QWidget *parent, const QString &vorgabe, const QStringList &spalten, QList<int> rechts,
                         int breite, Aenderungen folgt);

    // The rows for a filter; an empty optional on a read error.
    virtual std::optional<QList<QStringList>> zeilen(const QString &filter) = 0;
    // Called each time the window opens, before the grid is read.
    virtual void beim_oeffnen() { }

    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void lesen();
    void uebernehmen();

    QLineEdit *m_edtAusw = nullptr;
    QTableView *m_grdSFL = nullptr;
    Tabellenmodell<QStringList> *m_modell = nullptr;
    QString m_vorgabe;
    std::optional<QString> m_gewaehlt;
};

} // namespace obi
