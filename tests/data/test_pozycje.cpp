// Line arithmetic of the working lines: every posted POZYCJE row gets its quantity, stock check and
// amounts from the data module's before-post handler.

#include "test_engine_fixture.h"

#include "platform/system/Exception.h"
#include "support/ScriptedMessages.h"

#include <optional>

using k7test::EngineTest;

namespace {

using Opt = std::optional<double>;
// Works both ways: in a line to post it leaves the field untouched, so the handler meets a null
// and not a 0; in an expected result it demands that the stored field is null.
const Opt brak = std::nullopt;

// One line as a user might enter it. The case tables fill it by position, so the order of the
// members is part of their meaning: lp, nazwa, vat, then quantity, unit net, net, gross, unit
// gross. Amounts left off the end of a list stay empty.
struct Linia
{
    int lp = 1;
    QString nazwa = QStringLiteral("Usługa");
    QString vat = QStringLiteral("23");
    Opt ilosc, nettoJedn, netto, brutto, bruttoJedn;
    QString towar; // the goods the line was added with
};

// Serves as the expected row and as the row read back. It is filled by position too, but with the
// tax amount between net and gross, which Linia does not have. The two null flags are needed
// because a null and an empty text both read as "".
struct Wynik
{
    Opt ilosc, nettoJedn, netto, kwotaVat, brutto, bruttoJedn;
    QString vat, symbol;
    bool vatNull = false, symbolNull = false;
};

// Skipping an empty value matters: a quantity of 0 is kept as 0, while a quantity never set
// becomes 1.
void Ustaw(k7::db::DataSet& ds, const char* pole, const Opt& v)
{
    if (v)
        ds.fieldByName(QString::fromLatin1(pole))->setAsFloat(*v);
}

// Both tables start empty, so a test may reuse line number 1 and the name look-up finds just the
// goods that the test added.
class Pozycje : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        E().pozycje->open();
        E().pozycje->emptyTable();
        E().Towary->open();
        E().Towary->emptyTable();
    }

    // The amounts are computed inside post(), so the editor's state and the goods must be set up
    // before this call.
    static void Dodaj(const Linia& l)
    {
        auto& p = *E().pozycje;
        p.append();
        p.fieldByName("LP")->setAsInteger(l.lp);
        p.fieldByName("NAZWA")->setAsString(l.nazwa);
        // A null text leaves VAT null, while "" is written as an empty rate. The two end
        // differently in the tests below: the empty rate with a price takes the default code, the
        // null one without amounts stays null.
        if (!l.vat.isNull())
            p.fieldByName("VAT")->setAsString(l.vat);
        Ustaw(p, "ILOSC", l.ilosc);
        Ustaw(p, "NETTO_JEDN", l.nettoJedn);
        Ustaw(p, "NETTO", l.netto);
        Ustaw(p, "BRUTTO", l.brutto);
        Ustaw(p, "BRUTTO_JEDN", l.bruttoJedn);
        if (!l.towar.isEmpty())
            p.fieldByName("ID_TOWARU")->setAsString(l.towar);
        p.post();
    }

    // The stored row, read back through the scratch list query.
    static Wynik Zapisany(int lp)
    {
        auto& q = *E().L_pozycje;
        // Closed and opened again so that the query fetches what the last post stored, not rows it
        // read earlier.
        q.close();
        q.open();
        EXPECT_TRUE(q.locate("LP", lp));
        auto opt = [&](const char* pole) -> Opt {
            auto* f = q.fieldByName(QString::fromLatin1(pole));
            return f->isNull() ? brak : Opt(f->asFloat());
        };
        Wynik w{opt("ILOSC"),
                opt("NETTO_JEDN"),
                opt("NETTO"),
                opt("KWOTAVAT"),
                opt("BRUTTO"),
                opt("BRUTTO_JEDN"),
                q.fieldByName("VAT")->asString(),
                q.fieldByName("SYMBOL")->asString(),
                q.fieldByName("VAT")->isNull(),
                q.fieldByName("SYMBOL")->isNull()};
        return w;
    }

    // Stock passed as brak leaves MAGAZYN null, which the stock check treats like 0.
    static void DodajTowar(const QString& ident, const QString& nazwa, const Opt& magazyn)
    {
        auto& t = *E().Towary;
        t.append();
        t.fieldByName("IDENT")->setAsString(ident);
        t.fieldByName("NAZWA")->setAsString(nazwa);
        Ustaw(t, "MAGAZYN", magazyn);
        t.post();
    }
};

void PorownajKwote(const char* co, const Opt& oczekiwane, const Opt& jest)
{
    SCOPED_TRACE(co);
    // A failed ASSERT leaves just this helper, so the caller goes on to compare the remaining
    // amounts. It also guards the dereference below; two empty values count as equal.
    ASSERT_EQ(oczekiwane.has_value(), jest.has_value());
    if (oczekiwane)
        EXPECT_NEAR(*oczekiwane, *jest, 1e-9);
}

void Porownaj(const Wynik& o, const Wynik& w)
{
    PorownajKwote("ILOSC", o.ilosc, w.ilosc);
    PorownajKwote("NETTO_JEDN", o.nettoJedn, w.nettoJedn);
    PorownajKwote("NETTO", o.netto, w.netto);
    PorownajKwote("KWOTAVAT", o.kwotaVat, w.kwotaVat);
    PorownajKwote("BRUTTO", o.brutto, w.brutto);
    PorownajKwote("BRUTTO_JEDN", o.bruttoJedn, w.bruttoJedn);
    EXPECT_EQ(o.vat, w.vat);
    EXPECT_EQ(o.symbol, w.symbol);
    EXPECT_EQ(o.vatNull, w.vatNull);
    EXPECT_EQ(o.symbolNull, w.symbolNull);
}

struct Przypadek
{
    const char* nazwa;
    int precyzja;
    bool odNetto;
    bool domyslnyVat;
    Linia linia;
    Wynik wynik;
};

} // namespace

TEST_F(Pozycje, AmountsFromEitherSide)
{
    // A numeric rate is stored with this symbol; "zw." and "np." leave SYMBOL null and their tax
    // is 0.
    const QString p = QStringLiteral("%");
    // The typed side is kept and the other derived from it. Gross 100 at 23 % for 3 pieces: tax
    // 100 * 23 / 123 = 18.70, net 81.30, unit net 27.10, unit gross 33.33. Net 100 for 3 gives a
    // unit net of 33.33, yet the total stays 100 and not 99.99. At precision 0 the unit price 2.5
    // is kept as typed, while net rounds to 3, tax 0.69 to 1, and gross is 4.
    const Przypadek przypadki[] = {
        {"net side, unit price times quantity",
         2,
         true,
         false,
         {1, "A", "23", 3, 10, brak, brak, brak},
         {3, 10, 30, 6.9, 36.9, 12.3, "23", p}},
        {"gross side, unit price times quantity",
         2,
         false,
         false,
         {1, "A", "23", 3, brak, brak, brak, 12.3},
         {3, 10, 30, 6.9, 36.9, 12.3, "23", p}},
        {"zw. carries no tax",
         2,
         true,
         false,
         {1, "A", "zw.", 2, 10, brak, brak, brak},
         {2, 10, 20, 0, 20, 10, "zw.", "", false, true}},
        {"np. on the gross side",
         2,
         false,
         false,
         {1, "A", "np.", 2, brak, brak, brak, 7.5},
         {2, 7.5, 15, 0, 15, 7.5, "np.", "", false, true}},
        {"net total typed without a unit price",
         2,
         true,
         false,
         {1, "A", "23", 3, 0, 100, brak, brak},
         {3, 33.33, 100, 23, 123, 41, "23", p}},
        {"gross total typed without a unit price",
         2,
         false,
         false,
         {1, "A", "23", 3, brak, brak, 100, brak},
         {3, 27.1, 81.3, 18.7, 100, 33.33, "23", p}},
        {"negative unit price with a total: unit price from the total",
         2,
         true,
         false,
         {1, "A", "23", 2, -5, 50, brak, brak},
         {2, 25, 50, 11.5, 61.5, 30.75, "23", p}},
        {"precision 3 keeps three decimals",
         3,
         true,
         false,
         {1, "A", "8", 3, brak, 1.2, brak, brak},
         {3, 0.4, 1.2, 0.096, 1.296, 0.432, "8", p}},
        {"precision 3, unit price 0.005 is below the threshold",
         3,
         true,
         false,
         {1, "A", "23", 4, 0.005, 1.3, brak, brak},
         {4, 0.325, 1.3, 0.299, 1.599, 0.4, "23", p}},
        {"quantity 0 with a typed total",
         2,
         true,
         false,
         {1, "A", "23", 0, brak, 50, brak, brak},
         {0, 0, 50, 11.5, 61.5, 0, "23", p}},
        {"empty quantity becomes 1",
         2,
         true,
         false,
         {1, "A", "23", brak, 10, brak, brak, brak},
         {1, 10, 10, 2.3, 12.3, 12.3, "23", p}},
        {"empty VAT takes the default code",
         2,
         true,
         true,
         {1, "A", "", 1, 100, brak, brak, brak},
         {1, 100, 100, 8, 108, 108, "8", p}},
        {"rounding half away from zero at precision 0",
         0,
         true,
         false,
         {1, "A", "23", 1, 2.5, brak, brak, brak},
         {1, 2.5, 3, 1, 4, 4, "23", p}},
    };
    // The table is not emptied between these cases, so a running number replaces the 1 written in
    // the table and lets Zapisany find the right row.
    int lp = 0;
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // All four settings are assigned for each case, so none carries over from the case before.
        Stan().precyzja = c.precyzja;
        Stan().liczOdNetto = c.odNetto;
        Stan().domyslnyVat = c.domyslnyVat;
        Stan().tekstVat = QStringLiteral("8");
        Linia l = c.linia;
        l.lp = ++lp;
        Dodaj(l);
        Porownaj(c.wynik, Zapisany(lp));
    }
}

TEST_F(Pozycje, AllAmountsEmptyBecomeZeroAndVatStaysEmpty)
{
    // The default rate is switched on, yet a line without any amount does not take it: net, gross
    // and both unit prices become 0, while the tax amount stays null along with the rate.
    Stan().domyslnyVat = true;
    Dodaj({1, "A", QString(), 2, brak, brak, brak, brak});
    Wynik o{2, 0, 0, brak, 0, 0, "", "", true, true};
    Porownaj(o, Zapisany(1));
}

// The first post stores net 10 and gross 12.30. After the edit these old totals must give way to
// the unit price: 4 * 10 = 40, tax 9.20, gross 49.20, while the unit gross is still 12.30.
TEST_F(Pozycje, EditedLineIsRecomputed)
{
    Dodaj({1, "A", "23", 1, 10, brak, brak, brak});
    auto& p = *E().pozycje;
    // Stops the test if the row is not found, since edit() would otherwise change whichever row is
    // current.
    ASSERT_TRUE(p.locate("LP", 1));
    p.edit();
    p.fieldByName("ILOSC")->setAsFloat(4);
    p.post();
    Porownaj({4, 10, 40, 9.2, 49.2, 12.3, "23", "%"}, Zapisany(1));
}

// The quantity is cut to the stock before the amounts are computed: 8 asked with 5 in stock stores
// 5 and net 50, and no stock stores 0 and 0. Goods are sought by identifier first, then by exact
// name when the identifier is absent or unknown.
TEST_F(Pozycje, StockCheck)
{
    DodajTowar("T5", "Towar pięć", 5);
    DodajTowar("T0", "Towar zero", 0);
    DodajTowar("TM", "Towar minus", -2);
    DodajTowar("TU", "Towar ułamek", 2.5);
    DodajTowar("TN", "Towar bez stanu", brak);

    struct Sprawdzenie
    {
        const char* nazwa;
        bool flagaWydruku;
        const char* towar;
        Linia linia;
        QStringList boxy;
        double ilosc;
        double netto;
    };
    const QString brakTowaru = QStringLiteral("Brak towaru w magazynie !");
    // The stock figure is appended to this text, with a decimal comma: 2.5 is shown as "2,5".
    const QString malo = QStringLiteral("Brak wystarczającej ilości towaru w magazynie ! Stan magazynu: ");
    const Sprawdzenie przypadki[] = {
        {"stock 5 against 8, found by identifier",
         false,
         "T5",
         {1, "inna nazwa", "23", 8, 10},
         {malo + "5"},
         5,
         50},
        {"stock 0", false, "T0", {1, "x", "23", 3, 10}, {brakTowaru}, 0, 0},
        {"negative stock counts as none", false, "TM", {1, "x", "23", 1, 10}, {brakTowaru}, 0, 0},
        {"empty stock counts as none", false, "TN", {1, "x", "23", 1, 10}, {brakTowaru}, 0, 0},
        {"fractional stock in the box text", false, "TU", {1, "x", "23", 3, 10}, {malo + "2,5"}, 2.5, 25},
        {"enough stock: no box", false, "T5", {1, "x", "23", 5, 10}, {}, 5, 50},
        {"no goods kept with the line: found by name",
         false,
         "",
         {1, "Towar pięć", "23", 6, 10},
         {malo + "5"},
         5,
         50},
        {"unknown identifier: found by name",
         false,
         "??",
         {1, "Towar zero", "23", 6, 10},
         {brakTowaru},
         0,
         0},
        {"name match is case-sensitive", false, "", {1, "towar pięć", "23", 8, 10}, {}, 8, 80},
        {"free line matching no goods", false, "", {1, "Usługa transportowa", "23", 8, 10}, {}, 8, 80},
        {"the line number plays no part", false, "T0", {0, "Towar zero", "23", 8, 10}, {brakTowaru}, 0, 0},
        {"loaded document is never checked", true, "T5", {1, "Towar pięć", "23", 8, 10}, {}, 8, 80},
    };
    for (const Sprawdzenie& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // Nearly all cases use line number 1, so the previous row has to go first.
        E().pozycje->emptyTable();
        Stan().magazyn = true;
        Stan().flagaWydruku = c.flagaWydruku;
        Linia linia = c.linia;
        linia.towar = QString::fromUtf8(c.towar);
        // Created anew in each round, so the texts compared belong to this case alone.
        k7test::ScriptedMessages boxy;
        Dodaj(linia);
        EXPECT_EQ(boxy->texts(), c.boxy);
        for (const auto& m : boxy->messages()) {
            EXPECT_EQ(m.caption, "Uwaga");
            EXPECT_EQ(m.icon, k7::MessageIcon::Warning);
        }
        const Wynik w = Zapisany(c.linia.lp);
        EXPECT_NEAR(*w.ilosc, c.ilosc, 1e-9);
        EXPECT_NEAR(*w.netto, c.netto, 1e-9);
    }
}

// Relies on the fixture starting with the stock check off. The goods match by identifier and by
// name and have no stock, so a check that ran would show a box and cut 3 to 0.
TEST_F(Pozycje, StockCheckOffLeavesQuantity)
{
    DodajTowar("T0", "Towar zero", 0);
    k7test::ScriptedMessages boxy;
    Linia linia{1, "Towar zero", "23", 3, 10};
    linia.towar = "T0";
    Dodaj(linia);
    EXPECT_TRUE(boxy->texts().isEmpty());
    EXPECT_NEAR(*Zapisany(1).ilosc, 3, 1e-9);
}

TEST_F(Pozycje, FailureIsReportedAndNothingHalfComputedIsStored)
{
    // The goods table cannot be read: the look-up fails inside the post.
    auto& t = *E().Towary;
    t.close();
    t.setTableName("TOWARY_NIE_MA");
    Stan().magazyn = true;
    k7test::ScriptedMessages boxy;
    auto& p = *E().pozycje;
    p.append();
    p.fieldByName("LP")->setAsInteger(1);
    p.fieldByName("ID_TOWARU")->setAsString("T5");
    p.fieldByName("NAZWA")->setAsString("Towar");
    p.fieldByName("VAT")->setAsString("23");
    p.fieldByName("NETTO_JEDN")->setAsFloat(10);
    // The failure is told in one box, and EAbort then stops the post.
    EXPECT_THROW(p.post(), k7::EAbort);
    // Put back before the first ASSERT, which could end the test early and leave the wrong table
    // name set.
    t.setTableName("TOWARY");

    ASSERT_EQ(boxy->messages().size(), 1);
    EXPECT_EQ(boxy->messages()[0].caption, QString::fromUtf8("Obsługa wyjątków programu"));
    EXPECT_FALSE(boxy->texts()[0].contains("TForm_Engine_FireBird")) << boxy->texts()[0].toStdString();
    // The row was not written and is still being edited, without a computed amount.
    EXPECT_EQ(p.state(), k7::db::DataSetState::Insert);
    EXPECT_TRUE(p.fieldByName("NETTO")->isNull());
    // The quantity was never given; the 1 that an empty quantity becomes must not remain after a
    // failed post.
    EXPECT_TRUE(p.fieldByName("ILOSC")->isNull());
    p.cancel();
    // Reopened to read the stored rows afresh, so the check does not rest on an earlier result.
    E().L_pozycje->close();
    E().L_pozycje->open();
    EXPECT_TRUE(E().L_pozycje->isEmpty());
}

TEST_F(Pozycje, MissingEditorStateIsReported)
{
    E().UstawStanEdytora(nullptr);
    k7test::ScriptedMessages boxy;
    auto& p = *E().pozycje;
    p.append();
    p.fieldByName("LP")->setAsInteger(1);
    EXPECT_THROW(p.post(), k7::EAbort);
    p.cancel();
    // The state is handed back once the unfinished row is cancelled, so the engine does not stay
    // without one after this test.
    E().UstawStanEdytora(&Stan());
    EXPECT_EQ(boxy->messages().size(), 1);
}

TEST_F(Pozycje, RateOutsideTheListIsRefusedAndTheLineKeepsItsEditing)
{
    // "08" is refused although its number equals the rate 8: the code's text has to match, not
    // just its value.
    for (const QString& vat : {QStringLiteral("abc"), QStringLiteral("08"), QString::fromUtf8("pię")}) {
        SCOPED_TRACE(vat.toStdString());
        k7test::ScriptedMessages boxy;
        auto& p = *E().pozycje;
        p.append();
        p.fieldByName("LP")->setAsInteger(1);
        p.fieldByName("NAZWA")->setAsString("Usługa");
        p.fieldByName("VAT")->setAsString(vat);
        p.fieldByName("NETTO_JEDN")->setAsFloat(100);
        EXPECT_THROW(p.post(), k7::EAbort);
        ASSERT_EQ(boxy->messages().size(), 1);
        EXPECT_TRUE(boxy->texts()[0].contains(vat)) << boxy->texts()[0].toStdString();
        // Not written, nothing computed: the user corrects the rate and posts again.
        EXPECT_EQ(p.state(), k7::db::DataSetState::Insert);
        EXPECT_TRUE(p.fieldByName("NETTO")->isNull());
        // The same row goes on without cancel() or append(), which shows that the refusal kept the
        // other typed fields: the price of 100 gives tax 23 and the empty quantity becomes 1.
        p.fieldByName("VAT")->setAsString("23");
        p.post();
        Porownaj({1, 100, 100, 23, 123, 123, "23", "%"}, Zapisany(1));
        // The next round posts line number 1 again.
        E().pozycje->emptyTable();
    }
    // A rate of earlier years, as a restored document's line carries it, is still read as that rate.
    Dodaj({1, "A", "22", 1, 100, brak, brak, brak});
    Porownaj({1, 100, 100, 22, 122, 122, "22", "%"}, Zapisany(1));
}
