#include "import/ParadoxFixture.h"
#include "platform/paradox/ParadoxTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using k7::paradox::Table;
namespace px = k7test::px;

namespace {

class Paradox : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    QString writeSample(const QString& name, px::Options o = {})
    {
        const QString p = path(name);
        px::write(p,
                  {px::A(QStringLiteral("Id"), 20), px::S(QStringLiteral("Ilosc")),
                   px::L(QStringLiteral("Nr")), px::N(QStringLiteral("Kurs")),
                   px::C(QStringLiteral("Brutto")), px::D(QStringLiteral("Data")),
                   px::B(QStringLiteral("Wydano"))},
                  {{QStringLiteral("Żółć gęślą"), 3, 70000, 4.2512, 1234.56, QDate(2003, 2, 28), true},
                   {QStringLiteral("Abc"), QVariant(), 2, QVariant(), 0.0, QVariant(), false},
                   {QVariant(), -5, QVariant(), 1.0, QVariant(), QDate(1999, 12, 31), QVariant()}},
                  o);
        return p;
    }
};

TEST_F(Paradox, EveryFileLevelReadsTheSameFieldsAndValues)
{
    const struct
    {
        px::Level level;
        int version;
    } cases[] = {{px::Level::V30, 30}, {px::Level::V40, 40}, {px::Level::V50, 50}, {px::Level::V70, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const QString p = writeSample(QStringLiteral("T%1.DB").arg(c.version), {c.level, 0});
        Table t;
        ASSERT_TRUE(t.open(p)) << t.error().toStdString();
        EXPECT_EQ(t.fileVersion(), c.version);
        ASSERT_EQ(t.fieldCount(), 7);
        EXPECT_EQ(t.fields()[0].name, QStringLiteral("Id"));
        EXPECT_EQ(t.fields()[6].type, k7::paradox::FieldType::Logical);
        ASSERT_EQ(t.recordCount(), 3);
        EXPECT_EQ(t.value(0, 0).toString(), QStringLiteral("Żółć gęślą"));
        EXPECT_EQ(t.value(0, 1).toInt(), 3);
        EXPECT_EQ(t.value(0, 2).toInt(), 70000);
        EXPECT_DOUBLE_EQ(t.value(0, 3).toDouble(), 4.2512);
        EXPECT_DOUBLE_EQ(t.value(0, 4).toDouble(), 1234.56);
        EXPECT_EQ(t.value(0, 5).toDate(), QDate(2003, 2, 28));
        EXPECT_EQ(t.text(0, 6), QStringLiteral("True"));
        EXPECT_EQ(t.text(1, 6), QStringLiteral("False"));
        EXPECT_EQ(t.text(0, 5), QStringLiteral("28.02.2003"));
        EXPECT_TRUE(t.value(1, 1).isNull());
        EXPECT_TRUE(t.value(2, 0).isNull());
        EXPECT_EQ(t.text(2, 0), QString());
        EXPECT_EQ(t.value(2, 1).toInt(), -5);
        EXPECT_TRUE(t.value(2, 6).isNull());
        EXPECT_TRUE(t.warnings().isEmpty());
    }
}

TEST_F(Paradox, KeyedTableComesInKeyOrderOtherInFileOrder)
{
    const QList<QList<QVariant>> rows = {
        {QStringLiteral("C"), 1}, {QStringLiteral("A"), 2}, {QStringLiteral("B"), 3}};
    px::write(path(QStringLiteral("k.db")), {px::A(QStringLiteral("Id"), 10), px::L(QStringLiteral("n"))},
              rows, {px::Level::V70, 1});
    px::write(path(QStringLiteral("u.db")), {px::A(QStringLiteral("Id"), 10), px::L(QStringLiteral("n"))},
              rows);
    Table keyed, plain;
    ASSERT_TRUE(keyed.open(path(QStringLiteral("k.db")))) << keyed.error().toStdString();
    ASSERT_TRUE(plain.open(path(QStringLiteral("u.db"))));
    EXPECT_EQ(keyed.primaryKeyFields(), 1);
    EXPECT_EQ(plain.primaryKeyFields(), 0);
    QStringList k, u;
    for (int r = 0; r < 3; ++r) {
        k << keyed.text(r, 0);
        u << plain.text(r, 0);
    }
    EXPECT_EQ(k, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(u, (QStringList{"C", "A", "B"}));
}

TEST_F(Paradox, DamagedOrForeignFilesAreRefusedWithAMessage)
{
    const QString good = writeSample(QStringLiteral("good.db"));
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray bytes = g.readAll();
    const int headerSize = quint8(bytes[2]) | quint8(bytes[3]) << 8;

    auto writeBytes = [&](const QString& name, const QByteArray& b) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return path(name);
    };
    QByteArray wrongType = bytes;
    wrongType[4] = 9;
    QByteArray wrongVersion = bytes;
    wrongVersion[0x39] = 0x42;
    QByteArray hugeCount = bytes;
    hugeCount[6] = char(0xff);
    hugeCount[7] = char(0xff);
    hugeCount[8] = char(0x7f);
    // A chain of data blocks that runs in a circle.
    QByteArray cycle = bytes;
    cycle[headerSize] = 1;
    cycle[headerSize + 1] = 0;
    const struct
    {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"cycle.db", cycle},
        {"empty.db", QByteArray()},
        {"text.db", QByteArray("Nr;Id\n1;ABC\n")},
        {"cut_in_header.db", bytes.left(headerSize - 100)},
        {"cut_in_data.db", bytes.left(headerSize + 100)},
        {"wrong_type.db", wrongType},
        {"wrong_version.db", wrongVersion},
        {"huge_count.db", hugeCount},
        {"random.db", QByteArray(5000, char(0xA5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        EXPECT_FALSE(t.open(writeBytes(QString::fromLatin1(c.name), c.data)));
        EXPECT_FALSE(t.error().isEmpty());
        EXPECT_FALSE(t.isOpen());
        EXPECT_EQ(t.recordCount(), 0);
    }
    Table missing;
    EXPECT_FALSE(missing.open(path(QStringLiteral("nothing.db"))));
    EXPECT_TRUE(missing.error().contains(QStringLiteral("does not exist")));
}

TEST_F(Paradox, MemoReadsItsRecordPartAndNeverTouchesTheMbFile)
{
    const QString p = path(QStringLiteral("memo.db"));
    px::write(p, {px::A(QStringLiteral("Id"), 10), px::M(QStringLiteral("Uwagi"), 40)},
              {{QStringLiteral("a"), QStringLiteral("krótka notatka")}, {QStringLiteral("b"), QVariant()}});
    // A .mb file beside the table, full of rubbish: the reader must not open it.
    QFile mb(path(QStringLiteral("memo.mb")));
    ASSERT_TRUE(mb.open(QIODevice::WriteOnly));
    mb.write(QByteArray(4096, char(0xff)));
    mb.close();

    Table t;
    ASSERT_TRUE(t.open(p)) << t.error().toStdString();
    EXPECT_EQ(t.value(0, 1).toString(), QStringLiteral("krótka notatka"));
    EXPECT_TRUE(t.value(1, 1).isNull());
    EXPECT_TRUE(t.warnings().isEmpty());

    // Make the first memo claim to go on in the .mb file: its record part is read, the loss noted.
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray all = f.readAll();
    const int headerSize = quint8(all[2]) | quint8(all[3]) << 8;
    const int memoEnd = headerSize + 6 + 10 + 40; // block header, Id, memo field
    all[memoEnd - 6] = char(0x00);
    all[memoEnd - 5] = char(0x10); // 4096 bytes
    all[memoEnd - 4] = 0;
    all[memoEnd - 3] = 0;
    all[memoEnd - 10] = char(0x01);
    f.seek(0);
    f.write(all);
    f.close();
    Table cut;
    ASSERT_TRUE(cut.open(p)) << cut.error().toStdString();
    EXPECT_EQ(cut.value(0, 1).toString(), QStringLiteral("krótka notatka"));
    ASSERT_EQ(cut.warnings().size(), 1);
    EXPECT_TRUE(cut.warnings()[0].contains(QStringLiteral("Uwagi")));
}

} // namespace
