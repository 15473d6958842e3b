#pragma once

// A new main database on a database server, made at the current version at once. The build keeps a backup
// (the engine's own format) of the database the upgrade chain makes (ZapiszKopieWzorcaSerwera); a first
// start against a server that has no such database restores it there through the server's service manager,
// the backup streamed from this program (the server cannot read a workstation's files). No upgrade step
// runs, and the database is the server's own file as the engine makes one: owned by the user who started
// the restore, with the character set, page size and forced writes of the database the chain makes.
//
// The backup carries a mark in the database's header, its sweep interval (ZnacznikTworzenia): the engine
// puts it there as it creates the file, before anything else is restored, and the workstation that
// restored it sets the interval of a new database once the engine has brought it online. The engine keeps
// a database under restore in its single-user maintenance mode, held by the restore alone, and brings it
// online only when the restore is complete. So a database in maintenance mode that carries the mark is one
// being created (the server has it open) or one whose creation was cut short by a kill of the workstation
// or the server (nothing has it open): the first is waited for, the second is dropped and made again. It
// never holds a user's work: nothing opens it meanwhile, and a database that does hold documents or cards
// is never dropped, whatever its header says.

#include <QByteArray>
#include <QString>

#include <functional>

// The backup's file name beside the files of a new installation (WzorzecBazy).
inline constexpr const char* PlikKopiiWzorcaSerwera = "Kalvento7.fbk";

// The sweep interval of a database whose creation from the backup has not been finished; no one sets such
// an interval by hand.
inline constexpr int ZnacznikTworzenia = 1987654321;
// The engine's interval of a new database, which the database the chain makes keeps.
inline constexpr int InterwalNowejBazy = 20000;

// For the build: the backup of the database file `plik` (one the chain made, no attachment on it) written to
// `kopia`, with the mark; the file itself is left as it was. Raises EDatabaseError.
void ZapiszKopieWzorcaSerwera(const QString& plik, const QString& kopia);

enum class TworzenieBazySerwera {
    Istnieje,  // the server has the database (or says nothing useful): nothing was made here
    Utworzona, // made from the backup now, by this start or by another workstation that this one waited for
    Przerwane  // the user ended the start rather than wait longer for another workstation
};

// The main database `baza` ("server:path") made from the backup `kopia` (its bytes) when the server has
// none. A database another workstation is making is waited for (czasBlokady seconds at a time, a notice up
// meanwhile, then TekstTworzeniaInnego with "Ponów" and "Zakończ"); one whose making was cut short is dropped
// and made again. A database that exists otherwise is left as it is (Istnieje), and so is everything when
// the server's service manager cannot be reached: the start's own checks report that. Raises EDatabaseError
// with the engine's text when the restore fails for another reason than another workstation's file (the
// file it left is made again by the next start).
TworzenieBazySerwera UtworzBazeSerweraZKopii(const QString& baza, const QString& uzytkownik,
                                             const QString& haslo, const QByteArray& kopia, int czasBlokady);

// The notice of a start that restores the database; of one that waits for another workstation's; the box of
// one that waited `sekundy` for it.
QString TekstTworzeniaBazy();
QString TekstOczekiwaniaNaUtworzenie();
QString TekstTworzeniaInnego(int sekundy);

// For tests: called after each portion of the backup sent to the server, with the bytes sent so far.
void UstawPunktPrzywracania(std::function<void(qint64)> punkt);
