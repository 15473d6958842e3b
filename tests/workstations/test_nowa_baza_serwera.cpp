// A first start against a database server that has no database: the server restores the database the
// build made, at the current version, and the connect runs no step; it is the database the chain makes
// there, as its catalogue states it. Several workstations starting together: one makes it, the others wait
// for it and go on with it. A making cut short (the workstation or the server killed in the middle of the
// restore) is made again by the next start, which meanwhile waits for it as for another workstation's; a
// database that holds a user's work is never dropped.

#include "workstations/Stanowiska.h"
#include "workstations/ZestawSerwera.h"

#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/NowaBazaSerwera.h"
#include "data/SchemaBazy.h"
#include "data/WersjaBazy.h"
#include "platform/settings/IniFile.h"
#include "support/KatalogBazy.h"
#include "support/ScriptedMessages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringDecoder>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>
#include <memory>

namespace {

using k7::MessageButton;
using k7test::FolderStanowiska;
using k7test::katalog;
using k7test::ProcesStanowiska;
using k7test::roznica;
using k7test::SerwerFirebird;

// Answers the boxes from the queue; before each answer, `przed` runs.
class OdpowiedziPoZdarzeniu : public k7::ScriptedMessageService
{
public:
    MessageButton message(const QString& caption, const QString& text, k7::MessageIcon icon,
                          k7::MessageButtons buttons, MessageButton defaultButton) override
    {
        if (przed)
            przed();
        return ScriptedMessageService::message(caption, text, icon, buttons, defaultButton);
    }
    std::function<void()> przed;
};

// What a start did: UtworzBazySerwera, then the connect's AktualizujBaze (when the first went on).
struct Start
{
    bool wynik = false;
    int wersja = -1;
    QStringList kroki;
    QStringList okienka;
    QStringList uwagi;    // the notices shown
    QString log;          // the log's record after the database was made
    int przywrocenia = 0; // restores that sent the whole backup
    qint64 ms = 0;
};

class NowaBazaSerwera : public k7test::ZestawSerwera
{
protected:
    // One server, and the database the chain makes on it at a first start without the build's backup: the
    // one every database made here must equal.
    static void SetUpTestSuite()
    {
        if (!uruchomSerwer())
            return;
        UstawFolderWzorcowBaz(QString());
        FolderStanowiska folder(*serwer, QStringLiteral("lancuch.fdb"));
        const Start s = start(folder, QStringLiteral("lancuch.fdb"));
        UstawFolderWzorcowBaz(QString::fromLatin1(FolderWzorcowBaz));
        ASSERT_TRUE(s.wynik);
        ASSERT_EQ(s.wersja, AktualnaWersjaBazy);
        EXPECT_FALSE(s.kroki.isEmpty()) << "the chain ran";
        EXPECT_EQ(s.okienka, QStringList());
        czasLancucha = s.ms;
        wzor = new QStringList(
            katalog(baza(QStringLiteral("lancuch.fdb")), QStringLiteral("SYSDBA"), serwer->haslo()));
    }
    static void TearDownTestSuite()
    {
        delete wzor;
        wzor = nullptr;
        zatrzymajSerwer();
    }
    void SetUp() override
    {
        ASSERT_NE(serwer, nullptr);
        ASSERT_NE(wzor, nullptr);
        ASSERT_FALSE(WzorzecBazy(QString::fromLatin1(PlikKopiiWzorcaSerwera)).isEmpty())
            << "the test carries the backup the build made, as the programs do";
    }
    void TearDown() override { UstawPunktPrzywracania({}); }

    static QString baza(const QString& nazwa) { return serwer->baza(nazwa); }

    // The start of the program on `folder` as far as its database goes, the boxes answered by `boxy`.
    static Start start(const FolderStanowiska& folder, const QString& nazwa,
                       k7::ScriptedMessageService* boxy = nullptr)
    {
        Start s;
        k7test::ScriptedMessages wlasne;
        k7::ScriptedMessageService* b = boxy ? boxy : &wlasne.service();
        k7::MessageService* poprzedni = k7::MessageService::install(b);
        const auto przywroc = qScopeGuard([&] { k7::MessageService::install(poprzedni); });
        UstawPunktKrokow([&](const QString& krok, bool koniec) {
            if (!koniec)
                s.kroki << krok;
        });
        const auto bezPunktu = qScopeGuard([] { UstawPunktKrokow({}); });
        const qint64 calosc = QFile(WzorzecBazy(QString::fromLatin1(PlikKopiiWzorcaSerwera))).size();
        UstawPunktPrzywracania([&](qint64 wyslane) {
            if (wyslane == calosc)
                ++s.przywrocenia;
        });
        const auto bezPrzywracania = qScopeGuard([] { UstawPunktPrzywracania({}); });
        QElapsedTimer zegar;
        zegar.start();
        s.wynik = UtworzBazySerwera(folder.sciezka(), baza(nazwa), QStringLiteral("SYSDBA"), serwer->haslo());
        s.log = log(KatalogProgramu());
        if (s.wynik) {
            k7::db::Connection DB(baza(nazwa), QStringLiteral("SYSDBA"), serwer->haslo());
            k7::db::Connection DB2(folder.plik(PlikBazyRoboczej));
            s.wersja = AktualizujBaze(DB, DB2, folder.plik(QStringLiteral("Kalvento7.ini")));
        }
        s.ms = zegar.elapsed();
        for (const k7::MessageRecord& r : b->records())
            (r.kind == k7::MessageRecord::Kind::Notice ? s.uwagi : s.okienka) << r.text;
        return s;
    }

    // The database as its catalogue states it, and whether it equals the one the chain made.
    static void porownajZWzorem(const QString& nazwa)
    {
        const QStringList k = katalog(baza(nazwa), QStringLiteral("SYSDBA"), serwer->haslo());
        EXPECT_TRUE(k == *wzor) << roznica(k, *wzor);
        // Character set, collation, dialect, page size, forced writes on; the sweep interval of a new
        // database.
        EXPECT_TRUE(k.value(0).startsWith("BAZA WIN1250|PXW_PLK|3|8192|1|")) << k.value(0).toStdString();
        EXPECT_TRUE(k.value(0).endsWith("|" + QString::number(InterwalNowejBazy)))
            << k.value(0).toStdString();
    }

    // The header's figures the catalogue does not state: the owner and the page cache.
    static QString wlasciciel(const QString& nazwa)
    {
        k7::db::Connection db(baza(nazwa), QStringLiteral("SYSDBA"), serwer->haslo());
        return db.selectValue("SELECT TRIM(MON$OWNER) || '|' || MON$PAGE_BUFFERS FROM MON$DATABASE")
            .toString();
    }


    static void ustawCzasBlokady(const FolderStanowiska& f, int sekundy)
    {
        k7::IniFile(f.plik(QStringLiteral("Kalvento7.ini")))
            .writeInteger(QStringLiteral("Connection"), QStringLiteral("LockTimeout"), sekundy);
    }

    // One of the engine's tools run on a database of the server; its output when it failed.
    static QString narzedzie(const QString& program, QStringList argumenty)
    {
        const QString sciezka = QStandardPaths::findExecutable(program);
        if (sciezka.isEmpty())
            return program + " (firebird3.0-utils) is needed";
        argumenty << "-user"
                  << "SYSDBA"
                  << "-password" << serwer->haslo();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(sciezka, argumenty);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return program + ": " + QString::fromLocal8Bit(p.readAll());
        return QString();
    }

    static QStringList* wzor;
    static qint64 czasLancucha;
};
QStringList* NowaBazaSerwera::wzor = nullptr;
qint64 NowaBazaSerwera::czasLancucha = 0;

TEST_F(NowaBazaSerwera, AFirstStartRestoresTheDatabaseAtTheCurrentVersionAndRunsNoStep)
{
    FolderStanowiska folder(*serwer, QStringLiteral("nowa.fdb"));
    const Start s = start(folder, QStringLiteral("nowa.fdb"));
    ASSERT_TRUE(s.wynik) << s.okienka.join('\n').toStdString();
    EXPECT_EQ(s.wersja, AktualnaWersjaBazy);
    EXPECT_EQ(s.kroki, QStringList()) << "no upgrade step";
    EXPECT_EQ(s.okienka, QStringList());
    EXPECT_EQ(s.uwagi, QStringList{TekstTworzeniaBazy()});
    EXPECT_EQ(s.przywrocenia, 1);
    EXPECT_TRUE(s.log.contains("Utworzono bazę danych")) << s.log.toStdString();
    porownajZWzorem(QStringLiteral("nowa.fdb"));
    EXPECT_EQ(wlasciciel(QStringLiteral("nowa.fdb")), wlasciciel(QStringLiteral("lancuch.fdb")));
    k7::db::Connection db(baza(QStringLiteral("nowa.fdb")), QStringLiteral("SYSDBA"), serwer->haslo());
    EXPECT_EQ(WersjaWBazie(db), AktualnaWersjaBazy);
    EXPECT_EQ(PrzerwanyPrzebieg(db), std::nullopt);
    std::cout << "first start on a server without the database: restored " << s.ms << " ms, upgrade chain "
              << czasLancucha << " ms\n";
    RecordProperty("przywrocona_ms", int(s.ms));
    RecordProperty("lancuch_ms", int(czasLancucha));

    // The next start on it, from another folder, makes nothing and runs nothing.
    FolderStanowiska drugi(*serwer, QStringLiteral("nowa.fdb"));
    const Start d = start(drugi, QStringLiteral("nowa.fdb"));
    EXPECT_TRUE(d.wynik);
    EXPECT_EQ(d.kroki, QStringList());
    EXPECT_EQ(d.uwagi, QStringList());
    EXPECT_EQ(d.przywrocenia, 0);
}

// Three workstations started at the same moment on a server without the database: each connects at the
// current version and tells nothing; one of them made the database, and it is the chain's.
TEST_F(NowaBazaSerwera, WorkstationsStartingTogetherMakeItOnceAndAllGoOnWithIt)
{
    std::vector<std::unique_ptr<FolderStanowiska>> foldery;
    std::vector<std::unique_ptr<ProcesStanowiska>> procesy;
    for (int i = 0; i < 3; ++i)
        foldery.push_back(std::make_unique<FolderStanowiska>(*serwer, QStringLiteral("razem.fdb")));
    for (const auto& f : foldery)
        procesy.push_back(
            std::make_unique<ProcesStanowiska>(QStringLiteral(K7_STANOWISKO), f->sciezka(), QStringList{}));
    const qint64 calosc = QFile(WzorzecBazy(QString::fromLatin1(PlikKopiiWzorcaSerwera))).size();
    int utworzyly = 0; // the workstations that sent the whole backup to the server
    for (size_t i = 0; i < procesy.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(procesy[i]->zakoncz(120000));
        EXPECT_EQ(procesy[i]->proces().exitCode(), 0)
            << procesy[i]->wyjscie().toStdString() << log(foldery[i]->sciezka()).toStdString();
        EXPECT_TRUE(procesy[i]->wypisal("gotowe")) << procesy[i]->wyjscie().toStdString();
        EXPECT_EQ(procesy[i]->linieZ("blad:"), QStringList());
        EXPECT_EQ(procesy[i]->linieZ("start:"), QStringList());
        utworzyly += procesy[i]->wypisal(QStringLiteral("przywracanie wyslane=%1").arg(calosc)) ? 1 : 0;
    }
    EXPECT_EQ(utworzyly, 1);
    porownajZWzorem(QStringLiteral("razem.fdb"));
}

// A restore stopped in its middle by its workstation: a start meanwhile waits for it the lock timeout, then
// asks; "Zakończ" ends the start and leaves the restore alone. Then the restore is cut short (its
// workstation killed, or the server killed and started again) while a start waits: after "Ponów" that start
// drops what was left and makes the database again, the chain's, and runs no step.
TEST_F(NowaBazaSerwera, ARestoreCutShortIsWaitedForThenMadeAgainByTheNextStart)
{
    constexpr int CzasBlokady = 2;
    const std::pair<const char*, bool> przypadki[] = {{"the workstation killed", false},
                                                      {"the server killed", true}};
    int n = 0;
    for (const auto& [nazwa, serwerZabity] : przypadki) {
        SCOPED_TRACE(nazwa);
        const QString plik = QStringLiteral("przerwana%1.fdb").arg(++n);
        FolderStanowiska pierwszy(*serwer, plik);
        auto proces =
            std::make_unique<ProcesStanowiska>(QStringLiteral(K7_STANOWISKO), pierwszy.sciezka(),
                                               QStringList{QStringLiteral("--wstrzymaj-przywracanie")});
        ASSERT_TRUE(proces->czekajNa(QStringLiteral("przywracanie"))) << proces->wyjscie().toStdString();

        FolderStanowiska drugi(*serwer, plik);
        ustawCzasBlokady(drugi, CzasBlokady);
        if (!serwerZabity) {
            OdpowiedziPoZdarzeniu boxy;
            boxy.answer(MessageButton::Abort);
            const Start s = start(drugi, plik, &boxy);
            EXPECT_FALSE(s.wynik) << "ended at the box";
            EXPECT_EQ(s.okienka, QStringList{TekstTworzeniaInnego(CzasBlokady)});
            EXPECT_EQ(s.uwagi, QStringList{TekstOczekiwaniaNaUtworzenie()});
            EXPECT_GE(s.ms, CzasBlokady * 1000 - 100);
            EXPECT_LT(s.ms, CzasBlokady * 1000 + 3000) << "the lock timeout, not a wait without a limit";
            EXPECT_EQ(proces->proces().state(), QProcess::Running) << "the restore was left alone";
            EXPECT_FALSE(proces->wypisal("koniec"));
        }

        OdpowiedziPoZdarzeniu boxy;
        boxy.answer(MessageButton::Retry);
        boxy.answer(MessageButton::Retry);
        boxy.przed = [&] {
            if (!proces)
                return;
            if (serwerZabity) {
                serwer->zatrzymaj();
                serwer->uruchom();
            }
            ::kill(pid_t(proces->pid()), SIGKILL);
            proces->zakoncz(10000);
            proces.reset();
        };
        const Start s = start(drugi, plik, &boxy);
        EXPECT_EQ(proces, nullptr) << "the start waited for the restore until the box";
        ASSERT_TRUE(s.wynik) << s.okienka.join('\n').toStdString();
        EXPECT_EQ(s.wersja, AktualnaWersjaBazy);
        EXPECT_EQ(s.kroki, QStringList());
        ASSERT_GE(s.okienka.size(), 1);
        EXPECT_EQ(s.okienka[0], TekstTworzeniaInnego(CzasBlokady));
        EXPECT_TRUE(s.uwagi.contains(TekstTworzeniaBazy())) << s.uwagi.join('\n').toStdString();
        EXPECT_EQ(s.przywrocenia, 1) << "what was left dropped, and made again once";
        porownajZWzorem(plik);
    }
}

// A database in the engine's maintenance mode that holds a customer is never dropped, with the header's
// mark of a making cut short or without it; the start goes on as it did before with such a database.
TEST_F(NowaBazaSerwera, ADatabaseThatHoldsWorkIsNeverDropped)
{
    for (const bool znacznik : {false, true}) {
        SCOPED_TRACE(znacznik ? "with the mark" : "without the mark");
        const QString plik = QStringLiteral("z_danymi%1.fdb").arg(int(znacznik));
        ASSERT_TRUE(QFile::copy(serwer->sciezka(QStringLiteral("lancuch.fdb")), serwer->sciezka(plik)));
        {
            k7::db::Connection db(baza(plik), QStringLiteral("SYSDBA"), serwer->haslo());
            db.execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('K1', 'Klient 1')");
        }
        if (znacznik)
            ASSERT_EQ(narzedzie("gfix", {"-h", QString::number(ZnacznikTworzenia), baza(plik)}), QString());
        ASSERT_EQ(narzedzie("gfix", {"-shut", "single", "-force", "0", baza(plik)}), QString());
        FolderStanowiska folder(*serwer, plik);
        ustawCzasBlokady(folder, 2);
        OdpowiedziPoZdarzeniu boxy;
        boxy.answer(MessageButton::Abort);
        const Start s = start(folder, plik, &boxy);
        EXPECT_EQ(s.przywrocenia, 0);
        ASSERT_TRUE(QFile::exists(serwer->sciezka(plik)));
        ASSERT_EQ(narzedzie("gfix", {"-online", baza(plik)}), QString());
        k7::db::Connection db(baza(plik), QStringLiteral("SYSDBA"), serwer->haslo());
        EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM KONTRAHENCI").toInt(), 1);
    }
}

} // namespace
