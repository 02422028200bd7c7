#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace obi {

struct TabEintrag;
template<typename Zeile> class Tabellenmodell;

// Picker for one lookup table; gewaehlt() is the chosen key once the
// dialog was accepted on a row.
class TfrmTabMatchcode : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTabMatchcode(const QString &tabelle, QWidget *parent = nullptr);

    const std::optional<QString> &gewaehlt() const { return m_gewaehlt; }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void laden();
    void uebernehmen();

    QString m_tabelle;
    std::optional<QString> m_gewaehlt;
    QString m_letzteSuche;
    QLineEdit *m_edtSuche = nullptr;
    QTableView *m_grid = nullptr;
    Tabellenmodell<TabEintrag> *m_modell = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnAbbrechen = nullptr;
};

} // namespace obi
