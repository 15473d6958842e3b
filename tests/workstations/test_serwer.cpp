// Several workstations and one server: new workstations started together on a new server database run
// the upgrade chain once between them (the others wait for it) and then save; a workstation whose server
// restarted saves again without being restarted, and one whose server stays away says so in one box.

#include "workstations/Stanowiska.h"

#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/NowaBazaSerwera.h"

#include "app/Start.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Numeracja.h"
#include "data/WersjaBazy.h"
#include "editor/TabWystaw.h"
#include "platform/dataset/NativeStatement.h"
#include "platform/dataset/Query.h"
#include "shell/MainFaktury.h"
#include "support/ScriptedMessages.h"
#include "support/Zakladki.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using k7test::FolderStanowiska;
using k7test::ProcesStanowiska;

const QString Stanowisko = QStringLiteral(K7_STANOWISKO);

std::unique_ptr<k7test::SerwerFirebird> nowySerwer()
{
    try {
        return std::make_unique<k7test::SerwerFirebird>();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    return nullptr;
}

TEST(JednaAktualizacja, FourNewWorkstationsStartedTogetherMakeTheDatabaseOnceAndSave)
{
    auto serwer = nowySerwer();
    ASSERT_TRUE(serwer);
    std::vector<std::unique_ptr<FolderStanowiska>> foldery;
    std::vector<std::unique_ptr<ProcesStanowiska>> procesy;
    const QString start = QDir(serwer->sciezka(QString())).filePath("start");
    const char* znaki[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        foldery.push_back(std::make_unique<FolderStanowiska>(*serwer));
    // No database on the server yet: all four find none, one makes it at the current version (the build's
    // database restored there), the others wait for it.
    for (int i = 0; i < 4; ++i) {
        QStringList a{"--n", "6", "--znak", znaki[i], "--start", start};
        if (i == 0)
            a << "--przygotuj";
        procesy.push_back(std::make_unique<ProcesStanowiska>(Stanowisko, foldery[i]->sciezka(), a));
    }
    for (auto& p : procesy)
        ASSERT_TRUE(p->czekajNa("gotowe")) << p->wyjscie().toStdString();
    QFile(start).open(QIODevice::WriteOnly);
    int czekaly = 0;
    for (auto& p : procesy) {
        ASSERT_TRUE(p->zakoncz()) << p->wyjscie().toStdString();
        EXPECT_EQ(p->proces().exitCode(), 0) << p->wyjscie().toStdString();
        // A start that waits longer than the lock timeout for the one making the database says so, and waits
        // on at "Ponów" (the driver's answer): no other box.
        const QString czeka =
            QStringLiteral("start: Baza danych: ") +
            TekstTworzeniaInnego(TForm_Engine_FireBird::CzasBlokadyDomyslny).section('\n', 0, 0);
        for (const QString& l : p->linieZ("start:"))
            EXPECT_EQ(l, czeka) << p->wyjscie().toStdString();
        EXPECT_TRUE(p->linieZ("blad:").isEmpty()) << p->wyjscie().toStdString();
        EXPECT_EQ(p->liczba("zapisane"), 6) << p->wyjscie().toStdString();
        for (const QString& l : p->linieZ("uwaga:")) {
            EXPECT_TRUE(l.endsWith(": " + TekstTworzeniaBazy()) ||
                        l.endsWith(": " + TekstOczekiwaniaNaUtworzenie()))
                << l.toStdString();
            czekaly += l.endsWith(": " + TekstOczekiwaniaNaUtworzenie()) ? 1 : 0;
        }
    }
    std::printf("workstations that waited for the database to be made: %d\n", czekaly);

    k7::db::Connection db(serwer->baza("Kalvento7.fdb"), "SYSDBA", serwer->haslo());
    QHash<QString, int> dokumenty;
    const QStringList bledy = k7test::SprawdzBazeStanowisk(db, &dokumenty);
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join('\n').toStdString();
    for (const char* z : znaki)
        EXPECT_EQ(dokumenty.value(z), 6) << z;
    EXPECT_EQ(db.selectValue("SELECT WERSJA FROM WERSJA_BAZY").toInt(), AktualnaWersjaBazy);
    EXPECT_EQ(db.selectValue("SELECT PRZEBIEGI FROM WERSJA_BAZY").toInt(), 1)
        << "as the chain's one pass leaves it, and no pass since";
    // Each workstation keeps its copy of the version.
    for (auto& f : foldery)
        EXPECT_EQ(k7::IniFile(f->plik("Kalvento7.ini")).readInteger("ADMIN", "DB_VER", -1),
                  AktualnaWersjaBazy);
}

class SerwerZnika : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serwer = nowySerwer();
        ASSERT_TRUE(serwer);
        folder = std::make_unique<FolderStanowiska>(*serwer);
        ProcesStanowiska p(Stanowisko, folder->sciezka(), {"--przygotuj"});
        ASSERT_TRUE(p.zakoncz()) << p.wyjscie().toStdString();
        ASSERT_EQ(p.proces().exitCode(), 0) << p.wyjscie().toStdString();
        pauza = folder->plik("pauza");
    }
    QHash<QString, int> dokumenty()
    {
        k7::db::Connection db(serwer->baza("Kalvento7.fdb"), "SYSDBA", serwer->haslo());
        QHash<QString, int> d;
        const QStringList bledy = k7test::SprawdzBazeStanowisk(db, &d);
        EXPECT_TRUE(bledy.isEmpty()) << bledy.join('\n').toStdString();
        return d;
    }

    std::unique_ptr<k7test::SerwerFirebird> serwer;
    std::unique_ptr<FolderStanowiska> folder;
    QString pauza;
};

TEST_F(SerwerZnika, AfterARestartTheWorkstationSavesAgainWithoutBeingRestarted)
{
    ProcesStanowiska p(Stanowisko, folder->sciezka(), {"--n", "3", "--pauza", "1:" + pauza});
    ASSERT_TRUE(p.czekajNa("pauza 1")) << p.wyjscie().toStdString();
    serwer->zatrzymaj();
    ASSERT_NO_THROW(serwer->uruchom());
    QFile(pauza).open(QIODevice::WriteOnly);
    ASSERT_TRUE(p.zakoncz()) << p.wyjscie().toStdString();
    EXPECT_TRUE(p.linieZ("blad:").isEmpty()) << p.wyjscie().toStdString();
    EXPECT_EQ(p.liczba("zapisane"), 3) << p.wyjscie().toStdString();
    EXPECT_EQ(dokumenty().value("A"), 3);
}

TEST_F(SerwerZnika, AServerStillAwayGivesOnePolishBoxAndTheEngineTextInTheLog)
{
    ProcesStanowiska p(Stanowisko, folder->sciezka(), {"--n", "2", "--pauza", "1:" + pauza});
    ASSERT_TRUE(p.czekajNa("pauza 1")) << p.wyjscie().toStdString();
    serwer->zatrzymaj();
    QFile(pauza).open(QIODevice::WriteOnly);
    ASSERT_TRUE(p.zakoncz()) << p.wyjscie().toStdString();
    EXPECT_EQ(p.liczba("zapisane"), 1) << p.wyjscie().toStdString();
    const QStringList bledy = p.linieZ("blad:");
    ASSERT_EQ(bledy.size(), 1) << p.wyjscie().toStdString();
    EXPECT_TRUE(bledy[0].startsWith("blad: Utracono połączenie z serwerem bazy danych"))
        << bledy[0].toStdString();
    QFile plikLogu(folder->plik(PlikLogu));
    ASSERT_TRUE(plikLogu.open(QIODevice::ReadOnly));
    const QString log = QString::fromLocal8Bit(plikLogu.readAll());
    EXPECT_TRUE(log.contains("EConnectionLost:")) << log.toStdString();
    EXPECT_TRUE(k7::db::Connection::isLinkLoss(log)) << "the engine's text is in the log:\n"
                                                     << log.toStdString();
    // Nothing of the document that failed is stored.
    ASSERT_NO_THROW(serwer->uruchom());
    EXPECT_EQ(dokumenty().value("A"), 1);
}

// The same with a further document after the failed save: the driver fills it as a person does ("Nowa",
// the parties, the lines) and says what the user is shown, all of it Polish.
TEST_F(SerwerZnika, TheDocumentAfterTheFailedSaveIsToldInPolishToo)
{
    ProcesStanowiska p(Stanowisko, folder->sciezka(), {"--n", "3", "--pauza", "1:" + pauza});
    ASSERT_TRUE(p.czekajNa("pauza 1")) << p.wyjscie().toStdString();
    serwer->zatrzymaj();
    QFile(pauza).open(QIODevice::WriteOnly);
    ASSERT_TRUE(p.zakoncz()) << p.wyjscie().toStdString();
    const QStringList bledy = p.linieZ("blad:");
    ASSERT_GE(bledy.size(), 2) << p.wyjscie().toStdString();
    for (const QString& b : bledy) {
        EXPECT_FALSE(k7::db::Connection::isLinkLoss(b)) << b.toStdString();
        EXPECT_TRUE(b.contains("Utracono połączenie z serwerem bazy danych")) << b.toStdString();
    }
}

// The real window, the server gone: the parties typed, "Zapisz", then "Nowa" and typing into the fields as
// a person does. Whatever the user is shown (boxes, the status bar) is Polish: no engine text, no class name.
TEST_F(SerwerZnika, AfterTheServerWentAwayNowaAndTheFieldsShowOnlyPolishText)
{
    k7test::ScriptedMessages boxes;
    TUruchomienie program;
    ASSERT_EQ(program.StartProgramu(folder->sciezka()), -1) << boxes->texts().join('\n').toStdString();
    TForm_MainFaktury* o = program.OknoGlowne();
    ASSERT_NE(o, nullptr);
    o->show();
    TTabWystaw& t = Zakladka<TTabWystaw>(*o);
    t.btnNowa->click();
    QCoreApplication::processEvents();
    boxes->clear();
    serwer->zatrzymaj();

    const auto akcja = [](const std::function<void()>& f) {
        f();
        QCoreApplication::processEvents();
    };
    const auto wpisz = [&](QLineEdit* pole, const QString& tekst) {
        akcja([&] {
            pole->setFocus();
            pole->selectAll();
            QTest::keyClicks(pole, tekst);
            emit pole->editingFinished();
        });
    };
    wpisz(t.CB_Sprzedawcy->lineEdit(), QStringLiteral("FIRMA"));
    wpisz(t.CB_Kontrahenci->lineEdit(), QStringLiteral("KLIENT A"));
    akcja([&] { t.btnZapisz->click(); });
    akcja([&] { t.btnNowa->click(); });
    wpisz(t.CB_Sprzedawcy->lineEdit(), QStringLiteral("FIRMA"));
    wpisz(t.CB_Kontrahenci->lineEdit(), QStringLiteral("KLIENT B"));
    wpisz(t.ED_Wplacono, QStringLiteral("12,50"));
    akcja([&] { t.checkProforma->click(); });
    akcja([&] { emit t.CB_Rodzaj->activated(t.CB_Rodzaj->count() - 1); });
    akcja([&] { emit t.CB_Waluta->activated(0); });
    akcja([&] { t.btnNowa->click(); });
    akcja([&] { t.btnZapisz->click(); });

    QStringList pokazane = boxes->texts();
    for (int i = 0; i < 4; ++i)
        pokazane << o->StatusPanel(i);
    ASSERT_FALSE(boxes->texts().isEmpty()) << "the lost server is told";
    for (const QString& tekst : pokazane) {
        EXPECT_FALSE(k7::db::Connection::isLinkLoss(tekst)) << tekst.toStdString();
        for (const char* surowy : {"network request", "EDatabaseError", "EConnectionLost", "Error reading",
                                   "Error writing", "connection", "Unable"})
            EXPECT_FALSE(tekst.contains(QLatin1String(surowy), Qt::CaseInsensitive)) << tekst.toStdString();
    }
    o->close();
    program.KoniecProgramu();
}

// What the user may be shown about a lost server: Polish, no engine text, no class name.
void bezSurowegoTekstu(const QStringList& pokazane)
{
    for (const QString& tekst : pokazane) {
        EXPECT_FALSE(k7::db::Connection::isLinkLoss(tekst)) << tekst.toStdString();
        for (const char* surowy : {"network request", "EDatabaseError", "EConnectionLost", "Error reading",
                                   "Error writing", "connection", "Unable", "N2k7"})
            EXPECT_FALSE(tekst.contains(QLatin1String(surowy), Qt::CaseInsensitive)) << tekst.toStdString();
    }
}

// The invoice list's line pane read again, by moving along the list, after the server was killed: each
// move tells the lost server in Polish, the engine's text goes to the log.
TEST_F(SerwerZnika, TheLinePaneOverAKilledServerIsToldInPolish)
{
    {
        ProcesStanowiska p(Stanowisko, folder->sciezka(), {"--n", "5"}); // two of them invoices
        ASSERT_TRUE(p.zakoncz()) << p.wyjscie().toStdString();
        ASSERT_EQ(p.proces().exitCode(), 0) << p.wyjscie().toStdString();
    }
    k7test::ScriptedMessages boxes;
    TUruchomienie program;
    ASSERT_EQ(program.StartProgramu(folder->sciezka()), -1) << boxes->texts().join('\n').toStdString();
    TForm_MainFaktury* o = program.OknoGlowne();
    o->show();
    o->PageControl1->setCurrentWidget(o->TabSheet2);
    QCoreApplication::processEvents();
    k7::db::Query* lista = o->Engine->L_Faktury;
    ASSERT_GE(lista->recordCount(), 2);
    lista->first();
    QCoreApplication::processEvents();
    boxes->clear();
    serwer->zatrzymaj();

    for (const bool dalej : {true, false, true}) {
        const int przed = boxes->texts().size();
        dalej ? lista->next() : lista->prior();
        QCoreApplication::processEvents();
        ASSERT_EQ(boxes->texts().size(), przed + 1) << "one box a move:\n"
                                                    << boxes->texts().join('\n').toStdString();
        EXPECT_TRUE(boxes->texts().last().startsWith("Utracono połączenie z serwerem bazy danych"))
            << boxes->texts().last().toStdString();
    }
    bezSurowegoTekstu(boxes->texts());
    QFile plikLogu(folder->plik(PlikLogu));
    ASSERT_TRUE(plikLogu.open(QIODevice::ReadOnly));
    const QString log = QString::fromLocal8Bit(plikLogu.readAll());
    EXPECT_TRUE(log.contains("TForm_Faktury::FiltrujPozycje\r\nMESSAGE: EConnectionLost:"))
        << log.toStdString();
    o->close();
    program.KoniecProgramu();
}

// A document whose save stored it while the server went away at once after: what follows the save (the
// lists and the line pane read again) fails, and the user reads that the document was saved and the
// list could not be refreshed, never that the save failed. The document is stored whole.
TEST_F(SerwerZnika, ASaveFollowedByAFailingRefreshSaysTheDocumentIsSaved)
{
    k7test::ScriptedMessages boxes;
    TUruchomienie program;
    ASSERT_EQ(program.StartProgramu(folder->sciezka()), -1) << boxes->texts().join('\n').toStdString();
    TForm_MainFaktury* o = program.OknoGlowne();
    o->show();
    TTabWystaw& t = Zakladka<TTabWystaw>(*o);
    t.btnNowaClick(nullptr);
    t.CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
    t.CB_Kontrahenci->setEditText(QStringLiteral("KLIENT A"));
    for (QComboBox* rodzaj : {t.CB_Rodzaj, t.CB_Rodzaj_Tmp})
        rodzaj->setCurrentIndex(rodzaj->findText(QStringLiteral("faktura VAT")));
    t.checkProforma->setChecked(false);
    t.checkCzysc->setChecked(false);
    t.ED_Kurs->setText(QStringLiteral("1"));
    t.PokazNumer(OperacjaNumeru::WyborRodzaju, false);
    o->Engine->DB2->execSql(QStringLiteral("DELETE FROM POZYCJE"));
    o->Engine->DB2->execSql(
        QStringLiteral("INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO, "
                       "BRUTTO_JEDN, RABAT, RABATPR, ID_TOWARU) VALUES (1, 'Kołek', 2, '23', 'szt.', 10, 20, "
                       "4.6, 24.6, 12.3, 0, 0, 'T4')"));
    o->Engine->pozycje->refresh();
    t.suma_netto = 20;
    t.suma_vat = 4.6;
    t.suma_brutto = t.pozostalo = 24.6;
    const QString numer = t.ED_NrFaktury->text();
    ASSERT_FALSE(numer.isEmpty());
    QCoreApplication::processEvents();
    boxes->clear();

    // The server goes once the save's commit has stored the invoice: seen from a connection of its own.
    k7::db::Connection kontrola(serwer->baza("Kalvento7.fdb"), "SYSDBA", serwer->haslo());
    const int przed = kontrola.selectValue("SELECT COUNT(*) FROM FAKTURY").toInt();
    bool zabity = false;
    k7::db::Connection::setAfterDurableHook([&] {
        if (zabity || kontrola.selectValue("SELECT COUNT(*) FROM FAKTURY").toInt() == przed)
            return;
        zabity = true;
        serwer->zatrzymaj();
    });
    t.btnZapisz->click();
    QCoreApplication::processEvents();
    k7::db::Connection::setAfterDurableHook({});
    ASSERT_TRUE(zabity) << "the save stored nothing:\n" << boxes->texts().join('\n').toStdString();

    EXPECT_EQ(o->StatusPanel(2), QStringLiteral("Zapisano: faktura VAT nr ") + numer);
    ASSERT_FALSE(boxes->texts().isEmpty()) << "the failed refresh is told";
    for (const QString& b : boxes->texts()) {
        EXPECT_TRUE(b.contains("Dokument został zapisany, ale nie udało się odświeżyć listy dokumentów."))
            << b.toStdString();
        EXPECT_FALSE(b.contains("nie został zapisany") || b.contains("nie została wykonana"))
            << b.toStdString();
    }
    bezSurowegoTekstu(boxes->texts() + QStringList{o->StatusPanel(2)});
    o->close();
    program.KoniecProgramu();

    ASSERT_NO_THROW(serwer->uruchom());
    k7::db::Connection db(serwer->baza("Kalvento7.fdb"), "SYSDBA", serwer->haslo());
    EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM FAKTURY").toInt(), przed + 1);
    EXPECT_EQ(
        db.selectValue("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = :N", {{"N", numer}}).toInt(), 1);
}

// A select of one row by its key comes back with its run, over the server as in a local file: its row,
// no row, and, in a table whose key is not kept unique, the first of its rows as a cursor gives it.
TEST(JedenWiersz, ASingletonSelectGivesItsRowNoRowOrTheFirstOfSeveral)
{
    auto serwer = nowySerwer();
    ASSERT_TRUE(serwer);
    QTemporaryDir lokalny;
    for (const QString& sciezka :
         {serwer->baza(QStringLiteral("jeden.fdb")), lokalny.filePath("jeden.fdb")}) {
        const bool zdalna = sciezka.contains(QLatin1Char(':'));
        const QString haslo = zdalna ? serwer->haslo() : QString();
        k7::db::Connection::createDatabase(sciezka, QStringLiteral("SYSDBA"), haslo);
        k7::db::Connection db(sciezka, QStringLiteral("SYSDBA"), haslo);
        db.execSql(QStringLiteral("CREATE TABLE T (K INTEGER, NAZWA VARCHAR(20))"));
        for (const auto& [k, n] : {std::pair{1, "żółw"}, {2, "b"}, {2, "c"}})
            db.execSql(QStringLiteral("INSERT INTO T VALUES (:K, :N)"),
                       {{"K", k}, {"N", QString::fromUtf8(n)}});
        db.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        k7::db::NativeStatement& s =
            db.nativeStatement(QStringLiteral("SELECT NAZWA FROM T WHERE K = ? ORDER BY NAZWA"));
        const auto odczyt = [&s](int k) {
            s.bind(0, k);
            s.executeOne();
            QStringList w;
            while (s.next())
                w << s.value(0).toString();
            s.finish();
            return w.join(QLatin1Char(' ')).toStdString();
        };
        for (int raz = 0; raz < 2; ++raz) { // the statement runs again after each outcome
            EXPECT_EQ(odczyt(1), "żółw") << zdalna;
            EXPECT_EQ(odczyt(3), "") << zdalna;
            EXPECT_EQ(odczyt(2), "b c") << zdalna;
        }
        db.commit();
    }
}

} // namespace
