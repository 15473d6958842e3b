#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/SqlCommand.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

using namespace k7::db;
using k7::EDatabaseError;

namespace {

// One database with the schema is made per program; every test works on its own copy.
class Files
{
public:
    static Files& instance()
    {
        static Files f;
        return f;
    }
    QString freshCopy()
    {
        const QString path = m_dir.filePath(QStringLiteral("t%1.fdb").arg(++m_counter));
        EXPECT_TRUE(QFile::copy(m_base, path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    QString dir() const { return m_dir.path(); }
    // A database with LINIE: 1000 rows (ID 0..999), several batches of a data set; INNA: 300 rows.
    QString freshBigCopy()
    {
        if (m_big.isEmpty()) {
            m_big = m_dir.filePath(QStringLiteral("big.fdb"));
            Connection::createDatabase(m_big, QStringLiteral("SYSDBA"), QString());
            Connection c(m_big);
            c.open();
            c.execSql(QStringLiteral("CREATE TABLE LINIE (ID INTEGER NOT NULL PRIMARY KEY, NAZWA "
                                     "VARCHAR(20), KWOTA NUMERIC(18,2))"));
            c.execSql(QStringLiteral("CREATE TABLE INNA (X INTEGER)"));
            c.startTransaction(k7::db::Connection::Isolation::Snapshot);
            for (int i = 0; i < kBigRows; ++i)
                c.execSql(QStringLiteral("INSERT INTO LINIE (ID, NAZWA, KWOTA) VALUES (:I, :N, :K)"),
                          {{"I", i}, {"N", QStringLiteral("poz %1").arg(i)}, {"K", i / 100.0}});
            for (int i = 0; i < 300; ++i)
                c.execSql(QStringLiteral("INSERT INTO INNA (X) VALUES (:I)"), {{"I", i}});
            c.commit();
            c.close();
        }
        const QString path = m_dir.filePath(QStringLiteral("b%1.fdb").arg(++m_counter));
        EXPECT_TRUE(QFile::copy(m_big, path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    static constexpr int kBigRows = 1000;

private:
    Files()
    {
        m_base = m_dir.filePath(QStringLiteral("base.fdb"));
        Connection::createDatabase(m_base, QStringLiteral("SYSDBA"), QString());
        Connection c(m_base);
        c.open();
        const char* ddl[] = {
            "CREATE TABLE FAKTURY (NR_FAKTURY VARCHAR(30) NOT NULL PRIMARY KEY, DATA_WYST DATE, "
            "NAZWA VARCHAR(10), BRUTTO NUMERIC(18,4), KOD CHAR(6), RODZAJ INTEGER, USUNIETY SMALLINT DEFAULT "
            "0, "
            "LOGO BLOB SUB_TYPE 0, UWAGI BLOB SUB_TYPE 1, DODATKOWYTEKST VARCHAR(100))",
            "CREATE TABLE STAWKIVAT (VAT VARCHAR(5), NETTO NUMERIC(18,4), BRUTTO NUMERIC(18,4))",
            "CREATE TABLE NUMERACJE (ID_NUMERACJI VARCHAR(20) NOT NULL PRIMARY KEY, FORMAT VARCHAR(50), "
            "AKTUALNY_NUMER BIGINT NOT NULL)",
            "CREATE VIEW V_F AS SELECT NR_FAKTURY, BRUTTO FROM FAKTURY",
        };
        for (const char* s : ddl)
            c.execSql(QString::fromLatin1(s));
        c.close();
    }
    QTemporaryDir m_dir;
    QString m_base;
    QString m_big;
    int m_counter = 0;
};

// A stored row by its columns' names, as a data set's columns are named.
QVariantMap StoredRow(Connection& db, const QString& sql)
{
    QSqlQuery q(db.sqlDatabase());
    q.exec(sql);
    QVariantMap row;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toUpper(), q.value(i));
    return row;
}

class DataSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        k7::resetFormats();
        path = Files::instance().freshCopy();
        db = std::make_unique<Connection>(path);
    }
    // Five invoices F1..F5 with names and amounts.
    void fillFaktury()
    {
        const QStringList names{"Łódź", "lodz", "Ąbc", "O'Brien", "zeta"};
        for (int i = 0; i < names.size(); ++i)
            db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA, BRUTTO, RODZAJ, DATA_WYST) VALUES (:NR, :N, "
                        ":B, :R, :D)",
                        {{"nr", QString("F%1").arg(i + 1)},
                         {"n", names[i]},
                         {"b", 10.0 * (i + 1)},
                         {"r", i % 2},
                         {"d", QDate(2024, 1, 1 + i)}});
    }
    int count(const QString& sql, const QVariantMap& p = {}) { return db->selectValue(sql, p).toInt(); }

    QString path;
    std::unique_ptr<Connection> db;
};

} // namespace

TEST(SqlParams, PlaceholdersOutsideQuotesAndComments)
{
    struct Case
    {
        const char* in;
        const char* out;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :a AND B=:Bb;", "SELECT * FROM T WHERE A = ? AND B=?", {"A", "BB"}},
        {"SELECT ':x' , \":y\" FROM T WHERE C = :c -- :d\n",
         "SELECT ':x' , \":y\" FROM T WHERE C = ? -- :d",
         {"C"}},
        {"UPDATE T SET A = :v WHERE B = :v /* :w */ ;  ",
         "UPDATE T SET A = ? WHERE B = ? /* :w */",
         {"V", "V"}},
        {"SELECT 'it''s :no' FROM T WHERE X=:Nr_faktury",
         "SELECT 'it''s :no' FROM T WHERE X=?",
         {"NR_FAKTURY"}},
        {"SELECT CAST(A AS TIME) FROM T WHERE T1::x", "SELECT CAST(A AS TIME) FROM T WHERE T1::x", {}},
    };
    for (const Case& c : cases) {
        QStringList names;
        EXPECT_EQ(parseSqlParams(QString::fromUtf8(c.in), &names), QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(names, c.names) << c.in;
    }
}

TEST_F(DataSetTest, CatalogueReadsAndCreateRefusesExistingFile)
{
    db->open();
    EXPECT_EQ(db->tableNames(), (QStringList{"FAKTURY", "NUMERACJE", "STAWKIVAT"}));
    EXPECT_EQ(db->viewNames(), QStringList{"V_F"});
    const QList<ColumnInfo> cols = db->columns("faktury");
    ASSERT_EQ(cols.size(), 10);
    EXPECT_EQ(cols[2].name, "NAZWA");
    EXPECT_EQ(cols[2].typeName, "VARCHAR");
    EXPECT_EQ(cols[2].length, 10);
    EXPECT_EQ(cols[3].typeName, "NUMERIC");
    EXPECT_EQ(cols[3].scale, 4);
    EXPECT_EQ(cols[4].typeName, "CHAR");
    EXPECT_EQ(cols[4].length, 6);
    EXPECT_EQ(cols[7].type, FieldType::Blob);
    EXPECT_EQ(cols[8].type, FieldType::Memo);
    EXPECT_EQ(db->tableInfo("FAKTURY").primaryKey, QStringList{"NR_FAKTURY"});
    EXPECT_TRUE(db->tableInfo("STAWKIVAT").primaryKey.isEmpty());
    EXPECT_FALSE(db->tableExists("NOPE"));
    EXPECT_TRUE(db->columns("NOPE").isEmpty());
    EXPECT_THROW(Connection::createDatabase(path, "SYSDBA", QString()), EDatabaseError);
}

TEST_F(DataSetTest, OpeningDataSetConnectsAndClosingConnectionClosesDataSets)
{
    int connects = 0, disconnects = 0;
    db->setAfterConnect([&](Connection& c) {
        EXPECT_TRUE(c.isConnected());
        ++connects;
    });
    db->setAfterDisconnect([&](Connection&) { ++disconnects; });
    Table t(db.get(), "FAKTURY");
    EXPECT_FALSE(db->isConnected());
    t.open();
    EXPECT_TRUE(db->isConnected());
    EXPECT_EQ(connects, 1);
    db->close();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(disconnects, 1);
    db->setDatabase(Files::instance().dir() + "/missing.fdb");
    try {
        db->open();
        FAIL() << "opened a missing database";
    } catch (const EDatabaseError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_EQ(connects, 1);
}

TEST_F(DataSetTest, EngineFailuresAreDatabaseErrorsWithTheEngineMessage)
{
    Query q(db.get(), "SELECT * FROM NO_SUCH_TABLE");
    try {
        q.open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("NO_SUCH_TABLE")) << e.message().toStdString();
    }
    SqlCommand cmd(db.get());
    cmd.setSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES (:NR)");
    cmd.paramByName("nr")->setAsString("X");
    cmd.execute();
    try {
        cmd.execute(); // duplicate key
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("PRIMARY", Qt::CaseInsensitive) ||
                    e.message().contains("unique", Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_THROW(cmd.paramByName("other"), EDatabaseError);
}

// The failures a user can meet are told apart: truncation and transliteration as the engine raises
// them here, the others by the texts the engine gives for them.
TEST_F(DataSetTest, EngineFailuresUsersMeetAreToldApart)
{
    auto failure = [&](const QString& nazwa) {
        try {
            db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA) VALUES ('T', :N)", {{"n", nazwa}});
        } catch (const EDatabaseError& e) {
            return engineFailureOf(e);
        }
        return EngineFailure::None;
    };
    EXPECT_EQ(failure(QString(11, QLatin1Char('x'))), EngineFailure::Truncation);
    EXPECT_EQ(failure(QString::fromUtf8("\xF0\x9F\x98\x80")), EngineFailure::Transliteration);
    EXPECT_EQ(failure("Łódź"), EngineFailure::None);         // stored
    EXPECT_EQ(failure("Łódź"), EngineFailure::KeyViolation); // the same number again

    struct P
    {
        const char* text;
        EngineFailure failure;
    };
    for (const P& p : {
             P{"arithmetic exception, numeric overflow, or string truncation - string right truncation - "
               "expected "
               "length 50, actual 100",
               EngineFailure::Truncation},
             P{"I/O error during \"write\" operation for file \"/dane/k.fdb\" - Error while trying to write "
               "to "
               "file - No space left on device",
               EngineFailure::DiskFull},
             P{"Error writing data to the connection. - send_packet/send", EngineFailure::ConnectionLost},
             P{"connection shutdown", EngineFailure::ConnectionLost},
             P{"Unable to complete network request to host \"serwer\".", EngineFailure::ConnectionLost},
             // A conflict over a row is told by the engine's codes (ERowConflict), never by its text.
             P{"lock conflict on no wait transaction - deadlock - update conflicts with concurrent update",
               EngineFailure::None},
             P{"Cannot transliterate character between character sets", EngineFailure::Transliteration},
             P{"violation of PRIMARY or UNIQUE KEY constraint \"PK_FAKTURY_EXPO\" on table "
               "\"FAKTURY_EXPO\" - Problematic key value is (\"NR_F_EXPO\" = '3/05/2026')",
               EngineFailure::KeyViolation},
             P{"attempt to store duplicate value (visible to active transactions) in unique index "
               "\"RDB$PRIMARY12\"",
               EngineFailure::KeyViolation},
             P{"Dynamic SQL Error - SQL error code = -204 - Table unknown - NO_SUCH_TABLE",
               EngineFailure::None},
         }) {
        EXPECT_EQ(engineFailureOf(EDatabaseError(QString::fromUtf8(p.text))), p.failure) << p.text;
        EXPECT_EQ(engineFailureMessage(p.failure).isEmpty(), p.failure == EngineFailure::None) << p.text;
    }
    // Only the engine's failures: the same words in another exception are not one.
    EXPECT_EQ(engineFailureOf(k7::EConvertError("string right truncation")), EngineFailure::None);
    EXPECT_EQ(engineFailureOf(k7::db::ERowConflict(QString())), EngineFailure::LockConflict);
    EXPECT_EQ(engineFailureOf(k7::db::ERowErased(QString())), EngineFailure::LockConflict);
    EXPECT_EQ(engineFailureOf(k7::db::ELockTimeout(QString())), EngineFailure::LockConflict);
}

TEST_F(DataSetTest, WritesCommitAtOnceAndTransactionsAreAllOrNothing)
{
    Connection other(path);
    Table t(db.get(), "FAKTURY");
    t.open();
    t.append();
    t.fieldByName("nr_faktury")->setAsString("A1");
    t.post();
    EXPECT_EQ(other.selectValue("SELECT COUNT(*) FROM FAKTURY").toInt(), 1); // seen by another attachment

    db->startTransaction(k7::db::Connection::Isolation::Snapshot);
    EXPECT_TRUE(db->inTransaction());
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("A2");
    t.post();
    db->execSql("INSERT INTO STAWKIVAT (VAT) VALUES (:V)", {{"V", "23"}});
    t.first();
    t.edit();
    t.fieldByName("NAZWA")->setAsString("changed");
    t.post();
    db->rollback();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NAZWA IS NULL"), 1);

    // Prepared statements survive the boundary: posting after the rollback still works.
    t.refresh();
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("A3");
    t.post();
    db->startTransaction(k7::db::Connection::Isolation::Snapshot);
    db->execSql("INSERT INTO STAWKIVAT (VAT) VALUES ('8')");
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("A4");
    t.post();
    db->commit();
    EXPECT_EQ(other.selectValue("SELECT COUNT(*) FROM FAKTURY").toInt(), 3);
    EXPECT_EQ(other.selectValue("SELECT COUNT(*) FROM STAWKIVAT").toInt(), 1);
    EXPECT_THROW(db->commit(), EDatabaseError);
}

TEST_F(DataSetTest, TransactionGuardCommitsOnlyWhenToldAndRollsBackOnEveryOtherExit)
{
    Table t(db.get(), "FAKTURY");
    t.open();
    const auto rows = [&] { return count("SELECT COUNT(*) FROM FAKTURY"); };
    {
        TransactionGuard g(*db);
        EXPECT_TRUE(g.isActive());
        EXPECT_FALSE(g.joined());
        t.append();
        t.fieldByName("NR_FAKTURY")->setAsString("C1");
        t.post();
        db->execSql("INSERT INTO STAWKIVAT (VAT) VALUES ('23')");
        g.commit();
        EXPECT_FALSE(g.isActive());
        EXPECT_FALSE(db->inTransaction());
        g.commit(); // a second commit is no error
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT"), 1);

    // An exception out of the scope takes every write of the guard with it.
    EXPECT_THROW(
        {
            TransactionGuard g(*db);
            db->execSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('C2')");
            db->execSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('C1')"); // duplicate key
            g.commit();
        },
        EDatabaseError);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(rows(), 1);

    // Leaving without commit() rolls back too; an early rollback() lets data sets be read again inside.
    {
        TransactionGuard g(*db);
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('C3')");
    }
    EXPECT_EQ(rows(), 1);
    {
        TransactionGuard g(*db);
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('C4')");
        g.rollback();
        EXPECT_FALSE(db->inTransaction());
        t.refresh();
        EXPECT_EQ(t.recordCount(), 1);
    }
    // The connection closed under the guard ended its transaction: the guard leaves quietly.
    {
        TransactionGuard g(*db);
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('C5')");
        db->close();
        EXPECT_FALSE(g.isActive());
        EXPECT_NO_THROW(g.commit());
    }
    EXPECT_EQ(rows(), 1);
}

TEST_F(DataSetTest, TransactionGuardInsideAnOuterTransactionRefusesOrLeavesTheOuterOneToDecide)
{
    db->startTransaction(k7::db::Connection::Isolation::Snapshot);
    EXPECT_THROW(TransactionGuard g(*db), EDatabaseError); // the connection runs one at a time
    EXPECT_TRUE(db->inTransaction());                      // and the caller's stays open

    {
        TransactionGuard inner(*db, TransactionGuard::Nesting::Join);
        EXPECT_TRUE(inner.joined());
        EXPECT_FALSE(inner.isActive());
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('J1')");
        inner.commit(); // the outer transaction decides
        EXPECT_TRUE(db->inTransaction());
    }
    {
        TransactionGuard inner(*db, TransactionGuard::Nesting::Join);
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('J2')");
    } // no rollback of the outer transaction either
    EXPECT_TRUE(db->inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), 2);
    db->rollback();
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), 0);

    // Without an outer transaction a joining guard has its own.
    {
        TransactionGuard g(*db, TransactionGuard::Nesting::Join);
        EXPECT_FALSE(g.joined());
        EXPECT_TRUE(db->inTransaction());
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY) VALUES ('J3')");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), 0);
}

TEST_F(DataSetTest, PolishTextApostrophesAndCutToColumnLength)
{
    Table t(db.get(), "FAKTURY");
    t.open();
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("FV/1'2");
    t.fieldByName("NAZWA")->setAsString("Zażółć gęślą jaźń"); // 17 characters into VARCHAR(10)
    t.fieldByName("KOD")->setAsString("ab");
    t.fieldByName("UWAGI")->setAsString("Uwagi: \"ąę\" 'x'\nlinia 2");
    EXPECT_EQ(t.fieldByName("NAZWA")->asString(), "Zażółć gęś");
    EXPECT_EQ(t.fieldByName("NAZWA")->size(), 10);
    t.post();

    Query q(db.get(), "SELECT * FROM FAKTURY WHERE NR_FAKTURY = :NR");
    q.paramByName("nr")->setAsString("FV/1'2");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("nazwa")->asString(), "Zażółć gęś");
    EXPECT_EQ(q.fieldByName("KOD")->asString(), "ab"); // CHAR(6) comes back without its padding
    EXPECT_EQ(q.fieldByName("UWAGI")->asString(), "Uwagi: \"ąę\" 'x'\nlinia 2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE UPPER(NAZWA) STARTING WITH :P", {{"P", "ZAŻÓŁĆ"}}),
              1);
}

TEST_F(DataSetTest, CharactersOutsideTheCharacterSetAreRefusedByFieldAndNothingIsWritten)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(k7::db::firstUnstorableCharacter("Zażółć €"), QString());
    EXPECT_EQ(k7::db::firstUnstorableCharacter(QString::fromUtf8("Ørsted ") + emoji), QString::fromUtf8("Ø"));
    EXPECT_EQ(k7::db::firstUnstorableCharacter("ok " + emoji), emoji) << "a whole code point";
    // The check agrees with the character set's own encoder on every character of the basic plane.
    int rozne = 0;
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QString znak{QChar(char16_t(u))};
        QStringEncoder koder("windows-1250");
        (void)QByteArray(koder.encode(znak));
        rozne += koder.hasError() != !k7::db::firstUnstorableCharacter(znak).isEmpty();
    }
    EXPECT_EQ(rozne, 0);

    Table t(db.get(), "FAKTURY");
    t.open();
    for (const QString& nazwa : {QString::fromUtf8("Ø"), "x" + emoji}) {
        t.append();
        t.fieldByName("NR_FAKTURY")->setAsString("F/1");
        t.fieldByName("NAZWA")->setAsString(nazwa);
        try {
            t.post();
            ADD_FAILURE() << "posted " << nazwa.toStdString();
        } catch (const k7::EDatabaseError& e) {
            const QString m = QString::fromUtf8(e.what());
            EXPECT_TRUE(m.contains("'NAZWA'") && m.contains(nazwa.right(nazwa.size() == 1 ? 1 : 2)))
                << m.toStdString();
        }
        t.cancel();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), 0);
}

TEST_F(DataSetTest, NumericRoundTrip)
{
    const double values[] = {0.29, 1.15, 2.675, 1234.5678, -0.0001, 0.1 + 0.2, 99999999.9999, -123456.7891};
    Table t(db.get(), "FAKTURY");
    t.open();
    int i = 0;
    for (double v : values) {
        t.append();
        t.fieldByName("NR_FAKTURY")->setAsString(QString("N%1").arg(i++));
        t.fieldByName("BRUTTO")->setAsFloat(v);
        t.post();
    }
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("S");
    t.fieldByName("BRUTTO")->setAsString("12,5"); // the program's decimal comma
    t.post();
    t.close();
    t.open();
    i = 0;
    for (double v : values) {
        ASSERT_TRUE(t.locate("NR_FAKTURY", QString("N%1").arg(i)));
        const double expect = std::round(v * 10000) / 10000;
        EXPECT_DOUBLE_EQ(t.fieldByName("BRUTTO")->asFloat(), expect) << v;
        EXPECT_EQ(db->selectValue("SELECT CAST(BRUTTO AS VARCHAR(30)) FROM FAKTURY WHERE NR_FAKTURY = :N",
                                  {{"N", QString("N%1").arg(i)}})
                      .toString(),
                  QString::number(expect, 'f', 4));
        ++i;
    }
    ASSERT_TRUE(t.locate("NR_FAKTURY", "S"));
    EXPECT_DOUBLE_EQ(t.fieldByName("BRUTTO")->asFloat(), 12.5);
    EXPECT_EQ(t.fieldByName("BRUTTO")->asString(), "12,5");
    EXPECT_EQ(t.fieldByName("BRUTTO")->dataType(), FieldType::Bcd);
}

TEST_F(DataSetTest, BlobsRoundTrip)
{
    QByteArray blob(150000, '\0');
    for (int i = 0; i < blob.size(); ++i)
        blob[i] = char((i * 31) ^ (i >> 8));
    Table t(db.get(), "FAKTURY");
    t.open();
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("B");
    t.fieldByName("LOGO")->setAsBytes(blob);
    t.post();
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("C");
    t.post();
    t.close();
    t.open();
    ASSERT_TRUE(t.locate("NR_FAKTURY", "B"));
    EXPECT_EQ(t.fieldByName("LOGO")->asBytes(), blob);
    EXPECT_EQ(t.fieldByName("LOGO")->dataType(), FieldType::Blob);
    ASSERT_TRUE(t.locate("NR_FAKTURY", "C"));
    EXPECT_TRUE(t.fieldByName("LOGO")->isNull());
    // Editing another column of a row with a blob leaves the blob alone.
    ASSERT_TRUE(t.locate("NR_FAKTURY", "B"));
    t.edit();
    t.fieldByName("NAZWA")->setAsString("x");
    t.post();
    t.refresh();
    EXPECT_EQ(t.fieldByName("LOGO")->asBytes(), blob);
}

TEST_F(DataSetTest, NavigationAndAfterScrollOnEveryMove)
{
    fillFaktury();
    Table t(db.get(), "FAKTURY");
    t.setIndexFieldNames("NR_FAKTURY");
    QStringList seen;
    t.setAfterScroll([&](DataSet& ds) {
        seen << (ds.isEmpty() ? QString("-") : ds.fieldByName("NR_FAKTURY")->asString());
    });
    t.open();
    EXPECT_EQ(seen, QStringList{"F1"});
    EXPECT_TRUE(t.bof());
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.recordCount(), 5);

    seen.clear();
    int loops = 0;
    for (t.first(); !t.eof(); t.next())
        ++loops;
    EXPECT_EQ(loops, 5);
    // first + 4 moves + the move that hit the end
    EXPECT_EQ(seen, (QStringList{"F1", "F2", "F3", "F4", "F5", "F5"}));
    EXPECT_EQ(t.recNo(), 5);

    t.prior();
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.moveBy(-10), -3);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.moveBy(2), 2);
    EXPECT_EQ(t.fieldByName("NR_FAKTURY")->asString(), "F3");
    t.last();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 5);
    t.setRecNo(2);
    EXPECT_EQ(t.fieldByName("NR_FAKTURY")->asString(), "F2");
    t.setRecNo(99);
    EXPECT_EQ(t.recNo(), 5);

    // The handler is replaced at run time.
    int other = 0;
    t.setAfterScroll([&](DataSet&) { ++other; });
    const int before = int(seen.size());
    t.first();
    t.next();
    EXPECT_EQ(other, 2);
    EXPECT_EQ(seen.size(), before);
    t.setAfterScroll(nullptr);
    t.next();

    Query empty(db.get(), "SELECT * FROM FAKTURY WHERE 1 = 0");
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_EQ(empty.recNo(), 0);
    empty.next();
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.fieldByName("NAZWA")->isNull());
}

TEST_F(DataSetTest, LocateVariants)
{
    fillFaktury();
    Query q(db.get(), "SELECT * FROM FAKTURY ORDER BY NR_FAKTURY");
    q.open();
    struct Case
    {
        QString field;
        QVariant value;
        LocateOptions options;
        QString found; // empty: not found
    } cases[] = {
        {"NAZWA", "Łódź", {}, "F1"},
        {"NAZWA", "łódź", {}, ""},
        {"NAZWA", "łÓDŹ", LocateOption::CaseInsensitive, "F1"},
        {"NAZWA", "LODZ", LocateOption::CaseInsensitive, "F2"},
        {"NAZWA", "łó", LocateOption::CaseInsensitive | LocateOption::PartialKey, "F1"},
        {"NAZWA", "ą", LocateOption::CaseInsensitive | LocateOption::PartialKey, "F3"},
        {"NAZWA", "O'B", LocateOption::PartialKey, "F4"},
        {"NAZWA", "o'b", LocateOption::PartialKey, ""},
        {"NAZWA", "Łód", {}, ""},
        {"RODZAJ", 1, {}, "F2"},
        {"BRUTTO", "30", {}, "F3"},
        {"BRUTTO", 40.0, {}, "F4"},
        {"DATA_WYST", QDate(2024, 1, 5), {}, "F5"},
        {"DATA_WYST", "2024-01-04", {}, "F4"},
        {"DODATKOWYTEKST", "", {}, "F1"}, // NULL text reads as the empty text
        {"RODZAJ", "", {}, ""},
    };
    for (const Case& c : cases) {
        q.setRecNo(3);
        const bool ok = q.locate(c.field, c.value, c.options);
        EXPECT_EQ(ok, !c.found.isEmpty()) << c.field.toStdString() << " " << c.value.toString().toStdString();
        EXPECT_EQ(q.fieldByName("NR_FAKTURY")->asString(), c.found.isEmpty() ? QString("F3") : c.found)
            << c.value.toString().toStdString();
    }
    EXPECT_TRUE(q.locate("RODZAJ;NAZWA", {0, "zeta"}));
    EXPECT_EQ(q.recNo(), 5);
    EXPECT_EQ(q.lookup("NR_FAKTURY", {"F4"}, "NAZWA").toString(), "O'Brien");
    EXPECT_THROW(q.locate("NO_FIELD", 1), EDatabaseError);
}

TEST_F(DataSetTest, FilterWithParametersOnAndOff)
{
    fillFaktury();
    Query q(db.get(), "SELECT * FROM FAKTURY ORDER BY NR_FAKTURY");
    q.open();
    double minimum = 25;
    int rodzaj = 0;
    q.setFilter([&](DataSet& ds) {
        return ds.fieldByName("BRUTTO")->asFloat() >= minimum &&
               ds.fieldByName("RODZAJ")->asInteger() == rodzaj;
    });
    EXPECT_EQ(q.recordCount(), 5); // not yet switched on
    int scrolls = 0;
    q.setAfterScroll([&](DataSet&) { ++scrolls; });
    q.setFiltered(true);
    EXPECT_EQ(q.recordCount(), 2); // F3 (30), F5 (50)
    EXPECT_EQ(q.fieldByName("NR_FAKTURY")->asString(), "F3");
    EXPECT_GE(scrolls, 1);
    EXPECT_FALSE(q.locate("NR_FAKTURY", "F1")); // filtered out
    q.last();
    EXPECT_EQ(q.fieldByName("NR_FAKTURY")->asString(), "F5");

    rodzaj = 1;
    minimum = 0;
    q.setFilter([&](DataSet& ds) {
        return ds.fieldByName("RODZAJ")->asInteger() == rodzaj &&
               ds.fieldByName("BRUTTO")->asFloat() >= minimum;
    });
    EXPECT_EQ(q.recordCount(), 2); // F2, F4

    q.close();
    q.open(); // the filter survives close/open
    EXPECT_EQ(q.recordCount(), 2);
    q.setFiltered(false);
    EXPECT_EQ(q.recordCount(), 5);

    // Editing inside a filtered table keeps the other rows right.
    Table t(db.get(), "FAKTURY");
    t.setFilter([](DataSet& ds) { return ds.fieldByName("RODZAJ")->asInteger() == 1; });
    t.setFiltered(true);
    t.open();
    ASSERT_EQ(t.recordCount(), 2);
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("F9");
    t.fieldByName("RODZAJ")->setAsInteger(1);
    t.post();
    EXPECT_EQ(t.recordCount(), 3);
    t.first();
    t.remove();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), 5);
}

TEST_F(DataSetTest, Bookmarks)
{
    fillFaktury();
    Table t(db.get(), "FAKTURY");
    t.setIndexFieldNames("NR_FAKTURY");
    t.open();
    t.setRecNo(4);
    const Bookmark b4 = t.bookmark();
    t.first();
    const Bookmark b1 = t.bookmark();
    t.last();
    t.gotoBookmark(b4);
    EXPECT_EQ(t.fieldByName("NR_FAKTURY")->asString(), "F4");
    t.gotoBookmark(b1);
    t.remove(); // F1 gone: F4 is now row 3
    EXPECT_FALSE(t.bookmarkValid(b1));
    EXPECT_THROW(t.gotoBookmark(b1), EDatabaseError);
    EXPECT_TRUE(t.bookmarkValid(b4));
    t.gotoBookmark(b4);
    EXPECT_EQ(t.recNo(), 3);
    t.refresh(); // rows read again: found through the key
    t.first();
    t.gotoBookmark(b4);
    EXPECT_EQ(t.fieldByName("NR_FAKTURY")->asString(), "F4");
    EXPECT_EQ(t.rowOfBookmark(t.bookmarkAt(1)), 1);
}

TEST_F(DataSetTest, BeforePostChangesFieldsAndCanAbortThePost)
{
    Table t(db.get(), "FAKTURY");
    bool fail = false;
    t.setBeforePost([&](DataSet& ds) {
        if (fail)
            throw EDatabaseError("refused");
        if (ds.fieldByName("RODZAJ")->isNull())
            ds.fieldByName("RODZAJ")->setAsInteger(7);
        ds.fieldByName("NAZWA")->setAsString(ds.fieldByName("NAZWA")->asString().toUpper());
    });
    t.setAfterInsert([](DataSet& ds) { ds.fieldByName("KOD")->setAsString("00-000"); });
    int afterPost = 0;
    t.setAfterPost([&](DataSet&) { ++afterPost; });
    t.open();
    t.append();
    EXPECT_EQ(t.state(), DataSetState::Insert);
    EXPECT_EQ(t.fieldByName("KOD")->asString(), "00-000");
    t.fieldByName("NR_FAKTURY")->setAsString("P1");
    t.fieldByName("NAZWA")->setAsString("ąbc");
    fail = true;
    EXPECT_THROW(t.post(), EDatabaseError);
    EXPECT_EQ(t.state(), DataSetState::Insert); // the row stays for correction
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), 0);
    EXPECT_EQ(afterPost, 0);
    fail = false;
    t.post();
    EXPECT_EQ(t.state(), DataSetState::Browse);
    EXPECT_EQ(afterPost, 1);
    EXPECT_EQ(t.fieldByName("NAZWA")->asString(), "ĄBC");
    EXPECT_EQ(db->selectValue("SELECT NAZWA || '|' || RODZAJ || '|' || KOD || '|' || USUNIETY FROM FAKTURY")
                  .toString(),
              "ĄBC|7|00-000|0"); // USUNIETY left out: its default applies

    // Edit, post failure by the engine leaves edit state; cancel restores.
    t.edit();
    t.fieldByName("NAZWA")->setAsString("x");
    t.cancel();
    EXPECT_EQ(t.fieldByName("NAZWA")->asString(), "ĄBC");
    EXPECT_THROW(t.fieldByName("NAZWA")->setAsString("y"), EDatabaseError); // browse state

    // Moving away posts a modified row.
    t.edit();
    t.fieldByName("NAZWA")->setAsString("moved");
    t.first();
    EXPECT_EQ(t.state(), DataSetState::Browse);
    EXPECT_EQ(db->selectValue("SELECT NAZWA FROM FAKTURY").toString(), "MOVED");

    // Appended then cancelled: nothing is written and the cursor goes back.
    t.append();
    EXPECT_EQ(t.recordCount(), 2);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.recNo(), 1);
}

TEST_F(DataSetTest, RequiredFieldsAndFixedFieldLists)
{
    Table n(db.get(), "NUMERACJE");
    n.setAfterInsert([](DataSet& ds) {
        if (ds.fieldByName("AKTUALNY_NUMER")->isNull())
            ds.fieldByName("AKTUALNY_NUMER")->setAsInteger(1);
        if (ds.fieldByName("FORMAT")->isNull())
            ds.fieldByName("FORMAT")->setAsString("#N/#MM/#YYYY");
    });
    n.open();
    EXPECT_TRUE(n.fieldByName("AKTUALNY_NUMER")->isRequired());
    n.append();
    try {
        n.post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("ID_NUMERACJI"));
    }
    n.fieldByName("ID_NUMERACJI")->setAsString("1");
    n.post();
    EXPECT_EQ(db->selectValue("SELECT FORMAT || '|' || AKTUALNY_NUMER FROM NUMERACJE").toString(),
              "#N/#MM/#YYYY|1");

    fillFaktury();
    Table f(db.get(), "FAKTURY");
    f.setFieldNames({"NR_FAKTURY", "NAZWA", "BRUTTO"});
    Field* brutto = f.fieldByName("brutto");
    brutto->setDisplayFormat("#0.00");
    f.open();
    EXPECT_EQ(f.fieldCount(), 3);
    EXPECT_EQ(f.fieldByName("BRUTTO"), brutto);
    EXPECT_EQ(brutto->displayText(), "10,00");
    EXPECT_THROW(f.fieldByName("DODATKOWYTEKST"), EDatabaseError);
    Query all(db.get(), "SELECT * FROM FAKTURY");
    all.open();
    EXPECT_NO_THROW(all.fieldByName("DODATKOWYTEKST"));

    // A fixed list without the key column still writes rows back by the key.
    Table g(db.get(), "FAKTURY");
    g.setFieldNames({"NAZWA"});
    g.setIndexFieldNames("NR_FAKTURY");
    g.open();
    g.setRecNo(2);
    g.edit();
    g.fieldByName("NAZWA")->setAsString("second");
    g.post();
    EXPECT_EQ(db->selectValue("SELECT NR_FAKTURY FROM FAKTURY WHERE NAZWA = 'second'").toString(), "F2");
}

TEST_F(DataSetTest, KeylessRowsAreWrittenBackOneAtATime)
{
    for (int i = 0; i < 3; ++i)
        db->execSql("INSERT INTO STAWKIVAT (VAT, NETTO, BRUTTO) VALUES ('23', 100, 123)");
    Table s(db.get(), "STAWKIVAT");
    s.open();
    ASSERT_EQ(s.recordCount(), 3);
    s.setRecNo(2);
    s.edit();
    s.fieldByName("NETTO")->setAsFloat(200);
    s.post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE NETTO = 200"), 1);

    // Rows appended in this session (no db key yet), identical to each other.
    s.append();
    s.fieldByName("VAT")->setAsString("8");
    s.fieldByName("NETTO")->setAsFloat(1.5);
    s.post();
    s.append();
    s.fieldByName("VAT")->setAsString("8");
    s.fieldByName("NETTO")->setAsFloat(1.5);
    s.post();
    s.edit();
    s.fieldByName("BRUTTO")->setAsFloat(1.62);
    s.post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE VAT = '8' AND BRUTTO = 1.62"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE VAT = '8' AND BRUTTO IS NULL"), 1);
    s.remove();
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE VAT = '8'"), 1);
    s.first();
    s.remove();
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE VAT = '23'"), 2);
    EXPECT_EQ(s.recordCount(), 3);

    // Through a query too.
    Query q(db.get(), "select * from stawkivat where vat = :v;");
    q.paramByName("V")->setAsString("23");
    q.open();
    ASSERT_TRUE(q.canModify());
    q.edit();
    q.fieldByName("VAT")->setAsString("5");
    q.post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE VAT = '5'"), 1);
}

TEST_F(DataSetTest, DeferredPostsWriteEachChangedRowOnceWithEveryChange)
{
    fillFaktury();
    Table f(db.get(), "FAKTURY");
    f.setIndexFieldNames("NR_FAKTURY");
    f.open();
    int zapisy = 0;
    f.setBeforePost([&zapisy](DataSet&) { ++zapisy; });
    const auto zmien = [&f](const char* nr, const char* pole, const QVariant& v) {
        ASSERT_TRUE(f.locate("NR_FAKTURY", QString::fromLatin1(nr)));
        f.edit();
        f.fieldByName(QString::fromLatin1(pole))->setValue(v);
        f.post();
    };
    {
        DeferredPosts d(f);
        zmien("F1", "NAZWA", "pierwsza");
        zmien("F1", "BRUTTO", 99.5);
        zmien("F2", "NAZWA", "druga");
        DeferredPosts wewnetrzne(f); // nested: the outer scope writes
        zmien("F2", "NAZWA", "lodz");
        wewnetrzne.write();
        // Posted (the handler ran for each) and shown, not yet written.
        EXPECT_EQ(zapisy, 4);
        EXPECT_EQ(f.fieldByName("NAZWA")->asString(), "lodz");
        EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NAZWA = 'pierwsza' OR BRUTTO = 99.5"), 0);
        d.write();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = 'F1' AND NAZWA = 'pierwsza' AND "
                    "BRUTTO = 99.5"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = 'F2' AND NAZWA = 'lodz'"), 1);

    // Reading the rows again writes what is pending first.
    {
        DeferredPosts d(f);
        zmien("F3", "NAZWA", "trzecia");
        f.refresh();
        EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NAZWA = 'trzecia'"), 1);
        d.write();
    }
    // A scope left without writing writes nothing.
    try {
        DeferredPosts d(f);
        zmien("F4", "NAZWA", "czwarta");
        throw std::runtime_error("failure");
    } catch (const std::runtime_error&) {
    }
    f.refresh();
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NAZWA = 'czwarta'"), 0);
    ASSERT_TRUE(f.locate("NR_FAKTURY", "F4"));
    EXPECT_EQ(f.fieldByName("NAZWA")->asString(), "O'Brien");

    // A row gone meanwhile is reported, as a post of it would be, outside a transaction and inside one
    // (where the update reports the row it found itself).
    for (const bool wTransakcji : {false, true}) {
        std::optional<TransactionGuard> t;
        if (wTransakcji)
            t.emplace(*db);
        DeferredPosts d(f);
        if (wTransakcji)
            zmien("F1", "NAZWA", "obok"); // with another row: all the rows in one statement
        zmien(wTransakcji ? "F4" : "F5", "NAZWA", "usunieta");
        db->execSql("DELETE FROM FAKTURY WHERE NR_FAKTURY = :NR", {{"NR", wTransakcji ? "F4" : "F5"}});
        try {
            d.write();
            ADD_FAILURE() << "no failure for a row gone";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("record was not found")) << e.what();
        }
    }
}

TEST_F(DataSetTest, DeferredPostsOfIdenticalKeylessRowsChangeOneRowEach)
{
    Table s(db.get(), "STAWKIVAT");
    s.open();
    // Appended in this session: no database key, found again by their values.
    for (int i = 0; i < 2; ++i) {
        s.append();
        s.fieldByName("VAT")->setAsString("8");
        s.fieldByName("NETTO")->setAsFloat(1.5);
        s.post();
    }
    TransactionGuard t(*db);
    DeferredPosts d(s);
    int brutto = 0;
    for (s.first(); !s.eof(); s.next()) {
        s.edit();
        s.fieldByName("BRUTTO")->setAsFloat(++brutto);
        s.post();
        s.edit();
        s.fieldByName("NETTO")->setAsFloat(2.5);
        s.post();
    }
    d.write();
    t.commit();
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE NETTO = 2.5 AND BRUTTO = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE NETTO = 2.5 AND BRUTTO = 2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT"), 2);

    // Read again, the rows carry their database keys, by which they are then found.
    s.refresh();
    TransactionGuard t2(*db);
    DeferredPosts d2(s);
    for (s.first(); !s.eof(); s.next()) {
        s.edit();
        s.fieldByName("VAT")->setAsString("5");
        s.post();
    }
    d2.write();
    t2.commit();
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE VAT = '5' AND NETTO = 2.5"), 2);
}

TEST_F(DataSetTest, AStoredRowJoinsTheRowsReadInItsPlaceOrIsLeftToARead)
{
    fillFaktury();
    Table f(db.get(), "FAKTURY");
    f.setIndexFieldNames("DATA_WYST DESC");
    f.open();
    int scrolls = 0;
    f.setAfterScroll([&scrolls](DataSet&) { ++scrolls; });
    const auto numery = [&f] {
        QStringList n;
        for (int r = 0; r < f.rowCount(); ++r)
            n << f.valueAt(r, f.fieldByName("NR_FAKTURY")->index()).toString();
        return n.join(' ');
    };
    // A new row among rows of the same date goes after them, and becomes the current row.
    db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA, DATA_WYST) VALUES ('F6', 'nowa', '2024-01-03')");
    ASSERT_TRUE(f.showStoredRow(StoredRow(*db, "SELECT * FROM FAKTURY WHERE NR_FAKTURY = 'F6'"), true));
    EXPECT_EQ(numery(), "F5 F4 F3 F6 F2 F1");
    EXPECT_EQ(f.fieldByName("NR_FAKTURY")->asString(), "F6");
    EXPECT_EQ(f.fieldByName("USUNIETY")->asInteger(), 0) << "the column's default, as stored";
    EXPECT_EQ(scrolls, 1);
    // A stored row written over takes its new place; the list holds it once.
    db->execSql("UPDATE FAKTURY SET DATA_WYST = '2024-02-01', NAZWA = 'zmiana' WHERE NR_FAKTURY = 'F2'");
    ASSERT_TRUE(f.showStoredRow(StoredRow(*db, "SELECT * FROM FAKTURY WHERE NR_FAKTURY = 'F2'"), false));
    EXPECT_EQ(numery(), "F2 F5 F4 F3 F6 F1");
    EXPECT_EQ(f.fieldByName("NAZWA")->asString(), "zmiana");
    f.refresh();
    EXPECT_EQ(f.rowCount(), 6);

    // Where the place is the engine's to tell, nothing changes and the caller reads the rows again.
    f.setIndexFieldNames("NAZWA");
    db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA, DATA_WYST) VALUES ('F7', 'tekst', '2024-01-03')");
    EXPECT_FALSE(f.showStoredRow(StoredRow(*db, "SELECT * FROM FAKTURY WHERE NR_FAKTURY = 'F7'"), true))
        << "an order on texts";
    EXPECT_EQ(f.rowCount(), 6);
    f.setIndexFieldNames("DATA_WYST DESC");
    f.setFilter([](const DataSet& ds) { return ds.fieldByName("NAZWA")->asString() != "tekst"; });
    f.setFiltered(true);
    db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA, DATA_WYST) VALUES ('F8', 'tekst', '2024-01-03')");
    EXPECT_FALSE(f.showStoredRow(StoredRow(*db, "SELECT * FROM FAKTURY WHERE NR_FAKTURY = 'F8'"), true))
        << "a filter";
    EXPECT_EQ(f.rowCount(), 6);
}

TEST_F(DataSetTest, AStoredRowOrderedOnATextGoesWhereTheEngineCollationPutsIt)
{
    // Numbers whose order is the collation's, not the code points': case, Polish letters, digits.
    for (const char* nr : {"a/1", "B/1", "S/2", "Ś/1", "Z/1", "ż/3", "10/2024", "9/2024"})
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA) VALUES (:NR, 'x')",
                    {{"NR", QString::fromUtf8(nr)}});
    Table f(db.get(), "FAKTURY");
    f.setIndexFieldNames("NR_FAKTURY");
    f.open();
    const auto numery = [](Table& t) {
        QStringList n;
        for (int r = 0; r < t.rowCount(); ++r)
            n << t.valueAt(r, t.fieldByName("NR_FAKTURY")->index()).toString();
        return n.join(' ').toStdString();
    };
    // Each stored in the save's own read-committed transaction, where the row after it is read.
    for (const char* nr : {"ś/2", "A/0", "Ź/9", "1/2024", "b/1", "zz"}) {
        const QString numer = QString::fromUtf8(nr);
        db->startTransaction(Connection::Isolation::ReadCommitted);
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA) VALUES (:NR, 'nowa')", {{"NR", numer}});
        const QVariantMap row{{"NR_FAKTURY", numer},     {"NAZWA", "nowa"},
                              {"DATA_WYST", QVariant()}, {"BRUTTO", QVariant()},
                              {"KOD", QVariant()},       {"RODZAJ", QVariant()},
                              {"USUNIETY", 0},           {"LOGO", QVariant()},
                              {"UWAGI", QVariant()},     {"DODATKOWYTEKST", QVariant()}};
        const std::optional<QVariant> next = f.followingKey(row);
        db->commit();
        ASSERT_TRUE(next.has_value()) << nr;
        ASSERT_TRUE(f.showStoredRow(row, true, next)) << nr;
        EXPECT_EQ(f.fieldByName("NR_FAKTURY")->asString(), numer);
        Table czytana(db.get(), "FAKTURY");
        czytana.setIndexFieldNames("NR_FAKTURY");
        czytana.open();
        EXPECT_EQ(numery(f), numery(czytana)) << "after " << nr;
    }
    // A row after it that the list has not read (another desk's) leaves the place to a read.
    db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA) VALUES ('C/5', 'inna')");
    db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA) VALUES ('C/4', 'nowa')");
    const QVariantMap c4 = StoredRow(*db, "SELECT * FROM FAKTURY WHERE NR_FAKTURY = 'C/4'");
    const std::optional<QVariant> next = f.followingKey(c4);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->toString(), "C/5");
    EXPECT_FALSE(f.showStoredRow(c4, true, next));
    // An order on anything else is not asked of the engine.
    f.setIndexFieldNames("NR_FAKTURY DESC");
    EXPECT_FALSE(f.followingKey(c4).has_value());
    f.setIndexFieldNames("DATA_WYST");
    EXPECT_FALSE(f.followingKey(c4).has_value());
}

// Read-only read-committed transactions are one kept transaction of the connection: each read sees what
// another connection committed before it, and the engine counts it as ended (the oldest active
// transaction moves past it).
TEST_F(DataSetTest, ReadOnlyReadsShareOneTransactionThatSeesEveryCommitAndHoldsNothingBack)
{
    fillFaktury();
    Connection other(path);
    other.open();
    const auto czytaj = [&] {
        k7::db::TransactionGuard g(*db, k7::db::TransactionGuard::Nesting::Refuse,
                                   Connection::Isolation::ReadCommittedReadOnly);
        const std::pair<int, qint64> w{
            db->selectValue("SELECT COUNT(*) FROM FAKTURY").toInt(),
            db->selectValue("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE").toLongLong()};
        g.commit();
        return w;
    };
    const quint64 epoka = db->statementEpoch();
    const auto [przed, pierwsza] = czytaj();
    EXPECT_EQ(przed, 5);
    EXPECT_EQ(db->statementEpoch(), epoka) << "the driver's statements stay prepared";
    other.execSql("INSERT INTO FAKTURY (NR_FAKTURY, NAZWA) VALUES ('F9', 'nowa')");
    db->execSql("UPDATE FAKTURY SET NAZWA = 'zmiana' WHERE NR_FAKTURY = 'F1'");
    const auto [po, druga] = czytaj();
    EXPECT_EQ(po, 6) << "a commit of another connection is read";
    EXPECT_EQ(druga, pierwsza) << "no transaction is started again";
    EXPECT_EQ(other
                  .selectValue(QStringLiteral("SELECT MON$READ_ONLY FROM MON$TRANSACTIONS WHERE "
                                              "MON$TRANSACTION_ID = %1 AND MON$ISOLATION_MODE = 2")
                                   .arg(pierwsza))
                  .toInt(),
              1)
        << "read-only, read committed, record version";
    other.execSql("UPDATE FAKTURY SET NAZWA = 'druga' WHERE NR_FAKTURY = 'F2'");
    EXPECT_GT(other.selectValue("SELECT MON$OLDEST_ACTIVE FROM MON$DATABASE").toLongLong(), pierwsza);
    // The kept transaction ends with the connection.
    db->close();
    EXPECT_EQ(
        other
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = %1")
                             .arg(pierwsza))
            .toInt(),
        0);
}

// A pick list read whole: opened again outside a transaction, it is read by a kept statement in the
// kept read-only transaction, gives the rows the driver gives (the same values of the same types, every
// kind of column and nulls), sees what was committed meanwhile, and its rows are written back as any.
TEST_F(DataSetTest, APickListReadWholeIsReadInTheKeptTransactionWithTheDriversRows)
{
    fillFaktury();
    db->execSql("UPDATE FAKTURY SET KOD = 'AB', USUNIETY = 1, LOGO = :L, UWAGI = :U, BRUTTO = 12.3456, "
                "DODATKOWYTEKST = 'zażółć' WHERE NR_FAKTURY = 'F2'",
                {{"L", QByteArray("\x00\x01\xff", 3)}, {"U", QStringLiteral("Uwagi: gęś")}});
    Query q(db.get(),
            "SELECT F.*, CAST('2024-02-03 04:05:06.789' AS TIMESTAMP) AS CHWILA, "
            "CAST('13:14:15' AS TIME) AS GODZINA, (RODZAJ = 1) AS JEDEN, CAST(7 AS BIGINT) AS DUZA, "
            "CAST(1.5 AS DOUBLE PRECISION) AS UL, CURRENT_TRANSACTION AS T FROM FAKTURY F "
            "WHERE RODZAJ = :R OR NR_FAKTURY = 'F2' ORDER BY NR_FAKTURY");
    q.setReadWhole(true);
    q.paramByName("R")->setAsInteger(0);
    struct Odczyt
    {
        std::vector<QVariantList> wiersze;
        QList<FieldType> typy;
        qint64 t = 0;
    };
    const auto czytaj = [&] {
        Odczyt o;
        q.open();
        for (int i = 0; i < q.fieldCount(); ++i)
            o.typy << q.field(i)->dataType();
        for (q.first(); !q.eof(); q.next()) {
            QVariantList w;
            for (int i = 0; i < q.fieldCount(); ++i)
                if (q.field(i)->fieldName() != QLatin1String("T"))
                    w << q.field(i)->value();
            o.t = q.fieldByName("T")->value().toLongLong();
            o.wiersze.push_back(w);
        }
        q.close();
        return o;
    };
    const Odczyt sterownik = czytaj(); // the first open describes the columns through the driver
    ASSERT_EQ(sterownik.wiersze.size(), 4u);
    Connection other(path);
    other.open();
    other.execSql("INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ) VALUES ('F0', 0)");
    const Odczyt pierwszy = czytaj();
    const Odczyt drugi = czytaj();
    EXPECT_NE(pierwszy.t, sterownik.t);
    EXPECT_EQ(drugi.t, pierwszy.t) << "no transaction is started again";
    EXPECT_EQ(pierwszy.typy, sterownik.typy);
    ASSERT_EQ(pierwszy.wiersze.size(), 5u) << "a commit of another connection is read";
    EXPECT_TRUE(pierwszy.wiersze[0][0] == QStringLiteral("F0") && pierwszy.wiersze[0][1].isNull());
    for (std::size_t r = 0; r < sterownik.wiersze.size(); ++r) {
        const QVariantList& a = sterownik.wiersze[r];
        const QVariantList& b = pierwszy.wiersze[r + 1];
        ASSERT_EQ(a.size(), b.size());
        for (int c = 0; c < a.size(); ++c) {
            EXPECT_EQ(a[c], b[c]) << "row " << r << ", column " << c;
            EXPECT_EQ(a[c].isNull(), b[c].isNull()) << "row " << r << ", column " << c;
            EXPECT_EQ(a[c].metaType().id(), b[c].metaType().id()) << "row " << r << ", column " << c;
        }
    }
    EXPECT_EQ(pierwszy.wiersze[2][4].toString(), QStringLiteral("AB")) << "a fixed text without its padding";

    // Inside the caller's transaction the list is the driver's, and sees what that transaction wrote.
    db->startTransaction(k7::db::Connection::Isolation::Snapshot);
    db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, RODZAJ) VALUES ('F00', 0)");
    EXPECT_EQ(czytaj().wiersze.size(), 6u);
    db->rollback();

    // Rows read so are written back by their key, and a keyless table's by their database key.
    db->execSql("INSERT INTO STAWKIVAT (VAT, NETTO) VALUES ('23', 1)");
    for (const char* tabela : {"FAKTURY", "STAWKIVAT"}) {
        Table t(db.get(), tabela);
        t.setReadWhole(true);
        t.open();
        t.close();
        t.open();
        t.first();
        t.edit();
        t.fieldByName(QString::fromLatin1(tabela) == QLatin1String("FAKTURY") ? "NAZWA" : "VAT")
            ->setAsString("nowa");
        t.post();
        t.close();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NAZWA = 'nowa'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE VAT = 'nowa'"), 1);
}

TEST_F(DataSetTest, DataSetsWriteInTheReadCommittedTransactionAndReadOnlyOutsideIt)
{
    fillFaktury();
    db->execSql("INSERT INTO STAWKIVAT (VAT, NETTO) VALUES ('23', 1)");
    db->execSql("INSERT INTO STAWKIVAT (VAT, NETTO) VALUES ('8', 2)");
    Table s(db.get(), "STAWKIVAT"); // keyless: rows written back by their database key
    s.setIndexFieldNames("NETTO");
    s.open();
    Table f(db.get(), "FAKTURY");
    f.setIndexFieldNames("NR_FAKTURY");
    f.open();
    const auto zmiany = [&] {
        s.first();
        s.edit();
        s.fieldByName("NETTO")->setAsFloat(5);
        s.post();
        s.append();
        s.fieldByName("VAT")->setAsString("zw");
        s.fieldByName("NETTO")->setAsFloat(3);
        s.post();
        ASSERT_TRUE(f.locate("NR_FAKTURY", "F2"));
        f.remove();
    };
    for (const bool zatwierdz : {false, true}) {
        db->startTransaction(Connection::Isolation::ReadCommitted);
        zmiany();
        EXPECT_THROW(s.refresh(), EDatabaseError) << "its rows would miss the transaction's writes";
        EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM STAWKIVAT WHERE NETTO = 5").toInt(), 1)
            << "the transaction sees its own writes";
        zatwierdz ? db->commit() : db->rollback();
        s.refresh();
        f.refresh();
        EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT"), zatwierdz ? 3 : 2);
        EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE NETTO = 5"), zatwierdz ? 1 : 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), zatwierdz ? 4 : 5);
        EXPECT_EQ(s.rowCount(), zatwierdz ? 3 : 2);
    }
    // In memory, the rows take the order of their new numbers as a read would give it.
    s.first();
    s.edit();
    s.fieldByName("NETTO")->setAsFloat(10);
    s.post();
    ASSERT_TRUE(s.reorderRead());
    QList<double> netto;
    for (s.first(); !s.eof(); s.next())
        netto << s.fieldByName("NETTO")->asFloat();
    EXPECT_EQ(netto, (QList<double>{3, 5, 10}));
    s.setIndexFieldNames("VAT");
    EXPECT_FALSE(s.reorderRead()) << "texts are ordered by the engine's collation";

    // A row gone meanwhile is reported, and nothing is written.
    Connection other(path);
    db->startTransaction(Connection::Isolation::ReadCommitted);
    f.first();
    other.execSql("DELETE FROM FAKTURY WHERE NR_FAKTURY = :N",
                  {{"N", f.fieldByName("NR_FAKTURY")->asString()}});
    f.edit();
    f.fieldByName("NAZWA")->setAsString("zmiana");
    EXPECT_THROW(f.post(), EDatabaseError);
    db->rollback();
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NAZWA = 'zmiana'"), 0);
}

// execute writes as execSql does, inside the read-committed transaction and outside any, without the count.
TEST_F(DataSetTest, ExecuteWritesAsExecSqlWithoutTheCount)
{
    db->execSql("INSERT INTO STAWKIVAT (VAT, NETTO) VALUES ('23', 1)");
    EXPECT_EQ(db->execSql("UPDATE STAWKIVAT SET NETTO = NETTO + 1"), 1);
    db->execute("INSERT INTO STAWKIVAT (VAT, NETTO) VALUES (:V, :N)", {{"V", "8"}, {"N", 2}});
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT"), 2) << "outside a transaction it commits at once";
    for (const bool zatwierdz : {false, true}) {
        db->startTransaction(Connection::Isolation::ReadCommitted);
        db->execute("UPDATE STAWKIVAT SET NETTO = NETTO * 10 WHERE VAT = :V", {{"V", "8"}});
        EXPECT_EQ(db->execSql("UPDATE STAWKIVAT SET NETTO = NETTO WHERE NETTO = 20"), 1)
            << "the transaction sees its own write";
        EXPECT_THROW(db->execute("INSERT INTO STAWKIVAT (VAT, NETTO) VALUES ('zw', 'x')"), EDatabaseError);
        zatwierdz ? db->commit() : db->rollback();
        EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT WHERE NETTO = 20"), zatwierdz ? 1 : 0);
    }
}

// A write that meets another transaction's row waits no longer than the lock timeout, inside a transaction
// or outside one. A holder still running when the wait ends is a time-out (ELockTimeout, nothing written);
// one that committed meanwhile, however late in the wait, is an update conflict, and the statement runs
// again on the committed row.
TEST_F(DataSetTest, AWaitThatRanOutIsToldFromAConflictByTheEngineNotByTheClock)
{
    db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, BRUTTO) VALUES ('W', 1)");
    Table t(db.get(), "FAKTURY");
    t.open();
    ASSERT_TRUE(t.locate("NR_FAKTURY", "W"));
    struct Case
    {
        const char* name;
        int timeout;
        int commitAfterMs; // -1: the holder stalls until the write is over, then rolls back
        std::function<void()> write;
        double stored;
    };
    const auto statement = [&] {
        db->execSql("UPDATE FAKTURY SET BRUTTO = BRUTTO + 100 WHERE NR_FAKTURY = 'W'");
    };
    const auto post = [&] {
        t.edit();
        t.fieldByName("BRUTTO")->setAsFloat(101);
        t.post();
    };
    const auto inTransaction = [&] {
        TransactionGuard g(*db, TransactionGuard::Nesting::Refuse, Connection::Isolation::ReadCommitted);
        statement();
        g.commit();
    };
    // A wait of a 2 s timeout lasts 2 to 3 s: a commit 1.7 s into it comes after three quarters of the
    // timeout and before the wait's end.
    const Case cases[] = {{"a statement, the holder stalls", 1, -1, statement, 1},
                          {"a posted row, the holder stalls", 1, -1, post, 1},
                          {"a transaction, the holder stalls", 1, -1, inTransaction, 1},
                          {"a statement, the holder commits late in the wait", 2, 1700, statement, 111}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->execSql("UPDATE FAKTURY SET BRUTTO = 1 WHERE NR_FAKTURY = 'W'");
        t.refresh();
        ASSERT_TRUE(t.locate("NR_FAKTURY", "W"));
        db->setLockTimeout(c.timeout);
        std::atomic<int> step{0}; // 1: the row is held, 2: the write is over
        std::string error;
        std::thread holder([&] {
            try {
                Connection o(path);
                o.open();
                o.startTransaction(Connection::Isolation::ReadCommitted);
                o.execSql("UPDATE FAKTURY SET BRUTTO = BRUTTO + 10 WHERE NR_FAKTURY = 'W'");
                step = 1;
                if (c.commitAfterMs >= 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.commitAfterMs));
                    o.commit();
                }
                while (step != 2)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            } catch (const std::exception& e) {
                error = e.what();
                step = 1;
            }
        });
        while (step == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        QElapsedTimer clock;
        clock.start();
        bool timedOut = false;
        try {
            c.write();
        } catch (const std::exception& e) {
            timedOut = isLockTimeout(e);
            if (!timedOut)
                ADD_FAILURE() << e.what();
        }
        const qint64 waited = clock.elapsed();
        step = 2;
        holder.join();
        ASSERT_EQ(error, "");
        EXPECT_FALSE(db->inTransaction());
        if (t.state() != DataSetState::Browse)
            t.cancel();
        EXPECT_EQ(db->selectValue("SELECT BRUTTO FROM FAKTURY WHERE NR_FAKTURY = 'W'").toDouble(), c.stored);
        if (c.commitAfterMs < 0) {
            EXPECT_TRUE(timedOut);
            EXPECT_GE(waited, 950) << "at least the timeout";
            EXPECT_LT(waited, 3000) << "once, for the timeout";
        } else {
            EXPECT_FALSE(timedOut) << "a conflict is run again, however long it waited";
            EXPECT_GE(waited, c.commitAfterMs - 100);
        }
    }
    db->setLockTimeout(0);
}

// What another transaction did to a row this one waited for is told by the engine's status codes: a row it
// deleted and committed meanwhile is ERowErased (a conflict, not run again, not a time-out); a holder still
// running makes the default transaction of TransactionGuard give up after the lock timeout as well.
TEST_F(DataSetTest, ARowDeletedDuringTheWaitAndTheGuardsDefaultTransactionAreToldByTheEngineCodes)
{
    db->setLockTimeout(1);
    struct Case
    {
        const char* name;
        const char* holds;
        bool commits;
        bool erased, timedOut;
    };
    const Case cases[] = {{"deleted and committed", "DELETE FROM FAKTURY WHERE NR_FAKTURY = 'E'", true, true, false},
                          {"held, never ended", "UPDATE FAKTURY SET BRUTTO = 2 WHERE NR_FAKTURY = 'E'", false,
                           false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->execSql("UPDATE OR INSERT INTO FAKTURY (NR_FAKTURY, BRUTTO) VALUES ('E', 1) MATCHING (NR_FAKTURY)");
        Connection o(path);
        o.open();
        o.startTransaction(Connection::Isolation::ReadCommitted);
        o.execSql(QString::fromLatin1(c.holds));
        std::thread holder([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (c.commits)
                o.commit();
        });
        bool erased = false, timedOut = false;
        EngineFailure failure = EngineFailure::None;
        QElapsedTimer clock;
        clock.start();
        try {
            TransactionGuard g(*db);
            db->execSql("UPDATE FAKTURY SET BRUTTO = 5 WHERE NR_FAKTURY = 'E'");
            g.commit();
        } catch (const std::exception& e) {
            erased = k7::db::isRowErased(e);
            timedOut = isLockTimeout(e);
            failure = engineFailureOf(e);
        }
        holder.join();
        if (o.inTransaction())
            o.rollback();
        EXPECT_EQ(erased, c.erased);
        EXPECT_EQ(timedOut, c.timedOut);
        EXPECT_EQ(failure, EngineFailure::LockConflict);
        EXPECT_LT(clock.elapsed(), 2600) << "the lock timeout, a second more at most";
        EXPECT_FALSE(db->inTransaction());
    }
    db->setLockTimeout(0);
}

// However a transaction is started, a statement in it that meets a row another transaction holds gives up
// after the connection's lock timeout: the default start, the driver's own snapshot asked for by name, and a
// connection whose timeout nobody set (its default, not a wait without a limit).
TEST_F(DataSetTest, EveryTransactionStartGivesUpOnAHeldRowAfterTheLockTimeout)
{
    db->execSql("UPDATE OR INSERT INTO FAKTURY (NR_FAKTURY, BRUTTO) VALUES ('H', 1) MATCHING (NR_FAKTURY)");
    Connection holder(path);
    holder.open();
    holder.startTransaction(Connection::Isolation::ReadCommitted);
    holder.execSql("UPDATE FAKTURY SET BRUTTO = 2 WHERE NR_FAKTURY = 'H'");
    Connection fresh(path);
    struct Case
    {
        const char* name;
        Connection* connection;
        int timeout; // 0: as the connection has it
        std::function<void(Connection&)> start;
    };
    const Case cases[] = {
        {"startTransaction() by default", db.get(), 1, [](Connection& c) { c.startTransaction(); }},
        {"the driver's snapshot", db.get(), 1,
         [](Connection& c) { c.startTransaction(Connection::Isolation::Snapshot); }},
        {"a connection's own default", &fresh, 0, [](Connection& c) { c.startTransaction(); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.timeout > 0)
            c.connection->setLockTimeout(c.timeout);
        const int limit = c.connection->lockTimeout();
        ASSERT_GT(limit, 0);
        QElapsedTimer clock;
        clock.start();
        bool failed = false;
        try {
            c.start(*c.connection);
            c.connection->execSql("UPDATE FAKTURY SET BRUTTO = 5 WHERE NR_FAKTURY = 'H'");
            c.connection->commit();
        } catch (const EDatabaseError&) {
            failed = true;
        }
        const qint64 waited = clock.elapsed();
        if (c.connection->inTransaction())
            c.connection->rollback();
        EXPECT_TRUE(failed);
        EXPECT_GE(waited, limit * 1000 - 50) << "at least the timeout";
        EXPECT_LT(waited, (limit + 2) * 1000) << "once, for the timeout";
    }
    holder.rollback();
    db->setLockTimeout(0);
}

TEST_F(DataSetTest, QueriesWithParametersExecAndEditability)
{
    fillFaktury();
    Query q(db.get());
    q.setSql("SELECT NR_FAKTURY FROM FAKTURY WHERE RODZAJ = :Rodzaj AND BRUTTO > :min OR NR_FAKTURY = "
             ":RODZAJ_NR ORDER BY 1;");
    q.paramByName("RODZAJ")->setAsInteger(0);
    q.paramByName("Min")->setAsFloat(15);
    q.paramByName("rodzaj_nr")->setAsString("F2");
    q.open();
    QStringList got;
    for (q.first(); !q.eof(); q.next())
        got << q.fieldByName("nr_faktury")->asString();
    EXPECT_EQ(got, (QStringList{"F2", "F3", "F5"}));

    // Parameter values stay when the text is replaced with the same names.
    q.setSql("SELECT COUNT(*) AS N FROM FAKTURY WHERE RODZAJ = :RODZAJ");
    q.open();
    EXPECT_EQ(q.fieldByName("N")->asInteger(), 3);

    q.setSql("UPDATE FAKTURY SET NAZWA = :N WHERE NR_FAKTURY = :NR");
    q.paramByName("N")->setAsString("it's");
    q.paramByName("NR")->setAsString("F1");
    q.prepare();
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);
    q.paramByName("NR")->setAsString("F2");
    q.execSql();
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NAZWA = 'it''s'"), 2);

    Query bad(db.get(), "SELEKT 1 FROM RDB$DATABASE");
    EXPECT_THROW(bad.prepare(), EDatabaseError);

    Query join(db.get(), "SELECT F.NR_FAKTURY, S.VAT FROM FAKTURY F JOIN STAWKIVAT S ON 1 = 1");
    join.open();
    EXPECT_FALSE(join.canModify());
    Query nonEmpty(db.get(), "SELECT * FROM FAKTURY F WHERE F.RODZAJ = 1");
    nonEmpty.open();
    EXPECT_TRUE(nonEmpty.canModify());
    nonEmpty.edit();
    nonEmpty.fieldByName("NAZWA")->setAsString("q");
    nonEmpty.post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NAZWA = 'q'"), 1);
    Query view(db.get(), "SELECT * FROM V_F");
    view.open();
    EXPECT_FALSE(view.canModify());
    EXPECT_THROW(view.edit(), EDatabaseError);
}

TEST_F(DataSetTest, InMemoryOrderOfQueries)
{
    fillFaktury();
    Query q(db.get(), "SELECT * FROM FAKTURY");
    q.setIndexFieldNames("NAZWA");
    q.open();
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.fieldByName("NAZWA")->asString();
    // Polish dictionary order: Ą after A-words, Ł after L-words.
    EXPECT_EQ(names.indexOf("Ąbc"), 0);
    EXPECT_LT(names.indexOf("lodz"), names.indexOf("Łódź"));
    q.setIndexFieldNames("BRUTTO DESC");
    q.first();
    EXPECT_EQ(q.fieldByName("NR_FAKTURY")->asString(), "F5");
}

TEST_F(DataSetTest, DisplayFormatsAndCurrency)
{
    fillFaktury();
    Query q(db.get(), "SELECT BRUTTO, RODZAJ FROM FAKTURY WHERE NR_FAKTURY = 'F2'");
    q.open();
    Field* b = q.fieldByName("BRUTTO");
    struct Case
    {
        QString format;
        bool currency;
        QString text;
    } cases[] = {
        {"#0.00", false, "20,00"}, {"#0", false, "20"},    {"#0.000 ", false, "20,000 "},
        {"", false, "20"},         {"", true, "20,00 zł"},
    };
    for (const Case& c : cases) {
        b->setDisplayFormat(c.format);
        b->setCurrency(c.currency);
        EXPECT_EQ(b->displayText(), c.text) << c.format.toStdString();
    }
    k7::formats().currencyString = "EUR"; // read at display time
    EXPECT_EQ(b->displayText(), "20,00 EUR");
    EXPECT_EQ(q.displayTextAt(0, 0), "20,00 EUR");
    EXPECT_EQ(b->alignment() & Qt::AlignRight, Qt::AlignRight);
}

TEST_F(DataSetTest, DataSourceSignalsSwapAndModel)
{
    fillFaktury();
    Table t(db.get(), "FAKTURY");
    t.setIndexFieldNames("NR_FAKTURY");
    Query q(db.get(), "SELECT NR_FAKTURY FROM FAKTURY WHERE RODZAJ = 1");
    DataSource ds(&t);
    DataSetModel model(&ds);
    QSignalSpy changed(&ds, &DataSource::dataSetChanged);
    QSignalSpy scrolled(&ds, &DataSource::scrolled);
    QSignalSpy rows(&ds, &DataSource::rowChanged);
    QSignalSpy current(&model, &DataSetModel::currentRowChanged);
    t.open();
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 10);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "NR_FAKTURY");
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "F3");
    t.setRecNo(3);
    EXPECT_EQ(scrolled.last().at(0).toInt(), 2);
    EXPECT_EQ(current.last().at(0).toInt(), 2);
    EXPECT_EQ(model.data(model.index(2, 0), Qt::UserRole).toInt(), 1);
    t.edit();
    t.fieldByName("NAZWA")->setAsString("grid");
    EXPECT_GE(rows.count(), 1);
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "grid"); // the edit buffer shows
    t.post();

    // Suspended views get one reset at the end.
    changed.clear();
    scrolled.clear();
    t.disableControls();
    for (t.first(); !t.eof(); t.next()) {
    }
    t.append();
    t.fieldByName("NR_FAKTURY")->setAsString("F6");
    t.post();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(scrolled.count(), 0);
    t.enableControls();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.rowCount(), 6);

    ds.setDataSet(&q);
    q.open();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 1);
    t.setRecNo(1); // the old data set no longer reaches the view
    EXPECT_EQ(model.rowCount(), 2);
    {
        Query temp(db.get(), "SELECT * FROM FAKTURY");
        ds.setDataSet(&temp);
        temp.open();
        EXPECT_EQ(model.rowCount(), 6);
    }
    EXPECT_EQ(ds.dataSet(), nullptr); // a destroyed data set leaves the source
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(DataSetTest, DdlThroughTheCommandRefreshesColumnInfo)
{
    Table t(db.get(), "STAWKIVAT");
    t.open();
    EXPECT_EQ(t.fieldCount(), 3);
    t.append(); // leaves a prepared INSERT on the table behind
    t.fieldByName("VAT")->setAsString("23");
    t.post();
    Query ins(db.get(), "INSERT INTO STAWKIVAT (VAT) VALUES (:V)");
    ins.paramByName("V")->setAsString("8");
    ins.execSql();
    t.close();
    SqlCommand update_db(db.get());
    update_db.setSql("ALTER TABLE STAWKIVAT ADD SYMBOL VARCHAR(1);");
    update_db.execute();
    update_db.setSql("ALTER TABLE STAWKIVAT ALTER VAT TYPE VARCHAR(8)");
    update_db.execute();
    EXPECT_EQ(db->columns("STAWKIVAT").size(), 4);
    EXPECT_EQ(db->tableInfo("STAWKIVAT").column("vat")->length, 8);
    t.open();
    EXPECT_EQ(t.fieldCount(), 4);
    EXPECT_EQ(t.fieldByName("VAT")->size(), 8);
    t.append();
    t.fieldByName("SYMBOL")->setAsString("%%");
    t.post();
    EXPECT_EQ(db->selectValue("SELECT SYMBOL FROM STAWKIVAT WHERE SYMBOL IS NOT NULL").toString(), "%");
    ins.paramByName("V")->setAsString("5");
    ins.execSql();
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT"), 4);
    Table e(db.get(), "STAWKIVAT");
    e.open();
    e.emptyTable();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM STAWKIVAT"), 0);
}

// The engine refuses dropping a view that another view reads only at commit: the refusal must reach
// the caller, and the connection must stay usable for the same objects afterwards.
TEST_F(DataSetTest, DdlRefusedAtCommitIsRaisedAndLeavesNothingOpen)
{
    db->execSql("CREATE VIEW V1 AS SELECT NR_FAKTURY FROM FAKTURY");
    db->execSql("CREATE VIEW V2 AS SELECT NR_FAKTURY FROM V1");
    EXPECT_THROW(db->execSql("DROP VIEW V1"), k7::EDatabaseError);
    SqlCommand update_db(db.get());
    update_db.setSql("DROP VIEW V1");
    EXPECT_THROW(update_db.execute(), k7::EDatabaseError);
    EXPECT_TRUE(db->viewNames().contains("V1"));
    update_db.setSql("DROP VIEW V2");
    update_db.execute();
    update_db.setSql("DROP VIEW V1");
    update_db.execute();
    EXPECT_FALSE(db->viewNames().contains("V1"));
}

TEST_F(DataSetTest, EditOnEmptyInsertsAndDeleteMovesToNeighbour)
{
    Table t(db.get(), "FAKTURY");
    t.open();
    t.edit();
    EXPECT_EQ(t.state(), DataSetState::Insert);
    t.fieldByName("NR_FAKTURY")->setAsString("E1");
    t.post();
    EXPECT_THROW(Table(db.get(), "FAKTURY").remove(), EDatabaseError); // closed
    fillFaktury();
    t.setIndexFieldNames("NR_FAKTURY");
    t.refresh();
    ASSERT_EQ(t.recordCount(), 6);
    // Delete everything of one kind while walking.
    int scrolls = 0;
    t.setAfterScroll([&](DataSet&) { ++scrolls; });
    t.first();
    while (!t.eof()) {
        if (t.fieldByName("RODZAJ")->asInteger() == 0)
            t.remove();
        else
            t.next();
    }
    EXPECT_GT(scrolls, 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY"), 2);
    EXPECT_EQ(t.recordCount(), 2);
    t.first();
    t.remove();
    t.remove();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(t.recNo(), 0);
    EXPECT_THROW(t.remove(), EDatabaseError);
}

TEST_F(DataSetTest, InsertGoesBeforeTheCurrentRowAndQueryFieldListsHideColumns)
{
    fillFaktury();
    Query q(db.get(), "SELECT * FROM FAKTURY ORDER BY NR_FAKTURY");
    q.setFieldNames({"NR_FAKTURY", "NAZWA"});
    int scrolls = 0;
    q.setAfterScroll([&](DataSet&) { ++scrolls; });
    q.open();
    EXPECT_EQ(q.fieldCount(), 2);
    EXPECT_THROW(q.fieldByName("BRUTTO"), EDatabaseError);
    q.setRecNo(3);
    scrolls = 0;
    q.insert();
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(q.recNo(), 3);
    q.fieldByName("NR_FAKTURY")->setAsString("F2a");
    q.post();
    EXPECT_EQ(q.recordCount(), 6);
    q.setRecNo(2);
    EXPECT_EQ(q.fieldByName("NR_FAKTURY")->asString(), "F2");
    q.next();
    EXPECT_EQ(q.fieldByName("NR_FAKTURY")->asString(), "F2a");
    q.next();
    EXPECT_EQ(q.fieldByName("NR_FAKTURY")->asString(), "F3");
    EXPECT_EQ(count("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = 'F2a'"), 1);
}

// ---------------------------------------------------------------- incremental fetch

namespace {

class FetchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        k7::resetFormats();
        path = Files::instance().freshBigCopy();
        db = std::make_unique<Connection>(path);
    }
    static int id(const DataSet& ds) { return ds.fieldByName("ID")->asInteger(); }
    static constexpr int kRows = Files::kBigRows;

    QString path;
    std::unique_ptr<Connection> db;
};

} // namespace

TEST_F(FetchTest, AStoredRowJoinsTheRowsReadOnlyWhereTheUnreadOnesCannotHoldIt)
{
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    t.open();
    ASSERT_LT(t.fetchedRowCount(), kRows);
    // Beyond the rows read its place is unknown here; before them it is known, and the rows read on
    // from the cursor (begun before it was stored) do not hold it again.
    db->execSql("INSERT INTO LINIE (ID, NAZWA) VALUES (5000, 'koniec')");
    EXPECT_FALSE(t.showStoredRow(StoredRow(*db, "SELECT * FROM LINIE WHERE ID = 5000"), true));
    db->execSql("INSERT INTO LINIE (ID, NAZWA) VALUES (-1, 'pierwsza')");
    ASSERT_TRUE(t.showStoredRow(StoredRow(*db, "SELECT * FROM LINIE WHERE ID = -1"), true));
    EXPECT_EQ(id(t), -1);
    EXPECT_EQ(t.recNo(), 1);
    // A row written over that may be among the unread ones is left to a read.
    db->execSql("UPDATE LINIE SET NAZWA = 'zmiana' WHERE ID = 900");
    EXPECT_FALSE(t.showStoredRow(StoredRow(*db, "SELECT * FROM LINIE WHERE ID = 900"), false));
    EXPECT_EQ(t.rowCount(), kRows + 1) << "every row once: the new one, not 5000, read after it";
}

// A list's read runs in a read-only snapshot of its own, which the open cursor keeps: the engine's own
// record of the attachment's transactions says so, and no read-write one is left behind by the reads.
TEST_F(FetchTest, AListIsReadInAReadOnlySnapshot)
{
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    t.open();
    ASSERT_TRUE(t.canFetchMore()); // the cursor and its transaction are still open
    EXPECT_EQ(t.recordCount(), kRows);
    const auto ile = [&](const char* warunek) {
        return db->selectValue(QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = "
                                              "CURRENT_CONNECTION AND MON$TRANSACTION_ID <> CURRENT_TRANSACTION "
                                              "AND %1")
                                   .arg(QLatin1String(warunek)))
            .toInt();
    };
    EXPECT_EQ(ile("MON$READ_ONLY = 1 AND MON$ISOLATION_MODE = 1"), 1);
    EXPECT_EQ(ile("MON$READ_ONLY = 0"), 0);
    // Writes outside it go on as before, and the cursor reads on in its snapshot.
    db->execSql("INSERT INTO LINIE (ID, NAZWA) VALUES (5000, 'koniec')");
    t.last();
    EXPECT_EQ(id(t), kRows - 1);
}

TEST_F(FetchTest, OpenReadsABatchAndNavigationReadsOn)
{
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    int scrolls = 0;
    t.setAfterScroll([&](DataSet&) { ++scrolls; });
    t.open();
    EXPECT_EQ(scrolls, 1);
    const int batch = t.fetchedRowCount();
    ASSERT_GT(batch, 0);
    ASSERT_LT(batch, kRows); // the point of the exercise
    EXPECT_TRUE(t.canFetchMore());
    EXPECT_FALSE(t.isEmpty());

    // Walk across the batch boundary: every row once, in order, afterScroll on every move.
    scrolls = 0;
    int loops = 0;
    bool inOrder = true;
    for (t.first(); !t.eof(); t.next()) {
        inOrder = inOrder && id(t) == loops;
        ++loops;
    }
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(loops, kRows);
    EXPECT_EQ(scrolls, kRows + 1); // first, the moves, and the move that hit the end
    EXPECT_FALSE(t.canFetchMore());
    EXPECT_EQ(t.recNo(), kRows);

    // Each way of reaching unread rows, on a fresh open.
    struct Case
    {
        const char* what;
        std::function<void(Table&)> move;
        int expectedId;
        bool eof;
    } cases[] = {
        {"last", [](Table& x) { x.last(); }, kRows - 1, true},
        {"setRecNo", [&](Table& x) { x.setRecNo(batch + 10); }, batch + 9, false},
        {"setRecNo beyond the end", [](Table& x) { x.setRecNo(kRows + 50); }, kRows - 1, false},
        {"moveBy", [&](Table& x) { EXPECT_EQ(x.moveBy(batch + 5), batch + 5); }, batch + 5, false},
        {"moveBy beyond the end", [](Table& x) { EXPECT_EQ(x.moveBy(5 * kRows), kRows - 1); }, kRows - 1,
         true},
        {"next at the last fetched row",
         [&](Table& x) {
             x.setRecNo(batch);
             x.next();
         },
         batch, false},
    };
    for (const Case& c : cases) {
        t.close();
        t.open();
        scrolls = 0;
        c.move(t);
        EXPECT_EQ(id(t), c.expectedId) << c.what;
        EXPECT_EQ(t.eof(), c.eof) << c.what;
        EXPECT_GE(scrolls, 1) << c.what;
        EXPECT_EQ(t.recordCount(), kRows) << c.what;
    }

    // Counts are exact; row access reads on without moving.
    t.close();
    t.open();
    EXPECT_EQ(t.recordCount(), kRows);
    t.close();
    t.open();
    EXPECT_EQ(t.valueAt(kRows - 2, t.fieldByName("ID")->index()).toInt(), kRows - 2);
    EXPECT_EQ(t.displayTextAt(kRows - 1, t.fieldByName("NAZWA")->index()), QString("poz %1").arg(kRows - 1));
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_TRUE(t.valueAt(kRows, 0).isNull());

    // In-memory order of a query needs every row.
    Query q(db.get(), "SELECT ID, NAZWA FROM LINIE");
    q.setIndexFieldNames("ID DESC");
    q.open();
    EXPECT_EQ(id(q), kRows - 1);
    EXPECT_EQ(q.fetchedRowCount(), kRows);
}

TEST_F(FetchTest, LocateLookupAndBookmarksBeyondTheBatch)
{
    Query q(db.get(), "SELECT * FROM LINIE ORDER BY ID");
    q.open();
    ASSERT_TRUE(q.canFetchMore());
    EXPECT_EQ(q.findRow("ID", {900}), 900);
    EXPECT_EQ(q.recNo(), 1); // findRow does not move
    EXPECT_EQ(q.lookup("NAZWA", {"poz 950"}, "ID").toInt(), 950);
    EXPECT_TRUE(q.locate("NAZWA", QVariant("POZ 990"), LocateOption::CaseInsensitive));
    EXPECT_EQ(q.recNo(), 991);
    EXPECT_FALSE(q.locate("ID", QVariant(kRows + 1)));
    EXPECT_EQ(q.recNo(), 991);
    EXPECT_FALSE(q.canFetchMore());

    // Not found on a fresh open: reads to the end and stays put.
    q.close();
    q.open();
    EXPECT_FALSE(q.locate("ID", QVariant(-1)));
    EXPECT_EQ(q.recNo(), 1);
    EXPECT_EQ(q.fetchedRowCount(), kRows);

    // Bookmarks of rows read late, and after a refresh (by key) of a row beyond the first batch.
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    t.open();
    const Bookmark far = t.bookmarkAt(800);
    ASSERT_FALSE(far.isNull());
    EXPECT_EQ(t.rowOfBookmark(far), 800);
    t.setRecNo(701);
    const Bookmark here = t.bookmark();
    t.refresh();
    EXPECT_EQ(id(t), 700); // the cursor stays on its row, which is beyond the new first batch
    EXPECT_TRUE(t.bookmarkValid(far));
    t.close();
    t.open();
    t.gotoBookmark(here);
    EXPECT_EQ(id(t), 700);
    EXPECT_TRUE(t.canFetchMore()); // only what was needed was read
}

TEST_F(FetchTest, WritesWhileRowsAreUnread)
{
    Connection other(path);
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    t.open();
    ASSERT_TRUE(t.canFetchMore());
    t.edit();
    t.fieldByName("NAZWA")->setAsString("zmieniona");
    t.post();
    EXPECT_EQ(other.selectValue("SELECT NAZWA FROM LINIE WHERE ID = 0").toString(), "zmieniona");
    t.next();
    t.remove(); // ID 1
    EXPECT_EQ(id(t), 2);
    t.insert();
    t.fieldByName("ID")->setAsInteger(5000);
    t.post();
    db->execSql("UPDATE LINIE SET NAZWA = :N WHERE ID = :I", {{"N", "sql"}, {"I", 3}});
    EXPECT_EQ(other.selectValue("SELECT COUNT(*) FROM LINIE").toInt(), kRows);
    EXPECT_EQ(other.selectValue("SELECT NAZWA FROM LINIE WHERE ID = 3").toString(), "sql");

    // Reading on gives every other row exactly once: no loss, no double of the inserted row.
    QSet<int> ids;
    int loops = 0;
    for (t.first(); !t.eof(); t.next()) {
        ids.insert(id(t));
        ++loops;
    }
    EXPECT_EQ(loops, kRows);
    EXPECT_EQ(ids.size(), kRows);
    EXPECT_TRUE(ids.contains(5000));
    EXPECT_FALSE(ids.contains(1));

    // Deleting the last fetched row brings the next one in.
    t.close();
    t.open();
    const int batch = t.fetchedRowCount();
    t.setRecNo(batch);
    const int gone = id(t);
    t.remove();
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(id(t), gone + 1);

    // Append goes after the real last row.
    t.close();
    t.open();
    t.append();
    t.fieldByName("ID")->setAsInteger(6000);
    t.post();
    EXPECT_EQ(t.recNo(), t.recordCount());
    t.last();
    EXPECT_EQ(id(t), 6000);

    // The same rows seen by the database.
    t.refresh();
    EXPECT_EQ(t.recordCount(), other.selectValue("SELECT COUNT(*) FROM LINIE").toInt());
}

TEST_F(FetchTest, FilterReadsEveryRow)
{
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    t.setFilter([](DataSet& ds) { return ds.fieldByName("ID")->asInteger() % 7 == 0; });
    t.open();
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), (kRows + 6) / 7);
    t.last();
    EXPECT_EQ(id(t), (kRows - 1) / 7 * 7);
    // A filter set before open, whose matches all lie beyond the first batch.
    Table u(db.get(), "LINIE");
    u.setIndexFieldNames("ID");
    u.setFilter([](DataSet& ds) { return ds.fieldByName("ID")->asInteger() >= 990; });
    u.setFiltered(true);
    u.open();
    EXPECT_FALSE(u.isEmpty());
    EXPECT_EQ(id(u), 990);
    EXPECT_EQ(u.recordCount(), 10);
    u.setFiltered(false);
    EXPECT_EQ(u.recordCount(), kRows);
}

TEST_F(FetchTest, TransactionsAndDdlWhileACursorIsOpen)
{
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    t.open();
    t.setRecNo(10);
    ASSERT_TRUE(t.canFetchMore());

    db->startTransaction(k7::db::Connection::Isolation::Snapshot);
    Query inside(db.get(), "SELECT ID FROM LINIE ORDER BY ID DESC");
    inside.open(); // inside a transaction: read at once, later writes of it are not seen twice
    EXPECT_FALSE(inside.canFetchMore());
    t.edit();
    t.fieldByName("NAZWA")->setAsString("w transakcji");
    t.post();
    db->commit();
    EXPECT_TRUE(t.canFetchMore()); // the cursor of its own transaction lives on
    EXPECT_EQ(id(t), 9);
    EXPECT_EQ(t.recordCount(), kRows);
    EXPECT_EQ(inside.recordCount(), kRows);
    inside.last();
    EXPECT_EQ(inside.fieldByName("ID")->asInteger(), 0);
    EXPECT_EQ(db->selectValue("SELECT NAZWA FROM LINIE WHERE ID = 9").toString(), "w transakcji");

    // Rollback with an open cursor.
    t.close();
    t.open();
    db->startTransaction(k7::db::Connection::Isolation::Snapshot);
    Query inside2(db.get(), "SELECT ID FROM LINIE");
    inside2.open();
    db->execSql("DELETE FROM LINIE WHERE ID < 500");
    db->rollback();
    EXPECT_TRUE(t.canFetchMore());
    EXPECT_EQ(t.recordCount(), kRows);
    EXPECT_EQ(inside2.recordCount(), kRows);

    // DDL is not blocked by open cursors, through each way of running it.
    t.close();
    t.open();
    Query reader(db.get(), "SELECT * FROM INNA");
    reader.open();
    ASSERT_TRUE(t.canFetchMore());
    db->execSql("ALTER TABLE LINIE ADD EXTRA INTEGER");
    EXPECT_FALSE(t.canFetchMore());
    EXPECT_EQ(t.recordCount(), kRows);
    t.close();
    t.open();
    reader.close();
    reader.open();
    ASSERT_TRUE(reader.canFetchMore());
    Query ddl(db.get(), "DROP TABLE INNA");
    ddl.execSql();
    EXPECT_FALSE(db->tableExists("INNA"));
    SqlCommand cmd(db.get());
    cmd.setSql("ALTER TABLE LINIE DROP EXTRA");
    cmd.execute();
    EXPECT_EQ(t.recordCount(), kRows);
    t.refresh();
    EXPECT_FALSE(t.findField("EXTRA")); // read again without the dropped column

    // Closing the connection closes the cursors; opening again works.
    t.close();
    t.open();
    db->close();
    EXPECT_FALSE(t.isActive());
    t.open();
    EXPECT_EQ(t.recordCount(), kRows);
}

// What a list leaves for the program's idle time: the cursor it gave up before its end is released, and a
// list typed into counts itself, so that the first key finds its place from near by.
TEST_F(FetchTest, IdleTimeReleasesCursorsAndCountsTypedLists)
{
    db->open();
    const QString active = QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = "
                                          "CURRENT_CONNECTION AND MON$STATE <> 0");
    const int alone = db->selectValue(active).toInt(); // this very statement
    Query t(db.get(), "SELECT * FROM LINIE ORDER BY NAZWA DESC");
    t.open();
    ASSERT_TRUE(t.canFetchMore());
    t.close();
    EXPECT_EQ(db->selectValue(active).toInt(), alone + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(db->selectValue(active).toInt(), alone);
    // Reopened over and over with no idle time in between: only a few wait.
    for (int i = 0; i < 12; ++i) {
        t.open();
        t.close();
    }
    EXPECT_LE(db->selectValue(active).toInt(), alone + 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(db->selectValue(active).toInt(), alone);

    Query plain(db.get(), "SELECT * FROM LINIE ORDER BY lower(NAZWA)");
    Query typed(db.get(), "SELECT * FROM LINIE ORDER BY lower(NAZWA)");
    typed.setCountAhead(true);
    plain.open();
    typed.open();
    ASSERT_TRUE(typed.canFetchMore());
    QCoreApplication::processEvents();
    EXPECT_TRUE(plain.canFetchMore());  // read in order as the user goes
    EXPECT_FALSE(typed.canFetchMore()); // every place held, read where it is shown
    EXPECT_EQ(typed.recordCount(), kRows);
    for (const QString prefix :
         {QStringLiteral("POZ 77"), QStringLiteral("poz 5"), QStringLiteral("poz 999")}) {
        const int before =
            db->selectValue(QStringLiteral("SELECT COUNT(*) FROM LINIE WHERE lower(NAZWA) < :P"),
                            {{QStringLiteral("P"), prefix.toLower()}})
                .toInt();
        ASSERT_TRUE(typed.locate("NAZWA", prefix, LocateOption::CaseInsensitive | LocateOption::PartialKey))
            << qPrintable(prefix);
        EXPECT_EQ(typed.recNo(), before + 1) << qPrintable(prefix);
        EXPECT_TRUE(typed.fieldByName("NAZWA")->asString().startsWith(prefix, Qt::CaseInsensitive));
    }
    EXPECT_FALSE(typed.locate("NAZWA", "zz", LocateOption::CaseInsensitive | LocateOption::PartialKey));
    // Closed before the program was idle: nothing is counted for a list no longer open.
    typed.close();
    typed.open();
    typed.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(typed.isActive());
}

TEST_F(FetchTest, ModelsGrowAsRowsArrive)
{
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    DataSource src(&t);
    DataSetModel model(&src);
    t.open();
    const int batch = t.fetchedRowCount();
    EXPECT_EQ(model.rowCount(), batch);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore(QModelIndex());
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.last().at(1).toInt(), batch);
    EXPECT_EQ(model.rowCount(), t.fetchedRowCount());
    EXPECT_GT(model.rowCount(), batch);

    // Moving past the fetched rows: the model has the row before it hears of the move.
    int rowsWhenScrolled = -1;
    QObject::connect(&src, &DataSource::scrolled, [&](int row) {
        if (row >= 0)
            rowsWhenScrolled = model.rowCount() > row ? 1 : 0;
    });
    t.setRecNo(t.fetchedRowCount() + 1);
    EXPECT_EQ(rowsWhenScrolled, 1);
    EXPECT_EQ(model.data(model.index(t.recNo() - 1, 0)).toString(), QString::number(t.recNo() - 1));
    t.last();
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

// Emptying an open table that has read only its first batch: it stays open with no rows and nothing more
// to read (the rest of the old cursor must not come back), takes new rows, and says the same when read
// again; inside a transaction that is rolled back, the rows come back on refresh.
TEST_F(FetchTest, EmptyingAnOpenPartlyReadTableLeavesItOpenAndEmpty)
{
    Table t(db.get(), "LINIE");
    t.setIndexFieldNames("ID");
    t.open();
    ASSERT_TRUE(t.canFetchMore());
    t.next();
    t.edit();
    t.fieldByName("NAZWA")->setAsString("w edycji");

    db->startTransaction(k7::db::Connection::Isolation::Snapshot);
    t.emptyTable();
    EXPECT_TRUE(t.isActive());
    EXPECT_EQ(t.state(), DataSetState::Browse);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());
    EXPECT_FALSE(t.canFetchMore());
    db->rollback();
    t.refresh();
    EXPECT_EQ(t.recordCount(), kRows);
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM LINIE WHERE NAZWA = 'w edycji'").toInt(), 0);

    t.emptyTable();
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM LINIE").toInt(), 0);
    t.append();
    t.fieldByName("ID")->setAsInteger(7);
    t.fieldByName("NAZWA")->setAsString("nowa");
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
    t.refresh();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName("nazwa ")->asString(), "nowa"); // names in any case, blanks around ignored
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM LINIE").toInt(), 1);
}
