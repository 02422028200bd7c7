#pragma once

#include "core/gui/aktionen.h"
#include "weighin/wiegen.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace obi {

class Waagenleser;
struct Waagenergebnis;

// The weigh-in: identifies a participant by the start number with check
// digit, by the three lines of a barcode label or by hand, checks the person,
// reads the weight from the scale (or takes it typed), proposes the weight
// class and stores it. A registered participant is saved here and the
// window stays open; a new one is handed to the register (uebergabe()) and
// the window closes.
class TfrmWaage : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWaage(QWidget *parent = nullptr);
    ~TfrmWaage() override;

    // The new participant handed over by the last "Speichern".
    const std::optional<NeuerTeilnehmer> &uebergabe() const { return m_uebergabe; }
    // The age class the checks found for the current person.
    const QString &ermittelte_altersklasse() const { return m_ermittelt; }
    // Start number of the last registered participant saved here, 0 = none.
    int zuletzt_gespeichert() const { return m_zuletzt; }
    // Whether a scale reading is running.
    bool liest_waage() const;

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    class Wahl;

    void aufbauen();
    Wiegeperson person() const;
    void person_zeigen(const Wiegeperson &p);

    void edtINKeyPress();
    void scan_name(const QString &roh);
    void scan_rest(const QString &roh);
    void scan_verein(const QString &roh);
    bool pruefe_label();
    bool lesen_datensatz(const QString &eingabe);
    bool check_feld(QLineEdit *feld);
    bool check_zusammen(const QString &code);
    void btnWiegenClick();
    void init_pnlWaage();
    void panel_verbergen();
    void btnGetWeightClick();
    void waage_gelesen(const Waagenergebnis &e);
    void gewicht_verlassen();
    void btnOKClick();
    void initialisieren();
    void eingabezustand();
    void schreibe_stat(const QString &text);
    void offene_zeigen();
    void verein_waehlen_f4();
    void vereinsliste_f4();
    void altersklasse_f4();
    void fokus_auf(const QString &feld);
    void fokus_gewechselt(QWidget *alt, QWidget *neu);

    std::optional<NeuerTeilnehmer> m_uebergabe;
    QString m_ermittelt;
    int m_zuletzt = 0;
    bool m_pruefeAus = false;
    QPointer<QWidget> m_fokus; // where the focus goes after the current event
    Waagenleser *m_leser = nullptr;

    // Input
    QLineEdit *edtIN = nullptr;
    QLineEdit *edt_N = nullptr;
    QLineEdit *edt_V = nullptr;
    QLineEdit *edt_G = nullptr;
    QLineEdit *edtLen = nullptr;
    QLineEdit *edtPRFZ = nullptr;
    // Person
    QLineEdit *edtAK = nullptr;
    QComboBox *cbMW = nullptr;
    QLineEdit *edtNAME = nullptr;
    QLineEdit *edtVNAM = nullptr;
    QLineEdit *edtJG = nullptr;
    QLineEdit *edtLOS = nullptr;
    QLineEdit *edtVERN = nullptr;
    QLineEdit *edtVERB = nullptr;
    QToolButton *btnWiegen = nullptr;
    QLineEdit *edtGEBD = nullptr;
    QLineEdit *edtSTNR = nullptr;
    // Weighing panel
    QFrame *pnlWaage = nullptr;
    QLabel *lblAKShow = nullptr;
    QLineEdit *edtNameShow = nullptr;
    QLineEdit *edtVERNShow = nullptr;
    QLineEdit *edtGEWN = nullptr;
    QPushButton *btnGetWeight = nullptr;
    QLineEdit *edtGEWK = nullptr;
    QPushButton *btnOK = nullptr;
    // Bottom
    QPushButton *btnClear = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *btnClose = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblOffen = nullptr;
};

} // namespace obi
