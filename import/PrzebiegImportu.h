#pragma once

#include "import/Uimport.h"

#include <QString>
#include <QStringList>

class QProgressBar;

// What the import dialog gives the run.
struct TParametryImportu
{
    QString staryFolder; // the old program's folder; the run makes it end in a separator
    QString nowyFolder;  // the current program's folder, whose db/Kalvento7.fdb receives the data
    TListaStarychTabel stare;
    QStringList docelowe; // the target database's tables, as the dialog lists them
    QProgressBar* pasek = nullptr;
    int czasBlokady = 0; // seconds a statement waits for another workstation's row; 0: the program's default
};

// The whole run of "Start": guards, the emptiness question, clearing, the copy of the ticked old
// tables in their fixed order, the numbering repair, the invoice line checks and the closing line.
// Everything it writes goes into `raport`; boxes go through the message service.
//
// The run works in one read-committed transaction and commits it only when every table was copied: a
// failure half-way (a row another workstation holds past the lock timeout included) leaves the database as
// it was and the report says where it stopped. The database is not
// touched while the main program runs on that folder (its single-instance lock is held).
void UruchomImport(TParametryImportu& p, TRaportImportu& raport);

// The database file of a program folder.
QString SciezkaBazy(const QString& folderProgramu);

// Holds the main program's single-instance lock of a program folder for the life of the object;
// false from `wolna()` when the main program runs there.
class TBlokadaProgramu
{
public:
    explicit TBlokadaProgramu(const QString& folderProgramu);
    ~TBlokadaProgramu();
    bool wolna() const { return m_wolna; }
    void zwolnij();

private:
    struct Dane;
    Dane* m_d;
    bool m_wolna = false;
};

// The text shown when the main program holds the folder.
QString KomunikatProgramUruchomiony();
