// The receipt on the page model: result lines and VAT letters, the sums per letter and their totals in a
// preview and again in a print made from it, lines outside the four groups, the seller block, long and
// empty receipts, and a PDF.

#include "editor/TabWystaw.h"
#include "printouts/faktura_fixture.h"
#include "support/Zakladki.h"

#include "platform/report/PreviewWindow.h"
#include "platform/system/Formats.h"
#include "printouts/frParagonFiskalny.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/TabAdministracja.h"
#include "shell/UslugiOkna.h"
#include "support/Zakladki.h"

namespace {

using k7::report::Report;
using wydruktest::Faktura;

// Each test fills the editor's lines, runs the printout and reads the labels back by name from the
// laid-out document. The helpers ask the report for its document at every call, so they describe
// the receipt laid out last.
class Paragon : public Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        // A fatal assertion in the base class leaves only its own function, so without this check
        // the lines below would go on with a fixture that is only half set up.
        if (HasFatalFailure())
            return;
        rodzaj("paragon");
        Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QString());
        // A fixed clock lets the tests compare the printed date and time exactly, here 05.03.2024
        // and 14:07:09.
        wydruki().Paragon().ustawZegar([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    }
    // Goes the way of the user's command, with 0 for a preview, and fails the test with the texts
    // of the messages if the printout raised any.
    const k7::report::Document& podglad()
    {
        DrukujDokumentEdytora(*o, 0);
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
        return d();
    }
    const k7::report::Document& d() const { return wydruki().Paragon().QuickRep1.document(); }
    QString tekst(const char* n) const { return d().text(QString::fromLatin1(n)); }
    // Gathers the result lines over all pages in page order, so the size of the list is the number
    // of lines printed on the whole receipt.
    QStringList wyniki() const
    {
        QStringList w;
        for (const k7::report::Page& p : d().pages)
            for (const k7::report::PageItem* i : p.itemsOf(QStringLiteral("qrlblWynik")))
                w << i->text;
        return w;
    }
    // Sum of a column of the working lines, as the till prints it.
    QString suma(const char* pole) const
    {
        // Adds up the unrounded column and rounds once, when the text is made; with no lines it
        // gives zero. The loop leaves the table past its last row.
        double s = 0;
        k7::db::Table& p = *e()->pozycje;
        for (p.first(); !p.eof(); p.next())
            s += p.fieldByName(QString::fromLatin1(pole))->asFloat();
        return k7::floatToStrF(s, k7::FloatFormat::Fixed, 10, 2);
    }
};

TEST_F(Paragon, ResultLinesCarryTheLetterOfTheRateAndTheSumsAddUpPerLetter)
{
    // The prices are net and the receipt shows gross: 10 at 23 % becomes 12,30, and two of them
    // 24,60, of which 4,60 is tax.
    linie({{"Śruba", 2, 10, "23"}, {"Chleb", 1, 5, "8"}, {"Książka", 3, 20, "5"}, {"Eksport", 1, 100, "0"}});
    podglad();
    const QStringList w = wyniki();
    ASSERT_EQ(w.size(), 4);
    EXPECT_EQ(w[0], QStringLiteral("2 * 12,30 = 24,60 A"));
    EXPECT_EQ(w[1], QStringLiteral("1 * 5,40 = 5,40 B"));
    EXPECT_EQ(w[2], QStringLiteral("3 * 21,00 = 63,00 C"));
    EXPECT_EQ(w[3], QStringLiteral("1 * 100,00 = 100,00 D"));
    struct Grupa
    {
        const char *sprzedaz, *wartosc, *ptu, *podatek;
    };
    // The sales box of a letter holds the gross sum and the PTU box the tax within it. The boxes
    // add up to the totals below: 24,60 + 5,40 + 63,00 + 100,00 = 193,00 and 4,60 + 0,40 + 3,00 +
    // 0,00 = 8,00.
    for (const Grupa& g : {Grupa{"qrlblSpOpA", "24,60", "qrlblPtuA", "4,60"},
                           {"qrlblSpOpB", "5,40", "qrlblPtuB", "0,40"},
                           {"qrlblSpOpC", "63,00", "qrlblPtuC", "3,00"},
                           {"qrlblSpOpD", "100,00", "qrlblPtuD", "0,00"}}) {
        EXPECT_EQ(tekst(g.sprzedaz), QString::fromLatin1(g.wartosc)) << g.sprzedaz;
        EXPECT_EQ(tekst(g.ptu), QString::fromLatin1(g.podatek)) << g.ptu;
    }
    EXPECT_EQ(tekst("qrlblSumaPtu"), QStringLiteral("8,00"));
    EXPECT_EQ(tekst("qrlblSuma"), QStringLiteral("193,00"));
    EXPECT_EQ(tekst("qrlblNrWydruku"), QStringLiteral("12/03/2024"));
    EXPECT_EQ(tekst("qrlblTime"), QStringLiteral("14:07:09"));
    EXPECT_EQ(tekst("qrlblData"), QStringLiteral("05.03.2024"));
    // The receipt has no copy caption and is never saved.
    EXPECT_EQ(wydruki().Paragon().QuickRep1.reportTitle(), QStringLiteral("PARAGON FISKALNY 12/03/2024"));
}

TEST_F(Paragon, LinesOutsideTheFourGroupsShowTheirCodeAndCountInTheTotals)
{
    linie({{"Śruba", 2, 10, "23"}, {"Stary towar", 1, 10, "7"}, {"Szkolenie", 1, 300, "zw."}});
    podglad();
    const QStringList w = wyniki();
    ASSERT_EQ(w.size(), 3);
    // A rate without a letter prints its own code in the letter's place: a number gets a percent
    // sign, while "zw." stands as it is.
    EXPECT_EQ(w[1], QStringLiteral("1 * 10,70 = 10,70 7%"));
    EXPECT_EQ(w[2], QStringLiteral("1 * 300,00 = 300,00 zw."));
    EXPECT_EQ(tekst("qrlblSpOpA"), QStringLiteral("24,60"));
    // The receipt's total is the sum of its lines; no box for any row.
    EXPECT_EQ(tekst("qrlblSuma"), suma("BRUTTO"));
    // 24,60 + 10,70 + 300,00; the boxes of the four letters alone would give 24,60.
    EXPECT_EQ(tekst("qrlblSuma"), QStringLiteral("335,30"));
    EXPECT_EQ(tekst("qrlblSumaPtu"), suma("KWOTAVAT"));
}

TEST_F(Paragon, APrintFromThePreviewShowsTheSameSumsAsThePreview)
{
    linie({{"Śruba", 2, 10, "23"}, {"Chleb", 1, 5, "8"}});
    QStringList podgladu, wydruku;
    // The texts are read before printReport(), so they are those of the preview and not of the
    // print that follows from it.
    Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        podgladu << tekst("qrlblSuma") << tekst("qrlblSumaPtu") << tekst("qrlblSpOpA");
        w.printReport();
    });
    Report::setJobHook([&](const k7::report::PrintedJob& j) {
        wydruku << j.document->text(QStringLiteral("qrlblSuma"))
                << j.document->text(QStringLiteral("qrlblSumaPtu"))
                << j.document->text(QStringLiteral("qrlblSpOpA"));
        return true;
    });
    DrukujDokumentEdytora(*o, 0);
    // Comparing whole lists also checks the number of runs: a second preview or job would append
    // three more texts.
    EXPECT_EQ(podgladu, (QStringList{"30,00", "5,00", "24,60"}));
    EXPECT_EQ(wydruku, podgladu);
    // And a print of its own after that.
    wydruku.clear();
    Zakladka<TTabAdministracja>(*o).ComboBox2->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox2->findText(QStringLiteral("Biuro")));
    // With 1 the document goes to print directly. The preview's list is not cleared, so the
    // comparison would also fail if the preview hook ran again and lengthened it.
    DrukujDokumentEdytora(*o, 1);
    EXPECT_EQ(wydruku, podgladu);
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 0);
}

TEST_F(Paragon, TheSellerBlockComesWhollyFromTheSellerOfTheReceipt)
{
    db->execSql(
        QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, ID_NUMERACJI) "
                       "VALUES ('FIRMA-B', 'Inna Firma', 'ul. Obca 1', '00-950', 'Warszawa', '111', 1)"));
    // The row was inserted by SQL, past the open table, which has to be read again before locate()
    // can find it.
    e()->Sprzedawcy->refresh();
    // The table stands on another seller whose ident begins the same way.
    ASSERT_TRUE(e()->Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("FIRMA-B")));
    TfrParagonFiskalny forma;
    forma.WczytajDane(o->Uslugi().edytor->DokumentDoWydruku(), *e());
    EXPECT_EQ(
        forma.qrmDaneFirmy.lines(),
        (QStringList{QStringLiteral("Przedsiębiorstwo Handlowe Żuraw Sp. z o.o."),
                     QStringLiteral("ul. Łąkowa 7, 30-001 Kraków"), QStringLiteral("NIP 677-000-11-22")}));
    // The cashier's number is the position of the seller's record. It is read after the call, so
    // it relies on the table standing on FIRMA again, which the next line checks.
    EXPECT_EQ(forma.qrlblKasjer.caption(), QString::number(e()->Sprzedawcy->recNo()));
    EXPECT_EQ(e()->Sprzedawcy->fieldByName(QStringLiteral("IDENT"))->asString(), QStringLiteral("FIRMA"));
}

TEST_F(Paragon, NoLinesManyLinesAndALongName)
{
    // An empty receipt after a full one shows no totals of the one before.
    linie({{"Śruba", 2, 10, "23"}});
    podglad();
    linie({});
    podglad();
    EXPECT_EQ(d().pageCount(), 1);
    EXPECT_EQ(tekst("qrlblSuma"), QStringLiteral("0,00"));
    EXPECT_EQ(tekst("qrlblSpOpA"), QStringLiteral("0,00"));
    // The sums are printed as zeros, and this label still has to be on the page when there are no
    // lines.
    EXPECT_TRUE(d().printed(QStringLiteral("QRLabel1")));

    std::vector<Linia> l;
    const std::string dluga(300, 'N');
    l.push_back({dluga.c_str(), 1, 10, "23"});
    // Counting from 1 gives 199 short lines, which make 200 with the long one.
    for (int i = 1; i < 200; ++i)
        l.push_back({"Pozycja", 1, 1, "23"});
    linie(l);
    podglad();
    ASSERT_GE(d().pageCount(), 2);
    EXPECT_EQ(wyniki().size(), 200);
    for (const k7::report::Page& p : d().pages)
        EXPECT_TRUE(p.band(QStringLiteral("QRBand1"))) << "seller block on page " << p.number;
    // 12,30 + 199 × 1,23 = 257,07, summed over every page and not only the last.
    EXPECT_EQ(tekst("qrlblSuma"), suma("BRUTTO"));
    // The name stays on its one line of the till's width.
    const k7::report::PageItem* nazwa = d().page(1).item(QStringLiteral("Towar"));
    ASSERT_TRUE(nazwa);
    EXPECT_LE(nazwa->rect.width(), 162);
    EXPECT_LT(nazwa->rect.height(), 20);
}

TEST_F(Paragon, PdfOfTheReceipt)
{
    linie({{"Śruba M8 ocynkowana", 2, 10, "23"}, {"Chleb żytni", 1, 5, "8"}});
    const QString plik = pdf(QStringLiteral("paragon.pdf"));
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = wydruktest::tekstPdf(plik);
    // These texts contain Polish letters, hence fromUtf8 here, where the label names above are
    // plain ASCII.
    for (const char* s : {"PARAGON FISKALNY", "Handlowe Żuraw Sp. z", "NIP 677-000-11-22",
                          "Śruba M8 ocynkowana", "2 * 12,30 = 24,60 A", "Chleb żytni", "SP.OP A", "PTU B 8%",
                          "SUMA PTU", "30,00", "przelewem", "#Kasjer", "14:07:09", "PL ABC 123456789"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // The document's payment form, not always cash; one print, no copy captions.
    EXPECT_FALSE(t.contains(QStringLiteral("gotówka")));
    EXPECT_FALSE(t.contains(QStringLiteral("KOPIA")));
    // Keeps the PDF for a look by hand when the variable names a target path. QFile::copy does not
    // overwrite, so a file already there stays as it was.
    if (qEnvironmentVariableIsSet("K7_PDF_PARAGONU"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_PARAGONU"));
}

} // namespace
