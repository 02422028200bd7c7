/*
 * Chooses the sheets to print for a list type and draws them with QPainter, one sheet per page.
 * boegen_fuer maps the list type and the chosen boxes to Bogen values, each with its bracket
 * parts, leaf kinds, labels, marks and result-box size. Bracket trees are built from the bout
 * template in Bogendaten, where each bout names its blue and white source position; columns follow
 * the depth and rows the leaves. Geometrie turns the page size into margins, column widths and
 * fonts scaled to a 600 dpi reference. Round robin and pool sheets are drawn as tables with a bout
 * table, and the pool sheet adds its final tree; zeichne_boegen starts a page per sheet and stops
 * at the first that fails.
 */
#include "wkboegen.h"

#include "core/basis.h"
#include "core/bericht.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace obi {

// ---- Sheets per list type ------------------------------------------------------

namespace {

// Inclusive range: bereich(69, 72) gives 69, 70, 71, 72; empty when von is above bis.
std::vector<int> bereich(int von, int bis)
{
    std::vector<int> v;
    for (int i = von; i <= bis; ++i)
        v.push_back(i);
    return v;
}

// Bracket part whose column 0 leaves are participant slots, drawn as numbered boxes with name and
// club.
Baumteil hauptteil(std::vector<int> wurzeln, std::map<int, QString> labels, std::map<int, QString> marken)
{
    Baumteil t;
    t.wurzeln = std::move(wurzeln);
    t.blatt = Blattart::Slot;
    t.labels = std::move(labels);
    t.marken = std::move(marken);
    return t;
}

// Repechage part whose leaves are source positions, labelled through quellen_label (letters when
// buchstaben is set).
Baumteil trostteil(std::vector<int> wurzeln, bool buchstaben, std::map<int, QString> marken)
{
    Baumteil t;
    t.wurzeln = std::move(wurzeln);
    t.blatt = Blattart::Quelle;
    t.buchstaben = buchstaben;
    t.marken = std::move(marken);
    return t;
}

// Final round: the final and the two bronze bouts; the entries come from the
// other sheets. Letter labels only where the bouts are fed by repechage
// groups: the loser slots of a double knock-out (2109, 2110 of the semi-finals)
// are named by their bout numbers.
Bogen finalbogen(int finale, int bronze1, int bronze2, const std::vector<int> &eintraege, bool buchstaben,
                 std::map<int, QString> labels = {})
{
    Baumteil t;
    t.wurzeln = {finale, bronze1, bronze2};
    // Bouts listed as entries become leaves, so the tree stops there and the earlier rounds shown
    // on the other sheets are not drawn again.
    t.blaetter = std::set<int>(eintraege.begin(), eintraege.end());
    t.blatt = Blattart::Eintrag;
    t.buchstaben = buchstaben;
    t.labels = std::move(labels);
    t.marken = {{finale, QStringLiteral("1.")}, {bronze1, QStringLiteral("3.")}, {bronze2, QStringLiteral("3.")}};
    t.zeilen_je_blatt = 2;
    // ergebnis_bis 7 makes zeichne_baumbogen reserve a result box of eight rows.
    return {Bogen::Art::Baum, QStringLiteral("Finalrunde"), {t}, 7};
}

Bogen baumbogen(const QString &name, Baumteil teil, int ergebnis_bis = 0)
{
    return {Bogen::Art::Baum, name, {std::move(teil)}, ergebnis_bis};
}

const QString kHaupt = QStringLiteral("Hauptrunde");
const QString kTrost = QStringLiteral("Trostrunde");
const QString k1 = QStringLiteral("1.");
const QString k3 = QStringLiteral("3.");

} // namespace

std::vector<Bogen> boegen_fuer(const QString &typ, const Druckauswahl &a)
{
    std::vector<Bogen> b;
    // No box chosen gives no sheet; an unknown list type also falls through to an empty list.
    if (!a.irgendeine())
        return b;
    // Round robin and pool lists have one sheet, printed for either of the first two boxes.
    const bool tabelle = a.haupt || a.trost;
    if (typ.startsWith(QStringLiteral("JGJ"))) {
        if (!tabelle)
            return b;
        b.push_back({Bogen::Art::JederGegenJeden, QString(), {}, 0});
        return b;
    }
    if (typ == QStringLiteral("POOL8")) {
        if (!tabelle)
            return b;
        // Pool place rows are 5000 + 100 · pool + place, so 5101 is pool 1 place 1 ("A1") and 5202
        // pool 2 place 2 ("B2").
        Baumteil t;
        t.wurzeln = {15};
        t.blatt = Blattart::Eintrag;
        t.labels = {{5101, QStringLiteral("A1")},
                    {5202, QStringLiteral("B2")},
                    {5102, QStringLiteral("A2")},
                    {5201, QStringLiteral("B1")}};
        // The winners of 13 and 14 meet in the final; their losers are third.
        t.marken = {{15, k1}};
        t.zeilen_je_blatt = 2;
        // ergebnis_bis 3 is passed directly to the result box of the pool sheet.
        b.push_back({Bogen::Art::Pool, QString(), {t}, 3});
        return b;
    }
    // A single sheet with both parts, printed for any box chosen.
    if (typ == QStringLiteral("DOPPELKO16")) {
        Baumteil haupt = hauptteil({27}, {}, {{27, k1}});
        Baumteil trost = trostteil({25, 26}, false, {{25, k3}, {26, k3}});
        trost.ueberschrift = kTrost;
        b.push_back({Bogen::Art::Baum, QString(), {haupt, trost}, 7});
        return b;
    }
    if (typ == QStringLiteral("DOPPELKO32")) {
        if (a.haupt)
            b.push_back(baumbogen(kHaupt, hauptteil({59}, {}, {{59, k1}})));
        if (a.trost)
            b.push_back(baumbogen(kTrost, trostteil({57, 58}, false, {{57, k3}, {58, k3}}), 7));
        // Bouts 33 to 36 and 51 to 54 are the entries of the final sheet, so the trees stop there.
        if (a.final)
            b.push_back(finalbogen(59, 57, 58, {33, 34, 35, 36, 51, 52, 53, 54}, false));
        return b;
    }
    if (typ == QStringLiteral("DOPPELKO64")) {
        if (a.haupt) {
            // A label without a mark makes male_kampf draw it as an ellipse at the root's winner
            // line, linking the half to the final sheet.
            b.push_back(baumbogen(kHaupt + QStringLiteral(" A"), hauptteil({109}, {{109, QStringLiteral("A")}}, {})));
            b.push_back(baumbogen(kHaupt + QStringLiteral(" B"), hauptteil({110}, {{110, QStringLiteral("B")}}, {})));
        }
        if (a.trost) {
            b.push_back(
                baumbogen(QStringLiteral("Trostrunde C/D"),
                          trostteil({115, 116}, false, {{115, QStringLiteral("C")}, {116, QStringLiteral("D")}})));
            b.push_back(
                baumbogen(QStringLiteral("Trostrunde E/F"),
                          trostteil({117, 118}, false, {{117, QStringLiteral("E")}, {118, QStringLiteral("F")}})));
        }
        if (a.final)
            b.push_back(finalbogen(123, 121, 122, {89, 90, 91, 92, 115, 116, 117, 118}, false,
                                   {{115, QStringLiteral("C")},
                                    {116, QStringLiteral("D")},
                                    {117, QStringLiteral("E")},
                                    {118, QStringLiteral("F")}}));
        return b;
    }
    if (typ == QStringLiteral("KODT32")) {
        if (a.haupt)
            b.push_back(baumbogen(
                kHaupt, hauptteil({43}, {{29, QStringLiteral("A/B")}, {30, QStringLiteral("C/D")}}, {{43, k1}})));
        if (a.trost)
            b.push_back(baumbogen(kTrost, trostteil({41, 42}, true, {{41, k3}, {42, k3}}), 7));
        if (a.final)
            b.push_back(finalbogen(43, 41, 42, {25, 26, 27, 28, 35, 36, 37, 38}, true));
        return b;
    }
    if (typ == QStringLiteral("KODT64") || typ == QStringLiteral("KODT128")) {
        const bool gross = typ == QStringLiteral("KODT128");
        const QString buchstaben = QStringLiteral("ABCDEFGH");
        if (a.haupt) {
            if (gross) {
                // KODT128 has four main sheets rooted at 121 to 124, labelled A to D.
                for (int i = 0; i < 4; ++i) {
                    const QString x = buchstaben.mid(i, 1);
                    b.push_back(baumbogen(kHaupt + u' ' + x, hauptteil({121 + i}, {{121 + i, x}}, {})));
                }
            } else {
                b.push_back(
                    baumbogen(kHaupt + QStringLiteral(" A"), hauptteil({73}, {{73, QStringLiteral("A/B")}}, {})));
                b.push_back(
                    baumbogen(kHaupt + QStringLiteral(" B"), hauptteil({74}, {{74, QStringLiteral("C/D")}}, {})));
            }
        }
        const int erste_gruppe = gross ? 137 : 69; // the group finals, marked "E" ... "H"
        if (a.trost) {
            std::map<int, QString> marken;
            // The group finals get E to H as marks, drawn in the large font rather than as
            // ellipses.
            for (int j = 0; j < 4; ++j)
                marken[erste_gruppe + j] = buchstaben.mid(4 + j, 1);
            b.push_back(baumbogen(kTrost, trostteil(bereich(erste_gruppe, erste_gruppe + 3), true, marken)));
        }
        if (a.final) {
            // Example for KODT64: entries 57 to 60 labelled A to D and 69 to 72 labelled E to H,
            // final 79 with bronze bouts 77 and 78.
            const int sektionsfinale = gross ? 121 : 57;
            std::vector<int> eintraege = bereich(sektionsfinale, sektionsfinale + 3);
            std::map<int, QString> labels;
            for (int j = 0; j < 4; ++j) {
                eintraege.push_back(erste_gruppe + j);
                labels[sektionsfinale + j] = buchstaben.mid(j, 1);
                labels[erste_gruppe + j] = buchstaben.mid(4 + j, 1);
            }
            const int finale = gross ? 147 : 79;
            b.push_back(finalbogen(finale, finale - 2, finale - 1, eintraege, true, labels));
        }
        return b;
    }
    return b;
}

QString quellen_label(int pos, bool buchstaben)
{
    // Example: 2304 gives group (2304 / 100) % 10 = 3, so "C(4)".
    if (buchstaben && pos >= 2101 && pos <= 2499) {
        const int gruppe = (pos / 100) % 10;
        return QString(QChar(u'A' + (gruppe - 1))) + u'(' + QString::number(pos % 10) + u')';
    }
    // 2502 gives "A/B"; every other position from 2500 to 2599 gives "C/D".
    if (buchstaben && pos >= 2500 && pos <= 2599)
        return pos % 10 == 2 ? QStringLiteral("A/B") : QStringLiteral("C/D");
    // Without letters, or outside these ranges, the last three digits: 1005 gives "5", 2109 gives
    // "109".
    return QString::number(pos % 1000);
}

// ---- Drawing ---------------------------------------------------------------------

namespace {

// Page geometry of a sheet in device pixels.
struct Geometrie {
    double x0 = 0, y0 = 0; // page corner
    // L and T are the left and top margins, W and H the drawing size.
    double L = 0, T = 0, W = 0, H = 0;
    double R = 0; // row height
    // N is the width of column 0, C of every later column, B the bout box width (C / 6), P the
    // padding (C / 30).
    double N = 0, C = 0, B = 0, P = 0;
    double skala = 1; // device pixels to the 600 dpi pixels the font sizes assume
    QFont klein, gross, tabelle, fett;

    // zeilen is the number of rows the page height is first divided into; the drawing functions
    // may shrink R later.
    Geometrie(Seitenziel &z, int zeilen)
    {
        const QRectF s = z.seite();
        x0 = s.left();
        y0 = s.top();
        W = s.width() * 0.9;
        H = s.height() * 0.9;
        L = s.width() * 0.05;
        T = s.height() * 0.05;
        R = H / zeilen;
        N = W * 30 / 100;
        runden(4);
        // Example: at 300 dpi skala is 2, at 1200 dpi 0.5.
        skala = 600.0 / z.dpi();
        schriften(R);
    }
    void runden(double spalten)
    {
        // Example: W 1000, N 300 and four columns give C 175, B about 29.2 and P about 5.8.
        C = (W - N) / spalten;
        P = C / 30;
        B = C / 6;
    }
    // Font sizes in points from the row height, as on a 600 dpi printer.
    void schriften(double zeile)
    {
        // Example: a row height of 100 pixels at 300 dpi is 200 at 600 dpi, giving sizes 8, 16, 12
        // and 8.
        const double r600 = zeile * skala;
        klein = berichtsschrift(r600 * 4 / 100);
        gross = berichtsschrift(r600 * 8 / 100, true);
        tabelle = berichtsschrift(r600 * 6 / 100);
        fett = berichtsschrift(r600 * 4 / 100, true);
    }
    double links() const { return x0 + L; }
    double oben() const { return y0 + T; }
    // Top of the drawing area below the page header.
    double inhalt() const { return y0 + T * 1.4; }
    double unten() const { return y0 + T + H; }
    // Column 0 starts at the margin; column c starts after N and c − 1 columns of width C.
    double spalte(int c) const { return c == 0 ? links() : links() + N + (c - 1) * C; }
};

void text(QPainter &p, const QRectF &r, const QString &t, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    // Text too wide for the rectangle is cut with an ellipsis; a negative width counts as 0.
    const QString kurz = QFontMetricsF(p.font(), p.device()).elidedText(t, Qt::ElideRight, std::max(0.0, r.width()));
    p.drawText(r, a | Qt::TextSingleLine, kurz);
}

// A name in the bold small font, or the regular one when the bold does not fit.
void name_text(QPainter &p, const Geometrie &g, const QRectF &r, const QString &t)
{
    const bool passt = QFontMetricsF(g.fett, p.device()).horizontalAdvance(t) <= r.width();
    p.setFont(passt ? g.fett : g.klein);
    text(p, r, t);
}

QPen stift(const Geometrie &g, double staerke = 1)
{
    // Width 2 at 600 dpi: thin but never lost on a laser printer.
    return QPen(Qt::black, std::max(1.0, 2 / g.skala) * staerke, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

void seitenkopf(QPainter &p, const Geometrie &g, const Bogendaten &d, const QString &rundenname)
{
    p.setPen(stift(g));
    const double l = g.links();
    const double y = g.y0;
    p.drawLine(QPointF(l, y + 0.85 * g.T), QPointF(l + g.W, y + 0.85 * g.T));
    p.setFont(g.gross);
    const double hg = QFontMetricsF(g.gross, p.device()).height();
    const double hk = QFontMetricsF(g.klein, p.device()).height();
    // Header fields sit at fixed fractions of the width: tournament from the left, age class from
    // 60 %, weight class from 85 %.
    const double x60 = l + 0.6 * g.W, x85 = l + 0.85 * g.W;
    const Qt::Alignment a = Qt::AlignLeft | Qt::AlignTop;
    text(p, QRectF(l, y + 0.4 * g.T, x60 - l - g.P, hg), d.turnier, a);
    text(p, QRectF(x60, y + 0.4 * g.T, x85 - x60 - g.P, hg), d.akid, a);
    text(p, QRectF(x85, y + 0.4 * g.T, l + g.W - x85, hg), d.gewk, a);
    p.setFont(g.klein);
    text(p, QRectF(x60, y + 0.9 * g.T, x85 - x60 - g.P, hk), d.ort, a);
    text(p, QRectF(x85, y + 0.9 * g.T, l + g.W - x85, hk),
         QString::number(d.teilnehmer) + QStringLiteral(" Teilnehmer "), a);
    text(p, QRectF(x60, y + 1.1 * g.T, x85 - x60 - g.P, hk), d.datum, a);
    text(p, QRectF(x85, y + 1.1 * g.T, l + g.W - x85, hk), rundenname, a);
}

void seitenfuss(QPainter &p, const Geometrie &g)
{
    p.setPen(stift(g));
    // The footer line lies below the drawing area at H + 1.3 T from the page top.
    const double y = g.y0 + g.H + 1.3 * g.T;
    p.drawLine(QPointF(g.links(), y), QPointF(g.links() + g.W, y));
    p.setFont(g.klein);
    const double hk = QFontMetricsF(g.klein, p.device()).height();
    p.drawText(QRectF(g.links(), y + g.T * 0.05, g.W, hk), Qt::AlignHCenter | Qt::AlignTop, programmzeile());
}

// Name in the lower half, club in the upper half of a one-row box.
void name_verein(QPainter &p, const Geometrie &g, const QRectF &r, const NameVerein &nv)
{
    const QRectF oben(r.left() + g.P, r.top(), r.width() - 2 * g.P, r.height() / 2);
    const QRectF unten(r.left() + g.P, r.top() + r.height() / 2, r.width() - 2 * g.P, r.height() / 2);
    p.setFont(g.klein);
    text(p, oben, nv.verein);
    p.setFont(g.fett);
    text(p, unten, nv.name);
}

void ellipse_label(QPainter &p, const Geometrie &g, const QRectF &r, const QString &label)
{
    p.setPen(stift(g));
    // The white fill covers the lines beneath, so the label stays readable over the tree.
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    p.setBrush(Qt::NoBrush);
    p.setFont(g.klein);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, label);
}

// ---- Bracket trees ----

struct Knoten {
    // A bout number when kampf is set, else the slot, entry or source position drawn as a leaf.
    int pos = 0;
    bool kampf = false;
    int spalte = 0;
    double y = 0; // winner line of a bout, line of a leaf
    double y_oben = 0, y_unten = 0; // the bout's box
    // Blue source first, then white, for a bout; empty for a leaf.
    std::vector<Knoten> kinder;
};

// Holds references to the sheet data and the part, so both must outlive the tree. The constructor
// builds the nodes, then sets bout columns bottom-up, then places leaves from their parent's
// column; the rows are laid out only when zeichnen is called.
class Baum
{
public:
    Baum(const Bogendaten &d, const Baumteil &t)
        : m_d(d)
        , m_t(t)
    {
        for (int w : t.wurzeln)
            m_wurzeln.push_back(bauen(w, 0));
        for (Knoten &w : m_wurzeln)
            spalten(w);
        for (Knoten &w : m_wurzeln)
            blattspalten(w, w.spalte);
    }
    // Rows the part needs: one leaf takes zeilen_je_blatt rows.
    int blaetter() const { return m_blaetter * m_t.zeilen_je_blatt; }
    // The highest root column, which is the number of bout columns the part uses.
    int spaltenzahl() const
    {
        int s = 0;
        for (const Knoten &w : m_wurzeln)
            s = std::max(s, w.spalte);
        return s;
    }
    // Lays the rows out from y with row height r and draws.
    void zeichnen(QPainter &p, const Geometrie &g, double y)
    {
        double zeile = y;
        for (Knoten &w : m_wurzeln)
            zeilen(w, zeile, g.R * m_t.zeilen_je_blatt);
        for (const Knoten &w : m_wurzeln)
            male(p, g, w);
    }

private:
    Knoten bauen(int pos, int tiefe)
    {
        Knoten k;
        k.pos = pos;
        const auto v = m_d.vorlage.find(pos);
        // Positions of 1000 and above (slots, sources, pool places), listed entries and positions
        // without a template row stay leaves; the depth limit of 12 ends the recursion whatever
        // the template refers to.
        k.kampf = pos > 0 && pos < 1000 && !m_t.blaetter.count(pos) && v != m_d.vorlage.end() && tiefe < 12;
        if (k.kampf) {
            k.kinder.push_back(bauen(v->second.blau, tiefe + 1));
            k.kinder.push_back(bauen(v->second.weis, tiefe + 1));
        } else {
            ++m_blaetter;
        }
        return k;
    }
    static int spalten(Knoten &k)
    {
        if (!k.kampf)
            return k.spalte = 0;
        int s = 0;
        for (Knoten &c : k.kinder)
            s = std::max(s, spalten(c));
        // A bout sits one column right of its deepest child: two slots give column 1, the next
        // bout column 2.
        return k.spalte = s + 1;
    }
    // A leaf sits in the column before its bout.
    static void blattspalten(Knoten &k, int eltern)
    {
        if (!k.kampf) {
            // Example: a source feeding a column 3 bout directly sits in column 2, so its line
            // ends at that bout's box.
            k.spalte = std::max(0, eltern - 1);
            return;
        }
        for (Knoten &c : k.kinder)
            blattspalten(c, k.spalte);
    }
    static void zeilen(Knoten &k, double &y, double hoehe)
    {
        if (!k.kampf) {
            // Each leaf takes the next band of hoehe in tree order, with its line in the middle.
            k.y = y + hoehe / 2;
            y += hoehe;
            return;
        }
        for (Knoten &c : k.kinder)
            zeilen(c, y, hoehe);
        k.y_oben = k.kinder.front().y;
        k.y_unten = k.kinder.back().y;
        // The bout's line lies halfway between its two children: children at 50 and 150 give 100,
        // with the box spanning 50 to 150.
        k.y = (k.y_oben + k.y_unten) / 2;
    }

    QString label(int pos) const
    {
        const auto it = m_t.labels.find(pos);
        // An explicit label of the part wins over the one derived from the position.
        return it != m_t.labels.end() ? it->second : quellen_label(pos, m_t.buchstaben);
    }

    void male(QPainter &p, const Geometrie &g, const Knoten &k) const
    {
        if (k.kampf) {
            for (const Knoten &c : k.kinder)
                male(p, g, c);
            male_kampf(p, g, k);
        } else {
            male_blatt(p, g, k);
        }
    }

    void male_kampf(QPainter &p, const Geometrie &g, const Knoten &k) const
    {
        const double x = g.spalte(k.spalte);
        const double xe = g.spalte(k.spalte + 1);
        // Bout box: light grey, so the numbers stand out in greyscale too.
        QRectF box(x, k.y_oben, g.B, std::max(k.y_unten - k.y_oben, g.R * 0.6));
        if (k.y_unten - k.y_oben < g.R * 0.6)
            box.moveCenter(QPointF(x + g.B / 2, k.y));
        p.setPen(stift(g));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(box);
        p.setBrush(Qt::NoBrush);
        p.setFont(g.fett);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::number(k.pos));

        // Winner line with the winner's name above and score and time below.
        const double x1 = x + g.B;
        const double laenge = xe - x1;
        p.setPen(stift(g, 1.5));
        p.drawLine(QPointF(x1, k.y), QPointF(xe, k.y));
        // Winner's name, score and time of the bout.
        const NameWertung nw = m_d.name_wrtg(k.pos);
        const double hk = QFontMetricsF(g.klein, p.device()).height();
        name_text(p, g, QRectF(x1 + g.P, k.y - hk * 1.05, laenge - 2 * g.P, hk), nw.name);
        const double hb = std::min(g.R * 0.42, hk * 1.15);
        const QRectF wertung(x1 + laenge / 6, k.y, laenge / 6, hb);
        const QRectF zeit(x1 + 2 * laenge / 6, k.y, 2 * laenge / 6, hb);
        p.setPen(stift(g));
        p.drawRect(wertung);
        p.drawRect(zeit);
        p.setFont(g.klein);
        p.drawText(wertung, Qt::AlignCenter | Qt::TextSingleLine, nw.wertung);
        p.drawText(zeit, Qt::AlignCenter | Qt::TextSingleLine, nw.zeit);

        const QRectF ende(x1 + 4 * laenge / 6 + g.P, k.y + g.P, 2 * laenge / 6 - 2 * g.P,
                          std::min(g.R * 0.7, hk * 1.5));
        // A mark wins over a label; a bout with neither gets nothing at the end of its line.
        if (const auto m = m_t.marken.find(k.pos); m != m_t.marken.end()) {
            p.setFont(g.gross);
            p.drawText(ende, Qt::AlignCenter | Qt::TextSingleLine, m->second);
        } else if (const auto l = m_t.labels.find(k.pos); l != m_t.labels.end()) {
            const double b = std::min(ende.width(), g.B * 1.4);
            ellipse_label(p, g, QRectF(ende.right() - b, ende.top(), b, ende.height()), l->second.trimmed());
        }
    }

    void male_blatt(QPainter &p, const Geometrie &g, const Knoten &k) const
    {
        const double x = g.spalte(k.spalte);
        const double xe = g.spalte(k.spalte + 1);
        const double hl = std::min(g.R * 0.8, g.R * m_t.zeilen_je_blatt * 0.8);
        p.setPen(stift(g));
        // Slot leaves of a main part show the slot number (1005 gives "5") in a narrow cell left
        // of name and club.
        if (k.spalte == 0 && m_t.blatt == Blattart::Slot) {
            const QRectF box(x, k.y - g.R / 2, xe - x, g.R);
            p.drawRect(box);
            const double nr = g.B * 0.7;
            p.drawLine(QPointF(x + nr, box.top()), QPointF(x + nr, box.bottom()));
            p.setFont(g.klein);
            p.drawText(QRectF(x, box.top(), nr, box.height()), Qt::AlignCenter | Qt::TextSingleLine,
                       QString::number(k.pos % 1000));
            name_verein(p, g, box.adjusted(nr, 0, 0, 0), m_d.name_verein(k.pos));
            return;
        }
        const QRectF ellipse(x, k.y - hl / 2, g.B, hl);
        // Entries of a final sheet show their label in an ellipse with the name box to its right.
        if (k.spalte == 0 && m_t.blatt == Blattart::Eintrag) {
            const QRectF box(x + g.B + g.P, k.y - g.R / 2, xe - x - g.B - g.P, g.R);
            p.drawRect(box);
            name_verein(p, g, box, m_d.name_verein(k.pos));
            ellipse_label(p, g, ellipse, label(k.pos));
            return;
        }
        // Source label and the occupant's line.
        p.setPen(stift(g, 1.5));
        p.drawLine(QPointF(x + g.B, k.y), QPointF(xe, k.y));
        const NameVerein nv = m_d.name_verein(k.pos);
        const double hk = QFontMetricsF(g.klein, p.device()).height();
        name_text(p, g, QRectF(x + g.B + g.P, k.y - hk * 1.05, xe - x - g.B - 2 * g.P, hk), nv.name);
        // The club is written only in column 0, where no bout box stands below the line.
        if (k.spalte == 0) {
            p.setFont(g.klein);
            text(p, QRectF(x + g.B + g.P, k.y, xe - x - g.B - 2 * g.P, hk), nv.verein);
        }
        ellipse_label(p, g, ellipse, label(k.pos));
    }

    const Bogendaten &m_d;
    const Baumteil &m_t;
    std::vector<Knoten> m_wurzeln;
    int m_blaetter = 0;
};

void ergebnis_kasten(QPainter &p, const Geometrie &g, const Bogendaten &d, const QRectF &r, int bis)
{
    const auto zeilen = ergebnisbox(d, bis);
    const double h = r.height() / static_cast<double>(zeilen.size());
    // The place column is the bout box width, but never more than an eighth of the box.
    const double platz = std::min(g.B, r.width() / 8);
    p.setPen(stift(g));
    p.drawRect(r);
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const QRectF z(r.left(), r.top() + h * static_cast<double>(i), r.width(), h);
        if (i > 0)
            p.drawLine(z.topLeft(), z.topRight());
        p.setFont(g.fett);
        p.drawText(QRectF(z.left(), z.top(), platz, h), Qt::AlignCenter | Qt::TextSingleLine, zeilen[i].platz);
        // The rows of ergebnisbox name start numbers; name and club are looked up from them.
        const NameVerein nv = d.name_verein_stnr(zeilen[i].stnr);
        const double rest = z.width() - platz;
        text(p, QRectF(z.left() + platz + g.P, z.top(), rest * 0.5 - g.P, h), nv.name);
        p.setFont(g.klein);
        text(p, QRectF(z.left() + platz + rest * 0.5 + g.P, z.top(), rest * 0.5 - 2 * g.P, h), nv.verein);
    }
    p.drawLine(QPointF(r.left() + platz, r.top()), QPointF(r.left() + platz, r.bottom()));
}

void zeichne_baumbogen(QPainter &p, Seitenziel &z, const Bogendaten &d, const Bogen &bogen)
{
    Geometrie g(z, 32);
    std::vector<Baum> baeume;
    int zeilen = 0;
    int spalten = 1;
    for (const Baumteil &t : bogen.teile) {
        baeume.emplace_back(d, t);
        // Each part needs its leaf rows plus two rows for a heading.
        zeilen += baeume.back().blaetter() + (t.ueberschrift.isEmpty() ? 0 : 2);
        spalten = std::max(spalten, baeume.back().spaltenzahl());
    }
    // One row of space between parts.
    zeilen += static_cast<int>(bogen.teile.size()) - 1;
    // ergebnis_bis 0 means no box; 7 and above give eight rows, anything else four, plus a row of
    // space.
    const int ergebnis = bogen.ergebnis_bis == 0 ? 0 : (bogen.ergebnis_bis >= 7 ? 8 : 4);
    if (ergebnis > 0)
        zeilen += ergebnis + 1;
    // Everything fits below the header; a big repechage takes smaller rows.
    const double verfuegbar = g.unten() - g.inhalt();
    // Example: parts of 16 and 12 leaf rows, the second with a heading, give 16 + 14 + 1 = 31
    // rows, and a result box for 7 adds 9: the row height becomes the available height divided by
    // 40 when that is below R.
    const double r = std::min(g.R, verfuegbar / std::max(zeilen, 1));
    // Fonts follow the new row height, slightly enlarged but never beyond the original, and are
    // set before R is replaced.
    g.schriften(std::min(g.R, r * 1.1));
    g.R = r;
    // Six and more bout columns (the big repechage) leave the names their room.
    if (spalten >= 6)
        g.N = g.W * 22 / 100;
    // Columns are recomputed after N may have changed.
    g.runden(spalten);

    seitenkopf(p, g, d, bogen.rundenname);
    double y = g.inhalt();
    for (size_t i = 0; i < baeume.size(); ++i) {
        const Baumteil &t = bogen.teile[i];
        if (!t.ueberschrift.isEmpty()) {
            p.setFont(g.gross);
            p.drawText(QRectF(g.links(), y, g.W, g.R * 1.5), Qt::AlignLeft | Qt::AlignVCenter, t.ueberschrift);
            y += 2 * g.R;
        }
        baeume[i].zeichnen(p, g, y);
        // Each part is followed by one row of space.
        y += baeume[i].blaetter() * g.R + g.R;
    }
    if (ergebnis > 0) {
        // The result box starts at column spalten − 2 (at least 1) and ends at the bottom of the
        // drawing area: with five bout columns it starts at column 3.
        const QRectF kasten(g.spalte(std::max(1, spalten - 2)), g.unten() - ergebnis * g.R,
                            g.links() + g.W - g.spalte(std::max(1, spalten - 2)), ergebnis * g.R);
        ergebnis_kasten(p, g, d, kasten, bogen.ergebnis_bis);
    }
    seitenfuss(p, g);
}

// ---- Tables (round robin and pools) ----

struct Tabellenspalte {
    QString titel;
    // The table width is split into 11 units a; von and bis are unit boundaries.
    double von, bis; // in units a
    Qt::Alignment ausrichtung;
};

void tabellenzeile(QPainter &p, const Geometrie &g, double a, double y, const std::vector<Tabellenspalte> &spalten,
                   const QStringList &werte, bool kopf)
{
    const double l = g.links();
    const QRectF ganz(l, y, spalten.back().bis * a, g.R);
    if (kopf) {
        p.fillRect(ganz, QColor(225, 225, 225));
        p.setFont(g.tabelle);
    } else {
        p.setFont(g.tabelle);
    }
    p.setPen(stift(g));
    p.drawRect(ganz);
    for (size_t i = 0; i < spalten.size(); ++i) {
        const QRectF zelle(l + spalten[i].von * a, y, (spalten[i].bis - spalten[i].von) * a, g.R);
        if (i > 0)
            p.drawLine(zelle.topLeft(), zelle.bottomLeft());
        // Missing values give empty cells, since value returns an empty string past the end of the
        // list.
        const QString t = kopf ? spalten[i].titel : werte.value(static_cast<int>(i));
        text(p, zelle.adjusted(g.P, 0, -g.P, 0), t, spalten[i].ausrichtung | Qt::AlignVCenter);
    }
}

QString punkte(const Ergebnisse &e)
{
    // Example: 10 plus and 3 minus give "10:3"; 0 and 0 give an empty cell.
    if (e.plus == 0 && e.minus == 0)
        return {};
    return QString::number(e.plus) + QStringLiteral(":") + QString::number(e.minus);
}

std::vector<Tabellenspalte> teilnehmerspalten(const QString &platz)
{
    // Name and club take four units each, wins, points and place one each: 11 in all.
    return {{QStringLiteral("Name, Vorname"), 0, 4, Qt::AlignLeft},
            {QStringLiteral("Verein/Verband"), 4, 8, Qt::AlignLeft},
            {QStringLiteral("Siege"), 8, 9, Qt::AlignHCenter},
            {QStringLiteral("U-Bew."), 9, 10, Qt::AlignHCenter},
            {platz, 10, 11, Qt::AlignHCenter}};
}

// The bout table of round robin and pool sheets; returns the y below it.
double kampftabelle(QPainter &p, const Geometrie &g, double a, double y, const Bogendaten &d,
                    const std::function<bool(const BogenPosition &)> &auswahl)
{
    const QString blau = QStringLiteral("Name (blau)");
    const QString weiss = QStringLiteral("Name (weiss)");
    const std::vector<Tabellenspalte> spalten = {{QStringLiteral("Nr."), 0, 1, Qt::AlignLeft},
                                                 {d.blau_oben ? blau : weiss, 1, 5, Qt::AlignLeft},
                                                 {d.blau_oben ? weiss : blau, 5, 9, Qt::AlignLeft},
                                                 {QStringLiteral("Erg."), 9, 10, Qt::AlignHCenter},
                                                 {QStringLiteral("Zeit"), 10, 11, Qt::AlignHCenter}};
    tabellenzeile(p, g, a, y, spalten, {}, true);
    y += g.R;
    for (const BogenPosition *k : d.kaempfe()) {
        if (!auswahl(*k))
            continue;
        // Bouts between club mates are sorted first and starred.
        QString nr = QString::number(k->pos);
        // Example: bout 7 with sort 50 gives 50 ≤ 107 and is shown as "7*".
        if (k->sort <= k->pos + 100)
            nr += u'*';
        QString erg = QStringLiteral("__ : __");
        // A result is shown only for status 5 with a winner, the winner's score on his side:
        // winner white with "10" gives "0 : 10".
        if (k->status == 5 && k->stnr > 0 && k->stnr == k->blau)
            erg = k->wertung + QStringLiteral(" : 0");
        else if (k->status == 5 && k->stnr > 0 && k->stnr == k->weis)
            erg = QStringLiteral("0 : ") + k->wertung;
        QString zeit = k->zeit.isEmpty() ? QStringLiteral("_ : __") : k->zeit;
        if (k->del > 0)
            zeit = QStringLiteral("***");
        tabellenzeile(p, g, a, y, spalten,
                      {nr, d.name_verein_stnr(k->blau).name, d.name_verein_stnr(k->weis).name, erg, zeit}, false);
        y += g.R;
    }
    return y;
}

void zeichne_jgj(QPainter &p, Seitenziel &z, const Bogendaten &d)
{
    Geometrie g(z, 32);
    g.schriften(g.R);
    // A thirtieth of the width is left free; the rest is the 11 units.
    const double a = (g.W - g.W / 30) / 11;
    seitenkopf(p, g, d, QString());
    double y = g.inhalt();
    const int n = d.teilnehmer;
    tabellenzeile(p, g, a, y, teilnehmerspalten(QStringLiteral("Platz")), {}, true);
    y += g.R;
    // Slots 1001 to 1000 + n; a slot without a position gives start number −1 and a blank line
    // apart from what name_verein_stnr returns.
    for (int slot = 1001; slot <= 1000 + n; ++slot) {
        const BogenPosition *s = d.position(slot);
        const int stnr = s ? s->stnr : -1;
        const NameVerein nv = d.name_verein_stnr(stnr);
        // Wins and points from all bouts up to 999, and the final place of type 'E'.
        const Ergebnisse e = stnr > 0 ? d.ergebnisse(stnr, 999) : Ergebnisse {};
        tabellenzeile(p, g, a, y, teilnehmerspalten(QString()),
                      {nv.name, nv.verein, e.siege > 0 ? QString::number(e.siege) : QString(), punkte(e),
                       stnr > 0 ? d.platz(stnr, QLatin1Char('E')) : QString()},
                      false);
        y += g.R;
    }
    // The bout table needs at least two participants and starts two rows below the participant
    // table.
    if (n > 1)
        kampftabelle(p, g, a, y + 2 * g.R, d, [](const BogenPosition &) { return true; });
    seitenfuss(p, g);
}

void zeichne_pool(QPainter &p, Seitenziel &z, const Bogendaten &d, const Bogen &bogen)
{
    Geometrie g(z, 40);
    g.schriften(g.R);
    const double a = (g.W - g.W / 30) / 11;
    seitenkopf(p, g, d, QString());
    double y = g.inhalt();
    // Pool A holds the odd slots, Pool B the even ones.
    const std::pair<QString, std::vector<int>> pools[]
        = {{QStringLiteral("Pool A"), {1001, 1003, 1005, 1007}}, {QStringLiteral("Pool B"), {1002, 1004, 1006, 1008}}};
    for (const auto &[name, felder] : pools) {
        tabellenzeile(p, g, a, y, teilnehmerspalten(name), {}, true);
        y += g.R;
        for (int slot : felder) {
            const BogenPosition *s = d.position(slot);
            // Empty slots get no line, so a pool with three participants shows three.
            if (!s || s->stnr <= 0)
                continue;
            const NameVerein nv = d.name_verein_stnr(s->stnr);
            // Only bouts up to 12 count for the pool table, and the place is the pool place of
            // type 'P'.
            const Ergebnisse e = d.ergebnisse(s->stnr, 12);
            tabellenzeile(p, g, a, y, teilnehmerspalten(name),
                          {nv.name, nv.verein, e.siege > 0 ? QString::number(e.siege) : QString(), punkte(e),
                           d.platz(s->stnr, QLatin1Char('P'))},
                          false);
            y += g.R;
        }
        y += g.R;
    }
    // Pool bouts are those below 13 with both sides occupied.
    y = kampftabelle(p, g, a, y, d, [](const BogenPosition &k) { return k.pos < 13 && k.blau > 0 && k.weis > 0; });
    y += g.R;

    // Final round: the four pool places, the two bouts and the final.
    Baum baum(d, bogen.teile.front());
    // The final tree always uses four bout columns.
    g.runden(4);
    const double hoehe = baum.blaetter() * g.R;
    // The tree moves up so it ends at the bottom of the drawing area when the tables leave it too
    // little room.
    y = std::min(y, g.unten() - hoehe);
    baum.zeichnen(p, g, y);
    // The result box stands right of column 3, slightly indented, and is at most six rows high.
    const double kx = g.spalte(3) + g.P * 4;
    ergebnis_kasten(p, g, d, QRectF(kx, y + g.R, g.links() + g.W - kx, std::min(hoehe - 2 * g.R, 6 * g.R)),
                    bogen.ergebnis_bis);
    seitenfuss(p, g);
}

} // namespace

bool zeichne_bogen(Druckauftrag &auftrag, const Bogendaten &d, const Bogen &bogen)
{
    // A page that cannot be started ends the sheet with false before anything is drawn.
    if (!auftrag.neues_blatt())
        return false;
    Seitenziel &z = auftrag.ziel();
    QPainter &p = z.painter();
    // save and restore keep the pens, fonts and hints of one sheet from reaching the next.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    switch (bogen.art) {
    case Bogen::Art::JederGegenJeden:
        zeichne_jgj(p, z, d);
        break;
    case Bogen::Art::Pool:
        zeichne_pool(p, z, d, bogen);
        break;
    case Bogen::Art::Baum:
        zeichne_baumbogen(p, z, d, bogen);
        break;
    }
    p.restore();
    return true;
}

int zeichne_boegen(Druckauftrag &auftrag, const Bogendaten &d, const Druckauswahl &auswahl)
{
    int n = 0;
    for (const Bogen &b : boegen_fuer(d.typ, auswahl)) {
        // The first failing sheet ends the loop with −1; the sheets drawn before it stay in the
        // job.
        if (!zeichne_bogen(auftrag, d, b))
            return -1;
        ++n;
    }
    return n;
}

} // namespace obi
