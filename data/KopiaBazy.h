#pragma once

// What a restore or an archive run leaves beside the database or in the system's temporary folder,
// and what the next start or restore does with it. A restore replaces db/Kalvento7.fdb in one step
// (rename over the live file) and keeps the replaced file under KopiaPrzedPrzywroceniem() until the new
// one is in place; its working folder beside the database and an archive's copy in the temporary folder
// are full copies of the business's data, removed when their run ends or, after a kill, at the next
// start or restore.

#include "platform/system/Exception.h"

#include <QString>

#include <memory>

// The name under which a restore keeps the database it replaces.
QString KopiaPrzedPrzywroceniem(const QString& baza);

// The name template of a restore's working folder, beside the database.
QString WzorzecFolderuPrzywracania(const QString& folderBazy);

// The name template of an archive run's working folder, in the system's temporary folder.
QString WzorzecFolderuArchiwum();

// Marks an archive run's working folder as in use for the life of the object (a lock file inside it,
// released by the system when the process dies).
class TFolderArchiwumWUzyciu
{
public:
    explicit TFolderArchiwumWUzyciu(const QString& folder);
    ~TFolderArchiwumWUzyciu();

private:
    struct Dane;
    std::unique_ptr<Dane> m_d;
};

// Removes the working folders that restores left beside the database. Only for a caller that holds
// the program folder's lock: no restore of that folder can then be running.
void UsunPozostalosciPrzywracania(const QString& folderBazy);

// Removes this user's archive working folders in the temporary folder whose run has ended (their lock
// is free, or they have none and are older than a few minutes).
void UsunPozostalosciArchiwizacji();

// At start, before a missing database would be made anew: when db/Kalvento7.fdb is missing but the copy
// a restore keeps is there, says so and offers to put it back. True when the start may go on (the copy
// is back, or there was nothing to do); false when the user declined or the copy could not be put back
// (nothing is made, the copy stays).
bool ZaproponujPrzywrocenieKopii(const QString& baza);

// The file a database path names: where a symbolic link points (followed to the end), the path itself
// otherwise. An upgrade's copy is made beside it and renamed over it, so the link stays a link.
QString PlikBazyWlasciwy(const QString& baza);

// The working copy an upgrade of a local database runs on, beside the file the path names; put in place of
// that file only when every step is done. One left by a start cut short is unfinished and is never put in
// place.
QString KopiaDoAktualizacji(const QString& baza);

// No copy for the upgrade can be made. The message is the cause in Polish (the space needed and free, a
// folder this account cannot write to) with the system's reason.
using EBladWeWy = k7::EInOutError;
K7_DECLARE_EXCEPTION(EBrakKopii, EBladWeWy)

// Makes it: a copy of the database file that keeps what the user set on it (mode, whatever the umask;
// owner and group where this account may set them; extended attributes and ACLs where the filesystem has
// them), on the disk before it returns. Raises EBrakKopii when there is no room for it or its folder is not
// writable by this account, and for any other failure of the copy; a part written is removed.
void UtworzKopieDoAktualizacji(const QString& baza);

// The backup an upgrade in the database's own file makes first (a file with a second name is never upgraded
// on a copy: the rename would split its names), beside the file the path names.
QString KopiaZapasowaAktualizacji(const QString& baza);

// Makes it as UtworzKopieDoAktualizacji makes the copy, under a name of its own first: a backup already there
// is replaced only by a whole one. Raises EBrakKopii as that one does.
void UtworzKopieZapasowaAktualizacji(const QString& baza);

// How many names (hard links) the file a database path names has; 0 when there is none.
int LiczbaNazwPliku(const QString& baza);

// A file the program writes beside a local database (open as `fd`: before anything is written to it) takes
// the database file's group and its read and write bits, never more: what the user kept from others stays
// so. Where this account cannot give the file that group, its group gets nothing. Nothing happens for a
// database that is no file here (a server's).
void DopasujDoBazy(int fd, const QString& baza);

// The engine's sweep of the copy (no attachment may hold it): what the steps left for garbage collection
// is collected before the copy becomes the database, so the file put in place is what the engine's full
// validation finds sound, even before any attachment to it. Raises k7::EDatabaseError.
void ZamiecKopieAktualizacji(const QString& baza);

// Puts it in place of the database's file in one rename, the copy and the folder's entry on the disk first.
// Raises k7::Exception naming the cause; the database is then as it was.
void UmiescKopieAktualizacji(const QString& baza);

// Free space, in bytes, on the disk that holds the file or folder `sciezka`; -1 when unknown.
qint64 WolneMiejsceNaDysku(const QString& sciezka);

// A size for the user: "7,4 MB".
QString TekstRozmiaru(qint64 bajty);

// Which file a path names ("device:inode"); empty when there is none. A file written in place keeps it;
// a copy put in place brings its own.
QString TozsamoscPliku(const QString& plik);

// True when this process holds the file open: the embedded engine keeps a database file open while any
// attachment to it lives, and a copy of a file held open may miss what the engine has not written yet.
bool PlikOtwartyWProcesie(const QString& plik);
