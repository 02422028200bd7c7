/*
 * Declares the lookup-table entry editor, with the table's header, the mode flags and the widgets
 * that its methods share.
 */
#pragma once

#include "core/tabellen.h"

#include <QDialog>

class QLineEdit;
class QLabel;
class QGroupBox;
class QPushButton;
class QTableView;

namespace obi {

template<typename Zeile> class Tabellenmodell;

// Editor of the entries of one lookup table (its TKTAB).
class TfrmTabEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTabEdit(const QString &tabelle, QWidget *parent = nullptr);

    bool neuModus() const { return m_neu; }
    bool geaendert() const { return m_geaendert; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void aufbauen();
    void laden();
    void zeileAnzeigen();
    void setzeGeaendert(bool geaendert);
    bool pruefeSchluessel();
    bool pruefeWert();
    void speichern();
    void neuerSatz();
    void kopieren();
    void abbrechen();
    void loeschen();

    // This is the header read for the table; if reading failed, only its name is set.
    TabKopf m_kopf;
    // True while a new or copied entry is edited, whose key is still to be checked and added.
    bool m_neu = false;
    // Set by typing; cleared by saving, cancelling or a reload that finds rows.
    bool m_geaendert = false;
    // Set while laden reads and selects, so the row-change handler shows no row midway.
    bool m_laedt = false;
    // The search the grid shows; leaving the search field with other text searches again.
    QString m_letzteSuche;
    QLineEdit *m_edtSuche = nullptr;
    QTableView *m_grid = nullptr;
    Tabellenmodell<TabEintrag> *m_modell = nullptr;
    QGroupBox *m_gruppe = nullptr;
    QLineEdit *m_edtSchluessel = nullptr;
    QLineEdit *m_edtBez = nullptr;
    QLineEdit *m_edtZus1 = nullptr;
    QLineEdit *m_edtZus2 = nullptr;
    QLineEdit *m_edtWert = nullptr;
    QLabel *m_lblZus1 = nullptr;
    QLabel *m_lblZus2 = nullptr;
    QLabel *m_lblWert = nullptr;
    QPushButton *m_btnSpeichern = nullptr;
    QPushButton *m_btnNeu = nullptr;
    QPushButton *m_btnKopieren = nullptr;
    QPushButton *m_btnLoeschen = nullptr;
    QPushButton *m_btnAbbrechen = nullptr;
    QPushButton *m_btnBeenden = nullptr;
};

} // namespace obi
