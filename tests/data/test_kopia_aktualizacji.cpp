// The copy a local database is upgraded on keeps what the user set on the file (a link stays a link; mode,
// owner, extended attributes and ACLs), and where no copy can be made, or the disk fills during the steps,
// the user hears the real cause. A folder of too little room is a small tmpfs where this account may mount
// one (root); otherwise the same path is reached through a folder it cannot write to. A file with a second
// name is upgraded in the file after its backup, and what the upgrade writes beside the database (the backup,
// the figures before, the list of what changed) keeps the database's mode and group.

#include "schema_fixture.h"

#include "common/Util.h"
#include "data/KopiaBazy.h"
#include "data/WersjaBazy.h"
#include "data/ZmianyZapisanych.h"
#include "platform/dataset/DdlHook.h"
#include "support/MalyDysk.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace k7test;

namespace {

QByteArray sc(const QString& p)
{
    return QFile::encodeName(p);
}

struct stat stanPliku(const QString& plik)
{
    struct stat s
    {
    };
    EXPECT_EQ(::stat(sc(plik).constData(), &s), 0) << plik.toStdString();
    return s;
}

QByteArray atrybut(const QString& plik, const char* nazwa)
{
    QByteArray b(4096, '\0');
    const ssize_t n = ::getxattr(sc(plik).constData(), nazwa, b.data(), size_t(b.size()));
    return n < 0 ? QByteArray() : b.left(int(n));
}

// An access ACL in the kernel's form: the owner rw, user 4321 r, the group rw, mask rw, others none.
QByteArray aclDlaUzytkownika()
{
    QByteArray a;
    const auto u32 = [&a](quint32 v) { a.append(reinterpret_cast<const char*>(&v), 4); };
    const auto wpis = [&](quint16 znacznik, quint16 prawa, quint32 id) {
        a.append(reinterpret_cast<const char*>(&znacznik), 2);
        a.append(reinterpret_cast<const char*>(&prawa), 2);
        u32(id);
    };
    u32(2);                     // version
    wpis(0x01, 6, quint32(-1)); // user::rw-
    wpis(0x02, 4, 4321);        // user:4321:r--
    wpis(0x04, 6, quint32(-1)); // group::rw-
    wpis(0x10, 6, quint32(-1)); // mask::rw-
    wpis(0x20, 0, quint32(-1)); // other::---
    return a;
}

// The version the database file at `plik` records (opened by its own connection).
int wersjaPliku(const QString& plik)
{
    k7::db::Connection c(plik);
    c.open();
    const int w = WersjaWBazie(c).value_or(-1);
    c.close();
    return w;
}

class UmaskNaCzas
{
public:
    explicit UmaskNaCzas(mode_t m) : m_poprzednia(::umask(m)) {}
    ~UmaskNaCzas() { ::umask(m_poprzednia); }

private:
    mode_t m_poprzednia;
};

} // namespace

class KopiaAktualizacji : public BazyTest
{
protected:
    QString glowna() const { return folder.filePath(PlikBazyGlownej); }
    QString folderBazy() const { return QFileInfo(glowna()).absolutePath(); }

    // The version-40 set copied in, its files moved by `przenies` (may be empty) before the connections
    // are made on the program's paths.
    void przygotuj40(const std::function<void()>& przenies = {})
    {
        kopiujBazy(WzorceBaz::instance().wersja40(), folder.path());
        if (przenies)
            przenies();
        k7::IniFile(ini()).writeInteger("ADMIN", "DB_VER", 40);
        DB = std::make_unique<k7::db::Connection>(glowna());
        DB2 = std::make_unique<k7::db::Connection>(folder.filePath(PlikBazyRoboczej));
        DB->open();
        DB2->open();
        DB->execSql("DELETE FROM WERSJA_BAZY");
        DB->close();
    }
    QString log() const
    {
        QStringDecoder cp1250("windows-1250");
        return cp1250(folder.readFile(QLatin1String(PlikLogu)));
    }
    qint64 rozmiar(const char* plik) const { return QFileInfo(folder.filePath(plik)).size(); }
    // What the files of the database's folder take together.
    qint64 plikiFolderuBazy() const
    {
        qint64 razem = 0;
        for (const QString& p : QDir(folderBazy()).entryList(QDir::Files))
            razem += QFileInfo(QDir(folderBazy()).filePath(p)).size();
        return razem;
    }

    // The db folder emptied and mounted as a tmpfs of `bajty`, with the files back in it; false when this
    // account may not mount one.
    bool naMalymDysku(std::unique_ptr<MalyDysk>& dysk, qint64 bajty)
    {
        const QString schowek = folder.filePath("schowek");
        QDir().mkpath(schowek);
        const QStringList pliki = QDir(folderBazy()).entryList(QDir::Files);
        for (const QString& p : pliki)
            EXPECT_TRUE(QFile::rename(QDir(folderBazy()).filePath(p), QDir(schowek).filePath(p)));
        dysk = std::make_unique<MalyDysk>(folderBazy(), bajty);
        for (const QString& p : pliki)
            EXPECT_TRUE(QFile::copy(QDir(schowek).filePath(p), QDir(folderBazy()).filePath(p)));
        return dysk->zamontowany;
    }
    void brakMiejscaNaKopie(bool wPliku);
};

// db/Kalvento7.fdb is a link to dane/Kalvento7.fdb: the upgrade runs where the link points, and the link
// stays a link. The file keeps its mode (0660, under a umask of 022), its owner and group (1234:1235, where
// this account may give them), its extended attribute and its ACL.
TEST_F(KopiaAktualizacji, CopyKeepsLinkModeOwnerAndAttributes)
{
    const QString dane = folder.filePath("dane/Kalvento7.fdb");
    const bool root = ::geteuid() == 0;
    przygotuj40([&] {
        QDir().mkpath(QFileInfo(dane).absolutePath());
        ASSERT_TRUE(QFile::rename(glowna(), dane));
        ASSERT_TRUE(QFile::link(QStringLiteral("../dane/Kalvento7.fdb"), glowna()));
        ASSERT_EQ(::chmod(sc(dane).constData(), 0660), 0);
        if (root) {
            ASSERT_EQ(::chown(sc(dane).constData(), 1234, 1235), 0);
        }
        if (::setxattr(sc(dane).constData(), "user.k7", "wlasny", 6, 0) != 0)
            GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
    });
    if (IsSkipped())
        return;
    const QByteArray acl = aclDlaUzytkownika();
    const bool zAcl = ::setxattr(sc(dane).constData(), "system.posix_acl_access", acl.constData(),
                                 size_t(acl.size()), 0) == 0;
    const struct stat przed = stanPliku(dane);
    const QByteArray aclPrzed = atrybut(dane, "system.posix_acl_access");

    ScriptedMessages boxes;
    {
        UmaskNaCzas umask(022);
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    }
    TearDown();
    EXPECT_EQ(boxes->texts(), QStringList());

    // The link, and the upgraded file where it points: a new one (the copy), at the current version.
    EXPECT_TRUE(QFileInfo(glowna()).isSymLink());
    EXPECT_EQ(QFileInfo(glowna()).symLinkTarget(), QFileInfo(dane).canonicalFilePath());
    EXPECT_EQ(wersjaPliku(dane), AktualnaWersjaBazy);
    const struct stat po = stanPliku(dane);
    EXPECT_NE(po.st_ino, przed.st_ino) << "upgraded in place, not on a copy";
    EXPECT_EQ(po.st_mode & 07777, przed.st_mode & 07777);
    EXPECT_EQ(po.st_mode & 07777, 0660u);
    if (root) {
        EXPECT_EQ(po.st_uid, 1234u);
        EXPECT_EQ(po.st_gid, 1235u);
    } else {
        EXPECT_EQ(po.st_gid, przed.st_gid);
    }
    EXPECT_EQ(atrybut(dane, "user.k7"), QByteArray("wlasny"));
    if (zAcl) {
        EXPECT_EQ(atrybut(dane, "system.posix_acl_access"), aclPrzed);
    }
    // Nothing left beside the link or beside the file.
    EXPECT_EQ(QDir(folderBazy()).entryList({"*.aktualizacja"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(QFileInfo(dane).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Kalvento7.fdb"});
}

// A folder this account cannot write to: the cause names the account and the folder, with the system's
// reason; nothing is left behind.
TEST_F(KopiaAktualizacji, FolderNotWritableIsTheCause)
{
    kopiujBazy(WzorceBaz::instance().wersja40(), folder.path());
    ASSERT_EQ(::chmod(sc(glowna()).constData(), 0666), 0);
    ASSERT_EQ(::chmod(sc(folderBazy()).constData(), 0555), 0);
    const auto przywroc = qScopeGuard([&] { ::chmod(sc(folderBazy()).constData(), 0755); });
    // Root may write anywhere: the check runs as an ordinary account.
    const passwd* nobody = ::getpwnam("nobody");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chmod(sc(folder.path()).constData(), 0755), 0);
        ASSERT_EQ(::seteuid(nobody->pw_uid), 0);
    }
    QString przyczyna;
    try {
        UtworzKopieDoAktualizacji(glowna());
    } catch (const EBrakKopii& e) {
        przyczyna = e.message();
    }
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_TRUE(przyczyna.contains(QStringLiteral("nie może tworzyć plików w folderze %1").arg(folderBazy())))
        << przyczyna.toStdString();
    EXPECT_TRUE(przyczyna.contains(root ? QStringLiteral("„nobody”") : QStringLiteral("Konto „")));
    EXPECT_TRUE(przyczyna.contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << przyczyna.toStdString();
    EXPECT_EQ(QDir(folderBazy()).entryList({"*.aktualizacja"}, QDir::Files | QDir::Hidden), QStringList());
}

// No room for the copy: the start says how much is needed and free, and offers the upgrade in the file
// itself or the end. Ended: the database is as it was, and no other box follows. In the file: the start
// upgrades it in place (the same file), as before the copy. The log has the system's reason either way.
void KopiaAktualizacji::brakMiejscaNaKopie(bool wPliku)
{
    {
        std::unique_ptr<MalyDysk> dysk;
        bool zamontowany = false;
        przygotuj40([&] {
            // The files and half the main one more: too little for a copy.
            const qint64 razem = plikiFolderuBazy();
            zamontowany = naMalymDysku(dysk, razem + rozmiar(PlikBazyGlownej) / 2);
            if (!zamontowany) {
                // Not root: a folder this account cannot write to stands for a disk without room.
                ASSERT_EQ(::chmod(sc(glowna()).constData(), 0666), 0);
                ASSERT_EQ(::chmod(sc(folderBazy()).constData(), 0555), 0);
            }
        });
        const auto przywroc = qScopeGuard([&] { ::chmod(sc(folderBazy()).constData(), 0755); });
        const QString plik = TozsamoscPliku(glowna());
        DB->open();
        const QStringList przed = obrazBazy(*DB);
        DB->close();

        ScriptedMessages boxes;
        boxes->answer(wPliku ? k7::MessageButton::Yes : k7::MessageButton::Abort);
        const int wersja = aktualizuj();
        const QStringList teksty = boxes->texts();
        ASSERT_FALSE(teksty.isEmpty());
        const QString pytanie = teksty[0];
        EXPECT_TRUE(pytanie.startsWith("Nie można utworzyć kopii bazy danych")) << pytanie.toStdString();
        if (zamontowany) {
            EXPECT_TRUE(
                pytanie.contains("Brak miejsca na dysku na kopię bazy danych do aktualizacji: potrzeba "))
                << pytanie.toStdString();
            EXPECT_TRUE(pytanie.contains(" MB, wolne ")) << pytanie.toStdString();
        } else {
            EXPECT_TRUE(pytanie.contains("nie może tworzyć plików w folderze")) << pytanie.toStdString();
        }
        EXPECT_TRUE(pytanie.contains("„Aktualizuj w pliku”") && pytanie.contains("„Zakończ”"));
        EXPECT_TRUE(log().contains("KopiaDoAktualizacji()")) << log().toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral("Powód podany przez system: "))) << log().toStdString();
        EXPECT_EQ(TozsamoscPliku(glowna()), plik) << "the file itself, never a copy";
        EXPECT_EQ(QDir(folderBazy()).entryList({"*.aktualizacja"}, QDir::Files | QDir::Hidden),
                  QStringList());
        if (wPliku) {
            EXPECT_EQ(wersja, AktualnaWersjaBazy);
            EXPECT_EQ(teksty.size(), 1) << teksty.join("\n").toStdString();
            EXPECT_EQ(dbVer(), AktualnaWersjaBazy);
        } else {
            EXPECT_EQ(wersja, 40);
            EXPECT_EQ(teksty.size(), 1) << "no box after the user's end: " << teksty.join("\n").toStdString();
            EXPECT_EQ(obrazBazy(*DB), przed);
        }
    }
}

TEST_F(KopiaAktualizacji, NoRoomForTheCopyEndedLeavesTheDatabase)
{
    brakMiejscaNaKopie(false);
}

TEST_F(KopiaAktualizacji, NoRoomForTheCopyUpgradesInTheFileWhenAsked)
{
    brakMiejscaNaKopie(true);
}

// A server's database: its full disk names the server and the folder on it, an IPv6 address with its port
// included.
TEST(BrakMiejscaNaSerwerze, NamesTheServerAndItsFolder)
{
    const struct
    {
        const char* baza;
        const char* folder;
    } przypadki[] = {
        {"serwer:/srv/k7/baza.fdb", "na serwerze serwer: /srv/k7."},
        {"serwer/3051:/srv/k7/baza.fdb", "na serwerze serwer/3051: /srv/k7."},
        {"[::1]/3050:/srv/k7/baza.fdb", "na serwerze [::1]/3050: /srv/k7."},
        {"[fe80::1]:C:\\Bazy\\baza.fdb", "na serwerze [fe80::1]: C:\\Bazy."},
    };
    for (const auto& p : przypadki) {
        const QString t = TekstBrakuMiejscaAktualizacji(QStringLiteral("UPDATEBAZ_7"), p.baza, false);
        EXPECT_TRUE(t.contains(QLatin1String(p.folder))) << p.baza << "\n" << t.toStdString();
    }
}

// The disk fills once the copy is made (the engine cannot write the copy): the pass ends at once, with no
// wait for another workstation (a copy cannot have one) and no second try on a new attachment; the user
// hears of the full disk with the folder's free space, and the database is as it was.
TEST_F(KopiaAktualizacji, FullDiskDuringTheStepsIsToldAsAFullDisk)
{
    przygotuj40();
    const QString plik = TozsamoscPliku(glowna());
    DB->open();
    const QStringList przed = obrazBazy(*DB);
    DB->close();

    // The engine's own failure of a file it cannot grow, as it reports it, at each DDL statement.
    int odmowy = 0;
    k7::db::setBeforeDdlCommitHook([&] {
        ++odmowy;
        throw k7::EDatabaseError("I/O error during \"write\" operation for file \"" +
                                 KopiaDoAktualizacji(glowna()) +
                                 "\"\n-Error while trying to write to file\n-No space left on device");
    });
    const auto bezHaka = qScopeGuard([] { k7::db::setBeforeDdlCommitHook({}); });

    ScriptedMessages boxes;
    QElapsedTimer czas;
    czas.start();
    EXPECT_EQ(aktualizuj(), 40);
    EXPECT_LT(czas.elapsed(), 30000) << "waited as if for another workstation";
    EXPECT_EQ(odmowy, 1) << "tried again after a full disk";
    const QStringList teksty = boxes->texts();
    ASSERT_EQ(teksty.size(), 1) << teksty.join("\n").toStdString();
    EXPECT_TRUE(teksty[0].contains("zabrakło miejsca")) << teksty[0].toStdString();
    EXPECT_TRUE(teksty[0].contains(QStringLiteral("Wolne miejsce w folderze %1: ").arg(folderBazy())))
        << teksty[0].toStdString();
    EXPECT_TRUE(teksty[0].contains("Baza danych pozostała bez zmian."));
    EXPECT_TRUE(log().contains("No space left on device")) << log().toStdString();
    EXPECT_EQ(TozsamoscPliku(glowna()), plik);
    EXPECT_EQ(obrazBazy(*DB), przed);
    EXPECT_EQ(QDir(folderBazy()).entryList({"*.aktualizacja"}, QDir::Files | QDir::Hidden), QStringList());
}

// The sweep before the rename: the back versions and deleted records the steps leave on the copy are
// collected, so no attachment to the file put in place has garbage to collect.
TEST_F(KopiaAktualizacji, SweepCollectsWhatTheStepsLeft)
{
    const QString gstat = !QStandardPaths::findExecutable("fbstat").isEmpty()
                              ? QStandardPaths::findExecutable("fbstat")
                              : QStandardPaths::findExecutable("gstat");
    if (gstat.isEmpty())
        GTEST_SKIP() << "no engine statistics program";
    kopiujBazy(WzorceBaz::instance().wersja40(), folder.path());
    UtworzKopieDoAktualizacji(glowna());
    const QString kopia = KopiaDoAktualizacji(glowna());
    {
        k7::db::Connection c(kopia);
        c.open();
        c.execSql("CREATE TABLE K7_SMIECI (A INTEGER, B VARCHAR(20))");
        c.execSql("INSERT INTO K7_SMIECI SELECT RDB$RELATION_ID, 'x' FROM RDB$RELATIONS");
        c.execSql("UPDATE K7_SMIECI SET B = 'yy'");
        c.execSql("DELETE FROM K7_SMIECI WHERE A > 10");
        c.close();
    }
    // "total records: R" and "total versions: V" of the table, as the engine's statistics count them.
    const auto smieci = [&] {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(gstat, {"-r", "-t", "K7_SMIECI", kopia});
        p.waitForFinished(60000);
        const QString w = QString::fromLocal8Bit(p.readAll());
        const QRegularExpressionMatch r = QRegularExpression("total records: (\\d+)").match(w);
        const QRegularExpressionMatch v = QRegularExpression("total versions: (\\d+)").match(w);
        return std::make_pair(r.hasMatch() ? r.captured(1).toInt() : -1,
                              v.hasMatch() ? v.captured(1).toInt() : -1);
    };
    const auto przed = smieci();
    ASSERT_GT(przed.second, 0) << "the fixture left no garbage";
    ZamiecKopieAktualizacji(glowna());
    const auto po = smieci();
    EXPECT_EQ(po.second, 0);
    EXPECT_EQ(po.first, 11) << "records with ids 0..10 stay, deleted ones go";
}

// The disk fills for real once the copy is made (a file takes its last byte as the steps start): the engine
// cannot grow the copy for the rate rows of 3 000 invoices. The user hears of the full disk in the folder,
// not of a step, the database is as it was and sound, and with the room back the next start finishes.
TEST_F(KopiaAktualizacji, RealDiskFullDuringTheStepsIsToldAsAFullDisk)
{
    std::unique_ptr<MalyDysk> dysk;
    bool zamontowany = false;
    przygotuj40([&] {
        {
            // More rows for the steps to write than the file has free pages.
            k7::db::Connection c(glowna());
            wstawFaktury(c, 3000);
            c.close();
        }
        const qint64 razem = plikiFolderuBazy();
        zamontowany = naMalymDysku(dysk, razem + 2 * rozmiar(PlikBazyGlownej) + (8 << 20));
    });
    if (!zamontowany)
        GTEST_SKIP() << "this account cannot mount a tmpfs: " << std::strerror(errno);
    const QString plik = TozsamoscPliku(glowna());
    DB->open();
    const QStringList przed = obrazBazy(*DB);
    DB->close();

    std::unique_ptr<Balast> balast;
    UstawPunktKrokow([&](const QString&, bool koniec) {
        if (!koniec && !balast)
            balast = std::make_unique<Balast>(QDir(folderBazy()).filePath("balast"));
    });
    const auto bezPunktu = qScopeGuard([] { UstawPunktKrokow({}); });
    {
        ScriptedMessages boxes;
        EXPECT_EQ(aktualizuj(), 40);
        ASSERT_TRUE(balast) << "no step started";
        const QStringList teksty = boxes->texts();
        ASSERT_EQ(teksty.size(), 1) << teksty.join("\n").toStdString();
        EXPECT_TRUE(teksty[0].contains("zabrakło miejsca")) << teksty[0].toStdString();
        EXPECT_TRUE(teksty[0].contains(QStringLiteral("Wolne miejsce w folderze %1: ").arg(folderBazy())))
            << teksty[0].toStdString();
        EXPECT_TRUE(teksty[0].contains("Baza danych pozostała bez zmian.")) << teksty[0].toStdString();
        EXPECT_TRUE(log().contains("No space left on device")) << log().toStdString();
    }
    UstawPunktKrokow({});
    balast.reset();
    DB->close();
    EXPECT_EQ(walidacjaBazy(glowna()), QString());
    EXPECT_EQ(TozsamoscPliku(glowna()), plik);
    EXPECT_EQ(obrazBazy(*DB), przed);
    EXPECT_EQ(QDir(folderBazy()).entryList({"*.aktualizacja"}, QDir::Files | QDir::Hidden), QStringList());

    ScriptedMessages boxes;
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    DB->close();
    EXPECT_EQ(walidacjaBazy(glowna()), QString());
}

// The database's file has a second name: a copy renamed over one of them would leave the other at version
// 40. It is upgraded in the file (both names at the current version, one file), after a backup of it as it
// was, which goes once the upgrade is done. The backup and the figures read before the steps have the
// database's mode 0640 and group, whatever the umask.
TEST_F(KopiaAktualizacji, HardLinkedDatabaseIsUpgradedInItsFileAfterItsBackup)
{
    const QString druga = folder.filePath("druga-nazwa.fdb");
    const bool root = ::geteuid() == 0;
    przygotuj40([&] {
        ASSERT_EQ(::link(sc(glowna()).constData(), sc(druga).constData()), 0) << std::strerror(errno);
        ASSERT_EQ(::chmod(sc(glowna()).constData(), 0640), 0);
        if (root) {
            ASSERT_EQ(::chown(sc(glowna()).constData(), uid_t(-1), 1235), 0);
        }
    });
    const struct stat przed = stanPliku(glowna());
    DB->open();
    const QStringList obrazPrzed = obrazBazy(*DB);
    DB->close();

    std::optional<struct stat> kopia, kwoty;
    QStringList obrazKopii;
    UstawPunktKrokow([&](const QString&, bool koniec) {
        if (koniec || kopia)
            return;
        const QString zapasowa = KopiaZapasowaAktualizacji(glowna());
        kopia = stanPliku(zapasowa);
        kwoty = stanPliku(PlikKwotPrzed(glowna()));
        k7::db::Connection c(zapasowa);
        obrazKopii = obrazBazy(c);
        c.close();
    });
    const auto bezPunktu = qScopeGuard([] { UstawPunktKrokow({}); });
    ScriptedMessages boxes;
    {
        UmaskNaCzas umask(022);
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    }
    EXPECT_EQ(boxes->texts(), QStringList());
    TearDown();

    const struct stat po = stanPliku(glowna());
    EXPECT_EQ(po.st_ino, przed.st_ino) << "upgraded on a copy: the names are split";
    EXPECT_EQ(po.st_nlink, 2u);
    EXPECT_EQ(wersjaPliku(druga), AktualnaWersjaBazy);
    ASSERT_TRUE(kopia && kwoty) << "no step ran";
    EXPECT_EQ(obrazKopii, obrazPrzed) << "the backup is the database before the steps";
    for (const struct stat& s : {*kopia, *kwoty}) {
        EXPECT_EQ(s.st_mode & 07777, 0640u);
        EXPECT_EQ(s.st_gid, przed.st_gid);
    }
    EXPECT_FALSE(QFileInfo::exists(KopiaZapasowaAktualizacji(glowna())));
    EXPECT_EQ(walidacjaBazy(glowna()), QString());
}

// The same file on a disk without room for its backup: the box says why it is upgraded in the file and why
// that cannot be done safely, and offers the upgrade in the file or the end. Ended: both names keep the
// file as it was, and no part of a backup is left.
TEST_F(KopiaAktualizacji, HardLinkedDatabaseWithoutRoomForItsBackupAsksAndEndedLeavesItAsItWas)
{
    std::unique_ptr<MalyDysk> dysk;
    bool zamontowany = false;
    przygotuj40([&] {
        const qint64 razem = plikiFolderuBazy();
        zamontowany = naMalymDysku(dysk, razem + rozmiar(PlikBazyGlownej) / 2);
        if (zamontowany) {
            ASSERT_EQ(
                ::link(sc(glowna()).constData(), sc(QDir(folderBazy()).filePath("druga.fdb")).constData()),
                0);
        }
    });
    if (!zamontowany)
        GTEST_SKIP() << "this account cannot mount a tmpfs: " << std::strerror(errno);
    const struct stat przed = stanPliku(glowna());
    DB->open();
    const QStringList obraz = obrazBazy(*DB);
    DB->close();

    ScriptedMessages boxes;
    boxes->answer(k7::MessageButton::Abort);
    EXPECT_EQ(aktualizuj(), 40);
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join("\n").toStdString();
    const QString pytanie = boxes->texts()[0];
    EXPECT_TRUE(pytanie.startsWith(
        QStringLiteral("Plik bazy danych %1 ma więcej niż jedną nazwę (dowiązania twarde: 2).")
            .arg(glowna())))
        << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains("Brak miejsca na dysku")) << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains("„Aktualizuj w pliku”") && pytanie.contains("„Zakończ”"));
    EXPECT_EQ(stanPliku(glowna()).st_ino, przed.st_ino);
    EXPECT_EQ(obrazBazy(*DB), obraz);
    EXPECT_EQ(QDir(folderBazy()).entryList({"*.przed-aktualizacja*", "*.aktualizacja"}, QDir::Files),
              QStringList());
}

// A database of version 42 with an invoice in euro (rate 4,0048), paid by its receipt: without rate rows the
// summary's due in złoty converts its net and VAT totals (401,76); the upgrade gives it rate rows, whose
// złoty add up to 401,77. The list of what changed names that due, and it has the database's mode and group.
TEST_F(KopiaAktualizacji, ChangeFileListsAMovedDueInZlotyAndKeepsTheDatabasesModeAndGroup)
{
    przygotuj(WzorceBaz::instance().aktualne(), 42);
    DB->execSql("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, KURS, LICZOD, NETTO, WARTOSCVAT, BRUTTO, "
                "ZAPLACONA) VALUES ('13/11/2026', '2026-11-13', 4.0048, 'netto', 83.74, 16.58, 100.32, 1)");
    for (const char* sql :
         {"INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('13/11/2026', 1, "
          "'23', 65.87, 15.15, 81.02)",
          "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('13/11/2026', 2, "
          "'8', 17.87, 1.43, 19.30)",
          "INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('1/KP', '13/11/2026', 100.32, '2026-11-20')"})
        DB->execSql(sql);
    DB->close();
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(sc(glowna()).constData(), 0640), 0);
    if (root) {
        ASSERT_EQ(::chown(sc(glowna()).constData(), uid_t(-1), 1235), 0);
    }
    const struct stat baza = stanPliku(glowna());

    ScriptedMessages boxes;
    {
        UmaskNaCzas umask(022);
        EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    }
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join("\n").toStdString();
    const QStringList pliki = QDir(folderBazy()).entryList({"zmiany-aktualizacji-*.txt"}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    const QString plik = QDir(folderBazy()).filePath(pliki[0]);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linie = QString::fromUtf8(f.readAll()).split('\n');
    EXPECT_TRUE(linie.contains(
        QStringLiteral("13/11/2026\t2026-11-13\tnależność: do zapłaty w zł bez wpłat KP\t401,76\t401,77")))
        << linie.join('\n').toStdString();
    const struct stat s = stanPliku(plik);
    EXPECT_EQ(s.st_mode & 07777, 0640u);
    EXPECT_EQ(s.st_gid, baza.st_gid);
    TearDown();
    EXPECT_EQ(walidacjaBazy(glowna()), QString());
}
