// The views the registers, summaries and the book read, on small documents stored with plain
// parameterised INSERTs.

#include "data/Korekty.h"
#include "schema_fixture.h"

#include "data/Naleznosc.h"
#include "data/OdnowaLancucha.h"
#include "data/TabelaStawek.h"
#include "data/ZapytanieSql.h"
#include "reports/zaliczki_fixture.h"

#include <QDate>

#include <optional>

using namespace k7test;

namespace {

struct Linia
{
    int lp;
    QString vat;
    double netto, kwotaVat, brutto;
};

class Widoki : public BazyTest
{
protected:
    void SetUp() override
    {
        przygotuj(WzorceBaz::instance().aktualne(), AktualnaWersjaBazy);
        DB->execSql("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES ('S', 1)");
        DB->execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NIP) VALUES ('K', :F, '123')",
                    {{"F", "Odbiorca Łódź"}});
    }

    void faktura(const QString& nr, const QString& liczod, double kurs, double netto, double vat,
                 double brutto, const QList<Linia>& linie, const QString& tabela = "FAKTURY",
                 const QString& tabelaLinii = "WYST_POZYCJE")
    {
        DB->execSql(
            "INSERT INTO " + tabela +
                " (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_SP, "
                "KURS, LICZOD, ZDARZENIE, KOL) VALUES (:NR, 'S', 'K', :N, :V, :B, :D, :DS, :KURS, :L, :Z, "
                ":KOL)",
            {{"NR", nr},
             {"N", netto},
             {"V", vat},
             {"B", brutto},
             {"D", QDate(2024, 3, 5)},
             {"DS", QDate(2024, 3, 4)},
             {"KURS", kurs},
             {"L", liczod},
             {"Z", "Zakup materiałów"},
             {"KOL", "10"}});
        if (tabela == "FAKTURY")
            DB->execSql("UPDATE FAKTURY SET NUMERFAKT = 7 WHERE NR_FAKTURY = :NR", {{"NR", nr}});
        for (const auto& l : linie)
            DB->execSql("INSERT INTO " + tabelaLinii +
                            " (NR_FAKTURY, LP, NAZWA, VAT, NETTO, KWOTAVAT, BRUTTO) VALUES (:NR, :LP, "
                            ":NAZWA, :VAT, :N, "
                            ":KV, :B)",
                        {{"NR", nr},
                         {"LP", l.lp},
                         {"NAZWA", QString("towar %1").arg(l.lp)},
                         {"VAT", l.vat},
                         {"N", l.netto},
                         {"KV", l.kwotaVat},
                         {"B", l.brutto}});
        // As a save stores it: its rate table.
        if (tabela == "FAKTURY")
            ZapiszStawkiDokumentu(*DB, Rodzina::Faktura, nr);
        else if (tabela == "ZAKUPOWE")
            ZapiszStawkiDokumentu(*DB, Rodzina::Zakupowa, nr);
    }

    void korekta(const QString& nr, const QString& korygowana, double netto, double vat, double brutto,
                 const QList<Linia>& linie)
    {
        DB->execSql(
            "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO) "
            "VALUES (:NR, :KOR, :D, :N, :V, :B)",
            {{"NR", nr},
             {"KOR", korygowana},
             {"D", QDate(2024, 4, 10)},
             {"N", netto},
             {"V", vat},
             {"B", brutto}});
        for (const auto& l : linie)
            DB->execSql(
                "INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, BRUTTO, NR_FAKTURY) "
                "VALUES (:NR, :LP, :VAT, :N, :KV, :B, :KOR)",
                {{"NR", nr},
                 {"LP", l.lp},
                 {"VAT", l.vat},
                 {"N", l.netto},
                 {"KV", l.kwotaVat},
                 {"B", l.brutto},
                 {"KOR", korygowana}});
        // As a save stores it: its place in the made order and its differences per rate.
        UzupelnijKorekty(*DB);
    }

    // The rows of a view for one document number, each as column -> value.
    QList<QVariantMap> wiersze(const QString& widok, const QString& nr, const QString& porzadek = "1")
    {
        k7::db::Query Q(DB.get(), "SELECT * FROM " + widok + " WHERE NR_FAKTURY = :NR ORDER BY " + porzadek);
        Q.paramByName("NR")->setAsString(nr);
        Q.open();
        QList<QVariantMap> w;
        for (Q.first(); !Q.eof(); Q.next()) {
            QVariantMap m;
            for (int i = 0; i < Q.fieldCount(); ++i)
                m.insert(Q.field(i)->fieldName(), Q.field(i)->value());
            w << m;
        }
        return w;
    }
    QVariantMap wiersz(const QString& widok, const QString& nr)
    {
        const auto w = wiersze(widok, nr);
        EXPECT_EQ(w.size(), 1) << widok.toStdString() << " " << nr.toStdString();
        return w.value(0);
    }
};

// Compares the listed columns of a row; the other columns whose names begin with przedrostek must be zero.
void sprawdz(const QVariantMap& w, const QList<std::pair<QString, double>>& oczekiwane,
             const QString& przedrostek = {})
{
    for (const auto& [k, v] : oczekiwane) {
        ASSERT_TRUE(w.contains(k)) << k.toStdString();
        EXPECT_NEAR(w.value(k).toDouble(), v, 1e-9) << k.toStdString();
    }
    if (przedrostek.isEmpty())
        return;
    for (auto it = w.begin(); it != w.end(); ++it) {
        bool wymieniona = false;
        for (const auto& o : oczekiwane)
            wymieniona = wymieniona || o.first == it.key();
        if (it.key().startsWith(przedrostek) && !wymieniona)
            EXPECT_EQ(it.value().toDouble(), 0.0) << it.key().toStdString();
    }
}

} // namespace

TEST_F(Widoki, RegisterOfInvoicesPutsEachStoredRateRowIntoItsRateGroupInPln)
{
    faktura("B/1", "brutto", 1, 100, 23, 123, {{1, "23", 100, 23, 123}});
    faktura("N/1", "netto", 4.2, 100, 7.77, 107.77, {{1, "8", 100, 7.77, 107.77}});
    faktura("X/1", "brutto", 1, 100, 7, 107, {{1, "7", 100, 7, 107}});
    faktura("NP/1", "netto", 1, 30, 0, 30,
            {{1, "np.", 10, 0, 10}, {2, "nd.", 20, 0, 20}, {3, "zw.", 5, 0, 5}});
    faktura("BW/1", "brutto", 4.5, 100, 23, 123, {{1, "23", 100, 23, 123}});
    faktura("P/1", "netto", 1, 0, 0, 0, {});

    // One row per rate, the invoice's rate table as its save stored it: net and VAT in PLN on both bases.
    const QString L = "V_REJESTR_FAKTUR_VATN", S = "V_REJESTR_FAKTUR_VAT_SUMAN";
    sprawdz(wiersz(L, "B/1"),
            {{"KWOTA_NETTO_STAWKA_23", 100},
             {"KWOTA_VAT_STAWKA_23", 23},
             {"KWOTA_NETTO", 100},
             {"KWOTA_BRUTTO", 123},
             {"KWOTA_VAT", 23}},
            "KWOTA_NETTO_");
    sprawdz(wiersz(S, "B/1"), {{"KWOTA_NETTO_STAWKA_23", 100}, {"KWOTA_VAT_STAWKA_23", 23}}, "KWOTA_");

    // The VAT of 8 % is the net sum × rate (8,00 × 4,2), whatever VAT the line stored; the header's VAT in
    // PLN is its rows'.
    sprawdz(wiersz(L, "N/1"), {{"KWOTA_NETTO_STAWKA_8", 420}, {"KWOTA_VAT_STAWKA_8", 33.6}}, "KWOTA_NETTO_");
    EXPECT_DOUBLE_EQ(wiersz(L, "N/1").value("KWOTA_VAT").toDouble(), 33.6);
    sprawdz(wiersz(S, "N/1"), {{"KWOTA_NETTO_STAWKA_8", 420}, {"KWOTA_VAT_STAWKA_8", 33.6}}, "KWOTA_");

    // An older rate: group X, the VAT drawn from the gross.
    sprawdz(wiersz(L, "X/1"), {{"KWOTA_NETTO_STAWKA_X", 100}, {"KWOTA_VAT_STAWKA_X", 7}}, "KWOTA_NETTO_");
    sprawdz(wiersz(S, "X/1"), {{"KWOTA_NETTO_STAWKA_X", 100}, {"KWOTA_VAT_STAWKA_X", 7}}, "KWOTA_");

    sprawdz(wiersz(S, "NP/1"), {{"KWOTA_NETTO_NIEDOTYCZY", 30}, {"KWOTA_NETTO_ZWOLNIENIE", 5}}, "KWOTA_");
    EXPECT_EQ(wiersze(L, "NP/1").size(), 3);

    sprawdz(wiersz(L, "BW/1"), {{"KWOTA_NETTO_STAWKA_23", 450}, {"KWOTA_VAT_STAWKA_23", 103.5}},
            "KWOTA_NETTO_");
    sprawdz(wiersz(S, "BW/1"), {{"KWOTA_NETTO_STAWKA_23", 450}, {"KWOTA_VAT_STAWKA_23", 103.5}}, "KWOTA_");

    // An invoice without lines still gives one row, all rates zero.
    const QVariantMap pusta = wiersz(L, "P/1");
    EXPECT_TRUE(pusta.value("LP_POZYCJI").isNull());
    sprawdz(pusta, {}, "KWOTA_NETTO_");

    const QVariantMap b = wiersz(L, "B/1");
    EXPECT_EQ(b.value("FIRMA_KONTRAHENTA").toString(), "Odbiorca Łódź");
    EXPECT_EQ(b.value("IDENT_SPRZEDAWCY").toString(), "S");
    EXPECT_EQ(b.value("VAT").toString(), "23");
    EXPECT_EQ(b.value("LICZOD").toString(), "brutto");
}

// A private buyer whose card has only "Imię i nazwisko" (no firm, or a firm of blanks) is named by that
// name in every register, summary and book row, as the documents name it; a firm keeps its own name.
TEST_F(Widoki, APersonOnlyBuyerIsNamedInTheRegistersAndTheBook)
{
    DB->execSql(
        "INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, PESEL) VALUES ('P', NULL, :N, '44051401359')",
        {{"N", "Zofia Wiśniewska"}});
    DB->execSql("INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO) VALUES ('B', '  ', :N)",
                {{"N", "Jan Łęcki"}});
    const std::pair<const char*, const char*> nabywcy[] = {
        {"K", "Odbiorca Łódź"}, {"P", "Zofia Wiśniewska"}, {"B", "Jan Łęcki"}};
    for (const auto& [ident, nazwa] : nabywcy) {
        const QString nr = QStringLiteral("F/%1").arg(QString::fromLatin1(ident));
        faktura(nr, "netto", 1, 100, 23, 123, {{1, "23", 100, 23, 123}});
        DB->execSql("UPDATE FAKTURY SET ID_KONTRAHENTA = :K WHERE NR_FAKTURY = :NR",
                    {{"K", QString::fromLatin1(ident)}, {"NR", nr}});
        korekta(QStringLiteral("KOR/%1").arg(QString::fromLatin1(ident)), nr, -10, -2.3, -12.3,
                {{1, "23", 90, 20.7, 110.7}});
        for (const char* widok :
             {"V_REJESTR_FAKTUR_VATN", "V_REJESTR_FAKTUR_ALLN", "V_ZESTAWIENIE_FAKTUR_VAT",
              "V_ZESTAWIENIE_FAKTUR_ALL", "V_PKPIR", "V_PKPIR_ALL"}) {
            const auto w = wiersze(QString::fromLatin1(widok), nr);
            ASSERT_FALSE(w.isEmpty()) << widok << " " << ident;
            EXPECT_EQ(w[0].value("FIRMA_KONTRAHENTA").toString(), QString::fromUtf8(nazwa)) << widok;
        }
        for (const char* widok : {"V_REJESTR_FKTR_KORYGUJACYCHN", "V_ZESTAWIENIE_FKTR_KORYGUJACYCH"}) {
            const auto w =
                wiersze(QString::fromLatin1(widok), QStringLiteral("KOR/%1").arg(QString::fromLatin1(ident)));
            ASSERT_FALSE(w.isEmpty()) << widok << " " << ident;
            EXPECT_EQ(w[0].value("FIRMA_KONTRAHENTA").toString(), QString::fromUtf8(nazwa)) << widok;
        }
    }
}

TEST_F(Widoki, SummaryConvertsTotalsToWholeGroszeInPln)
{
    faktura("N/1", "netto", 1, 100, 23, 122.99, {});
    faktura("B/1", "brutto", 4.5, 99, 23, 123, {});
    sprawdz(wiersz("V_ZESTAWIENIE_FAKTUR_VAT", "N/1"),
            {{"KWOTA_NETTO", 100}, {"KWOTA_VAT", 23}, {"KWOTA_BRUTTO", 123}});
    sprawdz(wiersz("V_ZESTAWIENIE_FAKTUR_VAT", "B/1"),
            {{"KWOTA_NETTO", 450}, {"KWOTA_VAT", 103.5}, {"KWOTA_BRUTTO", 553.5}});

    // A correction: its own number and date, the corrected invoice's data, the issue date of that
    // invoice as the sale date.
    korekta("KOR/1", "N/1", -10, -2.3, -12.3, {});
    const QVariantMap k = wiersz("V_ZESTAWIENIE_FKTR_KORYGUJACYCH", "KOR/1");
    sprawdz(k, {{"KWOTA_NETTO", -10}, {"KWOTA_VAT", -2.3}, {"KWOTA_BRUTTO", -12.3}});
    EXPECT_EQ(k.value("DATA_WYSTAWIENIA").toDate(), QDate(2024, 4, 10));
    EXPECT_EQ(k.value("DATA_SP").toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(k.value("IDENT_KONTRAHENTA").toString(), "K");

    // A correction of an invoice that is gone keeps its number and date, nothing else.
    korekta("KOR/2", "BRAK/1", -10, -2.3, -12.3, {});
    const QVariantMap sierota = wiersz("V_ZESTAWIENIE_FKTR_KORYGUJACYCH", "KOR/2");
    EXPECT_EQ(sierota.value("DATA_WYSTAWIENIA").toDate(), QDate(2024, 4, 10));
    EXPECT_TRUE(sierota.value("KWOTA_NETTO").isNull());
    EXPECT_TRUE(sierota.value("IDENT_SPRZEDAWCY").isNull());

    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM V_ZESTAWIENIE_FAKTUR_ALL").toInt(), 4);
}

TEST_F(Widoki, CorrectionRegistersTheChangeOfEachRateItStores)
{
    faktura("F/1", "netto", 1, 170, 34.5, 204.5,
            {{1, "23", 100, 23, 123}, {2, "23", 50, 11.5, 61.5}, {3, "0", 20, 0, 20}});
    // Line 1 lowered, line 2 moved from 23 % to 8 %, line 3 now a different item at 5 %.
    korekta("KOR/1", "F/1", -30, -11.6, -41.6,
            {{1, "23", 80, 18.4, 98.4}, {2, "8", 50, 4, 54}, {3, "5", 10, 0.5, 10.5}});
    sprawdz(wiersz("V_REJESTR_FKTR_KOR_SUMN", "KOR/1"),
            {{"KWOTA_NETTO_STAWKA_23", -70},
             {"KWOTA_VAT_STAWKA_23", -16.1},
             {"KWOTA_NETTO_STAWKA_8", 50},
             {"KWOTA_VAT_STAWKA_8", 4},
             {"KWOTA_NETTO_STAWKA_5", 10},
             {"KWOTA_VAT_STAWKA_5", 0.5},
             {"KWOTA_NETTO_STAWKA_0", -20}},
            "KWOTA_");
    // One row per rate, those after correction first, in the order of their first lines.
    const auto stawki = wiersze("V_REJESTR_FKTR_KORYGUJACYCHN", "KOR/1", "LP_POZYCJI");
    ASSERT_EQ(stawki.size(), 4);
    sprawdz(stawki[0], {{"KWOTA_NETTO_STAWKA_23", -70}, {"KWOTA_VAT_STAWKA_23", -16.1}}, "KWOTA_NETTO_");
    sprawdz(stawki[1], {{"KWOTA_NETTO_STAWKA_8", 50}}, "KWOTA_NETTO_");
    sprawdz(stawki[2], {{"KWOTA_NETTO_STAWKA_5", 10}}, "KWOTA_NETTO_");
    sprawdz(stawki[3], {{"KWOTA_NETTO_STAWKA_0", -20}}, "KWOTA_NETTO_");
    EXPECT_EQ(stawki[0].value("VAT").toString(), "23");
    EXPECT_EQ(stawki[0].value("DATA_WYSTAWIENIA").toDate(), QDate(2024, 4, 10));
    EXPECT_EQ(stawki[0].value("LP_FAKTURY").toInt(), 7);

    // A rate the correction removes enters with its amounts negated; one it leaves as it was with 0.
    faktura("F/2", "netto", 2, 30, 0, 30, {{1, "zw.", 10, 0, 10}, {2, "0", 20, 0, 20}});
    korekta("KOR/2", "F/2", -40, 0, -40, {{1, "zw.", 10, 0, 10}});
    sprawdz(wiersz("V_REJESTR_FKTR_KOR_SUMN", "KOR/2"), {{"KWOTA_NETTO_STAWKA_0", -40}}, "KWOTA_");
    EXPECT_EQ(wiersze("V_REJESTR_FKTR_KORYGUJACYCHN", "KOR/2").size(), 2);

    // On the gross basis the lines hold net differences, and the sums take them as they are.
    faktura("FB/1", "brutto", 1, 100, 23, 123, {{1, "23", 100, 23, 123}});
    korekta("KORB/1", "FB/1", -50, -11.5, -61.5, {{1, "23", 50, 11.5, 61.5}});
    sprawdz(wiersz("V_REJESTR_FKTR_KORYGUJACYCHN", "KORB/1"),
            {{"KWOTA_NETTO_STAWKA_23", -50}, {"KWOTA_VAT_STAWKA_23", -11.5}}, "KWOTA_NETTO_");
    sprawdz(wiersz("V_REJESTR_FKTR_KOR_SUMN", "KORB/1"),
            {{"KWOTA_NETTO_STAWKA_23", -50}, {"KWOTA_VAT_STAWKA_23", -11.5}}, "KWOTA_");

    // A correction of an invoice that is gone gives no register row.
    korekta("KOR/9", "BRAK/1", -1, 0, -1, {{1, "23", 1, 0, 1}});
    EXPECT_TRUE(wiersze("V_REJESTR_FKTR_KORYGUJACYCHN", "KOR/9").isEmpty());
}

TEST_F(Widoki, UnionsKeepEveryDocumentEvenWhenRowsAreEqual)
{
    faktura("F/1", "netto", 1, 100, 23, 123, {{1, "23", 100, 23, 123}});
    korekta("KOR/1", "F/1", -10, -2.3, -12.3, {{1, "23", 90, 20.7, 110.7}});
    EXPECT_EQ(wiersze("V_REJESTR_FAKTUR_ALLN", "F/1").size(), 1);
    EXPECT_EQ(wiersze("V_REJESTR_FAKTUR_ALLN", "KOR/1").size(), 1);
    sprawdz(wiersz("V_REJESTR_FAKTUR_ALL_SUMAN", "KOR/1"),
            {{"KWOTA_NETTO_STAWKA_23", -10}, {"KWOTA_VAT_STAWKA_23", -2.3}});

    // An invoice and a correction under one number whose sum rows are equal in every column.
    faktura("X/1", "netto", 1, 0, 0, 0, {});
    korekta("X/1", "F/1", 0, 0, 0, {{1, "23", 100, 23, 123}});
    EXPECT_EQ(wiersze("V_REJESTR_FAKTUR_ALL_SUMAN", "X/1").size(), 2);
    EXPECT_EQ(wiersze("V_ZESTAWIENIE_FAKTUR_ALL", "X/1").size(), 2);
}

TEST_F(Widoki, PurchasesHaveRegistersOfTheirOwn)
{
    // On the gross basis its rate row states 123,00 gross as 100,00 net and 23,00 tax.
    faktura("Z/1", "brutto", 1, 100, 23, 123, {{1, "23", 100, 23, 123}}, "ZAKUPOWE", "POZYCJE_ZAK");
    sprawdz(wiersz("V_REJESTR_FAKTUR_ZAK", "Z/1"), {{"KWOTA_NETTO_STAWKA_23", 100}}, "KWOTA_NETTO_");
    sprawdz(wiersz("V_REJESTR_FAKTUR_ZAK_SUMA", "Z/1"),
            {{"KWOTA_NETTO_STAWKA_23", 100}, {"KWOTA_VAT_STAWKA_23", 23}}, "KWOTA_");
    EXPECT_FALSE(wiersz("V_REJESTR_FAKTUR_ZAK", "Z/1").contains("RODZAJ"));
    EXPECT_TRUE(wiersze("V_REJESTR_FAKTUR_VATN", "Z/1").isEmpty());
    EXPECT_TRUE(wiersze("V_REJESTR_FAKTUR_ALLN", "Z/1").isEmpty());
}

TEST_F(Widoki, BookListsSalesEntriesPurchasesAndCorrections)
{
    faktura("F/1", "netto", 4.5, 100, 23, 123, {});
    faktura("Z/1", "netto", 1, 10, 2.3, 12.3, {}, "ZAKUPOWE", "POZYCJE_ZAK");
    DB->execSql("UPDATE ZAKUPOWE SET ZDARZENIE = NULL, KOL = NULL");
    for (const char* nr : {"1", "2"})
        DB->execSql(
            "INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, KWOTA, DATA_WYST, "
            "ZDARZENIE, KOL) VALUES (:NR, 'S', 'K', 'WB/3', 1234.5678, :D, :Z, '13')",
            {{"NR", nr}, {"D", QDate(2024, 3, 6)}, {"Z", "Lista płac"}});
    korekta("KOR/1", "F/1", -10, -2.3, -12.3, {});

    const QVariantMap f = wiersz("V_PKPIR", "F/1");
    sprawdz(f, {{"KWOTA_NETTO", 450}, {"KWOTA_BRUTTO", 553.5}, {"KWOTA_VAT", 103.5}});
    EXPECT_EQ(f.value("RODZAJ").toString(), "1");
    EXPECT_EQ(f.value("KOL").toString(), "10");

    // Two typed entries that differ only in their entry number are two lines of the book.
    const auto wpisy = wiersze("V_PKPIR", "WB/3");
    ASSERT_EQ(wpisy.size(), 2);
    for (const auto& w : wpisy) {
        sprawdz(w, {{"KWOTA_NETTO", 1234.5678}, {"KWOTA_BRUTTO", 1234.5678}, {"KWOTA_VAT", 1234.5678}});
        EXPECT_EQ(w.value("RODZAJ").toString(), "2");
        EXPECT_EQ(w.value("ZDARZENIE").toString(), "Lista płac");
    }

    const QVariantMap z = wiersz("V_PKPIR", "Z/1");
    EXPECT_EQ(z.value("RODZAJ").toString(), "0");
    EXPECT_TRUE(z.value("KOL").isNull());

    EXPECT_TRUE(wiersze("V_PKPIR", "KOR/1").isEmpty());
    const QVariantMap k = wiersz("V_PKPIR_ALL", "KOR/1");
    sprawdz(k, {{"KWOTA_NETTO", -45}, {"KWOTA_VAT", -10.35}, {"KWOTA_BRUTTO", -55.35}});
    EXPECT_EQ(k.value("RODZAJ").toString(), "3");
    EXPECT_EQ(k.value("ZDARZENIE").toString(), "Zakup materiałów");
    EXPECT_EQ(k.value("KOL").toString(), "10");
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM V_PKPIR_ALL").toInt(), 5);
}

// An advance is not income: a chain enters the book once, as its order in PLN, on its final settlement's
// date; a correction of an advance is no row of it, whenever dated; a correction of the settlement is one,
// on its own date, even dated before the settlement it corrects (the order made holds, not the dates).
TEST_F(Widoki, BookTakesAnAdvanceChainOnceOnItsSettlementDate)
{
    using zaliczkitest::zaliczka;
    const std::vector<zaliczkitest::Linia> zamowienie{{"23", 800, 184}, {"8", 200, 16}};
    zaliczka(*DB, "Z/1", QDate(2024, 11, 10), zamowienie, 300);
    zaliczka(*DB, "Z/2", QDate(2024, 12, 16), zamowienie, 0, "Z/1", true);
    zaliczka(*DB, "ZO/1", QDate(2024, 12, 1), zamowienie, 100); // no settlement yet
    // A settled chain whose advance is dated after its settlement: the settlement's date still holds.
    zaliczka(*DB, "ZP/1", QDate(2024, 12, 20), zamowienie, 100);
    zaliczka(*DB, "ZP/2", QDate(2024, 12, 18), zamowienie, 0, "ZP/1", true);
    DB->execSql("UPDATE FAKTURY_ZAL SET KURS = 4.5");
    DB->execSql("INSERT INTO SPRZEDAWCY (IDENT, ID_NUMERACJI) VALUES ('O''Brien', 1)");
    struct K
    {
        const char *nr, *korygowana;
        QDate data;
    };
    // Of an advance: before the settlement, on its day, after it; of the settlement on its day and one
    // back-dated before it; of the open chain's advance.
    for (const K& k : {K{"KA/0", "Z/1", {2024, 11, 20}}, K{"KA/1", "Z/1", {2024, 12, 16}},
                       K{"KA/2", "Z/1", {2024, 12, 17}}, K{"KK/1", "Z/2", {2024, 12, 16}},
                       K{"KK/2", "Z/2", {2024, 12, 2}}, K{"KO/1", "ZO/1", {2025, 1, 5}}})
        DB->execSql(
            "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, BRUTTO) "
            "VALUES (:NR, :KOR, :D, -10, -2.3, -12.3)",
            {{"NR", k.nr}, {"KOR", k.korygowana}, {"D", k.data}});

    k7::db::Query Q(DB.get(), "SELECT * FROM V_PKPIR_ZAL ORDER BY NR_FAKTURY");
    Q.open();
    QStringList numery;
    for (Q.first(); !Q.eof(); Q.next())
        numery << Q.fieldByName("NR_FAKTURY")->asString();
    EXPECT_EQ(numery, (QStringList{"KK/1", "KK/2", "Z/2", "ZP/2"}));
    EXPECT_EQ(wiersz("V_PKPIR_ZAL", "ZP/2").value("DATA_WYSTAWIENIA").toDate(), QDate(2024, 12, 18));

    const QVariantMap z = wiersz("V_PKPIR_ZAL", "Z/2");
    sprawdz(z, {{"KWOTA_NETTO", 4500}, {"KWOTA_VAT", 900}, {"KWOTA_BRUTTO", 5400}});
    EXPECT_EQ(z.value("RODZAJ").toString(), "1");
    EXPECT_EQ(z.value("DATA_WYSTAWIENIA").toDate(), QDate(2024, 12, 16));
    EXPECT_EQ(z.value("IDENT_SPRZEDAWCY").toString(), "O'Brien");
    EXPECT_TRUE(z.value("KOL").isNull());
    for (const char* nr : {"KK/1", "KK/2"}) {
        const QVariantMap k = wiersz("V_PKPIR_ZAL", nr);
        sprawdz(k, {{"KWOTA_NETTO", -45}, {"KWOTA_VAT", -10.35}, {"KWOTA_BRUTTO", -55.35}});
        EXPECT_EQ(k.value("RODZAJ").toString(), "3") << nr;
        EXPECT_EQ(k.value("IDENT_SPRZEDAWCY").toString(), "O'Brien") << nr; // the corrected document's
    }
    EXPECT_EQ(wiersz("V_PKPIR_ZAL", "KK/2").value("DATA_WYSTAWIENIA").toDate(), QDate(2024, 12, 2));
    // The invoices' corrections of the book take none of them: a chain's corrections enter only as above.
    k7::db::Query wszystkie(DB.get(), "SELECT COUNT(*) FROM V_PKPIR_ALL WHERE RODZAJ = '3'");
    wszystkie.open();
    EXPECT_EQ(wszystkie.field(0)->asInteger(), 0);
}

// A number that an invoice and an advance of a settled chain both hold (older or imported data): its
// correction corrects the invoice, and the book takes it once.
TEST_F(Widoki, BookTakesACorrectionOfANumberHeldTwiceOnce)
{
    faktura("D/1", "netto", 1, 100, 23, 123, {});
    zaliczkitest::zaliczka(*DB, "D/1", QDate(2024, 11, 10), {{"23", 100, 23}}, 50);
    zaliczkitest::zaliczka(*DB, "D/2", QDate(2024, 11, 20), {{"23", 100, 23}}, 73, "D/1", true);
    korekta("KD/1", "D/1", -10, -2.3, -12.3, {});
    EXPECT_EQ(wiersze("V_PKPIR_ALL", "KD/1").size(), 1);
    EXPECT_TRUE(wiersze("V_PKPIR_ZAL", "KD/1").isEmpty());
}

namespace {

struct StanDokumentu
{
    QString nr;
    double brutto;
    std::optional<double> wplacono, pozostalo;
    int zaplacona = 1;
    QList<double> wplaty, korekty;
};

struct Oczekiwane
{
    double wplaconoKP, pozostaloKP, wplacono, pozostalo;
    double doZwrotu = 0; // what the receipts hold over what the invoice asks
};

} // namespace

// What is still due on each document that can be owed, as V_NALEZNOSCI states it and the register's pane,
// the receipt dialog and the demand read it, with and without the cash receipts.
TEST_F(Widoki, WhatIsStillDueTakesOffReceiptsUpToItAndAddsTheCorrections)
{
    const struct
    {
        const char* opis;
        StanDokumentu d;
        Oczekiwane o;
    } przypadki[] = {
        // "Wpłacono" states all the receipts hold; the 10,00 over what remains is to be given back.
        {"receipts beyond what remains pay all of it", {"A", 150, 100, 50, 1, {60}}, {160, 0, 100, 50, 10}},
        // 333,33 + 0,01 = 333,34 paid; 1 579,14 - 333,34 = 1 245,80.
        {"two receipts of part of it",
         {"B", 1579.14, 0, 1579.14, 1, {333.33, 0.01}},
         {333.34, 1245.80, 0, 1579.14}},
        // 5 395,87 - 612,40 - 177,54 = 4 605,93 due after the corrections; less the receipt of 1 500,00:
        // 3 105,93.
        {"a receipt and two corrections",
         {"C", 5395.87, 0, 5395.87, 1, {1500}, {-612.40, -177.54}},
         {1500, 3105.93, 0, 4605.93}},
        {"a correction that raises it", {"D", 100, 0, 100, 1, {}, {23}}, {0, 123, 0, 123}},
        {"corrected away after payment: the buyer is owed, nothing is due",
         {"E", 100, 100, 0, 1, {}, {-10}},
         {100, 0, 100, 0}},
        {"paid by a receipt, then corrected down: the receipt pays what is left, the rest goes back",
         {"F", 100, 0, 100, 1, {100}, {-10}},
         {100, 0, 0, 90, 10}},
        {"nothing stored: the gross less what was paid",
         {"G", 200, std::nullopt, std::nullopt, 1, {50}},
         {50, 150, 0, 200}},
        {"a negative receipt raises what is due", {"H", 150, 0, 150, 1, {-50}}, {-50, 200, 0, 150}},
        {"marked paid by the user: nothing is due", {"I", 150, 100, 50, 0, {}}, {150, 0, 150, 0}},
    };
    for (const auto& p : przypadki) {
        DB->execSql(
            "INSERT INTO FAKTURY (NR_FAKTURY, ID_KONTRAHENTA, BRUTTO, WPLACONO, POZOSTALO, ZAPLACONA, "
            "DATA_WYST, KURS) VALUES (:NR, 'K', :B, :W, :P, :Z, :D, 1)",
            {{"NR", p.d.nr},
             {"B", p.d.brutto},
             {"W", p.d.wplacono ? QVariant(*p.d.wplacono) : QVariant()},
             {"P", p.d.pozostalo ? QVariant(*p.d.pozostalo) : QVariant()},
             {"Z", p.d.zaplacona},
             {"D", QDate(2024, 3, 5)}});
        int i = 0;
        for (double w : p.d.wplaty)
            DB->execSql("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES (:ID, :NR, :K)",
                        {{"ID", p.d.nr + QString("/KP%1").arg(++i)}, {"NR", p.d.nr}, {"K", w}});
        for (double k : p.d.korekty)
            korekta(p.d.nr + QString("/KOR%1").arg(++i), p.d.nr, 0, 0, k, {});
        const std::optional<Naleznosc> z = NaleznoscFaktury(*DB, p.d.nr);
        const std::optional<Naleznosc> bez = NaleznoscFaktury(*DB, p.d.nr, false);
        ASSERT_TRUE(z && bez) << p.opis;
        EXPECT_NEAR(z->wplacono, p.o.wplaconoKP, 1e-9) << p.opis;
        EXPECT_NEAR(z->pozostalo, p.o.pozostaloKP, 1e-9) << p.opis;
        EXPECT_NEAR(bez->wplacono, p.o.wplacono, 1e-9) << p.opis;
        EXPECT_NEAR(bez->pozostalo, p.o.pozostalo, 1e-9) << p.opis;
        EXPECT_NEAR(z->doZwrotu, p.o.doZwrotu, 1e-9) << p.opis;
        EXPECT_NEAR(bez->doZwrotu, 0, 1e-9) << p.opis << ": without the receipts nothing goes back";
        EXPECT_EQ(CosDoZaplaty(*z), p.o.pozostaloKP > 0) << p.opis;
    }
    // What the amounts alone leave of the invoice marked paid, which its flag follows.
    EXPECT_DOUBLE_EQ(wartosc("SELECT NALEZNOSC FROM V_NALEZNOSCI WHERE NR_DOKUMENTU = 'I'").toDouble(), 50);
    EXPECT_FALSE(NaleznoscFaktury(*DB, "NIEMA"));
}

// A final settlement owes what it asks for (the gross of its stored rows: what its advances left of the
// order) less what was paid with it and by receipts; an advance owes nothing; an invoice of the same number
// comes first.
TEST_F(Widoki, AFinalSettlementOwesWhatItAsksForAndAnAdvanceNothing)
{
    using zaliczkitest::zaliczka;
    const std::vector<zaliczkitest::Linia> zamowienie{{"23", 7389.40, 1699.56}, {"8", 612.40, 48.99}};
    // 9 750,35 ordered; 4 000,00 paid in advance, 5 750,35 left.
    zaliczka(*DB, "Z/1", QDate(2026, 11, 20), zamowienie, 4000);
    zaliczka(*DB, "Z/2", QDate(2026, 12, 10), zamowienie, 0, "Z/1", true);
    EXPECT_FALSE(NaleznoscFaktury(*DB, "Z/1")) << "an advance documents money received";
    std::optional<Naleznosc> n = NaleznoscFaktury(*DB, "Z/2");
    ASSERT_TRUE(n);
    EXPECT_DOUBLE_EQ(n->wplacono, 0);
    EXPECT_NEAR(n->pozostalo, 5750.35, 1e-9);

    // 1 500,00 paid with it: 4 250,35 left. Its header's gross (the whole order) plays no part.
    DB->execSql("UPDATE FAKTURY_ZAL SET WPLACONO = 1500, POZOSTALO = 0 WHERE NR_F_ZAL = 'Z/2'");
    n = NaleznoscFaktury(*DB, "Z/2");
    EXPECT_NEAR(n->wplacono, 1500, 1e-9);
    EXPECT_NEAR(n->pozostalo, 4250.35, 1e-9);

    // A correction of the settlement raising its 8 % line by 37,60 net and 3,01 VAT: 4 250,35 + 40,61,
    // less a receipt of 790,96.
    korekta("ZK/1", "Z/2", 37.60, 3.01, 40.61, {});
    DB->execSql("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('ZKP/1', 'Z/2', 790.96)");
    n = NaleznoscFaktury(*DB, "Z/2");
    ASSERT_TRUE(n);
    EXPECT_NEAR(n->wplacono, 2290.96, 1e-9);
    EXPECT_NEAR(n->pozostalo, 3500, 1e-9);
    n = NaleznoscFaktury(*DB, "Z/2", false);
    EXPECT_NEAR(n->pozostalo, 4290.96, 1e-9);
    // Paid in full with it: nothing is due, a receipt beyond it changes nothing.
    DB->execSql("UPDATE FAKTURY_ZAL SET WPLACONO = 5790.96 WHERE NR_F_ZAL = 'Z/2'");
    n = NaleznoscFaktury(*DB, "Z/2");
    EXPECT_NEAR(n->pozostalo, 0, 1e-9);

    // An advance number that an invoice holds as well (older data) is the invoice's.
    faktura("Z/2", "netto", 1, 10, 2.3, 12.3, {});
    DB->execSql("UPDATE FAKTURY SET POZOSTALO = 12.3, WPLACONO = 0 WHERE NR_FAKTURY = 'Z/2'");
    n = NaleznoscFaktury(*DB, "Z/2", false);
    ASSERT_TRUE(n);
    EXPECT_NEAR(n->pozostalo, 12.3 + 40.61, 1e-9);
    EXPECT_EQ(wartosc("SELECT COUNT(*) FROM V_NALEZNOSCI WHERE NR_DOKUMENTU = 'Z/2'").toInt(), 1);
}

// The lists read złoty at the document's rate, each row converted and rounded to the grosz once: net 81,30
// EUR at 4,2937 is 349,08 zł, tax 18,70 EUR 80,29 zł, the correction's -10,00 and -2,30 EUR -42,94 and -9,88
// zł: 376,55 zł due before the receipts (87,70 EUR converted at once would be 376,56); the receipts' 50,00
// EUR are 214,69 zł, which leaves 161,86 (37,70 EUR at once 161,87). The net after the correction: 306,14 zł.
TEST_F(Widoki, ListsReadWhatIsDueInZlotyAtTheDocumentsRate)
{
    faktura("EUR/1", "netto", 4.2937, 81.30, 18.70, 100, {});
    DB->execSql("UPDATE FAKTURY SET POZOSTALO = 100, WPLACONO = 0, ZAPLACONA = 1");
    DB->execSql("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES ('KP/1', 'EUR/1', 50)");
    korekta("EUR/1/KOR", "EUR/1", -10, -2.3, -12.3, {});
    const QVariantMap w = [&] {
        k7::db::Query Q(DB.get(), "SELECT * FROM V_NALEZNOSCI WHERE NR_DOKUMENTU = 'EUR/1'");
        Q.open();
        QVariantMap m;
        for (int i = 0; i < Q.fieldCount(); ++i)
            m.insert(Q.field(i)->fieldName(), Q.field(i)->value());
        return m;
    }();
    sprawdz(w, {{"POZOSTALO_KP", 37.70},
                {"POZOSTALO_KP_ZL", 161.86},
                {"POZOSTALO", 87.70},
                {"POZOSTALO_ZL", 376.55},
                {"NETTO_ZL", 306.14}});
}

// The paid flag follows what the amounts leave due as the change asks: a receipt that leaves nothing sets it
// and one lowered clears the flag a receipt set; a correction sets or clears a flag the program set; a flag
// ticked or unticked by hand stays; the invoice's own save states it from its amounts; a rebuild leaves it.
TEST_F(Widoki, ThePaidFlagFollowsWhatIsDue)
{
    const QVariant reka;
    const struct
    {
        const char* opis;
        double pozostalo, wplata;
        int zaplacona;
        QVariant zrodlo;
        ZmianaLancucha zmiana;
        int potem;
    } przypadki[] = {
        {"a receipt of all of it", 100, 100, 1, reka, ZmianaLancucha::Wplata, 0},
        {"part of it stays unpaid", 100, 99.99, 1, reka, ZmianaLancucha::Wplata, 1},
        {"a receipt lowered clears the flag it set", 100, 50, 0, ZaplaconaPrzezWplate, ZmianaLancucha::Wplata,
         1},
        {"a receipt lowered under a flag set by hand", 100, 50, 0, reka, ZmianaLancucha::Wplata, 0},
        {"a receipt after the program's flag, still enough", 100, 100, 0, ZaplaconaPrzezProgram,
         ZmianaLancucha::Wplata, 0},
        {"marked paid by the user stays paid", 100, 0, 0, reka, ZmianaLancucha::Korekta, 0},
        {"unticked by the user, a receipt covers it", 100, 100, 1, NiezaplaconaRecznie,
         ZmianaLancucha::Wplata, 1},
        {"unticked by the user, a correction leaves nothing due", 100, 100, 1, NiezaplaconaRecznie,
         ZmianaLancucha::Korekta, 1},
        {"set by a correction, due again", 100, 0, 0, ZaplaconaPrzezProgram, ZmianaLancucha::Korekta, 1},
        {"set by a receipt, a correction raises it", 100, 50, 0, ZaplaconaPrzezWplate,
         ZmianaLancucha::Korekta, 1},
        {"raised but the receipts still cover it", 100, 150, 0, ZaplaconaPrzezProgram,
         ZmianaLancucha::Korekta, 0},
        {"half a grosz left is nothing", 0.004, 0, 1, reka, ZmianaLancucha::Korekta, 0},
        {"the invoice's own save states its amounts", 100, 0, 0, reka, ZmianaLancucha::Zapis, 1},
        {"a rebuild leaves it", 100, 0, 0, ZaplaconaPrzezProgram, ZmianaLancucha::Przebudowa, 0},
    };
    int i = 0;
    for (const auto& p : przypadki) {
        const QString nr = QString("P/%1").arg(++i);
        DB->execSql(
            "INSERT INTO FAKTURY (NR_FAKTURY, BRUTTO, WPLACONO, POZOSTALO, ZAPLACONA, ZAPLACONA_ZRODLO) "
            "VALUES (:NR, :P, 0, :P, :Z, :ZR)",
            {{"NR", nr}, {"P", p.pozostalo}, {"Z", p.zaplacona}, {"ZR", p.zrodlo}});
        DB->execSql("INSERT INTO KP (ID, FAKTURA, KWOTA) VALUES (:ID, :NR, :K)",
                    {{"ID", nr + "/KP"}, {"NR", nr}, {"K", p.wplata}});
        OdnowLancuch(*DB, nr, p.zmiana);
        EXPECT_EQ(wartosc("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = :NR", {{"NR", nr}}).toInt(),
                  p.potem)
            << p.opis;
    }
    OdnowLancuch(*DB, "NIEMA", ZmianaLancucha::Korekta); // no such document: nothing happens
}

// Filling in the rate rows of every stored document in one pass writes for each document with lines the rows
// its own save writes (its rates in the order they first appear, on its basis, in złoty at its rate), in the
// import's transaction as outside one. Lines whose document is not stored, walked between the others, are no
// one's; a document without lines gets none; rows a document has stay unless all are written anew.
TEST_F(Widoki, FillingInEveryDocumentsRateRowsWritesWhatItsSaveWrites)
{
    faktura("F/1", "netto", 1, 160.04, 34.03, 194.07,
            {{1, "23", 100.03, 23.01, 123.04}, {2, "8", 50, 4, 54}, {3, "23", 10.01, 2.30, 12.31}});
    faktura("F/3", "brutto", 4.3, 81.30, 18.70, 100, {{1, "23", 81.30, 18.70, 100}, {2, "zw.", 10, 0, 10}});
    faktura("F/5", "netto", 1, 0, 0, 0, {});
    faktura("Z/1", "netto", 4.3, 200.06, 46.01, 246.07,
            {{2, "23", 100.03, 23.01, 123.04}, {1, "23", 100.03, 23.01, 123.04}}, "ZAKUPOWE", "POZYCJE_ZAK");
    for (const char* nr : {"F/2", "F/4", "F/6"})
        DB->execSql(
            "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, VAT, NETTO, BRUTTO) VALUES (:NR, 1, '23', 1, 1.23)",
            {{"NR", nr}});
    const auto rzedy = [&] {
        QStringList w;
        for (const QVariantList& r : WierszeZapytania(
                 *DB,
                 "SELECT RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT, BRUTTO, NETTO_ZL, KWOTAVAT_ZL, "
                 "BRUTTO_ZL FROM STAWKI_DOKUMENTU ORDER BY RODZINA, NR_DOKUMENTU, LP",
                 {}, 10)) {
            QStringList pola;
            for (int i = 0; i < r.size(); ++i)
                pola << (i < 4 ? r[i].toString().trimmed() : QString::number(r[i].toDouble(), 'f', 4));
            w << pola.join('|');
        }
        return w;
    };
    const QStringList zapisane = rzedy();
    ASSERT_EQ(zapisane.size(), 5) << zapisane.join('\n').toStdString();
    for (const bool transakcja : {false, true}) {
        SCOPED_TRACE(transakcja ? "in a transaction" : "on its own");
        // F/3 keeps a row of its own, the others have none.
        DB->execSql("DELETE FROM STAWKI_DOKUMENTU");
        DB->execSql("INSERT INTO STAWKI_DOKUMENTU (RODZINA, NR_DOKUMENTU, LP, VAT, NETTO, KWOTAVAT, BRUTTO, "
                    "NETTO_ZL, KWOTAVAT_ZL, BRUTTO_ZL) VALUES (0, 'F/3', 1, '5', 1, 1, 1, 1, 1, 1)");
        QStringList wlasne = rzedy();
        for (const QString& r : zapisane)
            if (!r.startsWith(QLatin1String("0|F/3|")))
                wlasne << r;
        wlasne.sort();
        if (transakcja)
            DB->startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        ASSERT_EQ(DB->inNativeTransaction(), transakcja);
        EXPECT_EQ(UzupelnijStawkiDokumentow(*DB), 2);
        QStringList teraz = rzedy();
        teraz.sort();
        EXPECT_EQ(teraz, wlasne);
        EXPECT_EQ(UzupelnijStawkiDokumentow(*DB, true), 3);
        if (transakcja)
            DB->commit();
        EXPECT_EQ(rzedy(), zapisane);
    }
}
