// The reference lists from the buttons of the reference tabs, on a real database: what each page
// holds, the page labels of the contractor list on its first run, the stock value, the debtors.

#include "podglad_fixture.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/report/PreviewWindow.h"
#include "platform/system/Formats.h"
#include "reference/TabKartoteki.h"
#include "reports/QR_Listy.h"
#include "reports/TabRejestry.h"
#include "shell/TabAdministracja.h"
#include "support/RunProgram.h"
#include "support/Zakladki.h"

#include <QCheckBox>
#include <QProcess>
#include <QToolButton>

using k7::report::Report;

namespace {

// Drives the window's own list buttons and checks the report each one produces by reading its
// printed items by name. A test stores rows through SQL, brings an already used table up to date
// where the list needs it, sets the options, then clicks. After the click, podgladow counts the
// previews so far and ostatni holds the document last shown, from which teksty() gathers one
// item's texts across the pages in order. The check box on the administration tab and the global
// k7::formats() both shape the output, so they must be set before the click.
class Listy : public OknoZPodgladem
{
protected:
    // Works whether the table is open or closed: an open one is reread, since rows inserted by
    // separate SQL did not pass through it, and a closed one is opened.
    void odswiez(k7::db::Table* t) const
    {
        if (t->isActive())
            t->refresh();
        else
            t->open();
    }
};

TEST_F(Listy, ContractorListNumbersItsPagesOnTheFirstRunAndListsHiddenOnes)
{
    // One transaction covers all 150 inserts, and it is committed before the table is reread.
    db().startTransaction();
    // The number is padded to three digits, so K001 to K150 sort as text in the same order as they
    // are inserted. Only row 7 gets USUNIETY = 1, which makes it the hidden contractor looked up
    // below at index 6.
    for (int i = 1; i <= 150; ++i)
        sql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, NIP, MIEJSCOWOSC, USUNIETY) "
                           "VALUES (:I, :F, 'Jan Żółć', '123-456-78-90', 'Łódź', :U)"),
            {{"I", QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0'))},
             {"F", QStringLiteral("Firma „Gęś” nr %1").arg(i)},
             {"U", i == 7 ? 1 : 0}});
    db().commit();
    odswiez(okno->Engine->Kontrahenci);

    Zakladka<TTabKartoteki>(*okno).pnZestawienieKontrahentow->click();
    ASSERT_EQ(podgladow, 1);
    const int n = ostatni.pageCount();
    // The exact page count depends on the layout, so it is read from the document; three pages at
    // least give the labels a first, a middle and a last page to differ on.
    ASSERT_GE(n, 3);
    QStringList oczekiwane;
    // Every label carries the total, for example "Strona 1/4" on the first of four pages, so the
    // total has to be known even for page 1.
    for (int p = 1; p <= n; ++p)
        oczekiwane << QStringLiteral("Strona %1/%2").arg(p).arg(n);
    EXPECT_EQ(teksty(QStringLiteral("QRLabelStrona")), oczekiwane);
    const QStringList identy = teksty(QStringLiteral("QRDBText1"));
    EXPECT_EQ(identy.size(), 150) << "the hidden contractor too";
    EXPECT_EQ(identy.value(6), QStringLiteral("K007"));
    EXPECT_EQ(ostatni.page(1).item(QStringLiteral("QRLabelTytul"))->text,
              QStringLiteral("Zestawienie kontrahentów"));
    // The one-element list means the heading occurs once in the whole document, not once per page.
    EXPECT_EQ(teksty(QStringLiteral("QRLabel7")), QStringList{QStringLiteral("Miejscowość")})
        << "headings once";
    EXPECT_FALSE(ostatni.page(1).itemsOf(QStringLiteral("QRShape1")).empty()) << "rules between the columns";
    EXPECT_FALSE(okno->podglad_otwarty);

    // The same list as a PDF file: searchable, with its page labels.
    const QString pdf = folder.filePath(QStringLiteral("kontrahenci.pdf"));
    // The export runs after the preview has ended, on the report object held by the registers tab,
    // although the button sits on the reference tab.
    ASSERT_TRUE(Zakladka<TTabRejestry>(*okno).QR_Kontrahenci->QuickRep1.exportPdf(pdf));
    const QString t = k7test::pdfText(pdf);
    // Both %1 marks take n, so with four pages the text sought is "Strona 4/4". Together with
    // company 150 it shows that the file reaches the end of the list.
    for (const QString& s : {QStringLiteral("Zestawienie kontrahentów"), QStringLiteral("Imię i nazwisko"),
                             QStringLiteral("Firma „Gęś” nr 150"), QStringLiteral("Strona %1/%1").arg(n)})
        EXPECT_TRUE(t.contains(s)) << s.toStdString();
    // QFile::copy does not overwrite, so the variable must name a file that does not exist yet.
    if (!qEnvironmentVariableIsEmpty("K7_KOPIA_PDF")) // a copy to look at
        QFile::copy(pdf, qEnvironmentVariable("K7_KOPIA_PDF"));
}

TEST_F(Listy, StockListAddsUpTheNetValueTheSameOnEveryRun)
{
    // 2.5 in stock at 10 net gives the 25,00 expected below.
    sql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, MAGAZYN) "
                       "VALUES ('Śruba', 'Śruba M8', 10, '23', 12.3, 'szt.', 2.5)"));
    // A negative stock and a price ending in half a grosz: -1 x 1000.005 prints as -1 000,01, and
    // 25,00 - 1 000,01 gives the total of -975,01.
    sql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, MAGAZYN) "
                       "VALUES ('Zwrot', 'Nakrętka', 1000.005, 'zw.', 1000.01, 'szt.', -1)"));
    odswiez(okno->Engine->Towary);
    // Checked, the goods button prints the list with stock values and their sum; unchecked, it
    // prints the one with prices and no value column.
    Zakladka<TTabAdministracja>(*okno).checkMagazyn->setChecked(true);

    // The second pass catches a total that is carried over: without a fresh start it would print
    // -1 950,02.
    for (int run = 0; run < 2; ++run) {
        Zakladka<TTabKartoteki>(*okno).pnZestawienieTowarow->click();
        ASSERT_EQ(podgladow, run + 1);
        EXPECT_EQ(teksty(QStringLiteral("QRLabelWartosc")),
                  (QStringList{QStringLiteral("25,00"), QStringLiteral("-1 000,01")}));
        EXPECT_EQ(teksty(QStringLiteral("QRLabelSuma")), QStringList{QStringLiteral("-975,01")}) << run;
    }
    EXPECT_EQ(Zakladka<TTabRejestry>(*okno).QR_Towary_Magazyn->wartosc_magazynu, 0);
    EXPECT_GT(ostatni.page(1).sizeMm.width(), ostatni.page(1).sizeMm.height()) << "landscape";

    Zakladka<TTabAdministracja>(*okno).checkMagazyn->setChecked(false);
    Zakladka<TTabKartoteki>(*okno).pnZestawienieTowarow->click();
    // Prices here have no thousands separator, unlike the stock values above: 1000,01 against -1
    // 000,01.
    EXPECT_EQ(teksty(QStringLiteral("QRDBText4")),
              (QStringList{QStringLiteral("10,00"), QStringLiteral("1000,01")}));
    EXPECT_EQ(teksty(QStringLiteral("QRLabelDopisek5")).value(0), QStringLiteral("%"));
    EXPECT_TRUE(teksty(QStringLiteral("QRLabelWartosc")).isEmpty());
}

// A debtor owes on documents past their payment date: how many, their net after corrections and what is
// still due, in złoty at each document's rate.
//  Dłużnik 1/2024: 123,00 due yesterday, 23,00 received: 100,00 due, net 100,00.
//  Dłużnik 2/2024: 1 230,00 EUR due a month ago, corrected by -123,00 (net -100,00): net 1 000,00 x 4,2937 =
//   4 293,70 and -100,00 x 4,2937 = -429,37: 3 864,33; tax 230,00 → 987,55 and -23,00 → -98,76; due their
//   sum, 4 753,12 zł (1 107,00 EUR converted at once would be 4 753,13).
//   Together: 2 invoices, net 3 964,33, due 4 853,12.
//  Zaliczkowy: a final settlement asking for 5 790,96 (net 4 708,10), due yesterday.
//  Not counted: Dłużnik's invoices due in a week and due today, Rzetelny's paid by a receipt, an invoice
//  corrected away, one marked paid, and one of a contractor the list does not know.
TEST_F(Listy, DebtorsOweOnDocumentsPastTheirPaymentDateWhatIsStillDue)
{
    for (const char* k : {"Dłużnik", "Rzetelny", "Zaliczkowy"})
        sql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (:I, :F)"),
            {{"I", QString::fromUtf8(k)}, {"F", QString::fromUtf8(k) + QStringLiteral(" sp. z o.o.")}});
    const QDate dzis = QDate::currentDate();
    struct F
    {
        const char* nr;
        const char* kontrahent;
        double netto, brutto, kurs;
        QDate platnosc;
        // The flag reads opposite to its name: rows with 1 can be owed, and 8/2024, stored with 0,
        // is the one the list leaves out as paid.
        int zaplacona = 1;
    };
    // Each row from 3/2024 on is left out for a reason of its own: 3 and 4 are not past their
    // date, 5 is settled by receipt KP/2, 6 names a contractor who was never inserted, 7 is
    // cancelled by correction K/2 and 8 carries the paid flag.
    for (const F& f :
         {F{"1/2024", "Dłużnik", 100, 123, 1, dzis.addDays(-1)},
          F{"2/2024", "Dłużnik", 1000, 1230, 4.2937, dzis.addDays(-30)},
          F{"3/2024", "Dłużnik", 40, 50, 1, dzis.addDays(7)}, F{"4/2024", "Dłużnik", 40, 50, 1, dzis},
          F{"5/2024", "Rzetelny", 999, 1228.77, 1, dzis.addDays(-3)},
          F{"6/2024", "Nieznany", 10, 12.3, 1, dzis.addDays(-3)},
          F{"7/2024", "Dłużnik", 10, 12.3, 1, dzis.addDays(-3)},
          F{"8/2024", "Dłużnik", 10, 12.3, 1, dzis.addDays(-3), 0}})
        sql(QStringLiteral(
                "INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, KURS, "
                "LICZOD, WPLACONO, POZOSTALO, ZAPLACONA, DATA_WYST, DATA_PL) VALUES (:N, :K, :NETTO, "
                ":V, :B, :KURS, 'netto', 0, :B, :Z, :DW, :DP)"),
            {{"N", f.nr},
             {"K", QString::fromUtf8(f.kontrahent)},
             {"NETTO", f.netto},
             {"V", f.brutto - f.netto},
             {"B", f.brutto},
             {"KURS", f.kurs},
             {"Z", f.zaplacona},
             {"DW", f.platnosc.addDays(-14)},
             {"DP", f.platnosc}});
    // The invoices were stored with nothing paid and their full gross remaining, so the receipts
    // have to be counted: 123,00 - 23,00 leaves 100,00, and KP/2 equals the whole of 5/2024.
    sql(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP/1', '1/2024', 23)"));
    sql(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP/2', '5/2024', 1228.77)"));
    // Corrections hold the change, not the new state, and their VAT is gross less net: -123 -
    // (-100) = -23 for K/1.
    for (const auto& [nr, faktura, netto, brutto] :
         {std::tuple{"K/1", "2/2024", -100.0, -123.0}, std::tuple{"K/2", "7/2024", -10.0, -12.3}})
        sql(QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, "
                           "BRUTTO) VALUES (:NR, :F, :D, :N, :V, :B)"),
            {{"NR", nr}, {"F", faktura}, {"D", dzis}, {"N", netto}, {"V", brutto - netto}, {"B", brutto}});
    sql(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, KURS, "
                       "WPLACONO, POZOSTALO, NR_POD, KONCOWA, DATA_WYST, DATA_PL) VALUES ('Z/1/ZALK', "
                       "'Zaliczkowy', 4708.10, 1082.86, 5790.96, 1, 0, 5790.96, '', 1, :DW, :DP)"),
        {{"DW", dzis.addDays(-8)}, {"DP", dzis.addDays(-1)}});
    // The line repeats the header's amounts, so the two agree: 4 708,10 + 1 082,86 = 5 790,96.
    sql(QStringLiteral(
        "INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
        "('Z/1/ZALK', 1, 'Projekt', '23', 4708.10, 1082.86, 5790.96)"));
    // Its rows per rate, as its save stores them.
    sql(QStringLiteral("INSERT INTO ZALICZKI_STAWKI (NR_F_ZAL, LP, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES "
                       "('Z/1/ZALK', 1, '23', 4708.10, 1082.86, 5790.96)"));

    // Sums owed print in grosze whatever the lines' precision.
    const QStringList wiersze{"Dłużnik|2|3964,33 |4853,12 ", "Zaliczkowy|1|4708,10 |5790,96 "};
    for (const int miejsca : {2, 0, 4}) {
        k7::formats().currencyDecimals = miejsca;
        Zakladka<TTabKartoteki>(*okno).btnDluznicy->click();
        const QStringList identy = teksty(QStringLiteral("QRDBText1")),
                          ile = teksty(QStringLiteral("QRDBText3")),
                          netto = teksty(QStringLiteral("QRDBText4")),
                          due = teksty(QStringLiteral("QRDBText5"));
        QStringList w;
        // The four columns are joined by index into one text per debtor and then sorted, so the
        // order of the printed list does not matter. value(i) yields an empty text for a missing
        // cell, which shows up as a mismatch.
        for (int i = 0; i < identy.size(); ++i)
            w << identy[i] + '|' + ile.value(i) + '|' + netto.value(i) + '|' + due.value(i);
        w.sort();
        EXPECT_EQ(w, wiersze) << miejsca;
        EXPECT_EQ(teksty(QStringLiteral("QRLabelDopisek4")).size(), 2);
        EXPECT_EQ(teksty(QStringLiteral("QRLabelDopisek5")),
                  (QStringList{QStringLiteral("zł"), QStringLiteral("zł")}));
    }
    EXPECT_EQ(teksty(QStringLiteral("QRLabel5")), QStringList{QStringLiteral("Pozostało do zapłaty")});
    // 1 500,00 paid with the final settlement: it owes what it asks less that.
    sql(QStringLiteral("UPDATE FAKTURY_ZAL SET WPLACONO = 1500, POZOSTALO = 4290.96"));
    // The loop above ended with four decimals in the shared formats.
    k7::formats().currencyDecimals = 2;
    Zakladka<TTabKartoteki>(*okno).btnDluznicy->click();
    EXPECT_TRUE(teksty(QStringLiteral("QRDBText5")).contains(QStringLiteral("4290,96 ")))
        << teksty(QStringLiteral("QRDBText5")).join('|').toStdString();
    // Being closed, the query has to be opened again for the next click and so reads the current
    // rows.
    EXPECT_FALSE(okno->Engine->Dluznicy->isActive()) << "closed after the preview";
}

TEST_F(Listy, SellerListAndEmptyListsPrintTitleAndHeadings)
{
    Zakladka<TTabKartoteki>(*okno).btnZestawienie->click();
    ASSERT_EQ(podgladow, 1);
    EXPECT_EQ(ostatni.pageCount(), 1);
    EXPECT_EQ(ostatni.page(1).item(QStringLiteral("QRLabelTytul"))->text,
              QStringLiteral("Zestawienie sprzedawców"));
    EXPECT_EQ(teksty(QStringLiteral("QRLabel2")), QStringList{QStringLiteral("Firma")});
    // This list numbers its page without a total, unlike the contractor list.
    EXPECT_EQ(teksty(QStringLiteral("QRLabelStrona")), QStringList{QStringLiteral("Strona 1")});

    Zakladka<TTabAdministracja>(*okno).checkMagazyn->setChecked(true);
    Zakladka<TTabKartoteki>(*okno).pnZestawienieTowarow->click();
    EXPECT_TRUE(teksty(QStringLiteral("QRLabelWartosc")).isEmpty());
    // With no goods stored there is no value row, yet the sum is still printed, as zero.
    EXPECT_EQ(teksty(QStringLiteral("QRLabelSuma")), QStringList{QStringLiteral("0,00")});
}

} // namespace
