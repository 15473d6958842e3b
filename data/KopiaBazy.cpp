#include "data/KopiaBazy.h"

#include "platform/system/Exception.h"
#include "platform/widgets/MessageService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <ibase.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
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

QString PlikBazyWlasciwy(const QString& baza)
{
    char* wlasciwy = ::realpath(sciezka(baza).constData(), nullptr);
    if (!wlasciwy)
        return baza;
    const QString plik = QFile::decodeName(wlasciwy);
    std::free(wlasciwy);
    return plik;
}

QString KopiaDoAktualizacji(const QString& baza)
{
    return PlikBazyWlasciwy(baza) + QStringLiteral(".aktualizacja");
}

qint64 WolneMiejsceNaDysku(const QString& sciezkaNaDysku)
{
    struct statvfs s
    {
    };
    if (::statvfs(sciezka(sciezkaNaDysku).constData(), &s) != 0)
        return -1;
    return qint64(s.f_bavail) * qint64(s.f_frsize);
}

QString TekstRozmiaru(qint64 bajty)
{
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    const double mb = double(std::max<qint64>(bajty, 0)) / (1024.0 * 1024.0);
    if (mb >= 1024.0)
        return pl.toString(mb / 1024.0, 'f', 1) + QStringLiteral(" GB");
    return pl.toString(mb, 'f', 1) + QStringLiteral(" MB");
}

namespace {

QString nazwaKonta()
{
    const passwd* p = ::getpwuid(::geteuid());
    return p && p->pw_name ? QString::fromLocal8Bit(p->pw_name) : QString::number(::geteuid());
}

QString powodSystemu(int kod)
{
    return QString::fromLocal8Bit(std::strerror(kod));
}

[[noreturn]] void brakMiejsca(const QString& folder, qint64 potrzeba, int kod)
{
    throw EBrakKopii(QStringLiteral("Brak miejsca na dysku na kopię bazy danych do aktualizacji: potrzeba "
                                    "%1, wolne %2 (folder %3).\nPowód podany przez system: %4.")
                         .arg(TekstRozmiaru(potrzeba), TekstRozmiaru(WolneMiejsceNaDysku(folder)),
                              QDir::toNativeSeparators(folder), powodSystemu(kod)));
}

[[noreturn]] void brakPrawa(const QString& folder, int kod)
{
    throw EBrakKopii(
        QStringLiteral("Konto „%1” nie może tworzyć plików w folderze %2, a kopia bazy danych do "
                       "aktualizacji powstaje obok niej.\nPowód podany przez system: %3.")
            .arg(nazwaKonta(), QDir::toNativeSeparators(folder), powodSystemu(kod)));
}

bool brakMiejscaKod(int kod)
{
    return kod == ENOSPC || kod == EDQUOT || kod == EFBIG;
}

bool brakPrawaKod(int kod)
{
    return kod == EACCES || kod == EPERM || kod == EROFS;
}

// The extended attributes of the original (ACLs are among them: system.posix_acl_access) on the copy. One
// the filesystem or this account cannot set (trusted.*, a security label) is left: it is not the user's.
void kopiujAtrybuty(int z, int c)
{
    ssize_t dlugosc = ::flistxattr(z, nullptr, 0);
    if (dlugosc <= 0)
        return;
    QByteArray nazwy(int(dlugosc), '\0');
    dlugosc = ::flistxattr(z, nazwy.data(), size_t(nazwy.size()));
    if (dlugosc <= 0)
        return;
    for (const QByteArray& nazwa : nazwy.left(int(dlugosc)).split('\0')) {
        if (nazwa.isEmpty())
            continue;
        const ssize_t n = ::fgetxattr(z, nazwa.constData(), nullptr, 0);
        if (n < 0)
            continue;
        QByteArray wartosc(int(n), '\0');
        const ssize_t m = ::fgetxattr(z, nazwa.constData(), wartosc.data(), size_t(wartosc.size()));
        if (m < 0)
            continue;
        ::fsetxattr(c, nazwa.constData(), wartosc.constData(), size_t(m), 0);
    }
}

// The copy's owner, group and mode as the original's. The owner only root may give; the group any of this
// account's groups. The mode last: a change of owner clears the set-id bits, and the umask had its say at
// the creation.
void kopiujWlasciciela(int c, const struct stat& s)
{
    if (::fchown(c, s.st_uid, s.st_gid) == 0)
        return;
    if (::fchown(c, uid_t(-1), s.st_gid) != 0) {
        // Not a group of this account: the copy keeps this account's group.
    }
}

} // namespace

namespace {

// A copy of the database file `plik` at `kopia` that keeps what the user set on it; see
// UtworzKopieDoAktualizacji.
void kopiujPlikBazy(const QString& plik, const QString& kopia)
{
    const QString folder = QFileInfo(plik).absolutePath();
    Deskryptor z(plik, O_RDONLY);
    struct stat s
    {
    };
    if (z.fd < 0 || ::fstat(z.fd, &s) != 0)
        throw EBrakKopii(QStringLiteral("Nie można odczytać pliku %1.\nPowód podany przez system: %2.")
                             .arg(QDir::toNativeSeparators(plik), powodSystemu(errno)));
    ::unlink(sciezka(kopia).constData());
    if (::access(sciezka(folder).constData(), W_OK | X_OK) != 0)
        brakPrawa(folder, errno);
    // The copy, and room for what the steps add to it.
    const qint64 potrzeba = qint64(s.st_size) + qint64(s.st_size) / 4;
    const qint64 wolne = WolneMiejsceNaDysku(folder);
    if (wolne >= 0 && wolne < potrzeba)
        brakMiejsca(folder, potrzeba, ENOSPC);
    // Only this account reads the copy until it carries the original's owner and mode.
    Deskryptor c(kopia, O_WRONLY | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (c.fd < 0) {
        const int kod = errno;
        if (brakPrawaKod(kod))
            brakPrawa(folder, kod);
        if (brakMiejscaKod(kod))
            brakMiejsca(folder, potrzeba, kod);
        throw EBrakKopii(QStringLiteral("Nie można utworzyć pliku %1.\nPowód podany przez system: %2.")
                             .arg(QDir::toNativeSeparators(kopia), powodSystemu(kod)));
    }
    const auto porzuc = [&](int kod) {
        ::unlink(sciezka(kopia).constData());
        if (brakMiejscaKod(kod))
            brakMiejsca(folder, potrzeba, kod);
        if (brakPrawaKod(kod))
            brakPrawa(folder, kod);
        throw EBrakKopii(QStringLiteral("Nie można zapisać pliku %1.\nPowód podany przez system: %2.")
                             .arg(QDir::toNativeSeparators(kopia), powodSystemu(kod)));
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
                        porzuc(errno);
                    w += k;
                }
                n = r;
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            porzuc(errno);
        if (n == 0)
            porzuc(EIO); // the file grew shorter while it was copied
        zostalo -= n;
    }
    kopiujAtrybuty(z.fd, c.fd);
    kopiujWlasciciela(c.fd, s);
    if (::fchmod(c.fd, s.st_mode & 07777) != 0)
        porzuc(errno);
    if (::fsync(c.fd) != 0)
        porzuc(errno);
    zapiszFolder(kopia);
}

} // namespace

void UtworzKopieDoAktualizacji(const QString& baza)
{
    kopiujPlikBazy(PlikBazyWlasciwy(baza), KopiaDoAktualizacji(baza));
}

QString KopiaZapasowaAktualizacji(const QString& baza)
{
    return PlikBazyWlasciwy(baza) + QStringLiteral(".przed-aktualizacja");
}

void UtworzKopieZapasowaAktualizacji(const QString& baza)
{
    // Made under a name of its own and renamed: a backup already there is replaced only by a whole one.
    const QString kopia = KopiaZapasowaAktualizacji(baza);
    const QString robocza = kopia + QStringLiteral(".tworzona");
    kopiujPlikBazy(PlikBazyWlasciwy(baza), robocza);
    if (std::rename(sciezka(robocza).constData(), sciezka(kopia).constData()) != 0) {
        const int kod = errno;
        ::unlink(sciezka(robocza).constData());
        throw EBrakKopii(QStringLiteral("Nie można utworzyć pliku %1.\nPowód podany przez system: %2.")
                             .arg(QDir::toNativeSeparators(kopia), powodSystemu(kod)));
    }
    zapiszFolder(kopia);
}

int LiczbaNazwPliku(const QString& baza)
{
    struct stat s
    {
    };
    if (::stat(sciezka(PlikBazyWlasciwy(baza)).constData(), &s) != 0)
        return 0;
    return int(s.st_nlink);
}

void DopasujDoBazy(int fd, const QString& baza)
{
    struct stat s
    {
    };
    if (fd < 0 || !baza.startsWith(QLatin1Char('/')) ||
        ::stat(sciezka(PlikBazyWlasciwy(baza)).constData(), &s) != 0 || !S_ISREG(s.st_mode))
        return;
    mode_t tryb = s.st_mode & 0666;
    struct stat w
    {
    };
    // Not a group of this account: the file keeps this account's group, which gets nothing.
    if (::fchown(fd, uid_t(-1), s.st_gid) != 0 && (::fstat(fd, &w) != 0 || w.st_gid != s.st_gid))
        tryb &= ~mode_t(0060);
    ::fchmod(fd, tryb);
}

void ZamiecKopieAktualizacji(const QString& baza)
{
    const QByteArray plik = sciezka(KopiaDoAktualizacji(baza));
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const QByteArray uzytkownik("SYSDBA");
    dpb.append(char(isc_dpb_user_name));
    dpb.append(char(uzytkownik.size()));
    dpb.append(uzytkownik);
    // The attachment sweeps the file before it is given back: every record's garbage is collected.
    dpb.append(char(isc_dpb_sweep));
    dpb.append(char(1));
    dpb.append(char(isc_dpb_records));
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(plik.size()), plik.constData(), &db, short(dpb.size()),
                            dpb.constData())) {
        QString tekst;
        char bufor[1024];
        const ISC_STATUS* st = status;
        while (fb_interpret(bufor, sizeof bufor, &st))
            tekst += (tekst.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromUtf8(bufor);
        throw k7::EDatabaseError(tekst);
    }
    isc_detach_database(status, &db);
}

void UmiescKopieAktualizacji(const QString& baza)
{
    const QString plik = PlikBazyWlasciwy(baza);
    const QString kopia = KopiaDoAktualizacji(baza);
    {
        // The engine wrote the copy with forced writes or without: all of it is on the disk before the
        // rename makes it the database.
        Deskryptor c(kopia, O_RDWR);
        if (c.fd < 0 || ::fsync(c.fd) != 0)
            blad(QStringLiteral("Nie można zapisać pliku"), kopia, errno);
    }
    if (std::rename(sciezka(kopia).constData(), sciezka(plik).constData()) != 0)
        blad(QStringLiteral("Nie można zastąpić pliku"), plik, errno);
    zapiszFolder(plik);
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
