// The reference data's rules without a window: NIP and PESEL, prices by the VAT rate, links, the text-file
// import's field splitting and the delete question.

#include "reference/Kartoteki.h"

#include <gtest/gtest.h>

using namespace kartoteki;

TEST(Kartoteki, NipCases)
{
    struct P
    {
        const char* nip;
        const char* kraj;
        bool poprawny;
    };
    const P przypadki[] = {
        {"1234563218", "", true},          // weighted sum 118, 118 mod 11 = 8
        {"123-456-32-18", "", true},       // dashes
        {"123 456 32 18", "Polska", true}, // blanks
        {"PL1234563218", "", true},        // country prefix
        {"  1234563218  ", "", true},      // trimmed
        {"1234563217", "", false},         // another last digit
        {"1234563217", "POLSKA", false},   // the country in any case
        {"123456321", "", false},          // nine digits
        {"12345632189", "", false},        // eleven digits
        {"0000000000", "", true},
        {"1230000000", "", false}, // remainder 4, last digit 0
        {"", "", true},            // empty: not checked
        // EU VAT numbers: another prefix is checked for its form only, wherever the party is.
        {"DE811569869", "Niemcy", true},
        {"DE811569869", "", true},
        {"de 811-569-869", "Polska", true},
        {"ATU12345678", "Austria", true},
        {"DE8", "Niemcy", false},        // one character after the prefix
        {"XX12345678901234", "", false}, // fourteen after it
        {"DE811569869!", "Niemcy", false},
        // Abroad without a prefix: not checked; with "PL": the Polish rule.
        {"811569869", "Niemcy", true},
        {"811569869", "Polska", false},
        {"PL1234563217", "Niemcy", false},
        {"PL 1234563218", "Niemcy", true},
    };
    for (const P& p : przypadki)
        EXPECT_EQ(PoprawnyNIP(QString::fromLatin1(p.nip), QString::fromLatin1(p.kraj)), p.poprawny)
            << p.nip << " " << p.kraj;
}

TEST(Kartoteki, NipWhoseRemainderIsTenIsInvalid)
{
    // The first nine digits whose weighted sum leaves 10: no tenth digit makes them valid.
    for (int n = 0; n < 1000; ++n) {
        const QString dziewiec = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
        static const int wagi[9] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
        int s = 0;
        for (int i = 0; i < 9; ++i)
            s += wagi[i] * dziewiec[i].digitValue();
        if (s % 11 != 10)
            continue;
        for (int d = 0; d <= 9; ++d)
            EXPECT_FALSE(PoprawnyNIP(dziewiec + QString::number(d))) << dziewiec.toStdString() << d;
        return;
    }
    FAIL() << "no number with remainder 10";
}

TEST(Kartoteki, PeselCases)
{
    EXPECT_TRUE(PoprawnyPESEL(QStringLiteral("44051401359")));
    EXPECT_TRUE(PoprawnyPESEL(QStringLiteral("02070803628")));
    EXPECT_TRUE(PoprawnyPESEL(QStringLiteral(" 440514 01359 ")));
    EXPECT_FALSE(PoprawnyPESEL(QStringLiteral("44051401358")));
    EXPECT_FALSE(PoprawnyPESEL(QStringLiteral("4405140135")));
    EXPECT_FALSE(PoprawnyPESEL(QStringLiteral("440514013590")));
    EXPECT_TRUE(PoprawnyPESEL(QString()));
}

TEST(Kartoteki, PricesFollowTheExactRate)
{
    struct P
    {
        double netto;
        const char* vat;
        int precyzja;
        double brutto;
    };
    const P przypadki[] = {
        {100, "23", 2, 123},
        {100, "zw.", 2, 100},
        {9.99, "8", 2, 10.79},
        {100, "np.", 2, 100},
        {100, "", 2, 100},
        {100, "abc", 2, 100},
        // A factor rounded to the price decimals would give 120 and 100 here.
        {100, "23", 1, 123},
        {100, "23", 0, 123},
        {10, "23", 0, 12},
        {1.99, "5", 2, 2.09},
    };
    for (const P& p : przypadki)
        EXPECT_DOUBLE_EQ(BruttoZNetto(p.netto, QString::fromLatin1(p.vat), p.precyzja), p.brutto)
            << p.netto << " " << p.vat << " " << p.precyzja;
    EXPECT_DOUBLE_EQ(NettoZBrutto(123, QStringLiteral("23"), 2), 100);
    EXPECT_DOUBLE_EQ(NettoZBrutto(123, QStringLiteral("23"), 0), 100);
    EXPECT_DOUBLE_EQ(NettoZBrutto(10.79, QStringLiteral("8"), 2), 9.99);
}

TEST(Kartoteki, LinksAreEncodedAndLimitedToFourSchemes)
{
    EXPECT_EQ(Link(RodzajLinku::Email, QStringLiteral("jan@firma.pl"))->toString(),
              QStringLiteral("mailto:jan@firma.pl"));
    EXPECT_EQ(Link(RodzajLinku::GG, QStringLiteral("123456"))->toString(), QStringLiteral("gg:123456"));
    EXPECT_EQ(Link(RodzajLinku::Skype, QStringLiteral("jan.kowalski"))->toString(),
              QStringLiteral("skype:jan.kowalski"));
    EXPECT_EQ(Link(RodzajLinku::WWW, QStringLiteral("www.firma.pl"))->toString(),
              QStringLiteral("http://www.firma.pl"));
    EXPECT_EQ(Link(RodzajLinku::WWW, QStringLiteral("http://www.firma.pl/a b"))->toString(QUrl::FullyEncoded),
              QStringLiteral("http://www.firma.pl/a%20b"));
    // Another scheme typed into the field stays text of the http address, never a scheme of its own.
    for (const char* obcy : {"file:///etc/passwd", "javascript:alert(1)", "smb://serwer/x"}) {
        const auto url = Link(RodzajLinku::WWW, QString::fromLatin1(obcy));
        EXPECT_TRUE(!url || url->scheme() == QLatin1String("http")) << obcy;
    }
    EXPECT_EQ(Link(RodzajLinku::GG, QStringLiteral("1;x"))->scheme(), QStringLiteral("gg"));
    EXPECT_EQ(Link(RodzajLinku::GG, QStringLiteral("1 2"))->toString(QUrl::FullyEncoded),
              QStringLiteral("gg:1%202"));
    // Control characters and mail headers are refused.
    EXPECT_EQ(Link(RodzajLinku::Email, QStringLiteral("a@b.pl?bcc=x@y.pl")), std::nullopt);
    EXPECT_EQ(Link(RodzajLinku::Email, QStringLiteral("a@b.pl&cc=x")), std::nullopt);
    EXPECT_EQ(Link(RodzajLinku::Skype, QStringLiteral("jan\ncall")), std::nullopt);
    EXPECT_EQ(Link(RodzajLinku::WWW, QString()), std::nullopt);
}

TEST(Kartoteki, ImportLineFields)
{
    EXPECT_EQ(PolaLinii(QStringLiteral("  Śruba M8#100#szt#0,35#23")),
              (QStringList{"Śruba M8", "100", "szt", "0,35", "23"}));
    EXPECT_EQ(PolaLinii(QStringLiteral("\"Usługa #1\"#1#kpl#150,00#zw.")),
              (QStringList{"\"Usługa #1\"", "1", "kpl", "150,00", "zw."}));
    EXPECT_EQ(PolaLinii(QStringLiteral("'a#b' #2 # szt#1#8#nadmiar")),
              (QStringList{"'a#b' ", "2 ", "szt", "1", "8", "nadmiar"}));
    // An empty field yields none: the line is one short.
    EXPECT_EQ(PolaLinii(QStringLiteral("Towar##szt#10,00#23")), (QStringList{"Towar", "szt", "10,00", "23"}));
    EXPECT_EQ(PolaLinii(QStringLiteral("#a")), QStringList{"a"});
}

TEST(Kartoteki, DeleteQuestionPlurals)
{
    EXPECT_EQ(PytanieUsun(1), QStringLiteral("Czy na pewno usunąć wybraną pozycję ?"));
    EXPECT_EQ(PytanieUsun(2), QStringLiteral("Czy na pewno usunąć 2 wybrane pozycje ?"));
    EXPECT_EQ(PytanieUsun(4), QStringLiteral("Czy na pewno usunąć 4 wybrane pozycje ?"));
    EXPECT_EQ(PytanieUsun(5), QStringLiteral("Czy na pewno usunąć 5 wybranych pozycji ?"));
    EXPECT_EQ(PytanieUsun(22), QStringLiteral("Czy na pewno usunąć 22 wybranych pozycji ?"));
}
