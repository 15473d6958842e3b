/*
 * Keeps the state of schema upgrades in the table WERSJA_BAZY and lets one workstation at a time
 * upgrade. Row 1 holds the version reached and the number of finished runs, row 2 the version of a
 * run in progress, and row 0 is updated just to be locked. UtworzTabeleWersji must come first,
 * since the other statements rely on these rows. A BlokadaWersji then holds the lock while
 * rozpocznij marks the run and zapisz stores versions, until zakoncz or zwolnij clears the mark
 * and lets go.
 */
#include "data/WersjaBazy.h"

#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/system/Exception.h"
#include "platform/widgets/ButtonText.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

const QString Tabela = QString::fromLatin1(TabelaWersjiBazy);

// Waits a moment with the events flowing (a notice on screen is painted meanwhile).
void chwila()
{
    // User input stays queued, so a click cannot start other work in the middle of the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QThread::msleep(100);
}

} // namespace

QString TekstOczekiwaniaNaAktualizacje()
{
    return QStringLiteral("Inne stanowisko aktualizuje bazę danych…");
}

QString TekstAktualizacjiInnego(int sekundy)
{
    return QStringLiteral(
               "Inne stanowisko aktualizuje teraz bazę danych i nie zakończyło aktualizacji w ciągu "
               "%1 s.\n"
               "„Ponów” czeka na nią dalej: program uruchomi się, gdy aktualizacja się zakończy.\n"
               "„Zakończ” zamyka program: dane zapisane w bazie są nienaruszone.")
        .arg(sekundy);
}

void UtworzTabeleWersji(k7::db::Connection& db)
{
    // Two workstations making the table or the rows together: one succeeds, the other finds them made
    // once the first has committed.
    for (int proba = 1;; ++proba) {
        try {
            // The table may have appeared since the metadata was cached; a stale answer would
            // repeat the failing CREATE.
            db.clearMetadataCache();
            if (!db.tableExists(Tabela))
                db.execSql(QStringLiteral("CREATE TABLE WERSJA_BAZY (ID INTEGER NOT NULL PRIMARY KEY, "
                                          "WERSJA INTEGER, PRZEBIEGI INTEGER DEFAULT 0 NOT NULL)"));
            // Each row is checked separately, so a run cut short between two inserts is completed
            // by the next one.
            for (int id : {1, 0, 2, 3})
                if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM WERSJA_BAZY WHERE ID = :ID"),
                                   {{QStringLiteral("ID"), id}})
                        .toInt() == 0)
                    db.execSql(QStringLiteral("INSERT INTO WERSJA_BAZY (ID, PRZEBIEGI) VALUES (:ID, 0)"),
                               {{QStringLiteral("ID"), id}});
            return;
        } catch (const k7::EConnectionLost&) {
            throw;
        } catch (const k7::EDatabaseError& e) {
            // Another workstation's table or rows are there a moment later; a full disk is not.
            if (proba >= 50 || k7::db::engineFailureOf(e) == k7::db::EngineFailure::DiskFull)
                throw;
            // With 49 pauses of at least 100 ms, the fiftieth failure is raised after some five
            // seconds or more.
            chwila();
        }
    }
}

std::optional<int> WersjaWBazie(k7::db::Connection& db)
{
    const QVariant v = db.selectValue(QStringLiteral("SELECT WERSJA FROM WERSJA_BAZY WHERE ID = 1"));
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

int PrzebiegiLancucha(k7::db::Connection& db)
{
    return db.selectValue(QStringLiteral("SELECT PRZEBIEGI FROM WERSJA_BAZY WHERE ID = 1")).toInt();
}

// The mark alone proves nothing, as a live upgrade has it too. With 7 in row 2, the result is 7 if
// row 0 can be locked, and empty while another holds it.
std::optional<int> PrzerwanyPrzebieg(k7::db::Connection& db)
{
    const QVariant v = db.selectValue(QStringLiteral("SELECT WERSJA FROM WERSJA_BAZY WHERE ID = 2"));
    if (v.isNull())
        return std::nullopt;
    // Asked of the lock without waiting, and let go at once.
    k7::db::RowLock proba(db.database(), db.userName(), db.password());
    if (!proba.tryLock(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI WHERE ID = 0")))
        return std::nullopt;
    return v.toInt();
}

BlokadaWersji::BlokadaWersji(k7::db::Connection& db)
    : m_db(db), m_blokada(db.database(), db.userName(), db.password())
{
    wez();
}

void BlokadaWersji::wez()
{
    const int limit = m_db.lockTimeout();
    QElapsedTimer czas;
    czas.start();
    bool czeka = false;
    while (!m_blokada.tryLock(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI WHERE ID = 0"))) {
        // A limit of zero or less never asks and waits on. With 10, the question comes after about
        // 10 s and again 10 s after each "Ponów".
        if (limit > 0 && czas.elapsed() >= qint64(limit) * 1000) {
            if (czeka)
                k7::MessageService::instance().hideNotice();
            czeka = false;
            const k7::ButtonText zakoncz(k7::MessageButton::Abort, QStringLiteral("Zakończ"));
            if (k7::messageBox(QStringLiteral("Aktualizacja bazy danych"), TekstAktualizacjiInnego(limit),
                               k7::MessageIcon::Warning, k7::MessageButton::Retry | k7::MessageButton::Abort,
                               k7::MessageButton::Retry) != k7::MessageButton::Retry)
                throw k7::EAbort(QStringLiteral("Another workstation's upgrade was not waited for"));
            czas.restart();
            continue;
        }
        if (!czeka)
            k7::MessageService::instance().showNotice(QString(), TekstOczekiwaniaNaAktualizacje());
        czeka = true;
        chwila();
    }
    if (czeka)
        k7::MessageService::instance().hideNotice();
}

void BlokadaWersji::rozpocznij(int wersja)
{
    m_db.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = :W WHERE ID = 2"),
                 {{QStringLiteral("W"), wersja}});
    // Set only once the mark is written, so zakonczPrzebieg leaves alone a mark this object did
    // not make.
    m_przebieg = true;
}

void BlokadaWersji::zakonczPrzebieg()
{
    if (!m_przebieg)
        return;
    m_db.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = NULL WHERE ID = 2"));
    m_przebieg = false;
}

void BlokadaWersji::zwolnij()
{
    // The mark goes while the lock is still held; otherwise PrzerwanyPrzebieg elsewhere could find
    // it with the lock free and report an interrupted run.
    zakonczPrzebieg();
    m_blokada.rollback();
}

void BlokadaWersji::zapisz(int wersja)
{
    m_db.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = :W WHERE ID = 1"),
                 {{QStringLiteral("W"), wersja}});
}

void BlokadaWersji::zakoncz(bool przebieg)
{
    zakonczPrzebieg();
    // Counted in row 1 before the lock is released; without `przebieg` the count stays as it was.
    if (przebieg)
        m_db.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI + 1 WHERE ID = 1"));
    // Released already when the user ended the start at a question (zwolnij()).
    if (m_blokada.isHeld())
        m_blokada.commit();
}
