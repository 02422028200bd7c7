// The full-screen scoreboard of one mat: renders the board's state, forwards
// keys to it, plays the end signal and shows the text, logo and audience
// screens.
#pragma once

#include "scoreboard/anzeigetafel.h"
#include "scoreboard/gui/frmanzeigetext.h"
#include "scoreboard/gui/frmoverlay.h"
#include "scoreboard/gui/frmzuschauertafel.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>

class QPushButton;
class QScreen;
class QSoundEffect;

namespace obi {

class AnzeigeFlaeche;
class AnzeigeLaden;
class TfrmAnzeigeSTRG;

class TfrmMainAnzeige : public QDialog
{
    Q_OBJECT
public:
    // takt: the tick source of the clocks (the system's unless given);
    // laden: the fight loader and result write-back (none: no fights).
    explicit TfrmMainAnzeige(QWidget *parent = nullptr, const Taktgeber *takt = nullptr, AnzeigeLaden *laden = nullptr);
    ~TfrmMainAnzeige() override;

    Anzeigetafel &tafel() { return m_tafel; }
    AnzeigeLaden *laden() const { return m_laden; }
    TfrmAnzeigeSTRG *steuerung() const { return m_steuerung; }
    AnzeigeFlaeche *flaeche() const { return m_flaeche; }
    TfrmOverlay *overlay() const { return m_overlay; }
    TfrmZuschauertafel *zuschauertafel() const { return m_zuschauer; }

    // Key events of the board; the control panel sends the same.
    void sende_taste(Taste t);
    // A key as the keyboard gives it (Qt key code and modifiers).
    void taste_druecken(int qt_taste, Qt::KeyboardModifiers m);
    // Bout nummer is loaded once the board is shown (Start_Anzeigetafel).
    void beim_zeigen_laden(int nummer) { m_erster_kampf = nummer; }
    // Renders the state now (otherwise on the next timer step).
    void anzeigen();
    // Plays the signal; false when none can be played.
    bool signal_spielen();
    int signale() const { return m_signale; }

    // Checks "Verlassen ohne Speichern ?" when a started fight would be lost.
    bool schliessen_erlaubt();

    // The control panel: open (modal) while steuerung_aktiv; it may ask the
    // board to close when it returns.
    void steuerung_oeffnen();
    bool steuerung_aktiv() const { return m_steuerung_aktiv; }
    void setze_steuerung_aktiv(bool an) { m_steuerung_aktiv = an; }
    void schliessen_anfordern() { m_schliessen_angefordert = true; }

    // "nicht gespeichert": writes what waits in the journal (reconnecting
    // first) and lets the operator decide on results the list refused.
    void journal_abgleichen();
    // Results in conflict for the operator.
    void konflikte_zeigen();

protected:
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool event(QEvent *e) override;

private:
    void param_aus_ini();
    void fenster_aktion(Fensteraktion a);
    void text_seite_zeigen(const QString &schema, const std::array<QString, 3> &zeilen);
    void zuschauer_schalten();
    void timer_schritt();
    void journal_anzeigen();
    void indikator_platzieren();
    // Whether a fight is under way: a decision window must not pop up then.
    bool kampf_laeuft() const;
    // A decided fight not yet written goes into the journal.
    void ergebnis_sichern();

    std::unique_ptr<Taktgeber> m_eigener_takt;
    Anzeigetafel m_tafel;
    AnzeigeFlaeche *m_flaeche = nullptr;
    QTimer m_timer;
    QSoundEffect *m_gong = nullptr;
    bool m_gong_fehler_gemeldet = false;
    int m_signale = 0;
    bool m_neu_zeichnen = false;
    bool m_schliessen_geprueft = false;
    QPointer<TfrmAnzeigeText> m_text;
    QPointer<TfrmOverlay> m_overlay;
    QPointer<TfrmZuschauertafel> m_zuschauer;
    AnzeigeLaden *m_laden = nullptr;
    TfrmAnzeigeSTRG *m_steuerung = nullptr;
    bool m_steuerung_aktiv = false;
    bool m_schliessen_angefordert = false;
    bool m_steuerung_beim_zeigen = true;
    int m_erster_kampf = 0;
    QPushButton *m_nicht_gespeichert = nullptr;
    bool m_konflikt_wartet = false; // shown once the fight under way has ended
};

// The screen that contains the left pixel position links, else the primary one.
QScreen *bildschirm_fuer(std::optional<int> links);

} // namespace obi
