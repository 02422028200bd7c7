// A web server for the download tests: answers each request with the canned
// response of its path, or never answers at all.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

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
        const QByteArray pfad_ = puffer.split(' ').value(1);
        s->write(m_antworten.value(pfad_, antwort("nicht da", "text/plain", "404 Not Found")));
        s->disconnectFromHost();
    }

    bool m_stumm = false;
    QTcpServer m_server;
    QMap<QByteArray, QByteArray> m_antworten;
    QMap<QTcpSocket *, QByteArray> m_puffer;
    int m_anfragen = 0;
};

} // namespace obi::test
