/*
 * Packs the local database file into a ZIP archive, either on a schedule or on the user's request.
 * ArchiwizujPlikBazy does the work for both: it closes the connections to the file, copies it to a
 * temporary folder, opens them again and runs the archiver on the copy. ArchiwizacjaAutomatyczna
 * decides whether an archive is due and hands over to ArchiwizujBaze, which stores the date that
 * the next decision reads. EksportDanych asks for a file name and leaves that date untouched, so
 * an export does not shift the schedule.
 */
#include "shell/Archiwizacja.h"

#include "common/Util.h"
#include "data/KopiaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Launcher.h"
#include "platform/widgets/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Serves three times: below the program folder it finds the database, below the temporary folder
// it places the copy, and as the archiver's argument it names the entry. It must therefore stay
// relative.
const QString WzglednaSciezkaBazy = QStringLiteral("db/Kalvento7.fdb");

void PokazBladPakowania()
{
    k7::messageBox(QStringLiteral("Uwaga"), QString::fromUtf8(BladPakowania), k7::MessageIcon::Warning,
                   k7::MessageButton::Ok);
}

// The connection works on this very file (not on a server, not on another file).
bool NaPliku(const k7::db::Connection* c, const QString& plik)
{
    // Canonical paths resolve symbolic links, so two spellings of one file compare equal. A
    // missing file has an empty canonical path; the exists test keeps two empty paths from
    // counting as a match.
    const QFileInfo a(c->database());
    return a.exists() && a.canonicalFilePath() == QFileInfo(plik).canonicalFilePath();
}

} // namespace

QString NazwaArchiwum(const QDate& dzien)
{
    return QStringLiteral("dane_Kalvento7_") + dzien.toString(QStringLiteral("yyyy-MM-dd"));
}

QString SciezkaArchiwum(const QString& folder, const QString& nazwa)
{
    // Without a folder the bare name is returned; adding the separator would point to the root
    // directory.
    if (folder.isEmpty())
        return nazwa;
    QString f = folder;
    // A backslash of a stored Windows path becomes "/"; a folder that exists as written (a backslash
    // is an ordinary character of a Linux name) is kept as it is.
    if (!QFileInfo(folder).isDir())
        f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return f.endsWith(QLatin1Char('/')) ? f + nazwa : f + QLatin1Char('/') + nazwa;
}

QString PlikArchiwum(const QString& nazwa)
{
    // Only the last path component is searched for a dot: "/a.b/kopia" becomes "/a.b/kopia.zip",
    // while "kopia.old" stays as it is.
    return QFileInfo(nazwa).fileName().contains(QLatin1Char('.')) ? nazwa : nazwa + QStringLiteral(".zip");
}

bool ArchiwumNalezne(int wybor, const QDate& ostatnie, const QDate& dzis)
{
    // With the last archive on 1 March, the weekly choice compares 7 March with today and is first
    // due on 8 March; the monthly one compares 30 March and is first due on 31 March. The daily
    // choice tests for inequality, so a stored date in the future also counts as due.
    switch (wybor) {
    case 1:
        return ostatnie != dzis;
    case 2:
        return ostatnie.addDays(6) < dzis;
    case 3:
        return ostatnie.addDays(29) < dzis;
    default:
        return false;
    }
}

QString ProgramArchiwizujacy()
{
    const QFileInfo wlasny(KatalogProgramu() + QStringLiteral("zip"));
    // A file named zip that may not be executed is passed over in favour of the plain name.
    if (wlasny.isFile() && wlasny.isExecutable())
        return wlasny.absoluteFilePath();
    return QStringLiteral("zip");
}

bool ArchiwizujPlikBazy(const QString& archiwum, const QList<k7::db::Connection*>& polaczenia, QString* blad)
{
    // Lets each failure exit in one statement; the reason is stored only when the caller passed a
    // place for it.
    auto porazka = [&](const QString& powod) {
        if (blad)
            *blad = powod;
        return false;
    };
    const QString baza = KatalogProgramu() + WzglednaSciezkaBazy;
    if (!QFileInfo(baza).isFile())
        return porazka(QStringLiteral("No database file ") + baza);

    // A full copy of the data: marked as in use, so that after a kill the next start removes it.
    QTemporaryDir kopia(WzorzecFolderuArchiwum());
    // The db subfolder has to exist first, because QFile::copy creates no folders.
    if (!kopia.isValid() || !QDir(kopia.path()).mkpath(QStringLiteral("db")))
        return porazka(QStringLiteral("Cannot make a temporary folder"));
    // Declared after kopia and so destroyed before it: the folder stays marked until just before
    // it is removed.
    const TFolderArchiwumWUzyciu wUzyciu(kopia.path());

    // The embedded engine writes the file only while it has it open: with every connection of ours to
    // it closed, the file is complete and nobody changes it during the copy.
    QList<k7::db::Connection*> zamkniete;
    for (k7::db::Connection* c : polaczenia) {
        // Null entries, closed connections and those on other databases are skipped. Only what is
        // closed here goes on the list, so nothing is opened later that was not open before.
        if (c && c->isConnected() && NaPliku(c, baza)) {
            c->close();
            zamkniete << c;
        }
    }
    // The result is kept rather than acted on at once, so that the connections are opened again
    // even after a failed copy.
    const bool skopiowana = QFile::copy(baza, QDir(kopia.path()).filePath(WzglednaSciezkaBazy));
    QString bladOtwarcia;
    for (k7::db::Connection* c : zamkniete) {
        // Each connection has its own try, so one that fails to open does not keep the rest
        // closed. The last error text is the one kept.
        try {
            c->open();
        } catch (const std::exception& e) {
            bladOtwarcia = QString::fromUtf8(e.what());
        }
    }
    if (!skopiowana)
        return porazka(QStringLiteral("Cannot copy ") + baza);

    // Made absolute before the run, because the archiver works in the temporary folder; a relative
    // name would land there and vanish with it.
    const QString plik = QFileInfo(PlikArchiwum(archiwum)).absoluteFilePath();
    // Started inside the temporary folder, so the relative path finds the copy and becomes the
    // entry name in the archive. The limit is 30 minutes, given in milliseconds.
    const k7::RunResult r = k7::Launcher::instance().run(ProgramArchiwizujacy(),
                                                         {QStringLiteral("-q"), plik, WzglednaSciezkaBazy},
                                                         kopia.path(), 30 * 60 * 1000);
    if (!r.ok()) {
        const QString powod = r.status == k7::RunResult::Status::FailedToStart
                                  ? QStringLiteral("The archiver could not be started")
                                  : QStringLiteral("The archiver failed (%1): %2")
                                        .arg(r.exitCode)
                                        .arg(QString::fromLocal8Bit(r.standardError).trimmed());
        return porazka(powod);
    }
    if (!QFileInfo(plik).isFile())
        return porazka(QStringLiteral("No archive ") + plik);
    // The result can be true with a text in blad, so callers must judge success by the return
    // value.
    if (!bladOtwarcia.isEmpty() && blad)
        *blad = bladOtwarcia; // the archive is made; the caller may still want to know
    return true;
}

bool ArchiwizujBaze(const QString& folder, const QList<k7::db::Connection*>& polaczenia, const QDate& dzis)
{
    try {
        QString blad;
        if (ArchiwizujPlikBazy(SciezkaArchiwum(folder, NazwaArchiwum(dzis)), polaczenia, &blad)) {
            // The date is written only after a successful archive, as it starts the next waiting
            // period.
            k7::IniFile(PlikUstawien())
                .writeDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji"), dzis);
            return true;
        }
    } catch (...) {
    }
    PokazBladPakowania();
    return false;
}

bool ArchiwizacjaAutomatyczna(int wybor, const QString& folder, const QList<k7::db::Connection*>& polaczenia,
                              const QDate& dzis)
{
    // Leaves before the folder check, so no warning appears while automatic archiving is off.
    if (wybor == 0)
        return false;
    // Checked before the due date, so a missing folder is reported even on days when no archive
    // would be made.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        k7::messageBox(
            QStringLiteral("Uwaga"),
            QStringLiteral("Archiwizacja automatyczna nie powiodła się. \nWskazany folder nie istnieje."),
            k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }
    // A hundred days back is beyond the daily, weekly and monthly limits, so with no stored date,
    // or when reading fails, an archive is due at once.
    QDate ostatnie = dzis.addDays(-100);
    try {
        ostatnie =
            k7::IniFile(PlikUstawien())
                .readDate(QStringLiteral("Admin"), QStringLiteral("Data_archiwizacji"), dzis.addDays(-100));
    } catch (...) {
    }
    if (!ArchiwumNalezne(wybor, ostatnie, dzis))
        return false;
    return ArchiwizujBaze(folder, polaczenia, dzis);
}

bool EksportDanych(const QString& folderStartowy, const QList<k7::db::Connection*>& polaczenia)
{
    const QString nazwa =
        k7::askSaveFileName(QString(), SciezkaArchiwum(folderStartowy, NazwaArchiwum(QDate::currentDate())),
                            QStringLiteral("Archiwum ZIP (*.zip)"), QStringLiteral("zip"));
    // No name chosen means that nothing is done and no box is shown.
    if (nazwa.isEmpty())
        return false;
    bool ok = false;
    QString blad;
    try {
        // A new archive: it holds only the database file.
        const QString plik = PlikArchiwum(nazwa);
        // The archiver would add to an existing archive, so the old file must go first. The test
        // uses the name after PlikArchiwum: for "kopia" it is "kopia.zip" that is removed, the
        // same file that ArchiwizujPlikBazy will write.
        if (QFileInfo::exists(plik) && !QFile::remove(plik))
            blad = QStringLiteral("Cannot replace ") + plik;
        else
            ok = ArchiwizujPlikBazy(nazwa, polaczenia, &blad);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        PokazBladPakowania();
        return false;
    }
    k7::messageBox(QStringLiteral("Info!"), QStringLiteral("Archiwizacja zakończona powodzeniem.\n"),
                   k7::MessageIcon::Information, k7::MessageButton::Ok);
    return true;
}
