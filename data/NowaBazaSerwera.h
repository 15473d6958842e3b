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
// a database under restore in its maintenance mode and brings it online only when the restore is complete.
// The workstation that restores holds the creation's lock (a database of its own beside the new one, which
// its single-user mode lets one attachment into) from before the file is created to the end of the
// creation; a workstation killed, or a server stopped, lets it go. Only the holder restores, or drops what a
// creation cut short left; the others wait for it. A database is dropped only when every row of every table
// is one the backup brought (the database the build made, compared table by table); anything else is kept,
// whatever its header says. A file a restore cut short left empty or unreadable (no larger than the
// database the build made, or whose header records no transaction yet) is made again; any other file at the
// path is named to the user and left alone.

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
    Przerwane  // the start ends: the user would not wait longer, or the path holds a file that is no database
};

// The main database `baza` ("server:path") made from the backup `kopia` (its bytes) when the server has
// none. A database another workstation is making is waited for (czasBlokady seconds at a time, a notice up
// meanwhile, then TekstTworzeniaInnego with "Ponów" and "Zakończ"); one whose making was cut short is dropped
// and made again; one in full shutdown with the mark is told after czasBlokady seconds
// (TekstZamknietejBazy). A file that is no database and may hold data is told (TekstObcegoPliku) and the
// start ends (Przerwane). A database that exists otherwise is left as it is (Istnieje), and so is everything
// when the server's service manager cannot be reached: the start's own checks report that. Raises
// EDatabaseError with the engine's text when the restore fails for another reason than another workstation's
// file (the file it left is made again by the next start); EInOutError (TekstBrakuBlokady) when the server
// cannot create the creation's lock beside the database.
TworzenieBazySerwera UtworzBazeSerweraZKopii(const QString& baza, const QString& uzytkownik,
                                             const QString& haslo, const QByteArray& kopia, int czasBlokady);

// The notice of a start that restores the database; of one that waits for another workstation's; the box of
// one that waited `sekundy` for it.
QString TekstTworzeniaBazy();
QString TekstOczekiwaniaNaUtworzenie();
QString TekstTworzeniaInnego(int sekundy);

// The box of a start that found the database in full shutdown with the mark of a creation not finished,
// `sekundy` after it first saw it so, and its notice meanwhile; the notice of a start that makes again a file
// a restore cut short left (empty or unreadable); the box of a file at the database's path that is no
// database and may hold data, with the engine's reason.
QString TekstZamknietejBazy(const QString& baza, int sekundy);
QString TekstOczekiwaniaNaOtwarcie();
QString TekstResztki(const QString& baza);
QString TekstObcegoPliku(const QString& baza, const QString& przyczyna);
// The box of a start whose server cannot create a file beside the database (`baza`), with the engine's
// reason.
QString TekstBrakuBlokady(const QString& baza, const QString& przyczyna);

// For tests: called after each portion of the backup sent to the server, with the bytes sent so far.
void UstawPunktPrzywracania(std::function<void(qint64)> punkt);
