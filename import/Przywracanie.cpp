#include "import/Przywracanie.h"

#include "platform/dataset/Connection.h"
#include "platform/system/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QString NazwaCzlonu(TWersjaArchiwum w)
{
    return w == TWersjaArchiwum::V7 ? QStringLiteral("db/Kalvento7.fdb") : QStringLiteral("db/Kalvento6.fdb");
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

    // 2. Only that member, into a folder of our own beside the database (the same file system, so
    // that the final rename cannot leave half a file).
    QTemporaryDir tymczasowy(QDir(folderBazy).filePath(QStringLiteral(".przywracanie-XXXXXX")));
    if (!tymczasowy.isValid())
        return Porazka(blad, QStringLiteral("Nie można utworzyć folderu tymczasowego."));
    const k7::RunResult wypakuj =
        l.run(unzip,
              {QStringLiteral("-o"), QStringLiteral("-qq"), QFileInfo(archiwum).absoluteFilePath(),
               WzorzecCzlonu(czlon), QStringLiteral("-d"), tymczasowy.path()},
              folderBazy, 30 * 60 * 1000);
    if (!wypakuj.ok())
        return Porazka(blad, QStringLiteral("Archiwum jest uszkodzone: nie można z niego odczytać pliku %1.")
                                 .arg(NazwaCzlonu(wersja)));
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

    // 4. The new file takes the live file's place; the old one goes only once the new one is there.
    const QString stara = baza + QStringLiteral(".przed-przywroceniem");
    QFile::remove(stara);
    const bool bylaBaza = QFileInfo::exists(baza);
    if (bylaBaza && !QFile::rename(baza, stara))
        return Porazka(blad, QStringLiteral("Nie można zastąpić pliku bazy danych (jest używany?)."));
    if (!QFile::rename(fi.absoluteFilePath(), baza)) {
        if (bylaBaza)
            QFile::rename(stara, baza);
        return Porazka(blad, QStringLiteral("Nie można zapisać pliku bazy danych."));
    }
    QFile::setPermissions(baza, QFile::ReadOwner | QFile::WriteOwner);
    if (bylaBaza)
        QFile::remove(stara);
    return true;
}
