#pragma once

// The three database files of a new installation, copies of those the build makes (WzorzecBazy: the main
// database's base tables raised by the whole upgrade chain to the current version, the scratch file with
// the columns the chain gives it), so that a first start runs no step and creates no file with the engine.
// A program that carries no such copies (the tool that makes them) makes the base tables in the shape the
// chain starts from (schema version 0), and the first connect raises them to the current version like any
// older file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace k7::db {
class Connection;
}

// Folder-relative names of the database files.
inline constexpr const char* PlikBazyGlownej = "db/Kalvento7.fdb";
inline constexpr const char* PlikBazyRoboczej = "db/Kalvento7tmp.fdb";
inline constexpr const char* PlikBazyKodow = "KODY.fdb";

// The statements that build each file after it has been created (tables, then seed rows).
QStringList SchematBazyGlownej();
QStringList SchematBazyRoboczej();
QStringList SchematBazyKodow();
// The table of each correction's differences per rate. The upgrade chain makes it (a new database too), so
// that a database of an older release is not taken for one missing a base table.
QString SchematStawekKorekt();
// The rows each advance invoice states per rate (data/PodzialZaliczki).
QString SchematStawekZaliczek();
// Each sales document's rate table (data/TabelaStawek) as its save stored it, by family (the value of
// Rodzina), number and place; the registers and the book add these rows up.
QString SchematStawekDokumentu();

// A CREATE TABLE killed in its commit leaves the pages it had been given (its pointer and index root
// pages) entered under its relation number by the engine's own transaction, which nothing rolls back;
// the number goes back unused, and the next table given it cannot make its key's index there. Tables
// that take such numbers and are dropped take those pages with them. Raises EDatabaseError.
void ZwolnijOsieroconeStrony(k7::db::Connection& db);

// The file the build made for one of the names above, compiled into the programs as a resource under
// FolderWzorcowBaz and its file name; empty when this program carries none. UstawFolderWzorcowBaz points
// them elsewhere: an empty folder makes new files (the tool that makes the copies, and tests that compare
// the two).
QString WzorzecBazy(const QString& plik);
void UstawFolderWzorcowBaz(const QString& folder);
inline constexpr const char* FolderWzorcowBaz = ":/wzorzec/";

// Names of the base tables of the main database (those no upgrade step creates).
QStringList TabeleBazowe();

// Names of the tables and views of the main database that the upgrade chain makes.
QStringList TabeleLancucha();
QStringList WidokiBazy();

// Creates each of the three files that is missing under the program folder (given with or without a
// trailing "/"), with its tables, under a temporary name moved into place when complete: a copy of its
// WzorzecBazy when there is one. In a file
// that exists, the tables its schema names and that are missing are made again. When anything was
// made, or the main database lacks a table or view of the upgrade chain, [ADMIN] DB_VER of the
// settings file becomes 0, which the next connect starts from when the database records no version (a
// database that records the current version but lacks such a part has its record cleared for that).
// Returns true when all three exist afterwards. A failure is logged with ZapiszLog (origin
// "UtworzBazy()", with a box) and leaves no half-made file behind. A file that exists but cannot be
// opened is left as it is: the connections report it.
bool UtworzBazy(const QString& katalogProgramu);

// Server mode: the scratch and postal-code files of the program folder as UtworzBazy makes them, and the
// main database `baza` ("server:path") on the database server, made when the server answers that no such
// file exists (a first start against a new server): restored at the current version from the backup the
// build made (data/NowaBazaSerwera.h), or, in a program that carries none, created with its base tables for
// the chain to raise; completed with the tables it lacks when it exists. A server that does not answer or
// refuses the login is left to the start-up check, which reports it: the result is then still true. Failures
// otherwise as UtworzBazy. A pass of the upgrade cut short on the server has the engine check the database
// before anything else runs on it (NaprawPoPrzerwanymPrzebiegu); false also when that check ends the start
// (it could not run, or found damage the user would not start with), or the user ended the start rather
// than wait for another workstation's check or for its making of the database.
bool UtworzBazySerwera(const QString& katalogProgramu, const QString& baza, const QString& uzytkownik,
                       const QString& haslo);

// True when the server answers that the database `baza` ("server:path") does not exist; false when it opens.
// Any other failure (no server, a refused login, a database the engine keeps closed) raises
// EDatabaseError with the engine's text.
bool BrakBazyNaSerwerze(const QString& baza, const QString& uzytkownik, const QString& haslo);

// The attachment parameters of the engine's own calls: the user (SYSDBA when none), the password when
// given, and forced writes turned on or off (none: left as the file has them).
QByteArray ParametryPolaczenia(const QString& uzytkownik, const QString& haslo,
                               std::optional<bool> wymuszonyZapis = std::nullopt);

// Turns forced writes on for the database: a commit returns only when its pages are on the disk, so a
// power cut or a killed server loses no saved document. Every database file the program creates gets
// it, but the scratch file. Raises EDatabaseError when the database cannot be opened.
void WlaczWymuszonyZapis(const QString& baza, const QString& uzytkownik, const QString& haslo);
// Forced writes on or off; off only for the program folder's scratch file, whose contents are never a
// saved document.
void UstawWymuszonyZapis(const QString& baza, const QString& uzytkownik, const QString& haslo, bool wlaczony);

// Whether the connected database has forced writes on; nullopt when the engine does not say.
std::optional<bool> WymuszonyZapis(k7::db::Connection& baza);
