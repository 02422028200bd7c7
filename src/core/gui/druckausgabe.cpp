/*
 * Offers the output choice for reports (printer, preview or PDF, plus paper size and fit-to-page)
 * and carries a report out to that target. drucke_bericht builds the target and a Druckauftrag
 * around it, then calls the report function with an optional progress dialog. It finishes the job
 * with abschliessen and turns failures into messages. drucker_waehlen stores the chosen printer's
 * position in zustand().drucker_index, which drucker_einrichten reads for every later printer,
 * preview and PDF job. The progress dialog keeps the event loop running so the user can cancel.
 */
#include "druckausgabe.h"

#include "core/meldungen.h"
#include "core/zustand.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace obi {

namespace {

// A drucker_index equal to this value is never used as a list position.
constexpr int kKeinDrucker = 4765;

// A progress dialog with "Abbrechen" that keeps the window alive meanwhile.
class Fortschrittsanzeige final : public Fortschritt
{
public:
    // Starts with range 0..1. With a minimum duration of 300 ms the dialog does not appear for
    // short jobs.
    Fortschrittsanzeige(QWidget *eltern, const QString &titel)
        : m_dlg(titel, QStringLiteral("Abbrechen"), 0, 1, eltern)
    {
        m_dlg.setWindowTitle(QStringLiteral("OBITRACK - Drucken"));
        m_dlg.setWindowModality(Qt::WindowModal);
        m_dlg.setMinimumDuration(300);
        // With auto-close and auto-reset off, reaching the maximum neither hides the dialog nor
        // clears wasCanceled; the dialog lives until the object is destroyed.
        m_dlg.setAutoClose(false);
        m_dlg.setAutoReset(false);
    }
    bool weiter(int fertig, int gesamt, const QString &text) override
    {
        // A maximum of 0 would make the dialog show a busy bar, so at least 1 is used.
        m_dlg.setMaximum(std::max(1, gesamt));
        m_dlg.setValue(fertig);
        if (!text.isEmpty())
            m_dlg.setLabelText(text);
        // Lets the dialog repaint and register a click on "Abbrechen" while the report runs on
        // this thread.
        QApplication::processEvents();
        // false tells the report to stop after a cancel.
        return !m_dlg.wasCanceled();
    }

private:
    QProgressDialog m_dlg;
};

// Turns a title into a file name by replacing each character that is not a letter, digit, '_' or
// '-' with '_': "Liste 1/A" becomes "Liste_1_A". An empty title becomes "Bericht".
QString dateiname(const QString &titel)
{
    QString n = titel;
    for (QChar &c : n)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            c = u'_';
    return n.isEmpty() ? QStringLiteral("Bericht") : n;
}

void fehler_zeigen(const QString &fehler)
{
    // A failure without text still gets a general message.
    zeige_text(fehler.isEmpty() ? QStringLiteral("Drucken fehlgeschlagen") : fehler, QStringLiteral("F"));
}

} // namespace

DruckausgabeWahl::DruckausgabeWahl(QWidget *parent)
    : QGroupBox(QStringLiteral("Ausgabe"), parent)
{
    setObjectName(QStringLiteral("grpAusgabe"));
    m_drucker = new QRadioButton(QStringLiteral("Drucker"), this);
    m_drucker->setObjectName(QStringLiteral("rbDrucker"));
    m_vorschau = new QRadioButton(QStringLiteral("Vorschau"), this);
    m_vorschau->setObjectName(QStringLiteral("rbVorschau"));
    m_pdf = new QRadioButton(QStringLiteral("Als PDF speichern"), this);
    m_pdf->setObjectName(QStringLiteral("rbPdf"));
    // Printer is the choice until setze_ziel or the user picks another.
    m_drucker->setChecked(true);
    m_papier = new QComboBox(this);
    m_papier->setObjectName(QStringLiteral("cbPapier"));
    // The QPageSize id is kept as item data and cast back in optionen.
    m_papier->addItem(QStringLiteral("A4"), int(QPageSize::A4));
    m_papier->addItem(QStringLiteral("A3"), int(QPageSize::A3));
    m_anpassen = new QCheckBox(QStringLiteral("An Seite anpassen"), this);
    m_anpassen->setObjectName(QStringLiteral("chkAnpassen"));
    m_anpassen->setToolTip(QStringLiteral("Nur im bedruckbaren Bereich des Druckers zeichnen"));
    auto *l = new QGridLayout(this);
    l->addWidget(m_drucker, 0, 0);
    l->addWidget(m_vorschau, 0, 1);
    l->addWidget(m_pdf, 0, 2);
    auto *papier = new QLabel(QStringLiteral("&Papier"), this);
    papier->setBuddy(m_papier);
    l->addWidget(papier, 1, 0);
    l->addWidget(m_papier, 1, 1);
    l->addWidget(m_anpassen, 1, 2);
}

Ausgabeziel DruckausgabeWahl::ziel() const
{
    if (m_vorschau->isChecked())
        return Ausgabeziel::Vorschau;
    if (m_pdf->isChecked())
        return Ausgabeziel::Pdf;
    return Ausgabeziel::Drucker;
}

void DruckausgabeWahl::setze_ziel(Ausgabeziel z)
{
    (z == Ausgabeziel::Vorschau ? m_vorschau : z == Ausgabeziel::Pdf ? m_pdf : m_drucker)->setChecked(true);
}

Druckoptionen DruckausgabeWahl::optionen() const
{
    Druckoptionen o;
    // Turns the stored item data back into the page-size id.
    o.papier = static_cast<QPageSize::PageSizeId>(m_papier->currentData().toInt());
    o.an_seite_anpassen = m_anpassen->isChecked();
    return o;
}

void drucker_einrichten(QPrinter &drucker, const Druckoptionen &optionen, const QString &titel)
{
    const int index = zustand().drucker_index;
    const QStringList namen = QPrinterInfo::availablePrinterNames();
    // An index outside the current list leaves the printer QPrinter picked by itself, and so does
    // the kKeinDrucker value.
    if (index != kKeinDrucker && index >= 0 && index < namen.size())
        drucker.setPrinterName(namen.at(index));
    drucker.setDocName(titel);
    drucker.setPageSize(QPageSize(optionen.papier));
    // Always portrait, whatever the printer was set to.
    drucker.setPageOrientation(QPageLayout::Portrait);
}

std::optional<QString> pdf_datei_waehlen(QWidget *eltern, const QString &titel)
{
    const QString start = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              .filePath(dateiname(titel) + QStringLiteral(".pdf"));
    QFileDialog dlg(eltern, QStringLiteral("Als PDF speichern"), start, QStringLiteral("PDF-Dateien (*.pdf)"));
    dlg.setObjectName(QStringLiteral("dlgPdfDatei"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("pdf"));
    // Preselects the suggested file in the documents folder, named after the title.
    dlg.selectFile(start);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    const QString datei = dlg.selectedFiles().constFirst();
    if (datei.isEmpty())
        return std::nullopt;
    return datei;
}

bool drucke_bericht(QWidget *eltern, Ausgabeziel ziel, const Druckoptionen &optionen, const Druckjob &job,
                    const Berichtsfunktion &bericht)
{
    switch (ziel) {
    // A job with pdf_datei already set skips the file dialog.
    case Ausgabeziel::Pdf: {
        QString datei = job.pdf_datei;
        if (datei.isEmpty()) {
            const auto gewaehlt = pdf_datei_waehlen(eltern, job.titel);
            if (!gewaehlt)
                return false;
            datei = *gewaehlt;
        }
        PdfZiel pdf(datei, optionen, job.titel);
        Druckauftrag auftrag(pdf);
        std::unique_ptr<Fortschrittsanzeige> f;
        // Only long jobs get a progress dialog; otherwise the report receives a null Fortschritt.
        if (job.lang)
            f = std::make_unique<Fortschrittsanzeige>(eltern, job.titel);
        const bool ok = bericht(auftrag, f.get());
        const bool ende = auftrag.abschliessen();
        // Finishing failed after the report worked or produced at least one sheet: the PDF error
        // is shown. For example, ok false, no sheets and a failed finish skip this branch; the
        // next check then shows the PDF's own error only if it has text.
        if ((ok || auftrag.blaetter() > 0) && !ende) {
            fehler_zeigen(pdf.fehler());
            return false;
        }
        if (!ok && !pdf.fehler().isEmpty())
            fehler_zeigen(pdf.fehler());
        // True only when both the report and finishing the file worked.
        return ok && ende;
    }
    case Ausgabeziel::Drucker: {
        QPrinter drucker(QPrinter::HighResolution);
        // With no printer installed or an invalid QPrinter, the user is sent to PDF instead.
        if (QPrinterInfo::availablePrinterNames().isEmpty() || !drucker.isValid()) {
            zeige_text(QStringLiteral("Kein Drucker eingerichtet - bitte als PDF speichern"), QStringLiteral("F"));
            return false;
        }
        drucker_einrichten(drucker, optionen, job.titel);
        // Whole-sheet drawing (the sheets keep their own 5 % margins) unless
        // the user asked to stay inside the printable area.
        PagedZiel ziel_(&drucker, !optionen.an_seite_anpassen);
        Druckauftrag auftrag(ziel_);
        std::unique_ptr<Fortschrittsanzeige> f;
        if (job.lang)
            f = std::make_unique<Fortschrittsanzeige>(eltern, job.titel);
        const bool ok = bericht(auftrag, f.get());
        const bool ende = auftrag.abschliessen();
        // A failed finish, or a failed report with error text from the target, gives a message
        // naming the printer. A failed report without text (a cancel, say) returns false silently.
        if (!ende || (!ok && !ziel_.fehler().isEmpty())) {
            QString grund = ziel_.fehler();
            if (grund.isEmpty())
                grund = QStringLiteral("Der Drucker ") + drucker.printerName()
                    + QStringLiteral(" hat den Auftrag nicht angenommen");
            else
                grund += QStringLiteral(" (") + drucker.printerName() + u')';
            fehler_zeigen(grund);
            return false;
        }
        return ok;
    }
    case Ausgabeziel::Vorschau: {
        QPrinter drucker(QPrinter::HighResolution);
        drucker_einrichten(drucker, optionen, job.titel);
        QPrintPreviewDialog dlg(&drucker, eltern);
        dlg.setObjectName(QStringLiteral("dlgVorschau"));
        dlg.setWindowTitle(QStringLiteral("OBITRACK - Vorschau ") + job.titel);
        bool ok = false;
        // The preview calls this whenever it renders its pages again, so ok reports the last
        // rendering. Each rendering draws the report afresh through a new target and job.
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter *p) {
            PagedZiel ziel_(p, !optionen.an_seite_anpassen);
            Druckauftrag auftrag(ziel_);
            ok = bericht(auftrag, nullptr);
            auftrag.abschliessen();
        });
        dlg.resize(1000, 760);
        // The preview prints by itself if the user chooses to; this function only reports whether
        // the report was drawn.
        dlg.exec();
        return ok;
    }
    }
    // Reached only for a value outside the enum.
    return false;
}

// ziel is both input and output: its value preselects the choice. optionen is only written, and
// only when the user confirms; a cancel changes neither.
bool ausgabe_waehlen(QWidget *eltern, const QString &titel, Ausgabeziel &ziel, Druckoptionen &optionen)
{
    QDialog dlg(eltern);
    dlg.setObjectName(QStringLiteral("dlgAusgabe"));
    dlg.setWindowTitle(QStringLiteral("OBITRACK - ") + titel);
    // A new DruckausgabeWahl starts with the first paper size and fitting off, not with the
    // caller's optionen.
    auto *wahl = new DruckausgabeWahl(&dlg);
    wahl->setze_ziel(ziel);
    auto *knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    knoepfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Drucken"));
    knoepfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Abbrechen"));
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(knoepfe, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto *l = new QVBoxLayout(&dlg);
    l->addWidget(wahl);
    l->addWidget(knoepfe);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    ziel = wahl->ziel();
    optionen = wahl->optionen();
    return true;
}

std::unique_ptr<Fortschritt> fortschritt_anzeige(QWidget *eltern, const QString &titel)
{
    // The same dialog drucke_bericht uses, for long work that reports progress itself.
    return std::make_unique<Fortschrittsanzeige>(eltern, titel);
}

bool drucker_waehlen(QWidget *eltern)
{
    const QStringList namen = QPrinterInfo::availablePrinterNames();
    if (namen.isEmpty()) {
        zeige_text(QStringLiteral("Kein Drucker eingerichtet"), QStringLiteral("W"));
        return false;
    }
    QPrinter drucker;
    // Setting up with empty options starts the dialog on the stored printer.
    drucker_einrichten(drucker, {}, QString());
    QPrintDialog dlg(&drucker, eltern);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The position of the chosen name in the list of installed printers is stored, not the name. A
    // name not in that list changes nothing.
    const int index = int(namen.indexOf(drucker.printerName()));
    if (index < 0)
        return false;
    zustand().drucker_index = index;
    return true;
}

} // namespace obi
