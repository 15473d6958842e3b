#include "data/KopiaBazy.h"

#include "platform/widgets/MessageService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <unistd.h>

namespace {

const QString PrefiksArchiwum = QStringLiteral("Kalvento 7-");
const QString PlikBlokadyArchiwum = QStringLiteral(".w-uzyciu");

} // namespace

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
