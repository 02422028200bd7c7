/*
 * Implements report output: paper and font choice, three page targets (a paged device, a PDF
 * written through a temporary save file, and in-memory images), a print job that opens its target
 * only for the first sheet, and the banded report. Every target keeps the inherited m_fehler and
 * m_seiten, and its painter may only be used between beginnen() and beenden(). Bandbericht stores
 * its entries in call order. drucken() opens the first sheet, lets umbrechen() split the entries
 * into pages using the target's font metrics, and then draws the header, entries and footer of
 * each page. Because the page count is known before anything is drawn, the footer can print the
 * total.
 */
#include "bericht.h"

#include "basis.h"
#include "datenbank.h"
#include "version.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <numeric>

namespace obi {

std::optional<QPageSize::PageSizeId> papier_aus_text(const QString &text)
{
    // Trimmed and upper-cased first, so " a3 " gives A3; "Letter" or an empty text gives nullopt.
    const QString t = text.trimmed().toUpper();
    if (t == QStringLiteral("A4"))
        return QPageSize::A4;
    if (t == QStringLiteral("A3"))
        return QPageSize::A3;
    return std::nullopt;
}

QString berichtsschrift_familie()
{
    // A function-local static is initialised once, so the font database is searched and the
    // fallback logged only on the first call; later calls return the cached family.
    static const QString familie = [] {
        const QStringList da = QFontDatabase::families();
        // Order of preference: Arial before Liberation Sans, matched case-insensitively against
        // the installed families.
        for (const QString &f : {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")})
            if (da.contains(f, Qt::CaseInsensitive))
                return f;
        const QString ersatz = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        protokolliere_fehler(QStringLiteral("Berichtsschrift"), QString(),
                             QStringLiteral("Arial und Liberation Sans fehlen, Berichte in ") + ersatz);
        return ersatz;
    }();
    return familie;
}

QFont berichtsschrift(double punkt, bool fett)
{
    QFont f(berichtsschrift_familie());
    f.setPointSizeF(punkt);
    f.setBold(fett);
    // Metric-compatible fallback only: no stretching or hinting that changes widths.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QString programmzeile()
{
    return QStringLiteral("OBITRACK ") + QString::fromLatin1(programm_version);
}

// ---- Targets ----------------------------------------------------------------------

PagedZiel::PagedZiel(QPagedPaintDevice *geraet, bool ganze_seite)
    : m_geraet(geraet)
    , m_ganze_seite(ganze_seite)
{
}

bool PagedZiel::beginnen()
{
    // QPainter::begin on a paged device starts its first page, which is why m_seiten becomes 1
    // below.
    if (!m_painter.begin(m_geraet)) {
        m_fehler = QStringLiteral("Der Drucker kann nicht beginnen");
        return false;
    }
    m_seiten = 1;
    if (m_ganze_seite) {
        // Painter origin is the printable area's corner; move it to the sheet's.
        const QRectF r = m_geraet->pageLayout().paintRectPixels(m_geraet->logicalDpiX());
        m_painter.translate(-r.topLeft());
    }
    return true;
}

bool PagedZiel::neue_seite()
{
    if (!m_geraet->newPage()) {
        m_fehler = QStringLiteral("Neue Seite nicht möglich");
        return false;
    }
    ++m_seiten;
    return true;
}

bool PagedZiel::beenden()
{
    if (m_painter.isActive() && !m_painter.end()) {
        m_fehler = QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden");
        return false;
    }
    return true;
}

QRectF PagedZiel::seite() const
{
    const QPageLayout l = m_geraet->pageLayout();
    const int res = m_geraet->logicalDpiX();
    // With ganze_seite the whole sheet is returned, matching the translation in beginnen();
    // otherwise the painter origin is already the printable corner, so the rectangle starts at 0,
    // 0.
    if (m_ganze_seite)
        return QRectF(l.fullRectPixels(res));
    const QRectF p = l.paintRectPixels(res);
    return QRectF(0, 0, p.width(), p.height());
}

int PagedZiel::dpi() const
{
    return m_geraet->logicalDpiX();
}

// writer is owned here and deleted by hand; ziel paints on it, so ziel must be ended before the
// writer is deleted.
struct PdfZiel::Impl {
    QSaveFile datei;
    QPdfWriter *writer = nullptr;
    std::unique_ptr<PagedZiel> ziel;
    Druckoptionen optionen;
    QString titel;
};

PdfZiel::PdfZiel(const QString &datei, const Druckoptionen &optionen, const QString &titel)
    : d(std::make_unique<Impl>())
{
    d->datei.setFileName(datei);
    d->optionen = optionen;
    d->titel = titel;
}

// Order matters: end the painter, then delete the writer, then discard the unfinished save file.
// After a successful beenden() ziel and writer are already null and commit has closed the file, so
// nothing happens here.
PdfZiel::~PdfZiel()
{
    if (d->ziel)
        d->ziel->beenden();
    delete d->writer;
    if (d->datei.isOpen())
        d->datei.cancelWriting();
}

bool PdfZiel::beginnen()
{
    if (!d->datei.open(QIODevice::WriteOnly)) {
        m_fehler = QStringLiteral("Datei kann nicht geschrieben werden: ") + d->datei.fileName() + QStringLiteral(" (")
            + d->datei.errorString() + u')';
        return false;
    }
    // The writer writes into the QSaveFile, so the PDF reaches the target name only when commit()
    // succeeds.
    d->writer = new QPdfWriter(&d->datei);
    // At 600 dpi one millimetre is 600 / 25.4 ≈ 23.6 pixels.
    d->writer->setResolution(600);
    d->writer->setCreator(programmzeile());
    d->writer->setTitle(d->titel);
    d->writer->setPageSize(QPageSize(d->optionen.papier));
    // Zero margins together with ganze_seite make the whole sheet the drawing area.
    d->writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    d->ziel = std::make_unique<PagedZiel>(d->writer, true);
    if (!d->ziel->beginnen()) {
        m_fehler = QStringLiteral("PDF kann nicht erzeugt werden: ") + d->datei.fileName();
        return false;
    }
    // Counted independently of the inner PagedZiel; each successful neue_seite() below adds one.
    m_seiten = 1;
    return true;
}

bool PdfZiel::neue_seite()
{
    if (!d->ziel->neue_seite())
        return false;
    ++m_seiten;
    return true;
}

bool PdfZiel::beenden()
{
    // With no ziel (never begun, or already ended) there is nothing to finish.
    if (!d->ziel)
        return false;
    d->ziel->beenden();
    d->ziel.reset();
    // Deleting the writer finishes the PDF stream into the save file, which must happen before
    // commit() renames it over the target.
    delete d->writer;
    d->writer = nullptr;
    if (!d->datei.commit()) {
        m_fehler = QStringLiteral("Datei kann nicht geschrieben werden: ") + d->datei.fileName() + QStringLiteral(" (")
            + d->datei.errorString() + u')';
        return false;
    }
    return true;
}

QPainter &PdfZiel::painter()
{
    return d->ziel->painter();
}

QRectF PdfZiel::seite() const
{
    return d->ziel ? d->ziel->seite() : QRectF();
}

int PdfZiel::dpi() const
{
    // Falls back to the resolution beginnen() sets, so mm() gives the same values before the job
    // starts.
    return d->writer ? d->writer->resolution() : 600;
}

BildZiel::BildZiel(QPageSize::PageSizeId papier, int dpi)
    : m_groesse(QPageSize(papier).sizePixels(dpi))
    , m_dpi(dpi)
{
}

bool BildZiel::beginnen()
{
    // Earlier pages are dropped; m_seiten starts at 0 because neue_seite() raises it to 1.
    m_bilder.clear();
    m_seiten = 0;
    return neue_seite();
}

bool BildZiel::neue_seite()
{
    // The painter is ended before push_back, because the painter refers to the image object, and
    // growing the vector can move the images.
    if (m_painter.isActive())
        m_painter.end();
    QImage bild(m_groesse, QImage::Format_RGB32);
    // Dots per metre from dpi: 72 / 0.0254 ≈ 2835.
    bild.setDotsPerMeterX(qRound(m_dpi / 0.0254));
    bild.setDotsPerMeterY(qRound(m_dpi / 0.0254));
    // Filled white because a fresh RGB32 image has undefined contents.
    bild.fill(Qt::white);
    m_bilder.push_back(bild);
    ++m_seiten;
    return m_painter.begin(&m_bilder.back());
}

bool BildZiel::beenden()
{
    if (m_painter.isActive())
        m_painter.end();
    return true;
}

QRectF BildZiel::seite() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_groesse));
}

bool Druckauftrag::neues_blatt()
{
    // The first sheet starts the target (which brings its first page); later sheets add pages.
    const bool ok = m_offen ? m_ziel.neue_seite() : m_ziel.beginnen();
    if (!ok)
        return false;
    // Set only after success, so after a failed start the destructor does not end a target that
    // was never begun.
    m_offen = true;
    ++m_blaetter;
    return true;
}

bool Druckauftrag::abschliessen()
{
    if (!m_offen)
        return true;
    // Cleared before beenden(), so a second call, such as the one from the destructor, returns
    // true without ending twice.
    m_offen = false;
    return m_ziel.beenden();
}

// ---- Banded report ---------------------------------------------------------------

void Bandbericht::gruppenkopf(const QString &text)
{
    // A group header is a single line with one cell and the bold flag set.
    m_eintraege.push_back({Art::Gruppenkopf, {{text}}, {}, true, 0, {}});
}

void Bandbericht::zeile(const QStringList &werte, bool fett)
{
    m_eintraege.push_back({Art::Zeile, {werte}, {}, fett, 0, {}});
}

void Bandbericht::zeilen(const std::vector<QStringList> &zeilen, const std::vector<QFont> &schriften)
{
    // Line i uses schriften[i] when it exists; the other lines use the normal report font.
    m_eintraege.push_back({Art::Zeile, zeilen, schriften, false, 0, {}});
}

void Bandbericht::gruppenfuss(const QString &text)
{
    m_eintraege.push_back({Art::Gruppenfuss, {{text}}, {}, false, 0, {}});
}

void Bandbericht::band(double hoehe_mm, Maler maler)
{
    m_eintraege.push_back({Art::Band, {}, {}, false, hoehe_mm, std::move(maler)});
}

void Bandbericht::seitenumbruch()
{
    m_eintraege.push_back({Art::Umbruch, {}, {}, false, 0, {}});
}

void Bandbericht::zusammenfassung(const QStringList &werte)
{
    m_eintraege.push_back({Art::Summe, {werte}, {}, true, 0, {}});
}

QRectF Bandbericht::innen(Seitenziel &z) const
{
    // Example: 10 mm at 600 dpi is about 236 pixels taken off each side.
    const double r = z.mm(rand_mm);
    return z.seite().adjusted(r, r, -r, -r);
}

std::vector<double> Bandbericht::spaltenbreiten(double breite) const
{
    double summe = 0;
    for (const Spalte &s : m_spalten)
        summe += s.breite;
    std::vector<double> b;
    for (const Spalte &s : m_spalten)
        b.push_back(summe > 0 ? breite * s.breite / summe : breite / static_cast<double>(m_spalten.size()));
    return b;
}

namespace {

// Font metrics on the target, not on the screen.
double zeilenhoehe(const QFont &f, Seitenziel &z)
{
    // 15 % extra leading on top of the font's own height.
    return QFontMetricsF(f, z.painter().device()).height() * 1.15;
}

} // namespace

double Bandbericht::hoehe(const Eintrag &e, Seitenziel &z) const
{
    const QFont normal = berichtsschrift(schriftgroesse);
    switch (e.art) {
    case Art::Band:
        return z.mm(e.hoehe_mm);
    case Art::Umbruch:
        return 0;
    case Art::Gruppenkopf:
        return zeilenhoehe(berichtsschrift(schriftgroesse, true), z) * 1.4;
    case Art::Summe:
        return zeilenhoehe(berichtsschrift(schriftgroesse, true), z) * 1.5;
    case Art::Gruppenfuss:
    // Height is the sum of the line heights plus 0.8 mm, and must equal what male_eintrag advances
    // so that drawing matches the pagination.
    case Art::Zeile: {
        double h = 0;
        for (size_t i = 0; i < e.zeilen.size(); ++i)
            h += zeilenhoehe(i < e.schriften.size() ? e.schriften[i] : normal, z);
        return h + z.mm(0.8);
    }
    }
    return 0;
}

double Bandbericht::kopf_hoehe(Seitenziel &z, bool erste) const
{
    double h = 0;
    // Mirrors male_kopf and male_spaltenkopf: title line, the longer of the two sub-line lists,
    // and 1.5 + 1.5 mm around the rule; then the column header plus 0.5 + 1 mm.
    if (erste || m_titel_jede) {
        h += zeilenhoehe(berichtsschrift(titelgroesse, true), z);
        h += static_cast<double>(std::max(m_titel.zeilen.size(), m_titel.rechts_zeilen.size()))
            * zeilenhoehe(berichtsschrift(schriftgroesse), z);
        h += z.mm(3);
    }
    if (!m_spalten.empty())
        h += zeilenhoehe(berichtsschrift(schriftgroesse, true), z) + z.mm(1.5);
    return h;
}

std::vector<std::vector<const Bandbericht::Eintrag *>> Bandbericht::umbrechen(Seitenziel &z) const
{
    const QRectF r = innen(z);
    // Reserves the 8 pt footer line and the room for its rule, as drawn by male_fuss.
    const double fuss = zeilenhoehe(berichtsschrift(8), z) + z.mm(3);
    std::vector<std::vector<const Eintrag *>> seiten(1);
    double frei = r.height() - fuss - kopf_hoehe(z, true);
    for (const Eintrag &e : m_eintraege) {
        if (e.art == Art::Umbruch) {
            // A break on a still empty page is ignored, so leading or repeated breaks never
            // produce a blank page.
            if (!seiten.back().empty()) {
                seiten.emplace_back();
                frei = r.height() - fuss - kopf_hoehe(z, false);
            }
            continue;
        }
        const double h = hoehe(e, z);
        // A group header never stays alone at the foot of a page.
        double braucht = h;
        if (e.art == Art::Gruppenkopf)
            braucht += zeilenhoehe(berichtsschrift(schriftgroesse), z) * 1.2;
        // An entry taller than an empty page still goes onto that page instead of opening pages
        // forever.
        if (braucht > frei && !seiten.back().empty()) {
            seiten.emplace_back();
            frei = r.height() - fuss - kopf_hoehe(z, false);
        }
        seiten.back().push_back(&e);
        frei -= h;
    }
    return seiten;
}

void Bandbericht::male_kopf(Seitenziel &z, QRectF &rest, bool erste) const
{
    QPainter &p = z.painter();
    if (erste || m_titel_jede) {
        const QFont gross = berichtsschrift(titelgroesse, true);
        const QFont normal = berichtsschrift(schriftgroesse);
        const double hg = zeilenhoehe(gross, z);
        const double hn = zeilenhoehe(normal, z);
        p.setFont(gross);
        QRectF zeile(rest.left(), rest.top(), rest.width(), hg);
        // Left and right titles share one rectangle and differ only in alignment.
        p.drawText(zeile, Qt::AlignLeft | Qt::AlignVCenter, m_titel.links);
        p.drawText(zeile, Qt::AlignRight | Qt::AlignVCenter, m_titel.rechts);
        p.setFont(normal);
        const size_t n = std::max(m_titel.zeilen.size(), m_titel.rechts_zeilen.size());
        for (size_t i = 0; i < n; ++i) {
            QRectF r(rest.left(), rest.top() + hg + static_cast<double>(i) * hn, rest.width(), hn);
            if (i < static_cast<size_t>(m_titel.zeilen.size()))
                p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, m_titel.zeilen[static_cast<int>(i)]);
            if (i < static_cast<size_t>(m_titel.rechts_zeilen.size()))
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, m_titel.rechts_zeilen[static_cast<int>(i)]);
        }
        const double unten = rest.top() + hg + static_cast<double>(n) * hn + z.mm(1.5);
        p.setPen(QPen(Qt::black, z.mm(0.3)));
        p.drawLine(QPointF(rest.left(), unten), QPointF(rest.right(), unten));
        // rest now starts below the rule, so later bands draw under the title.
        rest.setTop(unten + z.mm(1.5));
    }
    male_spaltenkopf(z, rest);
}

void Bandbericht::male_spaltenkopf(Seitenziel &z, QRectF &rest) const
{
    if (m_spalten.empty())
        return;
    QPainter &p = z.painter();
    const QFont f = berichtsschrift(schriftgroesse, true);
    const double h = zeilenhoehe(f, z);
    p.setFont(f);
    const auto b = spaltenbreiten(rest.width());
    double x = rest.left();
    // Each cell is 1 mm narrower than its column, keeping neighbouring texts apart.
    const double luecke = z.mm(1);
    for (size_t i = 0; i < m_spalten.size(); ++i) {
        p.drawText(QRectF(x, rest.top(), b[i] - luecke, h), m_spalten[i].ausrichtung | Qt::AlignVCenter,
                   m_spalten[i].titel);
        x += b[i];
    }
    const double unten = rest.top() + h + z.mm(0.5);
    p.setPen(QPen(Qt::black, z.mm(0.2)));
    p.drawLine(QPointF(rest.left(), unten), QPointF(rest.right(), unten));
    rest.setTop(unten + z.mm(1));
}

void Bandbericht::male_eintrag(Seitenziel &z, const Eintrag &e, QRectF &rest) const
{
    QPainter &p = z.painter();
    const double h = hoehe(e, z);
    const QRectF band(rest.left(), rest.top(), rest.width(), h);
    // rest advances by the same height umbrechen() counted, whatever the entry draws.
    rest.setTop(rest.top() + h);
    const double luecke = z.mm(1);
    switch (e.art) {
    case Art::Umbruch:
        return;
    case Art::Band:
        // save/restore keeps pen and font changes made by the callback out of later bands.
        p.save();
        e.maler(p, band, z);
        p.restore();
        return;
    case Art::Gruppenkopf:
        p.setFont(berichtsschrift(schriftgroesse, true));
        // gruppenkopf() always stores one line, so front() exists; value(0) yields an empty text
        // for an empty list.
        p.drawText(band, Qt::AlignLeft | Qt::AlignBottom, e.zeilen.front().value(0));
        return;
    case Art::Gruppenfuss:
    case Art::Zeile:
    case Art::Summe: {
        if (e.art == Art::Summe) {
            p.setPen(QPen(Qt::black, z.mm(0.2)));
            // The summary rule sits 0.5 mm below the band top, and its text starts 1 mm down.
            p.drawLine(band.topLeft() + QPointF(0, z.mm(0.5)), band.topRight() + QPointF(0, z.mm(0.5)));
        }
        const auto b = spaltenbreiten(band.width());
        const QFont normal = berichtsschrift(schriftgroesse, e.fett);
        double y = band.top() + (e.art == Art::Summe ? z.mm(1) : 0);
        for (size_t i = 0; i < e.zeilen.size(); ++i) {
            const QFont f = i < e.schriften.size() ? e.schriften[i] : normal;
            const double zh = zeilenhoehe(f, z);
            p.setFont(f);
            const QStringList &zellen = e.zeilen[i];
            double x = band.left();
            // Without columns, or for a group footer, the cells are joined with spaces across the
            // full width.
            if (b.empty() || e.art == Art::Gruppenfuss) {
                p.drawText(QRectF(x, y, band.width(), zh), Qt::AlignLeft | Qt::AlignVCenter, zellen.join(u' '));
            } else {
                // Cells beyond the column count are dropped; missing cells leave their columns
                // empty.
                for (size_t s = 0; s < b.size() && s < static_cast<size_t>(zellen.size()); ++s) {
                    const QRectF zelle(x, y, b[s] - luecke, zh);
                    // Measured on the target device and cut with an ellipsis at the right to fit
                    // the cell.
                    const QString text = QFontMetricsF(f, p.device())
                                             .elidedText(zellen[static_cast<int>(s)], Qt::ElideRight, zelle.width());
                    p.drawText(zelle, m_spalten[s].ausrichtung | Qt::AlignVCenter, text);
                    x += b[s];
                }
            }
            y += zh;
        }
        return;
    }
    }
}

void Bandbericht::male_fuss(Seitenziel &z, int seite, int seiten) const
{
    QPainter &p = z.painter();
    const QRectF r = innen(z);
    const QFont f = berichtsschrift(8);
    const double h = zeilenhoehe(f, z);
    // The footer is placed from the inner rectangle's bottom, independent of how far the bands
    // reached.
    const double linie = r.bottom() - h - z.mm(1);
    p.setPen(QPen(Qt::black, z.mm(0.2)));
    p.drawLine(QPointF(r.left(), linie), QPointF(r.right(), linie));
    p.setFont(f);
    const QRectF zeile(r.left(), r.bottom() - h, r.width(), h);
    p.drawText(zeile, Qt::AlignLeft | Qt::AlignVCenter, programmzeile());
    QString nr = QStringLiteral("Seite ") + QString::number(seite);
    if (seite_von)
        nr += QStringLiteral(" von ") + QString::number(seiten);
    p.drawText(zeile, Qt::AlignRight | Qt::AlignVCenter, nr);
}

bool Bandbericht::drucken(Druckauftrag &auftrag) const
{
    // Laid out on the opened target: its font metrics decide the breaks.
    if (!auftrag.neues_blatt())
        return false;
    Seitenziel &ziel = auftrag.ziel();
    // Always at least one page, even without entries, so header and footer are still printed.
    const auto seiten = umbrechen(ziel);
    const int n = static_cast<int>(seiten.size());
    for (int i = 0; i < n; ++i) {
        // Page 1 was opened above; every later page needs a new sheet.
        if (i > 0 && !auftrag.neues_blatt())
            return false;
        QPainter &p = ziel.painter();
        p.setPen(QPen(Qt::black, ziel.mm(0.2)));
        QRectF rest = innen(ziel);
        male_kopf(ziel, rest, i == 0);
        for (const Eintrag *e : seiten[static_cast<size_t>(i)]) {
            // The pen is reset before each entry because summary and header rules change its
            // width.
            p.setPen(Qt::black);
            male_eintrag(ziel, *e, rest);
        }
        male_fuss(ziel, i + 1, n);
    }
    return true;
}

} // namespace obi
