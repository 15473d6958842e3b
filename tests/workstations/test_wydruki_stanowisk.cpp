// What one desk prints or stores while the other changes the document under it: two workstations
// (separate processes) on one private server, the other desk's saves and deletions made on the test's own
// connection through the program's commands. Each race runs many rounds in every order, and the database
// is checked after each round: a packing list marks exactly the lines it prints, as the invoice stores
// them; a payment demand states one document's figures; two cashiers' receipts each stay their invoice's,
// under numbers of their own; and the books equal a clean renewal.

#include "workstations/DwaStanowiska.h"
#include "workstations/Ksiegi.h"

#include "data/Dokument.h"
#include "data/PoleceniaDokumentow.h"
#include "data/RepozytoriumDokumentow.h"
#include "data/TabelaStawek.h"
#include "data/ZapisEdytora.h"
#include "data/ZapisWTransakcji.h"
#include "documents/Odsetki.h"

#include <QRegularExpression>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

constexpr int Rundy = 30; // in each order

// The three orders of a race: the other desk first, between the dialog's reading and its output, or at
// the moment of the output.
enum class Kolejnosc { Przed, Pomiedzy, Naraz };
constexpr Kolejnosc Kolejnosci[] = {Kolejnosc::Przed, Kolejnosc::Pomiedzy, Kolejnosc::Naraz};

class Wydruki : public k7test::DwaStanowiska
{
protected:
    // An invoice of FIRMA for `kontrahent`, its lines "Towar N" at 10,00 net each, 23 %, as a save stores it.
    static Dokument faktura(const QString& nr, const QString& kontrahent,
                            const QList<std::pair<QString, int>>& linie)
    {
        Dokument d;
        d.rodzina = Rodzina::Faktura;
        NaglowekDokumentu& n = d.naglowek;
        n.numer = nr;
        n.idSprzedawcy = QStringLiteral("FIRMA");
        n.idKontrahenta = kontrahent;
        n.dataWystawienia = n.dataSprzedazy = n.dataPlatnosci = QDate(2026, 3, 2);
        n.formaPlatnosci = QStringLiteral("przelewem");
        n.miejsceWystawienia = QStringLiteral("Kraków");
        n.waluta = QStringLiteral("zł");
        n.kurs = 1;
        n.liczOd = QStringLiteral("netto");
        n.zaplacona = 1;
        for (const auto& [nazwa, ilosc] : linie) {
            PozycjaDokumentu p;
            p.lp = int(d.pozycje.size()) + 1;
            p.nazwa = nazwa;
            p.ilosc = ilosc;
            p.vat = QStringLiteral("23");
            p.jm = QStringLiteral("szt.");
            p.nettoJedn = 10;
            p.netto = 10.0 * ilosc;
            p.kwotaVat = std::round(p.netto * 23) / 100;
            p.brutto = p.netto + p.kwotaVat;
            n.netto += p.netto;
            n.vat += p.kwotaVat;
            n.brutto += p.brutto;
            d.pozycje.push_back(p);
        }
        n.pozostalo = n.brutto;
        d.sumy = TabelaDokumentu(d).wiersze;
        return d;
    }
    void zapisz(const Dokument& d) { RepozytoriumDokumentow(*db).Zapisz(d); }
    // The other desk's editor saving the stored invoice again.
    void zapiszPonownie(const Dokument& d)
    {
        ZapisEdytora z;
        z.dokument = d;
        z.wczytana = z.jest = true;
        z.wczytany = z.stary = d.naglowek.numer;
        const WynikZapisuEdytora w = ZapiszDokumentEdytora(*db, z);
        if (!w.odmowa.isEmpty())
            throw OdmowaZapisu(w.odmowa);
        if (w.blad)
            std::rethrow_exception(w.blad);
    }
    // The other desk deletes the invoice from the list and issues another under its number.
    void wydajPonownie(const Dokument& inny)
    {
        UsunZapisaneDokumenty(*db, Rodzina::Faktura, {{inny.naglowek.numer, std::nullopt}});
        zapisz(inny);
    }

    // What holds after every round: no line without its invoice, no receipt of an invoice that is gone, and
    // the books as a clean renewal states them.
    void sprawdzBaze()
    {
        EXPECT_EQ(
            db->selectValue("SELECT COUNT(*) FROM WYST_POZYCJE P WHERE NOT EXISTS (SELECT 1 FROM FAKTURY F "
                            "WHERE F.NR_FAKTURY = P.NR_FAKTURY)")
                .toInt(),
            0)
            << "lines without their invoice";
        EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM KP K WHERE NOT EXISTS (SELECT 1 FROM FAKTURY F WHERE "
                                  "F.NR_FAKTURY = K.FAKTURA)")
                      .toInt(),
                  0)
            << "receipts without their invoice";
        EXPECT_EQ(k7test::Ksiegi(*db), k7test::KsiegiPoOdnowie(*db))
            << "the stored figures are not those of a clean renewal";
    }
};

const QList<std::pair<QString, int>> TrzyTowary{{"Towar 1", 1}, {"Towar 2", 2}, {"Towar 3", 3}};

// Desk A issues the goods of an invoice whose lines the other desk saves changed (line 1 renamed) or cut
// (line 2 removed, line 3 moving up): before the dialog reads them, between its reading and its print, or
// at the moment of its print. Whatever printed is exactly what is marked: the goods named on the page are
// the lines marked issued, as stored; a print refused prints and marks nothing, and the dialog then prints
// the lines that stand as read. At once, either the issue or the save wins, never both.
TEST_F(Wydruki, TheGoodsIssueMarksExactlyTheLinesItPrintsWhileASaveChangesThem)
{
    int odmowy = 0, naraz[2] = {0, 0};
    for (Kolejnosc k : Kolejnosci)
        for (int r = 0; r < 2 * Rundy; ++r) {
            const bool usun = r % 2 == 1;
            const QString nr = QStringLiteral("%1/%2/03/2026").arg(r + 1).arg(int(k) + 1);
            SCOPED_TRACE(QStringLiteral("%1, order %2").arg(nr).arg(int(k)).toStdString());
            zapisz(faktura(nr, QStringLiteral("KLIENT A"), TrzyTowary));
            QList<std::pair<QString, int>> zmienione = TrzyTowary;
            if (usun)
                zmienione.removeAt(1);
            else
                zmienione[0].first = QStringLiteral("Towar 9");
            const Dokument po = faktura(nr, QStringLiteral("KLIENT A"), zmienione);

            if (k == Kolejnosc::Przed)
                zapiszPonownie(po);
            EXPECT_EQ(polecenie(*pa, "wydanie " + nr).wynik.toStdString(),
                      k == Kolejnosc::Przed && usun ? "1:x,2:x" : "1:x,2:x,3:x");
            Odpowiedz druk;
            // At once, one of the two wins: a save never takes the quantities below what was issued, and
            // an issue never marks lines a save changed.
            QString odmowaZapisu;
            if (k == Kolejnosc::Naraz) {
                wyslij(*pa, QStringLiteral("drukuj"));
                try {
                    zapiszPonownie(po);
                } catch (const OdmowaZapisu& o) {
                    odmowaZapisu = o.tekst;
                }
                druk = odbierz(*pa, ++odpowiedzi[pa.get()]);
                ++naraz[druk.wynik == "zamkniete"];
                EXPECT_NE(druk.wynik == "zamkniete", odmowaZapisu.isEmpty()) << odmowaZapisu.toStdString();
                if (!odmowaZapisu.isEmpty()) {
                    EXPECT_TRUE(odmowaZapisu.contains(QStringLiteral("a wydano")))
                        << odmowaZapisu.toStdString();
                }
            } else {
                if (k == Kolejnosc::Pomiedzy)
                    zapiszPonownie(po);
                druk = polecenie(*pa, "drukuj");
            }
            if (k == Kolejnosc::Pomiedzy) {
                // Refused naming the lines that differ; nothing printed or marked; the dialog shows the
                // invoice as stored, the changed line unticked, and prints the rest.
                ++odmowy;
                EXPECT_EQ(druk.wynik.toStdString(), "otwarte");
                EXPECT_TRUE(druk.wydruki.isEmpty()) << druk.wydruki.join('|').toStdString();
                ASSERT_EQ(druk.bledy.size(), 1) << druk.bledy.join('|').toStdString();
                EXPECT_TRUE(
                    druk.bledy[0].startsWith(usun ? "Pozycje 2, 3 faktury " + nr : "Pozycja 1 faktury " + nr))
                    << druk.bledy[0].toStdString();
                EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM WYST_POZYCJE WHERE WYDANO = 1").toInt(), 0);
                druk = polecenie(*pa, "drukuj");
            }
            if (druk.wynik == "zamkniete") {
                ASSERT_EQ(druk.wydruki.size(), 2) << druk.wydruki.join('|').toStdString();
                // The goods on the page, as the stored lines marked issued name them.
                const QString towary = druk.wydruki[0].section(QStringLiteral(" | "), 1);
                const QString wydane =
                    db->selectValue("SELECT LIST(NAZWA, ', ') FROM (SELECT NAZWA FROM WYST_POZYCJE WHERE "
                                    "NR_FAKTURY = :NR AND WYDANO = 1 ORDER BY LP)",
                                    {{"NR", nr}})
                        .toString();
                EXPECT_EQ(towary.toStdString(), wydane.toStdString());
                EXPECT_FALSE(towary.isEmpty());
                if (k == Kolejnosc::Naraz) {
                    EXPECT_EQ(towary.toStdString(), "Towar 1, Towar 2, Towar 3");
                }
                EXPECT_TRUE(druk.bledy.isEmpty()) << druk.bledy.join('|').toStdString();
            } else {
                // Only at once: the save came first, and the lines it changed refuse the issue.
                ASSERT_EQ(k, Kolejnosc::Naraz) << druk.bledy.join('|').toStdString();
                EXPECT_TRUE(druk.wydruki.isEmpty());
                ASSERT_EQ(druk.bledy.size(), 1);
                EXPECT_TRUE(druk.bledy[0].startsWith("Pozycj")) << druk.bledy[0].toStdString();
                EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM WYST_POZYCJE WHERE WYDANO = 1").toInt(), 0);
            }
            sprawdzBaze();
            db->execSql("UPDATE WYST_POZYCJE SET WYDANO = NULL");
            if (HasFailure())
                return;
        }
    EXPECT_EQ(odmowy, 2 * Rundy);
    std::printf("printed at once: %d refused, %d printed\n", naraz[0], naraz[1]);
}

// Desk A's demand of F (100,00 net, 123,00 gross) with interest, while the other desk deletes F and issues
// G (500,00 / 615,00) under its number: before the dialog reads it (G is demanded), between its reading and
// its print (refused naming the number, nothing printed), or at the moment of its print. A page never
// states two invoices' figures: its net, gross and due are F's or G's, and its interest runs on that due.
TEST_F(Wydruki, TheDemandPrintsOneInvoicesFiguresWhileItsNumberIsReissued)
{
    const QString F = QStringLiteral("100,00 zł;123,00 zł;123,00 zł"),
                  G = QStringLiteral("500,00 zł;615,00 zł;615,00 zł");
    int naraz[2] = {0, 0};
    for (Kolejnosc k : Kolejnosci)
        for (int r = 0; r < 2 * Rundy; ++r) {
            const QString nr = QStringLiteral("%1/%2/12/2026").arg(r + 1).arg(int(k) + 1);
            SCOPED_TRACE(QStringLiteral("%1, order %2").arg(nr).arg(int(k)).toStdString());
            zapisz(faktura(nr, QStringLiteral("KLIENT A"), {{"Usługa", 10}}));
            const Dokument g = faktura(nr, QStringLiteral("KLIENT B"), {{"Usługa", 50}});
            if (k == Kolejnosc::Przed)
                wydajPonownie(g);
            EXPECT_EQ(polecenie(*pa, "wezwanie " + nr).wynik.toStdString(),
                      k == Kolejnosc::Przed ? "615,00" : "123,00");
            Odpowiedz druk;
            if (k == Kolejnosc::Naraz) {
                wyslij(*pa, QStringLiteral("drukujwezwanie"));
                wydajPonownie(g);
                druk = odbierz(*pa, ++odpowiedzi[pa.get()]);
                ++naraz[druk.wynik == "wydrukowane"];
            } else {
                if (k == Kolejnosc::Pomiedzy)
                    wydajPonownie(g);
                druk = polecenie(*pa, "drukujwezwanie");
            }
            if (druk.wynik == "wydrukowane") {
                ASSERT_EQ(druk.wydruki.size(), 1);
                const QStringList pola = druk.wydruki[0].section(QStringLiteral(" | "), 1).split(';');
                ASSERT_EQ(pola.size(), 5) << druk.wydruki[0].toStdString();
                const QString kwoty = pola.mid(1, 3).join(';');
                EXPECT_EQ(pola[0], nr);
                EXPECT_TRUE(kwoty == F || kwoty == G) << kwoty.toStdString();
                EXPECT_EQ(kwoty, k == Kolejnosc::Przed ? G : F);
                EXPECT_NE(k, Kolejnosc::Pomiedzy);
                // The interest runs on what the page says is due: 10 % a year from the day after the due
                // date, never 615,00's on 123,00.
                const double doZaplaty = kwoty == F ? 123 : 615;
                const double odsetki = Odsetki(doZaplaty, 10, QDate(2026, 3, 2), QDate::currentDate()).kwota;
                EXPECT_NEAR(QString(pola[4]).remove(QStringLiteral(" zł")).replace(',', '.').toDouble(),
                            odsetki, 0.005)
                    << pola[4].toStdString();
            } else {
                EXPECT_NE(k, Kolejnosc::Przed) << druk.bledy.join('|').toStdString();
                EXPECT_TRUE(druk.wydruki.isEmpty()) << druk.wydruki.join('|').toStdString();
                ASSERT_EQ(druk.bledy.size(), 1) << druk.bledy.join('|').toStdString();
                const QString inny =
                    "Dokument nr " + nr +
                    " został usunięty na innym stanowisku, a jego numer ma teraz inny dokument. Nie "
                    "wydrukowano: wezwanie do zapłaty. Zamknij okno i otwórz je ponownie dla "
                    "właściwego dokumentu.";
                // At once, the print may fall between the deletion and the new invoice's save.
                const QString brak =
                    "Faktura " + nr +
                    " już nie istnieje: została w międzyczasie usunięta na innym stanowisku. Nie "
                    "wydrukowano: wezwanie do zapłaty.";
                EXPECT_TRUE(druk.bledy[0] == inny || (k == Kolejnosc::Naraz && druk.bledy[0] == brak))
                    << druk.bledy[0].toStdString();
            }
            sprawdzBaze();
            if (HasFailure())
                return;
        }
    std::printf("printed at once: %d refused, %d printed\n", naraz[0], naraz[1]);
}

// Two cashiers on two desks take receipts of two invoices after the KP counter was lowered by hand below
// the stored receipts: both dialogs propose the same free number; A stores first, B first, or both at
// once. Both receipts are stored, each its own invoice's, under two numbers no stored receipt had; the one
// stored second moves on and says so; the counter stands past both.
TEST_F(Wydruki, TwoCashiersReceiptsAreBothStoredEachUnderItsOwnNumber)
{
    const QString okres = QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
    const auto kp = [&](int n) { return QStringLiteral("%1/%2/KP").arg(n).arg(okres); };
    int przesuniete[2] = {0, 0};
    for (Kolejnosc k : {Kolejnosc::Przed, Kolejnosc::Pomiedzy, Kolejnosc::Naraz})
        for (int r = 0; r < 2 * Rundy; ++r) {
            const QString f1 = QStringLiteral("F1/%1/%2").arg(r).arg(int(k)),
                          f2 = QStringLiteral("F2/%1/%2").arg(r).arg(int(k));
            SCOPED_TRACE(QStringLiteral("round %1, order %2").arg(r).arg(int(k)).toStdString());
            zapisz(faktura(f1, QStringLiteral("KLIENT A"), {{"Usługa", 10}}));
            zapisz(faktura(f2, QStringLiteral("KLIENT B"), {{"Usługa", 10}}));
            const int przed = db->selectValue("SELECT COUNT(*) FROM KP").toInt();
            // Lowered by hand: the stored receipts are 1..przed.
            db->execSql("UPDATE NUMERACJE SET NR_KP = :N WHERE ID_NUMERACJI = 1", {{"N", 1 + r % 3}});
            const QString wolny = kp(przed + 1);
            EXPECT_EQ(polecenie(*pa, "kp " + f1).wynik, wolny);
            EXPECT_EQ(polecenie(*pb, "kp " + f2).wynik, wolny);
            // Order Przed: A stores first; Pomiedzy: B first; Naraz: both sent at once.
            Odpowiedz oa, ob;
            if (k == Kolejnosc::Przed) {
                oa = polecenie(*pa, "wplac 50");
                ob = polecenie(*pb, "wplac 60");
            } else if (k == Kolejnosc::Pomiedzy) {
                ob = polecenie(*pb, "wplac 60");
                oa = polecenie(*pa, "wplac 50");
            } else {
                wyslij(*pa, QStringLiteral("wplac 50"));
                wyslij(*pb, QStringLiteral("wplac 60"));
                oa = odbierz(*pa, ++odpowiedzi[pa.get()]);
                ob = odbierz(*pb, ++odpowiedzi[pb.get()]);
            }
            const std::set<QString> numery{oa.wynik, ob.wynik};
            EXPECT_EQ(numery, (std::set<QString>{kp(przed + 1), kp(przed + 2)}))
                << oa.wynik.toStdString() << " / " << ob.wynik.toStdString();
            // The one that moved on said so; the other stored silently.
            const bool przesunietyA = oa.wynik != wolny;
            ++przesuniete[przesunietyA];
            const Odpowiedz& drugi = przesunietyA ? oa : ob;
            const Odpowiedz& pierwszy = przesunietyA ? ob : oa;
            EXPECT_TRUE(pierwszy.bledy.isEmpty()) << pierwszy.bledy.join('|').toStdString();
            ASSERT_EQ(drugi.bledy.size(), 1) << drugi.bledy.join('|').toStdString();
            EXPECT_EQ(drugi.bledy[0].toStdString(),
                      ("Inne stanowisko zapisało w tej samej chwili dokument o numerze " + wolny +
                       ". Ten dokument zapisano pod numerem " + kp(przed + 2) + ".")
                          .toStdString());
            if (k != Kolejnosc::Naraz) {
                EXPECT_EQ(przesunietyA, k == Kolejnosc::Pomiedzy);
            }
            // Each receipt is its own invoice's, as typed.
            for (const auto& [numer, faktura, kwota] :
                 {std::tuple{oa.wynik, f1, 50.0}, std::tuple{ob.wynik, f2, 60.0}})
                EXPECT_EQ(
                    db->selectValue(
                          "SELECT TRIM(FAKTURA) || ';' || CAST(KWOTA AS INTEGER) FROM KP WHERE ID = :ID",
                          {{"ID", numer}})
                        .toString(),
                    faktura + ';' + QString::number(int(kwota)));
            EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM KP").toInt(), przed + 2);
            EXPECT_EQ(db->selectValue("SELECT NR_KP FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt(),
                      przed + 3);
            sprawdzBaze();
            if (HasFailure())
                return;
        }
    std::printf("moved on: B %d, A %d\n", przesuniete[0], przesuniete[1]);
}

} // namespace
