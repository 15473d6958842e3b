/*
 * Checks IniFile both through its own reads and against the exact bytes it leaves on disk. The
 * fixture gives each test a fresh folder and a path where no file exists yet; put plants raw
 * bytes, the test works on them through IniFile, and bytes or mode inspects the file without going
 * through the class. Expected texts therefore fix the layout too: line ends, blank lines, key
 * order and the spelling of names. Number and date formats are process-wide state, so they are
 * reset before each test.
 */
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace k7;

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without this, formats changed by an earlier test in the same process would alter how
        // floats and dates are read and written here.
        resetFormats();
        // A fatal failure in SetUp keeps the test body from running, so no test works with a path
        // in a folder that was not created.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Kalvento7.ini"));
    }

    // Replaces the content in place, as another program would. The file is closed when f goes out
    // of scope, so the bytes are written out before the next read.
    void put(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A missing or unreadable file gives the same empty result as an empty one.
    QByteArray bytes() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::filesystem::perms mode() const
    {
        // The mask keeps the set-id and sticky bits as well as the nine access bits, so equality
        // with ownerOnly rules those out too.
        return std::filesystem::status(path.toStdString()).permissions() & std::filesystem::perms::all;
    }

    // Deletes the folder and everything in it when the test ends.
    QTemporaryDir dir;
    QString path;
    const std::filesystem::perms ownerOnly =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
};

TEST_F(IniFileTest, MissingFileReadsDefaults)
{
    IniFile ini(path);
    EXPECT_EQ(ini.readString("Admin", "uwagi_txt", "dom"), QStringLiteral("dom"));
    EXPECT_EQ(ini.readInteger("ADMIN", "DB_VER", 0), 0);
    // The default is true here, so a missing key cannot pass by being read as a plain false.
    EXPECT_TRUE(ini.readBool("Admin", "Zapis", true));
    EXPECT_EQ(ini.readDate("Faktury", "OdKiedy", QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_FALSE(ini.sectionExists("Admin"));
    EXPECT_FALSE(ini.valueExists("Admin", "Zapis"));
    EXPECT_FALSE(QFileInfo::exists(path)); // reading creates nothing
}

TEST_F(IniFileTest, SectionAndKeyNamesIgnoreCase)
{
    put("[ADMIN]\r\nDB_VER=36\r\nNowaNum=1\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Admin", "db_ver", 0), 36);
    EXPECT_TRUE(ini.readBool("admin", "NOWANUM", false));
    EXPECT_TRUE(ini.valueExists("Admin", "DB_Ver"));

    // A key written under the other spelling lands in the same section; the header keeps its form.
    ini.writeBool("Admin", "Magazyn", true);
    // Replaces the value where DB_VER stands and keeps the file's spelling of the key. Magazyn,
    // though written earlier, stays last because it was new.
    ini.writeInteger("admin", "db_ver", 0);
    EXPECT_EQ(bytes(), QByteArray("[ADMIN]\r\nDB_VER=0\r\nNowaNum=1\r\nMagazyn=1\r\n"));
}

TEST_F(IniFileTest, FileWrittenFromScratchHasOneHeaderForBothSpellings)
{
    IniFile ini(path);
    ini.writeInteger("Admin", "rgUwagiNaFakturze", 2);
    // Finds the [Admin] header made by the write before it, so the first spelling used is the one
    // that stays in the file.
    ini.writeInteger("ADMIN", "DB_VER", 36);
    EXPECT_EQ(bytes(), QByteArray("[Admin]\r\nrgUwagiNaFakturze=2\r\nDB_VER=36\r\n"));
    EXPECT_EQ(ini.readSections(), QStringList{"Admin"});
}

TEST_F(IniFileTest, NewKeyGoesToTheEndOfItsSectionAndNewSectionToTheEndOfTheFile)
{
    put("; settings\r\n[Connection]\r\nServer=localhost\r\n\r\n[Admin]\r\nZapis=1\r\n");
    IniFile ini(path);
    // The new key goes straight after Server and before the blank line, which goes on separating
    // the two sections.
    ini.writeString("Connection", "Username", "SYSDBA");
    ini.writeString("Connection", "Server", "db.example");
    // A section that does not exist yet is added at the end with a blank line in front of it.
    ini.writeString("KP", "Cena", "1");
    EXPECT_EQ(bytes(), QByteArray("; settings\r\n[Connection]\r\nServer=db.example\r\nUsername=SYSDBA\r\n\r\n"
                                  "[Admin]\r\nZapis=1\r\n\r\n[KP]\r\nCena=1\r\n"));
    EXPECT_EQ(ini.readSection("Connection"), (QStringList{"Server", "Username"}));
}

// A batch is the same file as the same writes one after the other: keys replaced in place as the file
// spells them, new keys after a section's last line, new sections at the end, a key written twice once.
TEST_F(IniFileTest, BatchWriteEqualsOneWriteAfterAnother)
{
    // The start holds what could make the two ways differ: a repeated [Connection] with its own
    // Server, a doubled blank line and a last section with no blank line before it.
    const QByteArray start =
        "; settings\r\n[Connection]\r\nServer=localhost\r\n\r\n\r\n[Admin]\r\nZapis=1\r\n"
        "[Connection]\r\nServer=drugi\r\n";
    // The list mixes replaced and new keys, spellings that differ in case, a value with a line
    // break and an empty one. Cena is written as 1 and later as 2, and the later value must win.
    const QList<IniValue> values = {{"connection", "SERVER", "db"},
                                    {"Connection", "Username", "SYSDBA"},
                                    {"KP", "Cena", "1"},
                                    {"Admin", "Nowy", "a\r\nb"},
                                    {"kp", "cena", "2"},
                                    {"KP", "Ilosc", "3"},
                                    {"Inna", "X", ""},
                                    {"Connection", "username", "sys"}};
    put(start);
    IniFile one(path);
    for (const IniValue& v : values)
        one.writeString(v.section, v.key, v.value);
    // The expected bytes come from the single writes, so this test proves that both ways agree,
    // while the layout itself is fixed by the tests above.
    const QByteArray expected = bytes();
    // Puts the starting bytes back, or the batch would run on a file that already holds the
    // values.
    put(start);
    IniFile(path).writeStrings(values);
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(IniFile(path).readString("KP", "Cena", QString()), QStringLiteral("2"));
    EXPECT_EQ(IniFile(path).readString("Admin", "Nowy", QString()), QStringLiteral("a b"));
}

// Reads are served from the parsed file, yet a change made behind the object's back, in place or by a
// file renamed over it, is read at once.
TEST_F(IniFileTest, ChangesByOthersAreSeenAtTheNextRead)
{
    put("[A]\r\nK=1\r\n");
    // The same object serves every read below, so a value kept from an earlier read would show up
    // as a failure.
    const IniFile ini(path);
    EXPECT_EQ(ini.readString("A", "K", QString()), QStringLiteral("1"));
    put("[A]\r\nK=22\r\n");
    EXPECT_EQ(ini.readString("A", "K", QString()), QStringLiteral("22"));
    const QString other = dir.filePath(QStringLiteral("other.ini"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[A]\r\nK=33\r\n");
    // Closing writes out the buffered bytes; a rename before that could put an incomplete file in
    // place.
    f.close();
    // The new file is exactly as long as the one it replaces, K=33 against K=22, so its size alone
    // does not give the change away. std::rename is used because QFile::rename refuses to
    // overwrite an existing file.
    ASSERT_TRUE(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
    EXPECT_EQ(ini.readString("A", "K", QString()), QStringLiteral("33"));
    QFile::remove(path);
    // Once the file is gone the default comes back, not the 33 read a moment ago.
    EXPECT_EQ(ini.readString("A", "K", QStringLiteral("brak")), QStringLiteral("brak"));
    EXPECT_FALSE(ini.sectionExists("A"));
}

TEST_F(IniFileTest, ReadTrimsAndRemovesOnePairOfQuotes)
{
    // Only a matching pair at both ends is removed, and only once: two quotes on each side leave
    // one on each side. A lone quote has no partner and stays. Spaces inside the quotes survive,
    // since trimming comes before the quotes are taken off.
    const std::pair<const char*, const char*> cases[] = {
        {"  plain text  ", "plain text"},
        {"\"  quoted \"", "  quoted "},
        {"'single'", "single"},
        {"\"\"twice\"\"", "\"twice\""},
        {"\"mixed'", "\"mixed'"},
        {"\"", "\""},
        {"a=b", "a=b"},
        {"", ""},
    };
    QByteArray file = "[Admin]\r\n";
    // The spaces around the equals sign make the key name need trimming as well as the value.
    for (int i = 0; i < int(std::size(cases)); ++i)
        file += "k" + QByteArray::number(i) + " = " + cases[i].first + "\r\n";
    put(file);
    IniFile ini(path);
    // The default is a word found in no case, so the last one shows that a key with nothing after
    // the equals sign reads as empty text, not as missing.
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(ini.readString("Admin", QStringLiteral("k%1").arg(i), "default"),
                  QString::fromUtf8(cases[i].second))
            << cases[i].first;
}

TEST_F(IniFileTest, TypedReadsFallBackToTheDefault)
{
    put("[Admin]\r\nhex1=0x1F\r\nhex2=$10\r\nneg=-5\r\nbad=12a\r\nempty=\r\nbool2=2\r\nbool0=0\r\n"
        "date=2014-03-05\r\nbaddate=05.03.2014\r\nfloat=12,5\r\npoint=12.5\r\nbadfloat=12,5a\r\n");
    IniFile ini(path);
    // Both hexadecimal prefixes are understood: 0x1F is 16 + 15 = 31, and $10 is 16.
    EXPECT_EQ(ini.readInteger("Admin", "hex1", 0), 31);
    EXPECT_EQ(ini.readInteger("Admin", "hex2", 0), 16);
    EXPECT_EQ(ini.readInteger("Admin", "neg", 0), -5);
    // A number followed by other characters is rejected whole; 12a gives the default 7, not 12.
    EXPECT_EQ(ini.readInteger("Admin", "bad", 7), 7);
    EXPECT_EQ(ini.readInteger("Admin", "empty", 7), 7);
    // Any number other than 0 that is tried here counts as true, while text that is no number
    // gives the default.
    EXPECT_TRUE(ini.readBool("Admin", "bool2", false));
    EXPECT_FALSE(ini.readBool("Admin", "bool0", true));
    EXPECT_TRUE(ini.readBool("Admin", "bad", true));
    EXPECT_EQ(ini.readDate("Admin", "date", QDate()), QDate(2014, 3, 5));
    // Only the year-first form is accepted here; the day-first date falls back to the default, as
    // an empty value does.
    EXPECT_EQ(ini.readDate("Admin", "baddate", QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(ini.readDate("Admin", "empty", QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_DOUBLE_EQ(ini.readFloat("Admin", "float", 0), 12.5);
    EXPECT_DOUBLE_EQ(ini.readFloat("Admin", "point", 0), 12.5); // read as strToFloat reads it
    EXPECT_DOUBLE_EQ(ini.readFloat("Admin", "badfloat", 1), 1);
}

TEST_F(IniFileTest, TypedWritesUseTheProcessFormats)
{
    IniFile ini(path);
    ini.writeBool("A", "b", false);
    ini.writeFloat("A", "f", 1234.5);
    ini.writeDate("A", "d", QDate(2014, 3, 5));
    ini.writeInteger("A", "i", -12);
    // The float has a decimal comma and no thousands separator, and the date puts the year first.
    // These are forms that the typed reads above accept.
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nb=0\r\nf=1234,5\r\nd=2014-03-05\r\ni=-12\r\n"));
}

TEST_F(IniFileTest, ValuesAreReadUpTo2047Characters)
{
    IniFile ini(path);
    ini.writeString("Admin", "DodatkowyTekst", QString(3000, QLatin1Char('x')));
    // 3000 characters go in and 2047 come back, so a longer text does not survive a write and a
    // read.
    EXPECT_EQ(ini.readString("Admin", "DodatkowyTekst", QString()).size(), 2047);
}

TEST_F(IniFileTest, TextIsWindows1250OnDisk)
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń • ZAŻÓŁĆ");
    IniFile ini(path);
    ini.writeString("Admin", "uwagi_txt", polish);
    // One byte stands for each character, where UTF-8 would need two or three for the Polish
    // letters and the bullet.
    const QByteArray expected = QByteArray(
        "[Admin]\r\nuwagi_txt=Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \x95 ZA\xAF\xD3\xA3\xC6\r\n");
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(ini.readString("Admin", "uwagi_txt", QString()), polish);

    // A file from an older install, in Windows-1250 with LF line ends, reads the same.
    put("[Admin]\nMiejscAltS=\xA3\xF3\x64\x9F\n");
    // The d is spelt \x64 in the bytes above because a plain d after \xF3 would be taken as
    // another hexadecimal digit of that escape.
    EXPECT_EQ(ini.readString("ADMIN", "MiejscAltS", QString()), QStringLiteral("Łódź"));
}

TEST_F(IniFileTest, LineBreaksInAValueCannotStartKeysOrSections)
{
    IniFile ini(path);
    ini.writeString("Admin", "uwagi_txt", "one\r\n[Connection]\nPassword=x");
    EXPECT_FALSE(ini.sectionExists("Connection"));
    // Each break turns into one space, and the pair \r\n counts as a single break. Otherwise the
    // text would add a [Connection] section with a Password key of its own.
    EXPECT_EQ(ini.readString("Admin", "uwagi_txt", QString()), QStringLiteral("one [Connection] Password=x"));
}

TEST_F(IniFileTest, WrittenFileIsOwnerOnly)
{
    IniFile ini(path);
    ini.writeString("Connection", "Password", "secret");
    EXPECT_EQ(mode(), ownerOnly);
    // An existing file open to others is narrowed by the next write.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // The write touches another key, so the permissions are narrowed for the whole file whatever
    // is written.
    ini.writeString("Connection", "Server", "localhost");
    EXPECT_EQ(mode(), ownerOnly);
}

TEST_F(IniFileTest, RefusedWriteThrowsAndKeepsTheFile)
{
    put("[Admin]\r\nZapis=1\r\n");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    IniFile ini(path);
    // Caught by hand because EXPECT_THROW checks only the type, while the message must also name
    // the file and className must give the exact class.
    try {
        ini.writeBool("Admin", "Zapis", false);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nie można zapisać pliku ustawień „%1”.").arg(path));
        EXPECT_EQ(e.className(), QStringLiteral("EIniFileException"));
    }
    // Erasing a section reports the refusal as a write does, while deleting a key stays silent, so
    // a caller of deleteKey learns of a failure only by looking at the file.
    EXPECT_THROW(ini.eraseSection("Admin"), EIniFileException);
    EXPECT_NO_THROW(ini.deleteKey("Admin", "Zapis")); // a key that cannot go simply stays
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(bytes(), QByteArray("[Admin]\r\nZapis=1\r\n"));

    // A file that cannot be created: its folder is a plain file.
    IniFile nowhere(dir.filePath(QStringLiteral("Kalvento7.ini/inner.ini")));
    // put has made Kalvento7.ini a plain file, so a path that runs through it as a folder cannot
    // be created.
    EXPECT_THROW(nowhere.writeString("Admin", "x", "1"), EIniFileException);
}

TEST_F(IniFileTest, EraseSectionAndDeleteKey)
{
    put("[Connection]\r\nServer=a\r\nDatabase=b\r\n\r\n[Admin]\r\nZapis=1\r\n\r\n[KP]\r\nCena=2\r\n");
    IniFile ini(path);
    ini.deleteKey("connection", "SERVER");
    ini.deleteKey("Connection", "missing");
    // The blank line after the section goes with it, so one blank line, not two, is left between
    // Connection and KP.
    ini.eraseSection("admin");
    ini.eraseSection("missing");
    EXPECT_EQ(bytes(), QByteArray("[Connection]\r\nDatabase=b\r\n\r\n[KP]\r\nCena=2\r\n"));
    EXPECT_FALSE(ini.sectionExists("Admin"));
    EXPECT_TRUE(ini.sectionExists("kp"));
    EXPECT_FALSE(ini.valueExists("Connection", "Server"));
}

TEST_F(IniFileTest, EveryAccessSeesTheFileAsItIsNow)
{
    // Both objects are made before the file exists, so b can see the value only by looking at the
    // disk again after a has written.
    IniFile a(path), b(path);
    a.writeInteger("ADMIN", "DB_VER", 12);
    EXPECT_EQ(b.readInteger("Admin", "DB_VER", 0), 12);
    put("[Admin]\r\nDB_VER=0\r\n"); // another program writes the file meanwhile
    EXPECT_EQ(a.readInteger("Admin", "DB_VER", 99), 0);
}

} // namespace
