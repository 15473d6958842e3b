// An upgrade on a server database that another workstation is using: a row it holds in an open
// transaction (a save of an advance under way) or a view its open list reads. Each try of the upgrade waits
// no longer than the lock timeout, then one box says that another workstation uses the database and what
// to do, with "Ponów" and "Zakończ": tried again once the other one has closed, the upgrade finishes;
// ended, the program closes without a session. A new folder on the upgraded database runs no step.

#include "workstations/Stanowiska.h"
#include "workstations/ZestawSerwera.h"

#include "app/Start.h"
#include "data/AktualizacjaBazy.h"
#include "data/DB_Engine_FireBird.h"
#include "data/NaprawaBazy.h"
#include "data/SchemaBazy.h"
#include "data/WersjaBazy.h"
#include "platform/dataset/RowLock.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/ButtonText.h"
#include "shell/MainFaktury.h"
#include "support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using k7::MessageButton;
using k7test::FolderStanowiska;
using k7test::SerwerFirebird;

// [Connection] LockTimeout of these tests, seconds: long enough that one wait and the slack of a loaded
// machine stay below two waits.
constexpr int CzasBlokady = 4;

// Answers the boxes from the queue; before each answer, `przed` runs (the other workstation closes) and
// the texts of the two buttons are noted as the box would show them.
class OdpowiedziPoZdarzeniu : public k7::ScriptedMessageService
{
public:
    MessageButton message(const QString& caption, const QString& text, k7::MessageIcon icon,
                          k7::MessageButtons buttons, MessageButton defaultButton) override
    {
        przyciski << k7::buttonText(MessageButton::Retry) + QLatin1Char('/') +
                         k7::buttonText(MessageButton::Abort);
        if (przed)
            przed();
        return ScriptedMessageService::message(caption, text, icon, buttons, defaultButton);
    }
    std::function<void()> przed;
    QStringList przyciski;
};

class AktualizacjaZajeta : public k7test::ZestawSerwera
{
protected:
    // One server and one database for the program: at the current version, with an advance whose rows per
    // rate step 43 writes again.
    static void SetUpTestSuite()
    {
        if (!uruchomSerwer())
            return;
        wzor = new FolderStanowiska(*serwer);
        k7test::ScriptedMessages boxes;
        ASSERT_TRUE(UtworzBazySerwera(wzor->sciezka(), baza(), QStringLiteral("SYSDBA"), serwer->haslo()));
        {
            k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
            db.execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, DATA_WYST, KURS, WPLACONO) VALUES "
                       "('Z/1', '', '2026-12-01', 1, 4000)");
            db.execSql("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                       "('Z/1', 1, '23', 3252.03, 747.97, 4000)");
        }
        k7::db::Connection DB(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        k7::db::Connection DB2(wzor->plik(PlikBazyRoboczej));
        ASSERT_EQ(AktualizujBaze(DB, DB2, wzor->plik(QStringLiteral("Kalvento7.ini"))), AktualnaWersjaBazy);
        ASSERT_GT(DB.selectValue("SELECT COUNT(*) FROM ZALICZKI_STAWKI").toInt(), 0);
        EXPECT_EQ(boxes->texts(), QStringList());
    }
    static void TearDownTestSuite()
    {
        delete wzor;
        wzor = nullptr;
        zatrzymajSerwer();
    }
    static QString baza() { return serwer->baza(QStringLiteral("Kalvento7.fdb")); }

    // The database stands at version 43 again, as a database of the release before it; the other
    // workstation is connected.
    void SetUp() override
    {
        ASSERT_NE(serwer, nullptr);
        inny = std::make_unique<k7::db::Connection>(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        inny->execSql("UPDATE WERSJA_BAZY SET WERSJA = 43 WHERE ID = 1");
        inny->open();
    }
    void TearDown() override
    {
        if (inny && inny->inTransaction())
            inny->rollback();
        inny.reset();
    }
    // The other workstation holds the advance's rows per rate in its open transaction.
    void trzymajWiersze()
    {
        inny->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        inny->execSql("UPDATE ZALICZKI_STAWKI SET VAT = VAT");
    }
    // The other workstation's open list reads a view of the book.
    void czytajWidok()
    {
        inny->startTransaction(k7::db::Connection::Isolation::ReadCommittedReadOnly);
        inny->selectValue("SELECT COUNT(*) FROM V_PKPIR_ALL");
    }

    static FolderStanowiska* wzor;
    std::unique_ptr<k7::db::Connection> inny;
};

FolderStanowiska* AktualizacjaZajeta::wzor = nullptr;

TEST_F(AktualizacjaZajeta, EachTryWaitsTheLockTimeoutThenAsksAndARetryAfterTheOtherClosedFinishes)
{
    const std::pair<const char*, std::function<void()>> przypadki[] = {
        {"a row the step writes", [this] { trzymajWiersze(); }},
        {"a view the step makes again", [this] { czytajWidok(); }}};
    for (const auto& [co, zajmij] : przypadki) {
        SCOPED_TRACE(co);
        if (!inny)
            SetUp();
        zajmij();
        k7::db::Connection DB(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        DB.setLockTimeout(CzasBlokady);
        k7::db::Connection DB2(wzor->plik(PlikBazyRoboczej));
        // From the step's start to the box, and the same step's run once the other has closed.
        QElapsedTimer zegar, ponowny;
        qint64 czekal = -1, bezBlokady = -1;
        UstawPunktKrokow([&](const QString& krok, bool koniec) {
            if (krok != QLatin1String("UPDATEBAZ_43"))
                return;
            if (!koniec && czekal < 0)
                zegar.start();
            if (koniec && ponowny.isValid())
                bezBlokady = ponowny.elapsed();
        });
        OdpowiedziPoZdarzeniu boxes;
        boxes.answer(MessageButton::Retry);
        bool wolna = false;
        std::optional<int> przebiegWToku;
        boxes.przed = [&] {
            if (czekal < 0)
                czekal = zegar.elapsed();
            // The question holds no workstation up: the version lock is free meanwhile, and no pass is
            // under way.
            k7::db::RowLock inna(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
            wolna = inna.tryLock(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI WHERE ID = 0"));
            k7::db::Connection c(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
            przebiegWToku = PrzerwanyPrzebieg(c);
            // The other workstation closes its program, as the box says.
            inny.reset();
            ponowny.start();
        };
        k7::MessageService* poprzedni = k7::MessageService::install(&boxes);
        const int wersja = AktualizujBaze(DB, DB2, wzor->plik(QStringLiteral("Kalvento7.ini")));
        k7::MessageService::install(poprzedni);
        UstawPunktKrokow({});

        EXPECT_EQ(wersja, AktualnaWersjaBazy) << "tried again once the other one had closed";
        EXPECT_EQ(WersjaWBazie(DB), AktualnaWersjaBazy);
        ASSERT_EQ(boxes.messages().size(), 1);
        const k7::MessageRecord& r = boxes.messages()[0];
        EXPECT_EQ(r.text, TekstBlokadyAktualizacji(QStringLiteral("UPDATEBAZ_43")));
        EXPECT_EQ(r.buttons, MessageButton::Retry | MessageButton::Abort);
        EXPECT_EQ(boxes.przyciski, QStringList{QStringLiteral("Ponów/Zakończ")});
        EXPECT_TRUE(wolna) << "the version lock is released while the box is up";
        EXPECT_EQ(przebiegWToku, std::nullopt);
        EXPECT_EQ(PrzerwanyPrzebieg(DB), std::nullopt) << "the pass ended";
        // The engine counts the wait on a clock of whole seconds, and is asked for one more. Besides the
        // wait, the try did what the step does before it meets the row (its views): at most what the
        // whole step takes when nothing is in its way. Two waits would take 2 * CzasBlokady at least.
        EXPECT_GE(czekal, CzasBlokady * 1000 - 100);
        ASSERT_GE(bezBlokady, 0);
        EXPECT_LE(czekal - bezBlokady, (CzasBlokady + 1) * 1000 + 2500)
            << "one wait of the lock timeout, not several: " << czekal << " ms to the box, the step alone "
            << bezBlokady << " ms";
        TearDown();
    }
}

TEST_F(AktualizacjaZajeta, EndedAtTheBoxTheProgramClosesWithoutASession)
{
    trzymajWiersze();
    FolderStanowiska folder(*serwer);
    k7::IniFile(folder.plik(QStringLiteral("Kalvento7.ini")))
        .writeInteger(QStringLiteral("Connection"), QStringLiteral("LockTimeout"), CzasBlokady);
    k7test::ScriptedMessages boxes;
    boxes->answer(MessageButton::Abort);
    TUruchomienie program;
    ASSERT_EQ(program.StartProgramu(folder.sciezka()), -1) << boxes->texts().join('\n').toStdString();
    TForm_MainFaktury* okno = program.OknoGlowne();
    okno->show();
    EXPECT_EQ(boxes->texts(), QStringList{TekstBlokadyAktualizacji(QStringLiteral("UPDATEBAZ_43"))})
        << "the one box; no second one of a failed upgrade";
    EXPECT_TRUE(okno->BazaNieaktualna());
    EXPECT_FALSE(okno->Engine->Faktury->isActive());
    EXPECT_FALSE(okno->Engine->DB->isConnected());
    QCoreApplication::processEvents();
    EXPECT_FALSE(okno->isVisible()) << "the program ends";
    program.KoniecProgramu();
    k7::db::Connection db(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
    EXPECT_EQ(WersjaWBazie(db), 43) << "the next start goes on from there";
}

TEST_F(AktualizacjaZajeta, ANewFolderOnTheUpgradedDatabaseRunsNoStep)
{
    inny->execSql("UPDATE WERSJA_BAZY SET WERSJA = :W WHERE ID = 1", {{"W", AktualnaWersjaBazy}});
    const int przebiegi = PrzebiegiLancucha(*inny);
    FolderStanowiska nowy(*serwer);
    ASSERT_FALSE(k7::IniFile(nowy.plik(QStringLiteral("Kalvento7.ini")))
                     .valueExists(QStringLiteral("ADMIN"), QStringLiteral("DB_VER")));
    k7test::ScriptedMessages boxes;
    ASSERT_TRUE(UtworzBazySerwera(nowy.sciezka(), baza(), QStringLiteral("SYSDBA"), serwer->haslo()));
    k7::db::Connection DB(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
    k7::db::Connection DB2(nowy.plik(PlikBazyRoboczej));
    QStringList kroki;
    UstawPunktKrokow([&](const QString& krok, bool koniec) {
        if (!koniec)
            kroki << krok;
    });
    EXPECT_EQ(AktualizujBaze(DB, DB2, nowy.plik(QStringLiteral("Kalvento7.ini"))), AktualnaWersjaBazy);
    UstawPunktKrokow({});
    EXPECT_EQ(kroki, QStringList());
    EXPECT_EQ(PrzebiegiLancucha(DB), przebiegi);
    EXPECT_EQ(boxes->texts(), QStringList());
}

// Another workstation's upgrade holds the version lock (its step takes long): this start waits for it at
// most the lock timeout, says so with "Ponów"/"Zakończ", waits once more for "Ponów", and goes on with the
// database the other one upgraded; "Zakończ" ends the start below the current version, no step run.
TEST_F(AktualizacjaZajeta, AStartBehindAnotherUpgradeWaitsTheLockTimeoutThenAsks)
{
    struct Przypadek
    {
        const char* nazwa;
        QList<MessageButton> odpowiedzi;
        int wersja; // what the start returns
    };
    const Przypadek przypadki[] = {{"tried again until the other one finished",
                                    {MessageButton::Retry, MessageButton::Retry},
                                    AktualnaWersjaBazy},
                                   {"ended", {MessageButton::Abort}, 43}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        inny->execSql("UPDATE WERSJA_BAZY SET WERSJA = 43 WHERE ID = 1");
        // The other workstation's upgrade, as its BlokadaWersji holds the lock.
        auto innaAktualizacja =
            std::make_unique<k7::db::RowLock>(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        ASSERT_TRUE(innaAktualizacja->tryLock(
            QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI WHERE ID = 0")));
        k7::db::Connection DB(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        DB.setLockTimeout(CzasBlokady);
        k7::db::Connection DB2(wzor->plik(PlikBazyRoboczej));
        QStringList kroki;
        UstawPunktKrokow([&](const QString& krok, bool koniec) {
            if (!koniec)
                kroki << krok;
        });
        OdpowiedziPoZdarzeniu boxes;
        for (MessageButton b : p.odpowiedzi)
            boxes.answer(b);
        QElapsedTimer zegar;
        QList<qint64> czekal;
        boxes.przed = [&] {
            czekal << zegar.restart();
            // At the second question the other workstation has finished its upgrade.
            if (czekal.size() == 2) {
                inny->execSql("UPDATE WERSJA_BAZY SET WERSJA = :W WHERE ID = 1", {{"W", AktualnaWersjaBazy}});
                innaAktualizacja.reset();
            }
        };
        k7::MessageService* poprzedni = k7::MessageService::install(&boxes);
        zegar.start();
        const int wersja = AktualizujBaze(DB, DB2, wzor->plik(QStringLiteral("Kalvento7.ini")));
        k7::MessageService::install(poprzedni);
        UstawPunktKrokow({});
        innaAktualizacja.reset();

        EXPECT_EQ(wersja, p.wersja);
        EXPECT_EQ(kroki, QStringList()) << "no step of its own";
        ASSERT_EQ(boxes.messages().size(), p.odpowiedzi.size());
        for (const k7::MessageRecord& r : boxes.messages()) {
            EXPECT_EQ(r.text, TekstAktualizacjiInnego(CzasBlokady));
            EXPECT_EQ(r.buttons, MessageButton::Retry | MessageButton::Abort);
        }
        EXPECT_EQ(boxes.przyciski.value(0), QStringLiteral("Ponów/Zakończ"));
        for (qint64 ms : czekal) {
            EXPECT_GE(ms, CzasBlokady * 1000 - 100);
            EXPECT_LT(ms, CzasBlokady * 1000 + 1500) << "the lock timeout, not a wait without a limit";
        }
        EXPECT_EQ(WersjaWBazie(DB), p.wersja);
    }
}

// A pass cut short on a server (its mark left, the lock free): the next start has the engine validate the
// database before it opens it, the full validation when it has the database to itself and the online one
// of the tables when another workstation is attached; the pass then reaches the current version. The check
// stays due until a full validation has run: a start with the other still attached checks the tables again,
// the first one alone makes it; the engine's own full validation afterwards finds nothing. A pass under way
// (its lock held) is no pass cut short.
TEST_F(AktualizacjaZajeta, AStartAfterAPassCutShortOnTheServerValidatesTheDatabaseFirst)
{
    std::vector<SprawdzenieBazy> sprawdzenia;
    UstawPunktSprawdzenia([&](const SprawdzenieBazy& s) { sprawdzenia.push_back(s); });
    FolderStanowiska folder(*serwer);
    const auto start = [&] {
        return UtworzBazySerwera(folder.sciezka(), baza(), QStringLiteral("SYSDBA"), serwer->haslo());
    };
    {
        SCOPED_TRACE("a pass under way on another workstation");
        inny->execSql("UPDATE WERSJA_BAZY SET WERSJA = 43 WHERE ID IN (1, 2)");
        k7::db::RowLock trwa(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        ASSERT_TRUE(
            trwa.tryLock(QStringLiteral("UPDATE WERSJA_BAZY SET PRZEBIEGI = PRZEBIEGI WHERE ID = 0")));
        EXPECT_EQ(PrzerwanyPrzebieg(*inny), std::nullopt);
        EXPECT_TRUE(start());
        EXPECT_TRUE(sprawdzenia.empty());
    }
    for (const bool innyPolaczony : {false, true}) {
        SCOPED_TRACE(innyPolaczony ? "another workstation attached" : "alone");
        if (!inny)
            SetUp();
        inny->execSql("UPDATE WERSJA_BAZY SET WERSJA = 43 WHERE ID IN (1, 2)");
        ASSERT_EQ(PrzerwanyPrzebieg(*inny), 43);
        if (!innyPolaczony)
            inny.reset();
        sprawdzenia.clear();
        k7test::ScriptedMessages boxes;
        EXPECT_TRUE(start());
        ASSERT_EQ(sprawdzenia.size(), 1u);
        EXPECT_EQ(sprawdzenia[0].pelne, !innyPolaczony);
        EXPECT_EQ(sprawdzenia[0].bledy, QStringList());
        // The program then goes on with the upgrade from where the pass stopped, and clears the mark.
        k7::db::Connection DB(baza(), QStringLiteral("SYSDBA"), serwer->haslo());
        k7::db::Connection DB2(folder.plik(PlikBazyRoboczej));
        EXPECT_EQ(AktualizujBaze(DB, DB2, folder.plik(QStringLiteral("Kalvento7.ini"))), AktualnaWersjaBazy);
        EXPECT_EQ(PrzerwanyPrzebieg(DB), std::nullopt);
        EXPECT_EQ(boxes->texts(), QStringList()) << boxes->texts().join("\n").toStdString();
        DB.close();
        sprawdzenia.clear();
        EXPECT_TRUE(start());
        if (innyPolaczony) {
            ASSERT_EQ(sprawdzenia.size(), 1u);
            EXPECT_FALSE(sprawdzenia[0].pelne) << "still due, and checked beside the other one as before";
            TearDown();
            sprawdzenia.clear();
            EXPECT_TRUE(start());
            ASSERT_EQ(sprawdzenia.size(), 1u);
            EXPECT_TRUE(sprawdzenia[0].czysta());
            sprawdzenia.clear();
            EXPECT_TRUE(start());
        }
        EXPECT_TRUE(sprawdzenia.empty()) << "nothing due any more";
        EXPECT_EQ(boxes->texts(), QStringList()) << boxes->texts().join("\n").toStdString();
        TearDown();
        DB.open();
        // The engine's own full validation, with the database to itself.
        const SprawdzenieBazy s = SprawdzINaprawBaze(DB);
        EXPECT_TRUE(s.pelne);
        EXPECT_EQ(s.bledy, QStringList());
        EXPECT_TRUE(DB.isConnected()) << "opened again after the check";
    }
    UstawPunktSprawdzenia({});
}

} // namespace
