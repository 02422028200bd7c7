#pragma once

#include <QDialog>

class QPushButton;
class QTableView;

namespace obi {

struct WettkampfZeile;
template<typename Zeile> class Tabellenmodell;

// The tournament dialog: choose the current tournament, create one ("Neu")
// or, in deletion mode, delete one. The result is in
// zustand().aktueller_wettkampf / aktueller_wettkampfname.
class TfrmWKLaden : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWKLaden(QWidget *parent = nullptr, bool loeschen = false);
    ~TfrmWKLaden() override;

    bool loeschModus() const { return m_loeschModus; }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void laden();
    void waehlen();
    void neu();
    void loeschen();
    void demo();
    int aktuelleNummer() const;

    bool m_loeschModus = false;
    QTableView *m_grid = nullptr;
    Tabellenmodell<WettkampfZeile> *m_modell = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnNeu = nullptr;
    QPushButton *m_btnLoeschen = nullptr;
    QPushButton *m_btnBeenden = nullptr;
    QPushButton *m_btnDemo = nullptr;
};

} // namespace obi
