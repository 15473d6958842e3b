#pragma once

// A disk of little room for the tests of a full disk: a tmpfs of a given size mounted over a folder (where
// this account may mount one: root), and a file that takes its last byte.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace k7test {

// A tmpfs of `bajty` over `folder` for the life of the object; not mounted when this account may not.
struct MalyDysk
{
    QString folder;
    bool zamontowany = false;
    MalyDysk(const QString& f, qint64 bajty) : folder(f)
    {
        const QByteArray opcje = "size=" + QByteArray::number(bajty);
        zamontowany =
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, opcje.constData()) == 0;
    }
    ~MalyDysk()
    {
        if (zamontowany)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
    MalyDysk(const MalyDysk&) = delete;
    MalyDysk& operator=(const MalyDysk&) = delete;
};

// Fills the disk of the file's folder to its last byte with that file, for the life of the object.
struct Balast
{
    QString plik;
    explicit Balast(const QString& p) : plik(p)
    {
        const int fd =
            ::open(QFile::encodeName(plik).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << std::strerror(errno);
        const QByteArray blok(1 << 16, 'x');
        for (qsizetype n = blok.size(); n > 0; n /= 4)
            while (::write(fd, blok.constData(), size_t(n)) > 0) {
            }
        ::close(fd);
    }
    ~Balast() { QFile::remove(plik); }
    Balast(const Balast&) = delete;
    Balast& operator=(const Balast&) = delete;
};

} // namespace k7test
