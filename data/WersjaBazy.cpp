#include "data/WersjaBazy.h"

#include "platform/dataset/Connection.h"
#include "platform/system/Exception.h"
#include "platform/widgets/MessageService.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const QString Tabela = QString::fromLatin1(TabelaWersjiBazy);

// Waits a moment with the events flowing (a notice on screen is painted meanwhile).
void chwila()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    QThread::msleep(100);
}

} // namespace

QString TekstOczekiwaniaNaAktualizacje()
{
    return QStringLiteral("Inne stanowisko aktualizuje bazę danych…");
}

void UtworzTabeleWersji(k7::db::Connection& db)
{
    // Two workstations making the table or the rows together: one succeeds, the other finds them made
    // once the first has committed.
    for (int proba = 1;; ++proba) {
        try {
            db.clearMetadataCache();
            if (!db.tableExists(Tabela))
                db.execSql(QStringLiteral("CREATE TABLE WERSJA_BAZY (ID INTEGER NOT NULL PRIMARY KEY, "
                                          "WERSJA INTEGER, PRZEBIEGI INTEGER DEFAULT 0 NOT NULL)"));
            for (int id : {1, 0})
                if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM WERSJA_BAZY WHERE ID = :ID"),
                                   {{QStringLiteral("ID"), id}})
                        .toInt() == 0)
                    db.execSql(QStringLiteral("INSERT INTO WERSJA_BAZY (ID, PRZEBIEGI) VALUES (:ID, 0)"),
                               {{QStringLiteral("ID"), id}});
            return;
        } catch (const k7::EConnectionLost&) {
            throw;
        } catch (const k7::EDatabaseError&) {
            if (proba >= 50)
                throw;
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

BlokadaWersji::BlokadaWersji(k7::db::Connection& db)
    : m_db(db), m_blokada(db.database(), db.userName(), db.password())
{
    bool czeka = false;
    while (!m_blokada.tryLock(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI WHERE ID = 0"))) {
        if (!czeka)
            k7::MessageService::instance().showNotice(QString(), TekstOczekiwaniaNaAktualizacje());
        czeka = true;
        chwila();
    }
    if (czeka)
        k7::MessageService::instance().hideNotice();
}

void BlokadaWersji::zapisz(int wersja)
{
    m_db.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = :W WHERE ID = 1"),
                 {{QStringLiteral("W"), wersja}});
}

void BlokadaWersji::zakoncz(bool przebieg)
{
    if (przebieg)
        m_db.execSql(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI + 1 WHERE ID = 1"));
    m_blokada.commit();
}
