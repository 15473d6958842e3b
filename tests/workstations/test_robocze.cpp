// Work in progress stays on its desk: two workstations (separate processes, each with its own program
// folder and work database) on one private server. Each race runs many rounds in both orders, and the
// database is checked after every round: two goods issues of two invoices ticked one after the other and
// printed at once mark exactly the lines each desk ticked of its own invoice; the same line issued on both
// desks at once is issued and printed by one of them, the other told; a note being typed while the
// invoice is deleted elsewhere is stored neither by turning to the notes list nor by "Zapisz".

#include "workstations/DwaStanowiska.h"

#include "data/Dokument.h"
#include "data/PoleceniaDokumentow.h"
#include "data/ZapisWTransakcji.h"

#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

constexpr int Rundy = 30; // in each order

class PracaNaStanowisku : public k7test::DwaStanowiska
{
protected:
    void faktura(const QString& nr, int linie)
    {
        db->execSql("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, DATA_WYST, DATA_SP, "
                    "MIEJSCE_WYST) VALUES (:NR, 'FIRMA', 'KLIENT A', '2024-06-03', '2024-06-03', 'Kraków')",
                    {{"NR", nr}});
        for (int lp = 1; lp <= linie; ++lp)
            db->execSql(
                "INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM) VALUES (:NR, :LP, :N, "
                "2, '23', 'szt.')",
                {{"NR", nr}, {"LP", lp}, {"N", QStringLiteral("Towar %1").arg(lp)}});
    }

    QString wydane(const QString& nr)
    {
        return db
            ->selectValue("SELECT LIST(LP, ',') FROM (SELECT LP FROM WYST_POZYCJE WHERE NR_FAKTURY = :NR "
                          "AND WYDANO = 1 ORDER BY LP)",
                          {{"NR", nr}})
            .toString();
    }
    int licznikNot()
    {
        return db->selectValue("SELECT NRNOTYKOR FROM NUMERACJE WHERE ID_NUMERACJI = 1").toInt();
    }
};

// Each desk ticks its own invoice's lines (the other desk opening its issue in between), then both print
// at the same moment: each invoice has exactly its desk's ticked lines marked issued.
TEST_F(PracaNaStanowisku, TwoGoodsIssuesOfTwoInvoicesPrintedAtOnceMarkEachItsOwnLines)
{
    const QString fa = QStringLiteral("1/06/2024"), fb = QStringLiteral("2/06/2024");
    faktura(fa, 3);
    faktura(fb, 3);
    for (int r = 0; r < 2 * Rundy; ++r) {
        SCOPED_TRACE(r);
        const bool aPierwszy = r % 2 == 0;
        // A keeps one line, B two, changing by round.
        const int zostajeA = 1 + r % 3, odpadaB = 1 + (r / 2) % 3;
        QStringList doOdznaczeniaA, oczekiwaneB;
        for (int lp = 1; lp <= 3; ++lp) {
            if (lp != zostajeA)
                doOdznaczeniaA << QString::number(lp);
            if (lp != odpadaB)
                oczekiwaneB << QString::number(lp);
        }
        const auto otworzA = [&] {
            EXPECT_EQ(polecenie(*pa, "wydanie " + fa).wynik.toStdString(), "1:x,2:x,3:x");
            for (const QString& lp : doOdznaczeniaA)
                polecenie(*pa, "odznacz " + lp);
        };
        const auto otworzB = [&] {
            EXPECT_EQ(polecenie(*pb, "wydanie " + fb).wynik.toStdString(), "1:x,2:x,3:x");
            polecenie(*pb, "odznacz " + QString::number(odpadaB));
        };
        if (aPierwszy) {
            otworzA();
            otworzB();
        } else {
            otworzB();
            otworzA();
        }
        wyslij(*pa, QStringLiteral("drukuj"));
        wyslij(*pb, QStringLiteral("drukuj"));
        for (k7test::ProcesStanowiska* p : {pa.get(), pb.get()}) {
            const Odpowiedz o = odbierz(*p, ++odpowiedzi[p]);
            EXPECT_EQ(o.wynik.toStdString(), "zamkniete");
            EXPECT_TRUE(o.bledy.isEmpty()) << o.bledy.join('|').toStdString();
        }
        ASSERT_EQ(wydane(fa).toStdString(), std::to_string(zostajeA));
        ASSERT_EQ(wydane(fb).toStdString(), oczekiwaneB.join(',').toStdString());
        db->execSql("UPDATE WYST_POZYCJE SET WYDANO = NULL");
    }
}

// Both desks tick the same line of one invoice (desk B one more) and print at the same moment, in turns
// either first: the desk whose mark is stored first prints the line and closes; the other is told, naming
// the invoice and the line, prints nothing and keeps its dialog. The line is issued and printed once, and
// nothing of the refused issue is marked.
TEST_F(PracaNaStanowisku, TheSameLineIssuedOnTwoDesksAtOnceIsIssuedAndPrintedOnce)
{
    const QString f = QStringLiteral("3/06/2024");
    faktura(f, 3);
    int wygraneA = 0;
    for (int r = 0; r < 2 * Rundy; ++r) {
        SCOPED_TRACE(r);
        const int linia = 1 + r % 3, innaB = 1 + (r + 1) % 3;
        QStringList liniaB{QString::number(std::min(linia, innaB)), QString::number(std::max(linia, innaB))};
        const auto otworz = [&](k7test::ProcesStanowiska& p, const QList<int>& zostaja) {
            EXPECT_EQ(polecenie(p, "wydanie " + f).wynik.toStdString(), "1:x,2:x,3:x");
            for (int lp = 1; lp <= 3; ++lp)
                if (!zostaja.contains(lp))
                    polecenie(p, "odznacz " + QString::number(lp));
        };
        otworz(*pa, {linia});
        otworz(*pb, {linia, innaB});
        k7test::ProcesStanowiska* pierwszy = r % 2 == 0 ? pa.get() : pb.get();
        k7test::ProcesStanowiska* drugi = r % 2 == 0 ? pb.get() : pa.get();
        wyslij(*pierwszy, QStringLiteral("drukuj"));
        wyslij(*drugi, QStringLiteral("drukuj"));
        const Odpowiedz oa = odbierz(*pa, ++odpowiedzi[pa.get()]);
        const Odpowiedz ob = odbierz(*pb, ++odpowiedzi[pb.get()]);
        ASSERT_NE(oa.wynik == "zamkniete", ob.wynik == "zamkniete")
            << "exactly one wins: " << oa.wynik.toStdString() << " / " << ob.wynik.toStdString() << "\n"
            << oa.bledy.join('|').toStdString() << "\n"
            << ob.bledy.join('|').toStdString();
        const bool wygralA = oa.wynik == "zamkniete";
        wygraneA += wygralA;
        const Odpowiedz& wygrany = wygralA ? oa : ob;
        const Odpowiedz& przegrany = wygralA ? ob : oa;
        const QStringList wydaneWygranego = wygralA ? QStringList{QString::number(linia)} : liniaB;
        EXPECT_TRUE(wygrany.bledy.isEmpty()) << wygrany.bledy.join('|').toStdString();
        ASSERT_EQ(wygrany.wydruki.size(), 2) << wygrany.wydruki.join('|').toStdString();
        QStringList towary;
        for (const QString& lp : wydaneWygranego)
            towary << "Towar " + lp;
        for (const QString& w : wygrany.wydruki)
            EXPECT_EQ(w.section(QStringLiteral(" | "), 1).toStdString(), towary.join(", ").toStdString());
        EXPECT_EQ(przegrany.wynik.toStdString(), "otwarte");
        EXPECT_TRUE(przegrany.wydruki.isEmpty()) << przegrany.wydruki.join('|').toStdString();
        ASSERT_EQ(przegrany.bledy.size(), 1) << przegrany.bledy.join('|').toStdString();
        EXPECT_TRUE(przegrany.bledy[0].startsWith("Pozycja " + QString::number(linia) + " faktury " + f +
                                                  " została już wydana"))
            << przegrany.bledy[0].toStdString();
        ASSERT_EQ(wydane(f).toStdString(), wydaneWygranego.join(',').toStdString());
        db->execSql("UPDATE WYST_POZYCJE SET WYDANO = NULL");
    }
    // Either desk wins some rounds: the race is real in both orders.
    RecordProperty("wygrane_A", wygraneA);
}

// A note is being typed on desk A for an invoice that the other desk deletes, before or after desk A turns
// to "Noty" and refreshes it. Turning to the list stores nothing; "Zapisz" is refused naming the invoice;
// no note names a number that is gone and the counter stays where the note's start put it.
TEST_F(PracaNaStanowisku, ANoteBeingTypedIsNotStoredByTheNotesListWhileItsInvoiceIsDeleted)
{
    for (int r = 0; r < 2 * Rundy; ++r) {
        SCOPED_TRACE(r);
        const bool usunPierwej = r % 2 == 0;
        const QString nr = QStringLiteral("%1/07/2024").arg(r + 1);
        faktura(nr, 1);
        const Odpowiedz start = polecenie(*pa, "nota " + nr);
        ASSERT_FALSE(start.wynik.isEmpty());
        ASSERT_NE(start.wynik, "brak") << start.bledy.join('|').toStdString();
        const int licznik = licznikNot();

        const auto usun = [&] {
            ASSERT_NO_THROW(UsunZapisaneDokumenty(*db, Rodzina::Faktura, {{nr, std::nullopt}}));
        };
        if (usunPierwej) {
            usun();
            EXPECT_TRUE(polecenie(*pa, "noty").bledy.isEmpty());
        } else {
            EXPECT_TRUE(polecenie(*pa, "noty").bledy.isEmpty());
            usun();
        }
        ASSERT_EQ(db->selectValue("SELECT COUNT(*) FROM FAKTURY_NOTY").toInt(), 0);
        ASSERT_EQ(licznikNot(), licznik);

        const Odpowiedz zapis = polecenie(*pa, "zapisz");
        EXPECT_EQ(zapis.wynik.toStdString(), "otwarta");
        ASSERT_EQ(zapis.bledy.size(), 1);
        EXPECT_TRUE(zapis.bledy[0].contains(nr)) << zapis.bledy[0].toStdString();
        ASSERT_EQ(db->selectValue("SELECT COUNT(*) FROM FAKTURY_NOTY").toInt(), 0);
        ASSERT_EQ(licznikNot(), licznik);
        EXPECT_EQ(polecenie(*pa, "zamknij").wynik.toStdString(), "zamknieta");
    }
    // The window still stores a note for an invoice that is there, with its counter raised.
    faktura(QStringLiteral("99/07/2024"), 1);
    const Odpowiedz start = polecenie(*pa, "nota 99/07/2024");
    const int licznik = licznikNot();
    EXPECT_TRUE(polecenie(*pa, "noty").bledy.isEmpty());
    EXPECT_EQ(polecenie(*pa, "zapisz").wynik.toStdString(), "zamknieta");
    EXPECT_EQ(db->selectValue("SELECT NR_FAKTURY || '|' || TRESCPO FROM FAKTURY_NOTY WHERE NR_NOTY = :N",
                              {{"N", start.wynik}})
                  .toString(),
              "99/07/2024|Jest: 99/07/2024");
    EXPECT_EQ(licznikNot(), licznik + 1);
}

} // namespace
