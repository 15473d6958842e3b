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
    // Two workstations making the table or the row together: one succeeds, the other finds it made once
    // the first has committed.
    for (int proba = 1;; ++proba) {
        try {
            db.clearMetadataCache();
            if (!db.tableExists(Tabela))
                db.execSql(QStringLiteral("CREATE TABLE WERSJA_BAZY (ID INTEGER NOT NULL PRIMARY KEY, "
                                          "WERSJA INTEGER, PRZEBIEGI INTEGER DEFAULT 0 NOT NULL)"));
            if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM WERSJA_BAZY WHERE ID = 1")).toInt() == 0)
                db.execSql(QStringLiteral("INSERT INTO WERSJA_BAZY (ID, PRZEBIEGI) VALUES (1, 0)"));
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

BlokadaWersji::BlokadaWersji(const k7::db::Connection& db)
    : m_blokada(db.database(), db.userName(), db.password())
{
    bool czeka = false;
    while (!m_blokada.tryLock(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = WERSJA WHERE ID = 1"))) {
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
    m_blokada.execute(QStringLiteral("UPDATE WERSJA_BAZY SET WERSJA = %1 WHERE ID = 1").arg(wersja));
}

void BlokadaWersji::zakoncz(bool przebieg)
{
    if (przebieg)
        m_blokada.execute(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI + 1 WHERE ID = 1"));
    m_blokada.commit();
}
