// Printed reports without windows: where pages go (a PDF file, a printer,
// images in tests), the report font, and a banded report for the lists that
// are rows under a title (participant lists, result lists, the final bouts).
//
// A report is drawn with QPainter in device pixels of its target. Sheets that
// draw freely (the bracket sheets) use Seitenziel directly; lists of rows use
// Bandbericht, which paginates first and then draws, so the footer can say
// "Seite x von y". Only the gui/ side knows QPrinter and dialogs: it hands a
// printer to PagedZiel like any other QPagedPaintDevice.
#pragma once

#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPdfWriter;

namespace obi {

// What the user chooses at print time.
struct Druckoptionen {
    QPageSize::PageSizeId papier = QPageSize::A4; // A4 or A3
    // Draw inside the device's printable area instead of the whole sheet, so
    // printers with wide hardware margins cut nothing off.
    bool an_seite_anpassen = false;
};

// "A4" or "A3" (case-insensitive) into the page size; nullopt otherwise.
std::optional<QPageSize::PageSizeId> papier_aus_text(const QString &text);

// The family reports print in: Arial where installed, else the metric-compatible
// Liberation Sans, else the default sans serif (reported once to the error log).
QString berichtsschrift_familie();
// A report font of that family in points; the size is never adjusted.
QFont berichtsschrift(double punkt, bool fett = false);

// Where pages go. The painter is active between beginnen() and beenden().
class Seitenziel
{
public:
    virtual ~Seitenziel() = default;
    // Starts the job with the first page; false when the device cannot be painted on.
    virtual bool beginnen() = 0;
    virtual bool neue_seite() = 0;
    // Ends the job; false when the output could not be finished (a full disc).
    virtual bool beenden() = 0;
    virtual QPainter &painter() = 0;
    // The area to draw a page in, in device pixels.
    virtual QRectF seite() const = 0;
    // Device resolution (pixels per inch).
    virtual int dpi() const = 0;
    // Pixels for millimetres on this target.
    double mm(double wert) const { return wert * dpi() / 25.4; }
    // What went wrong, for the message shown to the user.
    QString fehler() const { return m_fehler; }
    int seiten() const { return m_seiten; }

protected:
    QString m_fehler;
    int m_seiten = 0;
};

// A PDF writer or a printer (both are QPagedPaintDevice). ganze_seite: draw
// on the whole sheet; otherwise inside the printable area.
class PagedZiel : public Seitenziel
{
public:
    PagedZiel(QPagedPaintDevice *geraet, bool ganze_seite);
    bool beginnen() override;
    bool neue_seite() override;
    bool beenden() override;
    QPainter &painter() override { return m_painter; }
    QRectF seite() const override;
    int dpi() const override;

private:
    QPagedPaintDevice *m_geraet;
    bool m_ganze_seite;
    QPainter m_painter;
};

// A PDF file: opened on beginnen(), written on beenden(). The file is first
// written under a temporary name and moved over the target at the end, so a
// failed job never leaves half a PDF (nor destroys an older one).
class PdfZiel : public Seitenziel
{
public:
    PdfZiel(const QString &datei, const Druckoptionen &optionen, const QString &titel = {});
    ~PdfZiel() override;
    bool beginnen() override;
    bool neue_seite() override;
    bool beenden() override;
    QPainter &painter() override;
    QRectF seite() const override;
    int dpi() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Every page as an image (tests, previews of single pages).
class BildZiel : public Seitenziel
{
public:
    BildZiel(QPageSize::PageSizeId papier = QPageSize::A4, int dpi = 72);
    bool beginnen() override;
    bool neue_seite() override;
    bool beenden() override;
    QPainter &painter() override { return m_painter; }
    QRectF seite() const override;
    int dpi() const override { return m_dpi; }
    const std::vector<QImage> &bilder() const { return m_bilder; }

private:
    QSize m_groesse;
    int m_dpi;
    std::vector<QImage> m_bilder;
    QPainter m_painter;
};

// The sheets of one print job: the first sheet opens the job, every further
// one starts a new page. A job that draws nothing never opens its target, so
// no empty page or file comes out of it.
class Druckauftrag
{
public:
    explicit Druckauftrag(Seitenziel &ziel)
        : m_ziel(ziel)
    {
    }
    ~Druckauftrag() { abschliessen(); }
    // Starts the page for the next sheet; false (with ziel().fehler()) on failure.
    bool neues_blatt();
    // Ends the job when it was opened; false when the output could not be finished.
    bool abschliessen();
    Seitenziel &ziel() { return m_ziel; }
    int blaetter() const { return m_blaetter; }

private:
    Seitenziel &m_ziel;
    int m_blaetter = 0;
    bool m_offen = false;
};

// Progress of a long print job (all lists of an age class). The window shows
// a progress dialog; the CLI and tests go on without one.
class Fortschritt
{
public:
    virtual ~Fortschritt() = default;
    // Step fertig of gesamt is next; false when the user cancelled.
    virtual bool weiter(int fertig, int gesamt, const QString &text) = 0;
};

// The program line printed at the foot of every report ("OBITRACK 5.3.02").
QString programmzeile();

// A report of rows under a title: title (first page), page header (every
// page), column header, group header and footer, detail rows, summary and
// the page footer with the program line and "Seite x von y". Sizes are in
// millimetres, fonts in points; every band's height is fixed, so pages are
// laid out before anything is drawn.
class Bandbericht
{
public:
    struct Spalte {
        QString titel;
        double breite = 0; // share of the width; the shares are scaled to fill the line
        Qt::Alignment ausrichtung = Qt::AlignLeft;
    };
    // A free band: height in mm and a painter callback drawing into the
    // band's rectangle (device pixels); Seitenziel gives mm() and dpi().
    using Maler = std::function<void(QPainter &, const QRectF &, Seitenziel &)>;

    struct Kopf {
        QString links; // bold, large: usually the tournament name
        QString rechts; // bold, large: the report's name
        QStringList zeilen; // smaller lines below ("Am ... in ...")
        QStringList rechts_zeilen; // smaller lines under the right title
    };

    // Page margins in mm (10 mm as the report forms), portrait unless quer.
    double rand_mm = 10;
    double schriftgroesse = 10; // detail rows, points
    double titelgroesse = 14;
    // The page footer: the program line left, the page number right.
    bool seite_von = true; // "Seite x von y" (else "Seite x")

    void titel(const Kopf &kopf) { m_titel = kopf; }
    // The title again on every page (header band) instead of only on the first.
    void titel_auf_jeder_seite(bool an) { m_titel_jede = an; }
    void spalten(std::vector<Spalte> spalten) { m_spalten = std::move(spalten); }

    // Bands in the order they print.
    void gruppenkopf(const QString &text);
    void zeile(const QStringList &werte, bool fett = false);
    // A detail band of several lines; each line is a set of cells in the columns.
    void zeilen(const std::vector<QStringList> &zeilen, const std::vector<QFont> &schriften = {});
    void gruppenfuss(const QString &text);
    void band(double hoehe_mm, Maler maler);
    void seitenumbruch();
    // The summary closes the report (after the last detail band).
    void zusammenfassung(const QStringList &werte);

    // Draws all pages as the next sheets of the job; false (with
    // ziel().fehler()) when the target failed.
    bool drucken(Druckauftrag &auftrag) const;

private:
    enum class Art { Gruppenkopf, Zeile, Gruppenfuss, Band, Umbruch, Summe };
    struct Eintrag {
        Art art;
        std::vector<QStringList> zeilen;
        std::vector<QFont> schriften;
        bool fett = false;
        double hoehe_mm = 0;
        Maler maler;
    };
    struct Lauf;
    double hoehe(const Eintrag &e, Seitenziel &z) const;
    std::vector<std::vector<const Eintrag *>> umbrechen(Seitenziel &z) const;
    double kopf_hoehe(Seitenziel &z, bool erste) const;
    void male_kopf(Seitenziel &z, QRectF &rest, bool erste) const;
    void male_spaltenkopf(Seitenziel &z, QRectF &rest) const;
    void male_eintrag(Seitenziel &z, const Eintrag &e, QRectF &rest) const;
    void male_fuss(Seitenziel &z, int seite, int seiten) const;
    QRectF innen(Seitenziel &z) const;
    std::vector<double> spaltenbreiten(double breite) const;

    Kopf m_titel;
    bool m_titel_jede = false;
    std::vector<Spalte> m_spalten;
    std::vector<Eintrag> m_eintraege;
};

} // namespace obi
