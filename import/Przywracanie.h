#pragma once

#include <QString>
#include <QStringList>

// Archives of the database: version 7 archives hold db/Kalvento7.fdb, version 6 archives
// db/Kalvento6.fdb; either becomes db/Kalvento7.fdb of the program folder.
enum class TWersjaArchiwum { V7, V6 };

// The archive member that holds the database, as the archive names it; empty when there is none.
// Only the exact path (capitals aside, "\" read as "/") counts: "../db/..." or "/x/db/..." do not.
QString CzlonBazy(const QStringList& czlony, TWersjaArchiwum wersja);

// Puts the database of the archive in place of db/Kalvento7.fdb under folderProgramu; the caller holds
// the folder's lock. Only the database member is extracted (by the outside unzip, with an argument
// vector), into a working folder beside the database, after its stated size was found to fit in the
// free space there; it must be a regular, non-empty file that opens as a Firebird database. Only then
// it is renamed over the live file, whose old contents stay under KopiaPrzedPrzywroceniem() until the
// new file is in place. Working folders of restores cut short are removed first. On failure nothing is
// changed and `blad` gets the reason for the user.
bool PrzywrocArchiwum(const QString& archiwum, TWersjaArchiwum wersja, const QString& folderProgramu,
                      QString* blad);

// The outside unzip: "unzip" beside the program when there is one, else the system's.
QString ProgramRozpakowujacy();
