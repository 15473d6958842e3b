#pragma once

// Database files for the schema, chain and view tests. Creating the files and running the upgrade
// chain takes a while, so each test program makes them once (fresh version-0 files, and the same
// raised to the current version) and every test copies the set it needs into its own program folder.

#include "data/AktualizacjaBazy.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/settings/IniFile.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace k7test {

inline const QStringList& plikiBaz()
{
    static const QStringList p{PlikBazyGlownej, PlikBazyRoboczej, PlikBazyKodow};
    return p;
}

inline void kopiujBazy(const QString& zrodlo, const QString& cel)
{
    for (const QString& p : plikiBaz()) {
        const QString doPliku = QDir(cel).filePath(p);
        QDir().mkpath(QFileInfo(doPliku).absolutePath());
        QFile::remove(doPliku);
        ASSERT_TRUE(QFile::copy(QDir(zrodlo).filePath(p), doPliku)) << p.toStdString();
        QFile(doPliku).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

inline QString plikUstawien(const QString& katalog)
{
    return QDir(katalog).filePath("Kalvento7.ini");
}

// The two master sets of one test program.
class WzorceBaz
{
public:
    static WzorceBaz& instance()
    {
        static WzorceBaz w;
        return w;
    }
    // Fresh files of a first start, before the chain.
    QString wersja0() const { return m_dir.filePath("v0"); }
    // The same after the chain, at the current version.
    QString aktualne() const { return m_dir.filePath("v36"); }

private:
    WzorceBaz()
    {
        ScriptedMessages boxes;
        EXPECT_TRUE(UtworzBazy(wersja0()));
        // Test copies need not wait for the disk at every commit; the files of the program keep the
        // engine's forced writes.
        const QString gfix = QStandardPaths::findExecutable("gfix");
        if (!gfix.isEmpty())
            for (const QString& p : plikiBaz())
                QProcess::execute(gfix, {"-write", "async", QDir(wersja0()).filePath(p)});
        kopiujBazy(wersja0(), aktualne());
        k7::db::Connection DB(QDir(aktualne()).filePath(PlikBazyGlownej));
        k7::db::Connection DB2(QDir(aktualne()).filePath(PlikBazyRoboczej));
        DB.open();
        DB2.open();
        EXPECT_EQ(AktualizujBaze(DB, DB2, plikUstawien(aktualne())), AktualnaWersjaBazy);
        DB.close();
        DB2.close();
        QFile::remove(plikUstawien(aktualne()));
        EXPECT_EQ(boxes->texts(), QStringList());
    }
    QTemporaryDir m_dir;
};

// A program folder with a copy of one master set and the two connections to it.
class BazyTest : public ::testing::Test
{
protected:
    void przygotuj(const QString& wzorzec, int dbVer)
    {
        kopiujBazy(wzorzec, folder.path());
        if (dbVer >= 0)
            k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", dbVer);
        DB = std::make_unique<k7::db::Connection>(folder.filePath(PlikBazyGlownej));
        DB2 = std::make_unique<k7::db::Connection>(folder.filePath(PlikBazyRoboczej));
        DB->open();
        DB2->open();
        // The version the test names is the one the chain starts at: the master's own record in the
        // database (its version and passes) is forgotten, so that the settings' copy decides.
        if (DB->tableExists("WERSJA_BAZY"))
            DB->execSql("DELETE FROM WERSJA_BAZY");
    }
    void TearDown() override
    {
        if (DB)
            DB->close();
        if (DB2)
            DB2->close();
    }
    QString ini() const { return plikUstawien(folder.path()); }
    int dbVer() const { return k7::IniFile(ini()).readInteger("ADMIN", "DB_VER", -99); }
    int aktualizuj() { return AktualizujBaze(*DB, *DB2, ini()); }
    QVariant wartosc(const QString& sql, const QVariantMap& p = {}) { return DB->selectValue(sql, p); }
    QStringList kolumny(k7::db::Connection& c, const QString& tabela)
    {
        c.clearMetadataCache();
        QStringList k;
        for (const auto& col : c.columns(tabela))
            k << col.name;
        return k;
    }
    const k7::db::ColumnInfo kolumna(const QString& tabela, const QString& nazwa)
    {
        DB->clearMetadataCache();
        for (const auto& col : DB->columns(tabela))
            if (col.name == nazwa)
                return col;
        return {};
    }

    ProgramFolder folder;
    std::unique_ptr<k7::db::Connection> DB;
    std::unique_ptr<k7::db::Connection> DB2;
};

} // namespace k7test
