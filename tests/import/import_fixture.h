#pragma once

// A current program folder with an upgraded database (made once per test program, copied for each
// test) and an old program folder that the tests fill with Paradox tables.

#include "../data/test_engine_fixture.h"
#include "import/ParadoxFixture.h"
#include "import/PrzebiegImportu.h"
#include "import/Uimport.h"
#include "platform/dataset/Connection.h"
#include "platform/system/ProgramIdentity.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable failures: texts as texts.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace k7test {

namespace px = k7test::px;

class ImportTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        k7::setProgramIdentity({QStringLiteral("Kalvento7"), QStringLiteral("kalvento")});
        s_wzorzec = new FolderZBazami();
    }
    static void TearDownTestSuite()
    {
        delete s_wzorzec;
        s_wzorzec = nullptr;
    }
    void SetUp() override
    {
        QDir(nowy.path()).mkpath(QStringLiteral("db"));
        ASSERT_TRUE(QFile::copy(s_wzorzec->sciezka(QStringLiteral("db/Kalvento7.fdb")), baza()));
        QFile::setPermissions(baza(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString baza() const { return nowy.filePath(QStringLiteral("db/Kalvento7.fdb")); }
    QString stary(const QString& plik = {}) const
    {
        return plik.isEmpty() ? staryDir.path() : staryDir.filePath(plik);
    }

    // Runs a statement or query on the current database (a connection of its own, closed at once).
    QList<QVariantList> wiersze(const QString& sql)
    {
        k7::db::Connection db(baza());
        db.open();
        QList<QVariantList> out;
        QSqlQuery q(db.sqlDatabase());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QVariantList w;
            for (int i = 0; i < q.record().count(); ++i)
                w << q.value(i);
            out << w;
        }
        return out;
    }
    QVariant wartosc(const QString& sql)
    {
        const auto w = wiersze(sql);
        return w.isEmpty() || w[0].isEmpty() ? QVariant() : w[0][0];
    }
    void sql(const QString& polecenie)
    {
        k7::db::Connection db(baza());
        db.open();
        db.execSql(polecenie);
    }

    // The old tables of the folder, every one ticked, in the list's order.
    TListaStarychTabel lista() const
    {
        QStringList pliki =
            QDir(stary()).entryList({QStringLiteral("*.db"), QStringLiteral("*.DB")}, QDir::Files);
        std::sort(pliki.begin(), pliki.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        pliki.removeDuplicates();
        TListaStarychTabel l;
        for (const QString& p : pliki)
            l << TStaraTabela{p, true};
        return l;
    }
    QStringList docelowe()
    {
        k7::db::Connection db(baza());
        db.open();
        return db.tableNames();
    }
    TParametryImportu parametry()
    {
        TParametryImportu p;
        p.staryFolder = stary();
        p.nowyFolder = nowy.path();
        p.stare = lista();
        p.docelowe = docelowe();
        return p;
    }

    QTemporaryDir nowy;
    QTemporaryDir staryDir;
    ScriptedMessages boxes;
    static inline FolderZBazami* s_wzorzec = nullptr;
};

} // namespace k7test
