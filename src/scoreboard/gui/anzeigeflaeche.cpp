/*
 * Builds and drives the scoreboard face: a widget of frames and labels whose texts and palette
 * colours come from an Anzeigetafel, and whose geometry comes from berechne_layout for the
 * widget's current size. The constructor creates every child once, with no geometry. resizeEvent
 * calls layout_anwenden, which computes the layout, sets fonts and positions, and then calls
 * aktualisieren to fill texts and colours. aktualisieren runs on each state change and touches
 * only labels whose text or colours differ. It hands over to layout_anwenden when the loaded
 * fight's waza-ari or yuko switches no longer match the rules the layout was made for. Clicks on
 * the clock leave as uhr_geklickt through an event filter, and FokusKreis paints the focus dot.
 */
#include "scoreboard/gui/anzeigeflaeche.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace obi {

QFont tafel_schrift(int punkte)
{
    // Built once, on the first call: the installed candidates in order of preference, which
    // setFamilies uses as a fallback list.
    static const QStringList familien = [] {
        QStringList f;
        for (const char *name : {"Arial Black", "Liberation Sans", "Arial", "DejaVu Sans"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(name)))
                f.append(QString::fromLatin1(name));
        return f;
    }();
    QFont f;
    // With none of them installed, only the sans-serif hint and the black weight choose the font.
    if (!familien.isEmpty())
        f.setFamilies(familien);
    f.setStyleHint(QFont::SansSerif);
    f.setWeight(QFont::Black);
    // Clamped to at least 1 point, since QFont does not accept a point size of zero or less.
    f.setPointSize(qMax(1, punkte));
    return f;
}

// ---- Focus circle -------------------------------------------------------------

FokusKreis::FokusKreis(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shpFocus"));
    setCursor(Qt::PointingHandCursor);
}

void FokusKreis::setze_fokus(bool fokus)
{
    // Repaints only when the state really changes.
    if (fokus == m_fokus)
        return;
    m_fokus = fokus;
    update();
}

void FokusKreis::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_fokus ? QColor(0x00, 0x80, 0x00) : QColor(0x80, 0x80, 0x80));
    // Inset by one pixel so the antialiased edge is not cut off by the widget's rectangle.
    p.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

void FokusKreis::mousePressEvent(QMouseEvent *e)
{
    // Accepted so the press is not passed on to the parent panel.
    e->accept();
    emit geklickt();
}

// ---- Face -----------------------------------------------------------------------

namespace {

QFrame *panel(QWidget *eltern, const char *name)
{
    // An opaque, frameless panel: the Window colour that farben sets fills its background.
    auto *f = new QFrame(eltern);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

QLabel *label(QWidget *eltern, const QString &name)
{
    auto *l = new QLabel(eltern);
    l->setObjectName(name);
    // Plain text, so names containing markup characters show literally.
    l->setTextFormat(Qt::PlainText);
    l->setMargin(0);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

} // namespace

AnzeigeFlaeche::AnzeigeFlaeche(const Anzeigetafel &tafel, bool gespiegelt, QWidget *parent)
    : QWidget(parent)
    , m_tafel(tafel)
    , m_gespiegelt(gespiegelt)
{
    setAutoFillBackground(true);
    // m_seite[0] always holds side B and m_seite[1] side W; mirroring changes only where each is
    // placed, in layout_anwenden.
    seite_anlegen(m_seite[0], Seite::B);
    seite_anlegen(m_seite[1], Seite::W);

    m_fuss = panel(this, "pnlFuss");
    m_uhr = panel(this, "pnlZeit");
    m_hg = panel(this, "pnlHG");
    // The lower hold-down panel lives inside pnlHG and carries the focus circle, so both move with
    // the hold-down panel.
    m_hg_unten = panel(m_hg, "pnlHG_Save");
    m_ak = label(m_fuss, QStringLiteral("lblAK"));
    m_gewk = label(m_fuss, QStringLiteral("lblGewK"));
    m_zeit = label(m_uhr, QStringLiteral("lblZeit"));
    m_gs = label(m_uhr, QStringLiteral("lbl_GS"));
    m_gs->setAutoFillBackground(true);
    m_hg_text = label(m_hg, QStringLiteral("lblHG"));
    m_hg_save = label(m_hg_unten, QStringLiteral("lblHG_Save"));
    // Hidden holders of the bout position and the mat name.
    m_lpos = label(this, QStringLiteral("lblLPOS"));
    m_matte = label(this, QStringLiteral("lblMatte"));
    m_lpos->hide();
    m_matte->hide();
    m_fokus = new FokusKreis(m_hg_unten);
    // Presses on the clock panel or on its time label are caught in eventFilter.
    m_uhr->installEventFilter(this);
    m_zeit->installEventFilter(this);
    // Runs before any layout exists, so only texts and colours are filled here.
    aktualisieren();
}

void AnzeigeFlaeche::seite_anlegen(SeitenLabels &l, Seite s)
{
    const bool b = s == Seite::B;
    l.reihe = panel(this, b ? "pnlBlau" : "pnlWeiss");
    l.wertung = panel(this, b ? "pnlWertungBlau" : "pnlWertungWeiss");
    l.name = label(l.reihe, b ? QStringLiteral("lblBlau_Name") : QStringLiteral("lblWeiss_Name"));
    l.verein = label(l.reihe, b ? QStringLiteral("lblBLau_Verein") : QStringLiteral("lblWeiss_Verein"));
    l.arzt = label(l.reihe, b ? QStringLiteral("lbl_Arzt_b") : QStringLiteral("lbl_Arzt_W"));
    l.fusen = label(l.reihe, b ? QStringLiteral("lbl_Fusen_b") : QStringLiteral("lbl_Fusen_W"));
    l.sieger = label(l.reihe, b ? QStringLiteral("lbl_Sieger_Blau") : QStringLiteral("lbl_Sieger_Weiss"));
    l.sieger->setAutoFillBackground(true);
    l.fusen->setAutoFillBackground(true);
    const QString x = b ? QStringLiteral("b") : QStringLiteral("W");
    l.ippon = label(l.wertung, QStringLiteral("lbl_I_") + x);
    l.waza = label(l.wertung, QStringLiteral("lbl_W_") + x);
    l.yuko = label(l.wertung, QStringLiteral("lbl_Y_") + x);
    l.shido = label(l.wertung, QStringLiteral("lbl_S_") + x);
    const QString k = b ? QStringLiteral("lbl_Kreuz_b_") : QStringLiteral("lbl_Kreuz_w_");
    l.kreuz1 = label(l.wertung, k + u'1');
    l.kreuz2 = label(l.wertung, k + u'2');
    // Ippon starts hidden; seite_layout puts it on the waza-ari position.
    l.ippon->hide();
}

void AnzeigeFlaeche::setze_text(QLabel *l, const QString &text)
{
    // Unchanged text is skipped. Otherwise the label is resized to the new text, because some
    // callers then centre or right-align it by its width.
    if (l->text() == text)
        return;
    l->setText(text);
    l->adjustSize();
}

void AnzeigeFlaeche::setze_passend(QLabel *l, const QString &text, const Schrift &s, int reihe_breite)
{
    // Before the first layout there is no row width to fit into, so only the text is set.
    if (!m_layout_gueltig) {
        setze_text(l, text);
        return;
    }
    // The row's left margin is kept on the right as well.
    const int breite = reihe_breite - 2 * s.pos.x();
    // passende_punkte gets the layout's size and the available width and measures candidates with
    // the board font's real metrics.
    const int punkte = passende_punkte(
        [](const QString &t, int pt) {
            const QFontMetrics fm(tafel_schrift(pt));
            return QSize(fm.horizontalAdvance(t), fm.height());
        },
        text, s.punkte, breite);
    // Font size and text are both compared, so the label is reset only when either changed.
    if (l->text() == text && l->font().pointSize() == punkte)
        return;
    l->setFont(tafel_schrift(punkte));
    l->setText(text);
    l->adjustSize();
}

void AnzeigeFlaeche::farben(QWidget *w, const QColor &hintergrund, const QColor &schrift)
{
    QPalette p = w->palette();
    // Compared first because setPalette repaints, and aktualisieren runs on every state change.
    if (p.color(QPalette::Window) == hintergrund && p.color(QPalette::WindowText) == schrift)
        return;
    p.setColor(QPalette::Window, hintergrund);
    p.setColor(QPalette::WindowText, schrift);
    w->setPalette(p);
}

void AnzeigeFlaeche::seite_fuellen(SeitenLabels &l, Seite s)
{
    const AnzeigeParameter &p = m_tafel.parameter();
    const Regeln &r = m_tafel.regeln();
    const SeitenFarben &f = s == Seite::B ? p.farben_b : p.farben_w;
    // The name row, winner and absence labels take the side's name colours; the scores take its
    // score colours, shido its penalty font and the crosses its cross font.
    farben(l.reihe, f.hintergrund_name, f.font_name);
    farben(l.wertung, f.hintergrund_wertung, f.font_wertung);
    farben(l.sieger, f.hintergrund_name, f.font_name);
    farben(l.fusen, f.hintergrund_name, f.font_name);
    for (QLabel *x : {l.shido})
        farben(x, f.hintergrund_wertung, f.font_strafe);
    for (QLabel *x : {l.kreuz1, l.kreuz2})
        farben(x, f.hintergrund_wertung, f.font_kreuz);

    // Name and club are fitted to the row's current width, which layout_anwenden set.
    setze_passend(l.name, m_tafel.name(s), m_layout.name, l.reihe->width());
    setze_passend(l.verein, m_tafel.verein(s), m_layout.verein, l.reihe->width());
    l.verein->setVisible(vereine_sichtbar(p));
    setze_text(l.ippon, m_tafel.ippon_text(s));
    setze_text(l.waza, m_tafel.waza_text(s));
    setze_text(l.yuko, m_tafel.yuko_text(s));
    setze_text(l.shido, m_tafel.shido_text(s));
    setze_text(l.kreuz1, m_tafel.kreuz_text(s, 1));
    setze_text(l.kreuz2, m_tafel.kreuz_text(s, 2));
    l.waza->setVisible(!r.ohne_waza);
    l.yuko->setVisible(!r.ohne_yuko);
    // The trailing spaces widen the label, so its filled background runs as a strip beyond the
    // text.
    setze_text(l.sieger, QStringLiteral("*  Sieger  *") + QString(24, u' '));
    l.sieger->setVisible(m_tafel.sieger() == s);

    const int arzt = m_tafel.arzt(s);
    setze_text(l.arzt, QStringLiteral("Arzt ") + QString::number(arzt));
    // With no doctor visits (0) the label hides, but its text is still kept current.
    l.arzt->setVisible(arzt > 0);
    if (m_layout_gueltig)
        l.arzt->move(m_layout.arzt.pos.x() - l.arzt->width(), m_layout.arzt.pos.y());
    // The absence label, with its remaining time, shows only on the side that fusen_seite names.
    const bool fusen = m_tafel.fusen_seite() == s;
    setze_text(l.fusen, QStringLiteral("Nicht anwesend  ") + zeit_als_text(m_tafel.fusen_rest()));
    l.fusen->setVisible(fusen);
}

void AnzeigeFlaeche::aktualisieren()
{
    // A loaded fight may hide waza-ari or yuko, which moves the other figure.
    if (m_layout_gueltig
        && (m_tafel.regeln().ohne_waza != m_layout_regeln.ohne_waza
            || m_tafel.regeln().ohne_yuko != m_layout_regeln.ohne_yuko)) {
        // layout_anwenden ends by calling aktualisieren, so returning here avoids filling twice.
        layout_anwenden();
        return;
    }
    const AnzeigeParameter &p = m_tafel.parameter();
    const AllgemeineFarben &a = p.farben_a;
    // The face's own background, visible between the panels, takes the footer colours.
    farben(this, a.hintergrund_fuss, a.font_fuss);
    seite_fuellen(m_seite[0], Seite::B);
    seite_fuellen(m_seite[1], Seite::W);

    farben(m_fuss, a.hintergrund_fuss, a.font_fuss);
    setze_text(m_ak, m_tafel.kampf().ak);
    setze_text(m_gewk, m_tafel.kampf().gewk);
    // A bout position of 0 or less means no loaded bout, so the hidden holder is emptied.
    m_lpos->setText(m_tafel.kampf().lpos > 0 ? QString::number(m_tafel.kampf().lpos) : QString());
    m_matte->setText(p.matte);

    const bool laeuft = m_tafel.laeuft();
    farben(m_uhr, laeuft ? a.hintergrund_zeit_go : a.hintergrund_zeit_stop, laeuft ? a.font_zeit_go : a.font_zeit_stop);
    setze_text(m_zeit, m_tafel.zeit_text());
    if (m_layout_gueltig)
        m_zeit->move((m_uhr->width() - m_zeit->width()) / 2, m_layout.zeit.pos.y());
    farben(m_gs, a.hintergrund_gs, a.font_gs);
    setze_text(m_gs, QStringLiteral("  Golden Score  "));
    m_gs->setVisible(m_tafel.golden_score());

    // The hold-down panel keeps the colours of the last holder until reset.
    auto hg_farben = [&](Seite s, QColor &hintergrund, QColor &schrift) {
        // With no holder, the panel takes the footer background and the stopped-clock font.
        if (s == Seite::Keine) {
            hintergrund = a.hintergrund_fuss;
            schrift = a.font_zeit_stop;
        } else {
            const SeitenFarben &f = s == Seite::B ? p.farben_b : p.farben_w;
            hintergrund = f.hintergrund_wertung;
            schrift = f.font_wertung;
        }
    };
    QColor hg_h, hg_s, save_h, save_s;
    // The upper panel follows the current holder's colour; the lower one follows the side whose
    // hold time was saved.
    hg_farben(m_tafel.hg_farbe(), hg_h, hg_s);
    hg_farben(m_tafel.hg_save_seite(), save_h, save_s);
    farben(m_hg, hg_h, hg_s);
    farben(m_hg_unten, save_h, save_s);
    setze_text(m_hg_text, m_tafel.hg_text());
    setze_text(m_hg_save, m_tafel.hg_save_text());
    if (m_layout_gueltig) {
        m_hg_text->move((m_hg->width() - m_hg_text->width()) / 2, m_layout.hg.pos.y());
        m_hg_save->move((m_hg_unten->width() - m_hg_save->width()) / 2, m_layout.hg_save.pos.y());
    }
    // Raised last, so no label that was refilled or moved covers the circle.
    m_fokus->raise();
}

void AnzeigeFlaeche::seite_layout(SeitenLabels &l, const QRect &reihe, const QRect &name, const QRect &wertung,
                                  const AnzeigeLayout &a)
{
    // The name row gets the name rectangle's size at the row's top-left. The score panel takes the
    // score rectangle's x and size but the row's y, so both panels of a side share a top edge.
    l.reihe->setGeometry(QRect(reihe.topLeft(), name.size()));
    l.wertung->setGeometry(QRect(QPoint(wertung.x(), reihe.y()), wertung.size()));
    auto setze = [](QLabel *x, const Schrift &s) {
        x->setFont(tafel_schrift(s.punkte));
        x->adjustSize();
        x->move(s.pos);
    };
    setze(l.name, a.name);
    setze(l.verein, a.verein);
    setze(l.sieger, a.sieger);
    // The absence label uses the winner label's font and position.
    setze(l.fusen, a.sieger);
    setze(l.waza, a.waza);
    // Ippon shares the waza-ari spot.
    setze(l.ippon, a.waza);
    setze(l.yuko, a.yuko);
    setze(l.shido, a.shido);
    setze(l.kreuz1, a.kreuz1);
    setze(l.kreuz2, a.kreuz2);
    l.arzt->setFont(tafel_schrift(a.arzt.punkte));
    l.arzt->adjustSize();
    // Right-aligned at the layout's x, the same rule seite_fuellen keeps when the count changes.
    l.arzt->move(a.arzt.pos.x() - l.arzt->width(), a.arzt.pos.y());
    l.shido->raise();
}

void AnzeigeFlaeche::layout_anwenden()
{
    // Text sizes are measured in the board font itself, so the computed fields match what is
    // drawn.
    const TextMass mass = [](const QString &text, int punkte) {
        const QFontMetrics fm(tafel_schrift(punkte));
        return QSize(fm.horizontalAdvance(text), fm.height());
    };
    const AnzeigeParameter &p = m_tafel.parameter();
    m_layout
        = berechne_layout(width(), height(), p, m_tafel.regeln(), mass, m_tafel.shido_text(Seite::B), m_tafel.hg_text(),
                          m_tafel.hg_save_text().isEmpty() ? QStringLiteral("00") : m_tafel.hg_save_text());
    m_layout_gueltig = true;
    // Remembered so that aktualisieren can see when a newly loaded fight switches waza-ari or
    // yuko.
    m_layout_regeln = m_tafel.regeln();
    const AnzeigeLayout &a = m_layout;
    // The audience board shows side W in the top row.
    const int oben = m_gespiegelt ? 1 : 0;
    // Without mirroring, side B's labels get the B rectangles and side W's the W ones; mirrored,
    // the two swap.
    seite_layout(m_seite[size_t(oben)], a.reihe_b, a.name_b, a.wertung_b, a);
    seite_layout(m_seite[size_t(1 - oben)], a.reihe_w, a.name_w, a.wertung_w, a);

    m_fuss->setGeometry(a.fuss);
    m_uhr->setGeometry(a.uhr);
    m_hg->setGeometry(a.haltegriff);
    m_hg_unten->setGeometry(a.haltegriff_unten);
    auto setze = [](QLabel *x, const Schrift &s) {
        x->setFont(tafel_schrift(s.punkte));
        x->adjustSize();
        x->move(s.pos);
    };
    setze(m_ak, a.ak);
    setze(m_gewk, a.gewk);
    setze(m_zeit, a.zeit);
    m_zeit->move((m_uhr->width() - m_zeit->width()) / 2, a.zeit.pos.y());
    setze(m_gs, a.golden_score);
    // Golden score sits centred at the bottom of the clock panel, with a tenth of its height as a
    // gap. For example, a 200 px panel and a 40 px label give y = 200 − 44 = 156.
    m_gs->move((m_uhr->width() - m_gs->width()) / 2, a.uhr.height() - int(m_gs->height() * 1.1 + 0.5));
    setze(m_hg_text, a.hg);
    setze(m_hg_save, a.hg_save);
    m_fokus->setGeometry(a.fokus);
    // Texts are filled after the fonts, so setze_passend and the centring use the new layout.
    aktualisieren();
}

void AnzeigeFlaeche::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Every resize redoes the whole layout, and the first resize is what makes the layout valid.
    layout_anwenden();
}

bool AnzeigeFlaeche::eventFilter(QObject *o, QEvent *e)
{
    // The press is consumed and only reported; the owner of the face decides what a clock click
    // does.
    if ((o == m_uhr || o == m_zeit) && e->type() == QEvent::MouseButtonPress) {
        emit uhr_geklickt();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

} // namespace obi
