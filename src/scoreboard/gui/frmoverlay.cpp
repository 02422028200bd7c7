/*
 * Covers the board during breaks with a frameless white full-screen window that rotates through up
 * to three pictures. The first zeigen call reads the picture files, builds the LogoFolge and
 * records the target screen's geometry. Every zeigen restarts the rotation, and a 100 ms timer
 * then calls schritt. Any key or click closes the window, and done stops the timer.
 */
#include "scoreboard/gui/frmoverlay.h"

#include "scoreboard/gui/frmmainanzeige.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace obi {

TfrmOverlay::TfrmOverlay(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmOverlay"));
    setWindowTitle(QStringLiteral("OBITRACK - Pause"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("logo_main"));
    m_logo->setScaledContents(true);
    m_logo->installEventFilter(this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_logo);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &TfrmOverlay::schritt);
}

void TfrmOverlay::erstes_zeigen(std::optional<int> links)
{
    const PausenBilder b = pausen_bilder_lesen();
    // Only pictures that load take part in the rotation.
    for (size_t i = 0; i < 3; ++i) {
        QImageReader r(b.dateien[i]);
        // An empty name or a file QImageReader cannot read leaves an empty slot, so it is not
        // shown.
        m_dateien[i] = !b.dateien[i].isEmpty() && r.canRead() ? b.dateien[i] : QString();
    }
    m_folge = std::make_unique<LogoFolge>(m_dateien, b.zeiten);
    if (QScreen *s = bildschirm_fuer(links))
        m_lage = s->geometry();
}

void TfrmOverlay::zeigen(std::optional<int> links)
{
    if (!m_folge)
        erstes_zeigen(links);
    if (m_lage)
        setGeometry(*m_lage);
    m_folge->start();
    // No picture counts as shown until the first step loads one.
    m_bild = -1;
    m_logo->clear();
    setWindowState(windowState() | Qt::WindowFullScreen);
    show();
    raise();
    activateWindow();
    schritt();
    m_timer.start();
}

void TfrmOverlay::schritt()
{
    if (!m_folge)
        return;
    const int nr = m_folge->schritt();
    // A negative step means no change of picture.
    if (nr < 0)
        return;
    m_timer.stop();
    // A picture that fails to load now keeps the previous one on screen and m_bild unchanged.
    const QPixmap bild(m_dateien[size_t(nr)]);
    if (!bild.isNull()) {
        m_logo->setPixmap(bild);
        m_bild = nr;
    }
    if (isVisible())
        m_timer.start();
}

void TfrmOverlay::keyPressEvent(QKeyEvent *e)
{
    e->accept();
    close();
}

void TfrmOverlay::mousePressEvent(QMouseEvent *)
{
    close();
}

bool TfrmOverlay::eventFilter(QObject *o, QEvent *e)
{
    // The label fills the window, so clicks land on it rather than on the dialog; the filter
    // closes on those too.
    if (o == m_logo && e->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmOverlay::done(int r)
{
    // Every way out of the dialog ends here, so the rotation stops.
    m_timer.stop();
    QDialog::done(r);
}

} // namespace obi
