#pragma once

// The postal-code list of KODY.fdb, which the look-up of the seller and contractor cards reads. The list
// does not come with the program: the user loads it from a text file (scripts/wczytaj-kody).

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace k7::db {
class Connection;
}

struct WynikWczytaniaKodow
{
    int dodane = 0;    // rows stored
    int pominiete = 0; // a code and town stored already, or repeated in the file
    QStringList bledy; // "wiersz N: <why>" for every line left out as wrong
};

// Loads the lines of a list into KODY, in one read-committed transaction that waits for another
// workstation's no longer than the connection's lock timeout (the program's default when it has none; a wait
// that runs out is a k7::Exception with the Polish text, nothing stored). A line is a code, a semicolon and
// a town ("00-001;Warszawa"); blanks around either are dropped, empty lines and a first line
// "KOD;MIEJSCOWOSC" are skipped. The text is UTF-8, or Windows-1250 when it is not valid UTF-8. A line whose
// code is not two digits, a dash and three digits, whose town is empty or longer than the column, or that has
// more fields, is left out and named in bledy. A code may have several towns; a pair stored already is not
// stored again.
WynikWczytaniaKodow WczytajKody(k7::db::Connection& kody, const QByteArray& tekst);
