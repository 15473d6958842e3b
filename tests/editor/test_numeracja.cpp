// Document numbers: the pattern language, counters recovered from numbers, the counter and suffix of
// each editor operation, and the counter reset at a new period on a real database.

#include "data/test_engine_fixture.h"

#include "data/Numeracja.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedMessages.h"

namespace {

// Checks numbering in three layers: pure functions that turn a counter, a date and a pattern into
// a number and back, the choice of a counter column and suffix for an operation, and the restart
// of stored counters. The round-trip test feeds numer_faktury's output into LicznikZNumeru, so
// both must read a pattern alike. The database tests share a fixture that empties the document
// tables and sets the counters to 5, so a 1 read back proves a restart. The date here has a
// one-digit day and month, which makes zero padding visible.
const QDate piatyMarca(2024, 3, 5);

TEST(NumerFaktury, PatternTable)
{
    struct Przypadek
    {
        const char* wzor;
        int licznik;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {"#N/#MM/#YYYY", 7, "7/03/2024"},
        {"#NNN/#YY", 7, "007/24"},
        {"#N-#M", 7, "7-3"},
        {"FV #N", 7, "FV 7"},
        {"#MMYY", 7, "03YY"}, // only the run MM is a token
        {"#NN", 123, "123"},  // padding never cuts
        {"#nn/#DD", 4, "04/05"},
        {"#Nn", 7, "7n"}, // a run is one character repeated
        {"", 7, ""},
    };
    // Stands before the loop so that a box raised by any row is recorded; the check after the loop
    // then proves that even the empty pattern is accepted silently.
    k7test::ScriptedMessages boxes;
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(numer_faktury(p.licznik, piatyMarca, QString::fromUtf8(p.wzor)), QString::fromUtf8(p.wynik))
            << p.wzor;
    EXPECT_TRUE(boxes->messages().isEmpty());
}

// A # with no character after it spoils the whole number: the result is "0", not the "FV/7/" that
// could already be built. The user gets one box and the log one entry naming the function.
TEST(NumerFaktury, TrailingHashGivesZeroAndReports)
{
    k7test::ProgramFolder folder;
    k7test::ScriptedMessages boxes;
    EXPECT_EQ(numer_faktury(7, piatyMarca, QStringLiteral("FV/#N/#")), QStringLiteral("0"));
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(folder.readFile(QStringLiteral("output.log"))).contains("UTIL,numer_faktury"));
}

TEST(LicznikZNumeru, RoundTrips)
{
    // The counter stands first, in the middle and last, so its place has to be found from the
    // pattern. With "#NNN/#YY", 7 becomes "007/24" and must come back as 7, while 4567 outgrows
    // its padding and must come back whole.
    const char* wzory[] = {"#N/#MM/#YYYY", "FV/#N/#YYYY", "#YYYY/#N", "#MM/#N", "#NNN/#YY", "#N"};
    for (const char* w : wzory)
        for (int licznik : {1, 7, 15, 123, 4567}) {
            const QString wzor = QString::fromLatin1(w);
            const QString numer = numer_faktury(licznik, piatyMarca, wzor);
            EXPECT_EQ(LicznikZNumeru(numer, wzor), licznik) << w << " " << numer.toStdString();
        }
}

// -1 is the failure value. The part standing where the pattern has #N must be numeric as a whole,
// so "15a" is not read as 15. A pattern without #N has no counter to find, whereas a number
// shorter than its pattern still counts if the counter part is there.
TEST(LicznikZNumeru, Failures)
{
    const QString domyslny = QStringLiteral("#N/#MM/#YYYY");
    EXPECT_EQ(LicznikZNumeru(QStringLiteral("15a"), domyslny), -1);
    EXPECT_EQ(LicznikZNumeru(QStringLiteral("abc/03/2024"), domyslny), -1);
    EXPECT_EQ(LicznikZNumeru(QStringLiteral("15/03/2024"), QStringLiteral("#MM/#YYYY")), -1);
    EXPECT_EQ(LicznikZNumeru(QStringLiteral("FV"), QStringLiteral("FV/#N")), -1); // empty tail
    EXPECT_EQ(LicznikZNumeru(QStringLiteral("15"), domyslny), 15);
    EXPECT_EQ(LicznikZNumeru(QStringLiteral("15/03/2024/W"), domyslny), 15); // suffixes do not matter
}

TEST(RodzinaNumeru, PerOperationAndKind)
{
    using O = OperacjaNumeru;
    const QString vat = QStringLiteral("faktura VAT"), wew = QStringLiteral("VAT wew."),
                  rr = QStringLiteral("VAT RR fundusz"), zal = QStringLiteral("faktura zaliczkowa"),
                  zak = QStringLiteral("faktura zakupowa");
    // Flattens the optional result into one string: counter column, space, suffix. An empty suffix
    // therefore leaves a trailing space, as in "AKTUALNY_NUMER ", and "-" means that no family was
    // returned. The same kind goes into both text parameters.
    auto r = [](O o, bool pro, const QString& k, bool rozl = false) {
        auto w = RodzinaDlaOperacji(o, pro, k, k, rozl);
        return w ? w->licznik + QLatin1Char(' ') + w->sufiks : QStringLiteral("-");
    };
    EXPECT_EQ(r(O::NowyDokument, false, vat), "AKTUALNY_NUMER ");
    EXPECT_EQ(r(O::NowyDokument, false, wew), "NRFAKTURYWEW /W");
    EXPECT_EQ(r(O::NowyDokument, false, rr), "NR_RRFUN /RR");
    EXPECT_EQ(r(O::NowyDokument, false, QStringLiteral("vat rr")), "NR_RRFUN /RR");
    EXPECT_EQ(r(O::NowyDokument, false, zal), "NRFAKTURYZAL /ZAL");
    // The settlement flag changes only the suffix; both advance variants draw from the same
    // counter.
    EXPECT_EQ(r(O::NowyDokument, false, zal, true), "NRFAKTURYZAL /ZALK");
    EXPECT_EQ(r(O::NowyDokument, false, zak), "NR_ZAK /ZAK");
    // Whichever operation restores the kind, the number shown is of the kind's own family: an advance
    // invoice used to get a number of the VAT series, stored without moving any counter.
    EXPECT_EQ(r(O::WyborSprzedawcy, false, zal), "NRFAKTURYZAL /ZAL");
    EXPECT_EQ(r(O::WyborSprzedawcy, false, zal, true), "NRFAKTURYZAL /ZALK");
    EXPECT_EQ(r(O::WyborSprzedawcy, false, zak), "NR_ZAK /ZAK");
    // Choosing a customer yields no family for a plain VAT invoice, but a purchase invoice does
    // get its own on the next line.
    EXPECT_EQ(r(O::WyborKontrahenta, false, vat), "-");
    EXPECT_EQ(r(O::WyborKontrahenta, false, zak), "NR_ZAK /ZAK");
    EXPECT_EQ(r(O::WyborRodzaju, true, wew), "-");
    EXPECT_EQ(r(O::WyborRodzaju, false, zak), "NR_ZAK /ZAK");
    EXPECT_EQ(r(O::WyborRodzaju, false, zal), "NRFAKTURYZAL /ZAL");
    EXPECT_EQ(r(O::ProformaZaznaczona, true, wew), "NRFAKTURYPR /pro"); // not "/W"
    EXPECT_EQ(r(O::ProformaOdznaczona, false, zak), "NR_ZAK /ZAK");
    EXPECT_EQ(r(O::ProformaOdznaczona, false, zal), "NRFAKTURYZAL /ZAL");
    EXPECT_EQ(r(O::ProformaOdznaczona, false, wew), "NRFAKTURYWEW /W");
    EXPECT_EQ(r(O::ZmianaDatyWystawienia, false, zak), "NR_ZAK /ZAK");
    EXPECT_EQ(r(O::ZmianaDatyWystawienia, false, zal), "NRFAKTURYZAL /ZAL");
    EXPECT_EQ(r(O::ZmianaLicznika, false, zal), "NRFAKTURYZAL /ZAL");
    // The pro forma flag decides before the kind does, here as in the "VAT wew." case above.
    EXPECT_EQ(r(O::ZmianaLicznika, true, vat), "NRFAKTURYPR /pro");
    EXPECT_EQ(r(O::ZmianaLicznika, false, zak), "NR_ZAK /ZAK");
}

// Calendar periods are compared, not elapsed days: 30 January and 3 February are four days apart,
// yet they are a new period when the last argument asks for monthly numbering. Without it only the
// change of year counts.
TEST(NowyOkres, YearAndMonth)
{
    const QDate luty(2025, 2, 3);
    EXPECT_TRUE(NowyOkresNumeracji(luty, QDate(2024, 12, 30), false));
    EXPECT_FALSE(NowyOkresNumeracji(luty, QDate(2025, 1, 30), false));
    EXPECT_TRUE(NowyOkresNumeracji(luty, QDate(2025, 1, 30), true));
    EXPECT_FALSE(NowyOkresNumeracji(luty, QDate(2025, 2, 1), true));
}

class Reset : public k7test::EngineTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the statements below run on the engine's database.
        EngineTest::SetUp();
        // Leftover documents would supply issue dates of their own; after this the only dates are
        // those a test inserts through Dokument.
        for (const char* t : {"FAKTURY", "FAKTURY_PROFORMA", "FAKTURY_ZAL", "ZAKUPOWE", "KP"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // 5 differs from the restart value 1, so a restarted counter and an untouched one cannot
        // be confused.
        Exec(QStringLiteral("UPDATE NUMERACJE SET AKTUALNY_NUMER = 5, NRFAKTURYPR = 5, NRFAKTURYZAL = 5, "
                            "NR_RRFUN = 5, NRFAKTURYWEW = 5, NR_ZAK = 5, NR_KP = 5"));
    }
    static void Exec(const QString& sql)
    {
        k7::db::Query q(E().DB);
        q.setSql(sql);
        q.execSql();
    }
    // Adds a document with just a number and an issue date. Table and column names cannot be bound
    // as SQL parameters, so they are put into the text, while the values are bound. The number is
    // the same on each call; the tests vary only the table and the date.
    static void Dokument(const char* tabela, const char* klucz, const QDate& data)
    {
        k7::db::Query q(E().DB);
        q.setSql(QStringLiteral("INSERT INTO %1 (%2, DATA_WYST) VALUES (:NR, :DATA)")
                     .arg(QLatin1String(tabela), QLatin1String(klucz)));
        q.paramByName("NR")->setAsString(QStringLiteral("1/x"));
        q.paramByName("DATA")->setAsDate(data);
        q.execSql();
    }
    static int Licznik(const char* kolumna)
    {
        k7::db::Query q(E().DB);
        q.setSql(
            QStringLiteral("SELECT %1 FROM NUMERACJE WHERE ID_NUMERACJI = 1").arg(QLatin1String(kolumna)));
        q.open();
        return q.field(0)->asInteger();
    }
};

TEST_F(Reset, EmptyTablesRestartNothing)
{
    // Every start while nothing is issued yet used to restart the pro forma, advance and purchase
    // counters and repeat their numbers.
    EXPECT_TRUE(ResetujLiczniki(E(), QDate(2025, 1, 2), true).isEmpty());
    for (const char* k : {"AKTUALNY_NUMER", "NRFAKTURYPR", "NRFAKTURYZAL", "NR_ZAK", "NR_KP"})
        EXPECT_EQ(Licznik(k), 5) << k;
}

// Last year's row in FAKTURY restarts three counters, AKTUALNY_NUMER, NR_RRFUN and NRFAKTURYWEW,
// and the one in FAKTURY_ZAL restarts NRFAKTURYZAL. NR_ZAK stays at 5 because ZAKUPOWE is empty.
// The returned list is compared in order as well as in content.
TEST_F(Reset, EachFamilyByItsOwnDocuments)
{
    Dokument("FAKTURY", "NR_FAKTURY", QDate(2024, 12, 20));
    Dokument("FAKTURY_PROFORMA", "NR_F_PROFORMA", QDate(2025, 1, 2));
    Dokument("FAKTURY_ZAL", "NR_F_ZAL", QDate(2024, 11, 2));
    const QStringList r = ResetujLiczniki(E(), QDate(2025, 1, 3), false);
    EXPECT_EQ(r, (QStringList{"AKTUALNY_NUMER", "NRFAKTURYZAL", "NR_RRFUN", "NRFAKTURYWEW"}));
    EXPECT_EQ(Licznik("AKTUALNY_NUMER"), 1);
    EXPECT_EQ(Licznik("NR_RRFUN"), 1);
    EXPECT_EQ(Licznik("NRFAKTURYZAL"), 1);
    EXPECT_EQ(Licznik("NRFAKTURYPR"), 5); // this year's pro forma keeps its count
    EXPECT_EQ(Licznik("NR_ZAK"), 5);
}

// One January document serves all the calls, so their order matters: the two that must change
// nothing run first, and the monthly call for February, which sets the counter to 1, comes last.
TEST_F(Reset, MonthlyOptionAndSameMonth)
{
    Dokument("FAKTURY", "NR_FAKTURY", QDate(2025, 1, 20));
    EXPECT_TRUE(ResetujLiczniki(E(), QDate(2025, 2, 3), false).isEmpty());
    EXPECT_EQ(Licznik("AKTUALNY_NUMER"), 5);
    EXPECT_TRUE(ResetujLiczniki(E(), QDate(2025, 1, 30), true).isEmpty());
    EXPECT_EQ(ResetujLiczniki(E(), QDate(2025, 2, 3), true).first(), QStringLiteral("AKTUALNY_NUMER"));
    EXPECT_EQ(Licznik("AKTUALNY_NUMER"), 1);
}

} // namespace
