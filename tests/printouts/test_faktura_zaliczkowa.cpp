// The advance invoice: titles by mode, the earlier advances of the chain, the settlement of the paid
// amount by rate and the remaining amount.

#include "editor/TabWystaw.h"
#include "printouts/sprzedaz_fixture.h"
#include "support/Zakladki.h"

#include "common/Util.h"
#include "platform/dataset/Query.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

namespace {

using Z = TQR_Faktura_Zaliczkowa;

class Zaliczkowa : public wydruktest::Sprzedaz
{
protected:
    void SetUp() override
    {
        Sprzedaz::SetUp();
        rodzaj("faktura zaliczkowa");
        // Three rates of the same gross value, 123.00 each.
        linie({{"Projekt", 1, 100, "23"}, {"Książki", 1, 113.89, "8"}, {"Szkolenie", 1, 123, "zw."}});
        wplata("100,00");
    }
    void wplata(const char* tekst)
    {
        Zakladka<TTabWystaw>(*o).ED_Wplacono->setText(QString::fromUtf8(tekst));
        Zakladka<TTabWystaw>(*o).ED_WplaconoChange(Zakladka<TTabWystaw>(*o).ED_Wplacono);
    }
    void zaliczka(const char* nr, const char* poprzednia, const char* data, double wplacono)
    {
        db->execSql(
            QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, DATA_WYST, DATA_PL, WPLACONO, WALUTA) "
                           "VALUES ('%1', '%2', '%3', '%3', %4, 'PLN')")
                .arg(QString::fromUtf8(nr).replace(QLatin1Char('\''), QStringLiteral("''")),
                     QString::fromUtf8(poprzednia).replace(QLatin1Char('\''), QStringLiteral("''")),
                     QString::fromLatin1(data))
                .arg(wplacono));
        e()->Faktury_zal->refresh();
    }
};

TEST_F(Zaliczkowa, ThreeEqualRatesShareThePaidAmountToTheGrosz)
{
    ASSERT_DOUBLE_EQ(Zakladka<TTabWystaw>(*o).do_zaplaty, 100.0);
    podglad();
    QStringList brutto = teksty("QRDBText25");
    ASSERT_EQ(brutto.size(), 3);
    EXPECT_EQ(brutto.last(), QStringLiteral("33,34"));
    brutto.sort();
    EXPECT_EQ(brutto,
              (QStringList{QStringLiteral("33,33"), QStringLiteral("33,33"), QStringLiteral("33,34")}));
    EXPECT_EQ(tekst("qrlblBruttoRozliczenie"), QStringLiteral("100,00"));
    // Gross 33.33 at 23 %: VAT 6.23, net 27.10; the exempt rate has no VAT.
    const QStringList vat = teksty("QRDBText22"), kwoty = teksty("QRDBText24"), netto = teksty("QRDBText21"),
                      wiersze = teksty("QRDBText25");
    for (int i = 0; i < vat.size(); ++i) {
        if (vat[i] == QLatin1String("23")) {
            EXPECT_EQ(kwoty[i], QStringLiteral("6,23"));
            EXPECT_EQ(netto[i], QStringLiteral("27,10"));
        } else if (vat[i] == QLatin1String("zw.")) {
            EXPECT_EQ(kwoty[i], QStringLiteral("0,00"));
            EXPECT_EQ(netto[i], wiersze[i]);
        }
    }
    EXPECT_EQ(tekst("QRLabel1"), QStringLiteral("Faktura VAT Zaliczkowa"));
    EXPECT_EQ(tekst("QRLabel69"), QStringLiteral("Rozliczenie otrzymanej zaliczki"));
    EXPECT_FALSE(drukuje("QRBand2")) << "a first advance has no list";
    EXPECT_FALSE(drukuje("qrlblLp"));
}

TEST_F(Zaliczkowa, PaidAmountWithBlanksIsSplitAsTheEditorReadsIt)
{
    // "1 000,00" is what the editor keeps as 1000; every row is its share of it, not only the last.
    wplata("1 000,00");
    ASSERT_DOUBLE_EQ(Zakladka<TTabWystaw>(*o).do_zaplaty, 1000.0);
    podglad();
    QStringList brutto = teksty("QRDBText25");
    brutto.sort();
    EXPECT_EQ(brutto,
              (QStringList{QStringLiteral("333,33"), QStringLiteral("333,33"), QStringLiteral("333,34")}));
}

TEST_F(Zaliczkowa, SettlementIsNotWrittenToTheSharedTable)
{
    db->execSql(QStringLiteral("INSERT INTO STAWKIVAT_ZAL_ROZL (VAT, NETTO, KWOTA_VAT, BRUTTO, SYMBOL) "
                               "VALUES ('23', 1, 2, 3, 'A')"));
    podglad();
    // Another workstation's row stays, and none of this printout's rows lands there.
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM STAWKIVAT_ZAL_ROZL")).toInt(), 1);
    EXPECT_EQ(teksty("QRDBText25").size(), 3);
}

TEST_F(Zaliczkowa, GrossTotalZeroIsReportedWithoutRows)
{
    linie({{"Gratis", 1, 0, "23"}});
    DrukujDokumentEdytora(*o, 0);
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(boxes->texts().join(QLatin1Char(' ')).contains(QStringLiteral("0")))
        << boxes->texts().join(" ").toStdString();
    const QString t = raport()->document().allText();
    EXPECT_FALSE(t.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
    EXPECT_FALSE(t.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    EXPECT_FALSE(drukuje("QRDBText25"));
    EXPECT_FALSE(drukuje("QRPozostalo5"));
}

TEST_F(Zaliczkowa, RemainingBandOnlyUnderOneRate)
{
    Zakladka<TTabWystaw>(*o).ED_Pozostalo->setText(QStringLiteral("246,00"));
    podglad();
    EXPECT_FALSE(drukuje("QRPozostalo5")) << "three rates";

    linie({{"Projekt", 2, 100, "23"}});
    wplata("100,00");
    Zakladka<TTabWystaw>(*o).ED_Pozostalo->setText(QStringLiteral("146,00"));
    podglad();
    EXPECT_EQ(teksty("QRDBText25"), QStringList{QStringLiteral("100,00")});
    EXPECT_EQ(tekst("QRPozostalo5"), QStringLiteral("146,00"));
    EXPECT_EQ(tekst("QRPozostalo2"), QStringLiteral("118,70"));
    EXPECT_EQ(tekst("QRPozostalo4"), QStringLiteral("27,30"));
    EXPECT_EQ(tekst("QRPozostalo3"), QStringLiteral("23 %"));
}

TEST_F(Zaliczkowa, ChainIsListedByDateLengthAndNumberAndEndsOnALoop)
{
    // 10/01 links back to 8/01, which links to 10/01 again; the quote is a number like any other.
    zaliczka("Z'1/2024", "10/01/2024", "2024-01-05", 10);
    zaliczka("10/01/2024", "9/01/2024", "2024-01-05", 20);
    zaliczka("9/01/2024", "8/01/2024", "2024-01-05", 30);
    zaliczka("8/01/2024", "10/01/2024", "2024-01-05", 40);
    zaliczka("7/01/2024", "", "2024-01-04", 50);
    Zakladka<TTabWystaw>(*o).edtPoprzedniaFktZal->setText(QStringLiteral("Z'1/2024"));
    Zakladka<TTabWystaw>(*o).rozliczenie_zaliczek = true;
    Zakladka<TTabWystaw>(*o).checkDuplikat->setChecked(false);
    Zakladka<TTabAdministracja>(*o).ComboBox2->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox2->findText(QStringLiteral("Biuro")));
    QList<QStringList> wydrukiLp;
    k7::report::Report::setJobHook([&](const k7::report::PrintedJob& j) {
        QStringList lp;
        for (const k7::report::Page& p : j.document->pages)
            for (const k7::report::PageItem* i : p.itemsOf(QStringLiteral("qrlblLp")))
                lp << i->text;
        wydrukiLp << lp;
        return true;
    });

    podglad();
    EXPECT_EQ(teksty("QRDBText26"), (QStringList{QStringLiteral("Z'1/2024"), QStringLiteral("8/01/2024"),
                                                 QStringLiteral("9/01/2024"), QStringLiteral("10/01/2024")}));
    const QStringList numery{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("4")};
    EXPECT_EQ(teksty("qrlblLp"), numery);
    EXPECT_EQ(tekst("qrlblRazem"), QStringLiteral("200,00 zł")) << "100 paid now and 100 before";
    EXPECT_EQ(tekst("QRLabel1"), QStringLiteral("Faktura VAT"));
    EXPECT_EQ(tekst("QRLabel69"), QStringLiteral("Rozliczenie końcowe"));
    EXPECT_TRUE(drukuje("qrlblSumaWartosciItd"));
    EXPECT_FALSE(e()->Q_Faktury_zal->isActive()) << "closed after the output";

    // Printed from the window: each copy numbers its list from 1 again.
    DrukujDokumentEdytora(*o, 1);
    ASSERT_EQ(wydrukiLp.size(), 2) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(wydrukiLp[0], numery);
    EXPECT_EQ(wydrukiLp[1], numery);
}

// "Do zapłaty" is what the document asks for: the advance itself, or on the final settlement what the
// earlier advances left of the order (10 800,00 less 3 240,00).
TEST_F(Zaliczkowa, AmountDueIsTheAdvanceOrWhatTheAdvancesLeft)
{
    linie({{"Zamówienie", 1, 10000, "8"}});
    wplata("3240");
    podglad();
    EXPECT_EQ(tekst("QRLabel20"), QStringLiteral("3 240,00 zł"));
    EXPECT_EQ(tekst("QRLabel22"), KwotaSlownie(QStringLiteral("3240,00"), false));

    zaliczka("FV/1/ZAL", "", "2026-12-02", 3240);
    Zakladka<TTabWystaw>(*o).edtPoprzedniaFktZal->setText(QStringLiteral("FV/1/ZAL"));
    Zakladka<TTabWystaw>(*o).rozliczenie_zaliczek = true;
    wplata("7000");
    const QString t = wydruktest::tekstPdf(pdf(QStringLiteral("koncowa.pdf")));
    EXPECT_EQ(tekst("QRLabel20"), QStringLiteral("7 560,00 zł"));
    EXPECT_EQ(tekst("QRLabel22"), KwotaSlownie(QStringLiteral("7560,00"), false));
    EXPECT_TRUE(t.contains(QStringLiteral("7 560,00 zł"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("10 800,00 zł"))) << t.toStdString();
}

TEST_F(Zaliczkowa, ContinuationListsWithoutTheNote)
{
    zaliczka("1/2024", "", "2024-01-02", 25);
    Zakladka<TTabWystaw>(*o).edtPoprzedniaFktZal->setText(QStringLiteral("1/2024"));
    podglad();
    EXPECT_EQ(teksty("QRDBText26"), QStringList{QStringLiteral("1/2024")});
    EXPECT_EQ(tekst("QRLabel1"), QStringLiteral("Faktura VAT Zaliczkowa"));
    EXPECT_FALSE(drukuje("qrlblSumaWartosciItd"));
}

TEST_F(Zaliczkowa, StoredAdvanceTakesItsRowAndItsOwnLink)
{
    zaliczka("1/2024", "", "2024-01-02", 25);
    zaliczka("2/2024", "1/2024", "2024-02-02", 35);
    zaliczka("12/03/2024", "1/2024", "2024-03-05", 40);
    db->execSql(QStringLiteral("UPDATE FAKTURY_ZAL SET POZOSTALO = 60 WHERE NR_F_ZAL = '12/03/2024'"));
    e()->Faktury_zal->refresh();
    // The editor shows the stored advance's number; its link is not the stored document's.
    ASSERT_EQ(Zakladka<TTabWystaw>(*o).ED_NrFaktury->text(), QStringLiteral("12/03/2024"));
    Zakladka<TTabWystaw>(*o).edtPoprzedniaFktZal->setText(QStringLiteral("2/2024"));
    Zakladka<TTabWystaw>(*o).checkWplacono->setChecked(true);
    podglad();
    EXPECT_EQ(tekst("QRLwplacono"), QStringLiteral("40,00 zł"));
    EXPECT_EQ(tekst("QRLpozostalo"), QStringLiteral("60,00 zł"));
    EXPECT_EQ(teksty("QRDBText26"), QStringList{QStringLiteral("1/2024")});
    EXPECT_EQ(tekst("qrlblRazem"), QStringLiteral("65,00 PLN"));
}

TEST_F(Zaliczkowa, PdfFromTheSavedDocument)
{
    zaliczka("1/2024", "", "2024-01-02", 25);
    Zakladka<TTabWystaw>(*o).edtPoprzedniaFktZal->setText(QStringLiteral("1/2024"));
    Zakladka<TTabWystaw>(*o).checkWplacono->setChecked(true);
    const QString plik = pdf(QStringLiteral("zaliczkowa.pdf"));
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = wydruktest::tekstPdf(plik);
    for (const char* s :
         {"Faktura VAT Zaliczkowa", "Rozliczenie otrzymanej zaliczki",
          "Poprzednie faktury zaliczkowe:", "1/2024", "33,34", "Wpłacono :", "Strona 1/", "ORYGINAŁ"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    if (qEnvironmentVariableIsSet("K7_PDF_ZALICZKOWA"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_ZALICZKOWA"));
}

} // namespace
