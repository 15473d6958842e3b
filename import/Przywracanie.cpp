#include "import/Przywracanie.h"

#include "data/KopiaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/system/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString NazwaCzlonu(TWersjaArchiwum w)
{
    return w == TWersjaArchiwum::V7 ? QStringLiteral("db/Kalvento7.fdb") : QStringLiteral("db/Kalvento6.fdb");
}

// Free bytes for an unprivileged writer in the folder's file system, -1 when unknown. statvfs asks the
// file system itself; the mount table (which QStorageInfo reads) is not the process's own in a chroot
// or a container, and there it gave no answer at all.
qint64 WolneMiejsce(const QString& folder)
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(folder).constData(), &s) != 0)
        return -1;
    return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
}

bool Porazka(QString* blad, const QString& tekst)
{
    if (blad)
        *blad = tekst;
    return false;
}

// unzip reads its member arguments as patterns: every character that is special there, and a
// backslash (a folder separator in archives made on Windows), matches as itself through "?".
QString WzorzecCzlonu(const QString& czlon)
{
    QString w;
    for (QChar c : czlon)
        w += (c == QLatin1Char('\\') || c == QLatin1Char('[') || c == QLatin1Char(']') ||
              c == QLatin1Char('*') || c == QLatin1Char('?'))
                 ? QStringLiteral("?")
                 : QString(c);
    return w;
}

// The member's size as the archive states it; -1 when the listing does not say.
qint64 RozmiarCzlonu(const QString& unzip, const QString& archiwum, const QString& czlon,
                     const QString& folder)
{
    const k7::RunResult r = k7::Launcher::instance().run(
        unzip, {QStringLiteral("-l"), archiwum, WzorzecCzlonu(czlon)}, folder, 60000);
    if (r.status != k7::RunResult::Status::Finished)
        return -1;
    // "  Length  Date  Time  Name", a rule, then one line per member starting with its length.
    bool wLiscie = false;
    for (const QByteArray& linia : r.standardOutput.split('\n')) {
        if (linia.startsWith("---")) {
            if (wLiscie)
                break;
            wLiscie = true;
            continue;
        }
        if (!wLiscie)
            continue;
        bool ok = false;
        const qint64 n = linia.simplified().split(' ').value(0).toLongLong(&ok);
        if (ok)
            return n;
    }
    return -1;
}

// For the tests: K7_PRZYWRACANIE_STOP=<n> ends the process at step n of the replacement, at once and
// without any clean-up, as a power cut or a kill would.
void Krok(int n)
{
    if (qEnvironmentVariableIntValue("K7_PRZYWRACANIE_STOP") == n)
        std::raise(SIGKILL);
}

} // namespace

QString ProgramRozpakowujacy()
{
    const QFileInfo wlasny(QCoreApplication::applicationDirPath() + QStringLiteral("/unzip"));
    if (wlasny.isFile() && wlasny.isExecutable())
        return wlasny.absoluteFilePath();
    return QStringLiteral("unzip");
}

QString CzlonBazy(const QStringList& czlony, TWersjaArchiwum wersja)
{
    const QString szukany = NazwaCzlonu(wersja);
    for (const QString& c : czlony) {
        QString n = c;
        n.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (n.compare(szukany, Qt::CaseInsensitive) == 0)
            return c;
    }
    return {};
}

bool PrzywrocArchiwum(const QString& archiwum, TWersjaArchiwum wersja, const QString& folderProgramu,
                      QString* blad)
{
    if (!QFileInfo(archiwum).isFile())
        return Porazka(blad, QStringLiteral("Nie znaleziono pliku archiwum."));
    const QString folderBazy = QDir(folderProgramu).filePath(QStringLiteral("db"));
    if (!QDir().mkpath(folderBazy))
        return Porazka(blad, QStringLiteral("Nie można utworzyć folderu bazy danych."));
    const QString baza = QDir(folderBazy).filePath(QStringLiteral("Kalvento7.fdb"));
    // The caller holds the folder's lock: a working folder found now is left by a restore that was cut
    // short, a full copy of somebody's data that nothing else would ever remove.
    UsunPozostalosciPrzywracania(folderBazy);
    UsunPozostalosciArchiwizacji();
    const QString unzip = ProgramRozpakowujacy();
    k7::Launcher& l = k7::Launcher::instance();

    // 1. What the archive holds.
    const k7::RunResult lista =
        l.run(unzip, {QStringLiteral("-Z1"), QFileInfo(archiwum).absoluteFilePath()}, folderBazy, 60000);
    if (lista.status == k7::RunResult::Status::FailedToStart)
        return Porazka(blad, QStringLiteral("Nie można uruchomić programu unzip."));
    if (!lista.ok())
        return Porazka(blad, QStringLiteral("Plik nie jest archiwum ZIP albo jest uszkodzony."));
    const QStringList czlony =
        QString::fromUtf8(lista.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString czlon = CzlonBazy(czlony, wersja);
    if (czlon.isEmpty())
        return Porazka(blad, QStringLiteral("Archiwum nie zawiera pliku %1.").arg(NazwaCzlonu(wersja)));

    // A member that cannot fit beside the database is refused before a byte of it is written.
    const qint64 rozmiar = RozmiarCzlonu(unzip, QFileInfo(archiwum).absoluteFilePath(), czlon, folderBazy);
    const qint64 wolne = WolneMiejsce(folderBazy);
    if (rozmiar > 0 && wolne >= 0 && rozmiar > wolne)
        return Porazka(blad,
                       QStringLiteral("Za mało miejsca na dysku: plik %1 z archiwum zajmuje %2 MB, a wolne "
                                      "jest %3 MB.")
                           .arg(NazwaCzlonu(wersja))
                           .arg((rozmiar + (1 << 20) - 1) >> 20)
                           .arg(wolne >> 20));

    // 2. Only that member, into a folder of our own beside the database (the same file system, so
    // that the final rename cannot leave half a file).
    QTemporaryDir tymczasowy(WzorzecFolderuPrzywracania(folderBazy));
    if (!tymczasowy.isValid())
        return Porazka(blad, QStringLiteral("Nie można utworzyć folderu tymczasowego."));
    const k7::RunResult wypakuj =
        l.run(unzip,
              {QStringLiteral("-o"), QStringLiteral("-qq"), QFileInfo(archiwum).absoluteFilePath(),
               WzorzecCzlonu(czlon), QStringLiteral("-d"), tymczasowy.path()},
              folderBazy, 30 * 60 * 1000);
    // Exit status 1 is a warning (an archive made on Windows, with "\" as its separator, gives it for
    // a member extracted whole): the checks below decide whether the file is good.
    if (wypakuj.status != k7::RunResult::Status::Finished || (wypakuj.exitCode != 0 && wypakuj.exitCode != 1))
        return Porazka(blad, QStringLiteral("Archiwum jest uszkodzone: nie można z niego odczytać pliku %1.")
                                 .arg(NazwaCzlonu(wersja)));
    Krok(1);
    QString plik;
    for (const QString& kandydat : {czlon, QString(czlon).replace(QLatin1Char('\\'), QLatin1Char('/'))}) {
        const QFileInfo fi(QDir(tymczasowy.path()).filePath(kandydat));
        if (fi.exists() || fi.isSymLink()) {
            plik = fi.filePath();
            break;
        }
    }
    const QFileInfo fi(plik);
    if (plik.isEmpty() || fi.isSymLink() || !fi.isFile() ||
        !fi.canonicalFilePath().startsWith(QFileInfo(tymczasowy.path()).canonicalFilePath() +
                                           QLatin1Char('/')))
        return Porazka(
            blad, QStringLiteral("Plik %1 w archiwum nie jest zwykłym plikiem.").arg(NazwaCzlonu(wersja)));
    if (fi.size() == 0)
        return Porazka(blad, QStringLiteral("Plik %1 w archiwum jest pusty.").arg(NazwaCzlonu(wersja)));

    // 3. It must open as a database.
    try {
        k7::db::Connection test(fi.absoluteFilePath());
        test.open();
        test.selectValue(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        test.close();
    } catch (const std::exception&) {
        return Porazka(
            blad,
            QStringLiteral("Plik %1 w archiwum nie jest bazą danych programu.").arg(NazwaCzlonu(wersja)));
    }

    // 4. The new file replaces the live one in one step (a rename over it), so that there is a
    // database under its name at every moment. Until then the old file is kept under the copy's name as
    // a second name of the same file; where the file system has no hard links it is moved there, and a
    // start that finds the copy but no database offers to put it back.
    const QString stara = KopiaPrzedPrzywroceniem(baza);
    const bool bylaBaza = QFileInfo::exists(baza);
    bool przeniesiona = false;
    if (bylaBaza) {
        // An older copy: the live file holds the data now.
        QFile::remove(stara);
        if (::link(QFile::encodeName(baza).constData(), QFile::encodeName(stara).constData()) != 0) {
            if (!QFile::rename(baza, stara))
                return Porazka(blad, QStringLiteral("Nie można zastąpić pliku bazy danych (jest używany?)."));
            przeniesiona = true;
        }
    }
    Krok(2);
    if (std::rename(QFile::encodeName(fi.absoluteFilePath()).constData(),
                    QFile::encodeName(baza).constData()) != 0) {
        if (przeniesiona)
            QFile::rename(stara, baza);
        else if (bylaBaza)
            QFile::remove(stara);
        return Porazka(blad, QStringLiteral("Nie można zapisać pliku bazy danych."));
    }
    Krok(3);
    QFile::setPermissions(baza, QFile::ReadOwner | QFile::WriteOwner);
    if (bylaBaza)
        QFile::remove(stara);
    Krok(4);
    return true;
}
