#pragma once

// The start-up database check: before any form exists, make sure the main database can be opened.
// Local file mode: the embedded engine must open the file of the program folder. Server mode
// ([Connection] ServerMode on): the server database must answer; when it does not, the database server
// is started through the system's service manager and the check is tried once more. A main database
// whose forced writes are off is named in the log (see WlaczWymuszonyZapis).

#include <QString>

// The [Connection] keys of the settings file that say where the main database is and who opens it.
struct UstawieniaPolaczenia
{
    QString uzytkownik, haslo, serwer, baza;
    bool trybSerwera = false;
    // Server mode: "server:path", or the path alone when no server is named.
    QString tekstBazy() const;
};
UstawieniaPolaczenia CzytajUstawieniaPolaczenia();

// True when the program may go on, false when it must end (the boxes have been shown).
bool SprawdzBaze();

// True when the database server was started by this call.
bool UruchomSerwisFirebird();
