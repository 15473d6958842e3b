/*
 * Plays a web server for code that downloads over HTTP. ustaw() and usun() edit a table of answers
 * by path; obsluz() collects the bytes of each connection, notes the requested path and replies
 * from the table. zadania() returns the noted paths in order of arrival, including those answered
 * with 404.
 */
#pragma once

// A small HTTP server on 127.0.0.1 inside the test process that answers by path: a path it was given
// gets its status and body, any other 404. Requests are served while the client runs its event loop.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace k7test {

class SerwerKursow : public QObject
{
public:
    SerwerKursow()
    {
        // Port 0 lets the system pick a free port; adres() reads the chosen one.
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { obsluz(s); });
            }
        });
    }
    QString adres() const { return QStringLiteral("http://127.0.0.1:%1/kursy/").arg(m_server.serverPort()); }
    void ustaw(const QString& sciezka, const QByteArray& tresc, int status = 200)
    {
        m_odpowiedzi[sciezka] = {status, tresc};
    }
    void usun(const QString& sciezka) { m_odpowiedzi.remove(sciezka); }
    const QStringList& zadania() const { return m_zadania; }

private:
    void obsluz(QTcpSocket* s)
    {
        QByteArray& b = m_bufory[s];
        b += s->readAll();
        // A request may arrive in pieces, so nothing is answered before the blank line that ends
        // its headers.
        if (!b.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> pierwsza = b.left(b.indexOf("\r\n")).split(' ');
        // "GET /kursy/a.xml HTTP/1.1" gives "/kursy/a.xml", so ustaw() needs the path with its
        // leading slash.
        const QString sciezka = pierwsza.size() > 1 ? QString::fromLatin1(pierwsza[1]) : QString();
        m_zadania << sciezka;
        b.clear();
        const auto it = m_odpowiedzi.constFind(sciezka);
        const int status = it == m_odpowiedzi.cend() ? 404 : it->first;
        const QByteArray tresc = it == m_odpowiedzi.cend() ? QByteArray("brak") : it->second;
        s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(tresc.size()) + "\r\n\r\n" + tresc);
        s->flush();
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QString, std::pair<int, QByteArray>> m_odpowiedzi;
    QHash<QTcpSocket*, QByteArray> m_bufory;
    QStringList m_zadania;
};

} // namespace k7test
