#include "data/KopiaBazy.h"

#include "platform/system/Exception.h"
#include "platform/widgets/MessageService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString PrefiksArchiwum = QStringLiteral("Kalvento 7-");
const QString PlikBlokadyArchiwum = QStringLiteral(".w-uzyciu");

QByteArray sciezka(const QString& plik)
{
    return QFile::encodeName(plik);
}

[[noreturn]] void blad(const QString& co, const QString& plik, int kod)
{
    throw k7::EInOutError(
        QStringLiteral("%1 %2: %3")
            .arg(co, QDir::toNativeSeparators(plik), QString::fromLocal8Bit(std::strerror(kod))));
}

// A descriptor closed on every path, and never inherited by a program started meanwhile.
struct Deskryptor
{
    int fd = -1;
    Deskryptor(const QString& plik, int flagi, mode_t tryb = 0)
        : fd(::open(sciezka(plik).constData(), flagi | O_CLOEXEC, tryb))
    {
    }
    ~Deskryptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The folder's entry of a file just made or renamed reaches the disk with it.
void zapiszFolder(const QString& plik)
{
    Deskryptor d(QFileInfo(plik).absolutePath(), O_RDONLY | O_DIRECTORY);
    if (d.fd >= 0)
        ::fsync(d.fd);
}

} // namespace

QString KopiaDoAktualizacji(const QString& baza)
{
    return baza + QStringLiteral(".aktualizacja");
}

void UtworzKopieDoAktualizacji(const QString& baza)
{
    const QString kopia = KopiaDoAktualizacji(baza);
    Deskryptor z(baza, O_RDONLY);
    struct stat s
    {
    };
    if (z.fd < 0 || ::fstat(z.fd, &s) != 0)
        blad(QStringLiteral("Nie można odczytać pliku"), baza, errno);
    ::unlink(sciezka(kopia).constData());
    Deskryptor c(kopia, O_WRONLY | O_CREAT | O_EXCL, s.st_mode & 07777);
    if (c.fd < 0)
        blad(QStringLiteral("Nie można utworzyć pliku"), kopia, errno);
    const auto porzuc = [&](const QString& co, int kod) {
        ::unlink(sciezka(kopia).constData());
        blad(co, kopia, kod);
    };
    // The kernel copies without a pass through this process where it can; plain reads and writes else.
    off_t zostalo = s.st_size;
    bool jadro = true;
    QByteArray bufor;
    while (zostalo > 0) {
        ssize_t n = -1;
        if (jadro) {
            n = ::copy_file_range(z.fd, nullptr, c.fd, nullptr, size_t(std::min<off_t>(zostalo, 1 << 30)), 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                jadro = false;
                continue;
            }
        } else {
            if (bufor.isEmpty())
                bufor.resize(1 << 20);
            const ssize_t r = ::read(z.fd, bufor.data(), size_t(bufor.size()));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0) {
                n = r;
            } else {
                for (ssize_t w = 0; w < r;) {
                    const ssize_t k = ::write(c.fd, bufor.constData() + w, size_t(r - w));
                    if (k < 0 && errno == EINTR)
                        continue;
                    if (k < 0)
                        porzuc(QStringLiteral("Nie można zapisać pliku"), errno);
                    w += k;
                }
                n = r;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            porzuc(QStringLiteral("Nie można zapisać pliku"), errno);
        if (n == 0)
            porzuc(QStringLiteral("Plik skrócił się podczas kopiowania:"), EIO);
        zostalo -= n;
    }
    if (::fsync(c.fd) != 0)
        porzuc(QStringLiteral("Nie można zapisać pliku"), errno);
    zapiszFolder(kopia);
}

void UmiescKopieAktualizacji(const QString& baza)
{
    const QString kopia = KopiaDoAktualizacji(baza);
    {
        // The engine wrote the copy with forced writes or without: all of it is on the disk before the
        // rename makes it the database.
        Deskryptor c(kopia, O_RDWR);
        if (c.fd < 0 || ::fsync(c.fd) != 0)
            blad(QStringLiteral("Nie można zapisać pliku"), kopia, errno);
    }
    if (std::rename(sciezka(kopia).constData(), sciezka(baza).constData()) != 0)
        blad(QStringLiteral("Nie można zastąpić pliku"), baza, errno);
    zapiszFolder(baza);
}

QString TozsamoscPliku(const QString& plik)
{
    struct stat s
    {
    };
    if (::stat(sciezka(plik).constData(), &s) != 0)
        return QString();
    return QStringLiteral("%1:%2").arg(quint64(s.st_dev)).arg(quint64(s.st_ino));
}

bool PlikOtwartyWProcesie(const QString& plik)
{
    const QString szukany = TozsamoscPliku(plik);
    if (szukany.isEmpty())
        return false;
    const QDir fd(QStringLiteral("/proc/self/fd"));
    for (const QString& n : fd.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (TozsamoscPliku(fd.filePath(n)) == szukany)
            return true;
    return false;
}

QString KopiaPrzedPrzywroceniem(const QString& baza)
{
    return baza + QStringLiteral(".przed-przywroceniem");
}

QString WzorzecFolderuPrzywracania(const QString& folderBazy)
{
    return QDir(folderBazy).filePath(QStringLiteral(".przywracanie-XXXXXX"));
}

QString WzorzecFolderuArchiwum()
{
    return QDir(QDir::tempPath()).filePath(PrefiksArchiwum + QStringLiteral("XXXXXX"));
}

struct TFolderArchiwumWUzyciu::Dane
{
    explicit Dane(const QString& plik) : blokada(plik) {}
    QLockFile blokada;
};

TFolderArchiwumWUzyciu::TFolderArchiwumWUzyciu(const QString& folder)
    : m_d(std::make_unique<Dane>(QDir(folder).filePath(PlikBlokadyArchiwum)))
{
    m_d->blokada.tryLock(0);
}

TFolderArchiwumWUzyciu::~TFolderArchiwumWUzyciu() = default;

void UsunPozostalosciPrzywracania(const QString& folderBazy)
{
    const QDir d(folderBazy);
    for (const QString& n : d.entryList({QStringLiteral(".przywracanie-*")},
                                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        QDir(d.filePath(n)).removeRecursively();
}

void UsunPozostalosciArchiwizacji()
{
    const QDir tmp(QDir::tempPath());
    const QDateTime dawno = QDateTime::currentDateTimeUtc().addSecs(-10 * 60);
    for (const QFileInfo& fi : tmp.entryInfoList({PrefiksArchiwum + QLatin1Char('*')},
                                                 QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // Other users' folders are theirs; the system would not let us remove them anyway.
        if (fi.ownerId() != ::getuid())
            continue;
        const QString plikBlokady = QDir(fi.filePath()).filePath(PlikBlokadyArchiwum);
        if (!QFileInfo::exists(plikBlokady)) {
            // Made before its lock was taken (or by an older version): stale once it is not new.
            if (fi.lastModified().toUTC() < dawno)
                QDir(fi.filePath()).removeRecursively();
            continue;
        }
        QLockFile blokada(plikBlokady);
        blokada.setStaleLockTime(0); // only a dead owner frees it, never the age of a long run
        if (!blokada.tryLock(0))
            continue;
        blokada.unlock();
        QDir(fi.filePath()).removeRecursively();
    }
}

bool ZaproponujPrzywrocenieKopii(const QString& baza)
{
    const QString kopia = KopiaPrzedPrzywroceniem(baza);
    if (QFileInfo::exists(baza) || !QFileInfo(kopia).isFile())
        return true;
    const auto odpowiedz = k7::messageBox(
        QStringLiteral("Uwaga!"),
        QStringLiteral("Brak pliku bazy danych %1.\n"
                       "Przywracanie bazy danych z archiwum zostało przerwane, a poprzednia baza danych "
                       "jest zachowana w pliku %2.\n"
                       "Czy przywrócić poprzednią bazę danych?\n"
                       "(Nie: program zostanie zamknięty, plik pozostanie bez zmian.)")
            .arg(QDir::toNativeSeparators(baza), QDir::toNativeSeparators(kopia)),
        k7::MessageIcon::Warning, k7::MessageButton::Yes | k7::MessageButton::No);
    if (odpowiedz != k7::MessageButton::Yes)
        return false;
    if (QFile::rename(kopia, baza))
        return true;
    k7::messageBox(QStringLiteral("Błąd!"),
                   QStringLiteral("Nie można przywrócić pliku %1.").arg(QDir::toNativeSeparators(kopia)),
                   k7::MessageIcon::Error, k7::MessageButton::Ok);
    return false;
}
