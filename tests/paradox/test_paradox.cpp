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
        EXPECT_TRUE(t.blobProblems().isEmpty());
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

// Memos of 0, 20 (the record's part of a 30-byte field), 200 (a shared .mb block) and 5 000 bytes
// (a block of its own), as text with Polish letters.
QString memo(int n)
{
    QString t;
    for (int i = 0; t.size() < n; ++i)
        t += QStringLiteral("Zażółć gęślą jaźń %1. ").arg(i);
    // Non-ASCII letters take one byte each in Windows-1250.
    return t.left(n);
}

TEST_F(Paradox, MemosAreReadWholeFromTheMbFileAtLevels4And7)
{
    const QList<int> lengths = {0, 20, 200, 5000, 21, 2048, 2049};
    QList<QList<QVariant>> rows;
    for (int i = 0; i < lengths.size(); ++i)
        rows << QList<QVariant>{QStringLiteral("k%1").arg(i),
                                lengths[i] == 0 ? QVariant() : QVariant(memo(lengths[i]))};
    for (px::Level level : {px::Level::V40, px::Level::V70}) {
        SCOPED_TRACE(int(level));
        const QString p = path(QStringLiteral("MEMO%1.DB").arg(int(level)));
        px::write(p, {px::A(QStringLiteral("Id"), 10), px::M(QStringLiteral("Uwagi"), 30)}, rows, {level, 0});
        ASSERT_TRUE(QFile::rename(path(QStringLiteral("MEMO%1.mb").arg(int(level))),
                                  path(QStringLiteral("MEMO%1.MB").arg(int(level)))));
        Table t;
        ASSERT_TRUE(t.open(p)) << t.error().toStdString();
        ASSERT_EQ(t.recordCount(), lengths.size());
        for (int i = 0; i < lengths.size(); ++i) {
            SCOPED_TRACE(lengths[i]);
            EXPECT_EQ(t.text(i, 1), memo(lengths[i]));
        }
        EXPECT_TRUE(t.value(0, 1).isNull());
        EXPECT_TRUE(t.blobProblems().isEmpty());
    }
}

TEST_F(Paradox, AMissingOrDamagedMbFileCutsOnlyItsMemosAndSaysWhich)
{
    // Keyed, written out of key order: problems name the record in key order.
    const QList<QList<QVariant>> rows = {{QStringLiteral("c"), memo(200)},
                                         {QStringLiteral("a"), memo(5000)},
                                         {QStringLiteral("b"), QStringLiteral("krótka")}};
    const QString p = path(QStringLiteral("Kontrahenci.DB"));
    px::write(p, {px::A(QStringLiteral("Id"), 10), px::M(QStringLiteral("Uwagi"), 30)}, rows,
              {px::Level::V70, 1});
    const QString mbPath = path(QStringLiteral("Kontrahenci.mb"));
    QFile mb(mbPath);
    ASSERT_TRUE(mb.open(QIODevice::ReadOnly));
    const QByteArray good = mb.readAll();
    mb.close();

    auto withMb = [&](const QByteArray* bytes) {
        QFile::remove(mbPath);
        if (bytes) {
            QFile f(mbPath);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(*bytes);
        }
    };
    QByteArray garbage = good;
    for (qsizetype i = 0x1000; i < garbage.size(); ++i)
        garbage[i] = char(0xA5 ^ i);
    QByteArray wrongLength = good;
    wrongLength[0x1000 + 12 + 5 * 63 + 4] = 3; // the shared blob's last unit no longer adds up
    QByteArray header = good;
    header[0] = 7;
    // Key order: "a" (5000 bytes, its own block), "b" (in the record), "c" (200 bytes, shared block).
    const QString whole[] = {memo(5000), QStringLiteral("krótka"), memo(200)};
    const struct
    {
        const char* name;
        QByteArray bytes;
        bool present;
        QList<int> cut; // records, in key order, whose memo stays cut at the record's part
    } cases[] = {
        {"missing", {}, false, {0, 2}},
        {"cut after the shared block", good.left(0x2000), true, {0}},
        {"cut in the header", good.left(100), true, {0, 2}},
        {"garbage blocks", garbage, true, {0, 2}},
        {"wrong length in the shared block", wrongLength, true, {2}},
        {"not a .mb header", header, true, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withMb(c.present ? &c.bytes : nullptr);
        Table t;
        ASSERT_TRUE(t.open(p)) << t.error().toStdString();
        ASSERT_EQ(t.recordCount(), 3);
        ASSERT_EQ(t.blobProblems().size(), c.cut.size());
        for (int k = 0; k < c.cut.size(); ++k) {
            const auto& b = t.blobProblems()[k];
            EXPECT_EQ(b.record, c.cut[k]);
            EXPECT_EQ(b.field, 1);
            EXPECT_EQ(b.read, 20);
            EXPECT_EQ(b.size, c.cut[k] == 0 ? 5000 : 200);
            EXPECT_EQ(b.reason, c.present ? k7::paradox::BlobProblem::Reason::Damaged
                                          : k7::paradox::BlobProblem::Reason::NoBlobFile);
            EXPECT_EQ(b.blobFile, c.present ? QStringLiteral("Kontrahenci.mb") : QString());
        }
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(t.text(r, 1), c.cut.contains(r) ? memo(20) : whole[r]) << r;
    }

    // Random damage anywhere in the file never crashes or hangs the reader.
    std::srand(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray b = good;
        for (int k = 0; k < 8; ++k)
            b[std::rand() % b.size()] = char(std::rand());
        if (round % 3 == 0)
            b.truncate(std::rand() % b.size());
        withMb(&b);
        Table t;
        ASSERT_TRUE(t.open(p));
        EXPECT_LE(t.blobProblems().size(), 2);
    }
}

} // namespace
