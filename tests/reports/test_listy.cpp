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

class Listy : public OknoZPodgladem
{
protected:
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
    db().startTransaction();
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
    ASSERT_GE(n, 3);
    QStringList oczekiwane;
    for (int p = 1; p <= n; ++p)
        oczekiwane << QStringLiteral("Strona %1/%2").arg(p).arg(n);
    EXPECT_EQ(teksty(QStringLiteral("QRLabelStrona")), oczekiwane);
    const QStringList identy = teksty(QStringLiteral("QRDBText1"));
    EXPECT_EQ(identy.size(), 150) << "the hidden contractor too";
    EXPECT_EQ(identy.value(6), QStringLiteral("K007"));
    EXPECT_EQ(ostatni.page(1).item(QStringLiteral("QRLabelTytul"))->text,
              QStringLiteral("Zestawienie kontrahentów"));
    EXPECT_EQ(teksty(QStringLiteral("QRLabel7")), QStringList{QStringLiteral("Miejscowość")})
        << "headings once";
    EXPECT_FALSE(ostatni.page(1).itemsOf(QStringLiteral("QRShape1")).empty()) << "rules between the columns";
    EXPECT_FALSE(okno->podglad_otwarty);

    // The same list as a PDF file: searchable, with its page labels.
    const QString pdf = folder.filePath(QStringLiteral("kontrahenci.pdf"));
    ASSERT_TRUE(Zakladka<TTabRejestry>(*okno).QR_Kontrahenci->QuickRep1.exportPdf(pdf));
    const QString t = k7test::pdfText(pdf);
    for (const QString& s : {QStringLiteral("Zestawienie kontrahentów"), QStringLiteral("Imię i nazwisko"),
                             QStringLiteral("Firma „Gęś” nr 150"), QStringLiteral("Strona %1/%1").arg(n)})
        EXPECT_TRUE(t.contains(s)) << s.toStdString();
    if (!qEnvironmentVariableIsEmpty("K7_KOPIA_PDF")) // a copy to look at
        QFile::copy(pdf, qEnvironmentVariable("K7_KOPIA_PDF"));
}

TEST_F(Listy, StockListAddsUpTheNetValueTheSameOnEveryRun)
{
    sql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, MAGAZYN) "
                       "VALUES ('Śruba', 'Śruba M8', 10, '23', 12.3, 'szt.', 2.5)"));
    sql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, NETTO, VAT, BRUTTO, JM, MAGAZYN) "
                       "VALUES ('Zwrot', 'Nakrętka', 1000.005, 'zw.', 1000.01, 'szt.', -1)"));
    odswiez(okno->Engine->Towary);
    Zakladka<TTabAdministracja>(*okno).checkMagazyn->setChecked(true);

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
    EXPECT_EQ(teksty(QStringLiteral("QRDBText4")),
              (QStringList{QStringLiteral("10,00"), QStringLiteral("1000,01")}));
    EXPECT_EQ(teksty(QStringLiteral("QRLabelDopisek5")).value(0), QStringLiteral("%"));
    EXPECT_TRUE(teksty(QStringLiteral("QRLabelWartosc")).isEmpty());
}

TEST_F(Listy, DebtorsAreContractorsWithUnsettledInvoicesTheirCountAndNetSumAtTheirRates)
{
    sql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('Dłużnik', 'Dłużnik sp. z o.o.')"));
    sql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('Rzetelny', 'Rzetelny S.A.')"));
    struct F
    {
        const char* nr;
        const char* kontrahent;
        double netto, kurs;
        int zaplacona;
    };
    for (const F& f : {F{"1/2024", "Dłużnik", 100, 1, 1}, F{"2/2024", "Dłużnik", 100, 1, 1},
                       F{"3/2024", "Dłużnik", 100, 1, 1}, F{"4/2024", "Dłużnik", 50, 4.0, 1},
                       F{"5/2024", "Rzetelny", 999, 1, 0}, F{"6/2024", "Nieznany", 10, 1, 1}})
        sql(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, NETTO, KURS, ZAPLACONA) "
                           "VALUES (:N, :K, :NETTO, :KURS, :Z)"),
            {{"N", f.nr},
             {"K", QString::fromUtf8(f.kontrahent)},
             {"NETTO", f.netto},
             {"KURS", f.kurs},
             {"Z", f.zaplacona}});

    for (const auto& [miejsca, suma] : {std::pair{2, "500,00 "}, std::pair{0, "500 "}}) {
        k7::formats().currencyDecimals = miejsca;
        Zakladka<TTabKartoteki>(*okno).btnDluznicy->click();
        EXPECT_EQ(teksty(QStringLiteral("QRDBText1")), QStringList{QStringLiteral("Dłużnik")});
        EXPECT_EQ(teksty(QStringLiteral("QRDBText3")), QStringList{QStringLiteral("4")});
        EXPECT_EQ(teksty(QStringLiteral("QRDBText4")), QStringList{QString::fromUtf8(suma)});
        EXPECT_EQ(teksty(QStringLiteral("QRLabelDopisek4")), QStringList{QStringLiteral("zł")});
    }
    EXPECT_FALSE(okno->Engine->Dluznicy->isActive()) << "closed after the preview";
    EXPECT_EQ(TQR_Kontrahenci_Dluznicy::MaskaSumy(4), QStringLiteral("#0.0000 "));
    EXPECT_EQ(TQR_Kontrahenci_Dluznicy::MaskaSumy(5), QString());
}

TEST_F(Listy, SellerListAndEmptyListsPrintTitleAndHeadings)
{
    Zakladka<TTabKartoteki>(*okno).btnZestawienie->click();
    ASSERT_EQ(podgladow, 1);
    EXPECT_EQ(ostatni.pageCount(), 1);
    EXPECT_EQ(ostatni.page(1).item(QStringLiteral("QRLabelTytul"))->text,
              QStringLiteral("Zestawienie sprzedawców"));
    EXPECT_EQ(teksty(QStringLiteral("QRLabel2")), QStringList{QStringLiteral("Firma")});
    EXPECT_EQ(teksty(QStringLiteral("QRLabelStrona")), QStringList{QStringLiteral("Strona 1")});

    Zakladka<TTabAdministracja>(*okno).checkMagazyn->setChecked(true);
    Zakladka<TTabKartoteki>(*okno).pnZestawienieTowarow->click();
    EXPECT_TRUE(teksty(QStringLiteral("QRLabelWartosc")).isEmpty());
    EXPECT_EQ(teksty(QStringLiteral("QRLabelSuma")), QStringList{QStringLiteral("0,00")});
}

} // namespace
