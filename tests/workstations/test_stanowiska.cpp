// Several workstations on one server database: the first start in server mode makes the database on a
// private Firebird server; two workstations (separate processes) then save documents of every family at
// the same moments, and the database keeps every number once, every line and the stock. In one process,
// a number taken by another workstation between the proposal and the save is saved again under the next
// one, while a number typed below the counter still asks before overwriting; so it is in the export and
// corrective editors over the server.

#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "corrections/pokoj_korekt.h"
#include "documents/Kasa.h"
#include "documents/PokojNotIKopert.h"
#include "documents/nksg.h"
#include "editor/Form_Faktury_Expo.h"
#include "editor/TabWystaw.h"
#include "shell/test_mainform_support.h"
#include "workstations/Stanowiska.h"

#include "data/DB_Engine_FireBird.h"
#include "data/Numeracja.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/SchemaBazy.h"
#include "data/SprawdzBaze.h"
#include "data/TabelaStawek.h"
#include "data/Usluga.h"
#include "data/ZapisEdytora.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/DataMemo.h"
#include "register/ListyRejestru.h"
#include "register/TabFaktury.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>

#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace {

// The longest one wait of the engine for a lock timeout of `limit` s may take, seen from the program. The
// engine counts it on a clock of whole seconds: it ends a second past the timeout as a rule (measured: 1,8 to
// 2,0 s for 1 s, 2,6 to 3,0 s for 2 s) and, now and then in a full parallel test run, two (3,0 s for 1 s);
// then a short margin for the work around it. Two waits take twice the timeout and a second and a half at
// least (3,6 s for 1 s).
int JednoCzekanie(int limit)
{
    return (limit + 2) * 1000 + 300;
}

TEST(PortSerweraLokalnego, AServerOfThisMachineWithAPortIsTheLocalOne)
{
    // 0: the port of the machine's own Firebird configuration.
    const std::pair<const char*, int> przypadki[] = {{"localhost", 0},           {"127.0.0.1/3051", 3051},
                                                     {"localhost/40000", 40000}, {"[::1]/3052", 3052},
                                                     {"serwer/3051", 0},         {"10.0.0.5/3051", 0},
                                                     {"127.0.0.1/gds_db", 0},    {"127.0.0.1/0", 0},
                                                     {"127.0.0.1/70000", 0},     {"", 0},
                                                     {"127.0.0.2/3053", 0}};
    for (const auto& [serwer, port] : przypadki)
        EXPECT_EQ(PortSerweraLokalnego(QString::fromLatin1(serwer)), port) << serwer;
}

// The one answer of whether the server is this computer, which the scratch file's port, the repair's backup
// and a new database's leftovers all ask. Another loopback address plays another machine in the benches.
TEST(SerwerLokalny, LocalhostAndItsLoopbackAddressAreThisComputer)
{
    const std::pair<const char*, bool> przypadki[] = {
        {"localhost", true},      {" LocalHost/3050 ", true},
        {"127.0.0.1", true},      {"127.4.5.6/3051", false},
        {"[::1]/3052", true},     {"::1", true},
        {"127.0.0.256", false},   {"127.0.0", false},
        {"1127.0.0.1", false},    {"127.0.0.1.5", false},
        {"127.0.0.+1", false},    {"localhost.example.pl", false},
        {"10.0.0.5/3050", false}, {"serwer", false},
        {"[::2]/3050", false},    {"", false}};
    for (const auto& [serwer, lokalny] : przypadki)
        EXPECT_EQ(SerwerLokalny(QString::fromLatin1(serwer)), lokalny) << serwer;
}

TEST(Stanowiska, TwoWorkstationsSavingAtTheSameMomentsKeepEveryNumberLineAndStock)
{
    std::unique_ptr<k7test::SerwerFirebird> serwer;
    ASSERT_NO_THROW(serwer = std::make_unique<k7test::SerwerFirebird>());
    const QString baza = serwer->baza(QStringLiteral("Kalvento7.fdb"));
    k7test::FolderStanowiska a(*serwer), b(*serwer);

    // The first start against the new server makes the database there, at the current schema.
    {
        k7test::ProcesStanowiska pierwszy(QStringLiteral(K7_STANOWISKO), a.sciezka(), {"--przygotuj"});
        ASSERT_TRUE(pierwszy.zakoncz()) << pierwszy.wyjscie().toStdString();
        ASSERT_EQ(pierwszy.proces().exitCode(), 0) << pierwszy.wyjscie().toStdString();
        EXPECT_TRUE(pierwszy.linieZ("start:").isEmpty()) << pierwszy.wyjscie().toStdString();
    }
    {
        k7::db::Connection db(baza, QStringLiteral("SYSDBA"), serwer->haslo());
        ASSERT_NO_THROW(db.open());
        EXPECT_EQ(db.selectValue("SELECT MON$FORCED_WRITES FROM MON$DATABASE").toInt(), 1);
        EXPECT_EQ(db.selectValue("SELECT COUNT(*) FROM TOWARY").toInt(), 4);
        EXPECT_TRUE(db.tableExists("KSIEGA")) << "the server database is at the current schema";
        EXPECT_FALSE(QFile::exists(a.plik("db/Kalvento7.fdb"))) << "no main database in the program folder";
        EXPECT_TRUE(QFile::exists(a.plik("db/Kalvento7tmp.fdb")));
    }

    // Both connected first, then released together.
    const QString start = a.plik("start");
    k7test::ProcesStanowiska pa(QStringLiteral(K7_STANOWISKO), a.sciezka(),
                                {"--n", "50", "--znak", "A", "--start", start});
    k7test::ProcesStanowiska pb(QStringLiteral(K7_STANOWISKO), b.sciezka(),
                                {"--n", "50", "--znak", "B", "--start", start});
    ASSERT_TRUE(pa.czekajNa("gotowe")) << pa.wyjscie().toStdString();
    ASSERT_TRUE(pb.czekajNa("gotowe")) << pb.wyjscie().toStdString();
    QFile(start).open(QIODevice::WriteOnly);
    ASSERT_TRUE(pa.zakoncz());
    ASSERT_TRUE(pb.zakoncz());
    for (k7test::ProcesStanowiska* p : {&pa, &pb}) {
        EXPECT_EQ(p->proces().exitCode(), 0) << p->wyjscie().toStdString();
        EXPECT_TRUE(p->linieZ("blad:").isEmpty()) << p->wyjscie().toStdString();
        EXPECT_EQ(p->liczba("zapisane"), 50) << p->wyjscie().toStdString();
    }
    // The two ran side by side.
    EXPECT_LT(pa.liczba("od"), pb.liczba("do"));
    EXPECT_LT(pb.liczba("od"), pa.liczba("do"));
    std::printf("conflicts retried %lld, renumbered %lld\n",
                pa.liczba("ponowienia") + pb.liczba("ponowienia"),
                pa.liczba("kolizje") + pb.liczba("kolizje"));

    k7::db::Connection db(baza, QStringLiteral("SYSDBA"), serwer->haslo());
    QHash<QString, int> dokumenty;
    const QStringList bledy = k7test::SprawdzBazeStanowisk(db, &dokumenty);
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join('\n').toStdString();
    EXPECT_EQ(dokumenty.value("A"), 50);
    EXPECT_EQ(dokumenty.value("B"), 50);
    // What each workstation said it saved is stored under that number.
    for (k7test::ProcesStanowiska* p : {&pa, &pb})
        for (const QString& l : p->linieZ("zapisano ")) {
            const QString nr = l.mid(9);
            const int ile =
                db.selectValue("SELECT (SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = :N) + "
                               "(SELECT COUNT(*) FROM FAKTURY_PROFORMA WHERE NR_F_PROFORMA = :N) + "
                               "(SELECT COUNT(*) FROM FAKTURY_ZAL WHERE NR_F_ZAL = :N) + "
                               "(SELECT COUNT(*) FROM ZAKUPOWE WHERE NR_FAKTURY = :N) FROM RDB$DATABASE",
                               {{"N", nr}})
                    .toInt();
            EXPECT_EQ(ile, 1) << nr.toStdString();
        }
}

// A database whose forced writes are off is named in the log at start; turned on, it is not.
TEST(WymuszonyZapis, TheStartLogsADatabaseWithoutItAndTheProgramTurnsItOn)
{
    k7test::ProgramFolder folder;
    oknotest::kopiujBazy(folder);
    const QString baza = folder.filePath(PlikBazyGlownej);
    QProcess gfix;
    gfix.start(QStandardPaths::findExecutable("gfix"), {"-write", "async", "-user", "SYSDBA", baza});
    ASSERT_TRUE(gfix.waitForFinished(30000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAllStandardError().toStdString();
    const auto log = [&folder] { return QString::fromLocal8Bit(folder.readFile(QLatin1String(PlikLogu))); };

    k7test::ScriptedMessages boxes;
    EXPECT_TRUE(SprawdzBaze());
    EXPECT_TRUE(log().contains(QStringLiteral("Baza danych ") + baza)) << log().toStdString();
    EXPECT_TRUE(boxes->messages().isEmpty()) << "said in the log only";

    WlaczWymuszonyZapis(baza, QStringLiteral("SYSDBA"), QString());
    QFile::remove(folder.filePath(QLatin1String(PlikLogu)));
    EXPECT_TRUE(SprawdzBaze());
    EXPECT_TRUE(log().isEmpty()) << log().toStdString();
    k7::db::Connection db(baza);
    EXPECT_EQ(WymuszonyZapis(db), true);
}

// One workstation's editor while "another workstation" (a second connection) saves meanwhile.
class NumerZajety : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        oknotest::PokazaneOkno::SetUp();
        if (HasFatalFailure())
            return;
        db = okno->Engine->DB;
        db->execSql("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', AKTUALNY_NUMER = 5, NRFAKTURYZAL = 5 "
                    "WHERE ID_NUMERACJI = 1");
        db->execSql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('FIRMA', 'Firma', 1)");
        db->execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('KLIENT', 'Klient')");
        for (k7::db::Table* t :
             {okno->Engine->Numeracje, okno->Engine->Sprzedawcy, okno->Engine->Kontrahenci})
            t->refresh();
        inny = std::make_unique<k7::db::Connection>(folder.filePath(PlikBazyGlownej));
        inny->open();
    }
    void TearDown() override { inny.reset(); }

    // A new document of the kind, with one line, its number proposed by the editor.
    QString nowy(const char* rodzaj)
    {
        Zakladka<TTabWystaw>(*okno).btnNowaClick(nullptr);
        Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->setEditText("FIRMA");
        Zakladka<TTabWystaw>(*okno).CB_Kontrahenci->setEditText("KLIENT");
        Zakladka<TTabWystaw>(*okno).CB_Rodzaj->setCurrentIndex(
            Zakladka<TTabWystaw>(*okno).CB_Rodzaj->findText(QString::fromUtf8(rodzaj)));
        Zakladka<TTabAdministracja>(*okno).checkZapis->setChecked(true);
        Zakladka<TTabWystaw>(*okno).checkCzysc->setChecked(false);
        Zakladka<TTabWystaw>(*okno).ED_Wplacono2->setVisible(false);
        Zakladka<TTabWystaw>(*okno).ED_Kurs->setText("1");
        Zakladka<TTabWystaw>(*okno).PokazNumer(OperacjaNumeru::WyborRodzaju, false);
        okno->Engine->DB2->execSql("DELETE FROM POZYCJE");
        okno->Engine->DB2->execSql(
            "INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, "
            "BRUTTO, BRUTTO_JEDN) VALUES (1, 'Usługa', 1, '23', 'szt.', 100, 100, 23, 123, 123)");
        okno->Engine->pozycje->refresh();
        Zakladka<TTabWystaw>(*okno).suma_netto = 100;
        Zakladka<TTabWystaw>(*okno).suma_vat = 23;
        Zakladka<TTabWystaw>(*okno).suma_brutto = 123;
        Zakladka<TTabWystaw>(*okno).pozostalo = 123;
        boxes->clear();
        return Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text();
    }
    // The other workstation stores a document of that number and raises the counter past it.
    void innyZapisuje(const char* tabela, const char* kolumna, const QString& nr, const char* licznik)
    {
        inny->execSql(QStringLiteral("INSERT INTO %1 (%2, ID_SPRZEDAWCY, ID_KONTRAHENTA, UWAGI) "
                                     "VALUES (:N, 'FIRMA', 'KLIENT', 'inne stanowisko')")
                          .arg(tabela, kolumna),
                      {{"N", nr}});
        inny->execSql(QStringLiteral("UPDATE NUMERACJE SET %1 = %1 + 1 WHERE ID_NUMERACJI = 1").arg(licznik));
    }
    QVariant val(const QString& sql, const QVariantMap& p = {}) { return inny->selectValue(sql, p); }

    k7::db::Connection* db = nullptr;
    std::unique_ptr<k7::db::Connection> inny;
};

TEST_F(NumerZajety, ANumberTakenMeanwhileIsSavedUnderTheNextOneAndTheEditorFollows)
{
    struct Przypadek
    {
        const char* rodzaj;
        const char* tabela;
        const char* kolumna;
        const char* licznik;
        const char* sufiks;
    };
    const Przypadek przypadki[] = {{"faktura VAT", "FAKTURY", "NR_FAKTURY", "AKTUALNY_NUMER", ""},
                                   {"faktura zaliczkowa", "FAKTURY_ZAL", "NR_F_ZAL", "NRFAKTURYZAL", "/ZAL"}};
    const QString mmrrrr = QDate::currentDate().toString("/MM/yyyy");
    for (const Przypadek& p : przypadki) {
        const QString proponowany = nowy(p.rodzaj);
        ASSERT_EQ(proponowany, "5" + mmrrrr + p.sufiks);
        innyZapisuje(p.tabela, p.kolumna, proponowany, p.licznik);

        Zakladka<TTabWystaw>(*okno).btnZapiszClick(Zakladka<TTabWystaw>(*okno).btnZapisz);
        const QString zapisany = "6" + mmrrrr + p.sufiks;
        ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join('|').toStdString();
        EXPECT_EQ(boxes->messages()[0].caption, "Uwaga");
        EXPECT_EQ(boxes->messages()[0].text,
                  "Inne stanowisko zapisało w tej samej chwili dokument o numerze " + proponowany +
                      ". Ten dokument zapisano pod numerem " + zapisany + ".");
        EXPECT_EQ(val(QStringLiteral("SELECT UWAGI FROM %1 WHERE %2 = :N").arg(p.tabela, p.kolumna),
                      {{"N", proponowany}})
                      .toString(),
                  "inne stanowisko")
            << p.tabela << ": the other workstation's document is untouched";
        EXPECT_EQ(val(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N").arg(p.tabela, p.kolumna),
                      {{"N", zapisany}})
                      .toInt(),
                  1)
            << p.tabela;
        EXPECT_EQ(val(QStringLiteral("SELECT %1 FROM NUMERACJE").arg(p.licznik)).toInt(), 7) << p.tabela;
    }
    // The invoice editor shows the next number; the advance invoice (no next number) the stored one.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_NrFaktury->text(), "6" + mmrrrr + "/ZAL");
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE").toInt() +
                  val("SELECT COUNT(*) FROM WYST_POZYCJE_ZAL").toInt(),
              2);
}

TEST_F(NumerZajety, ANumberTypedBelowTheCounterStillAsksBeforeOverwriting)
{
    nowy("faktura VAT");
    Zakladka<TTabWystaw>(*okno).btnZapiszClick(Zakladka<TTabWystaw>(*okno).btnZapisz);
    ASSERT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join('|').toStdString();
    const QString mmrrrr = QDate::currentDate().toString("/MM/yyyy");
    // Another workstation saves 6 meanwhile; this one types the number 5 it stored itself.
    innyZapisuje("FAKTURY", "NR_FAKTURY", "6" + mmrrrr, "AKTUALNY_NUMER");
    nowy("faktura VAT");
    Zakladka<TTabWystaw>(*okno).ED_NrFaktury->setText("5" + mmrrrr);
    boxes->answer(k7::MessageButton::No);
    Zakladka<TTabWystaw>(*okno).btnZapiszClick(Zakladka<TTabWystaw>(*okno).btnZapisz);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].caption, "Pytanie");
    EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), 2);
    EXPECT_EQ(val("SELECT AKTUALNY_NUMER FROM NUMERACJE").toInt(), 7);
}

// The export and corrective editors of one workstation on the private server while another workstation
// (a second connection to the server) saves meanwhile.
class EdytoryNaSerwerze : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_THROW(serwer = std::make_unique<k7test::SerwerFirebird>());
        oknotest::kopiujBazy(folder);
        ASSERT_TRUE(QFile::copy(folder.filePath(PlikBazyGlownej), serwer->sciezka("Kalvento7.fdb")));
        k7::IniFile ini = oknotest::ustawienia(folder);
        const QString s = QStringLiteral("Connection");
        ini.writeBool(s, "ServerMode", true);
        ini.writeBool(s, "AutoConnect", true);
        ini.writeString(s, "Server", serwer->serwer());
        ini.writeString(s, "Database", serwer->sciezka("Kalvento7.fdb"));
        ini.writeString(s, "Username", "SYSDBA");
        ini.writeString(s, "Password", serwer->haslo());
        ini.writeInteger(s, "LockTimeout", 1);
        m_okno = std::make_unique<oknotest::Okno>();
        okno = m_okno->okno;
        okno->show();
        ASSERT_NE(okno->Engine, nullptr);
        ASSERT_TRUE(okno->Engine->DB->database().startsWith(serwer->serwer()));
        inny = std::make_unique<k7::db::Connection>(serwer->baza("Kalvento7.fdb"), "SYSDBA", serwer->haslo());
        ASSERT_NO_THROW(inny->open());
        inny->execSql("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', NRFAKTURYEXPO = 1, NRFAKTURYKOR = 1 "
                      "WHERE ID_NUMERACJI = 1");
        inny->execSql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, MIEJSCOWOSC, ID_NUMERACJI) VALUES ('FIRMA', "
                      "'Firma', 'Kraków', 1)");
        inny->execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('KLIENT', 'Klient GmbH')");
        for (k7::db::Table* t :
             {okno->Engine->Numeracje, okno->Engine->Sprzedawcy, okno->Engine->Kontrahenci})
            t->refresh();
        ASSERT_TRUE(okno->Engine->Numeracje->locate("ID_NUMERACJI", 1));
        boxes->clear();
    }
    void TearDown() override
    {
        inny.reset();
        m_okno.reset();
    }
    QVariant val(const QString& sql, const QVariantMap& p = {}) { return inny->selectValue(sql, p); }
    // The main editor's invoice of the working lines (200,00 + 46,00 VAT), kept after its save, under the
    // number proposed from the counter.
    TTabWystaw& fakturaWystaw()
    {
        TTabWystaw& w = Zakladka<TTabWystaw>(*okno);
        linieRobocze();
        w.checkCzysc->setChecked(false);
        w.ED_Kurs->setText("1");
        w.PokazNumer(OperacjaNumeru::WyborRodzaju, false);
        w.suma_netto = 200;
        w.suma_vat = 46;
        w.suma_brutto = w.pozostalo = 246;
        return w;
    }
    // The export editor open over the main editor's working lines.
    TForm_Faktury_Expo& eksport()
    {
        linieRobocze();
        TForm_Faktury_Expo& x = Zakladka<TTabWystaw>(*okno).FormaExpo();
        x.show();
        return x;
    }
    // The other desk stores export invoice nr (header of the given weight, one line "Towar B") or writes it
    // again, without raising this desk's counter.
    void innyZapisujeEksport(const QString& nr, const QString& waga)
    {
        inny->execSql("UPDATE OR INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, WAGA) "
                      "VALUES (:N, 'FIRMA', 'KLIENT', :W) MATCHING (NR_F_EXPO)",
                      {{"N", nr}, {"W", waga}});
        inny->execSql("UPDATE OR INSERT INTO WYST_POZYCJE_EXPO (NR_F_EXPO, LP, NAZWA) VALUES (:N, 1, "
                      "'Towar B') MATCHING (NR_F_EXPO, LP)",
                      {{"N", nr}});
    }
    // A stored export invoice as "weight:lp=name,...".
    QString eksportowa(const QString& nr)
    {
        return val("SELECT WAGA || ':' || (SELECT LIST(LP || '=' || NAZWA) FROM WYST_POZYCJE_EXPO p WHERE "
                   "p.NR_F_EXPO = h.NR_F_EXPO) FROM FAKTURY_EXPO h WHERE NR_F_EXPO = :N",
                   {{"N", nr}})
            .toString();
    }
    // Invoice 12/03/2024 of FIRMA to KLIENT, stored by the other desk and seen by this one.
    void fakturaMarcowa()
    {
        inny->execSql(
            "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
            "BRUTTO, DATA_WYST, LICZOD) VALUES ('12/03/2024', 'FIRMA', 'KLIENT', 0, 100, 23, 123, "
            "'2024-03-05', 'netto')");
        for (k7::db::Table* t : {okno->Engine->Numeracje, okno->Engine->Faktury})
            t->refresh();
    }
    // The stalled desk: its transaction holds the numbering row and never ends (until it is rolled back).
    void utknijNaNumeracji()
    {
        inny->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        inny->execSql("UPDATE NUMERACJE SET FORMAT = FORMAT WHERE ID_NUMERACJI = 1");
    }
    // A save meeting the stalled desk waits the timeout of the settings once and says so in Polish, with
    // what became of the work (by default: the document stays unsaved in its editor).
    void czekaTylkoLimit(
        const std::function<void()>& zapisz,
        const QString& skutek = QStringLiteral("Dokument nie został zapisany i pozostaje w "
                                               "edytorze; spróbuj zapisać go ponownie za chwilę."))
    {
        boxes->clear();
        QElapsedTimer czas;
        czas.start();
        zapisz();
        const int limit = okno->Engine->DB->lockTimeout();
        EXPECT_GE(czas.elapsed(), 500) << "it waited for the other desk";
        EXPECT_LT(czas.elapsed(), JednoCzekanie(limit)) << "once, for the timeout of the settings";
        EXPECT_EQ(boxes->texts(),
                  QStringList{QStringLiteral("Inne stanowisko zapisuje w tej chwili dokumenty i nie zakończyło "
                                             "zapisu w ciągu %1 s. ")
                                  .arg(limit) +
                              skutek});
    }
    // The main editor's document: lines in the working table, seller and buyer; its number as proposed.
    void linieRobocze()
    {
        TTabWystaw& w = Zakladka<TTabWystaw>(*okno);
        w.CB_Sprzedawcy->setEditText("FIRMA");
        w.CB_Kontrahenci->setEditText("KLIENT");
        w.flaga_wydruku = false;
        w.DateTimePicker1->setDate(QDate::currentDate());
        okno->Engine->DB2->execSql("DELETE FROM POZYCJE");
        for (const char* n : {"Śruba M8", "Nakrętka"})
            okno->Engine->DB2->execSql(
                "INSERT INTO POZYCJE (LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, "
                "BRUTTO, BRUTTO_JEDN) VALUES ((SELECT COUNT(*) + 1 FROM POZYCJE), :N, 2, '23', 'szt.', "
                "50, 100, 23, 123, 61.5)",
                {{"N", QString::fromUtf8(n)}});
        okno->Engine->pozycje->refresh();
    }
    // The other desk ends its transaction a moment later, while a statement of this desk waits for its
    // rows (from another thread: this one is inside the wait).
    std::thread zatwierdzaZaChwile()
    {
        return std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            inny->commit();
        });
    }
    k7test::ScriptedMessages boxes;
    std::unique_ptr<k7test::SerwerFirebird> serwer;
    std::unique_ptr<oknotest::Okno> m_okno;
    TForm_MainFaktury* okno = nullptr;
    std::unique_ptr<k7::db::Connection> inny;
};

const QString innySaveBox =
    QStringLiteral("Inne stanowisko zapisało w tej samej chwili dokument o numerze %1. "
                   "Ten dokument zapisano pod numerem %2.");

TEST_F(EdytoryNaSerwerze, AnExportNumberStoredByAnotherDeskMeanwhileIsSavedUnderTheNextOne)
{
    TForm_Faktury_Expo& x = eksport();
    const QString mmrrrr = QDate::currentDate().toString("/MM/yyyy");
    const QString proponowany = "1" + mmrrrr;
    ASSERT_EQ(x.DB_Numer->text(), proponowany);

    // Desk B stores export invoice 1 with its line and raises the counter.
    innyZapisujeEksport(proponowany, "B");
    inny->execSql("UPDATE NUMERACJE SET NRFAKTURYEXPO = NRFAKTURYEXPO + 1");

    x.DB_Waga->setText("A");
    x.btnZapisz->click();
    const QString nastepny = "2" + mmrrrr;
    EXPECT_EQ(boxes->texts(), QStringList{innySaveBox.arg(proponowany, nastepny)});
    EXPECT_FALSE(x.isVisible());
    EXPECT_EQ(x.DB_Numer->text(), nastepny) << "a print after the save shows the stored number";
    EXPECT_EQ(eksportowa(proponowany), "B:1=Towar B") << "desk B's header and lines are untouched";
    EXPECT_TRUE(
        val("SELECT ID_ODBIORCY FROM FAKTURY_EXPO WHERE NR_F_EXPO = :N", {{"N", proponowany}}).isNull());
    EXPECT_EQ(eksportowa(nastepny), "A:1=Śruba M8,2=Nakrętka");
    EXPECT_EQ(val("SELECT NRFAKTURYEXPO FROM NUMERACJE").toInt(), 3);
}

TEST_F(EdytoryNaSerwerze, ACorrectionNumberStoredByAnotherDeskMeanwhileIsSavedUnderTheNextOne)
{
    inny->execSql(
        "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
        "BRUTTO, DATA_WYST, LICZOD) VALUES ('12/03/2024', 'FIRMA', 'KLIENT', 0, 100, 23, 123, "
        "'2024-03-05', 'netto')");
    oknotest::WstawLinie(*inny, "WYST_POZYCJE", "NR_FAKTURY", "12/03/2024", 1, "Śruba M8", 10, 100);
    okno->Engine->Faktury->refresh();
    TForm_Faktury_Koryg& k = Korekty(*okno).FormaKorekty();
    ASSERT_TRUE(k.NowaFakturaKoryg("12/03/2024"));
    const QString mmrrrr = QDate::currentDate().toString("/MM/yyyy");
    const QString proponowany = "1" + mmrrrr + "/KOR";
    ASSERT_EQ(k.DB_Nr_f_koryg->text(), proponowany);
    k.ED_Przyczyna->setText("Zwrot");
    boxes->clear();

    // Desk B stores corrective invoice 1 of another invoice, with its line, and raises the counter (one of
    // the same invoice would change the state this correction was made from, and refuse it).
    inny->execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, PRZYCZ_KOR) VALUES (:N, '13/03/2024', "
                  "'B')",
                  {{"N", proponowany}});
    inny->execSql("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA) VALUES (:N, 1, 'Towar B')",
                  {{"N", proponowany}});
    inny->execSql("UPDATE NUMERACJE SET NRFAKTURYKOR = NRFAKTURYKOR + 1");

    EXPECT_TRUE(k.btnZapiszClick(k.btnZapisz));
    const QString nastepny = "2" + mmrrrr + "/KOR";
    EXPECT_EQ(boxes->texts(), QStringList{innySaveBox.arg(proponowany, nastepny)});
    EXPECT_EQ(k.numerZapisany(), nastepny);
    const auto korekta = [&](const QString& nr) {
        return val("SELECT PRZYCZ_KOR || ':' || (SELECT LIST(LP || '=' || NAZWA) FROM WYST_POZYCJE_KORYG p "
                   "WHERE p.NR_F_KORYG = h.NR_F_KORYG) FROM FAKTURY_KORYG h WHERE NR_F_KORYG = :N",
                   {{"N", nr}})
            .toString();
    };
    EXPECT_EQ(korekta(proponowany), "B:1=Towar B") << "desk B's header and lines are untouched";
    EXPECT_EQ(korekta(nastepny), "Zwrot:1=Śruba M8");
    EXPECT_EQ(val("SELECT NRFAKTURYKOR FROM NUMERACJE").toInt(), 3);
}

// A desk whose transaction hangs holding the numbering row (a client the server has not yet found dead):
// each save of this desk through that numbering (the main editor's, the export and the corrective
// editor's) waits the lock timeout of the settings once, says in Polish that another desk is saving and
// leaves its document unsaved in the editor; once the row is free the same save stores it.
TEST_F(EdytoryNaSerwerze, AStalledDeskHoldsEverySaveOfItsNumberingOnlyForTheLockTimeout)
{
    inny->execSql("UPDATE NUMERACJE SET AKTUALNY_NUMER = 5 WHERE ID_NUMERACJI = 1");
    inny->execSql(
        "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
        "BRUTTO, DATA_WYST, LICZOD) VALUES ('12/03/2024', 'FIRMA', 'KLIENT', 0, 100, 23, 123, "
        "'2024-03-05', 'netto')");
    oknotest::WstawLinie(*inny, "WYST_POZYCJE", "NR_FAKTURY", "12/03/2024", 1, "Śruba M8", 10, 100);
    okno->Engine->Numeracje->refresh();
    okno->Engine->Faktury->refresh();
    const QString mmrrrr = QDate::currentDate().toString("/MM/yyyy");

    // The three editors, each with its document.
    TTabWystaw& w = fakturaWystaw();
    Zakladka<TTabAdministracja>(*okno).checkZapis->setChecked(true);
    ASSERT_EQ(w.ED_NrFaktury->text(), "5" + mmrrrr);
    TForm_Faktury_Expo& x = w.FormaExpo();
    x.show();
    x.DB_Waga->setText("A");
    ASSERT_EQ(x.DB_Numer->text(), "1" + mmrrrr);
    TForm_Faktury_Koryg& k = Korekty(*okno).FormaKorekty();
    ASSERT_TRUE(k.NowaFakturaKoryg("12/03/2024"));
    k.ED_Przyczyna->setText("Zwrot");
    ASSERT_EQ(k.DB_Nr_f_koryg->text(), "1" + mmrrrr + "/KOR");

    struct Zapis
    {
        const char* edytor;
        std::function<void()> zapisz;
        const char* tabela;
        const char* kolumna;
        QString numer;
        std::function<bool()> otwarty; // the editor still holds the document
    };
    const std::vector<Zapis> zapisy{
        {"Wystaw", [&] { w.btnZapiszClick(w.btnZapisz); }, "FAKTURY", "NR_FAKTURY", "5" + mmrrrr,
         [&] { return w.ED_NrFaktury->text() == "5" + mmrrrr && okno->Engine->pozycje->recordCount() == 2; }},
        {"eksportowa", [&] { x.btnZapisz->click(); }, "FAKTURY_EXPO", "NR_F_EXPO", "1" + mmrrrr,
         [&] { return x.isVisible() && x.DB_Numer->text() == "1" + mmrrrr && x.DB_Waga->text() == "A"; }},
        {"korygująca", [&] { k.btnZapiszClick(k.btnZapisz); }, "FAKTURY_KORYG", "NR_F_KORYG",
         "1" + mmrrrr + "/KOR",
         [&] { return k.numerZapisany().isEmpty() && k.DB_Nr_f_koryg->text() == "1" + mmrrrr + "/KOR"; }},
    };

    // Two seconds: a wait lasts 2 to 3 s, two of them at least 4.
    okno->Engine->DB->setLockTimeout(2);
    utknijNaNumeracji();
    for (const Zapis& z : zapisy) {
        SCOPED_TRACE(z.edytor);
        czekaTylkoLimit(z.zapisz);
        EXPECT_TRUE(z.otwarty());
        EXPECT_EQ(val(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N").arg(z.tabela, z.kolumna),
                      {{"N", z.numer}})
                      .toInt(),
                  0);
    }

    // The stalled desk is gone: the same saves store each document under its number.
    inny->rollback();
    for (const Zapis& z : zapisy) {
        SCOPED_TRACE(z.edytor);
        boxes->clear();
        z.zapisz();
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
        EXPECT_EQ(val(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N").arg(z.tabela, z.kolumna),
                      {{"N", z.numer}})
                      .toInt(),
                  1);
    }
    EXPECT_EQ(
        val("SELECT AKTUALNY_NUMER || ':' || NRFAKTURYEXPO || ':' || NRFAKTURYKOR FROM NUMERACJE").toString(),
        "6:2:2");
}

// A desk of another numbering stalls in the middle of its save of the very number this desk's editor
// proposes (its header inserted, never committed): the save of the export editor, and of the main editor,
// waits for it the lock timeout once, not once for each try of the key, and says so; the number stays free
// of this desk's rows.
TEST_F(EdytoryNaSerwerze, AStalledSaveOfTheSameNumberHoldsTheEditorsOnlyForTheLockTimeout)
{
    // Two seconds: a wait lasts 2 to 3 s, two of them at least 4.
    okno->Engine->DB->setLockTimeout(2);
    {
        SCOPED_TRACE("eksportowa");
        TForm_Faktury_Expo& x = eksport();
        const QString proponowany = x.DB_Numer->text();
        x.DB_Waga->setText("A");
        inny->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        inny->execSql("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, WAGA) VALUES (:N, "
                      "'FIRMA', 'KLIENT', 'B')",
                      {{"N", proponowany}});
        czekaTylkoLimit([&] { x.btnZapisz->click(); });
        EXPECT_TRUE(x.isVisible() && x.DB_Numer->text() == proponowany && x.DB_Waga->text() == "A");
        inny->rollback();
        EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY_EXPO").toInt(), 0);
        EXPECT_EQ(val("SELECT NRFAKTURYEXPO FROM NUMERACJE").toInt(), 1);
        x.close();
    }
    {
        SCOPED_TRACE("Wystaw");
        TTabWystaw& w = fakturaWystaw();
        const QString proponowany = w.ED_NrFaktury->text();
        inny->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        inny->execSql("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ) VALUES (:N, "
                      "'FIRMA', 'KLIENT', 0)",
                      {{"N", proponowany}});
        czekaTylkoLimit([&] { w.btnZapiszClick(w.btnZapisz); });
        EXPECT_EQ(w.ED_NrFaktury->text(), proponowany);
        inny->rollback();
        EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), 0);
    }
}

// The counters raised by the dialogs (a cash receipt's, an accounting note's, a note of correction's) hold
// their saves no longer than the lock timeout either: with the numbering row held by a stalled desk each
// save waits once, says so in Polish, stores nothing and leaves what was typed in its dialog; once the row
// is free the same save stores it and its counter moves by one.
TEST_F(EdytoryNaSerwerze, AStalledDeskHoldsTheReceiptAndNoteCountersOnlyForTheLockTimeout)
{
    inny->execSql("UPDATE NUMERACJE SET NR_KP = 3, NR_NK = 4, NRNOTYKOR = 5 WHERE ID_NUMERACJI = 1");
    fakturaMarcowa();
    TForm_Engine_FireBird& e = *okno->Engine;
    ASSERT_TRUE(e.Faktury->locate("NR_FAKTURY", "12/03/2024"));
    const QString mmrrrr = QDate::currentDate().toString("/MM/yyyy");

    // The three dialogs, each with what the user typed.
    auto& dokumenty = dynamic_cast<PokojNotIKopert&>(*okno->Uslugi().dokumenty);
    auto kasa = std::make_unique<TDlg_Kasa>(*okno, dokumenty.WydrukKP(), okno);
    kasa->PrzygotujKP();
    kasa->show();
    kasa->ED_Wplata->setText("50");
    ASSERT_EQ(kasa->ED_Numer->text(), "3" + mmrrrr + "/KP");

    ASSERT_TRUE(e.Numeracje->locate("ID_NUMERACJI", 1));
    Tnotaksg& nk = NotaKsiegowaOkna(*okno);
    nk.show();
    QCoreApplication::processEvents();
    nk.ComboBox1->setEditText("FIRMA");
    nk.ComboBox2->setEditText("KLIENT");
    nk.DBMemo1->setPlainText("Obciążenie za transport");
    nk.ed_obciaza->setText("1500");
    const QString nrNoty = QString("4/%1").arg(QDate::currentDate().year());
    ASSERT_EQ(nk.ed_nr->text(), nrNoty);

    TForm_Nota& nota = Korekty(*okno).FormaNoty();
    ASSERT_TRUE(nota.btnNewClick("12/03/2024"));
    nota.show();
    nota.DBMemo2->setPlainText("Ilość 10 szt.");
    nota.DBMemo1->setPlainText("Ilość 12 szt.");
    ASSERT_EQ(nota.edt_Nr_noty->text(), "5" + mmrrrr);

    struct Zapis
    {
        const char* okno;
        std::function<void()> zapisz;
        const char* tabela;
        const char* kolumna;
        QString numer;
        const char* licznik;
        std::function<bool()> otwarty; // the dialog still holds what was typed
    };
    const std::vector<Zapis> zapisy{
        {"KP", [&] { kasa->btnZapisz->click(); }, "KP", "ID", "3" + mmrrrr + "/KP", "NR_KP",
         [&] { return kasa->isVisible() && kasa->ED_Wplata->text() == "50"; }},
        {"nota księgowa", [&] { nk.btnSave->click(); }, "NOTYKSG", "NR_NK", nrNoty, "NR_NK",
         [&] {
             return nk.isVisible() && nk.DBMemo1->toPlainText() == "Obciążenie za transport" &&
                    nk.ed_obciaza->text() == "1500";
         }},
        {"nota korygująca", [&] { nota.btnZapisz->click(); }, "FAKTURY_NOTY", "NR_NOTY", "5" + mmrrrr,
         "NRNOTYKOR",
         [&] {
             return nota.isVisible() && nota.DBMemo1->toPlainText() == "Ilość 12 szt." &&
                    nota.Nota().state() == k7::db::DataSetState::Insert;
         }},
    };
    const auto licznik = [&](const Zapis& z) {
        return val(QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = 1").arg(z.licznik)).toInt();
    };
    const auto zapisane = [&](const Zapis& z) {
        return val(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :N").arg(z.tabela, z.kolumna),
                   {{"N", z.numer}})
            .toInt();
    };
    std::vector<int> przed;
    for (const Zapis& z : zapisy)
        przed.push_back(licznik(z));

    utknijNaNumeracji();
    for (const Zapis& z : zapisy) {
        SCOPED_TRACE(z.okno);
        czekaTylkoLimit(z.zapisz);
        EXPECT_TRUE(z.otwarty());
        EXPECT_FALSE(e.DB->inTransaction());
    }
    inny->rollback();
    for (size_t i = 0; i < zapisy.size(); ++i) {
        SCOPED_TRACE(zapisy[i].okno);
        EXPECT_EQ(zapisane(zapisy[i]), 0);
        EXPECT_EQ(licznik(zapisy[i]), przed[i]);
    }

    // The stalled desk is gone: the same saves store each under its number.
    for (size_t i = 0; i < zapisy.size(); ++i) {
        const Zapis& z = zapisy[i];
        SCOPED_TRACE(z.okno);
        boxes->clear();
        z.zapisz();
        EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
        EXPECT_EQ(zapisane(z), 1);
        EXPECT_EQ(licznik(z), przed[i] + 1);
        EXPECT_FALSE(z.otwarty());
    }
}

// The counters changed outside a document's save wait for the stalled desk no longer either: the editor's
// counter arrow, a new note of correction (its number is taken at once), the counter recounted after
// invoices are deleted, and the reset of the counters for a new period. Each says in Polish what was not done
// and changes nothing; once the desk is gone, each goes through.
TEST_F(EdytoryNaSerwerze, CounterChangesOutsideASaveWaitOnlyTheLockTimeoutToo)
{
    inny->execSql("UPDATE NUMERACJE SET AKTUALNY_NUMER = 7, NRNOTYKOR = 5 WHERE ID_NUMERACJI = 1");
    fakturaMarcowa();
    TForm_Engine_FireBird& e = *okno->Engine;
    const QDate nowyRok(QDate::currentDate().year() + 1, 1, 2);
    TForm_Nota& nota = Korekty(*okno).FormaNoty();
    const auto licznik = [&](const char* k) {
        return val(QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = 1").arg(QLatin1String(k)))
            .toInt();
    };
    // The data layer refuses by OdmowaZapisu; the windows that run it show its text.
    const auto jakOkno = [](const std::function<void()>& f) {
        return [f] {
            try {
                f();
            } catch (const OdmowaZapisu& odmowa) {
                k7::messageBox(QStringLiteral("Uwaga"), odmowa.tekst, k7::MessageIcon::Warning,
                               k7::MessageButton::Ok);
            }
        };
    };
    bool rozpoczeta = true;
    std::optional<NowyLicznik> przeliczony;
    QStringList zresetowane;
    TTabWystaw& w = Zakladka<TTabWystaw>(*okno);
    w.CB_Sprzedawcy->setEditText("FIRMA");
    w.CB_SprzedawcyChange(w.CB_Sprzedawcy);
    utknijNaNumeracji();
    {
        SCOPED_TRACE("strzałka licznika");
        czekaTylkoLimit([&] { QTest::mouseClick(w.SpeedButton58, Qt::LeftButton); },
                        "Licznik numeracji nie został zmieniony; spróbuj ponownie za chwilę.");
    }
    {
        SCOPED_TRACE("nota korygująca");
        czekaTylkoLimit([&] { rozpoczeta = nota.btnNewClick("12/03/2024"); },
                        "Nowa nota nie została rozpoczęta; spróbuj ponownie za chwilę.");
        EXPECT_FALSE(rozpoczeta);
    }
    {
        SCOPED_TRACE("licznik po usunięciu");
        czekaTylkoLimit(jakOkno([&] { przeliczony = PrzeliczLicznikFaktur(e, "FIRMA", QDate(2024, 3, 9)); }),
                        "Dokumenty zostały usunięte, ale licznik numeracji nie został przeliczony; następny "
                        "numer zaproponuje zapis dokumentu.");
        EXPECT_FALSE(przeliczony);
    }
    {
        SCOPED_TRACE("nowy okres");
        czekaTylkoLimit(
            jakOkno([&] { zresetowane = ResetujLiczniki(e, nowyRok, false); }),
            "Liczniki numeracji nie zostały ustawione na nowy okres; spróbuj ponownie za chwilę.");
        EXPECT_TRUE(zresetowane.isEmpty());
    }
    EXPECT_FALSE(e.DB->inTransaction());
    inny->rollback();
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 7);
    EXPECT_EQ(licznik("NRNOTYKOR"), 5);

    // The desk is gone.
    boxes->clear();
    EXPECT_TRUE(nota.btnNewClick("12/03/2024"));
    EXPECT_EQ(nota.Nota().fieldByName("NR_NOTY")->asString(), "5" + QDate::currentDate().toString("/MM/yyyy"));
    nota.Nota().cancel();
    przeliczony = PrzeliczLicznikFaktur(e, "FIRMA", QDate(2024, 3, 9));
    ASSERT_TRUE(przeliczony);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), przeliczony->licznik);
    EXPECT_EQ(ResetujLiczniki(e, nowyRok, false),
              (QStringList{"AKTUALNY_NUMER", "NR_RRFUN", "NRFAKTURYWEW"}));
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 1);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
}

// A desk of another numbering (another seller with the same pattern) inserts the number the main editor is
// about to save and commits while the save's insert waits on its key: a number typed by hand is refused in
// Polish and stays in the editor with its lines; the proposal is saved under the next free number with
// the editor's own box. Never the engine's text; the other desk's document stays.
TEST_F(EdytoryNaSerwerze, ANumberAnotherDeskStoresDuringTheMainEditorsSaveIsRefusedOrRenumbered)
{
    inny->execSql("UPDATE NUMERACJE SET AKTUALNY_NUMER = 5 WHERE ID_NUMERACJI = 1");
    okno->Engine->Numeracje->refresh();
    const QString mmrrrr = QDate::currentDate().toString("/MM/yyyy");
    TTabWystaw& w = fakturaWystaw();
    ASSERT_EQ(w.ED_NrFaktury->text(), "5" + mmrrrr);

    struct Przypadek
    {
        const char* nazwa;
        QString numer;
        QString zapisany; // empty: refused
        QString box;
    };
    const Przypadek przypadki[] = {
        {"typed by hand", "9" + mmrrrr, QString(),
         "Inne stanowisko zapisało w międzyczasie dokument o numerze 9" + mmrrrr +
             ". Ten dokument nie został zapisany: zmień jego numer albo zapisz go ponownie, aby odpowiedzieć "
             "na pytanie o nadpisanie."},
        {"the proposal", "5" + mmrrrr, "6" + mmrrrr,
         "Inne stanowisko zapisało w tej samej chwili dokument o numerze 5" + mmrrrr +
             ". Ten dokument zapisano pod numerem 6" + mmrrrr + "."},
    };
    // The engine counts a lock timeout in whole seconds from a coarse clock: one of a second may end
    // before the other desk's commit, and the key wait then ends as a key violation of its own.
    okno->Engine->DB->setLockTimeout(5);
    const QString baza = serwer->baza("Kalvento7.fdb"), haslo = serwer->haslo();
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        w.ED_NrFaktury->setText(p.numer);
        // The other desk inserts the number and commits 300 ms later, within this desk's lock timeout.
        std::atomic<bool> wstawiony{false};
        std::string blad;
        std::thread drugi([&] {
            try {
                k7::db::Connection inne(baza, "SYSDBA", haslo);
                inne.open();
                inne.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
                inne.execSql("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO) VALUES "
                             "(:N, 'FIRMA', 'KLIENT', 7)",
                             {{"N", p.numer}});
                wstawiony = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                inne.commit();
            } catch (const std::exception& e) {
                blad = e.what();
                wstawiony = true;
            }
        });
        while (!wstawiony)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        boxes->clear();
        const int ponowienia = w.ponowienia_zapisu;
        w.btnZapiszClick(w.btnZapisz);
        drugi.join();
        ASSERT_EQ(blad, "");
        EXPECT_EQ(boxes->texts(), QStringList{p.box});
        EXPECT_EQ(w.ponowienia_zapisu, ponowienia + 1) << "the key met made the save run again, once";
        EXPECT_EQ(val("SELECT NETTO FROM FAKTURY WHERE NR_FAKTURY = :N", {{"N", p.numer}}).toDouble(), 7)
            << "the other desk's document stays";
        if (p.zapisany.isEmpty()) {
            EXPECT_EQ(w.ED_NrFaktury->text(), p.numer);
            EXPECT_EQ(okno->Engine->pozycje->recordCount(), 2);
            EXPECT_EQ(val("SELECT AKTUALNY_NUMER FROM NUMERACJE").toInt(), 5);
        } else {
            EXPECT_EQ(w.ED_NrFaktury->text(), p.zapisany);
            EXPECT_EQ(val("SELECT NETTO FROM FAKTURY WHERE NR_FAKTURY = :N", {{"N", p.zapisany}}).toDouble(),
                      200);
            EXPECT_EQ(
                val("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = :N", {{"N", p.zapisany}}).toInt(),
                2);
            EXPECT_EQ(val("SELECT AKTUALNY_NUMER FROM NUMERACJE").toInt(), 7);
        }
    }
}

// A message service that lets another desk act while a question is open, before it is answered.
class PytanieZeZdarzeniem : public k7::ScriptedMessageService
{
public:
    std::function<void()> przyPytaniu;
    k7::MessageButton message(const QString& caption, const QString& text, k7::MessageIcon icon,
                              k7::MessageButtons buttons, k7::MessageButton defaultButton) override
    {
        if (caption == "Pytanie" && przyPytaniu)
            std::exchange(przyPytaniu, nullptr)();
        return ScriptedMessageService::message(caption, text, icon, buttons, defaultButton);
    }
};

// Desk B stores an export invoice under the number this desk typed by hand: the save asks, and desk B deletes
// it and issues another under its number while the question is open; "Tak" then writes nothing over the
// newcomer, names it and keeps the window. Saved again, "Tak" to the document stored when asked writes over
// that very one, and the counter stands past the typed number. (A save never asked, as the number was free
// when checked, is refused with the editor's own text: the repository's tests.)
TEST_F(EdytoryNaSerwerze, AnExportInvoiceIsWrittenOverOnlyWhileItsNumberHoldsTheDocumentAskedAbout)
{
    TForm_Faktury_Expo& x = eksport();
    const QString mmrrrr = QDate::currentDate().toString("/MM/yyyy");
    const QString wpisany = "7" + mmrrrr;
    x.DB_Numer->setText(wpisany);
    x.DB_Waga->setText("A");
    const auto zapisany = [&] { return eksportowa(wpisany); };
    // Desk B (another numbering, or a number typed there too) stores it without raising this counter.
    innyZapisujeEksport(wpisany, "B");
    // The question, which goes on to name the stored invoice.
    const QString pytanie = "Faktura o podanym numerze już istnieje w zbiorze faktur. Czy chcesz nadpisać "
                            "istniejący dokument ?\n\nIstniejący dokument: kontrahent ";
    const QString odmowa = "Dokument nr " + wpisany +
                           " został usunięty na innym stanowisku, a jego numer ma teraz inny dokument.";

    PytanieZeZdarzeniem pytania;
    k7::MessageService* poprzedni = k7::MessageService::install(&pytania);
    pytania.answer(k7::MessageButton::Yes);
    pytania.przyPytaniu = [&] {
        inny->execSql("DELETE FROM WYST_POZYCJE_EXPO WHERE NR_F_EXPO = :N", {{"N", wpisany}});
        inny->execSql("DELETE FROM FAKTURY_EXPO WHERE NR_F_EXPO = :N", {{"N", wpisany}});
        innyZapisujeEksport(wpisany, "B2");
    };
    x.btnZapisz->click();
    ASSERT_EQ(pytania.texts().size(), 2) << pytania.texts().join(" | ").toStdString();
    EXPECT_TRUE(pytania.texts()[0].startsWith(pytanie)) << pytania.texts()[0].toStdString();
    EXPECT_TRUE(pytania.texts()[1].startsWith(odmowa)) << pytania.texts()[1].toStdString();
    EXPECT_TRUE(x.isVisible());
    EXPECT_EQ(zapisany(), "B2:1=Towar B") << "the document issued while the question was open is kept";

    pytania.clear();
    pytania.answer(k7::MessageButton::Yes);
    x.btnZapisz->click();
    ASSERT_EQ(pytania.texts().size(), 1);
    EXPECT_TRUE(pytania.texts()[0].startsWith(pytanie)) << pytania.texts()[0].toStdString();
    EXPECT_FALSE(x.isVisible());
    EXPECT_EQ(zapisany(), "A:1=Śruba M8,2=Nakrętka") << "the document asked about is written over";
    k7::MessageService::install(poprzedni);
    EXPECT_EQ(val("SELECT NRFAKTURYEXPO FROM NUMERACJE").toInt(), 8) << "past the highest number stored";
    x.show();
    EXPECT_EQ(x.DB_Numer->text(), "8" + mmrrrr);
}

// Two desks correct one invoice at the same moment: the other desk's correction is in the middle of its save
// (its transaction has given it its place and holds the invoice) when this desk's corrective editor saves.
// This save waits for it and takes the next place: the order of corrections is 1, 2, never 1 twice. The
// other desk's correction leaves the lines as they were, so this one still corrects the state it read (one
// that changed them is refused: the races' test).
TEST_F(EdytoryNaSerwerze, TwoDesksCorrectingOneInvoiceAtOnceTakePlacesOneAndTwo)
{
    fakturaMarcowa();
    oknotest::WstawLinie(*inny, "WYST_POZYCJE", "NR_FAKTURY", "12/03/2024", 1, "Śruba M8", 10, 100);
    TForm_Faktury_Koryg& k = Korekty(*okno).FormaKorekty();
    ASSERT_TRUE(k.NowaFakturaKoryg("12/03/2024"));
    k.ED_Przyczyna->setText("Zwrot");
    boxes->clear();

    // Desk B's save of its correction, through the same write path, not yet committed.
    inny->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
    inny->execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, PRZYCZ_KOR) VALUES ('B/KOR', "
                  "'12/03/2024', 'B')");
    oknotest::WstawLinie(*inny, "WYST_POZYCJE_KORYG", "NR_F_KORYG", "B/KOR", 1, "Śruba M8", 10, 100);
    Dokument b;
    b.rodzina = Rodzina::Korygujaca;
    b.naglowek.numer = "B/KOR";
    RepozytoriumDokumentow(*inny).ZapiszKorekte(b);

    std::thread b_konczy = zatwierdzaZaChwile();
    const bool zapisana = k.btnZapiszClick(k.btnZapisz);
    b_konczy.join();
    EXPECT_TRUE(zapisana);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
    EXPECT_EQ(val("SELECT LIST(KOLEJNOSC, ',') FROM (SELECT KOLEJNOSC FROM FAKTURY_KORYG WHERE NR_FAKTURY = "
                  "'12/03/2024' ORDER BY KOLEJNOSC)")
                  .toString(),
              "1,2");
    EXPECT_EQ(val("SELECT KOLEJNOSC FROM FAKTURY_KORYG WHERE NR_F_KORYG = :N", {{"N", k.numerZapisany()}})
                  .toInt(),
              2)
        << "this desk's correction comes after the one stored first";
}

// A row another desk deletes while this desk's save waits for it ("cannot update erased record", told by
// the engine's codes): the box names the document, says nothing was saved and what to do, never the
// generic words of a database failure. The receipt dialog re-saves receipt 1 while desk B deletes it.
TEST_F(EdytoryNaSerwerze, ARowAnotherDeskDeletesDuringTheSaveIsToldNamingTheDocument)
{
    fakturaMarcowa();
    inny->execSql("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES ('1/03/2024/KP', '12/03/2024', 23, "
                  "'2024-03-07')");
    TForm_Engine_FireBird& e = *okno->Engine;
    ASSERT_TRUE(e.Faktury->locate("NR_FAKTURY", "12/03/2024"));
    auto& dokumenty = dynamic_cast<PokojNotIKopert&>(*okno->Uslugi().dokumenty);
    auto kasa = std::make_unique<TDlg_Kasa>(*okno, dokumenty.WydrukKP(), okno);
    kasa->PrzygotujKP();
    kasa->show();
    kasa->ED_Numer->setText("1/03/2024/KP");
    kasa->ED_Wplata->setText("50");
    boxes->clear();
    boxes->answer(k7::MessageButton::Yes); // replace the stored receipt

    inny->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
    inny->execSql("DELETE FROM KP WHERE ID = '1/03/2024/KP'");
    std::thread b_konczy = zatwierdzaZaChwile();
    kasa->btnZapisz->click();
    b_konczy.join();
    EXPECT_EQ(boxes->texts(),
              (QStringList{"Przelewm KP o podanym numerze już istnieje, czy chcesz zastąpić?",
                           "Inne stanowisko zmieniło lub usunęło w międzyczasie dokument KP 1/03/2024/KP albo "
                           "dokument z nim powiązany. Dokument nie został zapisany i pozostaje w edytorze; "
                           "odśwież dane i zapisz go ponownie."}))
        << boxes->texts().join('|').toStdString();
    EXPECT_TRUE(kasa->isVisible() && kasa->ED_Wplata->text() == "50") << "what was typed stays";
    EXPECT_EQ(val("SELECT COUNT(*) FROM KP").toInt(), 0) << "nothing written over the deletion";
}

// A receipt's deletion and the renewal of its invoice's chain are one transaction: a stalled desk holding
// the receipt, or holding the invoice that the renewal writes, holds the deletion for the lock timeout
// only; the box names the receipt and says it was not deleted, and the receipt is still there (its
// deletion undone with the renewal that failed). Once the desk is gone the deletion goes through and the
// invoice's paid mark follows.
TEST_F(EdytoryNaSerwerze, AReceiptsDeletionAndItsChainsRenewalCommitTogether)
{
    // Invoice 12/03/2024 (123,00) with two receipts of it in full, marked unpaid: with either receipt
    // deleted nothing is due, and the renewal marks it paid.
    fakturaMarcowa();
    inny->execSql("UPDATE FAKTURY SET ZAPLACONA = 1 WHERE NR_FAKTURY = '12/03/2024'");
    for (const char* kp : {"1/03/2024/KP", "2/03/2024/KP"})
        inny->execSql("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA) VALUES (:ID, '12/03/2024', 123, '2024-03-07')",
                      {{"ID", QString::fromLatin1(kp)}});
    TTabFaktury& rejestr = Zakladka<TTabFaktury>(*okno);
    okno->PageControl1->setCurrentIndex(1);
    rejestr.pgcFaktury->setCurrentIndex(7);
    if (okno->AktPodzakladka != 7)
        rejestr.pgcFakturyChange(rejestr.pgcFaktury);
    rejestr.chkFiltry1->setChecked(false);
    rejestr.FiltrujKP();
    k7::db::Query& lista = *okno->Engine->Q_KP;
    const auto usun = [&] {
        ASSERT_TRUE(lista.locate("ID", "1/03/2024/KP"));
        boxes->clear();
        boxes->answer(k7::MessageButton::Yes);
        rejestr.btnNav05Click(rejestr.btnNav05);
    };
    const char* const utkniecia[] = {"UPDATE KP SET KWOTA = KWOTA WHERE ID = '1/03/2024/KP'",
                                     "UPDATE FAKTURY SET NETTO = NETTO WHERE NR_FAKTURY = '12/03/2024'"};
    for (const char* utkniecie : utkniecia) {
        SCOPED_TRACE(utkniecie);
        inny->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        inny->execSql(QString::fromLatin1(utkniecie));
        QElapsedTimer czas;
        czas.start();
        usun();
        EXPECT_LT(czas.elapsed(), JednoCzekanie(1)) << "once, for the timeout of the settings";
        EXPECT_EQ(boxes->texts(),
                  (QStringList{"Czy na pewno usunąć wybraną pozycję ?",
                               "Inne stanowisko zapisuje w tej chwili dokumenty i nie zakończyło zapisu w ciągu "
                               "1 s. Dowód wpłaty KP 1/03/2024/KP nie został usunięty; spróbuj ponownie za "
                               "chwilę."}));
        inny->rollback();
        EXPECT_EQ(val("SELECT COUNT(*) FROM KP WHERE ID = '1/03/2024/KP'").toInt(), 1);
        EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY").toInt(), 1);
        EXPECT_TRUE(lista.locate("ID", "1/03/2024/KP")) << "the list still shows it";
    }

    usun();
    EXPECT_EQ(boxes->texts(), QStringList{"Czy na pewno usunąć wybraną pozycję ?"});
    EXPECT_EQ(val("SELECT LIST(ID) FROM KP").toString(), "2/03/2024/KP");
    EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY").toInt(), 0) << "paid: nothing is due";
    EXPECT_FALSE(lista.locate("ID", "1/03/2024/KP"));
}

// The editor's "+" against another desk's save of an invoice numbered from the counter the editor shows, each
// order many rounds: the arrow first with the save a moment later, the save holding the numbering row while
// the arrow waits for it, the save committed before the arrow. The step stands only over the counter the
// editor showed; otherwise it is refused with a box and the editor shows the stored counter. After every
// round the counter has not gone back, gives no stored number again, and every save stands.
TEST_F(EdytoryNaSerwerze, TheEditorsCounterArrowAgainstASaveOnAnotherDeskNeverStoresAStaleCounter)
{
    TTabWystaw& w = Zakladka<TTabWystaw>(*okno);
    w.CB_Sprzedawcy->setEditText("FIRMA");
    w.CB_SprzedawcyChange(w.CB_Sprzedawcy);
    // The arrow waits for the save holding the row to its end, however slow the machine.
    okno->Engine->DB->setLockTimeout(30);
    const QString wzor = QStringLiteral("#N/#MM/#YYYY");
    const QDate dzis = w.DateTimePicker1->date();
    k7::db::Table& N = *okno->Engine->Numeracje;
    const auto licznik = [&] {
        return val("SELECT AKTUALNY_NUMER FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt();
    };
    // The other desk's invoice of one line, as its editor hands it to the save.
    const auto faktura = [&](const QString& nr) {
        Dokument d;
        d.naglowek.numer = nr;
        d.naglowek.idSprzedawcy = QStringLiteral("FIRMA");
        d.naglowek.idKontrahenta = QStringLiteral("KLIENT");
        d.naglowek.dataWystawienia = d.naglowek.dataSprzedazy = d.naglowek.dataPlatnosci = dzis;
        d.naglowek.liczOd = QStringLiteral("netto");
        d.naglowek.waluta = QStringLiteral("zł");
        d.naglowek.kurs = 1;
        PozycjaDokumentu p;
        p.lp = 1;
        p.nazwa = QStringLiteral("Usługa");
        p.ilosc = 1;
        p.vat = QStringLiteral("23");
        p.netto = p.nettoJedn = 100;
        p.kwotaVat = 23;
        p.brutto = 123;
        d.pozycje = {p};
        UstawSumyDokumentu(d);
        return d;
    };
    enum Kolejnosc { StrzalkaPierwsza, ZapisTrzymaWiersz, ZapisPrzedStrzalka };
    constexpr int Rundy = 30;
    int zrobione = 0, odmowy = 0;
    int poprzedni = licznik();
    for (int runda = 0; runda < 3 * Rundy; ++runda) {
        const Kolejnosc k = Kolejnosc(runda % 3);
        SCOPED_TRACE(QStringLiteral("round %1, order %2").arg(runda).arg(int(k)).toStdString());
        // The editor shows the counter as it reads it when its tab is shown.
        N.refresh();
        ASSERT_TRUE(N.locate("ID_NUMERACJI", 1));
        w.PokazNumer(OperacjaNumeru::ZmianaLicznika, true);
        const int przeczytany = N.fieldByName("AKTUALNY_NUMER")->asInteger();
        ASSERT_EQ(przeczytany, licznik());
        // The other desk: its connection open before the round starts, its save numbered from the same
        // counter.
        std::promise<void> gotowy, start, trzyma;
        std::future<QString> zapis = std::async(std::launch::async, [&, k, przeczytany]() -> QString {
            k7::db::Connection c(serwer->baza("Kalvento7.fdb"), "SYSDBA", serwer->haslo());
            try {
                c.open();
                c.setLockTimeout(10);
                gotowy.set_value();
                start.get_future().wait();
                if (k == StrzalkaPierwsza)
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(QRandomGenerator::global()->bounded(0, 15)));
                ZapisEdytora z;
                z.idNumeracji = 1;
                z.licznik = QStringLiteral("AKTUALNY_NUMER");
                z.format = wzor;
                z.data = dzis;
                z.widziane.insert(z.licznik, przeczytany);
                bool zatrzymany = false;
                z.sprawdz = [&](RepozytoriumDokumentow&) {
                    // Once, though a retried transaction runs its checks again.
                    if (k != ZapisTrzymaWiersz || std::exchange(zatrzymany, true))
                        return;
                    trzyma.set_value();
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                };
                z.dokument = faktura(numer_faktury(przeczytany, dzis, wzor));
                const WynikZapisuEdytora w = ZapiszDokumentEdytora(c, z);
                if (w.blad)
                    std::rethrow_exception(w.blad);
                return w.odmowa;
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
        });
        ASSERT_EQ(gotowy.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
        boxes->clear();
        start.set_value();
        if (k == ZapisTrzymaWiersz)
            ASSERT_EQ(trzyma.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
        else if (k == ZapisPrzedStrzalka)
            zapis.wait();
        QTest::mouseClick(w.SpeedButton58, Qt::LeftButton);
        EXPECT_EQ(zapis.get(), QString()) << "the save stands";

        const int teraz = licznik();
        EXPECT_GE(teraz, poprzedni) << "the counter went back";
        const NajwyzszyNumer najwyzszy =
            NajwyzszyZapisanyNumer(*inny, QStringLiteral("AKTUALNY_NUMER"), wzor, dzis);
        EXPECT_GT(teraz, najwyzszy.licznik)
            << "the counter would give " << najwyzszy.numer.toStdString() << " again";
        EXPECT_EQ(val("SELECT COUNT(*) FROM FAKTURY").toInt(), runda + 1);
        const QString odmowa =
            QStringLiteral("Licznik numeracji został w tym czasie zmieniony na innym stanowisku "
                           "(było %1, jest %2), więc nie został zmieniony. Pokazany jest numer "
                           "z zapisanego licznika.")
                .arg(przeczytany)
                .arg(przeczytany + 1);
        if (boxes->texts().contains(odmowa)) {
            ++odmowy;
            EXPECT_EQ(boxes->texts().size(), 1) << boxes->texts().join('|').toStdString();
            EXPECT_EQ(teraz, przeczytany + 1) << "only the save raised it";
            EXPECT_EQ(w.ED_NrFaktury->text(), numer_faktury(teraz, dzis, wzor))
                << "the editor shows what is stored";
        } else {
            // Stepped over the value shown, then the save renumbered past it: both moved the counter.
            ++zrobione;
            EXPECT_EQ(k, StrzalkaPierwsza) << boxes->texts().join('|').toStdString();
            EXPECT_EQ(teraz, przeczytany + 2);
            for (const QString& t : boxes->texts())
                EXPECT_TRUE(t.startsWith(QStringLiteral("Numer ") +
                                         numer_faktury(przeczytany + 1, dzis, wzor) +
                                         QStringLiteral(" jest już zajęty")))
                    << t.toStdString();
        }
        poprzedni = teraz;
        if (HasFailure())
            break;
    }
    // Both outcomes were met: the race was run, not decided by its setup.
    EXPECT_GT(zrobione, 0);
    EXPECT_GE(odmowy, 2 * Rundy);
    std::printf("editor's arrow against a save: %d stepped / %d refused\n", zrobione, odmowy);
}

} // namespace
