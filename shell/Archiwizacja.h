#pragma once

// Archives of the main database: ZIP files holding the local database file under the relative path
// "db/Kalvento7.fdb", made by the outside archiver `zip` (started with an argument vector, never
// through a shell). The archive is taken of a copy made while no connection of the program has the
// file open, so it is never a half-written database; success is reported only when the archiver has
// ended well and the archive exists.

#include <QDate>
#include <QList>
#include <QString>

namespace k7::db {
class Connection;
}

// "dane_Kalvento7_" followed by the date as "yyyy-mm-dd".
QString NazwaArchiwum(const QDate& dzien);
// The archive folder joined with a file name (a separator is put in when the folder text lacks one).
QString SciezkaArchiwum(const QString& folder, const QString& nazwa);
// The file that the archiver writes for a name: ".zip" is added to a name without an extension.
QString PlikArchiwum(const QString& nazwa);

// The automatic archive is due: choice 1 (daily) when the last archive is not of today, 2 (weekly)
// when 7 or more days have passed, 3 (monthly) when 30 or more days have passed; never otherwise.
bool ArchiwumNalezne(int wybor, const QDate& ostatnie, const QDate& dzis);

// The archiver: "zip" in the program folder when there is one, else the one on the search path.
QString ProgramArchiwizujacy();

// Puts the local database file into the archive (created when missing; an existing archive keeps its
// other entries and gets the new copy of the database). Connections in polaczenia that have the file
// open are closed for the copy and opened again afterwards. False, with the reason in blad, when the
// file is missing, cannot be copied, or the archiver fails or leaves no archive.
bool ArchiwizujPlikBazy(const QString& archiwum, const QList<k7::db::Connection*>& polaczenia,
                        QString* blad = nullptr);

// The dated archive of the automatic archiving: folder + NazwaArchiwum(dzis). On success writes
// [Admin] Data_archiwizacji = dzis; on failure shows "Wystąpił błąd podczas pakowania tabel !" and
// leaves the date, so the archive is due again at the next shutdown.
bool ArchiwizujBaze(const QString& folder, const QList<k7::db::Connection*>& polaczenia,
                    const QDate& dzis = QDate::currentDate());

// At shutdown, for choice 1..3 of rgArchiwizacja: warns when the folder does not exist, otherwise
// makes the dated archive when it is due. True when an archive was made.
bool ArchiwizacjaAutomatyczna(int wybor, const QString& folder, const QList<k7::db::Connection*>& polaczenia,
                              const QDate& dzis = QDate::currentDate());

// "Export danych": the save dialog proposes NazwaArchiwum(today) in folderStartowy; an existing file of
// the chosen name is replaced; success or failure is shown in a box. True when an archive was made.
bool EksportDanych(const QString& folderStartowy, const QList<k7::db::Connection*>& polaczenia);

inline constexpr const char* BladPakowania = "Wystąpił błąd podczas pakowania tabel !";
