// The databases of a first start and the schema they reach: tables, views, keys of the text columns,
// and texts with apostrophes and Polish letters.

#include "schema_fixture.h"

#include "platform/dataset/SqlCommand.h"
#include "platform/system/Exception.h"
#include "support/ScriptedMessages.h"

using namespace k7test;

namespace {

// The main database's tables once the chain has run. The first test compares this list whole with
// what the database reports, both sides sorted, so a table the chain gains or loses must be
// changed here too, while the order of the entries is free.
const QStringList wszystkieTabele{"ADMIN1",
                                  "FAKTURY",
                                  "FAKTURY_EXPO",
                                  "FAKTURY_KORYG",
                                  "FAKTURY_NOTY",
                                  "FAKTURY_PROFORMA",
                                  "FAKTURY_ZAL",
                                  "GRUPYK",
                                  "GRUPYT",
                                  "GRUPY_KONTR",
                                  "GRUPY_TOWARY",
                                  "KONTRAHENCI",
                                  "KORYG_STAWKI",
                                  "KP",
                                  "KSIEGA",
                                  "NOTES",
                                  "NOTYKSG",
                                  "NUMERACJE",
                                  "PODPIS",
                                  "POZYCJEWD",
                                  "POZYCJE_ZAK",
                                  "SPRZEDAWCY",
                                  "STAWKIVAT_ZAL_ROZL",
                                  "STAWKI_DOKUMENTU",
                                  "TOWARY",
                                  "UWAGI_OBRAZ",
                                  "WERSJA_BAZY",
                                  "WYSYLKI",
                                  "WYST_POZYCJE",
                                  "WYST_POZYCJE_EXPO",
                                  "WYST_POZYCJE_KORYG",
                                  "WYST_POZYCJE_PROFORMA",
                                  "WYST_POZYCJE_ZAL",
                                  "ZAKUPOWE",
                                  "ZALICZKI_STAWKI",
                                  "ZDARZENIA"};

// Compared like the tables, sorted on both sides, which is why V_REJESTR_FAKTUR_ZALN may stand
// after V_ZESTAWIENIE_FAKTUR_ALL. V_NALEZNOSCI, V_ZAL_LANCUCH and V_ZAL_ROZLICZENIE are checked by
// name only: the first test's table of column counts does not hold them.
const QStringList wszystkieWidoki{"V_NALEZNOSCI",
                                  "V_PKPIR",
                                  "V_PKPIR_ALL",
                                  "V_REJESTR_FAKTUR_ALLN",
                                  "V_REJESTR_FAKTUR_ALL_SUMAN",
                                  "V_REJESTR_FAKTUR_VATN",
                                  "V_REJESTR_FAKTUR_VAT_SUMAN",
                                  "V_REJESTR_FAKTUR_ZAK",
                                  "V_REJESTR_FAKTUR_ZAK_SUMA",
                                  "V_REJESTR_FKTR_KORYGUJACYCHN",
                                  "V_REJESTR_FKTR_KOR_SUMN",
                                  "V_ZESTAWIENIE_FAKTUR_ALL",
                                  "V_ZESTAWIENIE_FAKTUR_VAT",
                                  "V_ZESTAWIENIE_FKTR_KORYGUJACYCH",
                                  "V_ZAL_LANCUCH",
                                  "V_ZAL_ROZLICZENIE",
                                  "V_REJESTR_FAKTUR_ZALN",
                                  "V_ZESTAWIENIE_FAKTUR_ZAL",
                                  "V_PKPIR_ZAL"};

// Takes the list by value, so the sort works on its own copy and the shared constants above stay
// as written. Duplicates are kept, so a name reported twice makes a comparison fail.
QStringList posortowane(QStringList l)
{
    l.sort();
    return l;
}

// Adds nothing to BazyTest; it gives these tests their own suite name, while the folder, the DB
// and DB2 connections and the helpers come from the base.
class Schemat : public BazyTest
{
};

} // namespace

// Goes through a first start in order: UtworzBazy makes the files, the base schema is checked,
// aktualizuj runs the chain, and the result is checked. The base checks must stay before the
// chain, because the same questions have other answers after it: FAKTURY grows from 26 columns to
// 33 and AKTUALNY_NUMER turns from INTEGER to BIGINT.
TEST_F(Schemat, FirstStartCreatesThreeDatabasesAndTheChainRaisesThemToTheCurrentVersion)
{
    // Stands before the first call so that the texts read after the chain cover both the making of
    // the files and the upgrade.
    ScriptedMessages boxes;
    ASSERT_TRUE(UtworzBazy(folder.path()));
    for (const QString& p : plikiBaz())
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(p))) << p.toStdString();

    // The connections are made only now, when UtworzBazy has created the files they name.
    DB = std::make_unique<k7::db::Connection>(folder.filePath(PlikBazyGlownej));
    DB2 = std::make_unique<k7::db::Connection>(folder.filePath(PlikBazyRoboczej));
    DB->open();
    EXPECT_EQ(posortowane(DB->tableNames()), posortowane(TabeleBazowe()));
    EXPECT_TRUE(DB->viewNames().isEmpty());
    EXPECT_EQ(kolumna("NUMERACJE", "AKTUALNY_NUMER").typeName, "INTEGER");
    EXPECT_EQ(kolumny(*DB, "FAKTURY").size(), 26); // PRZELICZNIK: the unit the rate is quoted for

    // No settings file yet: the chain starts at 0.
    EXPECT_EQ(aktualizuj(), AktualnaWersjaBazy);
    // Asked apart from the return value above: a chain that reported the current version without
    // recording it would pass there and fail here.
    EXPECT_EQ(dbVer(), AktualnaWersjaBazy);
    EXPECT_EQ(boxes->texts(), QStringList());
    // The failing start further down writes its error to this same file, so its absence means that
    // nothing was logged on the way.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("output.log")));

    EXPECT_EQ(posortowane(DB->tableNames()), posortowane(wszystkieTabele));
    EXPECT_EQ(posortowane(DB->viewNames()), posortowane(wszystkieWidoki));
    // ZAPLACONA_ZRODLO: who set the paid flag; ID_DOKUMENTU: each header's identity.
    EXPECT_EQ(kolumny(*DB, "FAKTURY").size(), 33);
    // Exact counts, so a step of the chain that adds a column to one of these tables needs its
    // number raised here.
    EXPECT_EQ(kolumny(*DB, "KONTRAHENCI").size(), 31);
    EXPECT_EQ(kolumny(*DB, "NUMERACJE").size(), 14);
    EXPECT_EQ(kolumny(*DB, "FAKTURY_EXPO").size(), 16);
    EXPECT_EQ(kolumny(*DB, "FAKTURY_ZAL").size(), 30);
    EXPECT_EQ(kolumny(*DB, "SPRZEDAWCY").size(), 26);
    EXPECT_EQ(kolumna("NUMERACJE", "AKTUALNY_NUMER").typeName, "BIGINT");
    // The views' columns are a format shared with the printouts.
    const std::pair<const char*, int> widoki[] = {{"V_REJESTR_FAKTUR_VATN", 35},
                                                  {"V_REJESTR_FAKTUR_VAT_SUMAN", 15},
                                                  {"V_REJESTR_FKTR_KORYGUJACYCHN", 35},
                                                  {"V_REJESTR_FKTR_KOR_SUMN", 15},
                                                  {"V_REJESTR_FAKTUR_ALLN", 35},
                                                  {"V_REJESTR_FAKTUR_ALL_SUMAN", 15},
                                                  {"V_REJESTR_FAKTUR_ZAK", 33},
                                                  {"V_REJESTR_FAKTUR_ZAK_SUMA", 15},
                                                  {"V_ZESTAWIENIE_FAKTUR_VAT", 18},
                                                  {"V_ZESTAWIENIE_FKTR_KORYGUJACYCH", 18},
                                                  {"V_ZESTAWIENIE_FAKTUR_ALL", 18},
                                                  {"V_PKPIR", 15},
                                                  {"V_PKPIR_ALL", 15},
                                                  {"V_REJESTR_FAKTUR_ZALN", 35},
                                                  {"V_ZESTAWIENIE_FAKTUR_ZAL", 18},
                                                  {"V_PKPIR_ZAL", 15}};
    // The view's name is streamed into the message, since the line number alone would not tell
    // which of the entries failed.
    for (const auto& [widok, liczba] : widoki)
        EXPECT_EQ(kolumny(*DB, widok).size(), liczba) << widok;
    // mid(12, 9) takes the columns at zero-based positions 12 to 20. List equality respects order,
    // so two swapped columns fail here although the count would still be 35.
    EXPECT_EQ(kolumny(*DB, "V_REJESTR_FAKTUR_VATN").mid(12, 9),
              QStringList({"KWOTA_NETTO", "KWOTA_NETTO_STAWKA_23", "KWOTA_NETTO_STAWKA_8",
                           "KWOTA_NETTO_STAWKA_5", "KWOTA_NETTO_STAWKA_0", "KWOTA_NETTO_ZWOLNIENIE",
                           "KWOTA_NETTO_NIEDOTYCZY", "KWOTA_NETTO_STAWKA_X", "KWOTA_BRUTTO"}));
    EXPECT_EQ(kolumny(*DB, "V_PKPIR").last(), "KOL");
    for (const char* k : {"FORMAT", "AKTUALNY_NUMER", "NRFAKTURYPR", "NRFAKTURYEXPO", "NRFAKTURYZAL",
                          "NRFAKTURYKOR", "NR_RRFUN", "NRFAKTURYWEW", "NRNOTYKOR", "NR_NK"})
        EXPECT_TRUE(kolumna("NUMERACJE", k).notNull) << k;
    // The one counter checked to accept NULL, even though the seeded row below gives it 1 like the
    // others.
    EXPECT_FALSE(kolumna("NUMERACJE", "NR_KP").notNull);

    // The seeded numbering scheme has every counter at 1 and the default pattern.
    k7::db::Query Q(DB.get(), "SELECT * FROM NUMERACJE");
    Q.open();
    // An ASSERT, because the checks below read fields of this row and mean nothing without it.
    ASSERT_EQ(Q.recordCount(), 1);
    EXPECT_EQ(Q.fieldByName("ID_NUMERACJI")->asInteger(), 1);
    EXPECT_EQ(Q.fieldByName("FORMAT")->asString(), "#N/#MM/#YYYY");
    // These twelve counters with ID_NUMERACJI and FORMAT make up the 14 columns counted above, so
    // a new counter belongs in this list as well.
    for (const char* k : {"AKTUALNY_NUMER", "NRFAKTURYPR", "NRFAKTURYEXPO", "NRFAKTURYZAL", "NRFAKTURYKOR",
                          "NR_RRFUN", "NRFAKTURYWEW", "NR_ZAK", "NRNOTYKOR", "NR_NK", "NR_KP", "NR_PKPIR"})
        EXPECT_EQ(Q.fieldByName(k)->asInteger(), 1) << k;
    Q.close();

    // Only the number is checked here; the test of Polish letters compares the five names.
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM ZDARZENIA").toInt(), 5);
    EXPECT_TRUE(kolumny(*DB2, "POZYCJE").contains("RABATOLD"));
    // Only the left side is sorted, so the expected list must be written in code order: W comes
    // before the underscore, which puts POZYCJEWD ahead of POZYCJE_EXPO.
    EXPECT_EQ(posortowane(DB2->tableNames()),
              QStringList({"POZYCJE", "POZYCJEWD", "POZYCJE_EXPO", "POZYCJE_KOR", "STAWKIVAT", "WYKRES"}));

    k7::db::Connection DB3(folder.filePath(PlikBazyKodow));
    DB3.open();
    EXPECT_EQ(DB3.tableNames(), QStringList{"KODY"});
    EXPECT_EQ(DB3.selectValue("SELECT COUNT(*) FROM KODY").toInt(), 0);
    // Commits wait for the disk where saved data lives; the scratch file holds only the edited document.
    EXPECT_EQ(WymuszonyZapis(*DB), true);
    EXPECT_EQ(WymuszonyZapis(DB3), true);
    EXPECT_EQ(WymuszonyZapis(*DB2), false);
    DB3.close();
}

// Checks the failure path of UtworzBazy from every side it shows: the false result, a single
// message, an entry in the log, and no postal-code database, which would exist had the start gone
// on past the main one.
TEST_F(Schemat, FolderThatCannotHoldTheFilesIsReportedAndLeavesNothingBehind)
{
    // "db" taken by a plain file: the main database cannot be made, and the start stops there.
    folder.writeFile("db", "not a folder");
    ScriptedMessages boxes;
    EXPECT_FALSE(UtworzBazy(folder.path()));
    // Must stop the test on a mismatch, because the next line indexes the first text.
    ASSERT_EQ(boxes->texts().size(), 1);
    // The expected text comes from failureText rather than being written out, so a change of its
    // wording needs no change here.
    EXPECT_EQ(boxes->texts()[0], k7::failureText(k7::EDatabaseError(QString())));
    // Looks only for the part that names the function, with its CR LF line end; the rest of the
    // entry is free to vary.
    EXPECT_TRUE(folder.readFile("output.log").contains(" From: UtworzBazy()\r\n"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(PlikBazyKodow)));
}

// Runs UtworzBazy over files that already exist. A row stored before must survive, a table missing
// from the scratch file must be added, and the write mode of each file must come out as on a first
// start.
TEST_F(Schemat, ExistingFilesAreLeftAlone)
{
    przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
    DB->execSql("INSERT INTO TOWARY (IDENT, NAZWA) VALUES (:I, :N)", {{"I", "T1"}, {"N", "Śruba"}});
    // A scratch file of an earlier version, without the goods issue's table: it is made there.
    DB2->execSql("DROP TABLE POZYCJEWD");
    // Both connections are closed while the files are worked on and opened again afterwards, so
    // the checks read what the files hold then.
    DB->close();
    DB2->close();
    // A scratch file an earlier version made with forced writes is switched over; the main one keeps them.
    WlaczWymuszonyZapis(folder.filePath(PlikBazyRoboczej), QStringLiteral("SYSDBA"), QString());
    // Both files start with forced writes on, so the different results below come from UtworzBazy
    // and not from the starting state.
    WlaczWymuszonyZapis(folder.filePath(PlikBazyGlownej), QStringLiteral("SYSDBA"), QString());
    ASSERT_TRUE(UtworzBazy(folder.path()));
    DB->open();
    EXPECT_EQ(wartosc("SELECT NAZWA FROM TOWARY WHERE IDENT = 'T1'").toString(), "Śruba");
    EXPECT_EQ(WymuszonyZapis(*DB), true);
    DB2->open();
    EXPECT_EQ(WymuszonyZapis(*DB2), false);
    EXPECT_TRUE(DB2->tableExists("POZYCJEWD"));
}

// Fills columns to their limit and reads them back, then goes one character over. The seller and
// the contractor go in before the invoice, which names them by IDENT.
TEST_F(Schemat, NewUserCanStoreSellerContractorAndInvoiceAtFullSizes)
{
    przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
    // Numbering scheme 1 is the row seeded in NUMERACJE. The PESEL is passed as text with a
    // leading zero, which the numeric column drops: "0123456789" is read back below as 123456789.
    DB->execSql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI, PESEL) VALUES (:I, :F, 1, :P)",
                {{"I", "Moja firma"}, {"F", "Zakład \"Ala\" Sp. z o.o."}, {"P", "0123456789"}});
    DB->execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (:I, :F)", {{"I", "K1"}, {"F", "Klient"}});
    // 500 letters that take two bytes each in UTF-8, 1000 bytes together, so the text fits only if
    // the column's size counts characters. One more character is refused at the end of the test.
    const QString uwagi(500, QChar(u'ż'));
    const QString dodatkowy(1000, QChar('x'));
    DB->execSql(
        "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, UWAGI, DODATKOWYTEKST, ZAMOWIENIE) "
        "VALUES ('1/01/2024', 'Moja firma', 'K1', :U, :D, :Z)",
        {{"U", uwagi}, {"D", dodatkowy}, {"Z", QString(255, QChar('z'))}});
    EXPECT_EQ(wartosc("SELECT UWAGI FROM FAKTURY").toString(), uwagi);
    EXPECT_EQ(wartosc("SELECT DODATKOWYTEKST FROM FAKTURY").toString(), dodatkowy);
    const QString nrPod(30, QChar('9'));
    DB->execSql("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD) VALUES ('1/ZAL', :P)", {{"P", nrPod}});
    EXPECT_EQ(wartosc("SELECT NR_POD FROM FAKTURY_ZAL").toString(), nrPod);
    // A new contractor is not deleted; the seller's PESEL is a number.
    EXPECT_EQ(wartosc("SELECT USUNIETY FROM KONTRAHENCI WHERE IDENT = 'K1'").toInt(), 0);
    // Tells a stored 0 from NULL, which the line above cannot, as toInt gives 0 for both. In SQL,
    // NULL <> 1 is not true, so a contractor inserted without the flag is counted only if the
    // column fills in a value.
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM KONTRAHENCI WHERE Usuniety<>1").toInt(), 1);
    // Read as 64 bits because a full PESEL has eleven digits, more than a 32-bit int can hold.
    EXPECT_EQ(wartosc("SELECT PESEL FROM SPRZEDAWCY").toLongLong(), 123456789LL);
    // Texts longer than their column are refused, not cut.
    EXPECT_THROW(DB->execSql("UPDATE FAKTURY SET UWAGI = :U", {{"U", uwagi + "a"}}), k7::EDatabaseError);
}

// Sends difficult texts through bound parameters and expects them back letter for letter, both as
// the value read and as the value searched for, in each of the three databases.
TEST_F(Schemat, ApostrophesAndPolishLettersAreStoredAndFoundUnchanged)
{
    przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
    // The last name would end a quoted literal if it were joined into the statement's text. Bound
    // as a value it is just a name, and the check that FAKTURY still exists confirms it.
    const QStringList nazwy{"O'Brien & Syn", "Zażółć gęślą jaźń", "ŁÓDŹ 'Śnieżka'",
                            "a'; DROP TABLE FAKTURY; --"};
    for (const QString& n : nazwy)
        DB->execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, MIEJSCOWOSC) VALUES (:I, :F, :M)",
                    {{"I", n}, {"F", n + " firma"}, {"M", n}});
    // A second loop, so that each lookup runs with every name already stored; a count of 1 then
    // also shows that no name matches another's row.
    for (const QString& n : nazwy) {
        EXPECT_EQ(wartosc("SELECT FIRMA FROM KONTRAHENCI WHERE IDENT = :I", {{"I", n}}).toString(),
                  n + " firma");
        EXPECT_EQ(wartosc("SELECT COUNT(*) FROM KONTRAHENCI WHERE MIEJSCOWOSC = :M", {{"M", n}}).toInt(), 1);
    }
    EXPECT_TRUE(DB->tableExists("FAKTURY"));
    // The scratch database keeps the same letters, and the postal-code database finds a town by its code.
    DB2->execSql("INSERT INTO POZYCJE (LP, NAZWA) VALUES (1, :N)", {{"N", "Usługa \"żółta\" O'Hara"}});
    EXPECT_EQ(DB2->selectValue("SELECT NAZWA FROM POZYCJE").toString(), "Usługa \"żółta\" O'Hara");
    // Polish letters upper-case and sort in Polish order.
    EXPECT_EQ(wartosc("SELECT UPPER(FIRMA) FROM KONTRAHENCI WHERE IDENT = :I", {{"I", "Zażółć gęślą jaźń"}})
                  .toString(),
              "ZAŻÓŁĆ GĘŚLĄ JAŹŃ FIRMA");
    k7::db::Connection DB3(folder.filePath(PlikBazyKodow));
    DB3.execSql("INSERT INTO KODY (KOD, MIEJSCOWOSC) VALUES (:K, :M)", {{"K", "90-001"}, {"M", "Łódź"}});
    EXPECT_EQ(DB3.selectValue("SELECT MIEJSCOWOSC FROM KODY WHERE KOD = :K", {{"K", "90-001"}}).toString(),
              "Łódź");
    DB3.close();
    // The event names seeded by the chain.
    k7::db::Query Z(DB.get(), "SELECT IDENT FROM ZDARZENIA ORDER BY IDENT");
    Z.open();
    QStringList zdarzenia;
    for (Z.first(); !Z.eof(); Z.next())
        zdarzenia << Z.fieldByName("IDENT")->asString();
    // The order is part of the check: "Spłata" stands before "Sprzedaż" because Polish puts ł
    // between l and m. By character code ł comes after r, and the two would change places.
    EXPECT_EQ(zdarzenia,
              QStringList({"Kupno wyrobów, usług i towarów", "Lista płac", "Spłata kredytu bankowego",
                           "Sprzedaż wyrobów, usług i towarów", "Zakup materiałów"}));
}

// NR_KSIEGA is compared as text, so plain ordering would give 10, 2, 9. The query sorts by length
// first, which puts numbers with fewer digits ahead.
TEST_F(Schemat, KsiegaListsEntryNineBeforeEntryTen)
{
    przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
    // Inserted in an order other than the expected one, and with one date, so that neither the
    // insertion order nor DATA_WYST can produce the result.
    for (const char* nr : {"10", "9", "2"})
        DB->execSql("INSERT INTO KSIEGA (NR_KSIEGA, DATA_WYST, KWOTA) VALUES (:N, '2024-03-01', 1)",
                    {{"N", nr}});
    // trim keeps padding out of the length. "2" and "9" have length 1 and are ordered by their
    // text; "10" has length 2 and follows them.
    k7::db::Query Q(DB.get(),
                    "SELECT * FROM KSIEGA ORDER BY DATA_WYST, char_length(trim(NR_KSIEGA)), trim(NR_KSIEGA)");
    Q.open();
    QStringList kolejnosc;
    for (Q.first(); !Q.eof(); Q.next())
        kolejnosc << Q.fieldByName("NR_KSIEGA")->asString();
    EXPECT_EQ(kolejnosc, QStringList({"2", "9", "10"}));
}
