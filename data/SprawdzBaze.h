#pragma once

// The start-up database check: before any form exists, make sure the main database can be opened.
// Local file mode: the embedded engine must open the file of the program folder. Server mode
// ([Connection] ServerMode on): the server database must answer; when it does not, the database server
// is started through the system's service manager and the check is tried once more.

// True when the program may go on, false when it must end (the boxes have been shown).
bool SprawdzBaze();

// True when the database server was started by this call.
bool UruchomSerwisFirebird();
