// A new installation's main database is the copy the build made (the chain run on a new database): a first
// start puts it in place and the connect runs no step. It must be the database the chain makes at a first
// start without it, as the catalogue states it (the file's bytes differ: its moments, its free pages).

#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/KopiaBazy.h"
#include "data/SchemaBazy.h"
#include "data/WersjaBazy.h"
#include "data/ZmianyZapisanych.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/settings/IniFile.h"
#include "support/KatalogBazy.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <memory>

using k7test::katalog;
using k7test::ProgramFolder;
using k7test::roznica;
using k7test::ScriptedMessages;

namespace {

// The connect of a start: the main window's AktualizujBaze on the two files, the steps it ran recorded.
struct Polaczenie
{
    int wersja = -1;
    QStringList kroki;
    QStringList okienka;
};

Polaczenie polacz(const QString& folder)
{
    Polaczenie p;
    ScriptedMessages boxes;
    UstawPunktKrokow([&](const QString& krok, bool koniec) {
        if (!koniec)
            p.kroki << krok;
    });
    const auto bezPunktu = qScopeGuard([] { UstawPunktKrokow({}); });
    k7::db::Connection DB(QDir(folder).filePath(PlikBazyGlownej));
    k7::db::Connection DB2(QDir(folder).filePath(PlikBazyRoboczej));
    DB.open();
    DB2.open();
    p.wersja = AktualizujBaze(DB, DB2, QDir(folder).filePath("Kalvento7.ini"));
    p.okienka = boxes->texts();
    return p;
}

class NowaBaza : public ::testing::Test
{
protected:
    void TearDown() override { UstawFolderWzorcowBaz(QString::fromLatin1(FolderWzorcowBaz)); }
};

} // namespace

// The first start's files, copied, equal those the chain makes at a first start without the copies, and the
// connect after it runs no step, makes no copy of the file and tells nothing.
TEST_F(NowaBaza, FirstStartCopiesWhatTheChainWouldMakeAndRunsNoStep)
{
    const QStringList pliki{PlikBazyGlownej, PlikBazyRoboczej, PlikBazyKodow};
    for (const QString& p : pliki)
        ASSERT_FALSE(WzorzecBazy(p).isEmpty())
            << "the program carries the file the build made: " << p.toStdString();

    ProgramFolder zWzorca;
    ASSERT_TRUE(UtworzBazy(zWzorca.path()));
    const QString baza = zWzorca.filePath(PlikBazyGlownej);
    for (const QString& p : pliki)
        EXPECT_FALSE(QFileInfo::exists(zWzorca.filePath(p) + ".nowa"));
    {
        k7::db::Connection db(baza);
        db.open();
        EXPECT_EQ(WersjaWBazie(db), AktualnaWersjaBazy)
            << "in place at the current version before any connect";
    }
    const QString tozsamosc = TozsamoscPliku(baza);
    const Polaczenie pierwsze = polacz(zWzorca.path());
    EXPECT_EQ(pierwsze.wersja, AktualnaWersjaBazy);
    EXPECT_EQ(pierwsze.kroki, QStringList());
    EXPECT_EQ(pierwsze.okienka, QStringList());
    EXPECT_EQ(TozsamoscPliku(baza), tozsamosc) << "no upgraded copy was put in place";
    EXPECT_EQ(k7::IniFile(zWzorca.filePath("Kalvento7.ini")).readInteger("ADMIN", "DB_VER", -1),
              AktualnaWersjaBazy);

    // The same start with no copies in the program: new files at version 0, then the whole chain at the
    // connect.
    ProgramFolder zLancucha;
    UstawFolderWzorcowBaz(QString());
    ASSERT_TRUE(UtworzBazy(zLancucha.path()));
    const Polaczenie lancuch = polacz(zLancucha.path());
    ASSERT_EQ(lancuch.wersja, AktualnaWersjaBazy);
    EXPECT_FALSE(lancuch.kroki.isEmpty());
    EXPECT_EQ(lancuch.okienka, QStringList());

    const QStringList a = katalog(baza);
    // Dialect 3, WIN1250 with Polish order, 8 KB pages, forced writes on.
    EXPECT_TRUE(a.value(0).startsWith("BAZA WIN1250|PXW_PLK|3|8192|1|")) << a.value(0).toStdString();
    EXPECT_TRUE(a.contains("WIERSZ WERSJA_BAZY 1|" + QString::number(AktualnaWersjaBazy) + "|1"))
        << roznica(a.filter("WERSJA_BAZY"), {});
    EXPECT_GT(a.filter("WIDOK ").size(), 10);
    // The scratch file without forced writes, the postal codes' with them.
    EXPECT_TRUE(
        katalog(zWzorca.filePath(PlikBazyRoboczej)).value(0).startsWith("BAZA WIN1250|PXW_PLK|3|8192|0|"));
    for (const QString& p : pliki) {
        SCOPED_TRACE(p.toStdString());
        const QStringList z = katalog(zWzorca.filePath(p)), l = katalog(zLancucha.filePath(p));
        EXPECT_TRUE(z == l) << roznica(z, l);
        // A file of the user's as the engine makes one (the postal codes' file is never copied by the chain).
        EXPECT_EQ(QFileInfo(zWzorca.filePath(p)).permissions(),
                  QFileInfo(zLancucha.filePath(PlikBazyKodow)).permissions());
    }
}

// A database that cannot be put in place leaves no part of it behind and says why; the next start makes it.
TEST_F(NowaBaza, AFolderThatCannotTakeTheFileLeavesNothingHalfMade)
{
    ProgramFolder folder;
    // "db" taken by a file: neither the folder nor the database can be made there.
    folder.writeFile("db", "");
    ScriptedMessages boxes;
    EXPECT_FALSE(UtworzBazy(folder.path()));
    EXPECT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(folder.readFile("output.log").contains("UtworzBazy()"));
    QFile::remove(folder.filePath("db"));
    ASSERT_TRUE(UtworzBazy(folder.path()));
    EXPECT_EQ(polacz(folder.path()).kroki, QStringList());
}

// A renewal that restates a rate's tax in złoty by a grosz moves the register's VAT and what the lists state
// is still due in złoty; the change file names both, the amount due with its currency's figure unmoved.
TEST_F(NowaBaza, TheChangeFileListsTheAmountDueInZlotyBesideTheVat)
{
    ProgramFolder folder;
    ASSERT_TRUE(UtworzBazy(folder.path()));
    k7::db::Connection db(folder.filePath(PlikBazyGlownej));
    db.open();
    db.execSql(
        "INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, DATA_PL, NETTO, WARTOSCVAT, BRUTTO, ZAPLACONA, "
        "WPLACONO, POZOSTALO, WALUTA, KURS, LICZOD) VALUES ('13/11', '2025-11-13', '2025-11-27', 244.65, "
        "56.27, 300.92, 1, 0, 300.92, 'PLN', 1, 'netto')");
    db.execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES ('13/11', 1, "
               "'23', 244.65, 56.27, 300.92)");
    db.execSql(
        "INSERT INTO STAWKI_DOKUMENTU (RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT, BRUTTO, "
        "NETTO_ZL, KWOTAVAT_ZL, BRUTTO_ZL) VALUES (0, '13/11', 1, '23', 244.65, 56.27, 300.92, 244.65, "
        "56.27, 300.92)");
    const ZapisaneKwoty przed = OdczytajZapisaneKwoty(db);
    db.execSql("UPDATE STAWKI_DOKUMENTU SET KWOTAVAT_ZL = 56.28, BRUTTO_ZL = 300.93");
    const std::vector<ZmianaKwoty> zmiany = PorownajZapisaneKwoty(przed, OdczytajZapisaneKwoty(db));

    ScriptedMessages boxes;
    const QString plik = ZglosZmianyKwot(zmiany, folder.filePath(PlikBazyGlownej), "zmiany-aktualizacji",
                                         "aktualizacji bazy danych");
    ASSERT_FALSE(plik.isEmpty());
    EXPECT_EQ(boxes->texts().size(), 1);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linie = QString::fromUtf8(f.readAll()).split('\n');
    for (const char* l : {"13/11\t2025-11-13\trejestr sprzedaży: VAT\t56,27\t56,28",
                          "13/11\t2025-11-13\tnależność: do zapłaty w zł\t300,92\t300,93"})
        EXPECT_TRUE(linie.contains(QString::fromUtf8(l))) << l << "\n" << linie.join('\n').toStdString();
    EXPECT_TRUE(linie.filter("należność: do zapłaty\t").isEmpty()) << "in its currency it did not move";
}

// Comparing the figures read before with the database reads only what was stated before, and lists just what
// reading every figure again and comparing lists: a figure moved, one whose document is gone (0,00), a paid
// flag, a header's figure; a document or a figure that is new after is not listed; two numbers alike but for
// a leading blank share their figures' key, and the one read last stands, as in the figures read whole.
TEST_F(NowaBaza, ComparingWithTheDatabaseListsWhatReadingEveryFigureAgainLists)
{
    ProgramFolder folder;
    ASSERT_TRUE(UtworzBazy(folder.path()));
    k7::db::Connection db(folder.filePath(PlikBazyGlownej));
    db.open();
    const auto faktura = [&](const QString& nr, double netto, double vat, int zaplacona) {
        db.execSql(
            "INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST, DATA_PL, NETTO, WARTOSCVAT, BRUTTO, ZAPLACONA, "
            "WPLACONO, POZOSTALO, WALUTA, KURS, LICZOD) VALUES (:NR, '2025-11-13', '2025-11-27', :N, "
            ":V, :B, :Z, 0, :B, 'PLN', 1, 'netto')",
            {{"NR", nr}, {"N", netto}, {"V", vat}, {"B", netto + vat}, {"Z", zaplacona}});
    };
    const auto stawki = [&](const QString& nr, double netto, double vat) {
        db.execSql("INSERT INTO STAWKI_DOKUMENTU (RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT, BRUTTO, "
                   "NETTO_ZL, KWOTAVAT_ZL, BRUTTO_ZL) VALUES (0, :NR, 1, '23', :N, :V, :B, :N, :V, :B)",
                   {{"NR", nr}, {"N", netto}, {"V", vat}, {"B", netto + vat}});
    };
    faktura("A/1", 100, 23, 1);
    stawki("A/1", 100, 23);
    faktura("B/2", 200, 46, 1);
    stawki("B/2", 200, 46);
    faktura("C/3", 300, 69, 1);
    faktura("7/11", 10, 2.3, 1);
    faktura(" 7/11", 20, 4.6, 1);
    db.execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO) "
               "VALUES ('K/1', 'A/1', '2025-11-20', -10, -2.3, -12.3)");
    const ZapisaneKwoty przed = OdczytajZapisaneKwoty(db, true);

    db.execSql("UPDATE STAWKI_DOKUMENTU SET KWOTAVAT = 23.01, KWOTAVAT_ZL = 23.01, BRUTTO_ZL = 123.01 WHERE "
               "NR_DOKUMENTU = 'A/1'");
    db.execSql("DELETE FROM STAWKI_DOKUMENTU WHERE NR_DOKUMENTU = 'B/2'");
    db.execSql("DELETE FROM FAKTURY WHERE NR_FAKTURY = 'B/2'");
    db.execSql("UPDATE FAKTURY SET ZAPLACONA = 0 WHERE NR_FAKTURY = 'C/3'");
    stawki("C/3", 300, 69); // its rates are new: stated by no document before
    db.execSql("UPDATE FAKTURY SET NETTO = 11 WHERE NR_FAKTURY = '7/11'");
    db.execSql("UPDATE FAKTURY SET NETTO = 21 WHERE NR_FAKTURY = ' 7/11'");
    db.execSql("UPDATE FAKTURY_KORYG SET WARTOSCVAT = -2.31");
    faktura("D/4", 400, 92, 1);
    stawki("D/4", 400, 92);

    const auto tekst = [](const std::vector<ZmianaKwoty>& zmiany) {
        QStringList l;
        for (const ZmianaKwoty& z : zmiany)
            l << QStringList{z.numer,
                             z.data.toString(Qt::ISODate),
                             z.wielkosc,
                             QString::number(z.przed),
                             QString::number(z.po),
                             QString::number(z.znacznik)}
                     .join('|');
        return l;
    };
    const QStringList calosc = tekst(PorownajZapisaneKwoty(przed, OdczytajZapisaneKwoty(db, true)));
    EXPECT_EQ(tekst(PorownajZBaza(db, przed, true)), calosc);
    for (const char* l :
         {"A/1|2025-11-13|rejestr sprzedaży: VAT 23 %|23|23.01|0",
          "B/2|2025-11-13|rejestr sprzedaży: netto|200|0|0", "C/3|2025-11-13|faktura: zapłacona|0|1|1",
          "K/1|2025-11-20|faktura korygująca: VAT|-2.3|-2.31|0"})
        EXPECT_TRUE(calosc.contains(QString::fromUtf8(l))) << l << "\n" << calosc.join('\n').toStdString();
    EXPECT_TRUE(calosc.filter("D/4").isEmpty()) << calosc.join('\n').toStdString();
    EXPECT_TRUE(calosc.filter("C/3|2025-11-13|rejestr sprzedaży: VAT 23 %").isEmpty());

    EXPECT_EQ(calosc.filter("7/11|2025-11-13|faktura: netto").size(), 1) << calosc.join('\n').toStdString();
}
