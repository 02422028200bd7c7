// The electronic scale on a serial port: its settings (section "waage" of
// obitrack.ini), the answer protocol and one reading. A reading runs on the
// event loop of the calling thread and never blocks it; Waagenleser reports
// the result with a signal, auslesen_waage waits for it in a local loop.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace obi {

// Section "waage" of obitrack.ini.
struct Waageneinstellungen {
    QString serial; // port name as the system knows it (COM1, /dev/ttyUSB0)
    int min = 15; // lowest accepted weight in kilograms
    int max = 150; // highest accepted weight
    int timeout = 100; // read time-out of the port in milliseconds
    int timer = 10; // longest wait for an answer in tenths of a second
    bool automatisch = false; // auto=1: the weigh-in reads as soon as its panel opens
    bool stabil = false; // stabil=1: a weight counts only when two answers in a row agree
    // min, max, timeout and timer are read in this order; the first one that
    // is missing or no integer stops the reading (19904), it and the keys
    // after it keep their defaults.
    bool ini_fehler = false;
};
Waageneinstellungen waage_einstellungen();

// Collects the scale's answer byte by byte: a "W" starts an answer; blanks,
// commas, digits, "k" and "g" are kept once an answer has started; all other
// bytes are ignored. The answer is complete when it ends in "kg".
class Antwortsammler
{
public:
    // Takes one byte; true when the answer is complete with it.
    bool zeichen_empfangen(char zeichen);
    const QByteArray &text() const { return m_text; }
    void leeren() { m_text.clear(); }

private:
    QByteArray m_text;
};

// The number of a complete answer: walking from its end, digits and commas
// are collected until a blank follows what was collected ("W  72,5 kg"
// gives "72,5"). Points and signs are not part of it.
QString zahl_aus_antwort(const QByteArray &antwort);

// The weight of an answer as number text with a decimal comma; nothing when
// it is no number.
std::optional<double> gewicht_lesen(const QString &zahl);

// The result of one reading.
struct Waagenergebnis {
    QString gewicht; // one decimal in the number format ("72,5"); empty without a valid weight
    // What went wrong, in the order to show: 19904 (settings), 31033 (port),
    // 31034 (no answer in time), 31035 (outside min..max).
    QList<int> meldungen;
    QString hinweis; // an answer that holds no readable weight, as a text to show
    QByteArray antwort; // the last complete answer
};

// Shows the messages of a result one after the other.
void waagenergebnis_melden(const Waagenergebnis &e);

// One reading at a time: opens the port (9600 baud, no parity, one stop
// bit), sends "<A>", collects the answer for at most timer tenths of a
// second, checks the weight against min and max and closes the port. With
// stabil it asks again after every answer until two in a row give the same
// weight. fertig() comes from the event loop, never from within starten().
class Waagenleser : public QObject
{
    Q_OBJECT
public:
    explicit Waagenleser(QObject *eltern = nullptr);
    ~Waagenleser() override;

    // Starts a reading; false (and nothing happens) while one is running.
    bool starten(const Waageneinstellungen &e);
    bool laeuft() const;
    // Ends a running reading without reporting it.
    void abbrechen();

Q_SIGNALS:
    void fertig(const obi::Waagenergebnis &ergebnis);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// One reading, waiting for its end in a local event loop that keeps timers,
// painting and the port going but holds the user's input back until then.
Waagenergebnis auslesen_waage(const Waageneinstellungen &e);

} // namespace obi
