// The document repository on an upgraded database: a document written is read back equal, in every
// family the sales editor saves, with its lines in order; writing over a stored document replaces its
// lines and leaves the counter; values are kept as the columns keep them; a failed write leaves nothing;
// the counter is locked, read and set inside the caller's transaction; in the save's read-committed
// transaction a failed statement rolls back, kept statements serve the next one, and a second workstation
// waiting on the counter goes on once it is committed. An export invoice, stored by its own editor, is read
// with its consignee, weight, terms and its lines' tariff codes and countries. A number that a stored
// correction or note names is not taken by a new document.

#include "test_engine_fixture.h"

#include "common/NumerDokumentu.h"
#include "data/Blokady.h"
#include "data/NumerySprzedazy.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisEdytora.h"
#include "data/ZapisWTransakcji.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Formats.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>

using k7test::FolderZBazami;

namespace {

// A stored document as written: its identity is the database's.
std::optional<Dokument> Tresc(std::optional<Dokument> d)
{
    if (d)
        d->tozsamosc.reset();
    return d;
}

class RepozytoriumTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new FolderZBazami();
        s_db = new k7::db::Connection(s_folder->sciezka(QStringLiteral("db/Kalvento7.fdb")));
        s_db->open();
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        delete s_folder;
    }
    void SetUp() override
    {
        // Corrections too: one left by a test names its document's number, which a later test's new
        // document would then not be given.
        for (const char* t : {"WYST_POZYCJE_KORYG", "KORYG_STAWKI", "FAKTURY_KORYG", "WYST_POZYCJE",
                              "FAKTURY", "WYST_POZYCJE_PROFORMA", "FAKTURY_PROFORMA", "WYST_POZYCJE_ZAL",
                              "FAKTURY_ZAL", "POZYCJE_ZAK", "ZAKUPOWE", "WYST_POZYCJE_EXPO", "FAKTURY_EXPO"})
            s_db->execSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    static k7::db::Connection& db() { return *s_db; }
    int licznik(const char* kolumna)
    {
        return db()
            .selectValue(
                QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = 1").arg(QLatin1String(kolumna)))
            .toInt();
    }

    static inline FolderZBazami* s_folder = nullptr;
    static inline k7::db::Connection* s_db = nullptr;
};

std::vector<PozycjaDokumentu> Linie(int n)
{
    std::vector<PozycjaDokumentu> linie;
    for (int lp = 1; lp <= n; ++lp) {
        PozycjaDokumentu p;
        p.lp = lp;
        p.nazwa = QStringLiteral("Towar żółty nr %1").arg(lp);
        p.ilosc = lp % 7 + 0.5;
        p.vat = lp % 3 ? QStringLiteral("23") : QStringLiteral("8");
        p.jm = QStringLiteral("szt.");
        p.nettoJedn = 10.25;
        p.netto = 10.25 * p.ilosc;
        p.kwotaVat = lp % 3 ? 2.3575 : 0.75; // four decimals, as the column keeps them
        p.brutto = p.netto + p.kwotaVat;
        p.pkwiu = lp % 2 ? QStringLiteral("10.11") : QString();
        p.klasa = QStringLiteral("A");
        if (lp % 4 == 0)
            p.rabatpr = 5;
        linie.push_back(p);
    }
    return linie;
}

Dokument Dokument_(Rodzina rodzina, const QString& numer, int linie)
{
    Dokument d;
    d.rodzina = rodzina;
    NaglowekDokumentu& n = d.naglowek;
    n.numer = numer;
    const bool zakupowa = rodzina == Rodzina::Zakupowa;
    n.numerFakt = zakupowa ? 0 : 7;
    n.rodzaj = zakupowa ? 0 : 2;
    n.idSprzedawcy = QStringLiteral("Firma Łódź");
    n.idKontrahenta = QStringLiteral("Klient Gdańsk");
    n.netto = 1234.5;
    n.vat = 283.94;
    n.brutto = 1518.44;
    n.dataWystawienia = QDate(2025, 3, 5);
    n.dataPlatnosci = QDate(2025, 3, 19);
    n.dataSprzedazy = QDate(2025, 3, 4);
    n.terminPlatnosci = QStringLiteral("14 dni");
    n.formaPlatnosci = QStringLiteral("przelewem");
    n.zamowienie = QStringLiteral("zam. 5/2025");
    n.miesiacSprzedazy = zakupowa ? 0 : 1;
    n.rabat = rodzina == Rodzina::Faktura || rodzina == Rodzina::Proforma ? 3 : 0;
    n.zaplacona = 1;
    n.wplacono = 100;
    n.pozostalo = 1418.44;
    n.miejsceWystawienia = QStringLiteral("Kraków");
    n.waluta = QStringLiteral("zł");
    n.uwagi = QStringLiteral("Uwagi ąęś");
    switch (rodzina) {
    case Rodzina::Faktura:
        n.kurs = 4.2735;
        n.kursZ = QStringLiteral("2025-03-04");
        [[fallthrough]];
    case Rodzina::Zakupowa:
        n.liczOd = QStringLiteral("netto");
        n.zdarzenie = QStringLiteral("Sprzedaż towarów");
        n.kolumna = QStringLiteral("7");
        break;
    case Rodzina::Proforma:
        n.kurs = 1;
        break;
    case Rodzina::Zaliczkowa:
        n.nrPoprzedniej = QStringLiteral("1/ZAL/2025");
        n.koncowa = 1;
        break;
    default:
        break;
    }
    d.pozycje = Linie(linie);
    d.sumy = TabelaDokumentu(d).wiersze;
    return d;
}

} // namespace

TEST_F(RepozytoriumTest, EveryFamilyIsReadBackAsWritten)
{
    struct Przypadek
    {
        Rodzina rodzina;
        const char* licznik;
        int linie;
    };
    // Lines are stored in blocks: many blocks and a part one, whole blocks only, a block and one line.
    const Przypadek przypadki[] = {{Rodzina::Faktura, "AKTUALNY_NUMER", 300},
                                   {Rodzina::Proforma, "NRFAKTURYPR", 32},
                                   {Rodzina::Zaliczkowa, "NRFAKTURYZAL", 17},
                                   {Rodzina::Zakupowa, "NR_ZAK", 1}};
    RepozytoriumDokumentow repo(db());
    EXPECT_EQ(repo.pozycjiWBloku(), 1) << "a local file takes a statement a line";
    repo.ustawPozycjiWBloku(16); // as through a server
    // The advance the final settlement names as its previous member: a final of no stored chain is refused.
    db().execSql(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL) VALUES ('1/ZAL/2025')"));
    std::set<qint64> tozsamosci;
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.licznik);
        const Dokument d = Dokument_(p.rodzina, QStringLiteral("7/03/2025"), p.linie);
        const int przed = licznik(p.licznik);
        repo.Zapisz(d, 1, QLatin1String(p.licznik));
        EXPECT_EQ(licznik(p.licznik), przed + 1) << "a new document raises its counter";
        const std::optional<Dokument> wczytany = repo.Wczytaj(p.rodzina, d.naglowek.numer);
        ASSERT_TRUE(wczytany);
        EXPECT_EQ(wczytany->naglowek, d.naglowek);
        ASSERT_EQ(wczytany->pozycje.size(), d.pozycje.size());
        for (size_t i = 0; i < d.pozycje.size(); ++i)
            EXPECT_EQ(wczytany->pozycje[i], d.pozycje[i]) << "line " << i + 1;
        EXPECT_EQ(wczytany->sumy, d.sumy);
        // The header's identity is the database's: one no other document of any family was given (purchases,
        // which nothing builds on, have none).
        if (p.rodzina != Rodzina::Zakupowa) {
            ASSERT_TRUE(wczytany->tozsamosc);
            EXPECT_TRUE(tozsamosci.insert(*wczytany->tozsamosc).second);
        }
        EXPECT_EQ(Tresc(wczytany), d);
    }
    // The same number in another family is that family's; one family's number is found in the others.
    EXPECT_EQ(repo.TabelaSprzedazyZNumerem(QStringLiteral("7/03/2025")), QStringLiteral("FAKTURY"));
    EXPECT_EQ(repo.TabelaSprzedazyZNumerem(QStringLiteral("7/03/2025"), QStringLiteral("FAKTURY")),
              QStringLiteral("FAKTURY_ZAL"));
    EXPECT_EQ(repo.TabelaSprzedazyZNumerem(QStringLiteral("8/03/2025")), QString());
    EXPECT_FALSE(repo.Wczytaj(Rodzina::Faktura, QStringLiteral("8/03/2025")));
}

TEST(RepozytoriumBloki, LinesGoInBlocksOnlyThroughAServer)
{
    const std::pair<const char*, int> przypadki[] = {
        {"/home/firma/db/Kalvento7.fdb", 1},          {"./db/Kalvento7.fdb", 1},
        {"C:\\Kalvento7\\db\\Kalvento7.fdb", 1},      {"serwer:/srv/k7/Kalvento7.fdb", 16},
        {"127.0.0.1/3051:/srv/k7/Kalvento7.fdb", 16}, {"inet://serwer//srv/k7/Kalvento7.fdb", 16}};
    for (const auto& [baza, blok] : przypadki) {
        k7::db::Connection c{QString::fromUtf8(baza)};
        EXPECT_EQ(RepozytoriumDokumentow(c).pozycjiWBloku(), blok) << baza;
    }
}

TEST_F(RepozytoriumTest, AnExportInvoiceIsReadAsItsEditorStoresIt)
{
    db().execSql(QStringLiteral(
        "INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, ID_ODBIORCY, DATA_WYST, "
        "MIEJSCE_WYST, WAGA, BRUTTO, WALUTA, WARUNKI, DATA_PL, TERMIN_PL, FORMA_PL) VALUES ('3/E/2025', "
        "'Firma Łódź', 'Käufer GmbH', 'Lager Süd', '2025-03-05', 'Kraków', '125 kg', 1234.5, 'EUR', "
        "'DAP Berlin\nIncoterms 2020', '2025-03-19', '14 dni', 'przelewem')"));
    // Stored out of order: read by LP.
    for (int lp : {2, 1})
        db().execSql(
            QStringLiteral("INSERT INTO WYST_POZYCJE_EXPO (NR_F_EXPO, LP, NAZWA, ILOSC, VAT, JM, NETTO, "
                           "NETTO_JEDN, KWOTAVAT, BRUTTO, KODTARYFY, KRAJ) VALUES ('3/E/2025', :LP, :N, 2.5, "
                           "'0', 'kg', 250, 100, 0, 250, :K, :KR)"),
            {{QStringLiteral("LP"), lp},
             {QStringLiteral("N"), QStringLiteral("Śruby %1").arg(lp)},
             {QStringLiteral("K"), QStringLiteral("7318 1%1").arg(lp)},
             {QStringLiteral("KR"), lp == 1 ? QStringLiteral("Polska") : QStringLiteral("Niemcy")}});

    const std::optional<Dokument> d =
        RepozytoriumDokumentow(db()).Wczytaj(Rodzina::Eksportowa, QStringLiteral("3/E/2025"));
    ASSERT_TRUE(d);
    const NaglowekDokumentu& n = d->naglowek;
    EXPECT_EQ(n.numer, "3/E/2025");
    EXPECT_EQ(n.idSprzedawcy, QStringLiteral("Firma Łódź"));
    EXPECT_EQ(n.idKontrahenta, QStringLiteral("Käufer GmbH"));
    EXPECT_EQ(n.idOdbiorcy, QStringLiteral("Lager Süd"));
    EXPECT_EQ(n.dataWystawienia, QDate(2025, 3, 5));
    EXPECT_EQ(n.dataPlatnosci, QDate(2025, 3, 19));
    EXPECT_EQ(n.terminPlatnosci, "14 dni");
    EXPECT_EQ(n.formaPlatnosci, "przelewem");
    EXPECT_EQ(n.miejsceWystawienia, QStringLiteral("Kraków"));
    EXPECT_EQ(n.waga, "125 kg");
    EXPECT_EQ(n.warunki, "DAP Berlin\nIncoterms 2020");
    EXPECT_EQ(n.waluta, "EUR");
    EXPECT_DOUBLE_EQ(n.brutto, 1234.5);
    EXPECT_TRUE(n.bruttoTekst.isEmpty()) << "a stored invoice has no typed total";
    ASSERT_EQ(d->pozycje.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const PozycjaDokumentu& p = d->pozycje[size_t(i)];
        EXPECT_EQ(p.lp, i + 1);
        EXPECT_EQ(p.nazwa, QStringLiteral("Śruby %1").arg(i + 1));
        EXPECT_EQ(p.kodTaryfy, QStringLiteral("7318 1%1").arg(i + 1));
        EXPECT_DOUBLE_EQ(p.ilosc, 2.5);
        EXPECT_DOUBLE_EQ(p.nettoJedn, 100);
        EXPECT_DOUBLE_EQ(p.brutto, 250);
    }
    EXPECT_EQ(d->pozycje[0].kraj, "Polska");
    EXPECT_EQ(d->pozycje[1].kraj, "Niemcy");
    // No rate of exchange stored: the złoty figures are the currency's.
    EXPECT_EQ(d->sumy, (std::vector<SumaStawki>{{QStringLiteral("0"), 500, 0, 500, 500, 0, 500}}));
    EXPECT_FALSE(RepozytoriumDokumentow(db()).Wczytaj(Rodzina::Eksportowa, QStringLiteral("4/E/2025")));
}

TEST_F(RepozytoriumTest, ThePartiesAndWhetherTheNumberIsStoredAreReadTogether)
{
    db().execSql(QStringLiteral("UPDATE OR INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ID_NUMERACJI) VALUES ('S1', "
                                "'Firma', 1) MATCHING (IDENT)"));
    db().execSql(QStringLiteral(
        "UPDATE OR INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES ('K1', 'Klient') MATCHING (IDENT)"));
    RepozytoriumDokumentow repo(db());
    repo.Zapisz(Dokument_(Rodzina::Faktura, QStringLiteral("7/03/2025"), 1));
    struct Przypadek
    {
        const char* kontrahent;
        Rodzina rodzina;
        const char* numer;
        bool zapisany;
    };
    const Przypadek przypadki[] = {{"K1", Rodzina::Faktura, "7/03/2025", true},
                                   {"K1", Rodzina::Faktura, "8/03/2025", false},
                                   {"K1", Rodzina::Proforma, "7/03/2025", false},
                                   {"NIKT", Rodzina::Faktura, "7/03/2025", true}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.numer);
        const auto s = repo.ZnajdzStrony(QStringLiteral("S1"), QLatin1String(p.kontrahent), p.rodzina,
                                         QLatin1String(p.numer));
        ASSERT_TRUE(s.sprzedawca);
        EXPECT_EQ(s.sprzedawca->idNumeracji.toInt(), 1);
        EXPECT_EQ(bool(s.kontrahent), QLatin1String(p.kontrahent) == QLatin1String("K1"));
        EXPECT_TRUE(s.jestNumeracja);
        EXPECT_EQ(s.numerZapisany, std::optional<bool>(p.zapisany));
    }
    // No seller: nothing is found, and the number is not asked for.
    const auto brak = repo.ZnajdzStrony(QStringLiteral("NIKT"), QStringLiteral("K1"), Rodzina::Faktura,
                                        QStringLiteral("7/03/2025"));
    EXPECT_FALSE(brak.sprzedawca);
    EXPECT_FALSE(brak.numerZapisany);
    EXPECT_FALSE(repo.ZnajdzStrony(QStringLiteral("S1"), QStringLiteral("K1")).numerZapisany);
}

TEST_F(RepozytoriumTest, WritingOverAStoredDocumentReplacesItsLinesAndKeepsTheCounter)
{
    RepozytoriumDokumentow repo(db());
    Dokument d = Dokument_(Rodzina::Faktura, QStringLiteral("1/03/2025"), 40);
    repo.Zapisz(d, 1, QStringLiteral("AKTUALNY_NUMER"));
    const int po = licznik("AKTUALNY_NUMER");
    d.pozycje.resize(5);
    d.pozycje[4].nazwa = QStringLiteral("Zmieniona");
    d.naglowek.uwagi = QStringLiteral("druga wersja");
    d.sumy = TabelaDokumentu(d).wiersze;
    repo.Zapisz(d, 1, QStringLiteral("AKTUALNY_NUMER"));
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), po);
    EXPECT_EQ(Tresc(repo.Wczytaj(Rodzina::Faktura, d.naglowek.numer)), d);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 1);
}

// Through a server a document's stored lines go with its first block of lines, its rates in one block and
// the stock of three goods or more in blocks: a document written over keeps only its new lines and rates, the
// stock changes each goods once, in the order of their keys, and a goods that is not there is left out, as
// by one statement each on a local database.
TEST_F(RepozytoriumTest, BlocksWriteTheSameRowsAsOneStatementEach)
{
    using Izolacja = k7::db::Connection::Isolation;
    for (const int blok : {1, 2, 16}) {
        SCOPED_TRACE(blok);
        db().execSql(QStringLiteral("DELETE FROM STAWKI_DOKUMENTU"));
        db().execSql(QStringLiteral("DELETE FROM TOWARY WHERE IDENT STARTING WITH 'MAG-'"));
        for (const char* t : {"MAG-A", "MAG-B", "MAG-C"})
            db().execSql(QStringLiteral("INSERT INTO TOWARY (IDENT, NAZWA, MAGAZYN) VALUES (:I, :I, 10)"),
                         {{QStringLiteral("I"), QLatin1String(t)}});
        RepozytoriumDokumentow repo(db());
        repo.ustawPozycjiWBloku(blok);
        // The rates stored are the document's, numbered in turn (in blocks they go with the last lines).
        const auto stawkiJak = [&](const Dokument& d) {
            const std::vector<QVariantList> stawki = WierszeZapytania(
                db(),
                QStringLiteral("SELECT LP, VAT, NETTO, KWOTAVAT, BRUTTO FROM STAWKI_DOKUMENTU WHERE "
                               "NR_DOKUMENTU = ? ORDER BY LP"),
                {d.naglowek.numer}, 5);
            const std::vector<SumaStawki> sumy = TabelaDokumentu(d).wiersze;
            ASSERT_EQ(stawki.size(), sumy.size());
            for (std::size_t i = 0; i < sumy.size(); ++i) {
                EXPECT_EQ(stawki[i][0].toInt(), int(i) + 1);
                EXPECT_EQ(stawki[i][1].toString(), sumy[i].stawka);
                EXPECT_DOUBLE_EQ(stawki[i][2].toDouble(), sumy[i].netto);
                EXPECT_DOUBLE_EQ(stawki[i][3].toDouble(), sumy[i].vat);
                EXPECT_DOUBLE_EQ(stawki[i][4].toDouble(), sumy[i].brutto);
            }
        };
        Dokument d = Dokument_(Rodzina::Faktura, QStringLiteral("5/03/2025"), 40);
        repo.Zapisz(d, 1, QStringLiteral("AKTUALNY_NUMER"));
        ASSERT_EQ(TabelaDokumentu(d).wiersze.size(), 2u);
        stawkiJak(d);
        // Written over with fewer lines, every one at 23 %.
        d.pozycje.resize(3);
        for (PozycjaDokumentu& p : d.pozycje)
            p.vat = QStringLiteral("23");
        d.sumy = TabelaDokumentu(d).wiersze;
        repo.Zapisz(d, 1, QStringLiteral("AKTUALNY_NUMER"));
        EXPECT_EQ(Tresc(repo.Wczytaj(Rodzina::Faktura, d.naglowek.numer)), d);
        EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")).toInt(), 3);
        ASSERT_EQ(d.sumy.size(), 1u);
        stawkiJak(d);

        // Two lines of one goods, a goods not in the table, a line without a quantity.
        std::vector<PozycjaDokumentu> linie(6);
        const std::pair<const char*, double> towary[] = {{"MAG-C", 1.5},  {"MAG-A", 2}, {"MAG-X", 1},
                                                         {"MAG-B", 0.25}, {"MAG-C", 1}, {"MAG-B", 0}};
        for (size_t i = 0; i < linie.size(); ++i) {
            linie[i].idTowaru = QLatin1String(towary[i].first);
            linie[i].ilosc = towary[i].second;
        }
        k7::db::TransactionGuard t(db(), k7::db::TransactionGuard::Nesting::Refuse, Izolacja::ReadCommitted);
        const QHash<QString, double> stany = repo.ZmienMagazyn(linie, -1);
        t.commit();
        const QHash<QString, double> oczekiwane{{"MAG-A", 8}, {"MAG-B", 9.75}, {"MAG-C", 7.5}};
        EXPECT_EQ(stany, oczekiwane);
        for (auto it = oczekiwane.begin(); it != oczekiwane.end(); ++it)
            EXPECT_DOUBLE_EQ(db().selectValue(QStringLiteral("SELECT MAGAZYN FROM TOWARY WHERE IDENT = :I"),
                                              {{QStringLiteral("I"), it.key()}})
                                 .toDouble(),
                             it.value())
                << qPrintable(it.key());
        EXPECT_EQ(
            db().selectValue(QStringLiteral("SELECT COUNT(*) FROM TOWARY WHERE IDENT = 'MAG-X'")).toInt(), 0);
    }
}

// A correction and a note left naming a number whose invoice is gone: a new document of any sales family may
// not take that number (the refusal names both), and nothing of it is written; once nothing names it, it can.
TEST_F(RepozytoriumTest, ANewDocumentMayNotTakeANumberAStoredDocumentNames)
{
    const QString numer = QStringLiteral("9/09/2025");
    db().execSql(
        QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY) VALUES ('1/KOR/2025', :NR)"),
        {{QStringLiteral("NR"), numer}});
    db().execSql(QStringLiteral("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY) VALUES ('1/N/2025', :NR)"),
                 {{QStringLiteral("NR"), numer}});
    RepozytoriumDokumentow repo(db());
    for (Rodzina r : {Rodzina::Faktura, Rodzina::Proforma}) {
        try {
            repo.Zapisz(Dokument_(r, numer, 3), 1, QStringLiteral("AKTUALNY_NUMER"));
            ADD_FAILURE() << "stored under a number a correction names";
        } catch (const OdmowaZapisu& e) {
            const QString tekst = QString::fromUtf8(e.what());
            EXPECT_TRUE(tekst.contains(numer)) << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(QStringLiteral("korekta 1/KOR/2025"))) << tekst.toStdString();
            EXPECT_TRUE(tekst.contains(QStringLiteral("nota 1/N/2025"))) << tekst.toStdString();
        }
    }
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 0);
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY_PROFORMA")).toInt(), 0);
    // A number one character longer is named by nothing.
    repo.Zapisz(Dokument_(Rodzina::Faktura, numer + QStringLiteral("A"), 3), 1,
                QStringLiteral("AKTUALNY_NUMER"));
    db().execSql(QStringLiteral("DELETE FROM FAKTURY_KORYG"));
    db().execSql(QStringLiteral("DELETE FROM FAKTURY_NOTY"));
    repo.Zapisz(Dokument_(Rodzina::Faktura, numer, 3), 1, QStringLiteral("AKTUALNY_NUMER"));
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 2);
}

// The sales tables' check counts the documents naming the number too; the header's insert takes that count
// only from the same save's context and for the same number, and counts again otherwise.
TEST_F(RepozytoriumTest, TheNamingCountOfTheSalesCheckServesOnlyItsOwnSaveAndNumber)
{
    const QString numer = QStringLiteral("11/09/2025");
    RepozytoriumDokumentow repo(db());
    const auto wstaw = [&](const QString& sprawdzony, const QString& wstawiany) {
        k7::db::TransactionGuard t(db(), k7::db::TransactionGuard::Nesting::Refuse,
                                   k7::db::Connection::Isolation::ReadCommitted);
        KontekstZapisu k;
        EXPECT_EQ(repo.TabelaSprzedazyZNumerem(sprawdzony, QString(), &k), QString());
        repo.DopiszNaglowek(Dokument_(Rodzina::Faktura, wstawiany, 0), &k);
        t.commit();
    };
    const auto odmowa = [&](const std::function<void()>& zapis) {
        try {
            zapis();
            ADD_FAILURE() << "stored under a number a correction names";
        } catch (const OdmowaZapisu& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("korekta 1/KOR/2025")))
                << e.what();
        }
    };
    // Found free in one transaction, named by a correction before the next: the next one counts again.
    {
        k7::db::TransactionGuard t(db(), k7::db::TransactionGuard::Nesting::Refuse,
                                   k7::db::Connection::Isolation::ReadCommitted);
        EXPECT_EQ(repo.TabelaSprzedazyZNumerem(numer), QString());
        t.rollback();
    }
    db().execSql(
        QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY) VALUES ('1/KOR/2025', :NR)"),
        {{QStringLiteral("NR"), numer}});
    odmowa([&] { repo.Zapisz(Dokument_(Rodzina::Faktura, numer, 0)); });
    // Named when checked, in the same transaction: refused.
    odmowa([&] { wstaw(numer, numer); });
    // A free number checked, another inserted: that one is counted.
    odmowa([&] { wstaw(QStringLiteral("12/09/2025"), numer); });
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 0);
    // Checked free and inserted in one transaction: stored.
    wstaw(QStringLiteral("12/09/2025"), QStringLiteral("12/09/2025"));
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM FAKTURY")).toInt(), 1);
    db().execSql(QStringLiteral("DELETE FROM FAKTURY_KORYG"));
}

// The counter's raise checks the proposed number in the same round trip: the sales check then takes those
// counts (its own table left out, the naming count kept for the header's insert), in that save's context
// and for that number only; any other number, or a later save, is counted again.
TEST_F(RepozytoriumTest, TheCountersRaiseChecksTheProposedNumberForItsOwnSaveOnly)
{
    using Izolacja = k7::db::Connection::Isolation;
    const QString proforma = QStringLiteral("21/09/2025"), nazwany = QStringLiteral("22/09/2025"),
                  wolny = QStringLiteral("23/09/2025");
    db().execSql(QStringLiteral("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA) VALUES (:NR)"),
                 {{QStringLiteral("NR"), proforma}});
    db().execSql(
        QStringLiteral("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY) VALUES ('2/KOR/2025', :NR)"),
        {{QStringLiteral("NR"), nazwany}});
    const int przed = licznik("AKTUALNY_NUMER");
    RepozytoriumDokumentow repo(db());
    const auto poBlokadzie = [&](const QString& sprawdzony,
                                 const std::function<void(KontekstZapisu&)>& dalej) {
        k7::db::TransactionGuard t(db(), k7::db::TransactionGuard::Nesting::Refuse, Izolacja::ReadCommitted);
        repo.PrzygotujZapis({.rodzina = Rodzina::Faktura,
                             .licznik = QStringLiteral("AKTUALNY_NUMER"),
                             .podnies = true,
                             .nowy = true});
        KontekstZapisu k;
        EXPECT_EQ(repo.ZablokujIPodniesLicznik(1, QStringLiteral("AKTUALNY_NUMER"), sprawdzony, &k), przed);
        EXPECT_EQ(repo.ZablokujIPodniesLicznik(-7, QStringLiteral("AKTUALNY_NUMER"), sprawdzony, &k), -1);
        EXPECT_EQ(repo.ZablokujIPodniesLicznik(1, QStringLiteral("AKTUALNY_NUMER"), sprawdzony, &k),
                  przed + 1);
        dalej(k);
        t.rollback();
    };
    poBlokadzie(proforma, [&](KontekstZapisu& k) {
        EXPECT_EQ(repo.TabelaSprzedazyZNumerem(proforma, QStringLiteral("FAKTURY"), &k),
                  QStringLiteral("FAKTURY_PROFORMA"));
    });
    poBlokadzie(proforma, [&](KontekstZapisu& k) {
        EXPECT_EQ(repo.TabelaSprzedazyZNumerem(proforma, QStringLiteral("FAKTURY_PROFORMA"), &k), QString());
    });
    // Another number than the one the lock checked is counted.
    poBlokadzie(wolny, [&](KontekstZapisu& k) {
        EXPECT_EQ(repo.TabelaSprzedazyZNumerem(proforma, QStringLiteral("FAKTURY"), &k),
                  QStringLiteral("FAKTURY_PROFORMA"));
    });
    // Named by a correction when the lock checked it: the header's insert refuses it.
    poBlokadzie(nazwany, [&](KontekstZapisu& k) {
        EXPECT_EQ(repo.TabelaSprzedazyZNumerem(nazwany, QStringLiteral("FAKTURY"), &k), QString());
        EXPECT_THROW(repo.DopiszNaglowek(Dokument_(Rodzina::Faktura, nazwany, 0), &k), OdmowaZapisu);
    });
    // Free when the lock checked it, taken by a proforma before the next transaction: that one counts again.
    poBlokadzie(wolny, [](KontekstZapisu&) {});
    db().execSql(QStringLiteral("INSERT INTO FAKTURY_PROFORMA (NR_F_PROFORMA) VALUES (:NR)"),
                 {{QStringLiteral("NR"), wolny}});
    {
        k7::db::TransactionGuard t(db(), k7::db::TransactionGuard::Nesting::Refuse, Izolacja::ReadCommitted);
        EXPECT_EQ(repo.TabelaSprzedazyZNumerem(wolny, QStringLiteral("FAKTURY")),
                  QStringLiteral("FAKTURY_PROFORMA"));
        t.rollback();
    }
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), przed);
    db().execSql(QStringLiteral("DELETE FROM FAKTURY_KORYG"));
}

// A new advance that starts a chain has nothing after it. One joining a chain ahead of the chain's final
// settlement would change what the final states: it is refused, and nothing of it is stored.
TEST_F(RepozytoriumTest, ANewAdvanceJoiningASettledChainAheadOfItsFinalIsRefused)
{
    for (const auto& [nr, pod, koncowa, dzien] :
         {std::tuple{"1/ZAL/2025", "", 0, 1}, std::tuple{"3/ZAL/2025", "1/ZAL/2025", 1, 30}})
        db().execSql(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL, NR_POD, KONCOWA, DATA_WYST, KURS, "
                                    "WPLACONO) VALUES (:NR, NULLIF(:POD, ''), :K, :D, 1, 100)"),
                     {{QStringLiteral("NR"), QString::fromLatin1(nr)},
                      {QStringLiteral("POD"), QString::fromLatin1(pod)},
                      {QStringLiteral("K"), koncowa},
                      {QStringLiteral("D"), QDate(2025, 3, dzien)}});
    RepozytoriumDokumentow repo(db());
    Dokument d = Dokument_(Rodzina::Zaliczkowa, QStringLiteral("2/ZAL/2025"), 3);
    d.naglowek.koncowa = 0;
    EXPECT_THROW(repo.Zapisz(d), OdmowaZapisu);
    const auto wiersze = [&](const char* tabela) {
        return db()
            .selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NR_F_ZAL = '2/ZAL/2025'")
                             .arg(QLatin1String(tabela)))
            .toInt();
    };
    EXPECT_EQ(wiersze("FAKTURY_ZAL"), 0);
    EXPECT_EQ(wiersze("WYST_POZYCJE_ZAL"), 0);
    d.naglowek.nrPoprzedniej.clear();
    repo.Zapisz(d);
    EXPECT_EQ(wiersze("FAKTURY_ZAL"), 1);
    EXPECT_EQ(wiersze("WYST_POZYCJE_ZAL"), 3);
}

// A new advance or final settlement naming a previous advance that is not stored (deleted on another desk
// before the save) is refused naming it, and nothing of it is stored; one naming a stored advance goes in.
TEST_F(RepozytoriumTest, AnAdvanceOrFinalNamingAPreviousAdvanceThatIsGoneIsRefused)
{
    RepozytoriumDokumentow repo(db());
    for (const int koncowa : {0, 1}) {
        SCOPED_TRACE(koncowa ? "final settlement" : "advance");
        SetUp();
        Dokument d = Dokument_(Rodzina::Zaliczkowa, QStringLiteral("2/ZAL/2025"), 2);
        d.naglowek.koncowa = koncowa;
        try {
            repo.Zapisz(d);
            ADD_FAILURE() << "stored for a previous advance that is gone";
        } catch (const OdmowaZapisu& o) {
            EXPECT_EQ(o.tekst,
                      QStringLiteral("Faktura zaliczkowa 1/ZAL/2025 już nie istnieje: została w "
                                     "międzyczasie usunięta na innym stanowisku.\nNie zapisano: faktura "
                                     "2/ZAL/2025."));
        }
        EXPECT_FALSE(repo.Istnieje(Rodzina::Zaliczkowa, d.naglowek.numer));
        EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE_ZAL")).toInt(), 0);
        db().execSql(QStringLiteral("INSERT INTO FAKTURY_ZAL (NR_F_ZAL) VALUES ('1/ZAL/2025')"));
        repo.Zapisz(d);
        EXPECT_TRUE(repo.Istnieje(Rodzina::Zaliczkowa, d.naglowek.numer));
    }
}

TEST_F(RepozytoriumTest, ValuesAreKeptAsTheColumnsKeepThem)
{
    RepozytoriumDokumentow repo(db());
    Dokument d = Dokument_(Rodzina::Faktura, QStringLiteral("2/03/2025"), 1);
    d.naglowek.zdarzenie = QString(60, QLatin1Char('x')); // ZDARZENIE VARCHAR(50)
    d.naglowek.netto = 1.00005;                           // NUMERIC(18, 4)
    d.naglowek.kurs.reset();
    repo.Zapisz(d);
    const auto w = repo.Wczytaj(Rodzina::Faktura, d.naglowek.numer);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->naglowek.zdarzenie, QString(50, QLatin1Char('x')));
    EXPECT_DOUBLE_EQ(w->naglowek.netto, 1.0001);
    EXPECT_FALSE(w->naglowek.kurs) << "no rate is stored as null";
    EXPECT_FALSE(w->naglowek.spWysylki);
}

TEST_F(RepozytoriumTest, AFailedWriteLeavesNothing)
{
    RepozytoriumDokumentow repo(db());
    Dokument d = Dokument_(Rodzina::Faktura, QStringLiteral("3/03/2025"), 3);
    d.pozycje[2].lp = 1; // the key of the lines repeats
    const int przed = licznik("AKTUALNY_NUMER");
    EXPECT_THROW(repo.Zapisz(d, 1, QStringLiteral("AKTUALNY_NUMER")), std::exception);
    EXPECT_FALSE(repo.Istnieje(Rodzina::Faktura, d.naglowek.numer));
    EXPECT_EQ(db().selectValue(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE")).toInt(), 0);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), przed);
    EXPECT_THROW(repo.PodniesLicznik(1, QStringLiteral("AKTUALNY_NUMER; DELETE")), std::invalid_argument);
}

// The counter is locked and read, then set, by one kept statement in the save's transaction: a missing
// numbering row reads as -1, and a rollback leaves the counter as it was.
TEST_F(RepozytoriumTest, TheCounterIsLockedReadAndSetInTheTransaction)
{
    RepozytoriumDokumentow repo(db());
    db().execSql(
        QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 41, NR_ZAK = 5 WHERE ID_NUMERACJI = 1"));
    {
        k7::db::TransactionGuard t(db());
        repo.PrzygotujZapis({.rodzina = Rodzina::Faktura, .licznik = QStringLiteral("AKTUALNY_NUMER")});
        EXPECT_EQ(repo.ZablokujLicznik(1, QStringLiteral("AKTUALNY_NUMER")), 41);
        EXPECT_EQ(repo.ZablokujLicznik(-7, QStringLiteral("AKTUALNY_NUMER")), -1);
        repo.UstawLicznik(1, QStringLiteral("AKTUALNY_NUMER"), 42);
        EXPECT_EQ(repo.ZablokujLicznik(1, QStringLiteral("AKTUALNY_NUMER")), 42);
        EXPECT_EQ(repo.ZablokujLicznik(1, QStringLiteral("NR_ZAK")), 5) << "another counter is untouched";
        t.rollback();
    }
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 41);
    // Locked by its raise: the value before it comes back, the raise holds in the transaction only.
    {
        k7::db::TransactionGuard t(db());
        repo.PrzygotujZapis(
            {.rodzina = Rodzina::Faktura, .licznik = QStringLiteral("AKTUALNY_NUMER"), .podnies = true});
        EXPECT_EQ(repo.ZablokujIPodniesLicznik(1, QStringLiteral("AKTUALNY_NUMER")), 41);
        EXPECT_EQ(repo.ZablokujIPodniesLicznik(-7, QStringLiteral("AKTUALNY_NUMER")), -1);
        EXPECT_EQ(repo.ZablokujLicznik(1, QStringLiteral("AKTUALNY_NUMER")), 42);
        db().execSql(QStringLiteral("UPDATE NUMERACJE SET NR_ZAK = NULL WHERE ID_NUMERACJI = 1"));
        EXPECT_EQ(repo.ZablokujIPodniesLicznik(1, QStringLiteral("NR_ZAK")), 0) << "a counter never set";
        EXPECT_EQ(repo.ZablokujLicznik(1, QStringLiteral("NR_ZAK")), 1);
        t.rollback();
    }
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 41);
    EXPECT_EQ(licznik("NR_ZAK"), 5);
    {
        k7::db::TransactionGuard t(db());
        repo.UstawLicznik(1, QStringLiteral("AKTUALNY_NUMER"), 43);
        t.commit();
    }
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 43);
    EXPECT_EQ(licznik("NR_ZAK"), 5);
}

// The one lock order, held at run time: in a transaction that has taken header rows, the numbering row is
// refused as a fault of the program before anything is taken; the next transaction starts afresh, and a
// call taking both takes them in order.
TEST_F(RepozytoriumTest, TheNumberingRowIsNeverTakenAfterHeaderRowsInOneTransaction)
{
    db().execSql(
        QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, DATA_WYST) VALUES ('1/2024', '2024-05-02')"));
    const Blokady numeracja{.idNumeracji = 1, .licznik = QStringLiteral("AKTUALNY_NUMER")};
    const Blokady naglowek{.naglowki = {{Rodzina::Faktura, QStringLiteral("1/2024")}}};
    const Blokady oba{.idNumeracji = 1,
                      .licznik = QStringLiteral("AKTUALNY_NUMER"),
                      .naglowki = {{Rodzina::Faktura, QStringLiteral("1/2024")}}};
    {
        k7::db::TransactionGuard t(db());
        EXPECT_GE(Zablokuj(db(), numeracja).licznik, 0);
        EXPECT_TRUE(Zablokuj(db(), naglowek).trzyma(Rodzina::Faktura, QStringLiteral("1/2024")));
        EXPECT_TRUE(Zablokuj(db(), naglowek).trzyma(Rodzina::Faktura, QStringLiteral("1/2024")))
            << "headers learnt later may still be taken";
        EXPECT_THROW(Zablokuj(db(), numeracja), std::logic_error);
        EXPECT_THROW(Zablokuj(db(), oba), std::logic_error);
        t.rollback();
    }
    {
        k7::db::TransactionGuard t(db());
        const Zablokowane z = Zablokuj(db(), oba);
        EXPECT_GE(z.licznik, 0);
        EXPECT_TRUE(z.trzyma(Rodzina::Faktura, QStringLiteral("1/2024")));
        t.rollback();
    }
    // A command that breaks the order fails whole: nothing of it is written.
    EXPECT_THROW(ZapiszWTransakcji(db(),
                                   [&] {
                                       Zablokuj(db(), naglowek);
                                       db().execSql(QStringLiteral(
                                           "UPDATE FAKTURY SET UWAGI = 'x' WHERE NR_FAKTURY = '1/2024'"));
                                       Zablokuj(db(), numeracja);
                                   }),
                 std::logic_error);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(
        db().selectValue(QStringLiteral("SELECT UWAGI FROM FAKTURY WHERE NR_FAKTURY = '1/2024'")).isNull());
}

// The save's read-committed transaction: a statement that fails is undone with its transaction, and the
// statements kept for the connection serve the next transaction (prepared once, not tied to the first).
TEST_F(RepozytoriumTest, AFailedStatementRollsBackAndTheKeptStatementsServeTheNextTransaction)
{
    using Izolacja = k7::db::Connection::Isolation;
    RepozytoriumDokumentow repo(db());
    const Dokument d = Dokument_(Rodzina::Faktura, QStringLiteral("5/03/2025"), 2);
    const int przed = licznik("AKTUALNY_NUMER");
    {
        k7::db::TransactionGuard t(db(), k7::db::TransactionGuard::Nesting::Refuse, Izolacja::ReadCommitted);
        ASSERT_TRUE(db().inNativeTransaction());
        EXPECT_EQ(repo.ZablokujLicznik(1, QStringLiteral("AKTUALNY_NUMER")), przed);
        repo.UstawLicznik(1, QStringLiteral("AKTUALNY_NUMER"), przed + 1);
        repo.DopiszNaglowek(d);
        EXPECT_THROW(repo.DopiszNaglowek(d), k7::EDatabaseError) << "the same number twice";
        // The driver's statements would write outside this transaction: refused.
        EXPECT_THROW(db().cachedStatement(QStringLiteral("DELETE FROM FAKTURY")), k7::EDatabaseError);
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(repo.Istnieje(Rodzina::Faktura, d.naglowek.numer));
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), przed);

    repo.Zapisz(d, 1, QStringLiteral("AKTUALNY_NUMER"));
    const std::optional<Dokument> zapisany = repo.Wczytaj(Rodzina::Faktura, d.naglowek.numer);
    ASSERT_TRUE(zapisany);
    EXPECT_EQ(zapisany->pozycje.size(), 2u);
    EXPECT_EQ(zapisany->naglowek.dataWystawienia, d.naglowek.dataWystawienia);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), przed + 1);
}

// Two workstations lock the same counter: the second waits for the first's commit and then goes on with
// the counter as the first committed it, instead of failing with an update conflict.
TEST_F(RepozytoriumTest, ASaveWaitingForTheCounterGoesOnWithTheCommittedValue)
{
    using Izolacja = k7::db::Connection::Isolation;
    db().execSql(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 10 WHERE ID_NUMERACJI = 1"));
    RepozytoriumDokumentow repo(db());
    k7::db::TransactionGuard t(db(), k7::db::TransactionGuard::Nesting::Refuse, Izolacja::ReadCommitted);
    ASSERT_EQ(repo.ZablokujLicznik(1, QStringLiteral("AKTUALNY_NUMER")), 10);

    std::atomic<bool> zablokowany{false};
    std::atomic<int> odczytany{-2};
    std::string blad;
    std::thread drugie([&] {
        try {
            k7::db::Connection inne(db().database());
            inne.open();
            RepozytoriumDokumentow r(inne);
            k7::db::TransactionGuard u(inne, k7::db::TransactionGuard::Nesting::Refuse,
                                       Izolacja::ReadCommitted);
            zablokowany = true;
            const int v = r.ZablokujLicznik(1, QStringLiteral("AKTUALNY_NUMER"));
            r.UstawLicznik(1, QStringLiteral("AKTUALNY_NUMER"), v + 1);
            u.commit();
            odczytany = v;
        } catch (const std::exception& e) {
            blad = e.what();
        }
    });
    while (!zablokowany)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(odczytany, -2) << "the second workstation waits while the first holds the counter";
    repo.UstawLicznik(1, QStringLiteral("AKTUALNY_NUMER"), 11);
    t.commit();
    drugie.join();
    EXPECT_EQ(blad, "");
    EXPECT_EQ(odczytany, 11);
    EXPECT_EQ(licznik("AKTUALNY_NUMER"), 12);
}

// An export invoice of one line as its editor hands it to the one save, and its numbering.
Dokument Eksportowa(const QString& numer, const QString& waga)
{
    Dokument d;
    d.rodzina = Rodzina::Eksportowa;
    d.naglowek.numer = numer;
    d.naglowek.idSprzedawcy = QStringLiteral("Firma");
    d.naglowek.idKontrahenta = QStringLiteral("Käufer GmbH");
    d.naglowek.dataWystawienia = QDate(2025, 3, 5);
    d.naglowek.dataPlatnosci = QDate(2025, 3, 19);
    d.naglowek.waga = waga;
    PozycjaDokumentu p;
    p.lp = 1;
    p.nazwa = QStringLiteral("Śruby ") + waga;
    p.ilosc = 1;
    d.pozycje = {p};
    return d;
}

// A new document of the export editor's numbering (or another counter of it, with its suffix), proposed
// from the counter `widziany`.
ZapisEdytora ZapisEksportu(const Dokument& d, int widziany,
                           const QString& licznik = QStringLiteral("NRFAKTURYEXPO"),
                           const QString& sufiks = QString())
{
    ZapisEdytora z;
    z.dokument = d;
    z.idNumeracji = 1;
    z.licznik = licznik;
    z.licznikInnejRodziny = std::pair{licznik, sufiks};
    z.format = QStringLiteral("#N/#MM/#YYYY");
    z.data = QDate(2025, 3, 5);
    z.widziane.insert(licznik, widziany);
    return z;
}

// The one save of a new document with nothing more settled: no counter, no question asked.
WynikZapisuEdytora ZapiszNowy(k7::db::Connection& db, const Dokument& d)
{
    ZapisEdytora z;
    z.dokument = d;
    return ZapiszDokumentEdytora(db, z);
}

// Another workstation's transaction holds the numbering row (a save running there, or a desk that stalled
// in one): a save waits the connection's lock timeout, once, and is refused in Polish with nothing
// written; once the row is free it goes through.
TEST_F(RepozytoriumTest, ASaveWaitsOnlyTheLockTimeoutForAnotherDesksTransaction)
{
    using Izolacja = k7::db::Connection::Isolation;
    for (const char* t : {"WYST_POZYCJE_KORYG", "FAKTURY_KORYG"})
        db().execSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    db().execSql(QStringLiteral("UPDATE NUMERACJE SET NRFAKTURYEXPO = 4, NRFAKTURYKOR = 2, FORMAT = "
                                "'#N/#MM/#YYYY' WHERE ID_NUMERACJI = 1"));
    db().setLockTimeout(1);
    struct Przypadek
    {
        Rodzina rodzina;
        const char* licznik;
        const char* numer;
        const char* sufiks;
    };
    const Przypadek przypadki[] = {{Rodzina::Eksportowa, "NRFAKTURYEXPO", "4/03/2025", ""},
                                   {Rodzina::Korygujaca, "NRFAKTURYKOR", "2/03/2025/KOR", "/KOR"}};
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.licznik);
        Dokument d = Eksportowa(QLatin1String(p.numer), QStringLiteral("10 kg"));
        d.rodzina = p.rodzina;
        if (p.rodzina == Rodzina::Korygujaca)
            d.naglowek.nrKorygowanej =
                QStringLiteral("4/03/2025"); // the export invoice the first case stored
        const ZapisEdytora z =
            ZapisEksportu(d, licznik(p.licznik), QLatin1String(p.licznik), QLatin1String(p.sufiks));
        const int przed = licznik(p.licznik);

        k7::db::Connection inne(db().database());
        inne.open();
        inne.startTransaction(Izolacja::ReadCommitted);
        ASSERT_EQ(RepozytoriumDokumentow(inne).ZablokujLicznik(1, QLatin1String(p.licznik)), przed);

        RepozytoriumDokumentow repo(db());
        QElapsedTimer czas;
        czas.start();
        const WynikZapisuEdytora w = ZapiszDokumentEdytora(db(), z);
        EXPECT_FALSE(w.zapisany) << "saved while another transaction holds the numbering row";
        EXPECT_EQ(w.odmowa,
                  "Inne stanowisko zapisuje w tej chwili dokumenty i nie zakończyło zapisu w ciągu 1 s. "
                  "Dokument nie został zapisany i pozostaje w edytorze; spróbuj zapisać go ponownie za "
                  "chwilę.");
        EXPECT_GE(czas.elapsed(), 500) << "it waited for the other desk";
        EXPECT_LT(czas.elapsed(), 6000) << "once, not once a try";
        EXPECT_FALSE(db().inTransaction());
        EXPECT_FALSE(repo.Istnieje(p.rodzina, d.naglowek.numer));

        inne.rollback();
        EXPECT_EQ(ZapiszDokumentEdytora(db(), z).numer, d.naglowek.numer);
        EXPECT_EQ(licznik(p.licznik), przed + 1);
    }
    db().setLockTimeout(0);
}

// A new export invoice under a number its family holds: written over only while the number holds the document
// the user agreed to (its identity read with the question), whatever that document's own editor saved over it
// since; another document issued there since (the one asked about deleted), or one nobody was asked about, is
// refused and kept; a proposal another desk took meanwhile with the counter is renumbered.
TEST_F(RepozytoriumTest, AStoredNumberIsWrittenOverOnlyAsTheDocumentTheUserAgreedTo)
{
    enum class Wynik { Nadpisany, Odmowa, Przenumerowany };
    enum class Potem { Nic, Zapisany, Wydany }; // after the question: saved again by its editor, or reissued
    struct Przypadek
    {
        const char* nazwa;
        bool zgoda;              // the user agreed to overwrite the document stored when asked
        Potem potem;             // what another desk did to the number after the question
        bool licznikPodniesiony; // the other desk's save raised the counter past the number
        Wynik wynik;
    };
    const Przypadek przypadki[] = {
        {"agreed, unchanged", true, Potem::Nic, false, Wynik::Nadpisany},
        {"agreed, saved again by its own editor since", true, Potem::Zapisany, false, Wynik::Nadpisany},
        {"agreed, deleted and issued again since", true, Potem::Wydany, false, Wynik::Odmowa},
        {"never asked", false, Potem::Nic, false, Wynik::Odmowa},
        {"taken with the counter", false, Potem::Nic, true, Wynik::Przenumerowany},
    };
    RepozytoriumDokumentow repo(db());
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        SetUp();
        db().execSql(QStringLiteral("UPDATE NUMERACJE SET NRFAKTURYEXPO = 7, FORMAT = '#N/#MM/#YYYY' "
                                    "WHERE ID_NUMERACJI = 1"));
        const QString numer = QStringLiteral("7/03/2025");
        // Desk B's invoice of that number.
        repo.Zapisz(Eksportowa(numer, QStringLiteral("B")));
        if (p.licznikPodniesiony)
            db().execSql(QStringLiteral("UPDATE NUMERACJE SET NRFAKTURYEXPO = 8 WHERE ID_NUMERACJI = 1"));
        const std::optional<qint64> tozsamoscB = repo.Wczytaj(Rodzina::Eksportowa, numer)->tozsamosc;
        ASSERT_TRUE(tozsamoscB);
        ZapisEdytora z = ZapisEksportu(Eksportowa(numer, QStringLiteral("A")), 7);
        if (p.zgoda) {
            z.jest = true;
            z.nadpisywany = TozsamoscDokumentu(db(), Rodzina::Eksportowa, numer);
        }
        if (p.potem == Potem::Wydany) {
            db().execSql(QStringLiteral("DELETE FROM WYST_POZYCJE_EXPO WHERE NR_F_EXPO = :N"),
                         {{QStringLiteral("N"), numer}});
            db().execSql(QStringLiteral("DELETE FROM FAKTURY_EXPO WHERE NR_F_EXPO = :N"),
                         {{QStringLiteral("N"), numer}});
        }
        if (p.potem != Potem::Nic)
            repo.Zapisz(Eksportowa(numer, QStringLiteral("B2")));
        const std::optional<qint64> przedZapisem = TozsamoscDokumentu(db(), Rodzina::Eksportowa, numer);

        const WynikZapisuEdytora w = ZapiszDokumentEdytora(db(), z);
        EXPECT_FALSE(w.blad);
        const auto waga = [&](const QString& nr) {
            const auto d = repo.Wczytaj(Rodzina::Eksportowa, nr);
            return d ? d->naglowek.waga + QLatin1Char(':') + d->pozycje.at(0).nazwa : QStringLiteral("-");
        };
        switch (p.wynik) {
        case Wynik::Nadpisany:
            ASSERT_TRUE(w.zapisany) << w.odmowa.toStdString();
            EXPECT_EQ(w.numer, numer);
            EXPECT_EQ(waga(numer), QStringLiteral("A:Śruby A"));
            EXPECT_EQ(licznik("NRFAKTURYEXPO"), 8) << "the counter goes past the number written over";
            EXPECT_NE(repo.Wczytaj(Rodzina::Eksportowa, numer)->tozsamosc, tozsamoscB)
                << "another document written over it is another";
            EXPECT_EQ(w.tozsamosc, TozsamoscDokumentu(db(), Rodzina::Eksportowa, numer));
            break;
        case Wynik::Odmowa:
            EXPECT_FALSE(w.zapisany);
            // Never asked: the editor tells it its own way; another document now: it is named.
            EXPECT_EQ(w.zajety, !p.zgoda);
            if (p.zgoda)
                EXPECT_TRUE(w.odmowa.startsWith(QStringLiteral("Dokument nr 7/03/2025 został usunięty")))
                    << w.odmowa.toStdString();
            EXPECT_EQ(waga(numer),
                      p.potem == Potem::Wydany ? QStringLiteral("B2:Śruby B2") : QStringLiteral("B:Śruby B"));
            EXPECT_EQ(licznik("NRFAKTURYEXPO"), 7);
            EXPECT_EQ(repo.Wczytaj(Rodzina::Eksportowa, numer)->tozsamosc, przedZapisem)
                << "a refused save keeps the stored document's identity";
            break;
        case Wynik::Przenumerowany:
            ASSERT_TRUE(w.zapisany) << w.odmowa.toStdString();
            EXPECT_EQ(w.numerKolizji, numer);
            EXPECT_EQ(w.numer, QStringLiteral("8/03/2025"));
            EXPECT_EQ(waga(numer), QStringLiteral("B:Śruby B"));
            EXPECT_EQ(waga(w.numer), QStringLiteral("A:Śruby A"));
            EXPECT_EQ(licznik("NRFAKTURYEXPO"), 9);
            break;
        }
    }
}

// A desk of another numbering inserts the very number this save has just locked its counter for, and
// commits a moment later, while this save's insert waits on the key: the save runs again, sees the stored
// document and applies its own rules. A proposal takes the next free number; a number typed by hand is
// refused for the editor to tell its own way. Never the engine's text, nothing of the other desk's lost.
TEST_F(RepozytoriumTest, ANumberAnotherDeskInsertsDuringTheSaveIsRenumberedOrRefused)
{
    struct Przypadek
    {
        const char* nazwa;
        const char* numer;
        const char* zapisany; // empty: refused
        int licznikPo;
    };
    const Przypadek przypadki[] = {{"a proposal", "4/03/2025", "5/03/2025", 6},
                                   {"typed by hand", "9/03/2025", "", 4}};
    RepozytoriumDokumentow repo(db());
    db().setLockTimeout(10);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        SetUp();
        db().execSql(QStringLiteral(
            "UPDATE NUMERACJE SET NRFAKTURYEXPO = 4, FORMAT = '#N/#MM/#YYYY' WHERE ID_NUMERACJI = 1"));
        const QString numer = QLatin1String(p.numer);
        ZapisEdytora z = ZapisEksportu(Eksportowa(numer, QStringLiteral("A")), 4);

        // The other desk, in a thread of its own: it inserts when told, and commits 300 ms later.
        std::atomic<int> krok{0}; // 1: insert now, 2: inserted
        std::string blad;
        std::thread inny([&] {
            try {
                k7::db::Connection inne(db().database());
                inne.open();
                while (krok != 1)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                inne.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
                inne.execSql(
                    QStringLiteral("INSERT INTO FAKTURY_EXPO (NR_F_EXPO, ID_SPRZEDAWCY, ID_KONTRAHENTA, "
                                   "WAGA) VALUES (:N, 'Firma', 'Käufer GmbH', 'B')"),
                    {{QStringLiteral("N"), numer}});
                krok = 2;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                inne.commit();
            } catch (const std::exception& e) {
                blad = e.what();
                krok = 2;
            }
        });
        int proby = 0;
        z.sprawdz = [&](RepozytoriumDokumentow&) {
            if (++proby > 1)
                return;
            krok = 1;
            while (krok != 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        QElapsedTimer czas;
        czas.start();
        const WynikZapisuEdytora w = ZapiszDokumentEdytora(db(), z);
        EXPECT_FALSE(w.blad) << w.odmowa.toStdString();
        inny.join();
        ASSERT_EQ(blad, "");
        EXPECT_GE(czas.elapsed(), 250) << "the insert waited for the other desk";
        EXPECT_EQ(proby, 2) << "the other desk's commit made the save run again, once";
        EXPECT_FALSE(db().inTransaction());
        const auto waga = [&](const QString& nr) {
            const auto z = repo.Wczytaj(Rodzina::Eksportowa, nr);
            return z ? z->naglowek.waga : QStringLiteral("-");
        };
        EXPECT_EQ(waga(numer), QStringLiteral("B")) << "the other desk's document stays";
        if (*p.zapisany) {
            ASSERT_TRUE(w.zapisany) << w.odmowa.toStdString();
            EXPECT_EQ(w.numer, QLatin1String(p.zapisany));
            EXPECT_EQ(w.numerKolizji, numer);
            EXPECT_EQ(waga(w.numer), QStringLiteral("A"));
        } else {
            EXPECT_FALSE(w.zapisany);
            EXPECT_TRUE(w.zajety) << "the editor tells it its own way";
        }
        EXPECT_EQ(licznik("NRFAKTURYEXPO"), p.licznikPo);
    }
    db().setLockTimeout(0);
}

// Proposals and numbers typed by hand saved in turn: the counter stands past the highest number of the
// pattern stored, so that no later proposal meets a stored one; a number outside the pattern, or typed
// below the counter, moves it one step as before.
TEST_F(RepozytoriumTest, AfterMixedSavesTheCounterStandsPastTheHighestNumberStored)
{
    db().execSql(QStringLiteral(
        "UPDATE NUMERACJE SET NRFAKTURYEXPO = 20, FORMAT = '#N/#MM/#YYYY' WHERE ID_NUMERACJI = 1"));
    RepozytoriumDokumentow repo(db());
    struct Zapis
    {
        const char* numer; // empty: the proposal from the counter
        int licznikPo;
    };
    const Zapis zapisy[] = {{"", 21},           {"27/03/2025", 28}, {"", 29}, {"EX/9", 30},
                            {"25/03/2025", 31}, {"27/04/2025", 32}, {"", 33}};
    for (const Zapis& z : zapisy) {
        const int widziany = licznik("NRFAKTURYEXPO");
        const QString numer =
            *z.numer ? QLatin1String(z.numer)
                     : numer_faktury(widziany, QDate(2025, 3, 5), QStringLiteral("#N/#MM/#YYYY"));
        SCOPED_TRACE(numer.toStdString());
        EXPECT_EQ(ZapiszDokumentEdytora(db(), ZapisEksportu(Eksportowa(numer, QStringLiteral("x")), widziany))
                      .numer,
                  numer);
        EXPECT_EQ(licznik("NRFAKTURYEXPO"), z.licznikPo);
    }
}

// The export and correction editors' own rules in the one save. A stored document moved to a number any
// sales family stores, its own included, is refused; moved to a free one it is a new row (the one it left
// stays) and the counter rises; one deleted meanwhile is stored anew without a rise. A new one under a number
// its family stores, never asked about, is refused for the editor to tell its own way; without its numbering
// row it fails with the editor's text; its editor's check runs in the save and may refuse it.
TEST_F(RepozytoriumTest, TheExportAndCorrectionEditorsKeepTheirOwnNumberingRules)
{
    enum class Wynik { Zapisany, Odmowa, Zajety, Blad };
    const QString wlasny = QStringLiteral("3/03/2025");
    const struct
    {
        const char* nazwa;
        Rodzina rodzina;
        bool wczytany;      // the editor holds the stored export invoice `wlasny`
        bool usunietyPotem; // another desk deleted it meanwhile
        const char* numer;
        Wynik wynik;
        const char* tekst; // the refusal's or failure's text
        int licznikPo;
    } przypadki[] = {
        {"moved to an invoice's number", Rodzina::Eksportowa, true, false, "5/03/2025", Wynik::Odmowa,
         "FAKTURY", 7},
        {"moved to another export invoice's number", Rodzina::Eksportowa, true, false, "4/03/2025",
         Wynik::Odmowa, "FAKTURY_EXPO", 7},
        {"moved to a free number", Rodzina::Eksportowa, true, false, "6/03/2025", Wynik::Zapisany, "", 8},
        {"saved again after another desk deleted it", Rodzina::Eksportowa, true, true, "3/03/2025",
         Wynik::Zapisany, "", 7},
        {"new, under a stored number never asked about", Rodzina::Eksportowa, false, false, "4/03/2025",
         Wynik::Zajety, "", 7},
        {"a correction without its numbering row", Rodzina::Korygujaca, false, false, "7/03/2025/KOR",
         Wynik::Blad, "Nie znaleziono numeracji sprzedawcy Firma.", 7},
        {"a correction its editor's check refuses", Rodzina::Korygujaca, false, false, "7/03/2025/KOR",
         Wynik::Odmowa, "Faktura korygowana nie istnieje.", 7},
    };
    RepozytoriumDokumentow repo(db());
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        SetUp();
        db().execSql(QStringLiteral("UPDATE NUMERACJE SET NRFAKTURYEXPO = 7, NRFAKTURYKOR = 7, FORMAT = "
                                    "'#N/#MM/#YYYY' WHERE ID_NUMERACJI = 1"));
        repo.Zapisz(Eksportowa(wlasny, QStringLiteral("wlasna")));
        repo.Zapisz(Eksportowa(QStringLiteral("4/03/2025"), QStringLiteral("inna")));
        repo.Zapisz(Dokument_(Rodzina::Faktura, QStringLiteral("5/03/2025"), 1));
        const std::optional<qint64> t = TozsamoscDokumentu(db(), Rodzina::Eksportowa, wlasny);
        if (p.usunietyPotem) {
            db().execSql(QStringLiteral("DELETE FROM WYST_POZYCJE_EXPO WHERE NR_F_EXPO = :N"),
                         {{QStringLiteral("N"), wlasny}});
            db().execSql(QStringLiteral("DELETE FROM FAKTURY_EXPO WHERE NR_F_EXPO = :N"),
                         {{QStringLiteral("N"), wlasny}});
        }
        const bool korekta = p.rodzina == Rodzina::Korygujaca;
        Dokument d = Eksportowa(QLatin1String(p.numer), QStringLiteral("A"));
        d.rodzina = p.rodzina;
        d.naglowek.nrKorygowanej = QStringLiteral("5/03/2025");
        ZapisEdytora z = korekta ? ZapisEksportu(d, 7, QStringLiteral("NRFAKTURYKOR"), QStringLiteral("/KOR"))
                                 : ZapisEksportu(d, 7);
        if (p.wczytany) {
            z.wczytana = true;
            z.wczytany = wlasny;
            z.dokument.tozsamosc = t;
            z.widziane.clear();
        }
        if (p.wynik == Wynik::Blad) {
            z.idNumeracji = 99;
            z.brakNumeracji = QLatin1String(p.tekst);
        } else if (korekta) {
            z.sprawdz = [&](RepozytoriumDokumentow&) { throw OdmowaZapisu(QLatin1String(p.tekst)); };
        }
        const WynikZapisuEdytora w = ZapiszDokumentEdytora(db(), z);

        EXPECT_EQ(w.zapisany, p.wynik == Wynik::Zapisany) << w.odmowa.toStdString();
        EXPECT_EQ(w.zajety, p.wynik == Wynik::Zajety);
        EXPECT_EQ(bool(w.blad), p.wynik == Wynik::Blad);
        if (p.wynik == Wynik::Odmowa)
            EXPECT_EQ(w.odmowa, korekta ? QLatin1String(p.tekst)
                                        : KomunikatNumeruInnejRodziny(QLatin1String(p.numer),
                                                                      QLatin1String(p.tekst), QString()));
        if (p.wynik == Wynik::Blad) {
            try {
                std::rethrow_exception(w.blad);
            } catch (const std::exception& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QLatin1String(p.tekst));
            }
        }
        EXPECT_EQ(licznik(korekta ? "NRFAKTURYKOR" : "NRFAKTURYEXPO"), p.licznikPo);
        const std::optional<Dokument> zapisany = repo.Wczytaj(p.rodzina, QLatin1String(p.numer));
        if (p.wynik != Wynik::Zapisany) {
            EXPECT_NE(zapisany ? zapisany->naglowek.waga : QString(), QStringLiteral("A"));
            continue;
        }
        ASSERT_TRUE(zapisany);
        EXPECT_EQ(zapisany->naglowek.waga, QStringLiteral("A"));
        EXPECT_EQ(w.tozsamosc, zapisany->tozsamosc);
        // Moved, it is another row: the one it left stays as it was.
        if (QLatin1String(p.numer) != wlasny) {
            EXPECT_NE(w.tozsamosc, t);
            EXPECT_EQ(repo.Wczytaj(Rodzina::Eksportowa, wlasny)->naglowek.waga, QStringLiteral("wlasna"));
        }
    }
}

// A corrective invoice as its editor stores it: header with the differences, the corrected invoice and the
// reason; lines after correction in their order, each naming the corrected invoice.
TEST_F(RepozytoriumTest, ACorrectionIsReadWithItsCorrectedInvoiceReasonAndLines)
{
    for (const char* t : {"WYST_POZYCJE_KORYG", "FAKTURY_KORYG"})
        db().execSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    db().execSql(QStringLiteral(
        "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, DATA_WYST, DATA_PL, FORMA_PL, NETTO, WARTOSCVAT, BRUTTO, "
        "RODZAJ_KOR, PRZYCZ_KOR, NR_FAKTURY) VALUES ('2/03/2025/KOR', '2025-03-09', '2025-03-23', "
        "'przelewem', "
        "-12.5, -2.875, -15.375, 'ilościowa', 'Zwrot części dostawy', '7/03/2025')"));
    for (int lp : {2, 1})
        db().execSql(
            QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, NAZWA, ILOSC, VAT, JM, "
                           "NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO, NR_FAKTURY) VALUES ('2/03/2025/KOR', "
                           ":LP, :N, 2, '23', 'szt.', 12.5, 25, 5.75, 30.75, '7/03/2025')"),
            {{QStringLiteral("LP"), lp}, {QStringLiteral("N"), QStringLiteral("Łożysko %1").arg(lp)}});

    RepozytoriumDokumentow repo(db());
    const std::optional<Dokument> d = repo.Wczytaj(Rodzina::Korygujaca, QStringLiteral("2/03/2025/KOR"));
    ASSERT_TRUE(d);
    const NaglowekDokumentu& n = d->naglowek;
    EXPECT_EQ(n.numer, "2/03/2025/KOR");
    EXPECT_EQ(n.nrKorygowanej, "7/03/2025");
    EXPECT_EQ(n.przyczynaKorekty, "Zwrot części dostawy");
    EXPECT_EQ(n.rodzajKorekty, "ilościowa");
    EXPECT_EQ(n.formaPlatnosci, "przelewem");
    EXPECT_EQ(n.dataWystawienia, QDate(2025, 3, 9));
    EXPECT_EQ(n.dataPlatnosci, QDate(2025, 3, 23));
    EXPECT_DOUBLE_EQ(n.netto, -12.5);
    EXPECT_DOUBLE_EQ(n.vat, -2.875);
    EXPECT_DOUBLE_EQ(n.brutto, -15.375);
    ASSERT_EQ(d->pozycje.size(), 2u);
    EXPECT_EQ(d->pozycje[0].lp, 1);
    EXPECT_EQ(d->pozycje[0].nazwa, "Łożysko 1");
    EXPECT_EQ(d->pozycje[1].nazwa, "Łożysko 2");
    EXPECT_EQ(d->pozycje[1].nrFaktury, "7/03/2025");
    EXPECT_DOUBLE_EQ(d->pozycje[1].brutto, 30.75);
    EXPECT_FALSE(repo.Wczytaj(Rodzina::Korygujaca, QStringLiteral("7/03/2025")));
}

// The editors' save names the documents it writes over by identity. The invoice the editor holds is written
// over, or moved to another number, only while its number holds it; a new invoice is written over a stored
// one only while that is the one the user agreed to, and takes a new identity. Another desk's invoice issued
// under a freed number is refused with the box and left as it is; an invoice deleted and not replaced is
// stored anew.
TEST_F(RepozytoriumTest, TheEditorsSaveWritesOverOrMovesOnlyTheDocumentItNames)
{
    const QString stary = QStringLiteral("1/03/2025");
    RepozytoriumDokumentow repo(db());
    const auto tozsamosc = [&](const QString& nr) { return TozsamoscDokumentu(db(), Rodzina::Faktura, nr); };
    const auto uwagi = [&](const QString& nr) {
        const std::optional<Dokument> d = repo.Wczytaj(Rodzina::Faktura, nr);
        return d ? d->naglowek.uwagi : QStringLiteral("(brak)");
    };
    const auto usun = [&](const QString& nr) {
        db().execSql(QStringLiteral("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = :N"),
                     {{QStringLiteral("N"), nr}});
        db().execSql(QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY = :N"),
                     {{QStringLiteral("N"), nr}});
    };
    const auto faktura = [&](const QString& nr, const QString& tekst) {
        Dokument d = Dokument_(Rodzina::Faktura, nr, 2);
        d.naglowek.uwagi = tekst;
        return d;
    };
    enum class Potem { Stoi, Inny, Usuniety }; // what another desk did to the stored invoice meanwhile
    enum class Wynik { Odmowa, TaSama, Nowa }; // refused; stored under the invoice's own identity; a new one
    const struct
    {
        const char* nazwa;
        Potem potem;
        bool wlasny; // the editor holds the stored invoice; else a new one, written over it as agreed
        const char* numer;
        Wynik wynik;
    } przypadki[] = {
        {"held, saved again", Potem::Stoi, true, "1/03/2025", Wynik::TaSama},
        {"held, its number given to another", Potem::Inny, true, "1/03/2025", Wynik::Odmowa},
        {"held, deleted", Potem::Usuniety, true, "1/03/2025", Wynik::Nowa},
        {"held, moved", Potem::Stoi, true, "7/03/2025", Wynik::TaSama},
        {"held, moved after its number was given to another", Potem::Inny, true, "7/03/2025", Wynik::Odmowa},
        {"new, over the one agreed to", Potem::Stoi, false, "1/03/2025", Wynik::Nowa},
        {"new, over the one agreed to, given to another", Potem::Inny, false, "1/03/2025", Wynik::Odmowa},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        SetUp();
        repo.Zapisz(faktura(stary, QStringLiteral("stara")));
        const std::optional<qint64> t = tozsamosc(stary);
        ASSERT_TRUE(t);
        if (p.potem != Potem::Stoi)
            usun(stary);
        if (p.potem == Potem::Inny)
            repo.Zapisz(faktura(stary, QStringLiteral("inny")));
        const std::optional<qint64> innego = tozsamosc(stary);

        const QString numer = QString::fromLatin1(p.numer);
        ZapisEdytora z;
        z.dokument = faktura(numer, QStringLiteral("nowa"));
        z.data = QDate(2025, 3, 5);
        z.jest = repo.Istnieje(Rodzina::Faktura, numer);
        z.wczytana = p.wlasny;
        if (p.wlasny) {
            z.wczytany = stary;
            z.dokument.tozsamosc = t;
        } else {
            z.nadpisywany = t;
        }
        z.stary = z.jest ? numer : p.wlasny ? stary : QString();
        const WynikZapisuEdytora w = ZapiszDokumentEdytora(db(), z);

        EXPECT_EQ(w.zapisany, p.wynik != Wynik::Odmowa) << w.odmowa.toStdString();
        if (p.wynik == Wynik::Odmowa) {
            EXPECT_TRUE(
                w.odmowa.startsWith(QStringLiteral("Dokument nr 1/03/2025 został usunięty na innym "
                                                   "stanowisku, a jego numer ma teraz inny dokument.")))
                << w.odmowa.toStdString();
            EXPECT_EQ(uwagi(stary), QStringLiteral("inny"));
            EXPECT_EQ(tozsamosc(stary), innego);
            EXPECT_EQ(uwagi(numer), numer == stary ? QStringLiteral("inny") : QStringLiteral("(brak)"));
            continue;
        }
        EXPECT_EQ(uwagi(numer), QStringLiteral("nowa"));
        EXPECT_EQ(w.tozsamosc, tozsamosc(numer));
        if (p.wynik == Wynik::TaSama)
            EXPECT_EQ(tozsamosc(numer), t);
        else
            EXPECT_TRUE(tozsamosc(numer) && tozsamosc(numer) != t);
        // A move leaves nothing under the number it left, lines and rate table included.
        if (numer != stary) {
            EXPECT_FALSE(repo.Istnieje(Rodzina::Faktura, stary));
            const QVariantMap n{{QStringLiteral("N"), stary}, {QStringLiteral("R"), int(Rodzina::Faktura)}};
            EXPECT_EQ(
                db().selectValue(QStringLiteral("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY = :N"),
                                 {{QStringLiteral("N"), stary}})
                    .toInt(),
                0);
            EXPECT_EQ(
                db().selectValue(QStringLiteral("SELECT COUNT(*) FROM STAWKI_DOKUMENTU WHERE NR_DOKUMENTU "
                                                "= :N AND RODZINA = :R"),
                                 n)
                    .toInt(),
                0);
        }
    }
}

// The overwrite question names the stored document: its contractor, issue date and gross.
TEST_F(RepozytoriumTest, TheOverwriteQuestionNamesTheStoredDocument)
{
    RepozytoriumDokumentow(db()).Zapisz(Dokument_(Rodzina::Faktura, QStringLiteral("1/03/2025"), 2));
    const std::optional<ZapisanyDokument> z =
        CzytajZapisany(db(), Rodzina::Faktura, QStringLiteral("1/03/2025"));
    ASSERT_TRUE(z);
    EXPECT_EQ(z->tozsamosc, TozsamoscDokumentu(db(), Rodzina::Faktura, QStringLiteral("1/03/2025")));
    EXPECT_EQ(PytanieONadpisanie(z),
              QStringLiteral("Faktura o podanym numerze już istnieje w zbiorze faktur. Czy chcesz nadpisać "
                             "istniejący dokument ?\n\nIstniejący dokument: kontrahent Klient Gdańsk, data "
                             "wystawienia %1, brutto 1 518,44 zł.")
                  .arg(k7::dateToStr(QDate(2025, 3, 5))));
    EXPECT_FALSE(CzytajZapisany(db(), Rodzina::Proforma, QStringLiteral("1/03/2025")));
}

// Old data's one number stored both as an invoice and as a first advance; the advance is given back.
Dokument NumerWDwochRodzinach(RepozytoriumDokumentow& repo, const QString& nr)
{
    repo.Zapisz(Dokument_(Rodzina::Faktura, nr, 1));
    Dokument zaliczka = Dokument_(Rodzina::Zaliczkowa, nr, 1);
    zaliczka.naglowek.nrPoprzedniej.clear();
    zaliczka.naglowek.koncowa = 0;
    repo.Zapisz(zaliczka);
    return zaliczka;
}

// Old data may hold one number in two sales families. An advance continued from the advance that shares its
// number with an invoice compares the identity it was begun from with that advance's, never the invoice's.
TEST_F(RepozytoriumTest, AContinuationComparesTheIdentityWithinItsOwnFamily)
{
    RepozytoriumDokumentow repo(db());
    const QString nr = QStringLiteral("5/03/2025");
    const Dokument zaliczka = NumerWDwochRodzinach(repo, nr);
    const std::optional<qint64> faktury = TozsamoscDokumentu(db(), Rodzina::Faktura, nr),
                                zaliczki = TozsamoscDokumentu(db(), Rodzina::Zaliczkowa, nr);
    ASSERT_TRUE(faktury && zaliczki && faktury != zaliczki);

    Dokument dalej = zaliczka;
    dalej.naglowek.nrPoprzedniej = nr;
    dalej.naglowek.numer = QStringLiteral("7/03/2025");
    dalej.tozsamoscPodstawy = faktury;
    const WynikZapisuEdytora w = ZapiszNowy(db(), dalej);
    EXPECT_FALSE(w.zapisany) << "begun from the invoice, it was stored";
    EXPECT_TRUE(w.odmowa.startsWith(QStringLiteral("Dokument nr 5/03/2025 został usunięty")))
        << w.odmowa.toStdString();
    dalej.naglowek.numer = QStringLiteral("6/03/2025");
    dalej.tozsamoscPodstawy = zaliczki;
    EXPECT_TRUE(ZapiszNowy(db(), dalej).zapisany);
    EXPECT_TRUE(repo.Istnieje(Rodzina::Zaliczkowa, QStringLiteral("6/03/2025")));
    EXPECT_FALSE(repo.Istnieje(Rodzina::Zaliczkowa, QStringLiteral("7/03/2025")));
}

// Old data may hold one number both as an invoice and as an advance. A correction of that number corrects
// the invoice, as its form reads it: begun from the invoice it is stored, named with the advance's identity
// it is refused.
TEST_F(RepozytoriumTest, ACorrectionOfANumberHeldTwiceCorrectsTheInvoice)
{
    RepozytoriumDokumentow repo(db());
    const QString nr = QStringLiteral("5/03/2025");
    NumerWDwochRodzinach(repo, nr);
    const std::optional<qint64> faktury = TozsamoscDokumentu(db(), Rodzina::Faktura, nr),
                                zaliczki = TozsamoscDokumentu(db(), Rodzina::Zaliczkowa, nr);
    ASSERT_TRUE(faktury && zaliczki && faktury != zaliczki);

    Dokument korekta;
    korekta.rodzina = Rodzina::Korygujaca;
    korekta.naglowek.nrKorygowanej = nr;
    korekta.naglowek.dataWystawienia = korekta.naglowek.dataPlatnosci = QDate(2025, 3, 9);
    korekta.naglowek.przyczynaKorekty = QStringLiteral("Rabat");
    korekta.naglowek.numer = QStringLiteral("1/03/2025/KOR");
    korekta.tozsamoscPodstawy = zaliczki;
    const WynikZapisuEdytora w = ZapiszNowy(db(), korekta);
    EXPECT_FALSE(w.zapisany) << "named with the advance, it was stored";
    EXPECT_TRUE(w.odmowa.startsWith(QStringLiteral("Dokument nr 5/03/2025 został usunięty")))
        << w.odmowa.toStdString();
    EXPECT_FALSE(repo.Istnieje(Rodzina::Korygujaca, korekta.naglowek.numer));
    korekta.tozsamoscPodstawy = faktury;
    EXPECT_TRUE(ZapiszNowy(db(), korekta).zapisany);
    EXPECT_TRUE(repo.Istnieje(Rodzina::Korygujaca, korekta.naglowek.numer));
}
