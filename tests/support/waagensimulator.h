// A scale for tests on a pseudo-terminal pair: the program opens the slave
// side (port()) through QSerialPort as it would a real serial port, the
// simulator plays the scale on the master side. Every "<A>" request takes
// the next answer from the queue and writes it; an empty answer, or none
// left, leaves the scale silent.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace obi::test {

class Waagensimulator : public QObject
{
    Q_OBJECT
public:
    Waagensimulator();
    ~Waagensimulator() override;
    Waagensimulator(const Waagensimulator &) = delete;
    Waagensimulator &operator=(const Waagensimulator &) = delete;

    bool bereit() const { return m_master >= 0; }
    QString port() const { return m_port; }

    // Answers for the next requests, in order.
    void antworten(const QList<QByteArray> &antworten) { m_antworten = antworten; }
    // Answers every request with this once the queue is used up.
    void immer(const QByteArray &antwort) { m_immer = antwort; }
    int anfragen() const { return m_anfragen; }

    // The usual answer of a scale: "W", blanks, the weight, " kg", CR LF.
    static QByteArray antwort(const char *gewicht);

private:
    void lesen();

    int m_master = -1;
    int m_slave = -1; // held open, so the master never sees a hang-up between readings
    QString m_port;
    QSocketNotifier *m_melder = nullptr;
    QByteArray m_puffer;
    QList<QByteArray> m_antworten;
    QByteArray m_immer;
    int m_anfragen = 0;
};

} // namespace obi::test
