#include "import_fixture.h"

#include "data/Naleznosc.h"
#include "data/OdnowaLancucha.h"
#include "data/RepozytoriumDokumentow.h"

#include "platform/dataset/EngineFailure.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/system/SingleInstance.h"
#include "platform/widgets/MessageService.h"
#include "support/ProgramFolder.h"

#include <QElapsedTimer>
#include <QStringDecoder>

#include <QSqlRecord>

using namespace k7test;

namespace {

// An old version-5 installation: named tables in the case mixes found on old disks.
void StareDane(const QString& folder, bool bezPozycjiDla2 = false)
{
    auto f = [&](const char* n) { return QDir(folder).filePath(QString::fromLatin1(n)); };
    px::write(f("Numeracje.db"),
              {px::S("Id_numeracji"), px::A("Format", 30), px::L("Aktualny_numer"), px::L("NR_NK"),
               px::L("NrFakturyExpo")},
              {{7, "#N/#YYYY", 15, QVariant(), QVariant()}});
    px::write(f("SPRZEDAWCY.DB"), {px::S("Nr"), px::A("Id", 30), px::A("Firma", 60), px::S("Id_numeracji")},
              {{1, "FIRMA1", "Pierwsza Sp. z o.o.", 7}, {2, "FIRMA2", "Druga", 9}});
    px::write(f("kontrahenci.DB"),
              {px::L("Nr"), px::A("Id", 30), px::A("Firma", 60), px::S("Usuniety"), px::A("NR_REJ", 20)},
              {{10, "KOWALSKI", "Jan Kowalski", 1, "WA 12345"},
               {11, "NOWAK", "Żaneta Nowak", QVariant(), QVariant()}},
              {px::Level::V50, 0});
    QList<QList<QVariant>> faktury = {
        // Nr, Nr_sprzed, Nr_kontr, Data_wyst, Netto, Zaplacona, Pozostalo
        {"1/2003", 1, 10, QDate(2003, 1, 5), 100.0, true, 50.0},
        {"2/2003", 2, 11, QDate(2003, 1, 6), 200.0, false, 0.0},
        {"3/2003", 1, 99, QDate(2003, 1, 7), 300.0, false, 120.0},
    };
    px::write(f("WYST_FAKTURY.DB"),
              {px::A("Nr", 25), px::S("Nr_sprzed"), px::L("Nr_kontr"), px::D("Data_wyst"), px::N("Netto"),
               px::B("Zaplacona"), px::N("Pozostalo")},
              faktury, {px::Level::V40, 1});
    QList<QList<QVariant>> pozycje = {
        {"1/2003", 1, "Śruba", 2.0, 50.0, true},
        {"1/2003", 2, "Nakrętka", 1.0, 0.5, false},
        {"3/2003", 1, "Usługa", 1.0, 300.0, QVariant()},
    };
    if (!bezPozycjiDla2)
        pozycje << QList<QVariant>{"2/2003", 1, "Towar", 4.0, 50.0, false};
    px::write(f("WYST_POZYCJE.DB"),
              {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Nazwa", 60), px::N("Ilosc"), px::N("Netto"),
               px::B("Wydano")},
              pozycje, {px::Level::V30, 0});
    px::write(f("wyst_faktury_kor.db"), {px::A("Nr", 25), px::A("Nr_fak_kor", 40), px::N("Netto")},
              {{"K1/2003", "1/2003, 05.01.2003", -10.0},
               {"K2/2003", ",", -5.0},
               {"K3/2003", "bez przecinka", 1.0}});
    px::write(f("Wyst_Pozycje_Kor.db"), {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Nazwa", 60)},
              {{"K1/2003", 1, "Korekta śruby"}, {"K3/2003", 1, "Korekta"}});
}

TEST(ImportWords, CountTexts)
{
    const struct
    {
        int n;
        const char* t;
    } cases[] = {{1, "1 rekord"},     {2, "2 rekordy"},      {4, "4 rekordy"},
                 {0, "0 rekordów"},   {5, "5 rekordów"},     {12, "12 rekordów"},
                 {22, "22 rekordów"}, {100, "100 rekordów"}, {-3, "-3 rekordów"}};
    for (const auto& c : cases)
        EXPECT_EQ(LiczbaRekordow(c.n), QString::fromUtf8(c.t)) << c.n;
    EXPECT_EQ(TabelaPozycji(QStringLiteral("FAKTURY")), QStringLiteral("WYST_POZYCJE"));
    EXPECT_EQ(TabelaPozycji(QStringLiteral("FAKTURY_KORYG")), QStringLiteral("WYST_POZYCJE_KORYG"));
    EXPECT_EQ(KolumnaKlucza(QStringLiteral("FAKTURY_KORYG")), QStringLiteral("NR_F_KORYG"));
    EXPECT_EQ(KolumnaKlucza(QStringLiteral("FAKTURY")), QStringLiteral("NR_FAKTURY"));
}

TEST_F(ImportTest, WholeOldDatabaseWithTheConversionsAndReport)
{
    StareDane(stary());
    TParametryImportu p = parametry();
    TRaportImportu raport;
    boxes->answer(k7::MessageButton::Yes);
    UruchomImport(p, raport);
    const QStringList r = raport.Linie();
    const QString tekst = r.join(QLatin1Char('\n'));
    // The new database holds the schema's own numbering row: the question came, and was answered yes. The
    // rate tables the import stores from the lines restate two invoices whose headers the old program kept
    // otherwise, and the correction restated from its lines: the second box tells it.
    ASSERT_EQ(boxes->messages().size(), 2) << tekst.toStdString() << boxes->texts().join('\n').toStdString();
    EXPECT_TRUE(boxes->messages()[1].text.contains(QStringLiteral("Liczba dokumentów: 3.")))
        << boxes->messages()[1].text.toStdString();
    EXPECT_EQ(boxes->messages()[0].caption, QStringLiteral("Zapytanie!"));
    // Replacing every row is no Enter's default.
    EXPECT_EQ(boxes->messages()[0].defaultButton, k7::MessageButton::No);
    // The correction refused as a bad entry is not stored: no plain success.
    EXPECT_EQ(r.last(), QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!"))
        << tekst.toStdString();
    EXPECT_TRUE(p.staryFolder.endsWith(QLatin1Char('/')));

    // Invoices: seller and contractor looked up by their old numbers, the paid flag, currency, rate.
    const auto f = wiersze(QStringLiteral("SELECT NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, ZAPLACONA, "
                                          "WALUTA, KURS, DATA_WYST, NETTO FROM FAKTURY "
                                          "ORDER BY NR_FAKTURY"));
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0][1].toString(), QStringLiteral("FIRMA1"));
    EXPECT_EQ(f[0][2].toString(), QStringLiteral("KOWALSKI"));
    EXPECT_EQ(f[0][3].toInt(), 0); // old paid flag set
    EXPECT_EQ(f[1][3].toInt(), 0); // nothing left to pay
    EXPECT_EQ(f[2][3].toInt(), 1); // amount outstanding
    EXPECT_EQ(f[0][4].toString(), QStringLiteral("zł"));
    EXPECT_DOUBLE_EQ(f[0][5].toDouble(), 1.0);
    EXPECT_EQ(f[0][6].toDate(), QDate(2003, 1, 5));
    EXPECT_DOUBLE_EQ(f[2][7].toDouble(), 300.0);
    EXPECT_EQ(f[1][2].toString(), QStringLiteral("NOWAK"));
    // Contractor number 99 does not exist: reported, not replaced by some other contractor.
    EXPECT_TRUE(f[2][2].isNull());
    EXPECT_TRUE(r.contains(QStringLiteral("\tNie znaleziono kontrahenta o numerze: 99, Paradox RecNo: 3")))
        << tekst.toStdString();

    // Lines: the issued flag from the old logical field, names in Polish.
    const auto l = wiersze(
        QStringLiteral("SELECT NR_FAKTURY, LP, NAZWA, WYDANO FROM WYST_POZYCJE ORDER BY NR_FAKTURY, LP"));
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0][2].toString(), QStringLiteral("Śruba"));
    EXPECT_EQ(l[0][3].toInt(), 1);
    EXPECT_EQ(l[1][3].toInt(), 0);
    EXPECT_EQ(l[3][3].toInt(), 1); // an empty old flag is no "False"
    // Each imported invoice's rate table is stored, as a save stores it, for the registers and the book.
    const auto st = wiersze(QStringLiteral("SELECT NR_DOKUMENTU, NETTO, KWOTAVAT FROM STAWKI_DOKUMENTU WHERE "
                                           "RODZINA = 0 ORDER BY NR_DOKUMENTU"));
    ASSERT_EQ(st.size(), 3);
    EXPECT_EQ(st[0][0].toString(), QStringLiteral("1/2003"));
    EXPECT_DOUBLE_EQ(st[0][1].toDouble(), 50.5);
    EXPECT_DOUBLE_EQ(st[2][1].toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(st[2][2].toDouble(), 0.0); // no rate came over: no tax

    // Corrective invoices: the corrected number before the comma; "," alone is refused.
    const auto k =
        wiersze(QStringLiteral("SELECT NR_F_KORYG, NR_FAKTURY FROM FAKTURY_KORYG ORDER BY NR_F_KORYG"));
    ASSERT_EQ(k.size(), 2);
    EXPECT_EQ(k[0][1].toString(), QStringLiteral("1/2003"));
    EXPECT_EQ(k[1][0].toString(), QStringLiteral("K3/2003"));
    EXPECT_EQ(k[1][1].toString(), QString());
    EXPECT_TRUE(r.contains(QStringLiteral(
        "\t1. Błędny wpis rekordu: ',' w kolumnie: \"NR_FAKTURY\" = \"Nr_fak_kor\" o RecNo: 2")))
        << tekst.toStdString();
    const auto kp =
        wiersze(QStringLiteral("SELECT NR_F_KORYG, NR_FAKTURY, NAZWA FROM WYST_POZYCJE_KORYG ORDER BY 1"));
    ASSERT_EQ(kp.size(), 2);
    EXPECT_EQ(kp[0][1].toString(), QStringLiteral("1/2003"));

    // Contractors: hidden flag copied, empty one 0; sellers keep their numbering.
    const auto kon =
        wiersze(QStringLiteral("SELECT IDENT, USUNIETY, NR_REJ, FIRMA FROM KONTRAHENCI ORDER BY IDENT"));
    ASSERT_EQ(kon.size(), 2);
    EXPECT_EQ(kon[0][1].toInt(), 1);
    EXPECT_EQ(kon[0][2].toString(), QStringLiteral("WA 12345"));
    EXPECT_EQ(kon[1][1].toInt(), 0);
    EXPECT_EQ(kon[1][3].toString(), QStringLiteral("Żaneta Nowak"));

    // Numbering: the old row with its empty counters set to 1, plus a row for the seller's scheme 9.
    const auto n = wiersze(QStringLiteral("SELECT ID_NUMERACJI, FORMAT, AKTUALNY_NUMER, NR_NK, NRFAKTURYEXPO "
                                          "FROM NUMERACJE ORDER BY ID_NUMERACJI"));
    ASSERT_EQ(n.size(), 2);
    EXPECT_EQ(n[0][0].toInt(), 7);
    EXPECT_EQ(n[0][1].toString(), QStringLiteral("#N/#YYYY"));
    EXPECT_EQ(n[0][2].toInt(), 15);
    EXPECT_EQ(n[0][3].toInt(), 1);
    EXPECT_EQ(n[0][4].toInt(), 1); // filled by the repair of empty columns
    EXPECT_EQ(n[1][0].toInt(), 9);
    EXPECT_EQ(n[1][1].toString(), QStringLiteral("#N/#MM/#YYYY"));

    // The report's own lines.
    for (const char* linia :
         {"Sprawdzenie bazy danych \"Kalvento7.fdb\" ...", "Kasowanie danych z \"Kalvento7.fdb\" ...",
          "Kasowania danych z \"Kalvento7.fdb\" zakończone powodzeniem!",
          "Rozpoczęcie importu bazy danych ...", "Import z tabeli: \"WYST_FAKTURY.DB\" ... (3 rekordy)",
          "Zaimportowano do tabeli \"FAKTURY\" 3 rekordy",
          "Import z tabeli: \"WYST_POZYCJE.DB\" ... (4 rekordy)",
          "Zaimportowano do tabeli \"SPRZEDAWCY\" 2 rekordy",
          "Sprawdzanie \"Id_numeracji\" w tabeli \"sprzedawcy.db\" ...",
          "Sprawdzono poprawność i spójność faktur.", "W tabeli: \"FAKTURY\""})
        EXPECT_TRUE(r.contains(QString::fromUtf8(linia))) << linia << "\n" << tekst.toStdString();
}

TEST_F(ImportTest, SecondImportAsksFirstNoKeepsEverythingYesReplaces)
{
    StareDane(stary());
    {
        TParametryImportu p = parametry();
        TRaportImportu r;
        boxes->answer(k7::MessageButton::Yes);
        UruchomImport(p, r);
        ASSERT_EQ(r.Linie().last(), QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!"));
    }
    sql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA) VALUES ('T1', 'dodany później')"));
    boxes->clear();

    boxes->answer(k7::MessageButton::No);
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    EXPECT_EQ(r.Linie().last(), QStringLiteral("Anulowano import."));
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].text,
              QStringLiteral("Uwaga! Import spowoduje wykasowanie wszystkich wcześniej wprowadzonych danych. "
                             "Kontynuować?"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM TOWARY")).toInt(), 1);

    boxes->answer(k7::MessageButton::Yes);
    UruchomImport(p, r);
    EXPECT_EQ(r.Linie().last(), QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM TOWARY")).toInt(), 0); // every table was emptied
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 3);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")).toInt(), 4);
}

TEST_F(ImportTest, AFailedRowLeavesTheOldDataAndNamesWhereItStopped)
{
    StareDane(stary());
    // A line whose Lp is no number cannot be stored.
    px::write(stary(QStringLiteral("WYST_POZYCJE.DB")),
              {px::A("Nr_faktury", 25), px::A("Lp", 5), px::A("Nazwa", 60)},
              {{"1/2003", "1", "a"}, {"1/2003", "x", "b"}, {"2/2003", "1", "c"}, {"3/2003", "1", "d"}});
    sql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA) VALUES ('T1', 'moje')"));
    boxes->answer(k7::MessageButton::Yes);
    k7test::ProgramFolder katalog;
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    const QStringList l = r.Linie();
    const QString tekst = l.join(QLatin1Char('\n'));
    // The report speaks Polish; the class and the engine's text are in the log.
    const qsizetype at = l.indexOf(QStringLiteral("\t1. Błąd w rekordzie Paradox RecNo: 2"));
    ASSERT_GE(at, 0) << tekst.toStdString();
    EXPECT_EQ(l.value(at + 1), QStringLiteral("\t„x” nie jest poprawną liczbą całkowitą."));
    EXPECT_FALSE(tekst.contains(QLatin1String("EConvertError"))) << tekst.toStdString();
    const QString log = QStringDecoder("windows-1250").decode(katalog.readFile(QStringLiteral("output.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("MESSAGE: tabela \"WYST_POZYCJE.DB\", Paradox RecNo: 2: "
                                            "EConvertError:")))
        << log.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("Zakończono import bazy danych!")));
    EXPECT_TRUE(l.contains(
        QStringLiteral("Import nie został zapisany: dane w bazie \"Kalvento7.fdb\" pozostały bez zmian.")));
    EXPECT_TRUE(l.last().startsWith(
        QStringLiteral("Import zatrzymał błąd: tabela \"WYST_POZYCJE.DB\", Paradox RecNo: 2")))
        << tekst.toStdString();
    // Nothing of the run stayed; the user's own row did.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM TOWARY")).toInt(), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE")).toInt(), 1);
}

TEST_F(ImportTest, ARowAnotherWorkstationHoldsEndsTheRunAfterTheLockTimeoutInPolish)
{
    StareDane(stary());
    sql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA) VALUES ('T1', 'moje')"));
    // Another workstation's transaction holds the row the run has to delete.
    k7::db::Connection inne(baza());
    inne.open();
    inne.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
    inne.execSql(QStringLiteral("UPDATE TOWARY SET NAZWA = 'w edycji' WHERE IDENT = 'T1'"));

    boxes->answer(k7::MessageButton::Yes);
    TParametryImportu p = parametry();
    p.czasBlokady = 1;
    TRaportImportu r;
    QElapsedTimer czas;
    czas.start();
    UruchomImport(p, r);
    // One wait of the timeout (and the engine's second of slack), not for good.
    EXPECT_LT(czas.elapsed(), 20000);
    const QStringList l = r.Linie();
    const QString tekst = l.join(QLatin1Char('\n'));
    EXPECT_TRUE(l.contains(QStringLiteral("\tW tabeli: TOWARY"))) << tekst.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("\tBłąd: ") +
                           k7::db::engineFailureMessage(k7::db::EngineFailure::LockConflict)))
        << tekst.toStdString();
    EXPECT_TRUE(l.contains(
        QStringLiteral("Import nie został zapisany: dane w bazie \"Kalvento7.fdb\" pozostały bez zmian.")));
    EXPECT_FALSE(tekst.contains(QLatin1String("lock"), Qt::CaseInsensitive)) << tekst.toStdString();
    inne.rollback();
    inne.close();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT NAZWA FROM TOWARY WHERE IDENT = 'T1'")).toString(),
              QStringLiteral("moje"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 0);
}

// The old data is restored as it was issued: a line at a rate of its time (22 %, 3 %) keeps its code, which
// the program reads as that rate.
TEST_F(ImportTest, LinesAtRatesOfTheirTimeAreRestoredAsIssued)
{
    StareDane(stary());
    px::write(stary(QStringLiteral("WYST_POZYCJE.DB")),
              {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Nazwa", 60), px::A("Vat", 3)},
              {{"1/2003", 1, "a", "22"}, {"1/2003", 2, "b", "3"}, {"2/2003", 1, "c", "zw."}});
    boxes->answer(k7::MessageButton::Yes);
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    const QStringList l = r.Linie();
    EXPECT_TRUE(l.contains(QStringLiteral("Zakończono import bazy danych!"))) << l.join('\n').toStdString();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT LIST(VAT, ' ') FROM (SELECT VAT FROM WYST_POZYCJE "
                                     "WHERE NAZWA IN ('a', 'b', 'c') ORDER BY NR_FAKTURY, LP)"))
                  .toString(),
              QStringLiteral("22 3 zw."));
}

TEST_F(ImportTest, GuardsAndARunningMainProgramStopTheRunBeforeTheDatabase)
{
    StareDane(stary());
    struct Przypadek
    {
        const char* nazwa;
        std::function<void(TParametryImportu&)> zmien;
        QString tekst;
        QString tytul;
    };
    const QList<Przypadek> przypadki = {
        {"same folders", [&](TParametryImportu& p) { p.nowyFolder = p.staryFolder; },
         QStringLiteral("Wybrane lokalizacje nie mogą być takie same!"), QStringLiteral("Uwaga!")},
        {"no old folder", [&](TParametryImportu& p) { p.staryFolder = stary(QStringLiteral("brak")); },
         QStringLiteral("Folder: \"%1\" nie istnieje!").arg(stary(QStringLiteral("brak"))),
         QStringLiteral("Uwaga!")},
        {"no database",
         [&](TParametryImportu& p) {
             p.nowyFolder = stary();
             p.staryFolder = nowy.path();
         },
         QStringLiteral("Nie nawiązano połączenia z bazą danych!"), QStringLiteral("Info!")},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        boxes->clear();
        TParametryImportu p = parametry();
        c.zmien(p);
        TRaportImportu r;
        UruchomImport(p, r);
        ASSERT_EQ(boxes->messages().size(), 1);
        EXPECT_EQ(boxes->messages()[0].text, c.tekst);
        EXPECT_EQ(boxes->messages()[0].caption, c.tytul);
        EXPECT_EQ(r.Linie(), (QStringList{c.tekst, QString()}));
    }

    // The main program holds its lock on the folder: nothing is touched.
    k7::SingleInstance glowny(nowy.path());
    ASSERT_EQ(glowny.acquire(), k7::SingleInstance::Result::Acquired);
    boxes->clear();
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_EQ(boxes->messages()[0].text, KomunikatProgramUruchomiony());
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE")).toInt(), 1);
}

TEST_F(ImportTest, InvoicesWithoutLinesGetDefaultLinesOnYes)
{
    StareDane(stary(), true);
    boxes->answer(k7::MessageButton::Yes); // clear the new database
    boxes->answer(k7::MessageButton::Yes); // default lines
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    const QStringList l = r.Linie();
    EXPECT_TRUE(l.contains(QStringLiteral("\t1. Błąd: Brak pozycji dla faktury '2/2003'")))
        << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("\t1. W tabeli: \"WYST_POZYCJE\"")));
    // The question, the default lines' question, and the figures the renewal restated.
    ASSERT_EQ(boxes->messages().size(), 3) << boxes->texts().join('\n').toStdString();
    EXPECT_TRUE(boxes->messages()[1].text.startsWith(
        QStringLiteral("Czy dla faktur bez pozycji wprowadzić domyślne pozycje?\n")));
    EXPECT_TRUE(boxes->messages()[2].text.startsWith(QStringLiteral("Po imporcie danych zmieniły się")));
    // As the old tool did: the run that added lines does not end with the success line.
    EXPECT_EQ(l.last(), QStringLiteral("Zakończono import bazy danych!"));
    const auto w =
        wiersze(QStringLiteral("SELECT LP, NAZWA, NETTO FROM WYST_POZYCJE WHERE NR_FAKTURY = '2/2003'"));
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0][0].toInt(), 0);
    EXPECT_EQ(w[0][1].toString(), QStringLiteral("0"));
    // No failure: the data stays.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 3);
}

TEST_F(ImportTest, KeysRepeatsAndBadEntries)
{
    px::write(stary(QStringLiteral("towary.db")), {px::A("Id", 20), px::A("Nr", 10), px::A("Nazwa", 40)},
              {{"A", "1", "pierwszy"},
               {"", "", "bez kluczy"},
               {"A", "2", "powtórzony Id"},
               {"B", "3", "drugi"},
               {"C", "", "bez Nr"}});
    k7::paradox::Table t;
    ASSERT_TRUE(t.open(stary(QStringLiteral("towary.db"))));
    k7::db::Connection db(baza());
    db.open();
    db.startTransaction(k7::db::Connection::Isolation::ReadCommitted); // as the run works
    TRaportImportu r;
    EXPECT_TRUE(ImportujTabele(t, stary(QStringLiteral("towary.db")), db, QStringLiteral("TOWARY"), r));
    db.commit();
    EXPECT_EQ(r.Linie(),
              (QStringList{QString(), QStringLiteral("Import z tabeli: \"towary.db\" ... (5 rekordów)"),
                           QStringLiteral("\t1. Powtórzenie: A"),
                           QStringLiteral("\t1. Błędny wpis rekordu: '' w kolumnie: \"Id\" o RecNo: 2"),
                           QStringLiteral("\t2. Błędny wpis rekordu: '' w kolumnie: \"Nr\" o RecNo: 2"),
                           QStringLiteral("\t3. Błędny wpis rekordu: '' w kolumnie: \"Nr\" o RecNo: 5"),
                           QStringLiteral("Zaimportowano do tabeli \"TOWARY\" 2 rekordy")}));

    // An empty tested column is no key: the second row is not a repeat of the first.
    px::write(stary(QStringLiteral("grupy_t.db")),
              {px::A("Nazwa", 40), px::A("Ident", 20), px::A("Id_nadrzednej", 20)},
              {{"pierwsza", "G1", ""}, {"druga", "G2", ""}, {"trzecia", "G1", "G2"}});
    k7::paradox::Table g;
    ASSERT_TRUE(g.open(stary(QStringLiteral("grupy_t.db"))));
    r.Wyczysc();
    db.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
    EXPECT_TRUE(ImportujTabele(g, stary(QStringLiteral("grupy_t.db")), db, QStringLiteral("GRUPYT"), r));
    db.commit();
    EXPECT_EQ(r.Linie().mid(2),
              (QStringList{QStringLiteral("\t1. Powtórzenie: G1"),
                           QStringLiteral("Zaimportowano do tabeli \"GRUPYT\" 2 rekordy")}));
    db.close();
    const auto w = wiersze(QStringLiteral("SELECT IDENT, NAZWA FROM TOWARY ORDER BY IDENT"));
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[1][1].toString(), QStringLiteral("drugi"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM GRUPYT")).toInt(), 2);
}

// 200 invoices, every other corrected, every sixth twice: a second correction names the invoice the first
// one names, which repeats no key of the corrections' table. Every header comes over with its line, and the
// second one starts from the first.
TEST_F(ImportTest, EveryCorrectionComesOverWithItsLinesThoughTwoNameOneInvoice)
{
    auto f = [&](const char* n) { return QDir(stary()).filePath(QString::fromLatin1(n)); };
    QList<QVariantList> faktury, pozycje, korekty, linieKorekt;
    for (int i = 1; i <= 200; ++i) {
        const QString nr = QStringLiteral("F/%1/2003").arg(i);
        faktury << QVariantList{nr, QDate(2003, 1, 1 + i % 28), 100.0, 23.0, 123.0, 1.0, "netto", 123.0};
        pozycje << QVariantList{nr, 1, "23", 100.0, 23.0, 123.0};
        for (int k = 1; k <= (i % 6 == 0 ? 2 : i % 2 == 0 ? 1 : 0); ++k) {
            const QString kor = QStringLiteral("K/%1/%2/2003").arg(i).arg(k);
            const double n = 100.0 - 10 * k;
            korekty << QVariantList{kor, nr, QDate(2003, 1 + k, 1), -10.0, -2.3, -12.3};
            linieKorekt << QVariantList{kor, 1, "23", n, n * 0.23, n * 1.23};
        }
    }
    ASSERT_EQ(korekty.size(), 133);
    const QList<px::Col> linie{px::A("Vat", 3), px::N("Netto"), px::N("Kwotavat"), px::N("Brutto")};
    px::write(f("faktury.db"),
              {px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"), px::N("Wartoscvat"),
               px::N("Brutto"), px::N("Kurs"), px::A("Liczod", 10), px::N("Pozostalo")},
              faktury);
    px::write(f("wyst_pozycje.db"), QList<px::Col>{px::A("Nr_faktury", 25), px::S("Lp")} + linie, pozycje);
    px::write(f("faktury_koryg.db"),
              {px::A("Nr_f_koryg", 25), px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"),
               px::N("Wartoscvat"), px::N("Brutto")},
              korekty);
    px::write(f("wyst_pozycje_koryg.db"), QList<px::Col>{px::A("Nr_f_koryg", 25), px::S("Lp")} + linie,
              linieKorekt);
    boxes->answer(k7::MessageButton::Yes); // clear the new database
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    const std::string tekst = r.Linie().join('\n').toStdString();
    EXPECT_EQ(r.Linie().last(), QStringLiteral("Import bazy danych zakończony powodzeniem!")) << tekst;
    EXPECT_FALSE(r.Linie().join('\n').contains(QStringLiteral("Powtórzenie"))) << tekst;
    EXPECT_EQ(boxes->messages().size(), 1) << "stored consistently: nothing the renewal changes";
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM FAKTURY_KORYG").toInt(), 133);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM WYST_POZYCJE_KORYG").toInt(), 133);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM FAKTURY_KORYG K JOIN WYST_POZYCJE_KORYG L ON L.NR_F_KORYG = "
                      "K.NR_F_KORYG")
                  .toInt(),
              133);
    const auto druga =
        wiersze("SELECT NR_FAKTURY, KOLEJNOSC FROM FAKTURY_KORYG WHERE NR_F_KORYG = 'K/6/2/2003'");
    ASSERT_EQ(druga.size(), 1);
    EXPECT_EQ(druga[0][0].toString(), QStringLiteral("F/6/2003"));
    EXPECT_EQ(druga[0][1].toInt(), 2);
    EXPECT_NEAR(wartosc("SELECT SUM(NETTO) FROM KORYG_STAWKI WHERE NR_F_KORYG = 'K/6/2/2003'").toDouble(),
                -10, 1e-9);
    EXPECT_NEAR(wartosc("SELECT POZOSTALO_KP FROM V_NALEZNOSCI WHERE NR_DOKUMENTU = 'F/6/2003'").toDouble(),
                98.4, 1e-9);
}

// A document whose number two headers of the old data hold, or two of whose lines share a number and Lp, has
// lines no one can tell to be its own: it is listed and left out with every line of its number, never filed
// with another one's line, and the rest of the old data is stored (the run ends with a warning, not with
// another workstation named). A correction refused as a bad entry, and a line whose document the old data
// lacks, are listed and not kept either.
TEST_F(ImportTest, ADocumentWhoseNumberOrLineRepeatsIsLeftOutWithAllItsLines)
{
    auto f = [&](const char* n) { return QDir(stary()).filePath(QString::fromLatin1(n)); };
    const QList<px::Col> naglowek{px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"),
                                  px::N("Wartoscvat"),     px::N("Brutto"),    px::A("Liczod", 10),
                                  px::N("Pozostalo")};
    const QList<px::Col> linia{px::A("Nr_faktury", 25), px::S("Lp"),       px::A("Vat", 3),
                               px::N("Netto"),          px::N("Kwotavat"), px::N("Brutto")};
    // Documents 1 and 2 of the family ("F" sales, "Z" purchases), their lines at 23 %.
    const auto d1 = [](const char* r) {
        return QVariantList{
            QStringLiteral("%1/1/2003").arg(r), QDate(2003, 1, 5), 100.0, 23.0, 123.0, "netto", 123.0};
    };
    const auto d2 = [](const char* r) {
        return QVariantList{
            QStringLiteral("%1/2/2003").arg(r), QDate(2003, 1, 6), 50.0, 11.5, 61.5, "netto", 61.5};
    };
    const auto l = [](const char* r, int nr, int lp, double netto) {
        return QVariantList{
            QStringLiteral("%1/%2/2003").arg(r).arg(nr), lp, "23", netto, netto * 0.23, netto * 1.23};
    };
    // A family's old files, its tables and the prefix of its numbers.
    struct Rodzina
    {
        const char *rodzina, *plikNaglowkow, *plikPozycji, *naglowki, *pozycje;
    };
    const Rodzina sprzedaz{"F", "faktury.db", "wyst_pozycje.db", "FAKTURY", "WYST_POZYCJE"};
    const Rodzina zakupy{"Z", "zakupowe.db", "pozycje_zak.db", "ZAKUPOWE", "POZYCJE_ZAK"};
    const struct
    {
        const char* nazwa;
        Rodzina r;
        QList<QVariantList> dokumenty, linie;
        QStringList powtorzenia;
    } przypadki[] = {
        {"the number twice, the second one's line numbered 2",
         sprzedaz,
         {d1("F"), d1("F"), d2("F")},
         {l("F", 1, 1, 100), l("F", 1, 2, 100), l("F", 2, 1, 50)},
         {"\t1. Powtórzenie: F/1/2003"}},
        {"the number twice, and its lines repeat their key too",
         sprzedaz,
         {d1("F"), d1("F"), d2("F")},
         {l("F", 1, 1, 100), l("F", 1, 1, 100), l("F", 2, 1, 50)},
         {"\t1. Powtórzenie: F/1/2003", "\t1. Powtórzenie: F/1/2003, 1"}},
        {"one header, two lines of one Lp",
         sprzedaz,
         {d1("F"), d2("F")},
         {l("F", 1, 1, 60), l("F", 1, 1, 40), l("F", 2, 1, 50)},
         {"\t1. Powtórzenie: F/1/2003, 1"}},
        {"a purchase's number twice",
         zakupy,
         {d1("Z"), d1("Z"), d2("Z")},
         {l("Z", 1, 1, 100), l("Z", 1, 2, 70), l("Z", 2, 1, 50)},
         {"\t1. Powtórzenie: Z/1/2003"}},
        {"a purchase's number twice, and a line whose purchase the old data lacks",
         zakupy,
         {d1("Z"), d1("Z"), d2("Z")},
         {l("Z", 1, 1, 100), l("Z", 2, 1, 50), l("Z", 3, 1, 30)},
         {"\t1. Powtórzenie: Z/1/2003",
          "Pozycje bez nagłówka dokumentu w tabeli \"POZYCJE_ZAK\" (nie zaimportowano):",
          "\t1. Z/3/2003, Lp 1"}},
        {"a purchase's two lines of one Lp",
         zakupy,
         {d1("Z"), d2("Z")},
         {l("Z", 1, 1, 60), l("Z", 1, 1, 40), l("Z", 2, 1, 50)},
         {"\t1. Powtórzenie: Z/1/2003, 1"}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        for (const char* n : {"faktury.db", "wyst_pozycje.db", "zakupowe.db", "pozycje_zak.db"})
            QFile::remove(f(n));
        px::write(f(c.r.plikNaglowkow), naglowek, c.dokumenty);
        px::write(f(c.r.plikPozycji), linia, c.linie);
        boxes->clear();
        boxes->answer(k7::MessageButton::Yes); // clear the new database
        TParametryImportu p = parametry();
        TRaportImportu r;
        UruchomImport(p, r);
        const QStringList linie = r.Linie();
        const std::string tekst = linie.join('\n').toStdString();
        ASSERT_EQ(linie.last(), QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!")) << tekst;
        const QString pominiety = QStringLiteral("%1/1/2003").arg(QLatin1String(c.r.rodzina));
        const QString zostaje = QStringLiteral("%1/2/2003").arg(QLatin1String(c.r.rodzina));
        for (const QString& w :
             c.powtorzenia +
                 QStringList{QStringLiteral("Dokumenty pominięte wraz z pozycjami w tabeli \"%1\" "
                                            "(numer dokumentu lub numer z Lp pozycji powtarza się w "
                                            "starych danych, więc pozycji nie da się przypisać):")
                                 .arg(QLatin1String(c.r.naglowki)),
                             "\t1. " + pominiety})
            EXPECT_TRUE(linie.contains(w)) << w.toStdString() << "\n" << tekst;
        EXPECT_FALSE(linie.join('\n').contains(QStringLiteral("stanowisku"))) << tekst;
        for (const char* t : {c.r.naglowki, c.r.pozycje})
            EXPECT_EQ(wiersze(QStringLiteral("SELECT NR_FAKTURY, NETTO FROM %1").arg(QLatin1String(t))),
                      (QList<QVariantList>{{zostaje, 50.0}}))
                << t;
        EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM STAWKI_DOKUMENTU WHERE NR_DOKUMENTU = '%1'")
                              .arg(pominiety))
                      .toInt(),
                  0);
        // The purchases' register files the document left in, nothing of the one left out.
        EXPECT_DOUBLE_EQ(
            wartosc("SELECT COALESCE(SUM(KWOTA_NETTO_STAWKA_23), 0) FROM V_REJESTR_FAKTUR_ZAK_SUMA")
                .toDouble(),
            c.r.rodzina[0] == 'Z' ? 50.0 : 0.0);
    }

    // The same among corrections, with a bad entry and lines whose document is not there.
    for (const char* n : {"zakupowe.db", "pozycje_zak.db"})
        QFile::remove(f(n));
    px::write(f("WYST_FAKTURY.DB"), {px::A("Nr", 25), px::N("Netto")}, {{"1/2003", 100.0}, {"2/2003", 50.0}});
    px::write(f("WYST_POZYCJE.DB"), {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Nazwa", 60)},
              {{"1/2003", 1, "Śruba"}, {"2/2003", 1, "Nakrętka"}});
    px::write(f("wyst_faktury_kor.db"), {px::A("Nr", 25), px::A("Nr_fak_kor", 40), px::N("Netto")},
              {{"K1/2003", "1/2003, 05.01.2003", -10.0},
               {"K1/2003", "2/2003, 06.01.2003", -7.0},
               {"K2/2003", ",", -5.0},
               {"K3/2003", "2/2003, 06.01.2003", -1.0}});
    px::write(f("Wyst_Pozycje_Kor.db"), {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Nazwa", 60)},
              {{"K1/2003", 1, "Korekta śruby"},
               {"K2/2003", 1, "Bez nagłówka"},
               {"K9/2003", 1, "Obca"},
               {"K3/2003", 1, "Korekta nakrętki"}});
    boxes->clear();
    boxes->answer(k7::MessageButton::Yes);
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    const QStringList l2 = r.Linie();
    for (const char* linia :
         {"\t1. Powtórzenie: K1/2003",
          "\t1. Błędny wpis rekordu: ',' w kolumnie: \"NR_FAKTURY\" = \"Nr_fak_kor\" o RecNo: 3",
          "Dokumenty pominięte wraz z pozycjami w tabeli \"FAKTURY_KORYG\" (numer dokumentu lub numer z Lp "
          "pozycji powtarza się w starych danych, więc pozycji nie da się przypisać):",
          "\t1. K1/2003",
          "Pozycje bez nagłówka dokumentu w tabeli \"WYST_POZYCJE_KORYG\" (nie zaimportowano):",
          "\t1. K2/2003, Lp 1", "\t2. K9/2003, Lp 1"})
        EXPECT_TRUE(l2.contains(QString::fromUtf8(linia))) << linia << "\n" << l2.join('\n').toStdString();
    EXPECT_EQ(l2.last(), QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!"));
    EXPECT_EQ(wiersze("SELECT NR_F_KORYG, NR_FAKTURY FROM FAKTURY_KORYG"),
              (QList<QVariantList>{{QStringLiteral("K3/2003"), QStringLiteral("2/2003")}}));
    EXPECT_EQ(wiersze("SELECT NR_F_KORYG, NAZWA FROM WYST_POZYCJE_KORYG"),
              (QList<QVariantList>{{QStringLiteral("K3/2003"), QStringLiteral("Korekta nakrętki")}}));
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM WYST_POZYCJE").toInt(), 2) << "the rest is stored";
}

// An old program stored an invoice's header other than its lines state (1 500,00 / 345,00 / 1 845,00 over a
// line of 1 000,00 at 23 %). The register and the book file the lines; the header, what is due and the paid
// flag follow them, so every place states 1 230,00 (a part paid keeps what was paid). A header whose gross
// was below nothing left 0 due with nothing paid: its lines' gross is due and it is not paid. The changes are
// listed in the file of changes and the run ends with a warning.
TEST_F(ImportTest, AnInvoiceWhoseHeaderDisagreesWithItsLinesStatesWhatTheLinesStateEverywhere)
{
    auto f = [&](const char* n) { return QDir(stary()).filePath(QString::fromLatin1(n)); };
    px::write(f("faktury.db"),
              {px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"), px::N("Wartoscvat"),
               px::N("Brutto"), px::A("Liczod", 10), px::B("Zaplacona"), px::N("Pozostalo")},
              {{"F/1/2003", QDate(2003, 1, 5), 1500.0, 345.0, 1845.0, "netto", false, 1845.0},
               {"F/2/2003", QDate(2003, 1, 6), 1500.0, 345.0, 1845.0, "netto", false, 545.0},
               {"F/3/2003", QDate(2003, 1, 7), 1500.0, 345.0, 1845.0, "netto", false, 1000.0},
               {"F/4/2003", QDate(2003, 1, 8), -500.0, 0.0, -500.0, "netto", false, 0.0}});
    QList<QVariantList> linie;
    for (const char* nr : {"F/1/2003", "F/2/2003", "F/3/2003", "F/4/2003"})
        linie << QVariantList{nr, 1, "23", 1000.0, 230.0, 1230.0};
    px::write(f("wyst_pozycje.db"),
              {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Vat", 3), px::N("Netto"), px::N("Kwotavat"),
               px::N("Brutto")},
              linie);
    boxes->answer(k7::MessageButton::Yes);
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    ASSERT_EQ(r.Linie().last(), QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!"))
        << r.Linie().join('\n').toStdString();

    const struct
    {
        const char* nr;
        double pozostalo;
        int zaplacona; // 0: paid
    } przypadki[] = {{"F/1/2003", 1230, 1}, {"F/2/2003", 0, 0}, {"F/3/2003", 385, 1}, {"F/4/2003", 1230, 1}};
    k7::db::Connection db(baza());
    db.open();
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nr);
        const QString nr = QString::fromLatin1(c.nr);
        const auto naglowek = wiersze(
            "SELECT NETTO, WARTOSCVAT, BRUTTO, ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '" + nr + "'");
        ASSERT_EQ(naglowek.size(), 1);
        EXPECT_EQ(naglowek[0], (QVariantList{1000.0, 230.0, 1230.0, c.zaplacona}));
        // The pane and the payment demand read this; the lists and the summary the view.
        EXPECT_NEAR(NaleznoscFaktury(db, nr)->pozostalo, c.pozostalo, 1e-9);
        EXPECT_NEAR(
            wartosc("SELECT POZOSTALO_KP_ZL FROM V_NALEZNOSCI WHERE NR_DOKUMENTU = '" + nr + "'").toDouble(),
            c.pozostalo, 1e-9);
        EXPECT_EQ(wiersze("SELECT KWOTA_NETTO, KWOTA_VAT FROM V_REJESTR_FAKTUR_VATN WHERE NR_FAKTURY = '" +
                          nr + "'"),
                  (QList<QVariantList>{{1000.0, 230.0}}));
    }
    db.close();

    const QStringList pliki = QDir(nowy.filePath(QStringLiteral("db")))
                                  .entryList({QStringLiteral("zmiany-importu-*.txt")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    QFile plik(QDir(nowy.filePath(QStringLiteral("db"))).filePath(pliki[0]));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QStringList zmiany = QString::fromUtf8(plik.readAll()).split(QLatin1Char('\n'));
    for (const char* z : {"F/1/2003\t2003-01-05\tfaktura: brutto\t1 845,00\t1 230,00",
                          "F/1/2003\t2003-01-05\tfaktura: netto\t1 500,00\t1 000,00",
                          "F/1/2003\t2003-01-05\tnależność: do zapłaty\t1 845,00\t1 230,00",
                          "F/2/2003\t2003-01-06\tfaktura: zapłacona\tnie\ttak"})
        EXPECT_TRUE(zmiany.contains(QString::fromUtf8(z))) << z << "\n" << zmiany.join('\n').toStdString();
}

// An imported paid flag has the source the figures give it: paid in full it is the program's, and a
// correction that raises the invoice leaves the raise due; one that contradicts what the old data left due
// is the user's and stays.
TEST_F(ImportTest, AnImportedPaidFlagHasItsSourceSoACorrectionThatRaisesTheInvoiceIsDue)
{
    auto f = [&](const char* n) { return QDir(stary()).filePath(QString::fromLatin1(n)); };
    px::write(f("faktury.db"),
              {px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"), px::N("Wartoscvat"),
               px::N("Brutto"), px::N("Kurs"), px::A("Liczod", 10), px::B("Zaplacona"), px::N("Wplacono"),
               px::N("Pozostalo")},
              {{"F/1/2003", QDate(2003, 1, 5), 100.0, 23.0, 123.0, 1.0, "netto", true, 123.0, 0.0},
               {"F/2/2003", QDate(2003, 1, 6), 100.0, 23.0, 123.0, 1.0, "netto", true, 73.0, 50.0}});
    px::write(f("wyst_pozycje.db"),
              {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Vat", 3), px::N("Netto"), px::N("Netto_jedn"),
               px::N("Ilosc"), px::N("Kwotavat"), px::N("Brutto")},
              {{"F/1/2003", 1, "23", 100.0, 100.0, 1.0, 23.0, 123.0},
               {"F/2/2003", 1, "23", 100.0, 100.0, 1.0, 23.0, 123.0}});
    boxes->answer(k7::MessageButton::Yes);
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    ASSERT_EQ(r.Linie().last(), QStringLiteral("Import bazy danych zakończony powodzeniem!"))
        << r.Linie().join('\n').toStdString();
    const struct
    {
        const char* nr;
        int zrodlo; // 0: none, the user's
        int zaplacona;
        double pozostalo;
    } przypadki[] = {{"F/1/2003", ZaplaconaPrzezProgram, 1, 123}, {"F/2/2003", 0, 0, 0}};
    k7::db::Connection db(baza());
    db.open();
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nr);
        const QString nr = QString::fromLatin1(c.nr);
        EXPECT_EQ(wartosc("SELECT COALESCE(ZAPLACONA_ZRODLO, 0) FROM FAKTURY WHERE NR_FAKTURY = '" + nr + "'")
                      .toInt(),
                  c.zrodlo);
        RepozytoriumDokumentow repo(db);
        const std::optional<Dokument> faktura = repo.Wczytaj(Rodzina::Faktura, nr);
        ASSERT_TRUE(faktura);
        Dokument k;
        k.rodzina = Rodzina::Korygujaca;
        k.naglowek.numer = "K/" + nr;
        k.naglowek.nrKorygowanej = nr;
        k.naglowek.dataWystawienia = k.naglowek.dataPlatnosci = k.naglowek.dataSprzedazy = QDate(2003, 2, 1);
        k.pozycje = faktura->pozycje;
        k.pozycje[0].netto = k.pozycje[0].nettoJedn = 200;
        k.pozycje[0].kwotaVat = 46;
        k.pozycje[0].brutto = 246;
        k.pozycje[0].nrFaktury = nr;
        repo.Zapisz(k);
        EXPECT_EQ(wartosc("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '" + nr + "'").toInt(),
                  c.zaplacona);
        EXPECT_NEAR(NaleznoscFaktury(db, nr)->pozostalo, c.pozostalo, 1e-9);
    }
}

// A purchase in forints comes over from old data that kept no unit: it gets the unit the currencies' table
// quotes forints for (100), as the editor gives it, and files its złoty at that unit.
TEST_F(ImportTest, AnImportedForintPurchaseFilesTheZlotyOfItsUnit)
{
    {
        QFile kursy(nowy.filePath(QStringLiteral("waluty.ini")));
        ASSERT_TRUE(kursy.open(QIODevice::WriteOnly));
        kursy.write("[Ogolne]\r\nIlosc=2\r\n[1]\r\nKod=HUF\r\nPrzelicznik=100\r\nKurs=1,1234\r\n"
                    "[2]\r\nKod=EUR\r\nPrzelicznik=1\r\nKurs=4,3\r\n");
    }
    auto f = [&](const char* n) { return QDir(stary()).filePath(QString::fromLatin1(n)); };
    px::write(f("zakupowe.db"),
              {px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"), px::N("Wartoscvat"),
               px::N("Brutto"), px::A("Waluta", 5), px::N("Kurs"), px::A("Liczod", 10)},
              {{"Z/1/2003", QDate(2003, 1, 5), 13340.0, 2567.95, 15907.95, "HUF", 1.1234, "netto"},
               {"Z/2/2003", QDate(2003, 1, 6), 100.0, 23.0, 123.0, "EUR", 4.3, "netto"}});
    px::write(f("pozycje_zak.db"),
              {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Nazwa", 40), px::A("Vat", 3), px::N("Netto"),
               px::N("Kwotavat"), px::N("Brutto")},
              {{"Z/1/2003", 1, "towar", "23", 10005.0, 2301.15, 12306.15},
               {"Z/1/2003", 2, "towar", "8", 3335.0, 266.80, 3601.80},
               {"Z/2/2003", 1, "towar", "23", 100.0, 23.0, 123.0}});
    boxes->answer(k7::MessageButton::Yes);
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    ASSERT_TRUE(r.Linie().last().startsWith(QStringLiteral("Import bazy danych zakończony")))
        << r.Linie().join('\n').toStdString();
    EXPECT_EQ(wartosc("SELECT PRZELICZNIK FROM ZAKUPOWE WHERE NR_FAKTURY = 'Z/1/2003'").toInt(), 100);
    EXPECT_EQ(wartosc("SELECT PRZELICZNIK FROM ZAKUPOWE WHERE NR_FAKTURY = 'Z/2/2003'").toInt(), 1);
    const auto kwoty = [&](const char* nr) {
        const QList<QVariantList> w = wiersze(
            QStringLiteral("SELECT KWOTA_NETTO_STAWKA_23, KWOTA_VAT_STAWKA_23, KWOTA_NETTO_STAWKA_8, "
                           "KWOTA_VAT_STAWKA_8 FROM V_REJESTR_FAKTUR_ZAK_SUMA WHERE NR_FAKTURY = '%1'")
                .arg(QString::fromLatin1(nr)));
        QStringList k;
        if (!w.isEmpty())
            for (const QVariant& v : w[0])
                k << QString::number(v.toDouble(), 'f', 2);
        return k.join(' ');
    };
    EXPECT_EQ(kwoty("Z/1/2003"), "112.40 25.85 37.47 3.00");
    EXPECT_EQ(kwoty("Z/2/2003"), "430.00 98.90 0.00 0.00");
}

TEST_F(ImportTest, NumberingRoutines)
{
    k7::db::Connection db(baza());
    db.open();
    // The new database's scheme 1 exists: a second row 1 is refused and said so.
    TRaportImportu r;
    EXPECT_FALSE(WstawDomyslnaNumeracje(db, r, false, 1));
    ASSERT_EQ(r.Linie().size(), 1);
    EXPECT_EQ(r.Linie()[0],
              QStringLiteral("\tBłąd: ") + k7::db::engineFailureMessage(k7::db::EngineFailure::KeyViolation));
    ASSERT_EQ(r.Dziennik().size(), 1);
    EXPECT_TRUE(r.Dziennik()[0].startsWith(QStringLiteral("EDatabaseError:violation of PRIMARY or UNIQUE")))
        << r.Dziennik()[0].toStdString();
    r.Wyczysc();
    EXPECT_TRUE(WstawDomyslnaNumeracje(db, r, true, DomyslnyIdNumeracji(db)));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT COUNT(*) FROM NUMERACJE")).toInt(), 1);
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT NR_RRFUN FROM NUMERACJE")).toInt(), 1);

    // Sellers on schemes 1, 2, 2 and 3 with NUMERACJE holding 1 and 3: only 2 is added, once.
    ASSERT_TRUE(WstawDomyslnaNumeracje(db, r, false, 3));
    px::write(stary(QStringLiteral("Sprzedawcy.db")), {px::S("Nr"), px::A("Id", 10), px::S("Id_numeracji")},
              {{1, "A", 1}, {2, "B", 2}, {3, "C", 2}, {4, "D", 3}, {5, "E", QVariant()}});
    TListaStarychTabel lista{{QStringLiteral("Sprzedawcy.db"), true}};
    r.Wyczysc();
    EXPECT_TRUE(SprawdzIdNumeracji(lista, db, r, stary()));
    EXPECT_EQ(
        r.Linie(),
        (QStringList{QString(), QStringLiteral("Sprawdzanie \"Id_numeracji\" w tabeli \"sprzedawcy.db\" ..."),
                     QStringLiteral("Zakończono sprawdzanie \"Id_numeracji\" w tabeli \"sprzedawcy.db\".")}));
    EXPECT_EQ(db
                  .selectValue(QStringLiteral(
                      "SELECT LIST(ID_NUMERACJI, ',') FROM (SELECT ID_NUMERACJI FROM NUMERACJE ORDER BY 1)"))
                  .toString(),
              QStringLiteral("1,2,3"));
    // Not ticked: nothing at all.
    lista[0].zaznaczona = false;
    r.Wyczysc();
    EXPECT_TRUE(SprawdzIdNumeracji(lista, db, r, stary()));
    EXPECT_TRUE(r.Linie().isEmpty());

    // Empty format and counters take their defaults; a 0 stays.
    db.execSql(QStringLiteral("UPDATE NUMERACJE SET FORMAT = '', NRFAKTURYPR = 0 WHERE ID_NUMERACJI = 3"));
    UzupelnijNumeracje(db);
    EXPECT_EQ(
        db.selectValue(QStringLiteral("SELECT FORMAT FROM NUMERACJE WHERE ID_NUMERACJI = 3")).toString(),
        QStringLiteral("#N/#MM/#YYYY"));
    EXPECT_EQ(
        db.selectValue(QStringLiteral("SELECT NRFAKTURYPR FROM NUMERACJE WHERE ID_NUMERACJI = 3")).toInt(),
        0);
}

} // namespace

namespace {

QString DlugiTekst(int n)
{
    QString t;
    for (int i = 0; t.size() < n; ++i)
        t += QStringLiteral("Uwaga %1 żółć. ").arg(i);
    return t.left(n);
}

} // namespace

TEST_F(ImportTest, MemosComeOverWholeOrTheRunEndsWithWarnings)
{
    // Keyed and out of key order: the cut memo is named by the record number in key order.
    const QString plik = stary(QStringLiteral("Kontrahenci.DB"));
    px::write(plik, {px::A("Id", 30), px::L("Nr"), px::A("Firma", 60), px::M("Uwagi", 30)},
              {{"ZETA", 1, "Zeta", DlugiTekst(193)},
               {"ALFA", 2, "Alfa", DlugiTekst(20)},
               {"BETA", 3, "Beta", DlugiTekst(5000).left(240)}},
              {px::Level::V70, 1});
    TParametryImportu p = parametry();
    TRaportImportu raport;
    boxes->answer(k7::MessageButton::Yes);
    UruchomImport(p, raport);
    QString tekst = raport.Linie().join(QLatin1Char('\n'));
    EXPECT_EQ(raport.Linie().last(), QStringLiteral("Import bazy danych zakończony powodzeniem!"))
        << tekst.toStdString();
    auto uwagi = [&] {
        QStringList u;
        for (const auto& w : wiersze(QStringLiteral("SELECT UWAGI FROM KONTRAHENCI ORDER BY IDENT")))
            u << w[0].toString();
        return u;
    };
    EXPECT_EQ(uwagi(), (QStringList{DlugiTekst(20), DlugiTekst(240), DlugiTekst(193)}));

    // Without the .mb file: the record's part, a line in the table's block, and no plain success.
    ASSERT_TRUE(QFile::remove(stary(QStringLiteral("Kontrahenci.mb"))));
    raport.Wyczysc();
    boxes->answer(k7::MessageButton::Yes); // replace the data imported above
    UruchomImport(p, raport);
    const QStringList r = raport.Linie();
    tekst = r.join(QLatin1Char('\n'));
    const int blok = int(r.indexOf(QStringLiteral("Import z tabeli: \"Kontrahenci.DB\" ... (3 rekordy)")));
    ASSERT_GE(blok, 0) << tekst.toStdString();
    EXPECT_EQ(r.mid(blok + 1, 2),
              (QStringList{QStringLiteral("\tPole \"Uwagi\": odczytano tylko 20 z 240 bajtów, brak pliku "
                                          "Kontrahenci.mb, Paradox RecNo: 2"),
                           QStringLiteral("\tPole \"Uwagi\": odczytano tylko 20 z 193 bajtów, brak pliku "
                                          "Kontrahenci.mb, Paradox RecNo: 3")}))
        << tekst.toStdString();
    EXPECT_EQ(r.last(), QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!"))
        << tekst.toStdString();
    EXPECT_EQ(uwagi(), (QStringList{DlugiTekst(20), DlugiTekst(20), DlugiTekst(20)}));

    // A .mb file that is not one: the same, with the file named as damaged.
    {
        QFile mb(stary(QStringLiteral("KONTRAHENCI.MB")));
        ASSERT_TRUE(mb.open(QIODevice::WriteOnly));
        mb.write(QByteArray(9000, char(0x5A)));
    }
    raport.Wyczysc();
    boxes->answer(k7::MessageButton::Yes);
    UruchomImport(p, raport);
    EXPECT_TRUE(
        raport.Linie().contains(QStringLiteral("\tPole \"Uwagi\": odczytano tylko 20 z 193 bajtów, plik "
                                               "KONTRAHENCI.MB jest uszkodzony, Paradox RecNo: 3")))
        << raport.Linie().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(raport.Linie().last(), QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!"));
}

TEST_F(ImportTest, AColumnNrFillsOnlyTheTargetsOwnNumberColumn)
{
    // Old sellers without account columns, contractors with theirs, invoices numbered by "Nr".
    px::write(stary(QStringLiteral("sprzedawcy.db")), {px::S("Nr"), px::A("Id", 30), px::A("Firma", 60)},
              {{1, "FIRMA1", "Pierwsza"}});
    px::write(stary(QStringLiteral("Kontrahenci.DB")),
              {px::L("Nr"), px::A("Id", 30), px::A("Nr_rku1", 2), px::A("Nr_rku2", 8), px::A("Nr_rku3", 40)},
              {{7, "KOWALSKI", "12", "10203040", "5060708090"}});
    px::write(stary(QStringLiteral("WYST_FAKTURY.DB")), {px::A("Nr", 25), px::S("Nr_sprzed"), px::N("Netto")},
              {{"5/2004", 1, 10.0}});
    px::write(stary(QStringLiteral("WYST_POZYCJE.DB")),
              {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Nazwa", 20), px::N("Netto")},
              {{"5/2004", 1, "Towar", 10.0}});
    TParametryImportu p = parametry();
    TRaportImportu raport;
    boxes->answer(k7::MessageButton::Yes);
    UruchomImport(p, raport);
    const QString tekst = raport.Linie().join(QLatin1Char('\n'));
    EXPECT_EQ(raport.Linie().last(), QStringLiteral("Import bazy danych zakończony powodzeniem!"))
        << tekst.toStdString();
    const auto s =
        wiersze(QStringLiteral("SELECT IDENT, NR_RKU1, NR_RKU2, NR_RKU3, NR_DOWODU FROM SPRZEDAWCY"));
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0][0].toString(), QStringLiteral("FIRMA1"));
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(s[0][k].isNull()) << k;
    const auto k = wiersze(QStringLiteral("SELECT IDENT, NR, NR_RKU1, NR_RKU2, NR_RKU3 FROM KONTRAHENCI"));
    ASSERT_EQ(k.size(), 1);
    EXPECT_EQ(k[0][1].toInt(), 7);
    EXPECT_EQ(k[0][2].toString(), QStringLiteral("12"));
    EXPECT_EQ(k[0][3].toString(), QStringLiteral("10203040"));
    EXPECT_EQ(k[0][4].toString(), QStringLiteral("5060708090"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY")).toString(), QStringLiteral("5/2004"));
}

// An imported advance chain is renewed by the rule every writer uses. The order: 1 000,00 at 23 % (VAT
// 230,00, gross 1 230,00) and 500,00 at 8 % (VAT 40,00, gross 540,00); 885,00 received: 23 % 885 x 1 230 /
// 1 770 = 615,00 (VAT 115,00), 8 % 270,00 (VAT 20,00). The correction raises the 8 % line to 1 000,00 (VAT
// 80,00, gross 1 080,00): split again, 23 % 885 x 1 230 / 2 310 = 471,23 (VAT 88,12), 8 % 413,77 (VAT 30,65);
// its rows are the change, gross 0,00, not the order's difference (+500,00 / +40,00 / +540,00) its old header
// states: the import tells it, in its box and the file beside the database.
TEST_F(ImportTest, AnImportedAdvanceGetsItsRowsAndItsCorrectionSplitsTheMoneyAgain)
{
    auto f = [&](const char* n) { return QDir(stary()).filePath(QString::fromLatin1(n)); };
    px::write(f("faktury_zal.db"),
              {px::A("Nr_f_zal", 25), px::A("Nr_pod", 25), px::S("Koncowa"), px::N("Wplacono"),
               px::D("Data_wyst"), px::N("Kurs")},
              {{"Z/1/2003", "", 0, 885.0, QDate(2003, 2, 3), 1.0}});
    const QList<QVariantList> zamowienie{{"Z/1/2003", 1, "23", 1000.0, 230.0, 1230.0},
                                         {"Z/1/2003", 2, "8", 500.0, 40.0, 540.0}};
    px::write(f("wyst_pozycje_zal.db"),
              {px::A("Nr_f_zal", 25), px::S("Lp"), px::A("Vat", 3), px::N("Netto"), px::N("Kwotavat"),
               px::N("Brutto")},
              {zamowienie[0], zamowienie[1]});
    px::write(f("faktury_koryg.db"),
              {px::A("Nr_f_koryg", 25), px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"),
               px::N("Wartoscvat"), px::N("Brutto")},
              {{"K/1/2003", "Z/1/2003", QDate(2003, 2, 10), 500.0, 40.0, 540.0}});
    px::write(f("wyst_pozycje_koryg.db"),
              {px::A("Nr_f_koryg", 25), px::S("Lp"), px::A("Vat", 3), px::N("Netto"), px::N("Kwotavat"),
               px::N("Brutto")},
              {{"K/1/2003", 1, "23", 1000.0, 230.0, 1230.0}, {"K/1/2003", 2, "8", 1000.0, 80.0, 1080.0}});
    boxes->answer(k7::MessageButton::Yes); // clear the new database
    TParametryImportu p = parametry();
    TRaportImportu r;
    UruchomImport(p, r);
    const auto tekst = [&](const QString& sql) {
        QStringList t;
        for (const QVariantList& w : wiersze(sql))
            t << w[0].toString().trimmed() + ' ' + QString::number(w[1].toDouble(), 'f', 2) + ' ' +
                     QString::number(w[2].toDouble(), 'f', 2) + ' ' +
                     QString::number(w[3].toDouble(), 'f', 2);
        return t;
    };
    EXPECT_EQ(tekst("SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM ZALICZKI_STAWKI ORDER BY LP"),
              (QStringList{"23 500.00 115.00 615.00", "8 250.00 20.00 270.00"}))
        << r.Linie().join('\n').toStdString();
    EXPECT_EQ(tekst("SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM KORYG_STAWKI ORDER BY LP"),
              (QStringList{"23 -116.89 -26.88 -143.77", "8 133.12 10.65 143.77"}));
    EXPECT_NEAR(wartosc("SELECT BRUTTO FROM FAKTURY_KORYG").toDouble(), 0, 1e-9);

    const QStringList pliki = QDir(nowy.filePath(QStringLiteral("db")))
                                  .entryList({QStringLiteral("zmiany-importu-*.txt")}, QDir::Files);
    ASSERT_EQ(pliki.size(), 1);
    ASSERT_EQ(boxes->messages().size(), 2) << boxes->texts().join('\n').toStdString();
    EXPECT_TRUE(
        boxes->messages()[1].text.contains(QStringLiteral("Po imporcie danych zmieniły się zapisane kwoty")));
    EXPECT_TRUE(boxes->messages()[1].text.contains(pliki[0])) << boxes->messages()[1].text.toStdString();
    QFile plik(QDir(nowy.filePath(QStringLiteral("db"))).filePath(pliki[0]));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QStringList linie = QString::fromUtf8(plik.readAll()).split(QLatin1Char('\n'));
    for (const char* l : {"K/1/2003\t2003-02-10\tfaktura korygująca: netto\t500,00\t16,23",
                          "K/1/2003\t2003-02-10\tfaktura korygująca: VAT\t40,00\t-16,23",
                          "K/1/2003\t2003-02-10\tfaktura korygująca: brutto\t540,00\t0,00"})
        EXPECT_TRUE(linie.contains(QString::fromUtf8(l))) << l << "\n" << linie.join('\n').toStdString();
}

// An old program stored a correction's header other than its lines state (K/1 lowers the invoice from
// 1 000,00 to 800,00 net; its header says -250,00). The renewal restates it from its lines: the book's income
// of K/1 and what the invoice still owes change, which the import tells once, with the list in a file
// beside the database. The same data stored consistently changes nothing: no box, no file.
TEST_F(ImportTest, FiguresTheRenewalOfTheImportedChainsChangesAreToldOnceWithTheirList)
{
    auto f = [&](const char* n) { return QDir(stary()).filePath(QString::fromLatin1(n)); };
    const QString katalog = nowy.filePath(QStringLiteral("db"));
    const auto pliki = [&] {
        return QDir(katalog).entryList({QStringLiteral("zmiany-importu-*.txt")}, QDir::Files);
    };
    px::write(f("faktury.db"),
              {px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"), px::N("Wartoscvat"),
               px::N("Brutto"), px::N("Kurs"), px::A("Liczod", 10), px::N("Pozostalo")},
              {{"F/1/2003", QDate(2003, 1, 5), 1000.0, 230.0, 1230.0, 1.0, "netto", 1230.0}});
    px::write(f("wyst_pozycje.db"),
              {px::A("Nr_faktury", 25), px::S("Lp"), px::A("Vat", 3), px::N("Netto"), px::N("Kwotavat"),
               px::N("Brutto")},
              {{"F/1/2003", 1, "23", 1000.0, 230.0, 1230.0}});
    px::write(f("wyst_pozycje_koryg.db"),
              {px::A("Nr_f_koryg", 25), px::S("Lp"), px::A("Vat", 3), px::N("Netto"), px::N("Kwotavat"),
               px::N("Brutto")},
              {{"K/1/2003", 1, "23", 800.0, 184.0, 984.0}});
    for (const bool inny : {false, true}) {
        SCOPED_TRACE(inny ? "the header differs from the lines" : "stored consistently");
        const double n = inny ? -250 : -200;
        px::write(f("faktury_koryg.db"),
                  {px::A("Nr_f_koryg", 25), px::A("Nr_faktury", 25), px::D("Data_wyst"), px::N("Netto"),
                   px::N("Wartoscvat"), px::N("Brutto")},
                  {{"K/1/2003", "F/1/2003", QDate(2003, 2, 10), n, n * 0.23, n * 1.23}});
        boxes->clear();
        boxes->answer(k7::MessageButton::Yes); // clear the new database
        TParametryImportu p = parametry();
        TRaportImportu r;
        UruchomImport(p, r);
        // A figure the old data stated that comes over otherwise is no plain success.
        ASSERT_EQ(r.Linie().last(), inny ? QStringLiteral("Import bazy danych zakończony z ostrzeżeniami!")
                                         : QStringLiteral("Import bazy danych zakończony powodzeniem!"))
            << r.Linie().join('\n').toStdString();
        EXPECT_EQ(r.Linie().contains(QStringLiteral(
                      "Po przeliczeniu z pozycji zmieniły się kwoty zapisane w starych danych (liczba "
                      "dokumentów: 2); lista zmian jest w pliku „zmiany-importu-…” obok bazy danych.")),
                  inny);
        EXPECT_NEAR(wartosc("SELECT BRUTTO FROM FAKTURY_KORYG").toDouble(), -246, 1e-9);
        QStringList teksty = boxes->texts();
        ASSERT_FALSE(teksty.isEmpty());
        teksty.removeFirst(); // the question before the database is cleared
        if (!inny) {
            EXPECT_EQ(teksty, QStringList());
            EXPECT_EQ(pliki(), QStringList());
            continue;
        }
        ASSERT_EQ(teksty.size(), 1) << teksty.join('\n').toStdString();
        ASSERT_EQ(pliki().size(), 1);
        const QString plik = QDir(katalog).filePath(pliki()[0]);
        EXPECT_TRUE(teksty[0].contains(QStringLiteral("Po imporcie danych zmieniły się zapisane kwoty")))
            << teksty[0].toStdString();
        EXPECT_TRUE(teksty[0].contains(QStringLiteral("Liczba dokumentów: 2."))) << teksty[0].toStdString();
        EXPECT_TRUE(teksty[0].contains(QDir::toNativeSeparators(plik))) << teksty[0].toStdString();
        QFile plikZmian(plik);
        ASSERT_TRUE(plikZmian.open(QIODevice::ReadOnly));
        const QStringList linie = QString::fromUtf8(plikZmian.readAll()).split(QLatin1Char('\n'));
        for (const char* l :
             {"Numer\tData\tWielkość\tPrzed\tPo", "K/1/2003\t2003-02-10\tksięga: przychód\t-250,00\t-200,00",
              "F/1/2003\t2003-01-05\tnależność: do zapłaty\t922,50\t984,00"})
            EXPECT_TRUE(linie.contains(QString::fromUtf8(l))) << l << "\n" << linie.join('\n').toStdString();
    }
}
