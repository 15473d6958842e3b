#pragma once

// A tiny HTTP server on 127.0.0.1 inside the test process. It answers every request with the answer
// set last; requests are served while the client under test runs its event loop.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace k7test {

class LocalHttpServer : public QObject
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool contentLength = true; // false: the body ends when the connection closes
        bool silent = false;       // read the request, never answer
    };

    LocalHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            }
        });
    }

    bool listening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString& path = QStringLiteral("/")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
    }

    void answer(const Answer& a) { m_answer = a; }
    void answer(int status, const QByteArray& body) { m_answer = Answer{status, body, true, false}; }

    // Paths of the requests received, in order.
    const QList<QString>& paths() const { return m_paths; }

private:
    void serve(QTcpSocket* s)
    {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = buf.left(buf.indexOf("\r\n")).split(' ');
        m_paths << (first.size() > 1 ? QString::fromLatin1(first[1]) : QString());
        buf.clear();
        if (m_answer.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_answer.status) + " X\r\n";
        head += "Content-Type: text/plain\r\nConnection: close\r\n";
        if (m_answer.contentLength)
            head += "Content-Length: " + QByteArray::number(m_answer.body.size()) + "\r\n";
        head += "\r\n";
        s->write(head + m_answer.body);
        s->flush();
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    Answer m_answer;
    QList<QString> m_paths;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace k7test
