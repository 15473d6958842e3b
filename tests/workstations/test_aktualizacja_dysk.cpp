// The upgrade of a server's database whose disk fills while the steps run (a small tmpfs under the server's
// data folder, filled to its last byte as the first step starts): the user hears of a full disk on the
// server and its folder, not of a step that failed; the database keeps its rows and the steps done, and with
// room again the next start finishes the upgrade. The engine's full validation finds nothing either time.

#include "workstations/Stanowiska.h"
#include "workstations/ZestawSerwera.h"

#include "data/AktualizacjaBazy.h"
#include "data/SchemaBazy.h"
#include "data/WersjaBazy.h"
#include "data/schema_fixture.h"
#include "support/MalyDysk.h"
#include "support/ScriptedMessages.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

#include <memory>

namespace {

using k7test::FolderStanowiska;

class AktualizacjaDysk : public k7test::ZestawSerwera
{
protected:
    static void SetUpTestSuite() { uruchomSerwer(); }
    static void TearDownTestSuite() { zatrzymajSerwer(); }
};

TEST_F(AktualizacjaDysk, FullDiskOnTheServerIsToldAsAFullDiskAndTheNextStartFinishes)
{
    ASSERT_NE(serwer, nullptr);
    const QString folder = QFileInfo(serwer->sciezka(QStringLiteral("maly/Kalvento7.fdb"))).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    k7test::MalyDysk dysk(folder, 64 << 20);
    if (!dysk.zamontowany)
        GTEST_SKIP() << "this account cannot mount a tmpfs: " << std::strerror(errno);
    const QString baza = serwer->baza(QStringLiteral("maly/Kalvento7.fdb"));
    FolderStanowiska wzor(*serwer, QStringLiteral("maly/Kalvento7.fdb"));
    const QString ini = wzor.plik(QStringLiteral("Kalvento7.ini"));
    // The figures before the steps are kept in the program's folder: the workstation's.
    const QString katalog = KatalogProgramu();
    UstawKatalogProgramu(wzor.sciezka() + QLatin1Char('/'));
    const auto wroc = qScopeGuard([&] { UstawKatalogProgramu(katalog); });
    {
        k7test::ScriptedMessages boxes;
        ASSERT_TRUE(UtworzBazySerwera(wzor.sciezka(), baza, QStringLiteral("SYSDBA"), serwer->haslo()))
            << boxes->texts().join('\n').toStdString();
        k7::db::Connection db(baza, QStringLiteral("SYSDBA"), serwer->haslo());
        k7::db::Connection db2(wzor.plik(PlikBazyRoboczej));
        ASSERT_EQ(AktualizujBaze(db, db2, ini), AktualnaWersjaBazy);
        // A database of the release before step 43 with 10 000 invoices, more than its free pages hold: the
        // step renews every chain and makes the views again.
        k7test::wstawFaktury(db, 10000);
        db.execSql("UPDATE WERSJA_BAZY SET WERSJA = 43 WHERE ID = 1");
        db.close();
    }
    // The tables and their rows: a step cut short may leave views to be made again, never rows.
    const auto dane = [&] {
        k7::db::Connection db(baza, QStringLiteral("SYSDBA"), serwer->haslo());
        QStringList obraz = k7test::obrazBazy(db);
        obraz.removeIf([](const QString& l) { return l.startsWith(QLatin1String("V_")); });
        return obraz;
    };
    const QStringList przed = dane();

    std::unique_ptr<k7test::Balast> balast;
    UstawPunktKrokow([&](const QString&, bool koniec) {
        if (!koniec && !balast)
            balast = std::make_unique<k7test::Balast>(QDir(folder).filePath(QStringLiteral("balast")));
    });
    const auto bezPunktu = qScopeGuard([] { UstawPunktKrokow({}); });
    int wersja = -1;
    {
        k7test::ScriptedMessages boxes;
        k7::db::Connection DB(baza, QStringLiteral("SYSDBA"), serwer->haslo());
        k7::db::Connection DB2(wzor.plik(PlikBazyRoboczej));
        // The steps done before the disk filled stay done, each with its version.
        wersja = AktualizujBaze(DB, DB2, ini);
        EXPECT_GE(wersja, 43);
        EXPECT_LT(wersja, AktualnaWersjaBazy);
        ASSERT_TRUE(balast) << "no step started";
        const QStringList teksty = boxes->texts();
        ASSERT_EQ(teksty.size(), 1) << teksty.join('\n').toStdString();
        EXPECT_TRUE(teksty[0].contains(QStringLiteral("zabrakło miejsca"))) << teksty[0].toStdString();
        EXPECT_TRUE(teksty[0].contains(
            QStringLiteral("Folder bazy danych na serwerze %1: %2.").arg(serwer->serwer(), folder)))
            << teksty[0].toStdString();
        EXPECT_TRUE(teksty[0].contains(QStringLiteral("Dane zapisane w bazie są nienaruszone")))
            << teksty[0].toStdString();
    }
    UstawPunktKrokow({});
    balast.reset();
    EXPECT_EQ(k7test::walidacjaBazy(baza, serwer->haslo()), QString());
    {
        k7::db::Connection db(baza, QStringLiteral("SYSDBA"), serwer->haslo());
        EXPECT_EQ(WersjaWBazie(db), wersja);
    }
    EXPECT_EQ(dane(), przed);

    k7test::ScriptedMessages boxes;
    k7::db::Connection DB(baza, QStringLiteral("SYSDBA"), serwer->haslo());
    k7::db::Connection DB2(wzor.plik(PlikBazyRoboczej));
    EXPECT_EQ(AktualizujBaze(DB, DB2, ini), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    DB.close();
    EXPECT_EQ(k7test::walidacjaBazy(baza, serwer->haslo()), QString());
}

} // namespace
