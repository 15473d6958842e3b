// The VAT registers from their dialog on stored invoices: pages of seven, the three sum lines, the rate
// columns, the dialog's checks and messages, bound values and the export formats.

#include "rejestr_fixture.h"

#include "common/Util.h"
#include "corrections/KorektyDokumentu.h"
#include "corrections/WyliczeniaKorekty.h"
#include "data/OdnowaLancucha.h"
#include "platform/report/PreviewWindow.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DateEdit.h"
#include "reports/Dlg_Rej_Sprzed.h"
#include "reports/QR_Rejestr.h"

#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>

using namespace rejestrtest;
using k7::report::Report;

namespace {

class Rejestr : public Rejestry
{
protected:
    void SetUp() override
    {
        Rejestry::SetUp();
        UstawieniaRejestru u;
        u.wczytajSprzedawcow = [](QComboBox* c) {
            wypelnij(c, QStringLiteral("SELECT IDENT FROM SPRZEDAWCY"));
        };
        u.wczytajKontrahentow = [](QComboBox* c) {
            wypelnij(c, QStringLiteral("SELECT IDENT FROM KONTRAHENCI ORDER BY IDENT"));
        };
        u.uwzgledniajKorekty = [this] { return korekty; };
        u.podgladOtwarty = [this](bool on) { flagi << on; };
        dlg = std::make_unique<TDlg_Rej_Sprzed>(E(), u);
        Report::setPreviewHook([this](k7::report::PreviewWindow&) { ++podglady; });
    }
    void TearDown() override
    {
        Report::setPreviewHook(nullptr);
        dlg.reset();
    }

    // Opens the dialog for a list (0 sales, 5 purchases), picks the period and the seller and presses
    // "rejestr".
    void rejestr(const QDate& od, const QDate& do_, int lista = 0, const QString& sprzedawca = "O'Brien",
                 const QString& kontrahent = {})
    {
        // Opened anew: closed first when it is still open.
        dlg->hide();
        dlg->UstawListe(lista);
        dlg->show();
        dlg->DTP_OdKiedy->setDate(od);
        dlg->DTP_DoKiedy->setDate(do_);
        dlg->chkSprzed->setChecked(!sprzedawca.isEmpty());
        dlg->CB_Sprzedawcy->setEditText(sprzedawca);
        dlg->Kontr->setChecked(!kontrahent.isEmpty());
        dlg->CB_Kontrahenci->setEditText(kontrahent);
        dlg->btnRejestr->click();
    }

    const k7::report::Document& strony() const { return dlg->QR_Rejestr->QuickRep1.document(); }
    QString tekst(int strona, const QString& element) const
    {
        const auto* i = strony().page(strona).item(element);
        return i ? i->text : QStringLiteral("<brak>");
    }
    // Every invoice's row texts on a page, by its number.
    QStringList numery(int strona) const
    {
        QStringList n;
        for (const auto* i : strony().page(strona).itemsOf(QStringLiteral("QRDBNrFaktury")))
            n << i->text;
        return n;
    }

    // A row's amount in a column of page 1, rows counted from 0.
    QString kwota(int wiersz, const char* kolumna) const
    {
        return strony().page(1).itemsOf(QStringLiteral("W") + QLatin1String(kolumna)).at(wiersz)->text;
    }

    struct Kwota
    {
        int wiersz;
        const char* kolumna;
        const char* kwota;
    };
    // Each row's amount in its column of page 1.
    void sprawdzKwoty(std::initializer_list<Kwota> oczekiwane) const
    {
        for (const Kwota& o : oczekiwane)
            EXPECT_EQ(kwota(o.wiersz, o.kolumna), QString::fromUtf8(o.kwota)) << o.wiersz << ' ' << o.kolumna;
    }

    std::unique_ptr<TDlg_Rej_Sprzed> dlg;
    bool korekty = false;
    QList<bool> flagi;
    int podglady = 0;
};

const QString Zero = QStringLiteral("0,00 zł");

TEST_F(Rejestr, EightInvoicesMakeTwoPagesWhoseSumsCarryOver)
{
    const QDate d(2024, 3, 5);
    // Eight invoices of the period, one a day, and one outside it and one of another seller.
    for (int i = 1; i <= 8; ++i)
        faktura(QStringLiteral("%1/2024").arg(i), d.addDays(i), {{"23", 100.0 * i, 23.0 * i}});
    faktura("99/2024", QDate(2024, 4, 20), {{"23", 1000, 230}});
    E().DB->execSql("INSERT INTO SPRZEDAWCY (IDENT) VALUES ('INNA')");
    faktura("I/1", d.addDays(1), {{"23", 1000, 230}}, "KLIENT", false, "07", "INNA");

    rejestr(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ASSERT_EQ(podglady, 1);
    EXPECT_EQ(flagi, (QList<bool>{true, false}));
    ASSERT_EQ(strony().pageCount(), 2);
    EXPECT_EQ(dlg->QR_Rejestr->liczbaStron, 2);
    EXPECT_EQ(numery(1), (QStringList{"1/2024", "2/2024", "3/2024", "4/2024", "5/2024", "6/2024", "7/2024"}));
    EXPECT_EQ(numery(2), QStringList{"8/2024"});
    EXPECT_EQ(strony().page(2).item("QRL_Lp")->text, "8");
    EXPECT_EQ(tekst(1, "QRLabel1"), "REJESTR SPRZEDAŻY VAT");
    EXPECT_EQ(tekst(1, "QRL_Od"), "01.03.2024");
    EXPECT_EQ(tekst(2, "numerStrony"), "2");

    // Page 1: 2800 net (1+..+7 hundreds), page 2: 800; nothing carried onto page 1.
    EXPECT_EQ(tekst(1, "SFVat22N"), "2 800,00 zł");
    EXPECT_EQ(tekst(1, "PFVat22N"), Zero);
    EXPECT_EQ(tekst(1, "SRVat22N"), "2 800,00 zł");
    EXPECT_EQ(tekst(1, "SRBrutto"), "3 444,00 zł");
    for (int k = 0; k < TQR_Rejestr::LiczbaKolumn; ++k) {
        const QString c =
            QLatin1String(std::array{"Brutto", "WarVat", "Vat22N", "Vat22V", "Vat7N", "Vat7V", "Vat3N",
                                     "Vat3V", "VatxN", "VatxV", "Vat0N", "VatZW", "VatND"}[k]);
        EXPECT_EQ(tekst(2, "PF" + c), tekst(1, "SR" + c)) << c.toStdString();
    }
    EXPECT_EQ(tekst(2, "SFVat22N"), "800,00 zł");
    EXPECT_EQ(tekst(2, "SRVat22N"), "3 600,00 zł");
    EXPECT_EQ(tekst(2, "SRVat22V"), "828,00 zł");
    EXPECT_EQ(tekst(2, "SRBrutto"), "4 428,00 zł");
    // The seller block of the filtered seller, whose ident holds an apostrophe.
    EXPECT_EQ(tekst(1, "QRMemo1"),
              "Firma: Przedsiębiorstwo Żuraw O'Brien\nul. Łąkowa 7\n30-001 Kraków\nNIP 677-000-11-22");

    // A second press builds it again from the database.
    faktura("9/2024", d.addDays(9), {{"23", 1, 0.23}});
    dlg->btnRejestr->click();
    EXPECT_EQ(podglady, 2);
    EXPECT_EQ(numery(2), (QStringList{"8/2024", "9/2024"}));
}

TEST_F(Rejestr, RateColumnsAndTheOrderOfOneDay)
{
    const QDate d(2024, 5, 10);
    faktura("10/2024", d, {{"23", 100, 23}, {"zw.", 50, 0}});
    faktura("9/2024", d, {{"8", 200, 16}, {"5", 40, 2}});
    faktura("11/2024", d, {{"0", 70, 0}, {"np.", 30, 0}, {"nd.", 5, 0}});
    faktura("12/2024", d, {{"7", 10, 0.7}});
    // No net in any rate: not listed.
    faktura("13/2024", d, {{"23", 0, 0}});
    rejestr(d, d);
    ASSERT_EQ(strony().pageCount(), 1);
    EXPECT_EQ(numery(1), (QStringList{"9/2024", "10/2024", "11/2024", "12/2024"}));

    // Each row's 13 amounts, in row order.
    const auto wiersz = [&](int r, const char* kolumna) {
        return strony().page(1).itemsOf(QStringLiteral("W") + QLatin1String(kolumna)).at(r)->text;
    };
    EXPECT_EQ(wiersz(0, "Vat7N"), "200,00 zł");
    EXPECT_EQ(wiersz(0, "Vat7V"), "16,00 zł");
    EXPECT_EQ(wiersz(0, "Vat3N"), "40,00 zł");
    EXPECT_EQ(wiersz(0, "Vat3V"), "2,00 zł");
    EXPECT_EQ(wiersz(0, "Vat22N"), Zero);
    EXPECT_EQ(wiersz(1, "Vat22N"), "100,00 zł");
    EXPECT_EQ(wiersz(1, "Vat22V"), "23,00 zł");
    EXPECT_EQ(wiersz(1, "VatZW"), "50,00 zł");
    EXPECT_EQ(wiersz(1, "Brutto"), "173,00 zł");
    EXPECT_EQ(wiersz(2, "Vat0N"), "70,00 zł");
    EXPECT_EQ(wiersz(2, "VatND"), "35,00 zł");
    EXPECT_EQ(wiersz(3, "VatxN"), "10,00 zł");
    EXPECT_EQ(wiersz(3, "VatxV"), "0,70 zł");
    EXPECT_EQ(tekst(1, "SFVatND"), "35,00 zł");
    EXPECT_EQ(tekst(1, "SRWarVat"), "41,70 zł");
    // Rows and footer state grosze whatever the lines' precision.
    for (const int precyzja : {0, 3, 4}) {
        k7::formats().currencyDecimals = precyzja;
        dlg->btnRejestr->click();
        k7::formats().currencyDecimals = 2;
        EXPECT_EQ(wiersz(1, "Vat22N"), "100,00 zł") << precyzja;
        EXPECT_EQ(wiersz(3, "VatxV"), "0,70 zł") << precyzja;
        EXPECT_EQ(tekst(1, "SFVat22N"), "100,00 zł") << precyzja;
    }
}

TEST_F(Rejestr, EmptyPeriodGivesOnePageOfZerosAndLargeTotalsKeepEveryDigit)
{
    rejestr(QDate(2030, 1, 1), QDate(2030, 1, 31));
    ASSERT_EQ(strony().pageCount(), 1);
    EXPECT_TRUE(numery(1).isEmpty());
    for (const char* p : {"SF", "PF", "SR"})
        for (const char* c : {"Brutto", "Vat22N", "VatND"})
            EXPECT_EQ(tekst(1, QLatin1String(p) + QLatin1String(c)), Zero);

    // 100 000 000,00 and more are printed whole.
    faktura("D/1", QDate(2024, 6, 1), {{"23", 123456789.12, 28395061.50}});
    rejestr(QDate(2024, 6, 1), QDate(2024, 6, 1));
    EXPECT_EQ(tekst(1, "SRVat22N"), "123 456 789,12 zł");
    EXPECT_EQ(tekst(1, "SRBrutto"), "151 851 850,62 zł");
    EXPECT_EQ(TQR_Rejestr::KwotaStopki(9876543210.99), "9 876 543 210,99 zł");
}

// The editor's euro document keeps its currency after a register was shown; the register adds up złoty.
TEST_F(Rejestr, TheRegisterLeavesTheEditorsCurrencyAlone)
{
    k7::formats().currencyString = QStringLiteral("EUR");
    rejestr(QDate(2030, 1, 1), QDate(2030, 1, 31));
    const QString po = k7::formats().currencyString;
    k7::formats().currencyString = QStringLiteral("zł");
    EXPECT_EQ(po, QStringLiteral("EUR"));
    EXPECT_EQ(tekst(1, "SRBrutto"), Zero);
}

TEST_F(Rejestr, PartiesAreFilteredByBoundValues)
{
    const QDate d(2024, 7, 1);
    faktura("K/1", d, {{"23", 10, 2.3}});
    faktura("I/1", d, {{"23", 20, 4.6}}, "INNY");
    // The contractor alone, then both, then a typed value that would break a statement built as text.
    rejestr(d, d, 0, {}, "INNY");
    EXPECT_EQ(numery(1), QStringList{"I/1"});
    EXPECT_EQ(tekst(1, "QRMemo1"), " \n \n \n "); // four lines of one blank
    rejestr(d, d, 0, "O'Brien", "KLIENT");
    EXPECT_EQ(numery(1), QStringList{"K/1"});
    rejestr(d, d, 0, "x' OR '1'='1");
    EXPECT_TRUE(numery(1).isEmpty());
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(Rejestr, PurchaseRegisterAndCorrectiveInvoices)
{
    const QDate d(2024, 8, 1);
    faktura("Z/1", d, {{"23", 400, 92}}, "KLIENT", true);
    faktura("S/1", d, {{"23", 100, 23}});
    E().DB->execSql(
        "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO) "
        "VALUES ('KOR/1', 'S/1', :D, -50, -11.5, -61.5)",
        {{"D", d}});
    E().DB->execSql(
        "INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO, NR_FAKTURY) "
        "VALUES ('KOR/1', 1, '23', 50, 11.5, 61.5, 'S/1')");
    UzupelnijKorekty(*E().DB); // as the save stores it

    rejestr(d, d, 5);
    EXPECT_EQ(dlg->chkSprzed->text(), "Kontrahent");
    EXPECT_EQ(dlg->Kontr->text(), "Sprzedawca");
    EXPECT_EQ(tekst(1, "QRLabel1"), "REJESTR ZAKUPÓW VAT");
    EXPECT_EQ(numery(1), QStringList{"Z/1"});
    EXPECT_EQ(tekst(1, "SRVat22N"), "400,00 zł");

    rejestr(d, d, 0);
    EXPECT_EQ(dlg->chkSprzed->text(), "Sprzedawca");
    EXPECT_EQ(numery(1), QStringList{"S/1"});
    korekty = true;
    dlg->btnRejestr->click();
    EXPECT_EQ(numery(1), (QStringList{"S/1", "KOR/1"}));
    EXPECT_EQ(tekst(1, "SRVat22N"), "50,00 zł");
}

// Advance invoices are sales documents of their issue date: the advance with what it received, the final
// settlement with what it adds to the earlier advances, so that the chain counts its order once.
TEST_F(Rejestr, AdvanceChainAndCorrectionOfOneMonth)
{
    const QDate d(2026, 12, 1);
    miesiacZZaliczkami(d);
    faktura("FV/9", d.addMonths(1), {{"23", 100, 23}});
    korekty = true;
    rejestr(QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_EQ(numery(1), (QStringList{"FV/1", "FV/1/ZAL", "FV/2/ZALK", "KOR/1"}));
    sprawdzKwoty({{1, "Vat7N", "3 000,00 zł"},
                  {1, "Vat7V", "240,00 zł"},
                  {1, "Brutto", "3 240,00 zł"},
                  {1, "WarVat", "240,00 zł"},
                  {1, "Vat22N", "0,00 zł"},
                  {2, "Vat7N", "7 000,00 zł"},
                  {2, "Vat7V", "560,00 zł"},
                  {2, "Brutto", "7 560,00 zł"},
                  {2, "WarVat", "560,00 zł"},
                  {3, "Vat22N", "-240,00 zł"},
                  {3, "Vat22V", "-55,20 zł"}});
    EXPECT_EQ(tekst(1, "SRWarVat"), "2 892,45 zł");
    EXPECT_EQ(tekst(1, "SRVat7N"), "10 000,00 zł");
    EXPECT_EQ(tekst(1, "SRVat7V"), "800,00 zł");
    EXPECT_EQ(tekst(1, "SRVat22N"), "9 097,61 zł");
    EXPECT_EQ(tekst(1, "SRVat22V"), "2 092,45 zł");

    // The final settlement takes the order less the advances whatever amount it recorded as paid, and a
    // month that holds the advance alone takes only the advance.
    E().DB->execSql("UPDATE FAKTURY_ZAL SET WPLACONO = 7000 WHERE NR_F_ZAL = 'FV/2/ZALK'");
    E().DB->execSql("UPDATE FAKTURY_ZAL SET DATA_WYST = :D WHERE NR_F_ZAL = 'FV/2/ZALK'",
                    {{"D", d.addMonths(1)}});
    korekty = false;
    rejestr(QDate(2026, 12, 1), QDate(2026, 12, 31));
    EXPECT_EQ(numery(1), (QStringList{"FV/1", "FV/1/ZAL"}));
    EXPECT_EQ(tekst(1, "SRWarVat"), "2 387,65 zł");
    rejestr(QDate(2027, 1, 1), QDate(2027, 1, 31));
    EXPECT_EQ(numery(1), (QStringList{"FV/9", "FV/2/ZALK"}));
    EXPECT_EQ(kwota(1, "Vat7V"), "560,00 zł");
    EXPECT_EQ(kwota(1, "Brutto"), "7 560,00 zł");
}

// A further correction of an invoice enters with what it changes against the state the earlier one left,
// rate by rate, as its printout's rate rows state it; the rows of the chain add up to its last state.
TEST_F(Rejestr, FurtherCorrectionsEnterWithTheirOwnChange)
{
    const QDate d(2026, 12, 1);
    faktura("A/1", d, {{"23", 1000, 230}, {"8", 500.05, 40}});
    // K1 lowers the 23 % line to 800,00; K2 raises it to 900,00 and lowers the 8 % line to 450,05.
    korekta("K/1", "A/1", d.addDays(10), {{"23", 800, 184}, {"8", 500.05, 40}}, -200, -46);
    korekta("K/2", "A/1", d.addDays(20), {{"23", 900, 207}, {"8", 450.05, 36}}, 50, 19);
    korekty = true;
    rejestr(QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_EQ(numery(1), (QStringList{"A/1", "K/1", "K/2"}));
    // 8 %: 500,05 x 8 % = 40,004 before and 450,05 x 8 % = 36,004 after, 40,00 and 36,00 as stated.
    sprawdzKwoty({{1, "Vat22N", "-200,00 zł"},
                  {1, "Vat22V", "-46,00 zł"},
                  {1, "Vat7N", "0,00 zł"},
                  {1, "Vat7V", "0,00 zł"},
                  {2, "Vat22N", "100,00 zł"},
                  {2, "Vat22V", "23,00 zł"},
                  {2, "Vat7N", "-50,00 zł"},
                  {2, "Vat7V", "-4,00 zł"},
                  {2, "Brutto", "69,00 zł"},
                  {2, "WarVat", "19,00 zł"}});
    // The month holds the invoice as K2 left it.
    EXPECT_EQ(tekst(1, "SRVat22N"), "900,00 zł");
    EXPECT_EQ(tekst(1, "SRVat22V"), "207,00 zł");
    EXPECT_EQ(tekst(1, "SRVat7N"), "450,05 zł");
    EXPECT_EQ(tekst(1, "SRVat7V"), "36,00 zł");
}

// A correction of an advance invoice or of a final settlement is a sales document of its own date, in the
// register and in the summaries.
TEST_F(Rejestr, CorrectionsOfAdvanceInvoicesEnterTheirOwnMonth)
{
    const QDate d(2026, 12, 1);
    miesiacZZaliczkami(d);
    const QDate s(2027, 1, 15);
    korekta("KZ/1", "FV/1/ZAL", s, {{"8", 9000, 720}}, -1000, -80);
    korekta("KZ/2", "FV/2/ZALK", s.addDays(1), {{"8", 9500, 760}}, -500, -40);
    korekty = true;
    rejestr(QDate(2027, 1, 1), QDate(2027, 1, 31));
    ASSERT_EQ(numery(1), (QStringList{"KZ/1", "KZ/2"}));
    EXPECT_EQ(kwota(0, "Vat7N"), "-1 000,00 zł");
    EXPECT_EQ(kwota(0, "Vat7V"), "-80,00 zł");
    EXPECT_EQ(kwota(1, "Vat7N"), "-500,00 zł");
    EXPECT_EQ(kwota(1, "Brutto"), "-540,00 zł");
    EXPECT_EQ(tekst(1, "SRVat7V"), "-120,00 zł");
    // Their own month only: December keeps its four documents.
    rejestr(QDate(2026, 12, 1), QDate(2026, 12, 31));
    EXPECT_EQ(numery(1), (QStringList{"FV/1", "FV/1/ZAL", "FV/2/ZALK", "KOR/1"}));

    k7::db::Query q(E().DB, "SELECT NR_FAKTURY, KWOTA_NETTO, KWOTA_VAT, IDENT_KONTRAHENTA FROM "
                            "V_ZESTAWIENIE_FAKTUR_ALL WHERE DATA_WYSTAWIENIA >= :OD ORDER BY NR_FAKTURY");
    q.paramByName("OD")->setValue(QDate(2027, 1, 1));
    q.open();
    QStringList z;
    for (q.first(); !q.eof(); q.next())
        z << q.field(0)->asString() + ' ' + DwaMiejsca(q.field(1)->asFloat()) + ' ' +
                 DwaMiejsca(q.field(2)->asFloat()) + ' ' + q.field(3)->asString();
    EXPECT_EQ(z, (QStringList{"KZ/1 -1000,00 -80,00 KLIENT", "KZ/2 -500,00 -40,00 KLIENT"}));
}

// An advance on an order of several rates: each share but the last rounded, the last taking the rest,
// the VAT of each share drawn from its gross, the rates in the order of their first lines; a chain that
// leads back into itself ends.
TEST_F(Rejestr, AdvanceSplitsWhatItReceivedByTheOrdersRates)
{
    const QDate d(2026, 11, 3);
    zaliczka("Z/1", d, {{"23", 100, 23}, {"8", 100, 8}, {"zw.", 100, 0}}, 100);
    // 123/331 of 100 is 37,16 (VAT 6,95), 108/331 is 32,63 (VAT 2,42), the exempt rate takes 30,21.
    zaliczka("Z/2", d, {{"23", 100, 23}}, 50, "Z/3", true);
    zaliczka("Z/3", d.addDays(-40), {{"23", 100, 23}}, 20, "Z/2");
    rejestr(d, d);
    ASSERT_EQ(numery(1), (QStringList{"Z/1", "Z/2"}));
    EXPECT_EQ(kwota(0, "Vat22N"), "30,21 zł");
    EXPECT_EQ(kwota(0, "Vat22V"), "6,95 zł");
    EXPECT_EQ(kwota(0, "Vat7N"), "30,21 zł");
    EXPECT_EQ(kwota(0, "Vat7V"), "2,42 zł");
    EXPECT_EQ(kwota(0, "VatZW"), "30,21 zł");
    EXPECT_EQ(kwota(0, "Brutto"), "100,00 zł");
    // The settlement: 123,00 less the 20,00 of Z/3 (VAT 3,74), counted once.
    EXPECT_EQ(kwota(1, "Brutto"), "103,00 zł");
    EXPECT_EQ(kwota(1, "Vat22V"), "19,26 zł");
    EXPECT_EQ(kwota(1, "Vat22N"), "83,74 zł");
}

// An order of three lines of 500,05 at 8 %: the rate's tax is 1 500,15 x 8 % = 120,01, where the lines' taxes
// of 40,00 add up to 120,00. An advance of 1 000,00 (74,07 VAT) and the final settlement (120,01 - 74,07 =
// 45,94) state the order's 120,01 together.
TEST_F(Rejestr, AnAdvanceChainStatesTheTaxOfTheOrdersRateSum)
{
    const QDate d(2026, 10, 5);
    const std::vector<Linia> zamowienie{{"8", 500.05, 40}, {"8", 500.05, 40}, {"8", 500.05, 40}};
    zaliczka("ZA/1", d, zamowienie, 1000);
    zaliczka("ZA/2", d.addDays(1), zamowienie, 620.16, "ZA/1", true);
    rejestr(d, d.addDays(1));
    ASSERT_EQ(numery(1), (QStringList{"ZA/1", "ZA/2"}));
    EXPECT_EQ(kwota(0, "Vat7V"), "74,07 zł");
    EXPECT_EQ(kwota(1, "Vat7V"), "45,94 zł");
    EXPECT_EQ(tekst(1, "SFVat7V"), "120,01 zł");
    EXPECT_EQ(tekst(1, "SRWarVat"), "120,01 zł");
}

// A euro invoice of 1 000,01 at 23 %, rate 4,30: its tax is 230,00 EUR (230,0023), 989,00 zł. The register's
// row states 989,00 as its VAT and in its 23 % column, and the month sums 989,00 (the lines' VAT converted
// gave 989,01).
TEST_F(Rejestr, AForeignCurrencyInvoiceStatesItsRatesTaxInZlotyOnce)
{
    const QDate d(2026, 9, 7);
    faktura("EUR/1", d, {{"23", 1000.01, 230.0023}});
    E().DB->execSql("UPDATE FAKTURY SET WALUTA = 'EUR', KURS = 4.3, WARTOSCVAT = 230, BRUTTO = 1230.01 WHERE "
                    "NR_FAKTURY = 'EUR/1'");
    ZapiszStawkiDokumentu(*E().DB, Rodzina::Faktura, "EUR/1"); // as the save stores it
    rejestr(d, d);
    ASSERT_EQ(numery(1), (QStringList{"EUR/1"}));
    EXPECT_EQ(kwota(0, "Vat22V"), "989,00 zł");
    EXPECT_EQ(kwota(0, "Vat22N"), "4 300,04 zł");
    EXPECT_EQ(tekst(1, "SFVat22V"), "989,00 zł");
    EXPECT_EQ(tekst(1, "SRWarVat"), "989,00 zł");
}

// A euro order of 1 000,03 at 23 % (VAT 230,01, gross 1 230,04) and 500,00 at 8 % (VAT 40,00, gross 540,00),
// gross 1 770,04; an advance of 1 000,13 EUR at rate 4,30; a correction of the advance lowering the 8 % line
// to 400,03 (VAT 32,00, gross 432,03; order gross 1 662,07); the final settlement at rate 4,20. By hand:
//  - the advance: 23 % takes 1 000,13 x 1 230,04 / 1 770,04 = 695,01 (VAT 695,01 x 23/123 = 129,96, net
//    565,05), 8 % the rest, 305,12 (VAT 22,60, net 282,52). In złoty at 4,30, each row's net and tax
//    converted once: 23 % 2 429,72 / 558,83 (565,05 x 4,30 = 2 429,715), 8 % 1 214,84 / 97,18; gross
//    4 300,57. (Gross and tax converted and the net drawn from them gave 2 429,71 at 23 %.)
//  - its correction, the same money split again over the corrected order: 23 % 1 000,13 x 1 230,04 /
//    1 662,07 = 740,16 (VAT 138,40, net 601,76), 8 % 259,97 (VAT 19,26, net 240,71); the change 23 % net
//    +36,71, VAT +8,44; 8 % net -41,81, VAT -3,34; gross 0,00. At the advance's 4,30: 23 % 157,85 / 36,29,
//    8 % -179,78 / -14,36 (-3,34 x 4,30 = -14,362).
//  - the final settlement, the corrected order less the advance as corrected: 23 % gross 1 230,04 - 740,16 =
//    489,88, VAT 230,01 - 138,40 = 91,61, net 398,27; 8 % gross 432,03 - 259,97 = 172,06, VAT 32,00 - 19,26
//    = 12,74, net 159,32. At 4,20: 23 % 1 672,73 / 384,76 (398,27 x 4,20 = 1 672,734; gross and tax
//    converted gave 2 057,50 - 384,76 = 1 672,74), 8 % 669,14 / 53,51; gross 2 780,14.
//  - the month: 23 % net 2 429,72 + 157,85 + 1 672,73 = 4 260,30, VAT 558,83 + 36,29 + 384,76 = 979,88;
//    8 % net 1 214,84 - 179,78 + 669,14 = 1 704,20, VAT 97,18 - 14,36 + 53,51 = 136,33; VAT 1 116,21, gross
//    7 080,71.
//  - the book: the chain once, on the final's date, as the corrected order at its rate 4,20, rate by rate:
//    net 1 000,03 x 4,20 = 4 200,13 (4 200,126) + 400,03 x 4,20 = 1 680,13, 5 880,26 (the header's 1 400,06
//    x 4,20 gave 5 880,25); VAT 966,04 + 134,40 = 1 100,44.
//  - what is due and the summary: the final's net 1 672,73 + 669,14 = 2 341,87; the advance's 3 644,56 net,
//    656,01 VAT.
TEST_F(Rejestr, AEuroAdvanceChainFilesEachRatesNetAndTaxConvertedOnce)
{
    const QDate d(2026, 6, 1);
    zaliczka("EZ/1", d, {{"23", 1000.03, 230.01}, {"8", 500, 40}}, 1000.13);
    korekta("EZK/1", "EZ/1", d.addDays(5), {{"23", 1000.03, 230.01}, {"8", 400.03, 32}}, -99.97, -8);
    zaliczka("EZ/2", d.addDays(10), {{"23", 1000.03, 230.01}, {"8", 400.03, 32}}, 0, "EZ/1", true);
    k7::db::Connection& db = *E().DB;
    db.execSql("UPDATE FAKTURY_ZAL SET WALUTA = 'EUR', KURS = 4.3 WHERE NR_F_ZAL = 'EZ/1'");
    db.execSql("UPDATE FAKTURY_ZAL SET WALUTA = 'EUR', KURS = 4.2 WHERE NR_F_ZAL = 'EZ/2'");
    // As the saves store them: each chain renewed by the one routine, each document's rate table.
    OdnowWszystkieLancuchy(db);
    UzupelnijStawkiDokumentow(db, true);

    korekty = true;
    rejestr(d, d.addDays(30));
    ASSERT_EQ(numery(1), (QStringList{"EZ/1", "EZK/1", "EZ/2"}));
    sprawdzKwoty({{0, "Vat22N", "2 429,72 zł"},
                  {0, "Vat22V", "558,83 zł"},
                  {0, "Vat7N", "1 214,84 zł"},
                  {0, "Vat7V", "97,18 zł"},
                  {0, "Brutto", "4 300,57 zł"},
                  {0, "WarVat", "656,01 zł"},
                  {1, "Vat22N", "157,85 zł"},
                  {1, "Vat22V", "36,29 zł"},
                  {1, "Vat7N", "-179,78 zł"},
                  {1, "Vat7V", "-14,36 zł"},
                  {1, "Brutto", "0,00 zł"},
                  {1, "WarVat", "21,93 zł"},
                  {2, "Vat22N", "1 672,73 zł"},
                  {2, "Vat22V", "384,76 zł"},
                  {2, "Vat7N", "669,14 zł"},
                  {2, "Vat7V", "53,51 zł"},
                  {2, "Brutto", "2 780,14 zł"},
                  {2, "WarVat", "438,27 zł"}});
    EXPECT_EQ(tekst(1, "SRVat22N"), "4 260,30 zł");
    EXPECT_EQ(tekst(1, "SRVat22V"), "979,88 zł");
    EXPECT_EQ(tekst(1, "SRVat7N"), "1 704,20 zł");
    EXPECT_EQ(tekst(1, "SRVat7V"), "136,33 zł");
    EXPECT_EQ(tekst(1, "SRWarVat"), "1 116,21 zł");
    EXPECT_EQ(tekst(1, "SRBrutto"), "7 080,71 zł");

    const auto kwoty = [&](const QString& sql) {
        k7::db::Query q(E().DB, sql);
        q.open();
        QStringList w;
        for (q.first(); !q.eof(); q.next())
            w << q.field(0)->asString().trimmed() + ' ' + DwaMiejsca(q.field(1)->asFloat()) + ' ' +
                     DwaMiejsca(q.field(2)->asFloat());
        return w;
    };
    EXPECT_EQ(kwoty("SELECT NR_FAKTURY, KWOTA_NETTO, KWOTA_VAT FROM V_PKPIR_ZAL"),
              QStringList{"EZ/2 5880,26 1100,44"});
    EXPECT_EQ(kwoty("SELECT NR_DOKUMENTU, NETTO_ZL, 0 FROM V_NALEZNOSCI"), QStringList{"EZ/2 2341,87 0,00"});
    EXPECT_EQ(kwoty("SELECT NR_FAKTURY, KWOTA_NETTO, KWOTA_VAT FROM V_ZESTAWIENIE_FAKTUR_ZAL ORDER BY 1"),
              (QStringList{"EZ/1 3644,56 656,01", "EZ/2 2341,87 438,27"}));
}

// A purchase invoice's VAT per rate is the tax its document states: the tax of each rate on the rate's sum
// (2 x 100,03 at 23 %: 46,01, where the lines' taxes of 23,01 add up to 46,02), in złoty at its rate once
// (46,01 EUR x 4,30 = 197,843, 197,84 zł; the net 200,06 x 4,30 = 860,26). The register's row, its sums, the
// book and the purchase summary state those figures.
TEST_F(Rejestr, APurchaseInvoiceFilesTheTaxItsDocumentStates)
{
    const QDate d(2026, 7, 3);
    faktura("ZE/1", d, {{"23", 100.03, 23.01}, {"23", 100.03, 23.01}}, "KLIENT", true);
    E().DB->execSql("UPDATE ZAKUPOWE SET WALUTA = 'EUR', KURS = 4.3, WARTOSCVAT = 46.01, BRUTTO = 246.07 "
                    "WHERE NR_FAKTURY = 'ZE/1'");
    // Stored before purchases kept their rate table: the rows come from its lines, as an upgrade fills them.
    E().DB->execSql("DELETE FROM STAWKI_DOKUMENTU WHERE RODZINA = 3");
    EXPECT_EQ(UzupelnijStawkiDokumentow(*E().DB), 1);
    rejestr(d, d, 5);
    ASSERT_EQ(numery(1), QStringList{"ZE/1"});
    sprawdzKwoty({{0, "Vat22N", "860,26 zł"},
                  {0, "Vat22V", "197,84 zł"},
                  {0, "WarVat", "197,84 zł"},
                  {0, "Brutto", "1 058,10 zł"}});
    EXPECT_EQ(tekst(1, "SRVat22V"), "197,84 zł");
    k7::db::Query q(E().DB,
                    "SELECT KWOTA_NETTO_STAWKA_23, KWOTA_VAT_STAWKA_23 FROM V_REJESTR_FAKTUR_ZAK_SUMA "
                    "WHERE NR_FAKTURY = 'ZE/1'");
    q.open();
    EXPECT_EQ(DwaMiejsca(q.field(0)->asFloat()) + ' ' + DwaMiejsca(q.field(1)->asFloat()), "860,26 197,84");
    q.close();
    q.setSql("SELECT KWOTA_NETTO, KWOTA_VAT, KWOTA_BRUTTO FROM V_PKPIR WHERE NR_FAKTURY = 'ZE/1'");
    q.open();
    EXPECT_EQ(DwaMiejsca(q.field(0)->asFloat()) + ' ' + DwaMiejsca(q.field(1)->asFloat()) + ' ' +
                  DwaMiejsca(q.field(2)->asFloat()),
              "860,26 197,84 1058,10");
}

TEST_F(Rejestr, DialogChecksAndDates)
{
    struct Przypadek
    {
        const char* opis;
        int lista;
        QDate od, do_;
        bool sprzed;
        bool kontr;
        QString tekst; // the message, empty: none
    };
    const QDate d(2024, 3, 1);
    const Przypadek przypadki[] = {
        {"dates reversed", 0, d.addDays(1), d, true, false, "Niewłaściwe daty"},
        {"no seller, sales", 0, d, d, true, false, "Wybierz sprzedawcę"},
        {"no seller, purchases", 5, d, d, true, false, "Wybierz kontrahenta"},
        {"no contractor, sales", 0, d, d, false, true, "Wybierz kontrahenta"},
        {"no contractor, purchases", 5, d, d, false, true, "Wybierz sprzedawcę"},
        {"no filter", 0, d, d, false, false, ""},
    };
    for (const Przypadek& p : przypadki) {
        boxes->clear();
        flagi.clear();
        dlg->UstawListe(p.lista);
        dlg->show();
        // The dates set without their change handlers, as the opener may leave them.
        {
            const QSignalBlocker b1(dlg->DTP_OdKiedy), b2(dlg->DTP_DoKiedy);
            dlg->DTP_OdKiedy->setDate(p.od);
            dlg->DTP_DoKiedy->setDate(p.do_);
        }
        // The only seller, which the dialog chose, cleared by hand.
        dlg->CB_Sprzedawcy->setEditText(QString());
        dlg->chkSprzed->setChecked(p.sprzed);
        dlg->Kontr->setChecked(p.kontr);
        dlg->btnRejestr->click();
        EXPECT_EQ(boxes->texts(), p.tekst.isEmpty() ? QStringList{} : QStringList{p.tekst}) << p.opis;
        if (!p.tekst.isEmpty()) {
            EXPECT_EQ(boxes->records().at(0).caption, "Uwaga !") << p.opis;
        }
        EXPECT_TRUE(flagi.isEmpty()) << p.opis;
        EXPECT_EQ(podglady, 0) << p.opis;
    }
    // Each date drags the other along.
    dlg->DTP_OdKiedy->setDate(QDate(2024, 5, 1));
    dlg->DTP_DoKiedy->setDate(QDate(2024, 4, 1));
    EXPECT_EQ(dlg->DTP_OdKiedy->date(), QDate(2024, 4, 1));
    dlg->DTP_OdKiedy->setDate(QDate(2024, 6, 1));
    EXPECT_EQ(dlg->DTP_DoKiedy->date(), QDate(2024, 6, 1));
    // Typed digits are taken as Polish users write a date; an impossible one is refused by the field's name.
    boxes->clear();
    dlg->DTP_OdKiedy->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(dlg->DTP_OdKiedy, QStringLiteral("01.05.2024"));
    QTest::keyClick(dlg->DTP_OdKiedy, Qt::Key_Return);
    EXPECT_EQ(dlg->DTP_OdKiedy->date(), QDate(2024, 5, 1));
    EXPECT_EQ(dlg->DTP_DoKiedy->date(), QDate(2024, 6, 1));
    dlg->DTP_DoKiedy->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(dlg->DTP_DoKiedy, QStringLiteral("31062024"));
    QTest::keyClick(dlg->DTP_DoKiedy, Qt::Key_Return);
    EXPECT_EQ(dlg->DTP_DoKiedy->date(), QDate(2024, 6, 1));
    EXPECT_EQ(boxes->texts(),
              QStringList{k7::DateEdit::refusalText(QStringLiteral("Do kiedy"), QStringLiteral("31062024"))});
    // Esc hides it.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(Rejestr, ExportsTextHtmlCsvAndPdfAsTheReportsRows)
{
    const QDate d(2024, 9, 2);
    faktura("E/1", d, {{"23", 1234.5, 283.94}});
    faktura("E/2", d, {{"zw.", 99, 0}}, "INNY");
    // Saved from the open preview, as the user does.
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("rejestr.pdf");
    const std::pair<k7::report::ExportFormat, const char*> formaty[] = {
        {k7::report::ExportFormat::Text, "rejestr.txt"},
        {k7::report::ExportFormat::Html, "rejestr.html"},
        {k7::report::ExportFormat::Csv, "rejestr.csv"}};
    Report::setPreviewHook([&](k7::report::PreviewWindow&) {
        ++podglady;
        dlg->QR_Rejestr->QuickRep1.exportPdf(pdf);
        for (const auto& [f, nazwa] : formaty)
            dlg->QR_Rejestr->QuickRep1.exportTo(f, tmp.filePath(nazwa));
    });
    rejestr(d, d);
    ASSERT_EQ(podglady, 1);
    EXPECT_FALSE(dlg->QR_Rejestr->ibcqryRejestr.isActive()); // closed with the preview
    const QString t = tekstPdf(pdf);
    for (const char* s : {"REJESTR SPRZEDAŻY VAT", "Zakład Ślusarski Gęś i Syn", "1 234,50 zł", "1 518,44 zł",
                          "Przeniesienie z folio", "E/2", "99,00 zł"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();

    for (const auto& [f, nazwa] : formaty) {
        QFile p(tmp.filePath(nazwa));
        ASSERT_TRUE(p.open(QIODevice::ReadOnly)) << nazwa;
        const QString s = QString::fromUtf8(p.readAll());
        // One line (row) holds the invoice with its contractor and amounts; the HTML page places each
        // text at its spot of the sheet, so there a row is the texts that share the invoice's top.
        QStringList linie = s.split('\n');
        if (f == k7::report::ExportFormat::Html) {
            const QRegularExpression div(QStringLiteral("top:(\\d+)px[^>]*>([^<]*)<"));
            QMap<int, QString> wiersze;
            for (auto m = div.globalMatch(s); m.hasNext();) {
                const auto x = m.next();
                wiersze[x.captured(1).toInt()] += x.captured(2) + QLatin1Char(' ');
            }
            linie = wiersze.values();
        }
        const auto wiersz =
            std::find_if(linie.begin(), linie.end(), [](const QString& l) { return l.contains("E/1"); });
        ASSERT_NE(wiersz, linie.end()) << nazwa << "\n" << s.toStdString();
        EXPECT_TRUE(wiersz->contains("Zakład Ślusarski Gęś i Syn")) << nazwa << " " << wiersz->toStdString();
        EXPECT_TRUE(wiersz->contains("1 518,44 zł")) << nazwa << " " << wiersz->toStdString();
        EXPECT_TRUE(s.contains("Suma razem")) << nazwa;
    }
}

} // namespace

// Each row's rate amounts are the figures the sums views give for that document: gross-based invoices
// split by rate, a correction summed as corrections are, and an invoice and a correction that share a
// number each keep their own amounts.
TEST_F(Rejestr, RowRateAmountsAreThoseOfTheSumsViews)
{
    const QDate d(2024, 9, 2);
    faktura("B/1", d, {{"23", 100, 23}, {"23", 33.33, 7.67}, {"8", 10, 0.8}, {"zw.", 0, 0}});
    E().DB->execSql("UPDATE FAKTURY SET LICZOD = 'brutto' WHERE NR_FAKTURY = 'B/1'");
    ZapiszStawkiDokumentu(*E().DB, Rodzina::Faktura, "B/1"); // as the save stores it
    faktura("W/1", d, {{"5", 40, 2}, {"0", 70, 0}, {"np.", 30, 0}, {"7", 10, 0.7}});
    E().DB->execSql(
        "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO) "
        "VALUES ('W/1', 'B/1', :D, 10, 2.3, 12.3)",
        {{"D", d.addDays(1)}});
    E().DB->execSql(
        "INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO, NR_FAKTURY) "
        "VALUES ('W/1', 1, '23', 110, 25.3, 135.3, 'B/1')");
    UzupelnijKorekty(*E().DB); // as the save stores it

    korekty = true;
    rejestr(d, d.addDays(1));
    ASSERT_EQ(numery(1), (QStringList{"B/1", "W/1", "W/1"}));

    const char* const kolumny[][2] = {
        {"Vat22N", "KWOTA_NETTO_STAWKA_23"}, {"Vat22V", "KWOTA_VAT_STAWKA_23"},
        {"Vat7N", "KWOTA_NETTO_STAWKA_8"},   {"Vat7V", "KWOTA_VAT_STAWKA_8"},
        {"Vat3N", "KWOTA_NETTO_STAWKA_5"},   {"Vat3V", "KWOTA_VAT_STAWKA_5"},
        {"VatxN", "KWOTA_NETTO_STAWKA_X"},   {"VatxV", "KWOTA_VAT_STAWKA_X"},
        {"Vat0N", "KWOTA_NETTO_STAWKA_0"},   {"VatZW", "KWOTA_NETTO_ZWOLNIENIE"},
        {"VatND", "KWOTA_NETTO_NIEDOTYCZY"}};
    const struct
    {
        const char* widok;
        const char* nr;
    } wiersze[] = {{"V_REJESTR_FAKTUR_VAT_SUMAN", "B/1"},
                   {"V_REJESTR_FAKTUR_VAT_SUMAN", "W/1"},
                   {"V_REJESTR_FKTR_KOR_SUMN", "W/1"}};
    for (int r = 0; r < 3; ++r) {
        k7::db::Query q(E().DB, QStringLiteral("SELECT * FROM ") + QLatin1String(wiersze[r].widok) +
                                    QStringLiteral(" WHERE NR_FAKTURY = :NR"));
        q.paramByName(QStringLiteral("NR"))->setAsString(QLatin1String(wiersze[r].nr));
        q.open();
        ASSERT_FALSE(q.isEmpty()) << r;
        for (const auto& k : kolumny)
            EXPECT_EQ(strony().page(1).itemsOf(QStringLiteral("W") + QLatin1String(k[0])).at(r)->text,
                      TQR_Rejestr::KwotaStopki(q.fieldByName(QLatin1String(k[1]))->asFloat()))
                << r << ' ' << k[0];
    }

    // By hand: the gross 164,00 at 23% splits into 133,33 net and 30,67 VAT; the correction keeps only
    // line 1 (100 net made 110) and so takes back lines 2 (33,33) and 3 (10,00 at 8%).
    const auto w = [&](int r, const char* k) {
        return strony().page(1).itemsOf(QStringLiteral("W") + QLatin1String(k)).at(r)->text;
    };
    EXPECT_EQ(w(0, "Vat22N"), "133,33 zł");
    EXPECT_EQ(w(0, "Vat22V"), "30,67 zł");
    EXPECT_EQ(w(1, "Vat3N"), "40,00 zł");
    EXPECT_EQ(w(1, "Vat22N"), Zero);
    EXPECT_EQ(w(2, "Vat22N"), "-23,33 zł");
    EXPECT_EQ(w(2, "Vat7N"), "-10,00 zł");
    EXPECT_EQ(w(2, "Vat3N"), Zero);
}
