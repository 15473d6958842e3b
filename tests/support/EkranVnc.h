#pragma once

// The screen of a Qt program started with QT_QPA_PLATFORM=vnc:port=N, reached as a person at a remote
// screen reaches it: what it shows, and clicks and keys sent to it. Lets a test drive a real program in
// a process of its own through its windows, with no hook in the program.

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QThread>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace k7test {

class EkranVnc
{
public:
    EkranVnc() = default;
    ~EkranVnc()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    EkranVnc(const EkranVnc&) = delete;
    EkranVnc& operator=(const EkranVnc&) = delete;

    // A free port on this machine to give the program.
    static quint16 wolnyPort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        quint16 port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    // Connects once the program listens; false when it did not within ms.
    bool polacz(quint16 port, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
                return powitanie();
            ::close(m_fd);
            m_fd = -1;
            QThread::msleep(100);
        }
        return false;
    }

    // The whole screen as it is now; a null image when the program has gone.
    QImage obraz()
    {
        QByteArray prosba(10, '\0');
        prosba[0] = 3; // full update, not incremental
        zapisz16(prosba, 6, quint16(m_szerokosc));
        zapisz16(prosba, 8, quint16(m_wysokosc));
        if (!wyslij(prosba))
            return {};
        QImage obraz(m_szerokosc, m_wysokosc, QImage::Format_RGB32);
        for (;;) {
            QByteArray typ;
            if (!czytaj(1, typ))
                return {};
            if (typ[0] == 2) // bell
                continue;
            if (typ[0] == 3) { // the clipboard
                QByteArray n, tekst;
                if (!czytaj(7, n) || !czytaj(int(odczytaj32(n, 3)), tekst))
                    return {};
                continue;
            }
            QByteArray naglowek;
            if (typ[0] != 0 || !czytaj(3, naglowek))
                return {};
            for (int r = odczytaj16(naglowek, 1); r > 0; --r) {
                QByteArray prostokat;
                if (!czytaj(12, prostokat) || odczytaj32(prostokat, 8) != 0)
                    return {};
                const int x = odczytaj16(prostokat, 0), y = odczytaj16(prostokat, 2);
                const int w = odczytaj16(prostokat, 4), h = odczytaj16(prostokat, 6);
                QByteArray piksele;
                if (!czytaj(w * h * 4, piksele))
                    return {};
                // Little-endian 0x00RRGGBB, as the pixel format asked below: the image's own layout.
                for (int i = 0; i < h; ++i)
                    std::memcpy(obraz.scanLine(y + i) + x * 4, piksele.constData() + i * w * 4,
                                size_t(w) * 4);
            }
            return obraz;
        }
    }

    // A click of the left button at the point of the screen.
    bool klik(QPoint p) { return wskaznik(p, 0) && wskaznik(p, 1) && wskaznik(p, 0); }

    // A key pressed and released (an X keysym: the character itself for printable ASCII).
    bool klawisz(quint32 keysym) { return klawiszStan(keysym, true) && klawiszStan(keysym, false); }
    bool pisz(const QString& tekst)
    {
        for (QChar c : tekst)
            if (!klawisz(c.unicode()))
                return false;
        return true;
    }
    static constexpr quint32 Enter = 0xff0d, Tab = 0xff09, Spacja = 0x20;

    // Waits until the screen differs from `przed` in more than a few pixels (a window opened or closed,
    // not a blinking cursor) and then stays so for half a second; the screen then, or a null image at the
    // deadline or when the program has gone.
    QImage czekajNaZmiane(const QImage& przed, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        QImage zmieniony;
        while (t.elapsed() < ms) {
            QImage teraz = obraz();
            if (teraz.isNull())
                return {};
            if (zmieniony.isNull()) {
                if (inne(teraz, przed))
                    zmieniony = teraz;
            } else if (!inne(teraz, zmieniony)) {
                return teraz;
            } else {
                zmieniony = teraz;
            }
            QThread::msleep(zmieniony.isNull() ? 100 : 500);
        }
        return {};
    }

    // Whether the program closed the screen (it ended) within ms.
    bool zamkniety(int ms)
    {
        pollfd p{m_fd, POLLIN, 0};
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (::poll(&p, 1, 100) > 0) {
                char c[4096];
                if (::recv(m_fd, c, sizeof c, 0) <= 0)
                    return true;
            }
        }
        return false;
    }

private:
    bool powitanie()
    {
        QByteArray wersja, bezpieczenstwo, init, nazwa;
        if (!czytaj(12, wersja) || !wersja.startsWith("RFB ") || !wyslij("RFB 003.003\n") ||
            !czytaj(4, bezpieczenstwo) || odczytaj32(bezpieczenstwo, 0) != 1 ||
            !wyslij(QByteArray(1, '\1')) || !czytaj(24, init) || !czytaj(int(odczytaj32(init, 20)), nazwa))
            return false;
        m_szerokosc = odczytaj16(init, 0);
        m_wysokosc = odczytaj16(init, 2);
        // 32 bits a pixel, little-endian true colour, red at bit 16: QImage::Format_RGB32.
        const char format[] = {0, 0,         0, 0,         32, 24, 0, 1, 0, char(255),
                               0, char(255), 0, char(255), 16, 8,  0, 0, 0, 0};
        // Raw pixels only.
        const char kodowania[] = {2, 0, 0, 1, 0, 0, 0, 0};
        return wyslij(QByteArray(format, sizeof format)) && wyslij(QByteArray(kodowania, sizeof kodowania));
    }

    bool wskaznik(QPoint p, int przyciski)
    {
        QByteArray m(6, '\0');
        m[0] = 5;
        m[1] = char(przyciski);
        zapisz16(m, 2, quint16(p.x()));
        zapisz16(m, 4, quint16(p.y()));
        const bool ok = wyslij(m);
        QThread::msleep(50);
        return ok;
    }

    bool klawiszStan(quint32 keysym, bool wcisniety)
    {
        QByteArray m(8, '\0');
        m[0] = 4;
        m[1] = wcisniety ? 1 : 0;
        zapisz16(m, 4, quint16(keysym >> 16));
        zapisz16(m, 6, quint16(keysym & 0xffff));
        const bool ok = wyslij(m);
        QThread::msleep(20);
        return ok;
    }

    bool wyslij(const QByteArray& b)
    {
        qsizetype wyslane = 0;
        while (wyslane < b.size()) {
            const ssize_t n = ::send(m_fd, b.constData() + wyslane, size_t(b.size() - wyslane), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            wyslane += n;
        }
        return true;
    }

    // Exactly n bytes, within ten seconds.
    bool czytaj(int n, QByteArray& b)
    {
        b.resize(n);
        int przeczytane = 0;
        pollfd p{m_fd, POLLIN, 0};
        while (przeczytane < n) {
            if (::poll(&p, 1, 10000) <= 0)
                return false;
            const ssize_t k = ::recv(m_fd, b.data() + przeczytane, size_t(n - przeczytane), 0);
            if (k <= 0)
                return false;
            przeczytane += int(k);
        }
        return true;
    }

    static bool inne(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return true;
        int n = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* x = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* z = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int i = 0; i < a.width(); ++i)
                n += (x[i] & 0xffffff) != (z[i] & 0xffffff);
        }
        return n > 500;
    }

    static int odczytaj16(const QByteArray& b, int i) { return (quint8(b[i]) << 8) | quint8(b[i + 1]); }
    static quint32 odczytaj32(const QByteArray& b, int i)
    {
        return (quint32(odczytaj16(b, i)) << 16) | quint32(odczytaj16(b, i + 2));
    }
    static void zapisz16(QByteArray& b, int i, quint16 v)
    {
        b[i] = char(v >> 8);
        b[i + 1] = char(v & 0xff);
    }

    int m_fd = -1;
    int m_szerokosc = 0, m_wysokosc = 0;
};

} // namespace k7test
