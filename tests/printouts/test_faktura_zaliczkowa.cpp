// The advance invoice: titles by mode, the earlier advances of the chain, the settlement of the paid
// amount by rate and the remaining amount.

#include "editor/TabWystaw.h"
#include "printouts/sprzedaz_fixture.h"
#include "support/Zakladki.h"

#include "common/Util.h"
#include "data/Naleznosc.h"
#include "data/PodzialZaliczki.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "editor/WbrFktZaliczkowa.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/RadioGroup.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QListWidget>
#include <QPushButton>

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
    // A stored document of an order chain in złoty with the order's two lines: 10 000,00 at 23 % and
    // 1 000,00 at 8 % (13 380,00 gross).
    void ogniwo(const char* nr, const char* poprzednia, const char* data, double wplacono, int koncowa)
    {
        const QString numer = QString::fromUtf8(nr);
        db->execSql(
            QStringLiteral(
                "INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, "
                "DATA_PL, NETTO, WARTOSCVAT, BRUTTO, WPLACONO, POZOSTALO, WALUTA, KURS, KONCOWA) VALUES "
                "(:NR, :POD, 'FIRMA', 'KLIENT', :D, :D, 11000, 2380, 13380, :W, 0, 'zł', 1, :K)"),
            {{QStringLiteral("NR"), numer},
             {QStringLiteral("POD"), QString::fromUtf8(poprzednia)},
             {QStringLiteral("D"), QDate::fromString(QString::fromLatin1(data), Qt::ISODate)},
             {QStringLiteral("W"), wplacono},
             {QStringLiteral("K"), koncowa}});
        db->execSql(
            QStringLiteral("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO, "
                           "NETTO_JEDN, KWOTAVAT, BRUTTO) VALUES (:NR, 1, 'Projekt', 1, '23', 'szt.', "
                           "10000, 10000, 2300, 12300)"),
            {{QStringLiteral("NR"), numer}});
        db->execSql(
            QStringLiteral("INSERT INTO WYST_POZYCJE_ZAL (NR_F_ZAL, LP, NAZWA, ILOSC, VAT, JM, NETTO, "
                           "NETTO_JEDN, KWOTAVAT, BRUTTO) VALUES (:NR, 2, 'Książki', 1, '8', 'szt.', "
                           "1000, 1000, 80, 1080)"),
            {{QStringLiteral("NR"), numer}});
        UzupelnijZaliczki(*db); // its rows per rate, as its save stores them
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
    EXPECT_EQ(tekst("qrlblRazem"), QStringLiteral("100,00 zł")) << "the listed advances; a final is none";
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

// The order of the chain: 4 x 1 847,35 net at 23 % (7 389,40, VAT 1 699,56, gross 9 088,96) and
// 612,40 net at 8 % (VAT 48,99, gross 661,39), 9 750,35 gross. An advance of 4 000,00, a correction of the
// advance raising the 8 % line to 650,00 (VAT 52,00, gross 702,00; the order 9 790,96 gross), then the final
// settlement, each made in the editor.
//  - advance: 23 %: 4 000 x 9 088,96 / 9 750,35 = 3 728,67 (VAT 3 728,67 x 23/123 = 697,23, net 3 031,44);
//    8 % the rest: 271,33 (VAT 20,10, net 251,23).
//  - the same 4 000,00 over the corrected order: 23 %: 3 713,20 (VAT 694,34, net 3 018,86); 8 %: 286,80
//    (VAT 21,24, net 265,56). The correction's rows: 23 % -15,47 (VAT -2,89, net -12,58), 8 % +15,47
//    (VAT +1,14, net +14,33), gross 0,00.
//  - final settlement, the corrected order less the advance as corrected: 23 %: 9 088,96 - 3 713,20 =
//    5 375,76, VAT 1 699,56 - 694,34 = 1 005,22, net 4 370,54; 8 %: 702,00 - 286,80 = 415,20, VAT 52,00 -
//    21,24 = 30,76, net 384,44; to pay 5 790,96.
//  - the chain per rate: 23 % net 3 031,44 - 12,58 + 4 370,54 = 7 389,40, VAT 697,23 - 2,89 + 1 005,22 =
//    1 699,56; 8 % net 251,23 + 14,33 + 384,44 = 650,00, VAT 20,10 + 1,14 + 30,76 = 52,00: the corrected
//    order once (VAT 1 751,56). The book: the final settlement alone, net 8 039,40.
TEST_F(Zaliczkowa, CorrectedAdvanceChainFilesTheCorrectedOrderOnce)
{
    TTabWystaw& t = Zakladka<TTabWystaw>(*o);
    const auto wiersze = [this](const char* sql, const QString& nr) {
        QMap<QString, QString> w;
        k7::db::Query q(db, QString::fromLatin1(sql));
        q.paramByName(QStringLiteral("NR"))->setAsString(nr);
        q.open();
        const auto kwota = [](double v) { return QString::number(v, 'f', 2).replace('.', ','); };
        for (q.first(); !q.eof(); q.next())
            w[q.field(0)->asString().trimmed()] = kwota(q.field(1)->asFloat()) + " | " +
                                                  kwota(q.field(2)->asFloat()) + " | " +
                                                  kwota(q.field(3)->asFloat());
        return w;
    };
    const char* rejestr = "SELECT VAT, KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8, KWOTA_VAT_STAWKA_23 + "
                          "KWOTA_VAT_STAWKA_8, KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8 + "
                          "KWOTA_VAT_STAWKA_23 + KWOTA_VAT_STAWKA_8 FROM V_REJESTR_FAKTUR_ZALN WHERE "
                          "NR_FAKTURY = :NR";

    linie({{"Regał", 4, 1847.35, "23"}, {"Montaż", 1, 612.40, "8"}});
    wplata("4000,00");
    t.DateTimePicker1->setDate(QDate(2026, 11, 20));
    t.ED_NrFaktury->setText(QStringLiteral("1/11/2026/ZAL"));
    t.btnZapisz->click();
    ASSERT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAL")).toInt(), 1)
        << boxes->texts().join(" | ").toStdString();
    const QString z1 = db->selectValue(QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL")).toString();
    EXPECT_EQ(wiersze(rejestr, z1), (QMap<QString, QString>{{"23", "3031,44 | 697,23 | 3728,67"},
                                                            {"8", "251,23 | 20,10 | 271,33"}}));

    // The correction of the advance, stored as its editor stores it: the corrected order's lines and the
    // change of the advance's split.
    RepozytoriumDokumentow repo(*db);
    const std::optional<Dokument> a = repo.Wczytaj(Rodzina::Zaliczkowa, z1);
    ASSERT_TRUE(a);
    Dokument k;
    k.rodzina = Rodzina::Korygujaca;
    k.naglowek.numer = QStringLiteral("K/1/2026");
    k.naglowek.nrKorygowanej = z1;
    k.naglowek.dataWystawienia = k.naglowek.dataPlatnosci = k.naglowek.dataSprzedazy = QDate(2026, 11, 25);
    k.pozycje = a->pozycje;
    k.pozycje[1].netto = 650;
    k.pozycje[1].nettoJedn = 650;
    k.pozycje[1].kwotaVat = 52;
    k.pozycje[1].brutto = 702;
    for (PozycjaDokumentu& p : k.pozycje)
        p.nrFaktury = z1;
    for (const UdzialStawki& u :
         ZmianaPodzialu(PodzielZaliczke(a->sumy, 4000),
                        PodzielZaliczke(LiczTabeleStawek(k.pozycje, false).wiersze, 4000)))
        k.roznice.push_back({u.vat, u.netto, u.kwotaVat, u.brutto});
    repo.Zapisz(k);
    const char* korekta = "SELECT VAT, NETTO, KWOTAVAT, BRUTTO FROM KORYG_STAWKI WHERE NR_F_KORYG = :NR";
    EXPECT_EQ(wiersze(korekta, QStringLiteral("K/1/2026")),
              (QMap<QString, QString>{{"23", "-12,58 | -2,89 | -15,47"}, {"8", "14,33 | 1,14 | 15,47"}}));

    // The final settlement starts from the corrected order, with its own dates.
    e()->Faktury_zal->refresh();
    t.CB_TerminPl->setEditText(QStringLiteral("14 dni"));
    TfrDlgWbrFktZaliczkowa dlg(&t);
    dlg.show();
    dlg.rgRodzajFakturyZal->setItemIndex(2);
    dlg.lstWybierzFakture->setCurrentItem(dlg.lstWybierzFakture->findItems(z1, Qt::MatchExactly).value(0));
    dlg.lstWybierzFaktureClick(dlg.lstWybierzFakture);
    dlg.btnOk->click();
    ASSERT_TRUE(t.rozliczenie_zaliczek);
    EXPECT_DOUBLE_EQ(t.suma_brutto, 9790.96);
    EXPECT_DOUBLE_EQ(t.suma_zaliczek, 4000);
    // It asks for 5 790,96, none of it paid with it yet.
    EXPECT_DOUBLE_EQ(t.do_zaplaty, 0);
    EXPECT_NEAR(t.pozostalo, 5790.96, 1e-9);
    EXPECT_EQ(t.DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(t.DateTimePicker3->date(), QDate::currentDate());
    EXPECT_EQ(t.DateTimePicker2->date(), QDate::currentDate().addDays(14));
    k7::db::Query l(e()->DB2, QStringLiteral("SELECT NETTO FROM POZYCJE ORDER BY LP"));
    l.open();
    l.last();
    EXPECT_DOUBLE_EQ(l.fieldByName(QStringLiteral("NETTO"))->asFloat(), 650);
    l.close();

    t.DateTimePicker1->setDate(QDate(2026, 12, 10));
    t.ED_NrFaktury->setText(QStringLiteral("1/12/2026/ZALK"));
    // 1 500,00 paid with it: the editor, and once saved every list, state 4 290,96 due.
    wplata("1500,00");
    EXPECT_EQ(t.ED_Pozostalo->text(), QStringLiteral("4290,96"));
    t.btnZapisz->click();
    ASSERT_EQ(db->selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_ZAL WHERE KONCOWA = 1")).toInt(),
              1)
        << boxes->texts().join(" | ").toStdString();
    const QString koncowa =
        db->selectValue(QStringLiteral("SELECT NR_F_ZAL FROM FAKTURY_ZAL WHERE KONCOWA = 1")).toString();
    const QMap<QString, QString> rozliczenie{{"23", "4370,54 | 1005,22 | 5375,76"},
                                             {"8", "384,44 | 30,76 | 415,20"}};
    EXPECT_EQ(wiersze(rejestr, koncowa), rozliczenie);
    const std::optional<Naleznosc> naleznosc = NaleznoscFaktury(*db, koncowa);
    ASSERT_TRUE(naleznosc);
    EXPECT_NEAR(naleznosc->wplacono, 1500, 1e-9);
    EXPECT_NEAR(naleznosc->pozostalo, 4290.96, 1e-9);

    // Over the chain, rate by rate: the corrected order once.
    EXPECT_EQ(
        wiersze("SELECT R.VAT, SUM(R.N), SUM(R.V), SUM(R.N + R.V) FROM (SELECT VAT, "
                "KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8 AS N, KWOTA_VAT_STAWKA_23 + "
                "KWOTA_VAT_STAWKA_8 AS V FROM V_REJESTR_FAKTUR_ZALN UNION ALL SELECT VAT, NETTO, "
                "KWOTAVAT FROM KORYG_STAWKI) R WHERE R.VAT <> :NR GROUP BY R.VAT",
                QStringLiteral("-")),
        (QMap<QString, QString>{{"23", "7389,40 | 1699,56 | 9088,96"}, {"8", "650,00 | 52,00 | 702,00"}}));

    // The book: the chain once, on the final settlement's date, as the corrected order's net.
    k7::db::Query b(db, QStringLiteral("SELECT NR_FAKTURY, DATA_WYSTAWIENIA, KWOTA_NETTO FROM V_PKPIR_ZAL"));
    b.open();
    ASSERT_EQ(b.recordCount(), 1);
    EXPECT_EQ(b.field(0)->asString(), koncowa);
    EXPECT_EQ(b.field(1)->asDate(), QDate(2026, 12, 10));
    EXPECT_DOUBLE_EQ(b.field(2)->asFloat(), 8039.40);
    b.close();

    // Its printout states the same rows.
    const QString pdfTekst = wydruktest::tekstPdf(pdf(QStringLiteral("koncowa.pdf")));
    for (const char* s : {"5375,76", "1005,22", "415,20", "30,76", "5 790,96 zł"})
        EXPECT_TRUE(pdfTekst.contains(QString::fromUtf8(s))) << s << pdfTekst.toStdString();
    EXPECT_FALSE(drukuje("VATzKursem")) << "a document in złoty converts nothing";
}

// An advance and its final settlement in euro state their VAT in złoty at the document's rate with its
// table's date, whatever the print option. The advance: 100,00 EUR received on 1 000,00 net at 23 % and
// 333,33 net at 8 % (gross 1 230,00 and 360,00): 23 % takes 100 x 1 230 / 1 590 = 77,36 (VAT 14,47), 8 %
// the rest 22,64 (VAT 1,68): VAT 16,15 EUR, at 4,5 zł 72,68 zł (72,675 rounded up).
TEST_F(Zaliczkowa, ForeignCurrencyStatesTheVatInZloty)
{
    TTabWystaw& t = Zakladka<TTabWystaw>(*o);
    linie({{"Projekt", 1, 1000, "23"}, {"Książki", 1, 333.33, "8"}});
    QComboBox* w = t.CB_Waluta;
    if (w->findText(QStringLiteral("EUR")) < 0)
        w->addItem(QStringLiteral("EUR"));
    w->setCurrentIndex(w->findText(QStringLiteral("EUR")));
    t.ED_Kurs->setText(QStringLiteral("4,5"));
    t.przelicznik = 1;
    t.checkDrukujKurs->setChecked(false);
    wplata("100,00");
    const QString plik = pdf(QStringLiteral("zaliczkowa-eur.pdf"));
    const QString pdfTekst = wydruktest::tekstPdf(plik);
    if (qEnvironmentVariableIsSet("K7_PDF_ZALICZKOWA_EUR"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_ZALICZKOWA_EUR"));
    ASSERT_FALSE(t.data_kursu.isEmpty());
    EXPECT_EQ(tekst("qrlblKwotaVatRozliczenie"), QStringLiteral("16,15"));
    EXPECT_EQ(tekst("VATzKursem"), QStringLiteral("72,68 zł"));
    EXPECT_EQ(tekst("QRLabel53"), QStringLiteral("4,5 zł/1 EUR z dnia ") +
                                      QDate::fromString(t.data_kursu, QStringLiteral("yyyy-MM-dd"))
                                          .toString(QStringLiteral("dd.MM.yyyy")));
    for (const char* s : {"Kwoty po przeliczeniu:", "72,68 zł", "4,5 zł/1 EUR z dnia"})
        EXPECT_TRUE(pdfTekst.contains(QString::fromUtf8(s))) << s << pdfTekst.toStdString();

    // The final settlement of that order after the advance: 1 590,00 less 100,00; VAT 23 % 230,00 - 14,47 =
    // 215,53, 8 % 26,67 - 1,68 = 24,99: 240,52 EUR. In złoty each rate's tax at 4,5 rounded once, added up:
    // 969,885 -> 969,89 and 112,455 -> 112,46, 1 082,35 zł (240,52 x 4,5 = 1 082,34 at once).
    t.ED_NrFaktury->setText(QStringLiteral("1/03/2024/ZAL"));
    t.btnZapisz->click();
    const QString zaliczka =
        db->selectValue(QStringLiteral("SELECT FIRST 1 NR_F_ZAL FROM FAKTURY_ZAL")).toString();
    ASSERT_FALSE(zaliczka.isEmpty()) << boxes->texts().join(" | ").toStdString();
    t.ED_NrFaktury->setText(QStringLiteral("2/03/2024/ZALK"));
    t.edtPoprzedniaFktZal->setText(zaliczka);
    t.rozliczenie_zaliczek = true;
    wplata("1490,00");
    pdf(QStringLiteral("koncowa-eur.pdf"));
    EXPECT_EQ(tekst("qrlblKwotaVatRozliczenie"), QStringLiteral("240,52"));
    EXPECT_EQ(tekst("VATzKursem"), QStringLiteral("1082,35 zł"));
    EXPECT_EQ(tekst("QRLabel53"), QStringLiteral("4,5 zł/1 EUR z dnia ") +
                                      QDate::fromString(t.data_kursu, QStringLiteral("yyyy-MM-dd"))
                                          .toString(QStringLiteral("dd.MM.yyyy")));
}

} // namespace

// The final settlement of three advances (1 000,01, 2 345,67 and 3 333,33): per rate the order less what
// the advances took at it, as the register books the chain; a proportion of the 6 700,99 left would give
// 6 160,10 / 1 151,89 at 23 % and 540,89 / 40,07 at 8 %. Nothing of the final invoice is paid yet, and the
// advances' total is theirs alone.
TEST_F(Zaliczkowa, FinalSettlementDeductsTheAdvancesRateByRateAsTheRegisterBooksIt)
{
    linie({{"Projekt", 1, 10000, "23"}, {"Książki", 1, 1000, "8"}});
    ogniwo("Z/1/2024", "", "2024-01-10", 1000.01, 0);
    ogniwo("Z/2/2024", "Z/1/2024", "2024-02-01", 2345.67, 0);
    ogniwo("Z/3/2024", "Z/2/2024", "2024-02-20", 3333.33, 0);
    // Stored as the settling dialog fills it: nothing paid with it yet.
    ogniwo("K/4/2024", "Z/3/2024", "2024-03-19", 0, 1);
    TTabWystaw& t = Zakladka<TTabWystaw>(*o);
    t.ED_NrFaktury->setText(QStringLiteral("K/4/2024"));
    t.edtPoprzedniaFktZal->setText(QStringLiteral("Z/3/2024"));
    t.rozliczenie_zaliczek = true;
    wplata("0");
    t.checkWplacono->setChecked(true);

    const QString plik = pdf(QStringLiteral("koncowa.pdf"));
    const QString pdfTekst = wydruktest::tekstPdf(plik);
    if (qEnvironmentVariableIsSet("K7_PDF_KONCOWA"))
        QFile::copy(plik, qEnvironmentVariable("K7_PDF_KONCOWA"));
    // Rate -> net | VAT | gross as printed.
    QMap<QString, QString> wydruk;
    const QStringList vat = teksty("QRDBText22"), netto = teksty("QRDBText21"), kwoty = teksty("QRDBText24"),
                      brutto = teksty("QRDBText25");
    ASSERT_EQ(vat.size(), 2) << vat.join(" ").toStdString();
    for (int i = 0; i < vat.size(); ++i)
        wydruk[vat[i]] = netto[i] + " | " + kwoty[i] + " | " + brutto[i];
    EXPECT_EQ(wydruk.value("23"), QStringLiteral("5008,22 | 1151,89 | 6160,11"));
    EXPECT_EQ(wydruk.value("8"), QStringLiteral("500,82 | 40,06 | 540,88"));
    EXPECT_EQ(tekst("qrlblNettoRozliczenie"), QStringLiteral("5509,04"));
    EXPECT_EQ(tekst("qrlblKwotaVatRozliczenie"), QStringLiteral("1191,95"));
    EXPECT_EQ(tekst("qrlblBruttoRozliczenie"), QStringLiteral("6700,99"));

    // The register's row of the final settlement, rate by rate.
    QMap<QString, QString> rejestr;
    k7::db::Query q(db, QStringLiteral("SELECT VAT, KWOTA_NETTO_STAWKA_23 + KWOTA_NETTO_STAWKA_8 AS N, "
                                       "KWOTA_VAT_STAWKA_23 + KWOTA_VAT_STAWKA_8 AS V, KWOTA_BRUTTO "
                                       "FROM V_REJESTR_FAKTUR_ZALN WHERE NR_FAKTURY = :NR"));
    q.paramByName(QStringLiteral("NR"))->setAsString(QStringLiteral("K/4/2024"));
    q.open();
    const auto kwota = [](double v) { return QString::number(v, 'f', 2).replace('.', ','); };
    for (q.first(); !q.eof(); q.next()) {
        const double n = q.fieldByName(QStringLiteral("N"))->asFloat(),
                     v = q.fieldByName(QStringLiteral("V"))->asFloat();
        rejestr[q.fieldByName(QStringLiteral("VAT"))->asString().trimmed()] =
            kwota(n) + " | " + kwota(v) + " | " + kwota(n + v);
    }
    EXPECT_EQ(rejestr, wydruk);

    // Amount due, paid and remaining, the advances' total.
    EXPECT_EQ(tekst("QRLabel20"), QStringLiteral("6 700,99 zł"));
    EXPECT_EQ(tekst("QRLwplacono"), QStringLiteral("0,00 zł"));
    EXPECT_EQ(tekst("qrlblWplaconoSlownie"), QStringLiteral("zero zł 00/100"));
    EXPECT_EQ(tekst("QRLpozostalo"), QStringLiteral("6700,99 zł"));
    EXPECT_EQ(tekst("qrlblRazem"), QStringLiteral("6679,01 zł"));
    EXPECT_FALSE(drukuje("QRPozostalo5"));
    for (const char* s : {"Rozliczenie końcowe", "6160,11", "540,88", "6 700,99 zł", "6679,01 zł"})
        EXPECT_TRUE(pdfTekst.contains(QString::fromUtf8(s))) << s << pdfTekst.toStdString();
    EXPECT_FALSE(pdfTekst.contains(QStringLiteral("proporcjonalne"))) << "no proportion on the final";
    EXPECT_FALSE(pdfTekst.contains(QStringLiteral("13380,00 zł")));

    // 1 500,00 paid with it, as saved: it still asks 6 700,99, of which 5 200,99 remains.
    wplata("1500,00");
    db->execSql(QStringLiteral("UPDATE FAKTURY_ZAL SET WPLACONO = 1500 WHERE NR_F_ZAL = 'K/4/2024'"));
    pdf(QStringLiteral("koncowa-wplata.pdf"));
    EXPECT_EQ(tekst("QRLabel20"), QStringLiteral("6 700,99 zł"));
    EXPECT_EQ(tekst("QRLwplacono"), QStringLiteral("1500,00 zł"));
    EXPECT_EQ(tekst("qrlblWplaconoSlownie"), QStringLiteral("jeden tysiąc pięćset zł 00/100"));
    EXPECT_EQ(tekst("QRLpozostalo"), QStringLiteral("5200,99 zł"));
    // A cash receipt of 200,00 besides: paid 1 700,00, 5 000,99 remains.
    db->execSql(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP/K4', 'K/4/2024', 200)"));
    pdf(QStringLiteral("koncowa-kp.pdf"));
    EXPECT_EQ(tekst("QRLwplacono"), QStringLiteral("1700,00 zł"));
    EXPECT_EQ(tekst("QRLpozostalo"), QStringLiteral("5000,99 zł"));

    // The stored settlement states the rows its save stored, not its chain worked out again: a row changed
    // in the database is what the printout shows, and what it asks follows.
    db->execSql(
        QStringLiteral("UPDATE ZALICZKI_STAWKI SET NETTO = 5008.23, BRUTTO = 6160.12 WHERE NR_F_ZAL = "
                       "'K/4/2024' AND VAT = '23'"));
    pdf(QStringLiteral("koncowa-wiersze.pdf"));
    EXPECT_EQ(teksty("QRDBText25"), (QStringList{"6160,12", "540,88"}));
    EXPECT_EQ(teksty("QRDBText21").value(0), QStringLiteral("5008,23"));
    EXPECT_EQ(tekst("qrlblBruttoRozliczenie"), QStringLiteral("6701,00"));
    EXPECT_EQ(tekst("QRLabel20"), QStringLiteral("6 701,00 zł"));
    EXPECT_EQ(tekst("QRLpozostalo"), QStringLiteral("5001,00 zł"));
}
