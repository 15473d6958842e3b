// A first start against a database server that has no database: the server restores the database the
// build made, at the current version, and the connect runs no step; it is the database the chain makes
// there, as its catalogue states it. Several workstations starting together: one makes it, the others wait
// for it and go on with it. A making cut short (the workstation or the server killed in the middle of the
// restore, early or in its middle) is made again by the next start, which meanwhile waits for it as for
// another workstation's; a half-made database that holds any row the backup did not bring is never dropped.
// An empty or unreadable leftover at the path is made again, a foreign file is named and left alone, and a
// full shutdown with the creation's mark is told after the lock timeout. After each, the engine's full
// validation and its log find nothing.

#include "workstations/Stanowiska.h"
#include "workstations/ZestawSerwera.h"

#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/NowaBazaSerwera.h"
#include "data/SchemaBazy.h"
#include "data/SprawdzBaze.h"
#include "data/WersjaBazy.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "support/KatalogBazy.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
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

    // A creation cut short as the restore leaves one: the database the build made, with the mark, in the
    // engine's maintenance mode `tryb`, after `sql` (empty: nothing) was run on it.
    static void polowiczna(const QString& plik, const QString& sql, const QString& tryb = "single")
    {
        const QString cel = serwer->sciezka(plik);
        ASSERT_TRUE(QFile::copy(WzorzecBazy(QString::fromLatin1(PlikBazyGlownej)), cel));
        QFile::setPermissions(cel, QFile::ReadOwner | QFile::WriteOwner);
        if (!sql.isEmpty()) {
            k7::db::Connection db(baza(plik), QStringLiteral("SYSDBA"), serwer->haslo());
            db.execSql(sql);
        }
        ASSERT_EQ(narzedzie("gfix", {"-h", QString::number(ZnacznikTworzenia), baza(plik)}), QString());
        ASSERT_EQ(narzedzie("gfix", {"-shut", tryb, "-force", "0", baza(plik)}), QString());
    }

    // After a case: the engine's full validation of the database finds nothing (record level warnings are
    // space a killed process left, not damage), the server's log names no damage, and the creation's lock
    // is gone.
    static void czysto(const QString& plik, qint64 odLogu)
    {
        EXPECT_FALSE(QFile::exists(serwer->sciezka(plik + ".tworzenie")))
            << "the creation's lock was dropped";
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStandardPaths::findExecutable("gfix"),
                {"-v", "-full", "-user", "SYSDBA", "-password", serwer->haslo(), baza(plik)});
        ASSERT_TRUE(p.waitForFinished(120000));
        QStringList linie = QString::fromLocal8Bit(p.readAll()).split('\n', Qt::SkipEmptyParts);
        linie.removeIf([](const QString& l) {
            return l.trimmed() == "Summary of validation errors" ||
                   l.trimmed().startsWith("Number of record level warnings");
        });
        EXPECT_EQ(p.exitCode(), 0) << linie.join('\n').toStdString();
        EXPECT_EQ(linie, QStringList());
        QFile log(logSilnika());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
        log.seek(odLogu);
        // The engine's log is the machine's: its records about this server's databases.
        const QString folder = serwer->sciezka(QString());
        QString walidacja; // the validation's own record of this database
        for (const QString& wpis : QString::fromLocal8Bit(log.readAll()).split("\n\n")) {
            if (!wpis.contains(folder))
                continue;
            for (const char* zle :
                 {"bugcheck", "consistency check", "corrupt", "wrong page type", "checksum"})
                EXPECT_FALSE(wpis.contains(zle, Qt::CaseInsensitive)) << wpis.toStdString();
            if (wpis.contains("Database: " + serwer->sciezka(plik) + "\n") &&
                wpis.contains("Validation finished"))
                walidacja = wpis;
        }
        EXPECT_TRUE(walidacja.contains("Validation finished: 0 errors")) << walidacja.toStdString();
    }
    // Where the engine writes its log: its folder's, or the system's (a server built for fixed paths).
    static QString logSilnika()
    {
        for (const QString& p : {QDir(serwer->konfiguracja()).filePath("firebird.log"),
                                 QStringLiteral("/var/log/firebird/firebird3.0.log"),
                                 QStringLiteral("/var/log/firebird/firebird.log")})
            if (QFileInfo::exists(p))
                return p;
        return QString();
    }
    static qint64 koniecLogu()
    {
        return QFileInfo(QDir(serwer->konfiguracja()).filePath("firebird.log")).size();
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
    ASSERT_TRUE(s.wynik) << s.okienka.join('\n').toStdString() << s.log.toStdString();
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
    std::cout << "first start " << s.ms << " ms, a plain start on it " << d.ms << " ms, ratio "
              << double(s.ms) / double(std::max<qint64>(d.ms, 1)) << "\n";
    RecordProperty("zwykly_start_ms", int(d.ms));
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
        ASSERT_TRUE(s.wynik) << s.okienka.join('\n').toStdString() << s.log.toStdString();
        EXPECT_EQ(s.wersja, AktualnaWersjaBazy);
        EXPECT_EQ(s.kroki, QStringList());
        ASSERT_GE(s.okienka.size(), 1);
        EXPECT_EQ(s.okienka[0], TekstTworzeniaInnego(CzasBlokady));
        EXPECT_TRUE(s.uwagi.contains(TekstTworzeniaBazy())) << s.uwagi.join('\n').toStdString();
        EXPECT_EQ(s.przywrocenia, 1) << "what was left dropped, and made again once";
        porownajZWzorem(plik);
    }
}

// A creation cut short whose tables hold a row the backup did not bring is never dropped, whatever kind of
// row it is: a card, a receipt, a numbering counter, a note, an event, a document's line. One that holds
// nothing but the backup's rows is dropped and made again.
TEST_F(NowaBazaSerwera, AHalfMadeDatabaseIsDroppedOnlyWhenItHoldsNothingButTheBackupsRows)
{
    struct Przypadek
    {
        const char* nazwa;
        const char* zmiana;  // what was written into the half-made database
        const char* sprawdz; // how many of that is there afterwards
    };
    const Przypadek przypadki[] = {
        {"a customer", "INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('K1', 'Klient 1')",
         "SELECT COUNT(*) FROM KONTRAHENCI WHERE IDENT = 'K1'"},
        {"a receipt", "INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP 1/2026', 'FV 1/2026', 100)",
         "SELECT COUNT(*) FROM KP WHERE ID = 'KP 1/2026'"},
        {"a numbering counter moved", "UPDATE NUMERACJE SET NR_KP = NR_KP + 1",
         "SELECT COUNT(*) FROM NUMERACJE WHERE NR_KP = 2"},
        {"a note", "INSERT INTO NOTYKSG (NR_NK, WYSTAWCA) VALUES ('NK 1/2026', 'A')",
         "SELECT COUNT(*) FROM NOTYKSG WHERE NR_NK = 'NK 1/2026'"},
        {"a diary note", "INSERT INTO NOTES (DATA, PN) VALUES ('2026-12-01', 'spotkanie')",
         "SELECT COUNT(*) FROM NOTES WHERE PN = 'spotkanie'"},
        {"an event", "INSERT INTO ZDARZENIA (IDENT) VALUES ('Z1')",
         "SELECT COUNT(*) FROM ZDARZENIA WHERE IDENT = 'Z1'"},
        {"an invoice's line",
         "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA) VALUES ('FV 1/2026', 1, 'Towar')",
         "SELECT COUNT(*) FROM WYST_POZYCJE WHERE NAZWA = 'Towar'"},
        {"nothing but the backup's rows", "", ""},
    };
    int n = 0;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString plik = QStringLiteral("polowiczna%1.fdb").arg(++n);
        const qint64 odLogu = koniecLogu();
        polowiczna(plik, QString::fromLatin1(p.zmiana));
        FolderStanowiska folder(*serwer, plik);
        ustawCzasBlokady(folder, 2);
        OdpowiedziPoZdarzeniu boxy;
        boxy.answer(MessageButton::Abort);
        const Start s = start(folder, plik, &boxy);
        ASSERT_TRUE(QFile::exists(serwer->sciezka(plik)));
        if (QByteArray(p.zmiana).isEmpty()) {
            EXPECT_EQ(s.przywrocenia, 1) << "dropped and made again";
            EXPECT_EQ(s.wersja, AktualnaWersjaBazy);
            porownajZWzorem(plik);
        } else {
            EXPECT_EQ(s.przywrocenia, 0) << "kept";
            ASSERT_EQ(narzedzie("gfix", {"-online", baza(plik)}), QString());
            k7::db::Connection db(baza(plik), QStringLiteral("SYSDBA"), serwer->haslo());
            EXPECT_EQ(db.selectValue(QString::fromLatin1(p.sprawdz)).toInt(), 1);
        }
        czysto(plik, odLogu);
    }
}

// A file at the database's path that is no database: one a restore cut short left (empty, or unreadable and
// no larger than the database the build made) is made again with a notice; one that may hold data is named
// with the engine's reason and left as it is, and the start ends.
TEST_F(NowaBazaSerwera, AnEmptyFileIsMadeAgainAndAForeignOneIsLeftAndNamed)
{
    const qint64 wzorzec = QFileInfo(WzorzecBazy(QString::fromLatin1(PlikBazyGlownej))).size();
    const std::pair<const char*, qint64> przypadki[] = {
        {"empty", 0}, {"a page's worth of nothing", 8192}, {"larger than a new database", wzorzec + 1}};
    int n = 0;
    for (const auto& [nazwa, rozmiar] : przypadki) {
        SCOPED_TRACE(nazwa);
        const QString plik = QStringLiteral("plik%1.fdb").arg(++n);
        const qint64 odLogu = koniecLogu();
        QByteArray tresc(rozmiar, '\0');
        for (qint64 i = 0; i < rozmiar; i += 97)
            tresc[i] = char('a' + i % 26);
        {
            QFile f(serwer->sciezka(plik));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        }
        FolderStanowiska folder(*serwer, plik);
        OdpowiedziPoZdarzeniu boxy;
        boxy.answer(MessageButton::Ok);
        const Start s = start(folder, plik, &boxy);
        const QString b = baza(plik);
        if (rozmiar <= wzorzec) {
            ASSERT_TRUE(s.wynik) << s.okienka.join('\n').toStdString() << s.log.toStdString();
            EXPECT_EQ(s.okienka, QStringList());
            EXPECT_TRUE(s.uwagi.contains(TekstResztki(b))) << s.uwagi.join('\n').toStdString();
            EXPECT_EQ(s.przywrocenia, 1);
            EXPECT_EQ(s.wersja, AktualnaWersjaBazy);
            porownajZWzorem(plik);
            czysto(plik, odLogu);
        } else {
            EXPECT_FALSE(s.wynik);
            ASSERT_EQ(s.okienka.size(), 1);
            EXPECT_TRUE(s.okienka[0].startsWith(TekstObcegoPliku(b, QString()).section('\n', 0, 0)))
                << s.okienka[0].toStdString();
            EXPECT_TRUE(s.okienka[0].contains("not a valid database")) << "the engine's reason";
            EXPECT_FALSE(s.okienka[0].contains("Server Manager"));
            EXPECT_EQ(s.przywrocenia, 0);
            QFile f(serwer->sciezka(plik));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll() == tresc) << "left as it was";
            EXPECT_FALSE(QFile::exists(serwer->sciezka(plik + ".tworzenie")));

            // The start-up check, on a server that answers, tells the engine's reason, not a service.
            const QString katalogProgramu = KatalogProgramu();
            UstawKatalogProgramu(folder.sciezka());
            k7::ScriptedMessageService sprawdzenie;
            sprawdzenie.answer(MessageButton::Ok);
            k7::MessageService* poprzedni = k7::MessageService::install(&sprawdzenie);
            const auto przywroc = qScopeGuard([&] {
                k7::MessageService::install(poprzedni);
                UstawKatalogProgramu(katalogProgramu);
            });
            EXPECT_FALSE(SprawdzBaze());
            ASSERT_EQ(sprawdzenie.messages().size(), 1);
            EXPECT_TRUE(sprawdzenie.messages()[0].text.contains("not a valid database"))
                << sprawdzenie.messages()[0].text.toStdString();
            EXPECT_TRUE(sprawdzenie.messages()[0].text.contains(
                OpisBledu(k7::EDatabaseError(QStringLiteral("not a valid database")))))
                << "the cause in Polish first";
            EXPECT_FALSE(sprawdzenie.messages()[0].text.contains("Server Manager"));
        }
    }
}

// A creation cut short in full shutdown lets no attachment in, so nothing can end it: the start tells so
// after the lock timeout, with what to do, and leaves the file alone.
TEST_F(NowaBazaSerwera, AFullShutdownWithTheMarkIsToldAfterTheLockTimeout)
{
    constexpr int CzasBlokady = 2;
    const QString plik = QStringLiteral("pelne.fdb");
    const qint64 odLogu = koniecLogu();
    polowiczna(plik, QString(), "full");
    FolderStanowiska folder(*serwer, plik);
    ustawCzasBlokady(folder, CzasBlokady);
    OdpowiedziPoZdarzeniu boxy;
    boxy.answer(MessageButton::Abort);
    // The wait keeps the creation's lock in place rather than dropping and making it again each round.
    bool blokadaPrzyOknie = false;
    boxy.przed = [&] { blokadaPrzyOknie = QFile::exists(serwer->sciezka(plik + ".tworzenie")); };
    const Start s = start(folder, plik, &boxy);
    EXPECT_FALSE(s.wynik);
    EXPECT_TRUE(blokadaPrzyOknie);
    EXPECT_EQ(s.okienka, QStringList{TekstZamknietejBazy(baza(plik), CzasBlokady)});
    EXPECT_GE(s.ms, CzasBlokady * 1000 - 100);
    EXPECT_LT(s.ms, CzasBlokady * 1000 + 3000);
    EXPECT_EQ(s.przywrocenia, 0);
    ASSERT_EQ(narzedzie("gfix", {"-online", baza(plik)}), QString());
    czysto(plik, odLogu);
}

// A server that cannot create files beside the database (here its folder is missing) is told at once with the
// engine's reason, never waited for as another workstation's creation.
TEST_F(NowaBazaSerwera, AFolderTheServerCannotCreateInIsToldWithTheCause)
{
    const QString plik = QStringLiteral("brak/nowa.fdb");
    FolderStanowiska folder(*serwer, plik);
    ustawCzasBlokady(folder, 1);
    OdpowiedziPoZdarzeniu boxy;
    boxy.answer(MessageButton::Abort); // a wait's box ends the start rather than waiting on
    const Start s = start(folder, plik, &boxy);
    EXPECT_FALSE(s.wynik);
    ASSERT_EQ(s.okienka.size(), 1) << s.okienka.join('\n').toStdString();
    EXPECT_TRUE(s.okienka[0].startsWith(TekstBrakuBlokady(baza(plik), QString()).section('\n', 0, 0)))
        << s.okienka[0].toStdString();
    EXPECT_TRUE(s.okienka[0].contains("No such file or directory")) << "the engine's reason";
    EXPECT_FALSE(s.uwagi.contains(TekstOczekiwaniaNaUtworzenie()));
    EXPECT_EQ(s.przywrocenia, 0);
}

// The start-up check against a server that runs but refuses the login says so, not that a service is missing.
TEST_F(NowaBazaSerwera, TheStartUpCheckTellsARefusedLogin)
{
    FolderStanowiska folder(*serwer, QStringLiteral("lancuch.fdb"));
    k7::IniFile(folder.plik(QStringLiteral("Kalvento7.ini")))
        .writeString(QStringLiteral("Connection"), QStringLiteral("Password"),
                     QStringLiteral("nie-to-haslo"));
    const QString katalogProgramu = KatalogProgramu();
    UstawKatalogProgramu(folder.sciezka());
    k7::ScriptedMessageService sprawdzenie;
    k7::MessageService* poprzedni = k7::MessageService::install(&sprawdzenie);
    const auto przywroc = qScopeGuard([&] {
        k7::MessageService::install(poprzedni);
        UstawKatalogProgramu(katalogProgramu);
    });
    EXPECT_FALSE(SprawdzBaze());
    ASSERT_EQ(sprawdzenie.messages().size(), 1);
    const QString tekst = sprawdzenie.messages()[0].text;
    EXPECT_TRUE(tekst.contains("Serwer bazy danych odrzucił nazwę użytkownika SYSDBA"))
        << tekst.toStdString();
    EXPECT_FALSE(tekst.contains("Server Manager")) << tekst.toStdString();
}

// The workstation or the server killed at a moment early in a first start's restore (0,3 to 1 s in): the
// next start ends with the database the chain makes, whatever the kill left (no file, an empty one, a
// creation cut short or a complete one).
TEST_F(NowaBazaSerwera, AKillEarlyInTheRestoreIsMadeGoodByTheNextStart)
{
    int n = 0;
    for (const bool serwerZabity : {false, true})
        for (const int ms : {300, 600, 1000}) {
            SCOPED_TRACE(std::string(serwerZabity ? "the server" : "the workstation") + " killed after " +
                         std::to_string(ms) + " ms");
            const QString plik = QStringLiteral("zabita%1.fdb").arg(++n);
            const qint64 odLogu = koniecLogu();
            FolderStanowiska pierwszy(*serwer, plik);
            {
                ProcesStanowiska proces(QStringLiteral(K7_STANOWISKO), pierwszy.sciezka(), QStringList{});
                QThread::msleep(ms);
                if (serwerZabity)
                    serwer->zatrzymaj();
                ::kill(pid_t(proces.pid()), SIGKILL);
                proces.zakoncz(10000);
                if (serwerZabity)
                    serwer->uruchom();
            }
            FolderStanowiska drugi(*serwer, plik);
            ustawCzasBlokady(drugi, 2);
            OdpowiedziPoZdarzeniu boxy;
            boxy.answer(MessageButton::Abort); // a box would end the start, not wait on without end
            const Start s = start(drugi, plik, &boxy);
            ASSERT_TRUE(s.wynik) << s.okienka.join('\n').toStdString() << s.log.toStdString();
            EXPECT_EQ(s.wersja, AktualnaWersjaBazy);
            EXPECT_EQ(s.kroki, QStringList());
            EXPECT_EQ(s.okienka, QStringList());
            porownajZWzorem(plik);
            czysto(plik, odLogu);
        }
}

} // namespace
