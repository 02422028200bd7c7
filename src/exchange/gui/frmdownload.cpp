/*
 * Fetches one page through a Seitenabruf that the dialog owns as a child. The fetch starts once,
 * on the first show. The fetcher's fortschritt signal drives the progress bar. Its fertig signal
 * delivers the answer to angekommen, which passes it to download_abschliessen and closes the
 * dialog with accept. Each way of closing passes through done, which asks the fetcher to stop
 * before the dialog result is set.
 */
#include "frmdownload.h"

#include "core/datenbank.h"
#include "core/gui/bausteine.h"
#include "exchange/protokoll.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace obi {

namespace {

QPlainTextEdit *memo(QWidget *eltern, const char *name)
{
    auto *m = new QPlainTextEdit(eltern);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

} // namespace

TfrmDownload::TfrmDownload(QWidget *parent, const QString &adresse, int zeitlimit_ms)
    : QDialog(parent)
    , m_adresse(adresse.isEmpty() ? vereine_url() : adresse)
    , m_abruf(new Seitenabruf(this))
{
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(QStringLiteral("OBITRACK - Web-Kommunikation"));
    m_abruf->setze_zeitlimit(zeitlimit_ms);

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fortschritt = new QProgressBar(this);
    m_fortschritt->setObjectName(QStringLiteral("pbFortschritt"));
    m_fortschritt->setTextVisible(false);
    m_memEmpfang = memo(this, "memEmpfang");
    m_memProtokoll = memo(this, "memProtokoll");
    m_btnVerlassen = knopf(this, "btnVerlassen", QStringLiteral("&Verlassen"));
    connect(m_btnVerlassen, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblStatus);
    layout->addWidget(m_fortschritt);
    layout->addWidget(new QLabel(QStringLiteral("Empfangen:"), this));
    layout->addWidget(m_memEmpfang, 3);
    layout->addWidget(new QLabel(QStringLiteral("Protokoll:"), this));
    layout->addWidget(m_memProtokoll, 1);
    layout->addLayout(knopfleiste({}, {m_btnVerlassen}));

    // An unknown total (0 or less) leaves the busy mode that starten set. A known total is scaled
    // to 0..1000, e.g. 300 of 1200 bytes gives 300*1000/1200 = 250. The multiplication is done in
    // qint64 before the division, so small fractions are not lost.
    connect(m_abruf, &Seitenabruf::fortschritt, this, [this](qint64 empfangen, qint64 gesamt) {
        if (gesamt > 0) {
            m_fortschritt->setRange(0, 1000);
            m_fortschritt->setValue(int(empfangen * 1000 / gesamt));
        }
    });
    connect(m_abruf, &Seitenabruf::fertig, this, &TfrmDownload::angekommen);
    resize(720, 520);
}

void TfrmDownload::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // m_gestartet stops a later show from starting a second fetch.
    if (m_gestartet)
        return;
    m_gestartet = true;
    // Queued with zero delay, so starten runs from the event loop after the show event has
    // finished.
    QTimer::singleShot(0, this, &TfrmDownload::starten);
}

void TfrmDownload::starten()
{
    m_memEmpfang->clear();
    m_memProtokoll->clear();
    m_lblStatus->setText(QStringLiteral("Vereinsliste wird geladen: ") + m_adresse);
    m_fortschritt->setRange(0, 0); // busy until the size is known
    m_abruf->starten(m_adresse);
}

void TfrmDownload::protokollieren(const QString &zeile)
{
    m_memProtokoll->appendPlainText(zeile);
}

void TfrmDownload::angekommen(const Seitenantwort &antwort)
{
    // A cancelled answer neither reaches download_abschliessen nor calls accept.
    if (antwort.status == Seitenantwort::Status::Abgebrochen)
        return; // "&Verlassen" closes the window already
    // Range 0..1 at value 1 fills the bar, whether or not a total was ever known.
    m_fortschritt->setRange(0, 1);
    m_fortschritt->setValue(1);
    // Any status other than Ok reads as a failure here. The answer still goes to
    // download_abschliessen, which writes the protocol in both cases.
    m_lblStatus->setText(antwort.status == Seitenantwort::Status::Ok ? QStringLiteral("Vereinsliste wird übernommen")
                                                                     : QStringLiteral("Download fehlgeschlagen"));
    Protokoll protokoll([this](const QString &zeile) { protokollieren(zeile); });
    download_abschliessen(dm(), antwort, protokoll,
                          [this](const QStringList &zeilen) { m_memEmpfang->setPlainText(zeilen.join(u'\n')); });
    // Closes after both outcomes, success and failure alike.
    accept();
}

void TfrmDownload::done(int r)
{
    // Runs for reject from "&Verlassen", for accept from angekommen and for any other close.
    m_abruf->abbrechen();
    QDialog::done(r);
}

} // namespace obi
