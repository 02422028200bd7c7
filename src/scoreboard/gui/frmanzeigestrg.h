// "OBITRACK - Controlpanel für Anzeigetafel": the operator's window when the
// board is on a second screen in the hall. It holds no rules: every button
// is a key sent to the board's key handler, and the panel shows a copy of
// the board's state, the last and the next fights of its weight class, and
// whether results wait on this computer ("nicht gespeichert").
#pragma once

#include "scoreboard/anzeigetafel.h"

#include <QDialog>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolButton;

namespace obi {

class TfrmMainAnzeige;

// An up-down button pair ("ud_…") not bound to any field: only the arrow
// clicked counts.
class Hochrunter : public QWidget
{
    Q_OBJECT
public:
    Hochrunter(QWidget *eltern, const QString &name);
    QToolButton *hoch() const { return m_hoch; }
    QToolButton *runter() const { return m_runter; }

signals:
    void geklickt(bool hoch);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QToolButton *m_hoch;
    QToolButton *m_runter;
};

class TfrmAnzeigeSTRG : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAnzeigeSTRG(TfrmMainAnzeige &tafel);

    // A key for the board: modus ' ' none, 'C' Ctrl, 'S' Shift (taste is the
    // key's character), 'F' a function key by digit ("5" F5 … "8" F8),
    // 'G' Ctrl with a function key ("1" F1, "B" F12).
    // A key for the board, as if pressed there; then the panel copies the board.
    void sende_taste(Taste t);
    // Copies the board's state (names, scores, crosses, winner, classes).
    void anzeige_uebernehmen();
    // Copies both clocks with their colours.
    void zeit_uebernehmen();
    // The board's fight is open.
    bool aktiv() const;
    // Fills the fight grid (last decided and next open bouts of the mat).
    void kaempfe_anzeigen();
    void nicht_gespeichert_anzeigen(int anzahl);

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool event(QEvent *e) override;

private:
    struct SeitenFelder {
        QFrame *pnl = nullptr;
        QLabel *lblName = nullptr, *lblVerein = nullptr;
        QLineEdit *name = nullptr, *verein = nullptr;
        std::array<QLabel *, 4> lbl {}; // ippon, waza-ari, yuko, shido
        std::array<QLineEdit *, 4> wert {};
        std::array<Hochrunter *, 4> ud {};
        QPushButton *hanso = nullptr, *kreuz = nullptr;
        QLineEdit *kreuze = nullptr;
        QLabel *sieger = nullptr;
    };
    void seite_anlegen(SeitenFelder &f, bool blau);
    void seite_layout(SeitenFelder &f, int breite, int hoehe);
    void layout_anwenden();
    void farben_anwenden();
    void steuerung_schliessen();
    void anzeige_beenden();
    void pause_schalten();
    void naechster_kampf();
    void db_reconnect();
    // A button that sends the key the board's key table gives its name.
    QPushButton *taste_knopf(QWidget *eltern, const char *name, const QString &text);

    TfrmMainAnzeige &m_tafel;
    std::array<SeitenFelder, 2> m_seite;
    QFrame *m_zeitspalte = nullptr;
    QLabel *m_kampfzeit = nullptr, *m_hgzeit = nullptr;
    QPushButton *m_zeit_plus = nullptr, *m_zeit_minus = nullptr, *m_hg_plus = nullptr, *m_hg_minus = nullptr;
    QFrame *m_entscheidung = nullptr;
    QPushButton *m_sieger_blau = nullptr, *m_sieger_weiss = nullptr, *m_kein_sieger = nullptr, *m_golden = nullptr;
    QFrame *m_haltegriff = nullptr;
    QPushButton *m_hg_blau = nullptr, *m_hg_weiss = nullptr, *m_hg_stop = nullptr, *m_hg_reset = nullptr;
    QFrame *m_kampf = nullptr;
    QLabel *m_lblGewk = nullptr, *m_lblLpos = nullptr;
    QLineEdit *m_ak = nullptr, *m_gewk = nullptr, *m_lpos = nullptr;
    QFrame *m_pnlKaempfe = nullptr;
    QTableWidget *m_kaempfe = nullptr;
    QPushButton *m_naechster = nullptr, *m_eingabe = nullptr, *m_speichern = nullptr, *m_aktivieren = nullptr;
    QFrame *m_unten = nullptr;
    QPushButton *m_close_strg = nullptr, *m_pause = nullptr, *m_titel = nullptr, *m_gong = nullptr,
                *m_close_anzeige = nullptr, *m_reconnect = nullptr, *m_nicht_gespeichert = nullptr;
    QStatusBar *m_status = nullptr;
    QLabel *m_status_klasse = nullptr, *m_status_gs = nullptr;
};

} // namespace obi
