// The page heading the sales forms share, on each form's pages: the letterhead's blank top, the stamp box
// by the header style, the title block (title, number, copy caption) by the header style, and the row of
// dates with the month of sale.

#include "printouts/faktura_fixture.h"

#include "common/Util.h"
#include "data/Dokument.h"
#include "printouts/KopieWydruku.h"
#include "printouts/QR_Faktura_RR.h"
#include "printouts/QR_Faktura_VAT.h"
#include "printouts/QR_Faktura_VAT_z_Przelewem.h"
#include "printouts/QR_Faktura_Zaliczkowa.h"
#include "printouts/QR_Rachunek.h"
#include "shell/IEdytorDokumentu.h"
#include "shell/TabAdministracja.h"
#include "shell/UslugiOkna.h"

#include <QBuffer>
#include <QImage>
#include <QStringDecoder>

namespace {

using k7::report::Report;

class NaglowekStrony : public wydruktest::Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        if (HasFatalFailure())
            return;
        linie({{"Usługa projektowa", 2, 150, "23"}});
        Report::setPreviewHook([](k7::report::PreviewWindow&) {});
    }

    // The editor's document of the kind, printed by the form with the heading's options changed.
    template <class Forma>
    const k7::report::Document& drukuj(const char* kind, Forma& forma, bool papier, int styl)
    {
        rodzaj(kind);
        DrukujDokumentEdytora(*o, 0);
        Dokument d = o->Uslugi().edytor->DokumentDoWydruku();
        d.naglowek.miesiacSprzedazy = 1;
        d.naglowek.dataSprzedazy = QDate(2024, 3, 5);
        UstawieniaWydruku u = o->UstawieniaWydrukow();
        u.papierFirmowy = papier;
        u.wysokoscPapieru = QStringLiteral("3");
        u.styl_naglowka = styl;
        u.logo = logo;
        u.bezPieczeci = false;
        if (proforma)
            d.rodzina = Rodzina::Proforma;
        forma.UstawBaze(*e());
        forma.Wczytaj(d, u);
        forma.Przygotuj();
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
        return forma.QuickRep1.document();
    }

    bool logo = false;
    bool proforma = false;

    // The heading's checks for one form: the letterhead's top on every page only when asked, the stamp
    // box at the title band's right edge in the mirrored style and at its left otherwise.
    template <class Forma>
    void naglowek(const char* kind, Forma& forma, const k7::report::Band& tytul, bool ramkaZLewej = true)
    {
        SCOPED_TRACE(kind);
        for (const bool papier : {true, false})
            for (const int styl : {0, 1}) {
                const k7::report::Document& d = drukuj(kind, forma, papier, styl);
                ASSERT_FALSE(d.pages.empty());
                const k7::report::BandPlacement* gora =
                    d.pages.front().band(QStringLiteral("QRRodzajPapieru"));
                EXPECT_EQ(gora != nullptr, papier) << styl;
                if (gora) {
                    EXPECT_NEAR(forma.QRRodzajPapieru.heightMm(), 30.0, 0.5);
                }
                if (!ramkaZLewej)
                    continue;
                const int prawa = forma.QRShape9.left() + forma.QRShape9.width();
                EXPECT_EQ(styl == 1 ? prawa : forma.QRShape9.left(), styl == 1 ? tytul.width() - 1 : 8);
                EXPECT_EQ(forma.QRLabel55.left(), forma.QRShape9.left() + 10);
            }
    }
};

TEST_F(NaglowekStrony, LetterheadTopAndStampBoxOnEveryForm)
{
    naglowek("faktura VAT", wydruki().FakturaVat(), wydruki().FakturaVat().QRBand1);
    naglowek("VAT RR", wydruki().FakturaRR(), wydruki().FakturaRR().QRBand1);
    naglowek("rachunek", wydruki().Rachunek(), wydruki().Rachunek().QRBand2);
    // The transfer form keeps its stamp box at the right in either style.
    naglowek("faktura VAT z przelewem", wydruki().FakturaZPrzelewem(), wydruki().FakturaZPrzelewem().QRBand1,
             false);
}

TEST_F(NaglowekStrony, TitleBlockFollowsTheHeaderStyle)
{
    // The title, "nr", the number and the copy caption by their element names on each form; its design
    // lefts (title, "nr"), the rule's width in print (0: the title's) and whether it has a pro forma line.
    struct Blok
    {
        const char *tytul, *kreska, *nr, *numer, *kopia;
        int lewy, nrLewy, kreskaSzerokosc;
        bool zProforma;
    };
    const auto sprawdz = [&](const char* kind, auto& forma, const Blok& b) {
        for (const bool pf : {false, true}) {
            if (pf && !b.zProforma)
                continue;
            proforma = pf;
            for (const int styl : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << kind << " styl " << styl << " pro forma " << pf);
                // The window's preview in the same style: the RR form places the number by the size
                // "nr" had before the fill.
                o->styl_naglowka = styl;
                const k7::report::Document& d = drukuj(kind, forma, false, styl);
                ASSERT_FALSE(d.pages.empty());
                const k7::report::Page& p = d.pages.front();
                const double s = forma.skala_wydruku;
                // The band's left edge on the sheet: the 10 mm margin.
                const double krawedz = p.sizePx.width() * 10.0 / p.sizeMm.width();
                const auto el = [&](const char* n) {
                    const k7::report::PageItem* i = d.item(QString::fromLatin1(n));
                    EXPECT_TRUE(i) << n;
                    return i ? i->rect : QRectF();
                };
                const QRectF tytul = el(b.tytul), kreska = el(b.kreska), nr = el(b.nr), numer = el(b.numer),
                             kopia = el(b.kopia);
                EXPECT_NEAR(tytul.left() - krawedz, styl == 1 ? 0 : int(s * b.lewy), 0.01);
                EXPECT_NEAR(nr.left() - krawedz, styl == 1 ? 0 : int(s * b.nrLewy), 0.01);
                EXPECT_NEAR(kopia.left(), tytul.left(), 0.01);
                EXPECT_NEAR(numer.left(), nr.right() + int(s * 4), 0.01) << "the number follows its caption";
                EXPECT_NEAR(numer.top(), nr.top(), 0.01);
                EXPECT_EQ(d.text(QString::fromLatin1(b.numer)), QStringLiteral("12/03/2024"));
                EXPECT_NEAR(kreska.width(), b.kreskaSzerokosc ? int(s * b.kreskaSzerokosc) : tytul.width(),
                            0.01);
                if (b.zProforma) {
                    const double pasek = p.band(forma.QRShape9.band()->name())->top;
                    EXPECT_NEAR(numer.top() - pasek, int(s * (pf ? 80 : 70)), 0.01)
                        << "under the pro forma caption, else in its place";
                }
            }
        }
        proforma = false;
    };
    sprawdz("faktura VAT", wydruki().FakturaVat(),
            {"QRLabel1", "QRShape11", "QRLabel2", "QRLabel3", "QRLabel25", 475, 476, 0, true});
    sprawdz("VAT RR", wydruki().FakturaRR(),
            {"QRLabel1", "QRShape11", "QRLabel2", "QRLabel3", "QRLabel25", 475, 475, 172, false});
    sprawdz("rachunek", wydruki().Rachunek(),
            {"QRLabel16", "QRShape2", "QRLabel17", "QRLabel3", "QRLabel48", 475, 475, 120, true});
    sprawdz("faktura zaliczkowa", wydruki().FakturaZaliczkowa(),
            {"QRLabel1", "QRShape11", "QRLabel2", "QRLabel3", "QRLabel25", 475, 476, 0, false});
    // The bill prints its pro forma caption for a pro forma.
    proforma = true;
    EXPECT_EQ(drukuj("rachunek", wydruki().Rachunek(), false, 0).text(QStringLiteral("proforma")),
              QStringLiteral("pro-forma"));
    proforma = false;
    EXPECT_FALSE(drukuj("rachunek", wydruki().Rachunek(), false, 0).printed(QStringLiteral("proforma")));
    // The transfer form's title carries the number, the rule as wide as it.
    const k7::report::Document& d =
        drukuj("faktura VAT z przelewem", wydruki().FakturaZPrzelewem(), false, 1);
    EXPECT_EQ(d.text(QStringLiteral("QRLabel1")), QStringLiteral("Faktura VAT nr 12/03/2024"));
    EXPECT_FALSE(d.printed(QStringLiteral("QRLabel3")));
    ASSERT_TRUE(d.item(QStringLiteral("QRShape11")) && d.item(QStringLiteral("QRLabel1")));
    EXPECT_NEAR(d.item(QStringLiteral("QRShape11"))->rect.width(),
                d.item(QStringLiteral("QRLabel1"))->rect.width(), 0.01);
}

TEST_F(NaglowekStrony, CopyCaptionInEachFormsOwnLabelAndJobTitle)
{
    // Printed to the office printer as original and copy: each job shows its caption in the form's copy
    // label and ends its title with it, after the title and the number.
    Zakladka<TTabAdministracja>(*o).ComboBox2->setCurrentIndex(
        Zakladka<TTabAdministracja>(*o).ComboBox2->findText(QStringLiteral("Biuro")));
    QStringList napisy, tytuly;
    QString etykieta;
    Report::setJobHook([&](const k7::report::PrintedJob& j) {
        napisy << j.document->text(etykieta);
        tytuly << j.documentName;
        return true;
    });
    const struct
    {
        const char* kind;
        const char* etykieta;
        const char* tytul;
    } formy[] = {{"faktura VAT", "QRLabel25", "Faktura VAT 12/03/2024 "},
                 {"faktura VAT z przelewem", "QRLabel25", "Faktura VAT nr 12/03/2024 12/03/2024 "},
                 {"VAT RR", "QRLabel25", "Faktura VAT RR 12/03/2024 "},
                 {"VAT RR fundusz", "QRLabel25", "Faktura VAT RR 12/03/2024 "},
                 {"rachunek", "QRLabel48", "Rachunek 12/03/2024 "},
                 {"faktura zaliczkowa", "QRLabel25", "Faktura VAT Zaliczkowa 12/03/2024 "}};
    for (const auto& f : formy) {
        SCOPED_TRACE(f.kind);
        rodzaj(f.kind);
        etykieta = QString::fromLatin1(f.etykieta);
        napisy.clear();
        tytuly.clear();
        DrukujDokumentEdytora(*o, 1);
        EXPECT_EQ(napisy, (QStringList{NapisOryginal, NapisKopia}))
            << boxes->texts().join(" | ").toStdString();
        const QString tytul = QString::fromUtf8(f.tytul);
        EXPECT_EQ(tytuly, (QStringList{tytul + NapisOryginal, tytul + NapisKopia}));
    }
    Report::setJobHook(nullptr);
}

TEST_F(NaglowekStrony, MonthOfSaleUnderItsCaption)
{
    // The caption and its value, the value under the caption.
    const auto sprawdz = [&](const char* kind, auto& forma, const char* napis, const char* wartosc,
                             const char* tekstNapisu) {
        SCOPED_TRACE(kind);
        const k7::report::Document& d = drukuj(kind, forma, false, 1);
        const k7::report::PageItem* n = d.item(QString::fromLatin1(napis));
        const k7::report::PageItem* w = d.item(QString::fromLatin1(wartosc));
        ASSERT_TRUE(n && w);
        EXPECT_EQ(d.text(QString::fromLatin1(napis)), QString::fromUtf8(tekstNapisu));
        EXPECT_EQ(d.text(QString::fromLatin1(wartosc)), QStringLiteral("marzec 2024"));
        EXPECT_NEAR(n->rect.left(), w->rect.left(), 0.01);
        EXPECT_GT(w->rect.top(), n->rect.top());
    };
    sprawdz("faktura VAT", wydruki().FakturaVat(), "QRLabel51", "QRLabel52", "Miesiąc sprzedaży");
    sprawdz("VAT RR", wydruki().FakturaRR(), "QRLabel51", "QRLabel52", "Miesiąc zakupu");
    sprawdz("rachunek", wydruki().Rachunek(), "QRLabel69", "QRLabel70", "Miesiąc sprzedaży");
    const k7::report::Document& d =
        drukuj("faktura VAT z przelewem", wydruki().FakturaZPrzelewem(), false, 1);
    EXPECT_EQ(d.text(QStringLiteral("QRLabel84")), QStringLiteral("Data sprzedaży: marzec 2024"));
}

TEST_F(NaglowekStrony, LogoFittedAndCentredOrLeftOutWithANote)
{
    QImage img(300, 100, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer bufor(&png);
    bufor.open(QIODevice::WriteOnly);
    img.save(&bufor, "PNG");
    logo = true;
    const auto zLogo = [&](const QByteArray& dane) {
        db->execSql(QStringLiteral("UPDATE SPRZEDAWCY SET LOGO = :L"), {{"L", dane}});
        e()->Sprzedawcy->refresh();
    };
    // Each form's logo box starts at its own design top.
    const auto sprawdz = [&](const char* kind, auto& forma, const char* tytul, double gora) {
        SCOPED_TRACE(kind);
        zLogo(png);
        const k7::report::Document& d = drukuj(kind, forma, false, 0);
        const k7::report::PageItem* i = d.item(QStringLiteral("QRImage1"));
        ASSERT_TRUE(i);
        const double s = forma.skala_wydruku;
        EXPECT_EQ(forma.QRImage1.width(), int(s * 200)) << "a wide logo fills the box's width";
        EXPECT_NEAR(forma.QRImage1.height(), s * 200 / 3, 1.0);
        const double srodek = i->rect.center().y() - d.pages.front().band(QString::fromLatin1(tytul))->top;
        EXPECT_NEAR(srodek, gora + s * 50, 1.5) << "centred in the box's height";
        zLogo(QByteArray("to nie jest obraz"));
        EXPECT_FALSE(drukuj(kind, forma, false, 0).printed(QStringLiteral("QRImage1")));
    };
    const double s = wydruki().FakturaVat().skala_wydruku;
    sprawdz("faktura VAT", wydruki().FakturaVat(), "QRBand1", int(s * 24));
    sprawdz("VAT RR", wydruki().FakturaRR(), "QRBand1", 24);
    sprawdz("rachunek", wydruki().Rachunek(), "QRBand2", 16);
    QFile::remove(folder.filePath(QLatin1String(PlikLogu)));
    sprawdz("faktura VAT z przelewem", wydruki().FakturaZPrzelewem(), "QRBand1", 10);
    const QString log =
        QStringDecoder("windows-1250").decode(folder.readFile(QLatin1String(PlikLogu))).operator QString();
    EXPECT_TRUE(log.contains(QStringLiteral("Logo sprzedawcy nie jest obrazem"))) << log.toStdString();
}

} // namespace
