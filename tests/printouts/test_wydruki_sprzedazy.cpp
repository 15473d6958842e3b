// Every form of the slip, advance and RR kinds on documents at the edges: no lines, lines over several
// pages with their column headings on each, and a name longer than any column.

#include "printouts/sprzedaz_fixture.h"

#include "platform/report/Renderer.h"

namespace {

class Krance : public wydruktest::Sprzedaz, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        Sprzedaz::SetUp();
        rodzaj(GetParam());
    }
};

TEST_P(Krance, NoLinesPrintsHeaderPartiesAndTotals)
{
    linie({});
    const k7::report::Document& d = podglad();
    ASSERT_GE(d.pageCount(), 1);
    EXPECT_TRUE(d.allText().contains(QStringLiteral("Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.")));
    EXPECT_TRUE(drukuje("QRLabel11")) << "column headings";
    EXPECT_FALSE(drukuje("QRDBText5"));
}

TEST_P(Krance, TwoHundredLinesBreakPagesAndRepeatTheHeadings)
{
    wieleLinii(200);
    const k7::report::Document& d = podglad();
    ASSERT_GE(d.pageCount(), 3);
    for (const k7::report::Page& p : d.pages) {
        if (p.itemsOf(QStringLiteral("QRDBText5")).empty())
            continue;
        EXPECT_NE(p.item(QStringLiteral("QRLabel11")), nullptr) << "page " << p.number;
    }
    const QStringList nazwy = teksty("QRDBText5");
    ASSERT_EQ(nazwy.size(), 200);
    EXPECT_EQ(nazwy.first(), QStringLiteral("Towar 1"));
    EXPECT_EQ(nazwy.last(), QStringLiteral("Towar 200"));
}

TEST_P(Krance, ThreeHundredCharacterNameWrapsInItsColumn)
{
    const std::string dluga(300, 'x');
    std::string nazwa;
    for (int i = 0; i < 30; ++i)
        nazwa += "Łódź " + std::to_string(i) + " ";
    nazwa.resize(300);
    linie({{nazwa.c_str(), 1, 10, "23"}, {dluga.c_str(), 2, 5, "8"}});
    const k7::report::Document& d = podglad();
    const auto linie = d.item(QStringLiteral("QRDBText5"));
    ASSERT_NE(linie, nullptr);
    EXPECT_GT(linie->lines.size(), 2) << "the name wraps";
    EXPECT_TRUE(d.allText().contains(QStringLiteral("Łódź 0")));
}

INSTANTIATE_TEST_SUITE_P(Rodzaje, Krance,
                         ::testing::Values("faktura VAT z przelewem", "faktura zaliczkowa", "VAT RR",
                                           "VAT RR fundusz"));

} // namespace

// A document in euro states its VAT in złoty, the rate and the date of the rate's table on every kind
// that states VAT, also with "Drukuj kurs waluty" off; the option still decides the net and gross in złoty.
class ObcaWaluta : public wydruktest::Sprzedaz, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        Sprzedaz::SetUp();
        rodzaj(GetParam());
        TTabWystaw& t = Zakladka<TTabWystaw>(*o);
        if (t.CB_Waluta->findText(QStringLiteral("EUR")) < 0)
            t.CB_Waluta->addItem(QStringLiteral("EUR"));
        t.CB_Waluta->setCurrentIndex(t.CB_Waluta->findText(QStringLiteral("EUR")));
        t.ED_Kurs->setText(QStringLiteral("4,5"));
        t.przelicznik = 1;
        t.data_kursu = QStringLiteral("2024-03-04");
    }
};

TEST_P(ObcaWaluta, VatInZlotyRateAndTableDateWhateverTheOption)
{
    // The fixture's lines: VAT 11,50 + 7,20 EUR = 18,70 EUR, 84,15 zł at 4,5; net 440,00 EUR, 1 980,00 zł.
    for (const bool opcja : {false, true}) {
        Zakladka<TTabWystaw>(*o).checkDrukujKurs->setChecked(opcja);
        const QString plik = pdf(QStringLiteral("eur%1.pdf").arg(opcja));
        const QString t = wydruktest::tekstPdf(plik);
        // Kept for a look when K7_PDF_WALUTA names a folder.
        if (qEnvironmentVariableIsSet("K7_PDF_WALUTA"))
            QFile::copy(plik, qEnvironmentVariable("K7_PDF_WALUTA") +
                                  QStringLiteral("/%1-%2.pdf").arg(QString::fromUtf8(GetParam())).arg(opcja));
        EXPECT_TRUE(t.contains(QStringLiteral("84,15 zł"))) << opcja << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("4,5 zł/1 EUR z dnia 04.03.2024"))) << opcja << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Kwoty po przeliczeniu:"))) << opcja;
        EXPECT_EQ(t.contains(QStringLiteral("1980,00 zł")), opcja) << t.toStdString();
        EXPECT_TRUE(drukuje("VATzKursem") && drukuje("QRLabel53") && drukuje("aktualnyKurs")) << opcja;
        EXPECT_EQ(drukuje("nettozKursem"), opcja);
        EXPECT_EQ(drukuje("qrlblBruttoZkursem"), opcja);
    }

    // In złoty nothing of it prints without the option.
    Zakladka<TTabWystaw>(*o).checkDrukujKurs->setChecked(false);
    Zakladka<TTabWystaw>(*o).CB_Waluta->setCurrentIndex(0);
    podglad();
    EXPECT_FALSE(drukuje("VATzKursem"));
    EXPECT_FALSE(drukuje("QRLabel53"));
}

INSTANTIATE_TEST_SUITE_P(Rodzaje, ObcaWaluta,
                         ::testing::Values("faktura VAT", "VAT MP", "VAT wew.", "faktura unijna",
                                           "faktura VAT z przelewem"));

namespace {

// A private buyer whose card has only "Imię i nazwisko": every kind names the buyer by that name at the
// head of the block that holds the buyer's address (the PESEL and the address alone name nobody).
class OsobaPrywatna : public wydruktest::Sprzedaz, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        Sprzedaz::SetUp();
        db->execSql(QStringLiteral("UPDATE KONTRAHENCI SET FIRMA = NULL, NAZWISKO = 'Zofia Wiśniewska', "
                                   "PESEL = '44051401359' WHERE IDENT = 'KLIENT'"));
        e()->Kontrahenci->refresh();
        rodzaj(GetParam());
    }
};

TEST_P(OsobaPrywatna, TheBuyersBlockNamesThePerson)
{
    const k7::report::Document& d = podglad();
    QStringList bloki;
    for (const k7::report::Page& p : d.pages)
        for (const k7::report::PageItem& i : p.items)
            if (i.text.contains(QStringLiteral("ul. Długa 1")))
                bloki << i.text;
    ASSERT_FALSE(bloki.isEmpty()) << d.allText().toStdString();
    for (const QString& b : bloki)
        EXPECT_TRUE(b.startsWith(QStringLiteral("Zofia Wiśniewska\n"))) << b.toStdString();
    if (qEnvironmentVariableIsSet("K7_OSOBA_PNG"))
        k7::report::Renderer::toImage(d.pages.front(), 110)
            .save(qEnvironmentVariable("K7_OSOBA_PNG") + QStringLiteral("/%1.png").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Rodzaje, OsobaPrywatna,
                         ::testing::Values("faktura VAT", "faktura VAT z przelewem", "faktura zaliczkowa",
                                           "rachunek", "VAT RR"));

} // namespace
