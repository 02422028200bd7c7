/*
 * Splits a w × h window into three rows: side B, side W and a footer. A third of the width is cut
 * off for the score panels, the clock and the hold-down clock, and every font size comes from the
 * height of the panel its text sits in. berechne_layout computes all of this at once from the
 * window size, the font corrections and the rules. Texts whose place depends on their own width
 * are measured through the TextMass function the window passes in, and passende_punkte later
 * shrinks a text until it fits its width.
 */
#include "scoreboard/anzeigelayout.h"

#include <cmath>

namespace obi {

int runden(double wert)
{
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even:
    // 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(wert));
}

int font_size(double h, double fallback)
{
    // Example: a height of 220 pixels gives 100 points; a height of 10 gives 4.5, which rounds to
    // 4 and is then raised to the floor of 7.
    const int groesse = h > 0 ? runden(h * 100.0 / 220.0) : runden(fallback);
    return groesse < 7 ? 7 : groesse;
}

namespace {

// h = base × factor × percent / 100, rounded before it becomes a font size.
int schrift(double basis, double faktor, int prozent)
{
    // The pixel height is rounded before the conversion. Base 200, factor 0.7 and 100 % give 140
    // pixels, which is 63.6 and so 64 points.
    return font_size(runden(basis * faktor * prozent / 100.0));
}

} // namespace

AnzeigeLayout berechne_layout(int w, int h, const AnzeigeParameter &p, const Regeln &r, const TextMass &mass,
                              const QString &shido_text, const QString &hg_text, const QString &hg_save_text)
{
    AnzeigeLayout l;
    const int reihe = runden(h / 3.0);
    // The footer takes what rounding leaves: h = 601 gives rows of 200 and a footer of 201, so the
    // three rows always fill the height exactly.
    const int unten = h - 2 * reihe;
    const int breite = runden(w * 0.33);

    l.reihe_b = QRect(0, 0, w, reihe);
    l.reihe_w = QRect(0, reihe, w, reihe);
    l.name_b = QRect(0, 0, w - breite, reihe);
    l.name_w = QRect(0, reihe, w - breite, reihe);
    l.wertung_b = QRect(w - breite, 0, breite, reihe);
    l.wertung_w = QRect(w - breite, reihe, breite, reihe);
    l.fuss = QRect(0, 2 * reihe, breite, unten);
    l.uhr = QRect(breite, 2 * reihe, w - 2 * breite, unten);
    l.haltegriff = QRect(w - breite, 2 * reihe, breite, unten);

    // Names and clubs.
    l.name = {schrift(reihe, 1.4 / 2, p.korrektur_name), QPoint(10, 0)};
    l.verein = {schrift(reihe, 1.1 / 2, p.korrektur_name), QPoint(10, runden(reihe / 2.0) + 10)};
    l.sieger = l.verein;

    // Scores: waza-ari and yuko figures, the shido figure and the crosses.
    const int panel_h = l.wertung_b.height();
    const int panel_w = l.wertung_b.width();
    const int c = schrift(panel_h, 1.2, p.korrektur_wertung);
    const int d = schrift(panel_h, 0.9, p.korrektur_wertung);
    int waza_x = runden(panel_w * 0.1);
    int yuko_x = runden(panel_w * 0.43);
    // With one score kind hidden, both figures share the middle of their two places. For a panel
    // 330 wide, waza at 33 and yuko at 142 meet at 88 (87.5 rounded to even).
    if (r.ohne_waza || r.ohne_yuko) {
        const int mitte = runden((waza_x + yuko_x) / 2.0);
        waza_x = mitte;
        yuko_x = mitte;
    }
    l.waza = {c, QPoint(waza_x, 10)};
    l.yuko = {c, QPoint(yuko_x, 10)};
    const int shido_x = runden(panel_w * 0.76);
    // The smaller shido figure moves down by one and a half times the difference of the two sizes,
    // so it sits level with the larger figures beside it.
    l.shido = {d, QPoint(shido_x, runden((c - d) * 1.5) + 10)};
    const int shido_breite = mass(shido_text, d).width();
    // Negative, so the crosses start above the panel's top edge. They sit left and right of the
    // shido figure, offset by fractions of its measured width.
    const int kreuz_y = -runden(panel_h / 10.0);
    l.kreuz1 = {d, QPoint(shido_x - runden(shido_breite / 1.8), kreuz_y)};
    l.kreuz2 = {d, QPoint(shido_x + runden(shido_breite / 3.0), kreuz_y)};

    // Footer: age class and weight class.
    const int fuss_h = l.fuss.height();
    l.ak = {schrift(fuss_h, 1.2 / 2, p.korrektur_name), QPoint(10, 0)};
    l.gewk = {l.ak.punkte, QPoint(10, runden(fuss_h / 2.0) - 10)};

    // Fight clock and the golden-score label.
    const int uhr_h = l.uhr.height();
    l.zeit = {schrift(uhr_h, 1.05, p.korrektur_zeit), QPoint(0, -runden(uhr_h / 10.0))};
    const int zeit_breite = mass(QStringLiteral("0:00"), l.zeit.punkte).width();
    // Centred by the width of "0:00" at the clock's size, so the position stays fixed whatever
    // digits are shown.
    l.zeit.pos.setX((l.uhr.width() - zeit_breite) / 2);
    // The golden-score label is a quarter of the clock's size, at least 7 points. It sits above
    // the panel's bottom edge with a tenth of its own height as margin.
    const int gs_pt = qMax(7, runden(l.zeit.punkte / 4.0));
    const QSize gs = mass(QStringLiteral("  Golden Score  "), gs_pt);
    l.golden_score = {gs_pt, QPoint((l.uhr.width() - gs.width()) / 2, uhr_h - runden(gs.height() * 1.1))};

    // Hold-down clock with its lower panel and the focus circle.
    const int hg_h = l.haltegriff.height();
    // The lower third of the hold-down panel holds the second figure; the hold-down figure gets
    // the upper two thirds.
    const int hg_unten = runden(hg_h / 3.0);
    l.haltegriff_unten = QRect(0, hg_h - hg_unten, l.haltegriff.width(), hg_unten);
    l.hg.punkte = schrift(hg_h - hg_unten, 1.2, p.korrektur_zeit);
    l.hg.pos = QPoint((l.haltegriff.width() - mass(hg_text, l.hg.punkte).width()) / 2, 10);
    l.hg_save.punkte = schrift(hg_unten, 1.2, p.korrektur_zeit);
    l.hg_save.pos = QPoint((l.haltegriff.width() - mass(hg_save_text, l.hg_save.punkte).width()) / 2, 10);
    const int kreis = qMax(8, hg_unten / 5);
    // A square of at least 8 pixels near the lower right corner of the lower panel, kept 1.1 side
    // lengths away from the right and bottom edges.
    l.fokus = QRect(l.haltegriff.width() - runden(1.1 * kreis) - kreis, hg_unten - runden(1.1 * kreis) - kreis, kreis,
                    kreis);

    // Medical visits: small, at the right end of the club line.
    l.arzt = {qMax(7, l.verein.punkte / 2), QPoint(l.name_b.width() - 10, l.verein.pos.y())};
    return l;
}

int passende_punkte(const TextMass &mass, const QString &text, int punkte, int breite)
{
    int p = qMax(7, punkte);
    // Steps down one point at a time and measures each size; at 7 it stops even when the text is
    // still too wide.
    while (p > 7 && mass(text, p).width() > breite)
        --p;
    return p;
}

} // namespace obi
