// A rate of exchange quoted for a unit of the currency (1,2345 zł per 100 HUF): the editor takes the unit
// with the rate from the rate table and stores it with the document; the printout, the register, the book,
// the summary and what is due all state the złoty of the one rate table, amount × rate ÷ unit, rounded once.
//
// By hand: 10 000,00 HUF at 23 %, 1,2345 zł / 100 HUF: net 10 000 × 1,2345 / 100 = 123,45 zł; tax
// 2 300,00 HUF × 1,2345 / 100 = 28,3935 → 28,39 zł; gross 151,84 zł; the gross due, 12 300,00 HUF, is
// 151,8435 → 151,84 zł. At a unit of 1 the tax would be 2 839,35 zł.

#include "editor/TabWystaw.h"
#include "printouts/faktura_fixture.h"
#include "support/Zakladki.h"

#include "data/RepozytoriumDokumentow.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Renderer.h"
#include "printouts/DrukDokumentu.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/TabAdministracja.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using wydruktest::Faktura;

const QByteArray tabelaKursow = QByteArrayLiteral("[Ogolne]\r\nIlosc=2\r\nData=2024-03-04\r\n"
                                                  "[0]\r\nKod=PLN\r\nPrzelicznik=1\r\nKurs=1\r\n"
                                                  "[1]\r\nKod=HUF\r\nPrzelicznik=100\r\nKurs=1,2345\r\n"
                                                  "[2]\r\nKod=EUR\r\nPrzelicznik=1\r\nKurs=312,1234\r\n");

class Przelicznik : public Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        if (HasFatalFailure())
            return;
        // A preview only lays its pages out: the window is not shown.
        k7::report::Report::setPreviewHook([](k7::report::PreviewWindow&) {});
        folder.writeFile(QStringLiteral("waluty.ini"), tabelaKursow);
        t().WczytajWaluty();
        Zakladka<TTabAdministracja>(*o).checkMagazyn->setChecked(false);
        Zakladka<TTabAdministracja>(*o).checkZapis->setChecked(true);
        t().flaga_wydruku = false;
        t().wczytany_numer.clear();
        boxes->clear();
    }

    TTabWystaw& t() const { return Zakladka<TTabWystaw>(*o); }
    void waluta(const char* kod)
    {
        // As the user's choice in the list: its change handler takes the rate and the unit from the table.
        t().CB_Waluta->setCurrentIndex(t().CB_Waluta->findText(QLatin1String(kod)));
        ASSERT_EQ(t().CB_Waluta->currentText(), QLatin1String(kod));
        t().CB_WalutaChange(t().CB_Waluta);
    }
    void podglad() { DrukujDokumentEdytora(*o, 0); }
    QString tekst(const char* element) { return strony().text(QLatin1String(element)); }
    double liczba(const char* sql) { return db->selectValue(QString::fromLatin1(sql)).toDouble(); }
};

TEST_F(Przelicznik, AForintInvoiceStatesTheZlotyOfItsRateTableInThePrintoutTheRegisterTheBookAndWhatIsDue)
{
    waluta("HUF");
    EXPECT_EQ(t().przelicznik, 100);
    EXPECT_EQ(t().ED_Kurs->text(), QStringLiteral("1,2345"));
    linie({{"Usługa", 1, 10000, "23"}});
    EXPECT_EQ(t().ED_VAT->text(), QStringLiteral("2300,00"));

    // The editor's złoty columns and the printout: the rate table's figures, the rate per 100 HUF.
    k7::db::Table& s = *e()->stawkiVAT;
    s.first();
    EXPECT_DOUBLE_EQ(s.fieldByName(QStringLiteral("VATPL"))->asFloat(), 28.39);
    EXPECT_DOUBLE_EQ(s.fieldByName(QStringLiteral("BRUTTOPL"))->asFloat(), 151.84);
    t().checkDrukujKurs->setChecked(true);
    podglad();
    EXPECT_EQ(tekst("nettozKursem"), QStringLiteral("123,45 zł"));
    EXPECT_EQ(tekst("VATzKursem"), QStringLiteral("28,39 zł"));
    EXPECT_EQ(tekst("qrlblBruttoZkursem"), QStringLiteral("151,84 zł"));
    EXPECT_TRUE(tekst("QRLabel53").startsWith(QStringLiteral("1,2345 zł/100 HUF")))
        << tekst("QRLabel53").toStdString();

    boxes->clear();
    t().btnZapiszClick(t().btnZapisz);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    const QString numer = QStringLiteral("12/03/2024");
    ASSERT_EQ(
        db->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE NR_FAKTURY = :N"), {{"N", numer}})
            .toInt(),
        1);
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT PRZELICZNIK FROM FAKTURY")).toInt(), 100);
    EXPECT_DOUBLE_EQ(liczba("SELECT KURS FROM FAKTURY"), 1.2345);
    EXPECT_DOUBLE_EQ(liczba("SELECT NETTO_ZL FROM STAWKI_DOKUMENTU"), 123.45);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTAVAT_ZL FROM STAWKI_DOKUMENTU"), 28.39);

    // The register, its sums, the book, the summary and what is due: the same złoty.
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_NETTO FROM V_REJESTR_FAKTUR_VATN"), 123.45);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_VAT FROM V_REJESTR_FAKTUR_VATN"), 28.39);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_BRUTTO FROM V_REJESTR_FAKTUR_VATN"), 151.84);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_VAT_STAWKA_23 FROM V_REJESTR_FAKTUR_ALL_SUMAN"), 28.39);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_NETTO_STAWKA_23 FROM V_REJESTR_FAKTUR_ALL_SUMAN"), 123.45);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_NETTO FROM V_PKPIR_ALL"), 123.45);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_VAT FROM V_PKPIR_ALL"), 28.39);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_NETTO FROM V_ZESTAWIENIE_FAKTUR_ALL"), 123.45);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_VAT FROM V_ZESTAWIENIE_FAKTUR_ALL"), 28.39);
    EXPECT_DOUBLE_EQ(liczba("SELECT NETTO_ZL FROM V_NALEZNOSCI"), 123.45);
    EXPECT_DOUBLE_EQ(liczba("SELECT POZOSTALO_ZL FROM V_NALEZNOSCI"), 151.84);

    // Today's table quotes the forint per 1 now: the stored document keeps its own unit, in the editor and
    // in its printout.
    QByteArray inna = tabelaKursow;
    inna.replace("Przelicznik=100\r\nKurs=1,2345", "Przelicznik=1\r\nKurs=0,0125");
    folder.writeFile(QStringLiteral("waluty.ini"), inna);
    t().WczytajWaluty();
    std::optional<Dokument> d = RepozytoriumDokumentow(*db).Wczytaj(Rodzina::Faktura, numer);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->naglowek.przelicznik, 100);
    DrukujZapisanyDokument(*o, *d, 0);
    EXPECT_EQ(tekst("VATzKursem"), QStringLiteral("28,39 zł"));
    EXPECT_EQ(tekst("nettozKursem"), QStringLiteral("123,45 zł"));
    // The reloaded table changed the editor's rate: its document is dropped, not saved over the stored one.
    boxes->answer(k7::MessageButton::No);
    ASSERT_TRUE(o->Uslugi().edytor->OtworzDokument(Rodzina::Faktura, numer, false, false));
    EXPECT_EQ(t().przelicznik, 100);
    EXPECT_EQ(t().ED_Kurs->text(), QStringLiteral("1,2345"));
    s.first();
    EXPECT_DOUBLE_EQ(s.fieldByName(QStringLiteral("VATPL"))->asFloat(), 28.39);
}

// By hand: 12 345,00 HUF net at 23 % and 1 000,00 HUF at 8 %, 1,2345 zł / 100 HUF. Net 12 345 × 0,012345 =
// 152,399025 → 152,40 zł and 12,345 → 12,35 zł (164,75 zł; the total converted at once, 164,744..., would
// file 164,74); tax 2 839,35 HUF → 35,051775 → 35,05 zł and 80,00 HUF → 0,9876 → 0,99 zł (36,04 zł); gross
// 200,79 zł. The printout's złoty block states what the register files.
TEST_F(Przelicznik, TheZlotyBlockOfAForintInvoiceIsTheRegistersRoundedRateByRate)
{
    waluta("HUF");
    linie({{"Usługa", 1, 12345, "23"}, {"Towar", 1, 1000, "8"}});
    t().checkDrukujKurs->setChecked(true);
    t().btnZapiszClick(t().btnZapisz);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    std::optional<Dokument> d =
        RepozytoriumDokumentow(*db).Wczytaj(Rodzina::Faktura, QStringLiteral("12/03/2024"));
    ASSERT_TRUE(d);
    DrukujZapisanyDokument(*o, *d, 0);
    EXPECT_EQ(tekst("nettozKursem"), QStringLiteral("164,75 zł"));
    EXPECT_EQ(tekst("VATzKursem"), QStringLiteral("36,04 zł"));
    EXPECT_EQ(tekst("qrlblBruttoZkursem"), QStringLiteral("200,79 zł"));
    // A picture of the page, looked at by hand.
    if (qEnvironmentVariableIsSet("K7_ZRZUTY"))
        k7::report::Renderer::toImage(strony().page(1), 100)
            .save(qEnvironmentVariable("K7_ZRZUTY") + QStringLiteral("/faktura-forintowa.png"));
    // The register: the document's figures on each of its rate rows, and per rate in the sums.
    EXPECT_DOUBLE_EQ(liczba("SELECT MAX(KWOTA_NETTO) FROM V_REJESTR_FAKTUR_VATN"), 164.75);
    EXPECT_DOUBLE_EQ(liczba("SELECT MAX(KWOTA_VAT) FROM V_REJESTR_FAKTUR_VATN"), 36.04);
    EXPECT_DOUBLE_EQ(liczba("SELECT MAX(KWOTA_BRUTTO) FROM V_REJESTR_FAKTUR_VATN"), 200.79);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_NETTO_STAWKA_23 FROM V_REJESTR_FAKTUR_ALL_SUMAN"), 152.40);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_NETTO_STAWKA_8 FROM V_REJESTR_FAKTUR_ALL_SUMAN"), 12.35);
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTA_VAT_STAWKA_8 FROM V_REJESTR_FAKTUR_ALL_SUMAN"), 0.99);
}

// A rate of the table with four decimals above 10 (312,1234) is shown and stored with all of them: a float
// kept 312,12.
TEST_F(Przelicznik, ARateWithFourDecimalsIsShownStoredAndLoadedExactly)
{
    waluta("EUR");
    EXPECT_EQ(t().przelicznik, 1);
    EXPECT_EQ(t().ED_Kurs->text(), QStringLiteral("312,1234"));
    linie({{"Usługa", 1, 100, "23"}});
    t().btnZapiszClick(t().btnZapisz);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(liczba("SELECT KURS FROM FAKTURY"), 312.1234);
    // 23,00 EUR × 312,1234 = 7 178,8382 → 7 178,84 zł.
    EXPECT_DOUBLE_EQ(liczba("SELECT KWOTAVAT_ZL FROM STAWKI_DOKUMENTU"), 7178.84);
    std::optional<Dokument> d =
        RepozytoriumDokumentow(*db).Wczytaj(Rodzina::Faktura, QStringLiteral("12/03/2024"));
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->naglowek.kurs);
    EXPECT_DOUBLE_EQ(*d->naglowek.kurs, 312.1234);
    EXPECT_EQ(d->naglowek.przelicznik, 1);
    ASSERT_TRUE(
        o->Uslugi().edytor->OtworzDokument(Rodzina::Faktura, QStringLiteral("12/03/2024"), false, false));
    EXPECT_EQ(t().ED_Kurs->text(), QStringLiteral("312,1234"));
}

// A purchase keeps its currency's unit as a sale does: at 1,1234 zł per 100 HUF, 10 005,00 HUF at 23 % and
// 3 335,00 HUF at 8 % file 112,40 / 25,85 (10 005 × 0,011234 = 112,396; 2 301,15 → 25,851) and 37,47 / 3,00
// (37,465; 266,80 → 2,997): 28,85 zł of input tax, where a unit of 1 filed 2 884,83 zł.
TEST_F(Przelicznik, AForintPurchaseFilesTheZlotyOfItsUnit)
{
    rodzaj("faktura zakupowa");
    waluta("HUF");
    EXPECT_EQ(t().przelicznik, 100);
    t().ED_Kurs->setText(QStringLiteral("1,1234"));
    t().ED_NrFaktury->setText(QStringLiteral("FZ 7/2024"));
    linie({{"Usługa", 1, 10005, "23"}, {"Towar", 1, 3335, "8"}});
    t().btnZapiszClick(t().btnZapisz);
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    ASSERT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE")).toInt(), 1);
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT PRZELICZNIK FROM ZAKUPOWE")).toInt(), 100);
    const auto kwoty = [&](const char* sql) {
        k7::db::Query q(db, QString::fromLatin1(sql));
        q.open();
        QStringList k;
        for (int i = 0; i < q.fieldCount(); ++i)
            k << QString::number(q.field(i)->asFloat(), 'f', 2);
        return k.join(' ');
    };
    EXPECT_EQ(kwoty("SELECT KWOTA_NETTO_STAWKA_23, KWOTA_VAT_STAWKA_23, KWOTA_NETTO_STAWKA_8, "
                    "KWOTA_VAT_STAWKA_8 FROM V_REJESTR_FAKTUR_ZAK_SUMA"),
              "112.40 25.85 37.47 3.00");
    EXPECT_EQ(kwoty("SELECT MAX(KWOTA_VAT) FROM V_REJESTR_FAKTUR_ZAK"), "28.85");
    EXPECT_EQ(kwoty("SELECT KWOTA_NETTO, KWOTA_VAT FROM V_PKPIR WHERE NR_FAKTURY = 'FZ 7/2024'"),
              "149.87 28.85");

    // Loaded again once today's table quotes the forint per 1: the purchase keeps its own unit.
    QByteArray inna = tabelaKursow;
    inna.replace("Przelicznik=100\r\nKurs=1,2345", "Przelicznik=1\r\nKurs=0,0125");
    folder.writeFile(QStringLiteral("waluty.ini"), inna);
    t().WczytajWaluty();
    // Opened from the purchases' list, as the register does.
    e()->Q_Zakupowe->close();
    e()->Q_Zakupowe->open();
    boxes->answer(k7::MessageButton::No);
    ASSERT_TRUE(
        o->Uslugi().edytor->OtworzDokument(Rodzina::Zakupowa, QStringLiteral("FZ 7/2024"), false, false));
    EXPECT_EQ(t().przelicznik, 100);
    EXPECT_EQ(t().ED_Kurs->text(), QStringLiteral("1,1234"));
    k7::db::Table& s = *e()->stawkiVAT;
    s.first();
    EXPECT_DOUBLE_EQ(s.fieldByName(QStringLiteral("VATPL"))->asFloat(), 25.85);
}

} // namespace
