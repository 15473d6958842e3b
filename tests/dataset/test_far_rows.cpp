// Large results reached at their far end without reading the rows in between: the count, the tail, the
// middle, prefix locates, data changed by another connection between reads, and editing afterwards.

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace k7::db;
using k7::EDatabaseError;

namespace {

constexpr int kRows = 3000;

// Letters whose Polish order differs from their code order, in both cases.
const QString kLetters = QString::fromUtf8("aąAĄbcćĆdeęEĘlłŁLnńoóOÓsśŚSzźżŻZ");

QString nameOf(int i)
{
    const int n = int(kLetters.size());
    return QString(kLetters[i % n]) + kLetters[(i / n) % n] + kLetters[(i * 7 / n / n) % n] +
           QStringLiteral("-%1").arg(i);
}

// One database of NAZWY (ID, NAZWA) per program; each test works on a copy.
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
        const QString path = m_dir.filePath(QStringLiteral("n%1.fdb").arg(++m_counter));
        EXPECT_TRUE(QFile::copy(m_base, path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

private:
    Files()
    {
        m_base = m_dir.filePath(QStringLiteral("base.fdb"));
        Connection::createDatabase(m_base, QStringLiteral("SYSDBA"), QString());
        Connection c(m_base);
        c.open();
        c.execSql(QStringLiteral("CREATE TABLE NAZWY (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), "
                                 "GRUPA INTEGER)"));
        c.startTransaction(k7::db::Connection::Isolation::Snapshot);
        for (int i = 0; i < kRows; ++i)
            c.execSql(QStringLiteral("INSERT INTO NAZWY (ID, NAZWA, GRUPA) VALUES (:I, :N, :G)"),
                      {{"I", i}, {"N", nameOf(i)}, {"G", i / 3}});
        c.commit();
        c.close();
    }
    QTemporaryDir m_dir;
    QString m_base;
    int m_counter = 0;
};

class FarRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        k7::resetFormats();
        path = Files::instance().freshCopy();
        db = std::make_unique<Connection>(path);
        db->open();
    }
    // Every row of a statement, read whole, as a column of values (texts: readable in a failure).
    QStringList fullRead(const QString& sql, const QString& field, const QVariantMap& params = {})
    {
        Query q(db.get(), sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.paramByName(it.key())->setValue(it.value());
        q.open();
        q.fetchAll();
        QStringList out;
        for (int r = 0; r < q.fetchedRowCount(); ++r)
            out << q.valueAt(r, q.fieldByName(field)->index()).toString();
        return out;
    }
    static QStringList column(DataSet& ds, const QString& field)
    {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out << ds.fieldByName(field)->asString();
        return out;
    }

    QString path;
    std::unique_ptr<Connection> db;
};

} // namespace

// The count, the last row and a row in the middle come without reading the rows before them: a row whose
// value cannot be computed (division by zero) lies in the middle and is never read.
TEST_F(FarRows, TailAndMiddleWithoutTheRowsBetween)
{
    Query q(db.get(), "SELECT ID, NAZWA, 100 / (ID - 1500) AS ILORAZ FROM NAZWY ORDER BY ID");
    q.open();
    ASSERT_LT(q.fetchedRowCount(), 1000);
    EXPECT_EQ(q.recordCount(), kRows);
    EXPECT_EQ(q.fetchedRowCount(), kRows); // every position is there for views
    EXPECT_FALSE(q.canFetchMore());

    q.last();
    EXPECT_EQ(q.fieldByName("ID")->asInteger(), kRows - 1);
    EXPECT_EQ(q.recNo(), kRows);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldByName("NAZWA")->asString(), nameOf(kRows - 1));
    q.prior();
    EXPECT_EQ(q.fieldByName("ID")->asInteger(), kRows - 2);

    const int id = q.fieldByName("ID")->index();
    EXPECT_EQ(q.valueAt(2200, id).toInt(), 2200);
    EXPECT_EQ(q.displayTextAt(2201, q.fieldByName("NAZWA")->index()), nameOf(2201));
    q.setRecNo(1000);
    EXPECT_EQ(q.fieldByName("ID")->asInteger(), 999);
    q.moveBy(-300);
    EXPECT_EQ(q.fieldByName("ID")->asInteger(), 699);

    // The poisoned row is really there: reading it fails.
    EXPECT_THROW(q.valueAt(1500, id), EDatabaseError);
}

// Whatever the order of reading, the rows end up those of a full read: statements of several shapes,
// counted, read at the tail and the middle, then walked from the first row to the last.
TEST_F(FarRows, RowsEqualAFullReadForEveryShape)
{
    struct Case
    {
        const char* sql;
        QVariantMap params;
    } cases[] = {
        {"SELECT * FROM NAZWY ORDER BY ID", {}},
        {"SELECT ID, NAZWA FROM NAZWY WHERE ID >= :OD AND NAZWA <> 'x' ORDER BY lower(NAZWA) DESC",
         {{"OD", 100}}},
        {"SELECT ID, CAST(:STALA AS INTEGER) AS STALA FROM NAZWY WHERE ID < :DO ORDER BY GRUPA DESC, ID",
         {{"STALA", 7}, {"DO", 2500}}},
        {"SELECT DISTINCT GRUPA AS ID FROM NAZWY ORDER BY 1", {}},
        {"SELECT GRUPA AS ID, COUNT(*) AS ILE FROM NAZWY GROUP BY GRUPA ORDER BY GRUPA DESC", {}},
        {"SELECT FIRST 2500 ID FROM NAZWY ORDER BY ID DESC", {}},
        {"SELECT N.ID, M.NAZWA FROM NAZWY N JOIN NAZWY M ON M.ID = N.ID /* FROM ORDER */ WHERE "
         "N.NAZWA <> 'a ORDER BY b' ORDER BY N.ID",
         {}},
        {"SELECT ID FROM NAZWY WHERE ID < 1000 UNION ALL SELECT ID + 5000 FROM NAZWY ORDER BY 1", {}},
        {"SELECT ID FROM NAZWY", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QStringList expected = fullRead(c.sql, "ID", c.params);
        ASSERT_GE(expected.size(), 1000);
        Query q(db.get(), c.sql);
        for (auto it = c.params.begin(); it != c.params.end(); ++it)
            q.paramByName(it.key())->setValue(it.value());
        q.open();
        EXPECT_EQ(q.recordCount(), expected.size());
        q.last();
        EXPECT_EQ(q.fieldByName("ID")->asString(), expected.last());
        const int mid = int(expected.size()) * 2 / 3;
        EXPECT_EQ(q.valueAt(mid, q.fieldByName("ID")->index()).toString(), expected[mid]);
        EXPECT_EQ(column(q, "ID"), expected);
    }
}

// A prefix locate on the column the list is ordered by finds the row a scan from the first row finds:
// Polish letters against plain ones, upper and lower case, prefixes nobody has.
TEST_F(FarRows, PrefixLocateEqualsTheFullScan)
{
    const QString sql = QStringLiteral("SELECT * FROM NAZWY WHERE ID <> :POMIN ORDER BY lower(nazwa)");
    Query full(db.get(), sql);
    full.paramByName("POMIN")->setValue(-1);
    full.open();
    full.fetchAll();
    ASSERT_FALSE(full.canFetchMore());

    const QStringList prefixes = {"a",  "ą",  "A",  "Ą",   "ć",   "C",    "ł",  "L",   "l",  "Ł",  "ś",
                                  "S",  "ż",  "Ż",  "ź",   "z",   "ó",    "O",  "ę",   "ąą", "ĄA", "żŻ",
                                  "zź", "łl", "Ńó", "śs-", "xyz", "ążźł", "A-", "ą-1", "",   "-",  "żź"};
    const LocateOptions options[] = {LocateOption::CaseInsensitive | LocateOption::PartialKey,
                                     LocateOption::PartialKey};
    int farFinds = 0;
    for (const LocateOptions o : options)
        for (const QString& typed : prefixes) {
            SCOPED_TRACE(QString("%1 %2").arg(typed).arg(int(o)).toStdString());
            const int expected = full.findRow("NAZWA", {typed}, o);
            Query q(db.get(), sql);
            q.paramByName("POMIN")->setValue(-1);
            q.open();
            EXPECT_EQ(q.findRow("NAZWA", {typed}, o), expected);
            if (expected >= 0) {
                EXPECT_TRUE(q.locate("NAZWA", typed, o));
                EXPECT_EQ(q.recNo(), expected + 1);
                EXPECT_EQ(q.fieldByName("ID")->asInteger(), full.valueAt(expected, 0).toInt());
            }
            if (expected > 1000)
                ++farFinds;
        }
    EXPECT_GT(farFinds, 10); // the prefixes reach far into the list

    // Typed a letter at a time into one open list, as type-ahead does: each longer prefix is looked for
    // from the row the shorter one found.
    for (const QString& word : {nameOf(2900), nameOf(1777).toUpper(), nameOf(123), QString("żźx")}) {
        Query q(db.get(), sql);
        q.paramByName("POMIN")->setValue(-1);
        q.open();
        for (int i = 1; i <= word.size(); ++i) {
            const QString typed = word.left(i);
            SCOPED_TRACE(typed.toStdString());
            const LocateOptions o = LocateOption::CaseInsensitive | LocateOption::PartialKey;
            EXPECT_EQ(q.findRow("NAZWA", {typed}, o), full.findRow("NAZWA", {typed}, o));
        }
    }
}

// Words typed one after another into one list that stays open, as type-ahead does, with an index on the
// list's order and without: each position is counted from an earlier one, before or after it, from the
// first row or from the end. Every find equals the scan from the first row, and the rows read in between
// are the rows of a full read.
TEST_F(FarRows, WordsTypedIntoOneOpenListEqualTheFullScan)
{
    const QString sql =
        QStringLiteral("SELECT ID, NAZWA FROM NAZWY WHERE GRUPA <> :POMIN ORDER BY lower( nazwa )");
    const QStringList words = {nameOf(2950),   nameOf(5),       QString("Ż"),  nameOf(1500).toUpper(),
                               QString("a"),   nameOf(2999),    QString("ŻŹ"), nameOf(1501),
                               QString("łŁ-"), QString("zz q"), nameOf(10),    QString("Ó"),
                               QString("ó-")};
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "indexed" : "no index");
        if (!indexed)
            SetUp(); // a fresh copy, without the index
        if (indexed)
            db->execSql("CREATE INDEX IX_NAZWY_LOWER ON NAZWY COMPUTED BY (lower(nazwa))");
        db->execSql("UPDATE NAZWY SET NAZWA = 'zz q' || ID WHERE ID IN (7, 2007)"); // a space in the prefix
        Query full(db.get(), sql);
        full.paramByName("POMIN")->setValue(-1);
        full.open();
        full.fetchAll();
        Query q(db.get(), sql);
        DataSource source;
        source.setDataSet(&q);
        q.paramByName("POMIN")->setValue(-1);
        q.open();
        ASSERT_LT(q.fetchedRowCount(), 1000);
        QSignalSpy resets(&source, &DataSource::dataSetChanged);
        const LocateOptions o = LocateOption::CaseInsensitive | LocateOption::PartialKey;
        int far = 0;
        for (const QString& word : words)
            for (int i = 1; i <= word.size(); ++i) {
                const QString typed = word.left(i);
                SCOPED_TRACE(typed.toStdString());
                const int expected = full.findRow("NAZWA", {typed}, o);
                EXPECT_EQ(q.locate("NAZWA", typed, o), expected >= 0);
                if (expected >= 0) {
                    EXPECT_EQ(q.recNo(), expected + 1);
                    EXPECT_EQ(q.fieldByName("ID")->asInteger(), full.valueAt(expected, 0).toInt());
                }
                far += expected > 1000;
            }
        EXPECT_GT(far, 20);
        // Each row was read at its place at once: no read disagreed with the rows beside it.
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(column(q, "ID"), fullRead(sql, "ID", {{"POMIN", -1}}));
    }
}

// Rows deleted and added by another connection after the list was counted, before a word is typed: the
// find begins with the letters typed, and the list shows the rows as they were or as they are now, never a
// mixture of the two.
TEST_F(FarRows, TypeAheadAfterAnotherConnectionChangedTheList)
{
    db->execSql("CREATE INDEX IX_NAZWY_LOWER ON NAZWY COMPUTED BY (lower(nazwa))");
    const QString sql = QStringLiteral("SELECT ID, NAZWA FROM NAZWY ORDER BY lower(nazwa)");
    const QStringList before = fullRead(sql, "ID");
    Query q(db.get(), sql);
    DataSource source;
    source.setDataSet(&q);
    q.open();
    const LocateOptions o = LocateOption::CaseInsensitive | LocateOption::PartialKey;
    ASSERT_TRUE(q.locate("NAZWA", nameOf(2000).left(2), o)); // counts the list
    {
        Connection other(path);
        other.open();
        other.execSql("DELETE FROM NAZWY WHERE ID BETWEEN 100 AND 160");
        other.execSql("INSERT INTO NAZWY (ID, NAZWA) VALUES (-1, 'ąąą')");
        other.execSql("INSERT INTO NAZWY (ID, NAZWA) VALUES (-2, 'ĄĄb')");
    }
    const QStringList after = fullRead(sql, "ID");
    for (const QString& word : {nameOf(2500), nameOf(1200), QString("ąą")}) {
        SCOPED_TRACE(word.toStdString());
        for (int i = 1; i <= word.size(); ++i)
            if (q.locate("NAZWA", word.left(i), o)) {
                EXPECT_TRUE(q.fieldByName("NAZWA")->asString().startsWith(word.left(i), Qt::CaseInsensitive))
                    << q.fieldByName("NAZWA")->asString().toStdString();
                // The rows around the one found are shown.
                for (int r = std::max(0, q.recNo() - 30); r < std::min(q.recordCount(), q.recNo() + 30); ++r)
                    q.valueAt(r, 0);
            }
    }
    const QStringList shown = column(q, "ID");
    EXPECT_TRUE(shown == before || shown == after);
}

// Another connection changes the table after the tail was read. Rows read later that disagree with the
// rows beside them make the data set read the whole result again and show the rows as they are now; a
// change that moves no row leaves the rows of the first read, as a full read at open would show them.
// Never a mixture of the two.
TEST_F(FarRows, ChangeByAnotherConnectionBetweenReads)
{
    struct Case
    {
        const char* what;
        const char* change;
        bool rowsMove;
    } cases[] = {
        {"a row deleted in the middle", "DELETE FROM NAZWY WHERE ID = 1500", true},
        {"a row inserted before the first", "INSERT INTO NAZWY (ID, NAZWA) VALUES (-5, 'nowy')", true},
        {"one deleted, one added: the same count",
         "EXECUTE BLOCK AS BEGIN DELETE FROM NAZWY WHERE ID = 10; "
         "INSERT INTO NAZWY (ID, NAZWA) VALUES (2000000, 'x'); END",
         true},
        {"a value changed in the tail read before", "UPDATE NAZWY SET NAZWA = 'zmieniona' WHERE ID = 2900",
         false},
    };
    const QString sql = QStringLiteral("SELECT ID, NAZWA FROM NAZWY ORDER BY ID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const QStringList idsBefore = fullRead(sql, "ID"), namesBefore = fullRead(sql, "NAZWA");
        Query q(db.get(), sql);
        DataSource source;
        source.setDataSet(&q);
        q.open();
        ASSERT_LT(q.fetchedRowCount(), 1000);
        q.last(); // counts and reads the tail
        {
            Connection other(path);
            other.open();
            other.execSql(QString::fromLatin1(c.change));
        }
        QSignalSpy resets(&source, &DataSource::dataSetChanged);
        q.setRecNo(kRows - 300); // the block before the tail, tied to it by one row, read as it is shown
        q.fieldByName("ID")->asInteger();
        q.valueAt(1600, 0);
        const QStringList ids = column(q, "ID"), names = column(q, "NAZWA");
        if (c.rowsMove) {
            EXPECT_EQ(ids, fullRead(sql, "ID"));
            EXPECT_EQ(names, fullRead(sql, "NAZWA"));
            EXPECT_EQ(q.recordCount(), ids.size());
            EXPECT_GE(resets.count(), 1); // the views were told to show everything again
        } else {
            EXPECT_EQ(ids, idsBefore);
            EXPECT_EQ(names, namesBefore);
        }
    }
}

// After a jump to the tail, editing, inserting and deleting read the rest first and work as before.
TEST_F(FarRows, EditInsertDeleteAfterATailJump)
{
    Query q(db.get(), "SELECT ID, NAZWA FROM NAZWY ORDER BY ID");
    q.open();
    q.last();
    q.edit();
    q.fieldByName("NAZWA")->setAsString("ostatni");
    q.post();
    EXPECT_EQ(q.recNo(), kRows);
    EXPECT_EQ(db->selectValue("SELECT NAZWA FROM NAZWY WHERE ID = :I", {{"I", kRows - 1}}).toString(),
              "ostatni");
    EXPECT_EQ(column(q, "ID"), fullRead("SELECT ID FROM NAZWY ORDER BY ID", "ID"));

    Table t(db.get(), "NAZWY");
    t.setIndexFieldNames("ID");
    t.open();
    t.setRecNo(2500);
    t.remove();
    EXPECT_EQ(t.fieldByName("ID")->asInteger(), 2500);
    t.last();
    t.append();
    t.fieldByName("ID")->setAsInteger(9999);
    t.post();
    EXPECT_EQ(t.recordCount(), kRows);
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM NAZWY WHERE ID IN (2499, 9999)").toInt(), 1);
}

// A failure while the engine fetches the row is an error, not an empty result.
TEST_F(FarRows, SelectValueReportsFetchErrors)
{
    EXPECT_THROW(db->selectValue("SELECT 100 / (ID - ID) FROM NAZWY WHERE ID = 5"), EDatabaseError);
    EXPECT_TRUE(db->selectValue("SELECT ID FROM NAZWY WHERE ID < 0").isNull());
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM NAZWY").toInt(), kRows);
}
