// The drawn face of the scoreboard: panels and labels laid out for any size
// and filled from the board's state. Used by the board window and by the
// audience board (which may show the sides swapped).
#pragma once

#include "scoreboard/anzeigelayout.h"
#include "scoreboard/anzeigetafel.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <array>

namespace obi {

// The board's font ("Arial Black", else a bold sans-serif such as
// Liberation Sans) at a point size.
QFont tafel_schrift(int punkte);

// The focus circle: green while the board has the keyboard focus, grey otherwise.
class FokusKreis : public QWidget
{
    Q_OBJECT
public:
    explicit FokusKreis(QWidget *parent);
    void setze_fokus(bool fokus);
    bool fokus() const { return m_fokus; }

signals:
    void geklickt();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

private:
    bool m_fokus = false;
};

class AnzeigeFlaeche : public QWidget
{
    Q_OBJECT
public:
    AnzeigeFlaeche(const Anzeigetafel &tafel, bool gespiegelt, QWidget *parent = nullptr);

    // Takes the state of the board (texts, colours, visibility).
    void aktualisieren();
    // FormResize: lays the face out for its current size.
    void layout_anwenden();
    FokusKreis *fokus_kreis() const { return m_fokus; }

signals:
    void uhr_geklickt();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct SeitenLabels {
        QFrame *reihe = nullptr;
        QFrame *wertung = nullptr;
        QLabel *name = nullptr, *verein = nullptr, *sieger = nullptr;
        QLabel *ippon = nullptr, *waza = nullptr, *yuko = nullptr, *shido = nullptr;
        QLabel *kreuz1 = nullptr, *kreuz2 = nullptr;
        QLabel *arzt = nullptr, *fusen = nullptr;
    };

    void seite_anlegen(SeitenLabels &l, Seite s);
    void seite_fuellen(SeitenLabels &l, Seite s);
    void seite_layout(SeitenLabels &l, const QRect &reihe, const QRect &name, const QRect &wertung,
                      const AnzeigeLayout &a);
    static void setze_text(QLabel *l, const QString &text);
    // The text in the layout's font, smaller where it would not fit the row.
    void setze_passend(QLabel *l, const QString &text, const Schrift &s, int reihe_breite);
    static void farben(QWidget *w, const QColor &hintergrund, const QColor &schrift);

    const Anzeigetafel &m_tafel;
    bool m_gespiegelt;
    std::array<SeitenLabels, 2> m_seite;
    QFrame *m_fuss = nullptr, *m_uhr = nullptr, *m_hg = nullptr, *m_hg_unten = nullptr;
    QLabel *m_ak = nullptr, *m_gewk = nullptr, *m_zeit = nullptr, *m_gs = nullptr;
    QLabel *m_hg_text = nullptr, *m_hg_save = nullptr, *m_lpos = nullptr, *m_matte = nullptr;
    FokusKreis *m_fokus = nullptr;
    AnzeigeLayout m_layout;
    bool m_layout_gueltig = false;
    Regeln m_layout_regeln; // the rules the layout was made for
};

} // namespace obi
