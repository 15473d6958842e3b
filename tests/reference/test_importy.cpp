// The two imports against fixtures made here: contractors from another program's database file, and an
// invoice from a Windows-1250 text file.

#include "editor/TabWystaw.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "reference/TabKartoteki.h"
#include "support/Zakladki.h"

#include <QStringEncoder>

namespace {

// Works with two databases: the program's own, reached through e(), and a second file that
// Zrodlo() writes as the source. The tests import by clicking the real button and then read the
// outcome from the program's database by SQL.
class Importy : public oknotest::PokazaneOkno
{
protected:
    TForm_Engine_FireBird* e() const { return okno->Engine; }
    void exec(const QString& sql) { e()->DB->execSql(sql); }
    QVariant wartosc(const QString& sql) { return e()->DB->selectValue(sql); }

    // The other program's file: its contractor table with a few rows.
    QString Zrodlo(const QStringList& wiersze)
    {
        const QString plik = folder.filePath(QStringLiteral("obcy.fdb"));
        // The file from an earlier call is removed so that the database can be created again under
        // the same name.
        QFile::remove(plik);
        k7::db::Connection::createDatabase(plik, QStringLiteral("SYSDBA"), QString());
        k7::db::Connection c(plik);
        c.open();
        // FIRMA is wide here on purpose of the tests below: a name of 300 characters can be stored
        // in the source and fails only when it is imported.
        c.execSql(QStringLiteral(
            "CREATE TABLE KONTRAHENCI (NR INTEGER, IDENT VARCHAR(120), NAZWISKO VARCHAR(50), FIRMA "
            "VARCHAR(400), "
            "ULICA VARCHAR(50), MIEJSCOWOSC VARCHAR(30), KOD VARCHAR(10), TELEFON VARCHAR(35), FAKS "
            "VARCHAR(35), "
            "EMAIL VARCHAR(50), NIP VARCHAR(30), REGON VARCHAR(30), BANK VARCHAR(50), NR_RKU1 VARCHAR(2), "
            "NR_RKU2 VARCHAR(8), NR_RKU3 VARCHAR(100), INNE VARCHAR(10))"));
        // Each text is a ready list of values in the order NR, IDENT, FIRMA, MIEJSCOWOSC, NR_RKU1,
        // NR_RKU3; the other columns stay NULL.
        for (const QString& w : wiersze)
            c.execSql(
                QStringLiteral(
                    "INSERT INTO KONTRAHENCI (NR, IDENT, FIRMA, MIEJSCOWOSC, NR_RKU1, NR_RKU3) VALUES ") +
                w);
        // Closed before the path is returned, because the import opens the file itself.
        c.close();
        return plik;
    }
};

TEST_F(Importy, ContractorsFromAnotherDatabaseFile)
{
    // The hidden contractor holds the highest number. Numbering has to count it, so new ones start
    // at 18 and not at 4.
    exec("INSERT INTO KONTRAHENCI (IDENT, NR, USUNIETY) VALUES ('ABC', 17, 1)");
    exec("INSERT INTO KONTRAHENCI (IDENT, NR, USUNIETY) VALUES ('Znany', 3, 0)");
    // In NR order the rows are ABC, abc, Łódzka and Zeta. ABC is known and skipped, and abc is a
    // different contractor because case counts, which gives 18, 19 and 20.
    const QString plik = Zrodlo(
        {"(5, 'Łódzka', 'Łódź Sp. z o.o.', 'Łódź', '12', '3456')", "(1, 'ABC', 'Inna', NULL, NULL, NULL)",
         "(2, 'abc', 'Mała', 'Kraków', NULL, NULL)", "(9, 'Zeta', NULL, NULL, NULL, NULL)"});
    // The answer for the file dialog is queued before the click, since the whole import runs
    // within the click.
    boxes->answerPath(plik);
    Zakladka<TTabKartoteki>(*okno).btnImport->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    // New ones follow the highest number in the source's order; the hidden known one stays as it was.
    EXPECT_EQ(
        wartosc("SELECT LIST(IDENT || ':' || NR, ' ') FROM (SELECT IDENT, NR FROM KONTRAHENCI WHERE NR > 17 "
                "ORDER BY NR)")
            .toString(),
        QStringLiteral("abc:18 Łódzka:19 Zeta:20"));
    // One NULL makes a whole || chain NULL, so a match also shows that GG, RABAT and USUNIETY were
    // filled although the source has no such columns. FORMA may be NULL and goes through COALESCE.
    EXPECT_EQ(
        wartosc(
            "SELECT FIRMA || '|' || MIEJSCOWOSC || '|' || NR_RKU1 || '|' || NR_RKU3 || '|' || GG || RABAT "
            "|| USUNIETY || '|' || COALESCE(FORMA, '-') FROM KONTRAHENCI WHERE IDENT = 'Łódzka'")
            .toString(),
        QStringLiteral("Łódź Sp. z o.o.|Łódź|12|3456|00|-"));
    EXPECT_EQ(wartosc("SELECT USUNIETY FROM KONTRAHENCI WHERE IDENT = 'ABC'").toInt(), 1);
    // The list already finds the new row without a refresh by the test.
    EXPECT_GE(e()->L_Kontrahenci->findRow(QStringLiteral("IDENT"), {QStringLiteral("Zeta")}), 0);
    EXPECT_FALSE(Zakladka<TTabKartoteki>(*okno).DBGrid_Kontrahenci->isHidden());

    // The same file again adds nothing.
    boxes->answerPath(plik);
    Zakladka<TTabKartoteki>(*okno).btnImport->click();
    // The two contractors from the start and the three imported ones.
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM KONTRAHENCI").toInt(), 5);
}

TEST_F(Importy, AContractorTooLongForTheTableStopsTheImport)
{
    const QString plik = Zrodlo({"(1, 'A', 'krótka', NULL, NULL, NULL)",
                                 "(2, 'B', '" + QString(300, QLatin1Char('x')) + "', NULL, NULL, NULL)",
                                 "(3, 'C', 'c', NULL, NULL, NULL)"});
    boxes->answerPath(plik);
    Zakladka<TTabKartoteki>(*okno).btnImport->click();
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].startsWith(QStringLiteral("Błąd podczas importu bazy danych!\n")));
    // A was stored before B failed and stays in the table; C is never reached.
    EXPECT_EQ(wartosc("SELECT LIST(IDENT) FROM KONTRAHENCI").toString(), QStringLiteral("A"));
    EXPECT_FALSE(Zakladka<TTabKartoteki>(*okno).DBGrid_Kontrahenci->isHidden());

    // Emptied so that the count below covers only the second import, which fails earlier, at the
    // connection, and names the path.
    boxes->clear();
    folder.writeFile(QStringLiteral("nie_baza.fdb"), "to nie jest baza");
    boxes->answerPath(folder.filePath(QStringLiteral("nie_baza.fdb")));
    Zakladka<TTabKartoteki>(*okno).btnImport->click();
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts()[0].startsWith(QStringLiteral("Błąd podczas połączenia z bazą danych: ") +
                                             folder.filePath(QStringLiteral("nie_baza.fdb"))));
}

// A file made without a character set holds Windows-1250 bytes: they come in as Polish letters, and an
// over-long value stops the import with a Polish box, the engine's text only in the log.
TEST_F(Importy, SourceWithoutACharacterSetIsReadAsWindows1250)
{
    const QString plik = folder.filePath(QStringLiteral("bez_zestawu.fdb"));
    k7::db::Connection::createDatabase(plik, QStringLiteral("SYSDBA"), QString());
    {
        k7::db::Connection c(plik);
        c.open();
        // The table has only four of the columns, so the import must also manage with a source
        // that lacks the rest.
        c.execSql(QStringLiteral(
            "CREATE TABLE KONTRAHENCI (NR INTEGER, IDENT VARCHAR(20) CHARACTER SET NONE, "
            "FIRMA VARCHAR(300) CHARACTER SET NONE, MIEJSCOWOSC CHAR(12) CHARACTER SET NONE)"));
        // "Łódź Spółka" and "Kraków" as Windows-1250 bytes.
        c.execSql(QStringLiteral("INSERT INTO KONTRAHENCI VALUES (1, 'PL', CAST(x'A3F3649F205370F3B36B61' AS "
                                 "VARCHAR(30) CHARACTER SET NONE), CAST(x'4B72616BF377' AS VARCHAR(12) "
                                 "CHARACTER SET NONE))"));
        c.close();
    }
    boxes->answerPath(plik);
    Zakladka<TTabKartoteki>(*okno).btnImport->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    // MIEJSCOWOSC is CHAR(12) and comes padded with blanks from the source. The bar right after
    // "Kraków" shows that they were cut off.
    EXPECT_EQ(
        wartosc("SELECT FIRMA || '|' || MIEJSCOWOSC || '|' FROM KONTRAHENCI WHERE IDENT = 'PL'").toString(),
        QStringLiteral("Łódź Spółka|Kraków|"));

    {
        k7::db::Connection c(plik);
        c.open();
        // 280 characters fit the source's VARCHAR(300) but not the program's column. PL is known
        // from the first import, so DL alone causes the stop.
        c.execSql(QStringLiteral("INSERT INTO KONTRAHENCI (NR, IDENT, FIRMA) VALUES (2, 'DL', '%1')")
                      .arg(QString(280, QLatin1Char('x'))));
        c.close();
    }
    boxes->answerPath(plik);
    Zakladka<TTabKartoteki>(*okno).btnImport->click();
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(boxes->texts()[0], QStringLiteral("Błąd podczas importu bazy danych!\n") +
                                     k7::db::engineFailureMessage(k7::db::EngineFailure::Truncation));
    EXPECT_TRUE(folder.readFile(QStringLiteral("output.log")).contains("string right truncation"));
}

// Adds a seller and a hidden buyer with tax numbers for the header of the invoice file to match.
// Plik() writes the file, the click on varnel imports it, and Linie() reads the document's lines
// back as name|quantity|VAT.
class ImportFaktury : public Importy
{
protected:
    void SetUp() override
    {
        Importy::SetUp();
        if (HasFatalFailure())
            return;
        exec("INSERT INTO SPRZEDAWCY (IDENT, NIP, ID_NUMERACJI) VALUES ('MY', '1234563218', 1)");
        exec("INSERT INTO KONTRAHENCI (IDENT, NIP, USUNIETY) VALUES ('ONI', '5260001246', 1)");
        // The rows went in by SQL, so the open tables must be read again before the import looks
        // in them.
        e()->Sprzedawcy->refresh();
        e()->Kontrahenci->refresh();
        boxes->clear();
    }
    // The file in the Windows code page, its lines joined by CR LF.
    QString Plik(const QStringList& linie)
    {
        QStringEncoder cp1250("windows-1250");
        folder.writeFile(QStringLiteral("faktura.txt"), cp1250.encode(linie.join(QStringLiteral("\r\n"))));
        return folder.filePath(QStringLiteral("faktura.txt"));
    }
    QStringList Linie()
    {
        QStringList l;
        k7::db::Table& P = *e()->pozycje;
        // Read afresh on each call; the loop leaves the table's cursor at the end.
        P.refresh();
        for (P.first(); !P.eof(); P.next())
            l << P.fieldByName(QStringLiteral("NAZWA"))->asString() + QLatin1Char('|') +
                     P.fieldByName(QStringLiteral("ILOSC"))->asString() + QLatin1Char('|') +
                     P.fieldByName(QStringLiteral("VAT"))->asString();
        return l;
    }
};

TEST_F(ImportFaktury, TextFileBecomesANewDocument)
{
    // Three header lines come first, then one item per line: name, quantity, unit, net price and
    // VAT code, parted by #. Leading blanks are dropped, a # inside quotes belongs to the name,
    // and the empty last line is not taken for an item.
    boxes->answerPath(Plik({"123456", "5260001246", "ZAM/7/2024", "  Śruba M8#100#szt#0,35#23",
                            "\"Usługa #1\"#1#kpl#150,00#zw.", ""}));
    Zakladka<TTabWystaw>(*okno).varnel->click();
    EXPECT_EQ(boxes->texts(), QStringList());
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Sprzedawcy->currentText(), QStringLiteral("MY"));
    // The buyer is marked USUNIETY = 1 and is still chosen by the tax number.
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).CB_Kontrahenci->currentText(), QStringLiteral("ONI"));
    EXPECT_EQ(Zakladka<TTabWystaw>(*okno).ED_Zamowienie->text(), QStringLiteral("ZAM/7/2024"));
    EXPECT_TRUE(Zakladka<TTabWystaw>(*okno).checkLiczOdNetto->isChecked());
    EXPECT_EQ(Linie(), (QStringList{"Śruba M8|100|23", "\"Usługa #1\"|1|zw."}));
    // 35 + 150 net, recomputed.
    EXPECT_NEAR(Zakladka<TTabWystaw>(*okno).suma_netto, 185, 0.001);
    // A successful import remembers the folder of the file, with a slash at its end.
    EXPECT_EQ(oknotest::ustawienia(folder).readString("e-varnel", "sciezka", QString()),
              QDir(folder.path()).absolutePath() + "/");
}

// A line that does not read, or whose VAT code the column cannot hold or is no rate of the program, stops
// the import at its line with a message naming the line and the code; no line of the file is taken, so no
// half of the invoice is left to be saved.
TEST_F(ImportFaktury, TheLineThatStopsTheImportIsReportedAndNothingIsTaken)
{
    struct P
    {
        const char* linia;
        const char* powod;
    };
    // The cases fail at different checks. "1.5" is refused because decimals take a comma. "23.5"
    // has four characters and is too long, while "23." has three, fits and is refused only as an
    // unknown rate; 22, 101 and -5 are numbers but no rates of the program.
    for (const P& p : {P{"Towar##szt#10,00#23", "Za mało pól w pozycji"},
                       P{"Towar#1.5#szt#1,50#8", "„1.5” nie jest poprawną liczbą"},
                       P{"Zla#1#szt#1#23.5", "Pozycja „Zla”: stawka VAT \"23.5\" jest za długa"},
                       P{"Zla#1#szt#1#23.", "Pozycja „Zla”: \"23.\" nie jest stawką VAT programu"},
                       P{"Zla#1#szt#1#abc", "\"abc\" nie jest stawką VAT"},
                       P{"Zla#1#szt#1#-5", "\"-5\" nie jest stawką VAT"},
                       P{"Zla#1#szt#1#22", "\"22\" nie jest stawką VAT"},
                       P{"Zla#1#szt#1#101", "\"101\" nie jest stawką VAT"},
                       P{"Zla#1#szt#1#", "Za mało pól w pozycji"}}) {
        boxes->clear();
        // With unsaved changes the program first asks about them, so the answer No is queued ahead
        // of the path, and only when the question will come.
        if (Zakladka<TTabWystaw>(*okno).NiezapisaneZmiany())
            boxes->answer(k7::MessageButton::No);
        boxes->answerPath(Plik({"999", "", "", "Dobra#2#szt#1,50#8", QString::fromUtf8(p.linia), "Potem#1#szt#1#8"}));
        Zakladka<TTabWystaw>(*okno).varnel->click();
        QStringList t = boxes->texts();
        // The question is left out of the count, so exactly one message must come from the import.
        // The unknown seller 999 is therefore not reported when a line stops it.
        t.removeAll(QStringLiteral("Zapisać zmiany w dokumencie?"));
        ASSERT_EQ(t.size(), 1) << p.linia << t.join('|').toStdString();
        EXPECT_TRUE(t[0].startsWith(QStringLiteral("Import faktury został przerwany w wierszu 5 pliku:\n") +
                                    QString::fromUtf8(p.linia)))
            << t[0].toStdString();
        EXPECT_TRUE(t[0].contains(QString::fromUtf8(p.powod))) << t[0].toStdString();
        EXPECT_TRUE(t[0].endsWith(QStringLiteral("Nie zaimportowano żadnej pozycji pliku."))) << t[0].toStdString();
        // "Dobra" stands before the bad line and reads well, yet it must not be taken either.
        EXPECT_EQ(Linie(), QStringList()) << p.linia;
        EXPECT_NEAR(Zakladka<TTabWystaw>(*okno).suma_netto, 0, 0.001);
    }
    // None of the stopped imports may have remembered the folder.
    EXPECT_TRUE(oknotest::ustawienia(folder).readString("e-varnel", "sciezka", QString()).isEmpty());

    // A seller the database does not know is told, and the lines are still taken.
    boxes->clear();
    boxes->answerPath(Plik({"999", "", "", "Dobra#2#szt#1,50#8", "Usługa#1#kpl#2#np."}));
    Zakladka<TTabWystaw>(*okno).varnel->click();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Brak sprzedawcy w bazie")});
    EXPECT_EQ(Linie(), (QStringList{"Dobra|2|8", "Usługa|1|np."}));
    // 2 × 1,50 + 1 × 2 = 5.
    EXPECT_NEAR(Zakladka<TTabWystaw>(*okno).suma_netto, 5, 0.001);
}

} // namespace
