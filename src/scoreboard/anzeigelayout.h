// Proportional layout of the scoreboard: where each panel and figure goes
// and how large its font is, for any window size. Pure computation; the
// window measures texts through the function it passes in.
#pragma once

#include "scoreboard/anzeigeparameter.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

namespace obi {

// Font size in points for a text of pixel height h: h × 100 / 220 rounded
// (halves to even); the fallback for h ≤ 0; never below 7.
int font_size(double h, double fallback = 7);

// Rounds to the nearest integer, halves to even.
int runden(double wert);

// Size of a text in the board's font at a point size.
using TextMass = std::function<QSize(const QString &text, int punkte)>;

struct Schrift {
    int punkte = 7;
    QPoint pos; // top left, relative to the panel the text sits in
};

struct AnzeigeLayout {
    // Panels in window coordinates.
    QRect reihe_b, reihe_w; // whole rows of side B and W
    QRect name_b, name_w; // rows without their score panels
    QRect wertung_b, wertung_w;
    QRect fuss, uhr, haltegriff;
    QRect haltegriff_unten; // relative to the hold-down panel

    // Texts, relative to their panel (side W's equal side B's).
    Schrift name, verein, sieger;
    Schrift waza, yuko, shido, kreuz1, kreuz2;
    Schrift ak, gewk;
    Schrift zeit, golden_score;
    Schrift hg, hg_save; // hg relative to the hold-down panel, hg_save to the lower panel
    Schrift arzt; // medical visits, right-aligned at pos.x within the name row
    QRect fokus; // relative to the lower hold-down panel
};

// The layout for a window of w × h pixels. Texts whose position depends on
// their own width (shido, crosses, hold-down figures) use the given texts.
AnzeigeLayout berechne_layout(int w, int h, const AnzeigeParameter &p, const Regeln &r, const TextMass &mass,
                              const QString &shido_text = QStringLiteral("0"),
                              const QString &hg_text = QStringLiteral("00"),
                              const QString &hg_save_text = QStringLiteral("00"));

// The largest point size up to punkte (never below 7) at which text fits
// into breite pixels: long names and clubs shrink instead of being cut.
int passende_punkte(const TextMass &mass, const QString &text, int punkte, int breite);

// Whether the club lines show (modus_name_verein): hidden only for 1.
inline bool vereine_sichtbar(const AnzeigeParameter &p)
{
    return p.name_verein != 1;
}

} // namespace obi
