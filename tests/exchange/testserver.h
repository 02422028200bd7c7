// A web server for the download tests: answers each request with the canned
// response of its path, never answers at all, or sends a body without end.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace obi::test {

class Testserver : public QObject
{
public:
    static constexpr const char *pfad = "/intern/pass_client_vereine.php";

    // stumm: accepts connections and reads the request, but never answers.
    explicit Testserver(bool stumm = false)
        : m_stumm(stumm)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { lesen(s); });
            }
        });
    }

    // A complete HTTP answer with body.
    static QByteArray antwort(const QByteArray &body, const QByteArray &typ = "text/html; charset=utf-8",
                              const QByteArray &status = "200 OK", const QByteArray &zusatz = {})
    {
        QByteArray a = "HTTP/1.1 " + status + "\r\n";
        if (!typ.isEmpty())
            a += "Content-Type: " + typ + "\r\n";
        a += zusatz + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        return a;
    }

    // A body that never ends: chunked, without a length, or under a length
    // far beyond any limit; as fast as the client takes it, or (langsam) a
    // few bytes every 50 ms.
    enum class Endlos { Nein, Chunked, OhneLaenge, RiesigeLaenge };
    void setze_endlos(Endlos art, bool langsam = false)
    {
        m_endlos = art;
        m_langsam = langsam;
    }
    // Bytes of body the clients have taken so far.
    qint64 gesendet() const { return m_gesendet; }

    void setze(const QByteArray &pfad_, const QByteArray &antwort_) { m_antworten[pfad_] = antwort_; }
    void setze(const QByteArray &antwort_) { setze(pfad, antwort_); }

    QString url(const char *p = pfad) const
    {
        return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()) + QString::fromLatin1(p);
    }
    int anfragen() const { return m_anfragen; }

private:
    void lesen(QTcpSocket *s)
    {
        QByteArray &puffer = m_puffer[s];
        puffer += s->readAll();
        if (!puffer.contains("\r\n\r\n"))
            return;
        ++m_anfragen;
        if (m_stumm)
            return;
        if (m_endlos != Endlos::Nein) {
            endlos_beginnen(s);
            return;
        }
        const QByteArray pfad_ = puffer.split(' ').value(1);
        s->write(m_antworten.value(pfad_, antwort("nicht da", "text/plain", "404 Not Found")));
        s->disconnectFromHost();
    }

    void endlos_beginnen(QTcpSocket *s)
    {
        // What the server side holds back stays small: the count is near
        // what the client took.
        s->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
        QByteArray kopf = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n";
        if (m_endlos == Endlos::Chunked)
            kopf += "Transfer-Encoding: chunked\r\n";
        else if (m_endlos == Endlos::RiesigeLaenge)
            kopf += "Content-Length: 10737418240\r\n";
        const QByteArray titel = "Vereinsliste\n";
        s->write(
            kopf + "Connection: close\r\n\r\n"
            + (m_endlos == Endlos::Chunked ? QByteArray::number(titel.size(), 16) + "\r\n" + titel + "\r\n" : titel));
        const qint64 stueck = m_langsam ? 16 : 64 * 1024;
        const auto nachlegen = [this, s, stueck] {
            // Only what the client takes is counted; the socket holds at most 256 KB more.
            while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 256 * 1024) {
                const QByteArray daten(stueck, 'x');
                if (m_endlos == Endlos::Chunked)
                    s->write(QByteArray::number(stueck, 16) + "\r\n" + daten + "\r\n");
                else
                    s->write(daten);
                if (m_langsam)
                    break;
            }
        };
        connect(s, &QTcpSocket::bytesWritten, this, [this, nachlegen](qint64 n) {
            m_gesendet += n;
            if (!m_langsam)
                nachlegen();
        });
        if (m_langsam) {
            auto *uhr = new QTimer(s);
            connect(uhr, &QTimer::timeout, this, nachlegen);
            uhr->start(50);
        }
        nachlegen();
    }

    Endlos m_endlos = Endlos::Nein;
    bool m_langsam = false;
    qint64 m_gesendet = 0;
    bool m_stumm = false;
    QTcpServer m_server;
    QMap<QByteArray, QByteArray> m_antworten;
    QMap<QTcpSocket *, QByteArray> m_puffer;
    int m_anfragen = 0;
};

} // namespace obi::test
