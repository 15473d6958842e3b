// Random sequences of sales and purchase work from fixed seeds, done on the real program and checked after every step
// against the reference model: the register, the book, what is due and the printouts agree to the grosz.
// A failure prints the first failing seed's shortest sequence, then what differed for the other seeds.

#include "model/Program.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Seeds whose sequences together hold every kind of action and the states below (checked below); 282
// upgrades the previous release's corrections (of an advance, a further one of an invoice), works on them
// after, and saves a correction of a settled chain's advance again; 93 imports an invoice whose header is not
// its lines', saves an invoice unticked by hand with nothing due, and saves a chain's member after two of its
// advances were corrected; 24 replaces a receipt of an invoice the user ticked paid (all of it change: refused).
constexpr std::uint64_t Ziarna[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24, 25, 93, 282};
// Chains go deep enough for the faults of what builds on what to show (they show far less often in short
// sequences).
constexpr int Dlugosc = 24;

TEST(ModelArytmetyka, TheTaxOfARateIsWorkedOutOnItsSumAndRoundedOnce)
{
    using namespace model;
    // Ten lines of 10,02 at 23 %: 100,20 × 23 % = 23,046 -> 23,05 (each line's 2,3046 -> 2,30 adds to 23,00).
    EXPECT_EQ(tabelaStawek(std::vector<Linia>(10, {"23", 1, 1002}), false).at("23").vat, 2305);
    // On the gross basis 123,00 at 23 % holds 23,00 of tax; half a grosz goes away from zero.
    EXPECT_EQ(tabelaStawek({{"23", 1, 12300}}, true).at("23").vat, 2300);
    EXPECT_EQ(zaokraglij(-5, 10), -1);
    EXPECT_EQ(zaokraglij(5, 10), 1);
    // 230,00 EUR at 4,30: the złoty tax is the rate's tax times the rate, once.
    EXPECT_EQ(wZlotych(tabelaStawek({{"23", 1, 100001}}, false), 43000, 1).at("23").vat, 98900);
    // 2 300,00 HUF of tax at 1,2345 zł per 100 HUF: 28,3935 -> 28,39 zł, never 2 839,35.
    EXPECT_EQ(wZlotych(tabelaStawek({{"23", 1, 1000000}}, false), 12345, 100).at("23").vat, 2839);
    // A further correction starts from the state after the earlier one.
    Stan s;
    s.dodajFakture({"F1", 1, false, 10000, {}, {{"23", 1, 100000}}});
    s.dodajKorekte({"K1", "F1", 2, {{"23", 1, 80000}}, {}, false});
    s.dodajKorekte({"K2", "F1", 3, {{"23", 1, 90000}}, {}, false});
    EXPECT_EQ(s.doZaplatyKorekty("K2"), 12300);
    EXPECT_FALSE(s.zapiszKorektePonownie("K1", {{"23", 1, 85000}}, 2)) << "behind K2";
    EXPECT_TRUE(s.zapiszKorektePonownie("K1", {{"23", 1, 80000}}, 5)) << "only the date";
    EXPECT_EQ(s.naleznosc("F1"), 110700);
}

// What is due in złoty is the rows' złoty less what was paid converted once: 100,01 EUR at 23 % and at 8 %,
// 4,3217 zł: the rows give 432,21 + 99,40 + 432,21 + 34,57 = 998,39 zł where the gross 231,02 EUR converted
// at once is 998,40.
TEST(ModelArytmetyka, WhatIsDueInZlotyIsTheRowsZlotyLessWhatWasPaid)
{
    using namespace model;
    Stan s;
    s.dodajFakture({"F1", 1, false, 43217, {"EUR", 1}, {{"23", 1, 10001}, {"8", 1, 10001}}});
    EXPECT_EQ(s.naleznoscWZlotych("F1"), 99839);
    s.zapiszWplate({"KP1", "F1", 10000, false});
    EXPECT_EQ(s.naleznoscWZlotych("F1"), 99839 - 43217);
    s.zapiszWplate({"KP1", "F1", 23102, false});
    EXPECT_EQ(s.naleznoscWZlotych("F1"), 0);
    // 12 300,00 HUF at 1,2345 zł per 100 HUF owes 151,84 zł.
    s.dodajFakture({"F2", 1, false, 12345, {"HUF", 100}, {{"23", 1, 1000000}}});
    EXPECT_EQ(s.naleznoscWZlotych("F2"), 15184);
}

// What was issued stands: deletions go latest first, a change of lines behind corrections or receipts is
// refused, and the paid mark a receipt or the program set follows what is due, one ticked by hand stays.
TEST(ModelWydane, DeletionsGoLatestFirstAndTheMarkFollowsItsSource)
{
    using namespace model;
    const bool bylo = wydaneStoi();
    wydaneStoi() = true;
    Stan s;
    s.dodajFakture({"F1", 1, false, 10000, {}, {{"23", 1, 10000}}});
    s.dodajKorekte({"K1", "F1", 2, {{"23", 1, 8000}}, {}, false});
    s.dodajKorekte({"K2", "F1", 3, {{"23", 1, 9000}}, {}, false});
    EXPECT_FALSE(s.usunFaktureZListy("F1")) << "its corrections build on it";
    EXPECT_FALSE(s.usunKorekteZListy("K1")) << "K2 starts from it";
    EXPECT_FALSE(s.zapiszFakturePonownie("F1", {{"23", 2, 10000}}, 1)) << "a correction is the way";
    EXPECT_TRUE(s.zapiszFakturePonownie("F1", {{"23", 1, 10000}}, 5)) << "its other fields may change";
    EXPECT_TRUE(s.usunKorekteZListy("K2"));
    EXPECT_TRUE(s.usunKorekteZListy("K1"));
    // A receipt that settles it sets the mark; lowered, it clears it again.
    s.zapiszWplate({"KP1", "F1", 12300, false});
    EXPECT_EQ(s.naleznosc("F1"), 0);
    s.zapiszWplate({"KP1", "F1", 10000, false});
    EXPECT_EQ(s.naleznosc("F1"), 2300);
    EXPECT_FALSE(s.usunFaktureZListy("F1")) << "its receipt builds on it";
    // Ticked by hand, it stays whatever a correction or a receipt changes.
    s.zaplaconaRecznie("F1", true);
    s.dodajKorekte({"K3", "F1", 6, {{"23", 2, 10000}}, {}, false});
    s.usunWplate("KP1");
    EXPECT_EQ(s.naleznosc("F1"), 0);
    // An advance chain: the final settlement goes before its advances, the last advance before the first.
    Akcja z1{Co::Zaliczka, "", "Z1", {}, {{"23", 1, 100000}}, 1, 40000};
    ASSERT_TRUE(zastosuj(s, z1));
    Akcja z2{Co::Zaliczka, "Z1", "Z2", {}, {}, 2, 20000};
    ASSERT_TRUE(zastosuj(s, z2));
    Akcja k{Co::Koncowa, "Z2", "Z3", {}, {}, 3, 0};
    ASSERT_TRUE(zastosuj(s, k));
    EXPECT_FALSE(s.usunZaliczke("Z1"));
    EXPECT_FALSE(s.usunZaliczke("Z2"));
    EXPECT_TRUE(s.usunZaliczke("Z3"));
    EXPECT_TRUE(s.usunZaliczke("Z2"));
    EXPECT_EQ(s.resztaZamowienia("Z1"), 123000 - 40000);
    // Before what was issued stands, a deletion that only its refusal would stop is not done at all.
    wydaneStoi() = false;
    EXPECT_FALSE(wykonalna(s, {Co::UsunFakture, "F1"}));
    wydaneStoi() = bylo;
}

// Once a chain is settled, its order is the one its final settlement states (with the settlement's own
// corrections): a correction of an earlier advance that only restates that advance's lines, stored after
// the settlement, does not bring back the order as that advance had it.
TEST(ModelWydane, WhatASettledChainAsksStaysWithItsSettlementsOrder)
{
    using namespace model;
    const bool bylo = wydaneStoi();
    wydaneStoi() = true;
    Stan s;
    ASSERT_TRUE(zastosuj(s, {Co::Zaliczka, "", "Z1", {}, {{"23", 1, 1032}}, 24, 423}));
    ASSERT_TRUE(zastosuj(s, {Co::Zaliczka, "Z1", "Z2", {}, {}, 18, 211}));
    ASSERT_TRUE(zastosuj(s, {Co::KorektaZaliczki, "Z2", "KZ1", {}, {{"23", 1, 1032}, {"23", 1, 50006}}, 24}));
    ASSERT_TRUE(zastosuj(s, {Co::Koncowa, "Z2", "Z3", {}, {}, 17}));
    const Grosze przed = s.naleznoscKoncowej("Z3");
    EXPECT_EQ(przed, 62777 - 423 - 211);
    EXPECT_FALSE(zastosuj(s, {Co::KorektaZaliczki, "Z1", "KZ2", {}, {{"23", 2, 1032}}, 24}))
        << "the chain is settled";
    EXPECT_TRUE(zastosuj(s, {Co::KorektaZaliczki, "Z1", "KZ3", {}, {{"23", 1, 1032}}, 24}))
        << "it restates Z1's lines";
    EXPECT_EQ(s.naleznoscKoncowej("Z3"), przed);
    // The settlement's own correction is what changes it.
    ASSERT_TRUE(zastosuj(s, {Co::KorektaKoncowej, "Z3", "KZ4", {}, {{"23", 1, 1032}}, 25}));
    EXPECT_EQ(s.naleznoscKoncowej("Z3"), 1269 - 423 - 211);
    wydaneStoi() = bylo;
}

// The previous release's rows and what its upgrade makes of them. It stored a further correction against
// the invoice as issued and an advance's correction as the difference of the order's rate tables; the
// upgrade renews them to the state before them and to the money received split again. Its invoices stay at
// the unit 1 (1,2345 zł per one HUF: 100,00 HUF net files 123,45 zł), and a mark with nothing due becomes
// the program's while one ticked with something due stays the user's.
TEST(ModelAktualizacja, ThePreviousReleasesRowsAndWhatTheUpgradeMakesOfThem)
{
    using namespace model;
    const bool bylo = wydaneStoi();
    wydaneStoi() = true;
    Stan s;
    s.dodajFakture({"F1", 1, false, 10000, {}, {{"23", 1, 10000}}});
    s.dodajKorekte({"K1", "F1", 2, {{"23", 1, 8000}}, {}, false});
    s.dodajKorekte({"K2", "F1", 3, {{"23", 1, 9000}}, {}, false});
    EXPECT_EQ(s.stareRozniceKorekty(*s.korekta("K1")).at("23").vat, -460);
    EXPECT_EQ(s.korekta("K2")->roznice.at("23").netto, 1000);
    EXPECT_EQ(s.stareRozniceKorekty(*s.korekta("K2")).at("23").netto, -1000);
    EXPECT_EQ(s.stareRozniceKorekty(*s.korekta("K2")).at("23").vat, -230);
    // 885,00 received on an order of 1 230,00 at 23 % and 540,00 at 8 %: 615,00 and 270,00. The order
    // without its 8 % line puts all 885,00 at 23 % (719,51 + 165,49).
    ASSERT_TRUE(zastosuj(s, {Co::Zaliczka, "", "Z1", {}, {{"23", 1, 100000}, {"8", 1, 50000}}, 1, 88500}));
    ASSERT_TRUE(zastosuj(s, {Co::KorektaZaliczki, "Z1", "KZ1", {}, {{"23", 1, 100000}}, 2}));
    const Tabela nowe = s.korektaZaliczki("KZ1")->roznice;
    const Tabela stare = s.stareRozniceKorektyZaliczki(*s.korektaZaliczki("KZ1"));
    EXPECT_EQ(nowe.at("23").netto, 21951);
    EXPECT_EQ(nowe.at("23").vat, 5049);
    EXPECT_EQ(nowe.at("8").netto, -25000);
    EXPECT_EQ(stare.at("23").netto, 0);
    EXPECT_EQ(stare.at("8").netto, -50000);
    EXPECT_EQ(stare.at("8").vat, -4000);
    // F2 settled by its receipt, F3 ticked with all of it due.
    s.dodajFakture({"F2", 1, false, 12345, {"HUF", 100}, {{"23", 1, 10000}}});
    s.zapiszWplate({"KP1", "F2", 12300, false});
    s.dodajFakture({"F3", 1, false, 10000, {}, {{"23", 1, 10000}}});
    s.zaplaconaRecznie("F3", true);
    ASSERT_TRUE(zastosuj(s, {Co::Aktualizacja}));
    for (const WierszRejestru& w : s.rejestr())
        if (w.dokument == "F2") {
            EXPECT_EQ(w.stawki.at("23").netto, 12345);
            EXPECT_EQ(w.stawki.at("23").vat, 2839);
        }
    s.dodajKorekte({"K3", "F2", 4, {{"23", 1, 20000}}, {}, false});
    s.dodajKorekte({"K4", "F3", 4, {{"23", 1, 20000}}, {}, false});
    EXPECT_EQ(s.naleznosc("F2"), 12300) << "the program's mark follows what is due";
    EXPECT_EQ(s.naleznosc("F3"), 0) << "the user's stays";
    wydaneStoi() = bylo;
}

// What a later document reads of an advance or an invoice locks: an advance with a correction keeps its
// amount received, currency and rate; a settled advance keeps them too and its correction under the final
// settlement is neither changed nor deleted; an invoice whose goods were issued is not deleted and keeps the
// quantities issued. What a business must still do stands: an unsettled advance without corrections edited,
// an invoice with an issue given more goods or another price, the final settlement's correction deleted.
TEST(ModelWydane, WhatALaterDocumentReadsIsLocked)
{
    using namespace model;
    const bool bylo = wydaneStoi();
    wydaneStoi() = true;
    const Waluta pln = waluty()[0], eur = waluty()[1];
    Stan s;
    ASSERT_TRUE(zastosuj(s, {Co::Zaliczka, "", "Z1", {}, {{"23", 1, 100000}, {"8", 1, 100000}}, 1, 100000}));
    EXPECT_TRUE(s.zapiszZaliczkePonownie("Z1", 120000, pln, 10000)) << "nothing reads it yet";
    ASSERT_TRUE(zastosuj(s, {Co::KorektaZaliczki, "Z1", "KZ1", {}, {{"23", 1, 50000}, {"8", 1, 100000}}, 2}));
    const Tabela korekta = s.korektaZaliczki("KZ1")->roznice;
    EXPECT_FALSE(s.zapiszZaliczkePonownie("Z1", 200000, pln, 10000)) << "its correction split what it received";
    EXPECT_FALSE(s.zapiszZaliczkePonownie("Z1", 120000, eur, 43000)) << "its correction converts at its rate";
    EXPECT_TRUE(s.zapiszZaliczkePonownie("Z1", 120000, pln, 10000)) << "its remarks may change";
    EXPECT_TRUE(Stan::rowne(s.korektaZaliczki("KZ1")->roznice, korekta));

    ASSERT_TRUE(zastosuj(s, {Co::Koncowa, "Z1", "Z2", {}, {}, 3}));
    EXPECT_FALSE(s.usunKorekteZaliczki("KZ1")) << "the final settlement reads the order it left";
    EXPECT_FALSE(s.zapiszKorekteZaliczkiPonownie("KZ1", {{"23", 1, 40000}, {"8", 1, 100000}}));
    EXPECT_TRUE(s.zapiszKorekteZaliczkiPonownie("KZ1", s.korektaZaliczki("KZ1")->zamowienie));
    ASSERT_TRUE(zastosuj(s, {Co::KorektaKoncowej, "Z2", "KZ2", {}, {{"23", 1, 40000}, {"8", 1, 100000}}, 4}));
    EXPECT_TRUE(s.usunKorekteZaliczki("KZ2")) << "a correction of the final settlement goes latest first";

    // A euro order settled: its advance's rate is what the final settlement converts at.
    ASSERT_TRUE(zastosuj(s, {Co::Zaliczka, "", "Z3", {"", 1, false, 43000, eur}, {{"23", 1, 100000}}, 5,
                             61500}));
    EXPECT_TRUE(s.zapiszZaliczkePonownie("Z3", 61500, eur, 43500)) << "alone and unsettled";
    ASSERT_TRUE(zastosuj(s, {Co::Koncowa, "Z3", "Z4", {}, {}, 6}));
    EXPECT_FALSE(s.zapiszZaliczkePonownie("Z3", 61500, eur, 45000));
    EXPECT_FALSE(s.zapiszZaliczkePonownie("Z3", 60000, eur, 43500));
    EXPECT_EQ(s.zaliczka("Z3")->kurs, 43500);

    // 10 screws issued of 10 and 5 wood screws: 8 refused, 10 at another price and a line more stand.
    s.dodajFakture({"F1", 1, false, 10000, {}, {{"23", 10, 1500}, {"23", 5, 250}}});
    s.wydaj("F1", {0});
    EXPECT_FALSE(s.usunFaktureZListy("F1")) << "the packing list names it";
    EXPECT_FALSE(s.zapiszFakturePonownie("F1", {{"23", 8, 1500}, {"23", 5, 250}}, 1));
    EXPECT_FALSE(s.zapiszFakturePonownie("F1", {{"23", 5, 250}}, 1)) << "the issued line dropped";
    EXPECT_TRUE(s.zapiszFakturePonownie("F1", {{"23", 10, 1400}, {"23", 2, 250}, {"8", 1, 100}}, 1));
    EXPECT_TRUE(s.faktura("F1") != nullptr);
    wydaneStoi() = bylo;
}

// Old data: F1 of 1 000,00 at 23 % and its correction K1 to 800,00, whose header says -250,00 net. The import
// renews K1 from its lines (-200,00 / -46,00), so K1's figures and what F1 still owes change: both are
// listed. Stated as its lines give it, nothing is.
TEST(ModelWydane, AnImportListsTheDocumentsWhoseStatedFiguresItRenews)
{
    using namespace model;
    Akcja a{Co::Import};
    a.stareFaktury.push_back({"F1", 5, false, 10000, {}, {{"23", 1, 100000}}});
    a.stareKorekty.push_back({"K1", "F1", 10, {{"23", 1, 80000}}, {}, false});
    Stan s;
    ASSERT_TRUE(wykonalna(s, a));
    ASSERT_TRUE(zastosuj(s, a));
    EXPECT_EQ(s.naleznosc("F1"), 98400);
    EXPECT_EQ(zmienioneImportem(s, a), std::set<std::string>());
    a.odchylenia["K1"] = {-5000, 0};
    EXPECT_EQ(naglowekImportu(s, a, "K1").netto, -25000);
    EXPECT_EQ(zmienioneImportem(s, a), (std::set<std::string>{"F1", "K1"}));
    EXPECT_FALSE(wykonalna(s, a)) << "the import replaces the database: it starts a sequence";
}

// 1 500,00 handed over at the till for 1 230,00 due: the 270,00 goes back as change, so the seller holds
// 1 230,00. A correction to 984,00 leaves 246,00 to give back; one to 1 353,00 leaves 123,00 to pay, not the
// change counted again. On an invoice ticked paid by hand, whatever is handed over goes back: it asks
// nothing more. The due date is the issue day and the term.
TEST(ModelWplaty, ChangeAtTheTillGoesBackAndWhatIsHeldIsPaidOrToGiveBack)
{
    using namespace model;
    Stan s;
    s.dodajFakture({"F1", 5, false, 10000, {}, {{"23", 1, 100000}}, false, false, false, {}, 30});
    EXPECT_EQ(s.dzienPlatnosci("F1"), 35) << "4 April";
    s.zapiszWplate({"KP1", "F1", 150000, false});
    EXPECT_EQ(s.wplata("KP1")->reszta, 27000);
    EXPECT_EQ(s.naleznosc("F1"), 0);
    EXPECT_TRUE(s.faktura("F1")->zaplacona);
    EXPECT_EQ(s.wplacono("F1"), 123000);
    EXPECT_EQ(s.doZwrotu("F1"), 0) << "the change was handed back already";
    s.dodajKorekte({"K1", "F1", 6, {{"23", 1, 80000}}, {}, false});
    EXPECT_EQ(s.doZwrotu("F1"), 24600);
    EXPECT_EQ(s.wplacono("F1"), 123000);
    s.dodajKorekte({"K2", "F1", 7, {{"23", 1, 110000}}, {}, false});
    EXPECT_EQ(s.doZwrotu("F1"), 0);
    EXPECT_EQ(s.naleznosc("F1"), 12300);
    EXPECT_FALSE(s.faktura("F1")->zaplacona) << "the program's mark follows what is due";
    // The receipt typed again for 1 300,00: the invoice asks 1 353,00 without it, so none of it goes back.
    s.zapiszWplate({"KP1", "F1", 130000, false});
    EXPECT_EQ(s.wplata("KP1")->reszta, 0);
    EXPECT_EQ(s.naleznosc("F1"), 5300);

    s.dodajFakture({"F2", 1, false, 10000, {}, {{"23", 1, 10000}}});
    s.zaplaconaRecznie("F2", true);
    EXPECT_EQ(s.wplacono("F2"), 12300) << "paid by a means the program does not know of";
    s.zapiszWplate({"KP2", "F2", 5000, false});
    EXPECT_EQ(s.wplata("KP2")->reszta, 5000);
    EXPECT_EQ(s.wplacono("F2"), 12300);
    s.zaplaconaRecznie("F2", false);
    EXPECT_EQ(s.naleznosc("F2"), 12300);
    EXPECT_EQ(s.wplacono("F2"), 0);
}

// The states of a sequence that the generator is to reach often (see below): old data whose invoice header
// is not its lines', a save of an invoice unticked by hand while nothing is due on it, and a chain's member
// saved after two of its advances were corrected.
std::set<std::string> Stany(const std::vector<model::Akcja>& sekwencja)
{
    using namespace model;
    std::set<std::string> w;
    Stan s;
    for (const Akcja& a : sekwencja) {
        if (!wykonalna(s, a))
            continue;
        if (a.co == Co::Import)
            for (const Faktura& f : a.stareFaktury)
                if (a.odchylenia.count(f.id))
                    w.insert("an imported invoice whose header is not its lines'");
        if (const Faktura* f = s.faktura(a.cel);
            a.co == Co::EdytujFakture && f->reczna && !f->zaplacona && s.kwotyZostawiaja(a.cel) <= 0)
            w.insert("a save of an invoice unticked by hand with nothing due");
        if ((a.co == Co::Zaliczka || a.co == Co::Koncowa) && !a.cel.empty()) {
            std::set<std::string> skorygowane;
            for (const KorektaZaliczki& k : s.korektyZaliczek)
                if (const Zaliczka* z = s.zaliczka(k.zaliczka);
                    !k.usunieta && z && z->lancuch == s.zaliczka(a.cel)->lancuch)
                    skorygowane.insert(z->id);
            if (skorygowane.size() >= 2)
                w.insert("a chain's member saved after two corrected advances");
        }
        zastosuj(s, a);
    }
    return w;
}

// Each of those states in at least one sequence in 20 of the bench's default run (seeds 1 to 1 000 of 24
// actions), and in the fixed seeds.
TEST(ModelSekwencje, TheGeneratorReachesTheStatesWhereFaultsHide)
{
    std::map<std::string, int> ile;
    for (std::uint64_t z = 1; z <= 1000; ++z)
        for (const std::string& st : Stany(model::Generator(z).sekwencja(Dlugosc)))
            ++ile[st];
    ASSERT_EQ(ile.size(), 3u);
    for (const auto& [st, n] : ile)
        EXPECT_GE(n, 50) << st;
    std::set<std::string> stale;
    for (std::uint64_t z : Ziarna)
        for (const std::string& st : Stany(model::Generator(z).sekwencja(Dlugosc)))
            stale.insert(st);
    EXPECT_EQ(stale.size(), 3u);
}

TEST(ModelSekwencje, TheFixedSeedsHoldEveryKindOfActionAndReplayAlike)
{
    std::set<model::Co> rodzaje;
    std::set<std::string> waluty;
    std::set<bool> ponowneRowne; // a note's invoice issued anew under its number: with equal figures or not
    std::set<int> terminyZakupow;
    for (std::uint64_t z : Ziarna) {
        const auto s = model::Generator(z).sekwencja(Dlugosc);
        EXPECT_EQ(model::opis(s), model::opis(model::Generator(z).sekwencja(Dlugosc))) << "seed " << z;
        model::Stan stan;
        for (const model::Akcja& a : s) {
            rodzaje.insert(a.co);
            if (a.co == model::Co::Faktura || (a.co == model::Co::Zaliczka && a.cel.empty()))
                waluty.insert(a.faktura.waluta.kod);
            if (a.co == model::Co::Zakup)
                terminyZakupow.insert(a.faktura.termin);
            if (a.co == model::Co::Nota && !a.inna.empty())
                ponowneRowne.insert(model::Stan::takieSame(stan.faktura(a.cel)->linie, a.faktura.linie));
            model::zastosuj(stan, a);
        }
    }
    EXPECT_EQ(int(rodzaje.size()), model::LiczbaRodzajow);
    EXPECT_EQ(ponowneRowne.size(), 2u) << "a note's invoice issued anew with equal figures and with others";
    EXPECT_EQ(waluty.size(), model::waluty().size()) << "every currency of the table, that of 100 units too";
    // A purchase's due date read on its pane tells a term typed from one the program puts in its place.
    EXPECT_TRUE(terminyZakupow.count(0) && terminyZakupow.size() >= 3)
        << "purchases due on the day and later";
}

TEST(ModelProgramu, EveryStepAgreesWithTheModel)
{
    model::Program p;
    ASSERT_EQ(p.blad, "");
    int niezgodne = 0;
    std::string pierwsza;
    for (std::uint64_t z : Ziarna) {
        const auto s = model::Generator(z).sekwencja(Dlugosc);
        model::Wynik w = model::przebieg(p, s);
        if (w.niezgodnosc.empty())
            continue;
        ++niezgodne;
        if (pierwsza.empty()) {
            const auto krotka = model::skroc(p, s, w);
            pierwsza = "seed " + std::to_string(z) + ": " + w.niezgodnosc + "\n" + model::opis(krotka);
        } else {
            pierwsza += "seed " + std::to_string(z) + ": " + w.niezgodnosc + "\n";
        }
    }
    EXPECT_EQ(niezgodne, 0) << pierwsza;
}

} // namespace
