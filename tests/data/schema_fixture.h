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
#include <tuple>
#include <utility>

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

// What an upgrade leaves in the main database: every table and view by name with its rows (sorted, so
// that the order the engine reads them in does not count), and the indexes. The schema version's own table
// is left out: it counts the passes.
inline QStringList obrazBazy(k7::db::Connection& db)
{
    db.clearMetadataCache();
    QStringList obraz;
    for (const QString& nazwa : db.tableNames() + db.viewNames()) {
        if (nazwa == QLatin1String("WERSJA_BAZY"))
            continue;
        QStringList wiersze;
        k7::db::Query q(&db, "SELECT * FROM " + nazwa);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList pola;
            for (int i = 0; i < q.fieldCount(); ++i)
                pola << q.field(i)->asString();
            wiersze << pola.join('|');
        }
        q.close();
        wiersze.sort();
        obraz << nazwa + ": " + wiersze.join("; ");
    }
    k7::db::Query q(&db,
                    "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                    "ORDER BY 1");
    q.open();
    for (q.first(); !q.eof(); q.next())
        obraz << "INDEX " + q.field(0)->asString();
    return obraz;
}

// `ile` invoices D/1, D/2 ... with two lines each (23 % and 7 %), written by the engine in three statements.
inline void wstawFaktury(k7::db::Connection& db, int ile)
{
    const QString numery =
        QStringLiteral("WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT "
                       "I + 1 FROM N WHERE I < 1000) SELECT 'D/' || ((A.I - 1) * 1000 + B.I) "
                       "AS NR FROM N A CROSS JOIN N B WHERE (A.I - 1) * 1000 + B.I <= %1")
            .arg(ile);
    db.execSql(
        "INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, LICZOD, NETTO, WARTOSCVAT, BRUTTO) SELECT NR, "
        "'2026-11-02', 1, 'netto', 150, 26.5, 176.5 FROM (" +
        numery + ")");
    for (const char* linia : {"1, '23', 100, 23, 123", "2, '7', 50, 3.5, 53.5"})
        db.execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) SELECT NR, " +
                   QString::fromLatin1(linia) + " FROM (" + numery + ")");
}

// What the engine's full validation finds in a database file, or a server's database with its password
// (nothing: empty; nothing either where the engine's utilities are not installed).
inline QString walidacjaBazy(const QString& baza, const QString& haslo = QString())
{
    const QString gfix = QStandardPaths::findExecutable("gfix");
    if (gfix.isEmpty())
        return QString();
    QStringList argumenty{"-v", "-full", "-n", "-user", "SYSDBA"};
    if (!haslo.isEmpty())
        argumenty << "-password" << haslo;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(gfix, argumenty << baza);
    if (!p.waitForFinished(120000))
        return QStringLiteral("gfix did not end");
    const QString wynik = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitCode() == 0 ? wynik : QStringLiteral("gfix %1: %2").arg(p.exitCode()).arg(wynik);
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
    // The same after the chain, at the current version. Made on first use.
    QString aktualne()
    {
        const QString cel = m_dir.filePath("v36");
        if (!m_aktualne) {
            m_aktualne = true;
            ScriptedMessages boxes;
            kopiujBazy(wersja0(), cel);
            k7::db::Connection DB(QDir(cel).filePath(PlikBazyGlownej));
            k7::db::Connection DB2(QDir(cel).filePath(PlikBazyRoboczej));
            DB.open();
            DB2.open();
            EXPECT_EQ(AktualizujBaze(DB, DB2, plikUstawien(cel)), AktualnaWersjaBazy);
            DB.close();
            DB2.close();
            QFile::remove(plikUstawien(cel));
            EXPECT_EQ(boxes->texts(), QStringList());
        }
        return cel;
    }
    // A database of the release that left it at version 40, in use: an invoice with two corrections, an
    // advance and its final settlement, a cash receipt; the tables, columns, indexes and views that the
    // steps from 40 on make are not there yet. Its settings file holds DB_VER=40. Made on first use.
    QString wersja40()
    {
        const QString cel = m_dir.filePath("v40");
        if (!m_wersja40) {
            m_wersja40 = true;
            kopiujBazy(aktualne(), cel);
            k7::db::Connection db(QDir(cel).filePath(PlikBazyGlownej));
            db.open();
            wypelnijWersje40(db);
            db.close();
            k7::IniFile(plikUstawien(cel)).writeInteger("ADMIN", "DB_VER", 40);
        }
        return cel;
    }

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
        EXPECT_EQ(boxes->texts(), QStringList());
    }
    static void wypelnijWersje40(k7::db::Connection& db)
    {
        db.execSql(
            "INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, LICZOD) VALUES ('A/1', '2026-12-01', 1, "
            "'netto')");
        db.execSql(
            "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('A/1', 1, "
            "'23', 1000, 230, 1230)");
        db.execSql(
            "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('A/1', 2, "
            "'8', 500.05, 40, 540.05)");
        for (const auto& [nr, netto] : {std::pair{"10/KOR", 900}, std::pair{"9/KOR", 950}}) {
            db.execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST) VALUES (:NR, 'A/1', "
                       "'2026-12-10')",
                       {{"NR", nr}});
            db.execSql("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                       "(:NR, 1, '23', :N, :V, :B)",
                       {{"NR", nr}, {"N", netto}, {"V", netto * 0.23}, {"B", netto * 1.23}});
        }
        for (const auto& [nr, pod, koncowa] : {std::tuple{"Z/2", "Z/1", 1}, std::tuple{"Z/1", "", 0}}) {
            db.execSql(
                "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST, KURS, WPLACONO) VALUES "
                "(:NR, :POD, :K, '2026-12-01', 1, 4000)",
                {{"NR", nr}, {"POD", pod}, {"K", koncowa}});
            db.execSql("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                       "(:NR, 1, '23', 7389.40, 1699.56, 9088.96)",
                       {{"NR", nr}});
        }
        db.execSql("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('1/KP', 'A/1', 100, '2026-12-02')");
        // What the steps from 40 on make: every view first (they read it), then the rest.
        db.clearMetadataCache();
        QStringList widoki = db.viewNames();
        for (int proba = 0; proba < 20 && !widoki.isEmpty(); ++proba)
            for (const QString& w : QStringList(widoki))
                try {
                    db.execSql("DROP VIEW " + w);
                    widoki.removeOne(w);
                } catch (const std::exception&) {
                    // still read by another view: dropped in a later pass
                }
        EXPECT_TRUE(widoki.isEmpty()) << widoki.join(' ').toStdString();
        for (const char* sql :
             {"DROP TABLE KORYG_STAWKI", "DROP TABLE ZALICZKI_STAWKI", "DROP TABLE STAWKI_DOKUMENTU",
              "ALTER TABLE FAKTURY DROP ZAPLACONA_ZRODLO", "DROP INDEX UQ_NOTYKSG",
              "ALTER TABLE FAKTURY_KORYG DROP KOLEJNOSC", "ALTER TABLE FAKTURY_ZAL DROP KURSZ",
              "DROP INDEX IX_KP_FAKTURA", "DROP INDEX IX_FAKTURY_KORYG_NR_FAKTURY",
              "DROP INDEX IX_FAKTURY_ZAL_NR_POD", "DROP INDEX IX_FAKTURY_NOTY_NR_FAKTURY",
              "DROP INDEX IX_POZYCJE_ZAK_NR_FAKTURY", "ALTER TABLE FAKTURY DROP PRZELICZNIK",
              "ALTER TABLE FAKTURY_PROFORMA DROP PRZELICZNIK", "ALTER TABLE FAKTURY_ZAL DROP PRZELICZNIK",
              "DELETE FROM WERSJA_BAZY"})
            db.execSql(sql);
    }

    QTemporaryDir m_dir;
    bool m_aktualne = false;
    bool m_wersja40 = false;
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
