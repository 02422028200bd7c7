/*
 * Reads one weight from a serial scale, using settings from the "waage" INI section. A request is
 * written to the port, and incoming bytes are collected into an answer that starts at 'W' and ends
 * in "kg". The number is then taken from the answer and checked against the min/max range.
 * Waagenleser runs one reading asynchronously and reports it through fertig; auslesen_waage waits
 * for that signal in a local event loop. In stable mode, requests repeat until two answers in a
 * row give the same weight text, or until the timer ends the reading.
 */
#include "waage.h"

#include "core/basis.h"
#include "core/meldungen.h"

#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace obi {

namespace {

// The value is trimmed, so surrounding spaces neither fail the integer check nor break the
// comparison with "1".
QString waage_ini(const char *schluessel)
{
    return ini_lesen(QStringLiteral("waage"), QString::fromLatin1(schluessel)).trimmed();
}

const QByteArray kAnfrage = QByteArrayLiteral("<A>");

// An answer never holds more than a few dozen bytes; a stream of digits
// without "kg" must not grow without end.
constexpr qsizetype kAntwortGrenze = 256;

// Longest wait the INI can ask for: ten minutes.
constexpr int kTimerGrenze = 6000;

} // namespace

// Keys are read in the order min, max, timeout, timer. The first one that is not an integer sets
// ini_fehler and stops the loop, so the later fields keep whatever the struct held. For example,
// min "abc" leaves max, timeout and timer unread. auto and stabil are on only for exactly "1".
Waageneinstellungen waage_einstellungen()
{
    Waageneinstellungen e;
    e.serial = waage_ini("serial");
    const std::pair<const char *, int *> zahlen[]
        = {{"min", &e.min}, {"max", &e.max}, {"timeout", &e.timeout}, {"timer", &e.timer}};
    for (const auto &[schluessel, ziel] : zahlen) {
        const QString text = waage_ini(schluessel);
        if (!ist_ganzzahl(text)) {
            e.ini_fehler = true;
            break;
        }
        *ziel = text.toInt();
    }
    e.automatisch = waage_ini("auto") == QStringLiteral("1");
    e.stabil = waage_ini("stabil") == QStringLiteral("1");
    return e;
}

// ---- Answer ------------------------------------------------------------------

bool Antwortsammler::zeichen_empfangen(char zeichen)
{
    // A 'W' restarts the answer and drops any partial text, even if it was unfinished.
    if (zeichen == 'W') {
        m_text = QByteArrayLiteral("W");
        return false;
    }
    const bool erlaubt
        = zeichen == ' ' || zeichen == ',' || (zeichen >= '0' && zeichen <= '9') || zeichen == 'k' || zeichen == 'g';
    // Bytes before the first 'W' are dropped. So are bytes outside the allowed set, which are
    // skipped without resetting the text.
    if (!erlaubt || m_text.isEmpty())
        return false;
    if (m_text.size() >= kAntwortGrenze)
        m_text = QByteArrayLiteral("W"); // garbage: wait for the end of this answer, take nothing of it
    m_text.append(zeichen);
    // For example, "W 72,5kg" returns true at its final 'g'.
    return m_text.endsWith("kg");
}

// Scans from the end, collecting digits and commas and skipping everything else. It stops at the
// first space after something has been collected. For example, "W 72,5 kg" gives "72,5": the space
// before "kg" is passed over because nothing has been collected yet.
QString zahl_aus_antwort(const QByteArray &antwort)
{
    QString zahl;
    for (qsizetype i = antwort.size() - 1; i >= 0; --i) {
        const char c = antwort.at(i);
        if ((c >= '0' && c <= '9') || c == ',')
            zahl.prepend(QLatin1Char(c));
        else if (c == ' ' && !zahl.isEmpty())
            break;
    }
    return zahl;
}

// At least one digit is required, so "," alone is rejected. The comma becomes a decimal point, so
// "72,5" becomes 72.5.
std::optional<double> gewicht_lesen(const QString &zahl)
{
    bool ziffer = false;
    for (const QChar c : zahl)
        ziffer = ziffer || c.isDigit();
    if (!ziffer)
        return std::nullopt;
    QString text = zahl;
    text.replace(u',', u'.');
    bool ok = false;
    const double wert = text.toDouble(&ok);
    if (!ok || !std::isfinite(wert))
        return std::nullopt; // "1,2,3"
    return wert;
}

// The numbered messages are shown first, then the hint as a "W" text.
void waagenergebnis_melden(const Waagenergebnis &e)
{
    for (int nummer : e.meldungen)
        zeige_meldung(nummer);
    if (!e.hinweis.isEmpty())
        zeige_text(e.hinweis, QStringLiteral("W"));
}

// ---- One reading ------------------------------------------------------------

struct Waagenleser::Impl {
    Waagenleser *q;
    QSerialPort *port = nullptr;
    QTimer uhr;
    Antwortsammler sammler;
    Waageneinstellungen e;
    Waagenergebnis ergebnis;
    QString vorher; // stable mode: the weight of the previous answer
    // Answers received in this run; zeit_abgelaufen uses this count to tell an unsteady scale from
    // a silent one.
    int antworten = 0;
    bool laeuft = false;
    quint64 lauf = 0; // a result of an aborted reading is dropped

    explicit Impl(Waagenleser *leser)
        : q(leser)
    {
        uhr.setSingleShot(true);
        QObject::connect(&uhr, &QTimer::timeout, q, [this] { zeit_abgelaufen(); });
    }

    // The timer is stopped first so no time-out follows. The port's connections to q are cut so no
    // late readyRead or error reaches this run.
    void port_schliessen()
    {
        uhr.stop();
        if (!port)
            return;
        port->disconnect(q);
        port->close();
        port->deleteLater(); // this may run inside one of its own signals
        port = nullptr;
    }

    // The result goes out through a zero timer, so fertig never fires inside starten or a port
    // signal. The captured run number drops the result if abbrechen or a new starten came in
    // between.
    void beenden()
    {
        port_schliessen();
        const quint64 dieser = lauf;
        QTimer::singleShot(0, q, [this, dieser] {
            if (dieser != lauf || !laeuft)
                return;
            laeuft = false;
            const Waagenergebnis r = ergebnis;
            emit q->fertig(r);
        });
    }

    bool anfragen()
    {
        // If the write fails, message 31033 is added and the run ends.
        if (port->write(kAnfrage) == kAnfrage.size())
            return true;
        ergebnis.meldungen << 31033;
        beenden();
        return false;
    }

    void pruefen(double wert)
    {
        // Both bounds are inclusive; a weight outside them stores no gewicht.
        if (wert > e.max || wert < e.min)
            ergebnis.meldungen << 31035;
        else
            ergebnis.gewicht = dezimal_text(1, wert);
    }

    // True when the reading is over with this answer.
    bool auswerten(const QByteArray &antwort)
    {
        // The last raw answer is always kept, even when it cannot be read.
        ergebnis.antwort = antwort;
        ++antworten;
        const std::optional<double> wert = gewicht_lesen(zahl_aus_antwort(antwort));
        if (!e.stabil) {
            if (!wert)
                ergebnis.hinweis = QStringLiteral("Wiegedaten nicht lesbar: ") + QString::fromLatin1(antwort);
            else
                pruefen(*wert);
            return true;
        }
        // An unreadable answer gives empty text and never matches. Any other mismatch sends a new
        // request, and a failed request ends the reading.
        const QString text = wert ? dezimal_text(1, *wert) : QString();
        if (wert && text == vorher) {
            pruefen(*wert);
            return true;
        }
        vorher = text;
        return !anfragen();
    }

    void lesen()
    {
        if (!port)
            return;
        const QByteArray daten = port->readAll();
        for (const char c : daten) {
            if (!sammler.zeichen_empfangen(c))
                continue;
            const QByteArray antwort = sammler.text();
            // Bytes after "kg" are ignored until the next "W".
            sammler.leeren();
            if (auswerten(antwort)) {
                // After a failed request, anfragen has already called beenden and set port to
                // null, so beenden does not run twice.
                if (port)
                    beenden();
                return;
            }
        }
    }

    void zeit_abgelaufen()
    {
        // Answers that never settled give a hint; no answer at all gives 31034.
        if (e.stabil && antworten > 0)
            ergebnis.hinweis = QStringLiteral("Gewicht nicht stabil - bitte erneut wiegen");
        else
            ergebnis.meldungen << 31034;
        beenden();
    }

    void port_fehler(QSerialPort::SerialPortError fehler)
    {
        // A scale unplugged during the reading; time-outs of single reads are no error here.
        if (fehler != QSerialPort::ResourceError || !port)
            return;
        ergebnis.meldungen << 31034;
        beenden();
    }
};

Waagenleser::Waagenleser(QObject *eltern)
    : QObject(eltern)
    , d(std::make_unique<Impl>(this))
{
}

Waagenleser::~Waagenleser()
{
    abbrechen();
}

bool Waagenleser::laeuft() const
{
    return d->laeuft;
}

void Waagenleser::abbrechen()
{
    // Raising lauf makes any pending result from beenden stale, so it is never emitted.
    ++d->lauf;
    d->laeuft = false;
    d->port_schliessen();
}

bool Waagenleser::starten(const Waageneinstellungen &e)
{
    // Returns false only while a reading runs. A port that fails to open still returns true, and
    // its result arrives through fertig.
    if (d->laeuft)
        return false;
    d->laeuft = true;
    ++d->lauf;
    d->e = e;
    d->ergebnis = {};
    d->vorher.clear();
    d->antworten = 0;
    d->sammler.leeren();
    // A faulty INI only adds message 19904; the reading still goes ahead.
    if (e.ini_fehler)
        d->ergebnis.meldungen << 19904;

    d->port = new QSerialPort(this);
    d->port->setPortName(e.serial);
    // Data bits and handshake stay at the port's defaults (8 bits, none).
    const bool offen = !e.serial.isEmpty() && d->port->open(QIODevice::ReadWrite)
        && d->port->setBaudRate(QSerialPort::Baud9600) && d->port->setParity(QSerialPort::NoParity)
        && d->port->setStopBits(QSerialPort::OneStop);
    if (!offen) {
        d->ergebnis.meldungen << 31033;
        d->beenden();
        return true;
    }
    d->port->clear(); // nothing left over from an earlier reading counts
    connect(d->port, &QSerialPort::readyRead, this, [this] { d->lesen(); });
    connect(d->port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError f) { d->port_fehler(f); });
    // The timer is in tenths of a second: 50 gives 5000 ms. It is clamped to 0..6000, so at most
    // 600000 ms.
    d->uhr.start(std::clamp(e.timer, 0, kTimerGrenze) * 100);
    d->anfragen();
    return true;
}

// Blocks the caller while the serial events are processed, with user input excluded. If starten
// refuses, it returns an empty result.
Waagenergebnis auslesen_waage(const Waageneinstellungen &e)
{
    Waagenleser leser;
    Waagenergebnis ergebnis;
    QEventLoop schleife;
    QObject::connect(&leser, &Waagenleser::fertig, &schleife, [&](const Waagenergebnis &r) {
        ergebnis = r;
        schleife.quit();
    });
    if (!leser.starten(e))
        return ergebnis;
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
    return ergebnis;
}

} // namespace obi
