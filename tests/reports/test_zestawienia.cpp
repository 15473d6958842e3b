// The three summaries of the "Faktury" tab from the real "Zestawienie" button over a seeded database:
// which invoices the filters choose, the amount still to be paid, page sums and totals with their page
// labels, the receipts and purchases as their lists show them, the currency symbol after every run and
// the PDF text.

#include "platform/widgets/MessageService.h"
#include "podglad_fixture.h"
#include "reference/TabKartoteki.h"
#include "register/TabFaktury.h"
#include "support/Zakladki.h"
#include "zaliczki_fixture.h"

#include "data/DB_Engine_FireBird.h"
#include "data/TabelaStawek.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/report/PreviewWindow.h"
#include "platform/system/Formats.h"
#include "platform/widgets/DataCheckBox.h"
#include "platform/widgets/RadioGroup.h"
#include "reports/QR_ZZakup.h"
#include "reports/QR_Zestawienie.h"
#include "reports/QR_ZestawienieKP.h"
#include "support/RunProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QToolButton>

using k7::report::Report;

namespace {

struct Faktura
{
    QString nr;
    QDate wyst;
    double netto = 100, vat = 23;
    double kurs = 1;
    int zaplacona = 0;
    double pozostalo = 0;
    QString kontrahent = QStringLiteral("KLIENT");
    QString sprzedawca = QStringLiteral("O'Brien");
    QString forma = QStringLiteral("gotówką");
    int rodzaj = 0;
    QDate platnosc = {};
    QDate sprzedaz = {};
};

class Zestawienia : public OknoZPodgladem
{
protected:
    void SetUp() override
    {
        OknoZPodgladem::SetUp();
        if (HasFatalFailure())
            return;
        sql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES (:I, 'Żuraw O''Brien', 1)",
            {{"I", "O'Brien"}});
        sql("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('INNY', 'Inny', 1)");
        for (const auto& [ident, firma, nip] :
             {std::tuple{"KLIENT", "Zakład Ślusarski Gęś i Syn", "525-111-22-33"},
              std::tuple{"D'Arc", "Jeanne d'Arc Łódź", "111-222-33-44"}})
            sql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP, USUNIETY) VALUES (:I, :F, :N, 0)",
                {{"I", ident}, {"F", QString::fromUtf8(firma)}, {"N", nip}});
        okno->Engine->Kontrahenci->refresh();
        // The basic list's period and no filter of its own.
        Zakladka<TTabFaktury>(*okno).CB_OdKiedy->setDate(QDate(2024, 1, 1));
        Zakladka<TTabFaktury>(*okno).CB_DoKiedy->setDate(QDate(2024, 12, 31));
        k7::formats().currencyString = QStringLiteral("EUR");
        boxes->clear();
    }
    void podglad(k7::report::PreviewWindow&) override { walutaPodczas = k7::formats().currencyString; }

    void faktura(const Faktura& f) const
    {
        sql("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
            "BRUTTO, "
            "DATA_WYST, DATA_SP, DATA_PL, FORMA_PL, KURS, LICZOD, ZAPLACONA, POZOSTALO) VALUES (:NR, :S, :K, "
            ":R, "
            ":N, :V, :B, :D, :DS, :DP, :FP, :KURS, 'netto', :Z, :P)",
            {{"NR", f.nr},
             {"S", f.sprzedawca},
             {"K", f.kontrahent},
             {"R", f.rodzaj},
             {"N", f.netto},
             {"V", f.vat},
             {"B", f.netto + f.vat},
             {"D", f.wyst},
             {"DS", f.sprzedaz.isValid() ? f.sprzedaz : f.wyst},
             {"DP", f.platnosc.isValid() ? f.platnosc : f.wyst.addDays(14)},
             {"FP", f.forma},
             {"KURS", f.kurs},
             {"Z", f.zaplacona},
             {"P", f.pozostalo}});
    }
    void kp(const QString& id, const QString& faktura, double kwota, const QDate& data = {2024, 3, 1},
            const QString& miejsce = QStringLiteral("Kraków")) const
    {
        sql("INSERT INTO KP (ID, FAKTURA, KWOTA, DATA, MIEJSCE) VALUES (:I, :F, :K, :D, :M)",
            {{"I", id}, {"F", faktura}, {"K", kwota}, {"D", data}, {"M", miejsce}});
    }

    // Presses "Zestawienie" on the sub-tab.
    void zestawienie(int podzakladka)
    {
        Zakladka<TTabFaktury>(*okno).pgcFaktury->setCurrentIndex(podzakladka);
        Zakladka<TTabFaktury>(*okno).Panel6->click();
    }

    // The purchases' list filtered to the days from `od` to `do_` of every seller and supplier, then its
    // "Zestawienie".
    void zestawienieZakupow(const QDate& od, const QDate& do_)
    {
        TTabFaktury& t = Zakladka<TTabFaktury>(*okno);
        t.pgcFaktury->setCurrentIndex(5);
        t.chkFiltrujZakup->setChecked(true);
        t.ZSprzedawca->setEditText(QString());
        t.ZKontrahent->setEditText(QString());
        t.DateTimePickerZDO->setDate(do_);
        t.DateTimePickerZOD->setDate(od);
        t.FiltrujZakupowe();
        zestawienie(5);
    }

    QString tekst(const QString& element, int strona) const
    {
        const QStringList t = teksty(element, strona);
        return t.size() == 1 ? t.front() : QStringLiteral("<%1 items>").arg(t.size());
    }
    static double kwota(QString t)
    {
        t.remove(QStringLiteral(" zł")).remove(QChar(' ')).replace(',', '.');
        return t.toDouble();
    }
    // The words and amounts as the summary writes them, in złoty.
    static QString slownie(double v) { return KwotaSlownie(QString::number(v, 'f', 2), true); }
    static double suma(const QStringList& kwoty)
    {
        double s = 0;
        for (const QString& k : kwoty)
            s += kwota(k);
        return s;
    }

    QString walutaPodczas;
};

TEST_F(Zestawienia, FiltersOfTheBasicListChooseTheInvoices)
{
    const QDate d(2024, 3, 10);
    faktura({.nr = "10/2024", .wyst = d});
    faktura({.nr = "9/2024", .wyst = d, .zaplacona = 1, .pozostalo = 123, .platnosc = QDate(2024, 3, 20)});
    faktura({.nr = "R/1", .wyst = d.addDays(1), .forma = "przelewem", .rodzaj = 4});
    faktura({.nr = "P/1", .wyst = d.addDays(2), .sprzedawca = "INNY", .rodzaj = 10});
    faktura({.nr = "K/1",
             .wyst = d.addDays(3),
             .zaplacona = 1,
             .pozostalo = 10,
             .kontrahent = "D'Arc",
             .platnosc = QDate::currentDate().addDays(30),
             .sprzedaz = QDate(2023, 12, 30)});
    faktura({.nr = "STARA", .wyst = QDate(2023, 12, 31)});

    struct Przypadek
    {
        const char* nazwa;
        std::function<void()> ustaw;
        QStringList numery;
    };
    auto o = okno;
    const Przypadek przypadki[] = {
        {"none: the period, by date then number in natural order",
         [] {},
         {"9/2024", "10/2024", "R/1", "P/1", "K/1"}},
        {"niezapłacone",
         [o] { Zakladka<TTabFaktury>(*o).checkNieZaplac->setChecked(true); },
         {"9/2024", "K/1"}},
        {"niezapłacone and termin minął",
         [o] {
             Zakladka<TTabFaktury>(*o).checkNieZaplac->setChecked(true);
             Zakladka<TTabFaktury>(*o).checkpoterm->setChecked(true);
         },
         {"9/2024"}},
        {"przelew", [o] { Zakladka<TTabFaktury>(*o).checkPrzelew->setChecked(true); }, {"R/1"}},
        {"kind rachunek",
         [o] {
             Zakladka<TTabFaktury>(*o).checkRodzaj->setChecked(true);
             Zakladka<TTabFaktury>(*o).ComboBox4->setEditText("rachunek");
         },
         {"R/1"}},
        {"kind wszystkie: every kind, 10 too",
         [o] {
             Zakladka<TTabFaktury>(*o).checkRodzaj->setChecked(true);
             Zakladka<TTabFaktury>(*o).ComboBox4->setEditText("wszystkie");
         },
         {"9/2024", "10/2024", "R/1", "P/1", "K/1"}},
        {"seller with an apostrophe",
         [o] {
             Zakladka<TTabFaktury>(*o).checkSprzed->setChecked(true);
             Zakladka<TTabFaktury>(*o).CB_Sprzed->setEditText("O'Brien");
         },
         {"9/2024", "10/2024", "R/1", "K/1"}},
        {"contractor with an apostrophe",
         [o] {
             Zakladka<TTabFaktury>(*o).checkKontr->setChecked(true);
             Zakladka<TTabFaktury>(*o).CB_Kontr->setEditText("D'Arc");
         },
         {"K/1"}},
        {"sale date: K/1 sold in 2023 leaves, rows still by issue date",
         [o] {
             Zakladka<TTabFaktury>(*o).CB_OdKiedy->setDate(QDate(2023, 12, 1));
             Zakladka<TTabFaktury>(*o).CB_DoKiedy->setDate(QDate(2023, 12, 31));
             Zakladka<TTabFaktury>(*o).chkSprzed->setChecked(true);
         },
         {"STARA", "K/1"}},
    };
    for (const Przypadek& p : przypadki) {
        for (QCheckBox* c : {Zakladka<TTabFaktury>(*o).checkNieZaplac, Zakladka<TTabFaktury>(*o).checkpoterm,
                             Zakladka<TTabFaktury>(*o).checkPrzelew, Zakladka<TTabFaktury>(*o).checkRodzaj,
                             Zakladka<TTabFaktury>(*o).checkSprzed, Zakladka<TTabFaktury>(*o).checkKontr,
                             Zakladka<TTabFaktury>(*o).chkSprzed})
            c->setChecked(false);
        Zakladka<TTabFaktury>(*o).CB_OdKiedy->setDate(QDate(2024, 1, 1));
        Zakladka<TTabFaktury>(*o).CB_DoKiedy->setDate(QDate(2024, 12, 31));
        p.ustaw();
        const int przed = podgladow;
        zestawienie(0);
        ASSERT_EQ(podgladow, przed + 1) << p.nazwa;
        EXPECT_EQ(teksty("QRDBText3"), p.numery) << p.nazwa;
        EXPECT_TRUE(boxes->texts().isEmpty()) << p.nazwa << boxes->texts().join('|').toStdString();
    }
    // The last case: the date column follows the sale date.
    EXPECT_EQ(tekst("QRLabel12", 1), "Data sprzedaży");
    EXPECT_EQ(teksty("QRDBText4"), (QStringList{"31.12.2023", "30.12.2023"}));
    EXPECT_EQ(tekst("QRLabel3", 1), "za okres od 01.12.2023 do 31.12.2023");
    // The work query is closed for its other users; the amounts say "zł" under an editor in "EUR".
    EXPECT_FALSE(okno->Engine->Query_Extra->isActive());
    EXPECT_EQ(walutaPodczas, "EUR") << "the report leaves the program's currency alone";
    EXPECT_EQ(k7::formats().currencyString, "EUR");
}

TEST_F(Zestawienia, AmountStillToPayComesFromTheDatabaseForEveryListedInvoice)
{
    const QDate d(2024, 5, 6);
    faktura({.nr = "EUR/1", .wyst = d, .kurs = 4.3, .zaplacona = 1, .pozostalo = 100});
    kp("KP/1", "EUR/1", 30);
    kp("KP/2", "EUR/1", 20);
    faktura({.nr = "NADPLATA", .wyst = d, .zaplacona = 1, .pozostalo = 100});
    kp("KP/3", "NADPLATA", 150);
    faktura({.nr = "ZAPLACONA", .wyst = d, .zaplacona = 0, .pozostalo = 50});
    sql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO) "
        "VALUES ('KOR/1', 'EUR/1', :D, -10, -2.3, -12.3)",
        {{"D", d.addDays(1)}});
    // The basic list shows none of them: its own filter is on a seller without invoices.
    Zakladka<TTabFaktury>(*okno).chkFiltruj->setChecked(true);
    Zakladka<TTabFaktury>(*okno).checkSprzed->setChecked(true);
    Zakladka<TTabFaktury>(*okno).CB_Sprzed->setEditText("INNY");
    Zakladka<TTabFaktury>(*okno).FiltrujFaktury();
    Zakladka<TTabFaktury>(*okno).checkSprzed->setChecked(false);
    ASSERT_EQ(okno->Engine->L_Faktury->recordCount(), 0);

    struct Przypadek
    {
        bool wplatyKP, korekty;
        QStringList numery, doZaplaty;
    };
    // EUR/1: 100,00 EUR left, corrected by -12,30 to 87,70, less the receipts of 50,00: 37,70 EUR, at 4,3
    // 162,11 zł; without the receipts 87,70 x 4,3 = 377,11 zł. NADPLATA is paid by its receipt; ZAPLACONA is
    // marked paid.
    const Przypadek przypadki[] = {
        {true, false, {"EUR/1", "NADPLATA", "ZAPLACONA"}, {"162,11 zł", "0,00 zł", "0,00 zł"}},
        {false, false, {"EUR/1", "NADPLATA", "ZAPLACONA"}, {"377,11 zł", "100,00 zł", "0,00 zł"}},
        // The correction carries the paid flag of EUR/1 but not its remaining amount.
        {true,
         true,
         {"EUR/1", "NADPLATA", "ZAPLACONA", "KOR/1"},
         {"162,11 zł", "0,00 zł", "0,00 zł", "0,00 zł"}},
    };
    for (const Przypadek& p : przypadki) {
        Zakladka<TTabFaktury>(*okno).chkKP->setChecked(p.wplatyKP);
        Zakladka<TTabFaktury>(*okno).CheckBox_Uwzgledniaj->setChecked(p.korekty);
        zestawienie(0);
        EXPECT_EQ(teksty("QRDBText3"), p.numery);
        EXPECT_EQ(teksty("QRLabel17"), p.doZaplaty);
        EXPECT_DOUBLE_EQ(kwota(tekst("QRLabel16", 1)), suma(p.doZaplaty));
    }
    // The correction's own amounts in złoty at the corrected invoice's rate.
    EXPECT_EQ(teksty("QRLabel21").last(), "-43,00 zł");
}

// What is due in złoty is the document's rate rows' złoty, as the register files it, less what was paid
// converted once at its rate and unit: never the remaining total converted. By hand: 100,01 EUR at 23 % and
// at 8 %, 4,3217 zł: net 432,21 each, tax 23,00 → 99,40 and 8,00 → 34,57, 998,39 zł (231,02 EUR at once
// 998,40); 100,00 EUR received on it (432,17 zł) leaves 566,22 (131,02 EUR at once 566,23). 10 005 HUF at
// 23 % and 3 335 at 8 %, 1,1234 zł / 100 HUF: 112,40 + 25,85 + 37,47 + 3,00 = 178,72 (15 907,95 HUF at once
// 178,71). 14 592 JPY at 23 % and 5 262 at 8 %, 2,6789 zł / 100 JPY: 390,91 + 89,91 + 140,96 + 11,28 =
// 633,06 (23 631,12 JPY at once 633,05). The debtor owing the last two owes 811,78, the other 1 564,61.
TEST_F(Zestawienia, WhatIsDueInZlotyIsTheRowsZlotyLessWhatWasPaid)
{
    struct Przypadek
    {
        const char* nr;
        const char* waluta;
        double kurs;
        int przelicznik;
        const char* kontrahent;
        std::vector<zaliczkitest::Linia> linie;
        double wplataKP;
        const char *zl, *zlKP; // due without and with the cash receipts
    };
    const Przypadek przypadki[] = {
        {"EUR/1",
         "EUR",
         4.3217,
         1,
         "KLIENT",
         {{"23", 100.01, 23.0}, {"8", 100.01, 8.0}},
         0,
         "998,39",
         "998,39"},
        {"EUR/2",
         "EUR",
         4.3217,
         1,
         "KLIENT",
         {{"23", 100.01, 23.0}, {"8", 100.01, 8.0}},
         100,
         "998,39",
         "566,22"},
        {"HUF/1",
         "HUF",
         1.1234,
         100,
         "D'Arc",
         {{"23", 10005, 2301.15}, {"8", 3335, 266.80}},
         0,
         "178,72",
         "178,72"},
        {"JPY/1",
         "JPY",
         2.6789,
         100,
         "D'Arc",
         {{"23", 14592, 3356.16}, {"8", 5262, 420.96}},
         0,
         "633,06",
         "633,06"},
    };
    int dzien = 1;
    for (const Przypadek& p : przypadki) {
        double netto = 0, vat = 0;
        for (const zaliczkitest::Linia& l : p.linie) {
            netto += l.netto;
            vat += l.kwotaVat;
        }
        sql("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
            "BRUTTO, "
            "DATA_WYST, DATA_SP, DATA_PL, FORMA_PL, WALUTA, KURS, PRZELICZNIK, LICZOD, ZAPLACONA, WPLACONO, "
            "POZOSTALO) VALUES (:NR, 'O''Brien', :K, 0, :N, :V, :B, :D, :D, :D, 'przelewem', :W, :KURS, :P, "
            "'netto', 1, 0, :B)",
            {{"NR", p.nr},
             {"K", p.kontrahent},
             {"N", netto},
             {"V", vat},
             {"B", netto + vat},
             {"D", QDate(2024, 5, dzien++)},
             {"W", p.waluta},
             {"KURS", p.kurs},
             {"P", p.przelicznik}});
        zaliczkitest::linieDokumentu(db(), "WYST_POZYCJE", "NR_FAKTURY", p.nr, p.linie);
        ZapiszStawkiDokumentu(db(), Rodzina::Faktura, p.nr);
        if (p.wplataKP > 0)
            kp(QStringLiteral("KP/") + p.nr, p.nr, p.wplataKP);
    }
    const auto zl = [&](const char* kolumna, const char* nr) {
        return QString::number(db().selectValue(QStringLiteral("SELECT %1 FROM V_NALEZNOSCI WHERE "
                                                               "NR_DOKUMENTU = :NR")
                                                    .arg(QLatin1String(kolumna)),
                                                {{"NR", nr}})
                                   .toDouble(),
                               'f', 2)
            .replace('.', ',');
    };
    QStringList bezKP, zKP;
    for (const Przypadek& p : przypadki) {
        EXPECT_EQ(zl("POZOSTALO_ZL", p.nr), p.zl) << p.nr;
        EXPECT_EQ(zl("POZOSTALO_KP_ZL", p.nr), p.zlKP) << p.nr;
        bezKP << QString::fromLatin1(p.zl) + " zł";
        zKP << QString::fromLatin1(p.zlKP) + " zł";
    }

    // The summary's due column, with and without the receipts, and its total.
    for (const bool wplatyKP : {true, false}) {
        Zakladka<TTabFaktury>(*okno).chkKP->setChecked(wplatyKP);
        zestawienie(0);
        EXPECT_EQ(teksty("QRDBText3"), (QStringList{"EUR/1", "EUR/2", "HUF/1", "JPY/1"}));
        EXPECT_EQ(teksty("QRLabel17"), wplatyKP ? zKP : bezKP) << wplatyKP;
    }
    // The debtor list: each contractor's documents past their date, with the receipts taken off.
    Zakladka<TTabKartoteki>(*okno).btnDluznicy->click();
    const QStringList identy = teksty(QStringLiteral("QRDBText1")), due = teksty(QStringLiteral("QRDBText5"));
    QStringList w;
    for (int i = 0; i < identy.size(); ++i)
        w << identy[i] + '|' + due.value(i);
    w.sort();
    EXPECT_EQ(w, (QStringList{"D'Arc|811,78 ", "KLIENT|1564,61 "}));
}

// Advance invoices are summarised as sales of their issue date with what they enter the register with;
// corrections count from the start.
TEST_F(Zestawienia, AdvanceChainAndCorrectionCountByDefault)
{
    const QDate d(2024, 6, 3);
    faktura({.nr = "FV/1", .wyst = d, .netto = 9337.61, .vat = 2147.65});
    zaliczkitest::zaliczka(db(), "FV/1/ZAL", d.addDays(1), {{"8", 10000, 800}}, 3240);
    zaliczkitest::zaliczka(db(), "FV/2/ZALK", d.addDays(2), {{"8", 10000, 800}}, 0, "FV/1/ZAL", true);
    sql("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO) "
        "VALUES ('KOR/1', 'FV/1', :D, -240, -55.2, -295.2)",
        {{"D", d.addDays(3)}});
    ASSERT_TRUE(Zakladka<TTabFaktury>(*okno).CheckBox_Uwzgledniaj->isChecked());
    zestawienie(0);
    EXPECT_EQ(teksty("QRDBText3"), (QStringList{"FV/1", "FV/1/ZAL", "FV/2/ZALK", "KOR/1"}));
    EXPECT_EQ(teksty("QRLabel20"), (QStringList{"2 147,65 zł", "240,00 zł", "560,00 zł", "-55,20 zł"}));
    EXPECT_EQ(teksty("QRLabel21"), (QStringList{"9 337,61 zł", "3 000,00 zł", "7 000,00 zł", "-240,00 zł"}));
    EXPECT_EQ(tekst("QRLabel6", 1), "2 892,45 zł");
    // The final settlement asks for what the advance left of the order, 10 800,00 - 3 240,00, and nothing
    // of it is paid yet.
    EXPECT_EQ(teksty("QRLabel17"), (QStringList{"0,00 zł", "0,00 zł", "7 560,00 zł", "0,00 zł"}));
    EXPECT_EQ(tekst("QRLabel16", 1), "7 560,00 zł");
    // An advance documents money received: never among the unpaid; the settlement is, while it is owed.
    Zakladka<TTabFaktury>(*okno).checkNieZaplac->setChecked(true);
    zestawienie(0);
    EXPECT_EQ(teksty("QRDBText3"), QStringList{"FV/2/ZALK"});
    // 1 500,00 paid with it: 6 060,00 remains, then a receipt pays the rest.
    sql("UPDATE FAKTURY_ZAL SET WPLACONO = 1500 WHERE NR_F_ZAL = 'FV/2/ZALK'");
    zestawienie(0);
    EXPECT_EQ(teksty("QRDBText3"), QStringList{"FV/2/ZALK"});
    EXPECT_EQ(teksty("QRLabel17"), QStringList{"6 060,00 zł"});
    kp("KP/9", "FV/2/ZALK", 6060);
    zestawienie(0);
    EXPECT_TRUE(teksty("QRDBText3").isEmpty());
}

TEST_F(Zestawienia, PagesCloseWithTheirSumsAndTheLastWithTheWholeTotals)
{
    // An empty summary: one page with the totals, all zero.
    zestawienie(0);
    ASSERT_EQ(ostatni.pageCount(), 1);
    EXPECT_EQ(tekst("QRLabel7", 1), "RAZEM:");
    EXPECT_EQ(tekst("QRLabel2", 1), "Strona: 1/1");
    for (const char* e : {"QRLabel9", "QRLabel6", "QRLabel10", "QRLabel16"})
        EXPECT_EQ(tekst(e, 1), "0,00 zł") << e;
    EXPECT_EQ(tekst("QRLabel13", 1), slownie(0));

    db().startTransaction(k7::db::Connection::Isolation::Snapshot);
    for (int i = 1; i <= 70; ++i)
        faktura({.nr = QStringLiteral("F/%1").arg(i),
                 .wyst = QDate(2024, 2, 1).addDays(i % 20),
                 .netto = 1000.01 * i,
                 .vat = 230,
                 .zaplacona = i % 2,
                 .pozostalo = 10.5});
    // Two invoices large enough to take the totals past a hundred million.
    faktura({.nr = "DUZA/1", .wyst = QDate(2024, 2, 25), .netto = 60000000, .vat = 13800000});
    faktura({.nr = "DUZA/2", .wyst = QDate(2024, 2, 25), .netto = 60000000.5, .vat = 13800000});
    db().commit();
    zestawienie(0);
    const int n = ostatni.pageCount();
    ASSERT_GE(n, 3);
    EXPECT_EQ(teksty("QRDBText3").size(), 72);
    double netto = 0, vat = 0, brutto = 0, doZaplaty = 0;
    for (int s = 1; s <= n; ++s) {
        EXPECT_EQ(tekst("QRLabel2", s), QStringLiteral("Strona: %1/%2").arg(s).arg(n));
        netto += suma(teksty("QRLabel21", s));
        vat += suma(teksty("QRLabel20", s));
        brutto += suma(teksty("QRLabel19", s));
        doZaplaty += suma(teksty("QRLabel17", s));
        if (s < n) {
            EXPECT_EQ(tekst("QRLabel7", s), "Podsumowanie strony:");
            EXPECT_NEAR(kwota(tekst("QRLabel9", s)), suma(teksty("QRLabel21", s)), 0.001) << s;
            EXPECT_NEAR(kwota(tekst("QRLabel10", s)), suma(teksty("QRLabel19", s)), 0.001) << s;
            EXPECT_NEAR(kwota(tekst("QRLabel16", s)), suma(teksty("QRLabel17", s)), 0.001) << s;
        }
    }
    EXPECT_EQ(tekst("QRLabel7", n), "RAZEM:");
    EXPECT_NEAR(kwota(tekst("QRLabel9", n)), netto, 0.001);
    EXPECT_NEAR(kwota(tekst("QRLabel6", n)), vat, 0.001);
    EXPECT_NEAR(kwota(tekst("QRLabel16", n)), doZaplaty, 0.001);
    EXPECT_DOUBLE_EQ(doZaplaty, 35 * 10.5);
    // Every digit of the totals: 2 485 024,85 + 120 000 000,50 net.
    EXPECT_EQ(tekst("QRLabel9", n), "122 485 025,35 zł");
    EXPECT_NEAR(kwota(tekst("QRLabel10", n)), brutto, 0.001);
    EXPECT_EQ(tekst("QRLabel13", n), slownie(brutto));
    EXPECT_EQ(tekst("QRLabel8", n), "Słownie:");
}

TEST_F(Zestawienia, AFailedLoadIsReportedAndTheSummaryShowsNoRows)
{
    faktura({.nr = "F/1", .wyst = QDate(2024, 3, 1)});
    zestawienie(0); // the report once bound to rows
    sql("DROP VIEW V_ZESTAWIENIE_FAKTUR_ALL");
    Zakladka<TTabFaktury>(*okno).CheckBox_Uwzgledniaj->setChecked(true);
    zestawienie(0);
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(boxes->texts().front(), k7::failureText(k7::EDatabaseError(QString())));
    EXPECT_TRUE(folder.readFile("output.log")
                    .contains("TQR_Zestawienie::Wczytaj()\nSELECT Z.*, N.POZOSTALO_KP_ZL AS "
                              "DO_ZAPLATY FROM (SELECT * FROM V_ZESTAWIENIE_FAKTUR_ALL UNION ALL"))
        << "the statement and the engine's text are in the log";
    ASSERT_EQ(podgladow, 2);
    EXPECT_TRUE(teksty("QRDBText3").isEmpty());
    EXPECT_EQ(tekst("QRLabel7", 1), "RAZEM:");
    EXPECT_EQ(tekst("QRLabel10", 1), "0,00 zł");
    EXPECT_EQ(k7::formats().currencyString, "EUR");

    // Reversed dates (the list's own filter would put them right; here its handlers are held off): the
    // warning, then a summary that lets nothing through.
    Zakladka<TTabFaktury>(*okno).CheckBox_Uwzgledniaj->setChecked(false);
    boxes->clear();
    {
        const QSignalBlocker b1(Zakladka<TTabFaktury>(*okno).CB_OdKiedy),
            b2(Zakladka<TTabFaktury>(*okno).CB_DoKiedy);
        Zakladka<TTabFaktury>(*okno).CB_OdKiedy->setDate(QDate(2024, 12, 31));
        Zakladka<TTabFaktury>(*okno).CB_DoKiedy->setDate(QDate(2024, 1, 1));
    }
    zestawienie(0);
    ASSERT_EQ(boxes->texts(), QStringList{"Niewłaściwe daty"});
    EXPECT_EQ(boxes->records().at(0).caption, "Uwaga !");
    EXPECT_EQ(podgladow, 3);
    EXPECT_TRUE(teksty("QRDBText3").isEmpty());

    // Sub-tabs without a summary show nothing and leave the currency alone.
    for (int podzakladka : {1, 2, 3, 4, 6}) {
        zestawienie(podzakladka);
        EXPECT_EQ(podgladow, 3) << podzakladka;
    }
    EXPECT_EQ(k7::formats().currencyString, "EUR");
}

TEST_F(Zestawienia, ReceiptListPrintsTheListAsItStands)
{
    kp("1", "F/3", 12.3456, {2024, 3, 1}, "Łódź");
    kp("2", "F/1", 200, {2024, 3, 2});
    kp("3", "F/2", 50, {2024, 3, 3});
    kp("10", "F/4", 80, {2025, 1, 1});
    Zakladka<TTabFaktury>(*okno).DateTimePicker4->setDate(QDate(2024, 3, 1));
    Zakladka<TTabFaktury>(*okno).DateTimePicker5->setDate(QDate(2024, 3, 31));
    Zakladka<TTabFaktury>(*okno).chkFiltry1->setChecked(false);
    const int sortowanie = Zakladka<TTabFaktury>(*okno).SortowanieKP;
    Zakladka<TTabFaktury>(*okno).SortowanieKP = 0;

    // Filters off: every receipt although the caption names a period.
    zestawienie(7);
    ASSERT_EQ(podgladow, 1);
    EXPECT_EQ(teksty("qrdbtxtID"), (QStringList{"1", "2", "3", "10"}));
    EXPECT_EQ(tekst("QRLabel3", 1), "za okres od 01.03.2024 do 31.03.2024");
    EXPECT_EQ(teksty("QRLabel21").front(), "12,35 zł");
    EXPECT_EQ(tekst("QRLabel7", 1), "RAZEM:");
    EXPECT_EQ(tekst("QRLabel9", 1), "342,35 zł");
    EXPECT_EQ(tekst("QRLabel13", 1), slownie(342.35));
    EXPECT_EQ(tekst("QRLabel2", 1), "Strona: 1/1");
    EXPECT_EQ(teksty("qrdbtxtMIEJSCE").front(), "Łódź");

    // Amounts greater than 40, in the period, sorted by invoice number: the list's rows in its order.
    Zakladka<TTabFaktury>(*okno).chkFiltry1->setChecked(true);
    Zakladka<TTabFaktury>(*okno).RadioGroup1->setItemIndex(2);
    Zakladka<TTabFaktury>(*okno).Edit2->setText("40");
    Zakladka<TTabFaktury>(*okno).SortowanieKP = 1;
    Zakladka<TTabFaktury>(*okno).FiltrujKP();
    QStringList lista;
    k7::db::Query& q = *okno->Engine->Q_KP;
    for (q.first(); !q.eof(); q.next())
        lista << q.fieldByName("ID")->asString();
    ASSERT_EQ(lista, (QStringList{"2", "3"}));
    zestawienie(7);
    EXPECT_EQ(teksty("qrdbtxtID"), lista);
    EXPECT_EQ(teksty("qrdbtxtFAKTURA"), (QStringList{"F/1", "F/2"}));
    EXPECT_EQ(tekst("QRLabel9", 1), "250,00 zł");

    // Nothing listed: one page, a zero total.
    Zakladka<TTabFaktury>(*okno).Edit2->setText("100000");
    Zakladka<TTabFaktury>(*okno).FiltrujKP();
    zestawienie(7);
    EXPECT_TRUE(teksty("qrdbtxtID").isEmpty());
    EXPECT_EQ(tekst("QRLabel9", 1), "0,00 zł");
    EXPECT_EQ(k7::formats().currencyString, "EUR");
    Zakladka<TTabFaktury>(*okno).SortowanieKP = sortowanie;
}

TEST_F(Zestawienia, PurchaseListConvertsAmountsAndNamesTheSupplier)
{
    auto zakup = [&](const QString& nr, const QString& kontrahent, double netto, double kurs, int zaplacona,
                     double pozostalo, const QDate& data) {
        sql("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, "
            "DATA_WYST, KURS, ZAPLACONA, POZOSTALO, ZAMOWIENIE) VALUES (:NR, 'O''Brien', :K, :N, :V, :B, :D, "
            ":KURS, :Z, :P, :ZAM)",
            {{"NR", nr},
             {"K", kontrahent},
             {"N", netto},
             {"V", netto * 0.23},
             {"B", netto * 1.23},
             {"D", data},
             {"KURS", kurs},
             {"Z", zaplacona},
             {"P", pozostalo},
             {"ZAM", "DOK-" + nr}});
    };
    zakup("Z/1", "KLIENT", 100, 4.3, 0, 50, {2024, 4, 1});
    zakup("Z/2", "BRAK", 100, 1, 1, 10.005, {2024, 4, 2});
    zakup("Z/3", "D'Arc", 200, 1, 0, 0, {2024, 4, 3});
    // Z/1 as its save stores it: 100,01 at 23 % and 100,01 at 8 %, its rate table's rows in złoty at 4,30
    // each 430,04 net (430,043), tax 98,90 and 34,40; the header's 200,02 converted once gave 860,09.
    sql("UPDATE ZAKUPOWE SET NETTO = 200.02, WARTOSCVAT = 31, BRUTTO = 231.02 WHERE NR_FAKTURY = 'Z/1'");
    zaliczkitest::linieDokumentu(db(), "POZYCJE_ZAK", "NR_FAKTURY", "Z/1",
                                 {{"23", 100.01, 23}, {"8", 100.01, 8}});
    ZapiszStawkiDokumentu(db(), Rodzina::Zakupowa, "Z/1");
    // The purchase list filtered by its own dates to the first two; the caption names the basic list's.
    Zakladka<TTabFaktury>(*okno).pgcFaktury->setCurrentIndex(5);
    Zakladka<TTabFaktury>(*okno).chkFiltrujZakup->setChecked(true);
    Zakladka<TTabFaktury>(*okno).ZSprzedawca->setEditText(QString());
    Zakladka<TTabFaktury>(*okno).ZKontrahent->setEditText(QString());
    Zakladka<TTabFaktury>(*okno).DateTimePickerZDO->setDate(QDate(2024, 4, 2));
    Zakladka<TTabFaktury>(*okno).DateTimePickerZOD->setDate(QDate(2024, 4, 1));
    const int sortowanie = Zakladka<TTabFaktury>(*okno).SortowanieZakupowe;
    Zakladka<TTabFaktury>(*okno).SortowanieZakupowe = 1;
    Zakladka<TTabFaktury>(*okno).FiltrujZakupowe();
    Zakladka<TTabFaktury>(*okno).CB_OdKiedy->setDate(QDate(2024, 2, 1));
    Zakladka<TTabFaktury>(*okno).CB_DoKiedy->setDate(QDate(2024, 2, 29));
    zestawienie(5);
    ASSERT_EQ(podgladow, 1);
    EXPECT_EQ(tekst("QRLabel1", 1), "Zestawienie faktur zakupowych");
    EXPECT_EQ(tekst("QRLabel3", 1), "za okres od 01.02.2024 do 29.02.2024");
    EXPECT_EQ(teksty("QRDBText3"), (QStringList{"Z/1", "Z/2"}));
    EXPECT_EQ(teksty("QRLabel21"), (QStringList{"860,08 zł", "100,00 zł"}));
    EXPECT_EQ(teksty("QRLabel20"), (QStringList{"133,30 zł", "23,00 zł"}));
    EXPECT_EQ(teksty("qrdbtxtZAMOWIENIE"), (QStringList{"DOK-Z/1", "DOK-Z/2"}));
    // Paid: nothing to pay. Unpaid: its gross of 123,00 zł less what was paid, 112,995 converted once to
    // 113,00: 10,00.
    EXPECT_EQ(teksty("QRLabel17").front(), "0,00 zł");
    EXPECT_EQ(tekst("QRLabel16", 1), "10,00 zł");
    EXPECT_EQ(tekst("QRLabel9", 1), "960,08 zł");
    // A supplier that is not stored leaves name and tax number empty.
    EXPECT_EQ(teksty("QRDBText1"), QStringList{"Zakład Ślusarski Gęś i Syn"});
    EXPECT_EQ(teksty("QRDBText2"), QStringList{"525-111-22-33"});
    EXPECT_EQ(walutaPodczas, "EUR");
    EXPECT_EQ(k7::formats().currencyString, "EUR");
    Zakladka<TTabFaktury>(*okno).SortowanieZakupowe = sortowanie;
}

// The purchases' pane states what the purchase's paid mark and payments state, as money and as the summary
// reads them: ticked paid, all of it paid and nothing due; unticked, what was paid with it and what is left.
// Picking the row again and "Odśwież" show the same; the summary's amount due agrees with the pane.
TEST_F(Zestawienia, ThePurchasesPaneStatesWhatThePaidMarkAndPaymentsStateAsTheSummaryDoes)
{
    for (const auto& [nr, wplacono, pozostalo, data] :
         {std::tuple{"1/12/2026/ZAK", 0.0, 259.8, QDate(2024, 4, 1)},
          std::tuple{"2/ZAK", 80.0, 35.41, QDate(2024, 4, 2)}})
        sql("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, "
            "DATA_WYST, KURS, ZAPLACONA, WPLACONO, POZOSTALO) VALUES (:NR, 'O''Brien', 'KLIENT', :N, :V, :B, "
            ":D, "
            "1, 1, :W, :P)",
            {{"NR", nr},
             {"N", (wplacono + pozostalo) / 1.23},
             {"V", (wplacono + pozostalo) - (wplacono + pozostalo) / 1.23},
             {"B", wplacono + pozostalo},
             {"D", data},
             {"W", wplacono},
             {"P", pozostalo}});
    zestawienieZakupow(QDate(2024, 4, 1), QDate(2024, 4, 2));
    TTabFaktury& t = Zakladka<TTabFaktury>(*okno);
    k7::db::Query& lista = *okno->Engine->Q_Zakupowe;
    const auto panel = [&](const char* nr) {
        EXPECT_TRUE(lista.locate(QStringLiteral("NR_FAKTURY"), QString::fromLatin1(nr)));
        return t.DBEdit2->text() + " | " + t.DBEdit3->text();
    };
    // The summary's amount due of each purchase, by number.
    const auto zestawienieDoZaplaty = [&] {
        zestawienie(5);
        QStringList w;
        const QStringList numery = teksty("QRDBText3"), kwoty = teksty("QRLabel17");
        for (int i = 0; i < numery.size() && i < kwoty.size(); ++i)
            w << numery[i] + ": " + kwoty[i];
        w.sort();
        return w;
    };
    EXPECT_EQ(panel("1/12/2026/ZAK"), "0,00 | 259,80");
    EXPECT_EQ(panel("2/ZAK"), "80,00 | 35,41");
    EXPECT_EQ(zestawienieDoZaplaty(), (QStringList{"1/12/2026/ZAK: 259,80 zł", "2/ZAK: 35,41 zł"}));

    panel("1/12/2026/ZAK");
    t.DBCheckBox1->click();
    EXPECT_EQ(t.DBEdit2->text() + " | " + t.DBEdit3->text(), "259,80 | 0,00") << "at once";
    EXPECT_EQ(panel("2/ZAK"), "80,00 | 35,41");
    EXPECT_EQ(panel("1/12/2026/ZAK"), "259,80 | 0,00") << "picked again";
    t.SpeedButton33->click();
    EXPECT_EQ(panel("1/12/2026/ZAK"), "259,80 | 0,00") << "read again";
    EXPECT_EQ(zestawienieDoZaplaty(), (QStringList{"1/12/2026/ZAK: 0,00 zł", "2/ZAK: 35,41 zł"}));

    // Ticked and unticked again: what it owes comes back.
    panel("2/ZAK");
    t.DBCheckBox1->click();
    EXPECT_EQ(panel("2/ZAK"), "115,41 | 0,00");
    t.DBCheckBox1->click();
    EXPECT_EQ(panel("2/ZAK"), "80,00 | 35,41");
    EXPECT_EQ(zestawienieDoZaplaty(), (QStringList{"1/12/2026/ZAK: 0,00 zł", "2/ZAK: 35,41 zł"}));
    EXPECT_TRUE(boxes->records().isEmpty());
}

// A purchase without lines on the gross basis converts as the purchase register does: the gross and the tax
// each at the rate, the net their difference. By hand at 4,3333: 123,02 → 533,08; 23,00 → 99,67; net 433,41
// (its header net 100,02 converted at once would be 433,42).
TEST_F(Zestawienia, APurchaseWithoutLinesOnTheGrossBasisStatesTheRegistersNet)
{
    sql("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, "
        "DATA_WYST, "
        "KURS, ZAPLACONA, POZOSTALO, LICZOD) VALUES ('Z/4', 'O''Brien', 'KLIENT', 100.02, 23, 123.02, "
        "'2024-04-02', 4.3333, 0, 0, 'brutto')");
    zestawienieZakupow(QDate(2024, 4, 1), QDate(2024, 4, 2));
    ASSERT_EQ(podgladow, 1);
    EXPECT_EQ(teksty("QRDBText3"), QStringList{"Z/4"});
    EXPECT_EQ(teksty("QRLabel21"), QStringList{"433,41 zł"});
    EXPECT_EQ(teksty("QRLabel20"), QStringList{"99,67 zł"});
    EXPECT_DOUBLE_EQ(
        db().selectValue(QStringLiteral("SELECT MAX(KWOTA_NETTO) FROM V_REJESTR_FAKTUR_ZAK WHERE "
                                        "NR_FAKTURY = 'Z/4'"))
            .toDouble(),
        433.41);
}

// A purchase's remaining amount in złoty is its rows' złoty less what was paid converted once at its rate
// and unit: 10 005 HUF at 23 % and 3 335 at 8 %, 1,1234 zł / 100 HUF, 178,72 zł by its rows (149,87 net,
// 28,85 tax); 5 000,00 HUF paid (56,17 zł) leaves 122,55 (10 907,95 HUF converted at once 122,54).
TEST_F(Zestawienia, APartPaidForintPurchaseOwesItsRowsZlotyLessWhatWasPaid)
{
    sql("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, "
        "DATA_WYST, WALUTA, KURS, PRZELICZNIK, ZAPLACONA, WPLACONO, POZOSTALO, LICZOD) VALUES ('ZH/1', "
        "'O''Brien', 'KLIENT', 13340, 2567.95, 15907.95, '2024-04-02', 'HUF', 1.1234, 100, 1, 5000, "
        "10907.95, "
        "'netto')");
    zaliczkitest::linieDokumentu(db(), "POZYCJE_ZAK", "NR_FAKTURY", "ZH/1",
                                 {{"23", 10005, 2301.15}, {"8", 3335, 266.80}});
    ZapiszStawkiDokumentu(db(), Rodzina::Zakupowa, "ZH/1");
    zestawienieZakupow(QDate(2024, 4, 1), QDate(2024, 4, 2));
    ASSERT_EQ(podgladow, 1);
    EXPECT_EQ(teksty("QRDBText3"), QStringList{"ZH/1"});
    EXPECT_EQ(teksty("QRLabel21"), QStringList{"149,87 zł"});
    EXPECT_EQ(teksty("QRLabel20"), QStringList{"28,85 zł"});
    EXPECT_EQ(teksty("QRLabel17"), QStringList{"122,55 zł"});
}

// One PDF of each summary, read back as text; with K7_DOCS set the files are kept there for the
// README's pictures.
TEST_F(Zestawienia, EverySummaryWritesAReadablePdf)
{
    for (int i = 1; i <= 6; ++i)
        faktura({.nr = QStringLiteral("FV/%1/2024").arg(i),
                 .wyst = QDate(2024, 3, i),
                 .netto = 1234.56 * i,
                 .vat = 283.95 * i,
                 .zaplacona = i % 2,
                 .pozostalo = 100.0 * i,
                 .kontrahent = i % 3 ? QStringLiteral("KLIENT") : QStringLiteral("D'Arc")});
    kp("KP/1/2024", "FV/1/2024", 100, {2024, 3, 2}, "Kraków");
    kp("KP/2/2024", "FV/3/2024", 250.5, {2024, 3, 5}, "Łódź");
    kp("KP/3/2024", "FV/5/2024", 500, {2024, 3, 12}, "Kraków");
    kp("KP/4/2024", "FV/2/2024", 1000, {2024, 3, 15}, "Gdańsk");
    const std::tuple<const char*, const char*, double, double, int, const char*> zakupy[] = {
        {"ZK/7/2024", "KLIENT", 812.4, 1, 1, "WZ 15/03"},
        {"1204/03/24", "D'Arc", 2150, 1, 0, "PZ 3/03"},
        {"EXP/55", "D'Arc", 400, 4.3, 1, "PZ 4/03"},
    };
    int dzien = 4;
    for (const auto& [nr, kontrahent, netto, kurs, zaplacona, dokument] : zakupy)
        sql("INSERT INTO ZAKUPOWE (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, "
            "DATA_WYST, KURS, ZAPLACONA, POZOSTALO, ZAMOWIENIE) VALUES (:NR, 'O''Brien', :K, :N, :V, :B, :D, "
            ":KURS, :Z, :B, :DOK)",
            {{"NR", nr},
             {"K", kontrahent},
             {"N", netto},
             {"V", netto * 0.23},
             {"B", netto * 1.23},
             {"D", QDate(2024, 3, dzien++)},
             {"KURS", kurs},
             {"Z", zaplacona},
             {"DOK", dokument}});
    Zakladka<TTabFaktury>(*okno).CB_OdKiedy->setDate(QDate(2024, 3, 1));
    Zakladka<TTabFaktury>(*okno).CB_DoKiedy->setDate(QDate(2024, 3, 31));
    Zakladka<TTabFaktury>(*okno).DateTimePicker4->setDate(QDate(2024, 3, 1));
    Zakladka<TTabFaktury>(*okno).DateTimePicker5->setDate(QDate(2024, 3, 31));
    Zakladka<TTabFaktury>(*okno).chkKP->setChecked(true);

    const QString katalog = qEnvironmentVariableIsSet("K7_DOCS") ? qEnvironmentVariable("K7_DOCS")
                                                                 : folder.filePath(QStringLiteral("pdf"));
    QDir().mkpath(katalog);
    struct Przypadek
    {
        int podzakladka;
        const char* plik;
        QStringList oczekiwane;
    };
    const Przypadek przypadki[] = {
        {0,
         "zestawienie-faktur.pdf",
         {"Zestawienie faktur", "Nazwa kontrahenta", "Pozostało do", "Zakład Ślusarski Gęś i Syn",
          "FV/6/2024", "RAZEM:", "Strona: 1/1", "Słownie:"}},
        {7,
         "zestawienie-kp.pdf",
         {"Zestawienie wpłat KP", "Numer wpłaty KP", "Łódź", "1 850,50 zł", "RAZEM:"}},
        {5,
         "zestawienie-zakupow.pdf",
         {"Zestawienie faktur zakupowych", "Nazwa sprzedawcy", "WZ 15/03", "Jeanne d'Arc Łódź", "2 115,60 zł",
          "4 682,40 zł", "Strona: 1/1"}},
    };
    for (const Przypadek& p : przypadki) {
        // The PDF is made from the preview's report, as its save button would.
        Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
            ++podgladow;
            w.report().exportPdf(katalog + QLatin1Char('/') + QLatin1String(p.plik));
        });
        zestawienie(p.podzakladka);
        const QString tekstPdf = k7test::pdfText(katalog + QLatin1Char('/') + QLatin1String(p.plik));
        for (const QString& t : p.oczekiwane)
            EXPECT_TRUE(tekstPdf.contains(t)) << p.plik << ": " << t.toStdString() << "\n"
                                              << tekstPdf.toStdString();
    }
    EXPECT_EQ(podgladow, 3);
}

} // namespace
