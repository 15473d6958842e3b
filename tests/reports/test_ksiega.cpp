// The book of revenue and expense on stored documents and manual entries: the column each row's amount
// goes to, page sums with carried totals, the title page, the bound period; and the period presets.

#include "rejestr_fixture.h"

#include "platform/system/Formats.h"
#include "reports/OkresKsiegi.h"
#include "reports/QR_pkpir.h"

#include <QTemporaryDir>

using namespace rejestrtest;

namespace {

class Ksiega : public Rejestry
{
protected:
    void TearDown() override
    {
        // The formats are shared by the whole program, and one test below changes the date format;
        // without the reset the change would reach the tests that run after it.
        k7::resetFormats();
        QR_pkpir.reset();
    }

    // Made by the first call of ksiega() and reused by the later ones in the same test, so each
    // call also checks that the report can be loaded again with other parameters.
    std::unique_ptr<TQR_pkpir> QR_pkpir;

    // Stores a manual entry, with nr as both the book number and the document number. The doubled
    // quote is SQL's way of writing O'Brien, which has to match the seller that ksiega() asks for.
    void wpis(const QString& nr, const QDate& d, double kwota, const QString& kol)
    {
        E().DB->execSql(
            QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, "
                           "KWOTA, DATA_WYST, ZDARZENIE, KOL) VALUES (:NR, 'O''Brien', 'KLIENT', :DOK, "
                           ":K, :D, 'Lista płac', :KOL)"),
            {{"NR", nr}, {"DOK", nr}, {"K", kwota}, {"D", d}, {"KOL", kol}});
    }

    // What the print button does before the preview.
    const k7::report::Document& ksiega(const QDate& od, const QDate& do_, bool tytulowa = false,
                                       bool korekty = false)
    {
        // The returned reference belongs to the report kept in QR_pkpir. The next call generates
        // that report anew, so a test must finish with one document, or copy what it needs, before
        // asking for another.
        if (!QR_pkpir)
            QR_pkpir = std::make_unique<TQR_pkpir>(E());
        ParametryKsiegi p;
        p.sprzedawca = QStringLiteral("O'Brien");
        p.odKiedy = od;
        p.doKiedy = do_;
        p.uwzgledniajKorekty = korekty;
        // The order matters: the page count depends on the loaded rows and on the title page, and
        // the labels print it as the total, as in "Strona: 1/1", so it must be known before
        // prepare() lays out the first page.
        QR_pkpir->wczytajKsiege(p);
        QR_pkpir->UstawStroneTytulowa(tytulowa, od, do_);
        QR_pkpir->liczbaStron = QR_pkpir->PoliczStrony();
        QR_pkpir->QuickRep1.prepare();
        // The count the page labels use is the count a generation makes.
        EXPECT_EQ(QR_pkpir->QuickRep1.pageCount(), QR_pkpir->liczbaStron);
        return QR_pkpir->QuickRep1.document();
    }
    static QStringList teksty(const k7::report::Page& s, const QString& element)
    {
        QStringList t;
        for (const auto* i : s.itemsOf(element))
            t << i->text;
        return t;
    }
};

TEST(KolumnaKsiegi, ByColumnCodeThenByKind)
{
    struct P
    {
        const char* kol;
        const char* rodzaj;
        int kolumna;
    };
    // A filled code decides alone and must match exactly: "07" gives 7, while "7" gives 0, meaning
    // no column. "09" gives 0 too, since column 9 is a sum. Only an empty code falls back on the
    // kind, where "0" goes to 14 and "1", "2" and "3" go to 7.
    for (const P& p : {P{"07", "0", 7}, P{"08", "1", 8}, P{"10", "1", 10}, P{"11", "2", 11}, P{"12", "0", 12},
                       P{"13", "2", 13}, P{"14", "1", 14}, P{"", "0", 14}, P{"", "1", 7}, P{"", "2", 7},
                       P{"", "3", 7}, P{"09", "1", 0}, P{"7", "1", 0}, P{"x", "0", 0}})
        EXPECT_EQ(TQR_pkpir::KolumnaKsiegi(QLatin1String(p.kol), QLatin1String(p.rodzaj)), p.kolumna)
            << p.kol << "/" << p.rodzaj;
}

TEST_F(Ksiega, RowsLandInTheirColumnsAndAddUp)
{
    const QDate d(2024, 5, 20);
    faktura("S/1", d, {{"23", 1000, 230}}, "KLIENT", false, "07");
    // A purchase with no column code, so its kind sends the 400,00 to column 14.
    faktura("Z/1", d, {{"23", 400, 92}}, "KLIENT", true, "");
    wpis("W/1", d, 250.5, "13");
    // Code 09 takes no amount: the row is printed, but its 99 appears in no column and in no sum.
    wpis("W/2", d, 99, "09");
    // No code on a sale means column 7. The net of 10.005 has half a grosz, which must be printed
    // rounded up, as 10,01.
    faktura("S/2", d.addDays(1), {{"8", 10.005, 0.8}}, "KLIENT", false, "");
    // Dated a year later, outside the period, which is why five rows are expected from six stored
    // documents.
    faktura("S/X", d.addYears(1), {{"23", 5, 1}});

    const auto& doc = ksiega(QDate(2024, 5, 1), QDate(2024, 5, 31));
    ASSERT_EQ(doc.pageCount(), 1);
    const auto& s = doc.page(1);
    EXPECT_EQ(teksty(s, "QRDBNumer").size(), 5);
    EXPECT_EQ(s.item("QRLabel2")->text, "Strona: 1/1");
    // Per row: 7, 8, 9, 10..15 in the order the rows are printed (date, then number length).
    const QStringList numery = teksty(s, "QRDBNumer");
    // Finds a row by its place in the list of numbers and takes the text at the same place in the
    // column's labels. This holds because each row prints all of its labels, zeros included.
    const auto kolumna = [&](const QString& nr, int k) {
        return teksty(s, QStringLiteral("qrlbl%1").arg(k)).at(numery.indexOf(nr));
    };
    EXPECT_EQ(kolumna("S/1", 7), "1 000,00 zł");
    EXPECT_EQ(kolumna("S/1", 9), "1 000,00 zł");
    EXPECT_EQ(kolumna("S/1", 15), "0,00 zł");
    EXPECT_EQ(kolumna("Z/1", 14), "400,00 zł");
    EXPECT_EQ(kolumna("Z/1", 15), "400,00 zł");
    EXPECT_EQ(kolumna("W/1", 13), "250,50 zł");
    EXPECT_EQ(kolumna("W/1", 15), "250,50 zł");
    for (int k = 7; k <= 15; ++k)
        EXPECT_EQ(kolumna("W/2", k), "0,00 zł") << k;
    EXPECT_EQ(kolumna("S/2", 7), "10,01 zł");

    const auto suma = [&](int linia, int k) {
        const auto* i = s.item(QStringLiteral("qrlbl%1%2").arg(linia).arg(k, 2, 10, QLatin1Char('0')));
        return i ? i->text : QStringLiteral("<brak>");
    };
    // 1 000,00 from S/1 and 10,01 from S/2.
    EXPECT_EQ(suma(1, 7), "1 010,01 zł");
    EXPECT_EQ(suma(1, 9), "1 010,01 zł");
    EXPECT_EQ(suma(1, 13), "250,50 zł");
    EXPECT_EQ(suma(1, 14), "400,00 zł");
    // 400,00 from column 14 and 250,50 from column 13; the 99 of W/2 is not in it.
    EXPECT_EQ(suma(1, 15), "650,50 zł");
    EXPECT_EQ(suma(2, 15), "0,00 zł");
    EXPECT_EQ(suma(3, 15), "650,50 zł");
}

TEST_F(Ksiega, PagesCarryTheirSumsAndTheTitlePageCounts)
{
    const QDate d(2024, 1, 1);
    // One entry a day from 2 January to 15 February, all inside the period. Odd ones go to column
    // 10 and even ones to column 07, so both the revenue sum and the cost sum grow from page to
    // page.
    for (int i = 1; i <= 45; ++i)
        wpis(QStringLiteral("W/%1").arg(i, 2, 10, QLatin1Char('0')), d.addDays(i), 10.0 * i,
             i % 2 ? "10" : "07");
    const auto& doc = ksiega(d, d.addDays(100));
    ASSERT_GE(doc.pageCount(), 2);
    const int n = doc.pageCount();
    double razem15 = 0, razem9 = 0;
    // The odd entries add up to 5290 for column 15, the even ones to 5060 for column 9.
    for (int i = 1; i <= 45; ++i)
        (i % 2 ? razem15 : razem9) += 10.0 * i;
    // Each page must open, in every column, with the running total that closed the page before it.
    // Starting from page 2 keeps p - 1 valid.
    for (int p = 2; p <= n; ++p)
        for (int k = 7; k <= 15; ++k)
            EXPECT_EQ(doc.page(p).item(QStringLiteral("qrlbl2%1").arg(k, 2, 10, QLatin1Char('0')))->text,
                      doc.page(p - 1).item(QStringLiteral("qrlbl3%1").arg(k, 2, 10, QLatin1Char('0')))->text)
                << p << " " << k;
    EXPECT_EQ(doc.page(n).item("qrlbl315")->text, TQR_pkpir::Kwota(razem15));
    EXPECT_EQ(doc.page(n).item("qrlbl309")->text, TQR_pkpir::Kwota(razem9));
    EXPECT_EQ(doc.page(1).item("qrlbl207")->text, "0,00 zł");
    EXPECT_EQ(doc.page(n).item("QRLabel2")->text, QStringLiteral("Strona: %1/%1").arg(n));
    // Copied as text, since the next call of ksiega() regenerates the report that doc refers to.
    const QString ostatniaStrona = doc.page(n).item("qrlbl315")->text;

    // The title page: page 1 holds only the title, the period and the company; the rows move one on.
    const auto& t = ksiega(d, d.addDays(100), true);
    ASSERT_EQ(t.pageCount(), n + 1);
    EXPECT_EQ(t.page(1).item("QRLabel1")->text, "Podatkowa księga przychodów i rozchodów");
    // 2024 is a leap year, so 100 days after 1 January is 10 April.
    EXPECT_EQ(t.page(1).item("QRLabel3")->text, "za okres od 01.01.2024 do 10.04.2024");
    EXPECT_TRUE(t.page(1).item("QRMemo1")->text.contains("Przedsiębiorstwo Żuraw O'Brien"));
    // A null item means the element was not printed at all, which is stricter than finding it
    // empty: the title page has no page number, no sums and no rows.
    EXPECT_EQ(t.page(1).item("QRLabel2"), nullptr);
    EXPECT_EQ(t.page(1).item("qrlbl115"), nullptr);
    EXPECT_EQ(t.page(1).item("QRDBNumer"), nullptr);
    // The title page bears no number but is counted, so the first page with rows is already page 2
    // of n + 1.
    EXPECT_EQ(t.page(2).item("QRLabel2")->text, QStringLiteral("Strona: 2/%1").arg(n + 1));
    // Nothing is carried from the title page: the first page with rows starts from zero, as it
    // does without a title.
    EXPECT_EQ(t.page(2).item("qrlbl207")->text, "0,00 zł");
    EXPECT_EQ(t.page(n + 1).item("qrlbl315")->text, ostatniaStrona);
}

TEST_F(Ksiega, PageCountAtTheEdgeOfAPage)
{
    const QDate d(2024, 2, 1);
    const auto& jedna = ksiega(d, d);
    EXPECT_EQ(jedna.pageCount(), 1);
    // The number of rows that fit on one page with the present band heights. The 18th must not
    // open a second page and the 19th must; a change to the layout of the report means a new
    // number here.
    const int naStronie = 18;
    for (int i = 1; i <= naStronie; ++i)
        wpis(QStringLiteral("P/%1").arg(i), d, 1, "07");
    EXPECT_EQ(ksiega(d, d).pageCount(), 1);
    // A full page of rows plus the title page makes two, with no empty page after them.
    EXPECT_EQ(ksiega(d, d, true).pageCount(), 2);
    wpis(QStringLiteral("P/%1").arg(naStronie + 1), d, 1, "07");
    EXPECT_EQ(ksiega(d, d).pageCount(), 2);
    EXPECT_EQ(ksiega(d, d).page(2).item("QRLabel2")->text, "Strona: 2/2");
}

TEST_F(Ksiega, EmptyPeriodPrintsOnePageOfZerosAndDatesAreBoundAsDates)
{
    // 4 March and 3 April are each other's day and month swapped. If a date were passed on as text
    // and read in the wrong order, the March book would pick up the 200 and miss the 100.
    wpis("W/1", QDate(2024, 3, 4), 100, "07");
    wpis("W/2", QDate(2024, 4, 3), 200, "07");
    // With no rows at all the book still has one page, with its sums printed as zeros.
    const auto& pusta = ksiega(QDate(2030, 1, 1), QDate(2030, 12, 31));
    ASSERT_EQ(pusta.pageCount(), 1);
    for (int k = 7; k <= 15; ++k)
        EXPECT_EQ(pusta.page(1).item(QStringLiteral("qrlbl3%1").arg(k, 2, 10, QLatin1Char('0')))->text,
                  "0,00 zł");

    // A day-first short date format changes neither the printed period nor the rows chosen.
    k7::formats().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    k7::formats().dateSeparator = QLatin1Char('/');
    const auto& marzec = ksiega(QDate(2024, 3, 1), QDate(2024, 3, 31), true);
    EXPECT_EQ(marzec.page(1).item("QRLabel3")->text, "za okres od 01.03.2024 do 31.03.2024");
    EXPECT_EQ(marzec.page(2).item("qrlbl307")->text, "100,00 zł");
    // The printed date keeps its dots although the separator is now a slash.
    EXPECT_EQ(marzec.page(2).item("QRDBData")->text, "04.03.2024");
}

TEST_F(Ksiega, CorrectiveInvoicesOnlyWhenAsked)
{
    const QDate d(2024, 8, 1);
    faktura("S/1", d, {{"23", 100, 23}});
    // Only the header is inserted, with no corrected lines and no differences per rate, so the
    // book has to take the -40 from the header itself.
    E().DB->execSql(
        "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO) "
        "VALUES ('KOR/1', 'S/1', :D, -40, -9.2, -49.2)",
        {{"D", d}});
    EXPECT_EQ(teksty(ksiega(d, d).page(1), "QRDBNumer"), QStringList{"S/1"});
    const auto& z = ksiega(d, d, false, true);
    EXPECT_EQ(teksty(z.page(1), "QRDBNumer"), (QStringList{"S/1", "KOR/1"}));
    // 100,00 from the invoice less 40,00 from the correction.
    EXPECT_EQ(z.page(1).item("qrlbl107")->text, "60,00 zł");
}

// The rows of a day in the natural order of their numbers (shorter first, then by text), the corrections
// after the documents; entered in an order that is none of these.
TEST_F(Ksiega, RowsOfADayComeInTheNaturalOrderOfTheirNumbersCorrectionsLast)
{
    const QDate d(2026, 12, 1);
    // Plain text order would put 10/12/2026 before 2/12/2026; comparing lengths first puts the
    // nine-character numbers ahead of the ten-character one.
    for (const char* nr : {"10/12/2026", "2/12/2026", "1/12/2026"})
        faktura(QString::fromLatin1(nr), d, {{"23", 100, 23}});
    faktura("12/12/2026", d.addDays(1), {{"23", 100, 23}});
    faktura("9/12/2026", d.addDays(1), {{"23", 100, 23}});
    // A hand-typed correction number shorter than the invoices', and one in the numbering.
    for (const auto& [nr, faktura] :
         {std::pair{"K/1", "10/12/2026"}, std::pair{"1/12/2026/KOR", "2/12/2026"}})
        E().DB->execSql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, "
                        "BRUTTO) VALUES (:NR, :F, :D, -10, -2.3, -12.3)",
                        {{"NR", QString::fromLatin1(nr)}, {"F", QString::fromLatin1(faktura)}, {"D", d}});
    // A manual entry counts as a document here: it is sorted among the invoices by its number and
    // comes before the corrections.
    wpis("3/12/2026", d, 50, "13");
    // K/1 is the shortest number of the first day and still follows 10/12/2026, because
    // corrections come after documents; among the corrections the shorter is first again. The date
    // outranks both rules, so 9/12/2026 of the next day follows them all.
    EXPECT_EQ(teksty(ksiega(d, d.addDays(1), false, true).page(1), "QRDBNumer"),
              (QStringList{"1/12/2026", "2/12/2026", "3/12/2026", "10/12/2026", "K/1", "1/12/2026/KOR",
                           "9/12/2026", "12/12/2026"}));
}

// An advance chain is income once: its order on the final settlement's date, beside an invoice's correction.
TEST_F(Ksiega, AdvanceChainIsIncomeOnceBesideACorrection)
{
    const QDate d(2026, 12, 1);
    miesiacZZaliczkami(d);
    const auto& doc = ksiega(QDate(2026, 12, 1), QDate(2026, 12, 31), false, true);
    const auto& s = doc.page(1);
    // The advance FV/1/ZAL has no row; the settlement FV/2/ZALK stands for the whole order.
    EXPECT_EQ(teksty(s, "QRDBNumer"), (QStringList{"FV/1", "FV/2/ZALK", "KOR/1"}));
    EXPECT_EQ(teksty(s, "qrlbl7"), (QStringList{"9 337,61 zł", "10 000,00 zł", "-240,00 zł"}));
    // 9 337,61 + 10 000,00 - 240,00. Without the correction it is 19 337,61.
    EXPECT_EQ(s.item("qrlbl107")->text, "19 097,61 zł");
    // Without corrections the chain stays.
    EXPECT_EQ(ksiega(QDate(2026, 12, 1), QDate(2026, 12, 31)).page(1).item("qrlbl107")->text, "19 337,61 zł");
}

// Advances received in November for a delivery settled in December are December's income, the whole
// order's net once; the settlement's correction in January is January's, an advance's none; a chain not
// settled is absent.
TEST_F(Ksiega, AdvancesEnterTheMonthOfTheirFinalSettlement)
{
    // 10 000 net and 2 000 VAT, 12 000 gross in all, which the payments of 2 000, 3 000 and 7 000
    // below cover exactly.
    const std::vector<Linia> zamowienie{{"23", 8000, 1840}, {"8", 2000, 160}};
    faktura("F/11", QDate(2026, 11, 5), {{"23", 100, 23}});
    zaliczka("Z/1", QDate(2026, 11, 10), zamowienie, 2000);
    zaliczka("Z/2", QDate(2026, 11, 24), zamowienie, 3000, "Z/1");
    zaliczka("Z/3", QDate(2026, 12, 15), zamowienie, 7000, "Z/2", true);
    // The settlement's correction lowers the 23 % line by 500,00 and keeps the 8 % line: the book takes its
    // rows per rate, as the register does.
    korekta("KOR/Z3", "Z/3", QDate(2027, 1, 12), std::vector<Linia>{{"23", 7500, 1725}, {"8", 2000, 160}},
            -500, -115);
    // A correction of an advance dated after the settlement is no income of its own either.
    korekta("KOR/Z2", "Z/2", QDate(2027, 1, 8), {"23", 8000, 1840}, -300, -69);
    // This chain gets no final settlement, so neither the advance nor its correction in January
    // may show up in any of the periods below.
    zaliczka("ZO/1", QDate(2026, 12, 3), {{"23", 1000, 230}}, 500);
    korekta("KOR/ZO1", "ZO/1", QDate(2027, 1, 20), {"23", 900, 207}, -100, -23);

    struct Miesiac
    {
        QDate od, do_;
        bool korekty;
        QStringList numery;
        const char* suma7;
    };
    // The longer periods check that the months add up: 100 + 10 000 makes 10 100 without
    // corrections, and the -500 of KOR/Z3 brings it down to 9 600. January without corrections is
    // an empty book.
    const Miesiac miesiace[] = {
        {{2026, 11, 1}, {2026, 11, 30}, true, {"F/11"}, "100,00 zł"},
        {{2026, 12, 1}, {2026, 12, 31}, true, {"Z/3"}, "10 000,00 zł"},
        {{2027, 1, 1}, {2027, 1, 31}, true, {"KOR/Z3"}, "-500,00 zł"},
        {{2027, 1, 1}, {2027, 1, 31}, false, {}, "0,00 zł"},
        {{2026, 11, 1}, {2027, 1, 31}, false, {"F/11", "Z/3"}, "10 100,00 zł"},
        {{2026, 11, 1}, {2027, 1, 31}, true, {"F/11", "Z/3", "KOR/Z3"}, "9 600,00 zł"},
    };
    for (const Miesiac& m : miesiace) {
        const auto& doc = ksiega(m.od, m.do_, false, m.korekty);
        ASSERT_EQ(doc.pageCount(), 1);
        const QString przypadek = m.od.toString(Qt::ISODate) + (m.korekty ? " z korektami" : "");
        EXPECT_EQ(teksty(doc.page(1), "QRDBNumer"), m.numery) << przypadek.toStdString();
        EXPECT_EQ(doc.page(1).item("qrlbl307")->text, QString::fromUtf8(m.suma7)) << przypadek.toStdString();
        // Nothing here goes to column 8, so the total in column 9 must equal the one in column 7.
        EXPECT_EQ(doc.page(1).item("qrlbl309")->text, QString::fromUtf8(m.suma7)) << przypadek.toStdString();
    }

    // The printed December book: the order once, none of the advances.
    ksiega(QDate(2026, 12, 1), QDate(2026, 12, 31), false, true);
    QTemporaryDir tmp;
    const QString plik = tmp.filePath("grudzien.pdf");
    // Exports the December book prepared just above; the table's last case had left the report
    // loaded with all three months.
    ASSERT_TRUE(QR_pkpir->QuickRep1.exportPdf(plik));
    const QString t = tekstPdf(plik);
    // Columns 7 and 9 of the row, of "Suma folio" and of "Suma razem".
    EXPECT_EQ(t.count(QStringLiteral("10 000,00 zł")), 6) << t.toStdString();
    // Neither the numbers of the advances nor the two amounts paid in November may be printed
    // anywhere, not even in a description.
    for (const char* nr : {"Z/1", "Z/2", "ZO/1", "2 000,00", "3 000,00"})
        EXPECT_FALSE(t.contains(QLatin1String(nr))) << nr;
}

TEST_F(Ksiega, OnePdfFromSeededData)
{
    const QDate d(2024, 5, 20);
    faktura("S/1", d, {{"23", 1234.5, 283.94}});
    wpis("W/1", d, 250.5, "13");
    ksiega(d, d);
    QTemporaryDir tmp;
    const QString plik = tmp.filePath("ksiega.pdf");
    ASSERT_TRUE(QR_pkpir->QuickRep1.exportPdf(plik));
    const QString t = tekstPdf(plik);
    // Looks for headings, amounts, sum labels, the contractor and the page number in the text read
    // back from the file, so the Polish letters have to survive the export as well.
    for (const char* s : {"Razem przychód", "Opis zdarzenia", "1 234,50 zł", "250,50 zł", "Suma razem",
                          "Przeniesienie z folio", "Zakład Ślusarski Gęś i", "31-147 Łódź", "Strona: 1/1"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST(OkresyKsiegi, PresetsAgainstAGivenDay)
{
    struct P
    {
        OkresKsiegi okres;
        QDate dzis, od, do_;
    };
    // A Wednesday in a leap-year February: the week has days on both sides of it, and the month
    // must end on the 29th.
    const QDate sroda(2024, 2, 14);
    // The day is passed in, so the results do not depend on the clock. Several cases cross a year:
    // the month before 10 January 2024 is December 2023, and the quarter before February 2024 is
    // the last one of 2023. Both ends of each period are included.
    const P przypadki[] = {
        {OkresKsiegi::DzisiejszyDzien, sroda, sroda, sroda},
        {OkresKsiegi::Pusty, sroda, sroda, sroda},
        {OkresKsiegi::BiezacyTydzien, sroda, {2024, 2, 12}, {2024, 2, 18}},
        {OkresKsiegi::PoprzedniTydzien, sroda, {2024, 2, 5}, {2024, 2, 11}},
        {OkresKsiegi::BiezacyMiesiac, sroda, {2024, 2, 1}, {2024, 2, 29}},
        {OkresKsiegi::PoprzedniMiesiac, QDate(2024, 1, 10), {2023, 12, 1}, {2023, 12, 31}},
        {OkresKsiegi::BiezacyKwartal, sroda, {2024, 1, 1}, {2024, 3, 31}},
        {OkresKsiegi::BiezacyKwartal, QDate(2024, 11, 30), {2024, 10, 1}, {2024, 12, 31}},
        {OkresKsiegi::PoprzedniKwartal, sroda, {2023, 10, 1}, {2023, 12, 31}},
        {OkresKsiegi::PoprzedniKwartal, QDate(2024, 8, 1), {2024, 4, 1}, {2024, 6, 30}},
        {OkresKsiegi::BiezacyRok, sroda, {2024, 1, 1}, {2024, 12, 31}},
        {OkresKsiegi::PoprzedniRok, sroda, {2023, 1, 1}, {2023, 12, 31}},
        // A Sunday closes its own week; a Monday opens one.
        {OkresKsiegi::BiezacyTydzien, QDate(2024, 2, 18), {2024, 2, 12}, {2024, 2, 18}},
        {OkresKsiegi::BiezacyTydzien, QDate(2024, 2, 12), {2024, 2, 12}, {2024, 2, 18}},
        {OkresKsiegi::PoprzedniTydzien, QDate(2024, 1, 3), {2023, 12, 25}, {2023, 12, 31}},
    };
    for (const P& p : przypadki) {
        const auto o = OkresPKPiR(p.okres, p.dzis);
        // Asserted before the result is dereferenced, as a choice without a preset gives an empty
        // one.
        ASSERT_TRUE(o) << int(p.okres);
        EXPECT_EQ(o->first, p.od) << int(p.okres) << " " << p.dzis.toString().toStdString();
        EXPECT_EQ(o->second, p.do_) << int(p.okres) << " " << p.dzis.toString().toStdString();
    }
    // Inne stands for no preset, so there are no dates to return.
    EXPECT_FALSE(OkresPKPiR(OkresKsiegi::Inne, sroda));
}

} // namespace
