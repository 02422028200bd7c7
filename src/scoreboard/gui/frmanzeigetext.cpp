/*
 * Shows a text page full-screen and modal. anzeigen picks colours by the page's schema, puts the
 * window on the board's screen, lays out three centred lines, starts a one-second timer and blocks
 * in exec. The dialog ends when the tick count reaches the display time or on any click; done then
 * stops the timer and closes the wait window.
 */
#include "scoreboard/gui/frmanzeigetext.h"

#include "core/gui/frmwait.h"
#include "scoreboard/gui/anzeigeflaeche.h"
#include "scoreboard/gui/frmmainanzeige.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace obi {

TfrmAnzeigeText::TfrmAnzeigeText(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmAnzeigeText"));
    setWindowTitle(QStringLiteral("OBITRACK - Anzeige"));
    setAutoFillBackground(true);
    for (int i = 0; i < 3; ++i) {
        m_lbl[i] = new QLabel(this);
        m_lbl[i]->setObjectName(QStringLiteral("lbl") + QString::number(i + 1));
        m_lbl[i]->setTextFormat(Qt::PlainText);
        // Clicks on a label reach eventFilter, so clicking the text also closes the page.
        m_lbl[i]->installEventFilter(this);
    }
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TfrmAnzeigeText::timer_schritt);
}

void TfrmAnzeigeText::anzeigen(const TextSeite &seite, const AnzeigeParameter &p)
{
    // Any schema other than "blau" or "weiss" uses the footer colours.
    QColor hintergrund = p.farben_a.hintergrund_fuss;
    QColor schrift = p.farben_a.font_fuss;
    if (seite.schema == u"blau") {
        hintergrund = p.farben_b.hintergrund_name;
        schrift = p.farben_b.font_name;
    } else if (seite.schema == u"weiss") {
        hintergrund = p.farben_w.hintergrund_name;
        schrift = p.farben_w.font_name;
    }
    QPalette pal = palette();
    pal.setColor(QPalette::Window, hintergrund);
    pal.setColor(QPalette::WindowText, schrift);
    setPalette(pal);
    for (int i = 0; i < 3; ++i)
        m_lbl[i]->setText(seite.zeilen[size_t(i)]);

    ++m_anzeigen;
    // The screen is looked up only on the first call; later calls reuse the stored left edge.
    if (!m_links) {
        QScreen *s = bildschirm_fuer(p.anz_links);
        if (s) {
            setGeometry(s->geometry());
            m_links = s->geometry().left();
        }
    } else {
        move(*m_links, y());
        // On a second monitor the operator's screen shows that the board is busy.
        if (*m_links > 1000 && m_anzeigen > 1) {
            if (!m_wait)
                m_wait = new TfrmWait();
            m_wait->show();
        }
    }
    if (QScreen *s = bildschirm_fuer(m_links))
        setGeometry(s->geometry());
    layout_anwenden();

    m_dauer = p.titel_dauer;
    m_zaehler = 0;
    m_timer.start();
    setWindowState(windowState() | Qt::WindowFullScreen);
    // Blocks until accept or done ends the dialog.
    exec();
}

void TfrmAnzeigeText::layout_anwenden()
{
    const int w = width();
    const int h = height();
    std::array<QString, 3> zeilen;
    for (size_t i = 0; i < 3; ++i)
        zeilen[i] = m_lbl[i]->text();
    // Each line's point size comes from text_schriftgroessen, which is given a measure of the
    // line's pixel width at a given size in the board font.
    const auto groessen = text_schriftgroessen(w, h, zeilen, [](const QString &text, int punkte) {
        return QFontMetrics(tafel_schrift(punkte)).horizontalAdvance(text);
    });
    const auto oben = text_zeilen_oben(h);
    for (size_t i = 0; i < 3; ++i) {
        m_lbl[i]->setFont(tafel_schrift(groessen[i]));
        m_lbl[i]->adjustSize();
        // Centres the line, e.g. width 1920 and label 800 gives x 560.
        m_lbl[i]->move((w - m_lbl[i]->width()) / 2, oben[i]);
    }
}

void TfrmAnzeigeText::timer_schritt()
{
    ++m_zaehler;
    // The counter is 1 at the first tick, so a duration of 0 or less is never reached and only a
    // click closes.
    if (m_zaehler == m_dauer)
        accept();
}

void TfrmAnzeigeText::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    accept();
}

bool TfrmAnzeigeText::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmAnzeigeText::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    layout_anwenden();
}

void TfrmAnzeigeText::done(int r)
{
    // Stopping here keeps ticks from running while the page is hidden.
    m_timer.stop();
    if (m_wait)
        m_wait->close();
    QDialog::done(r);
}

} // namespace obi
