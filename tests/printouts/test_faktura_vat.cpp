// The VAT invoice form on the page model: kind layouts and their restore, the frame's page label, first
// per-rate row, letterhead, scale guards, A4 check and picture fitting, the fill's computed texts and
// placements, and bad input that must print or report clearly.

#include "editor/TabWystaw.h"
#include "printouts/faktura_fixture.h"
#include "support/Zakladki.h"

#include "common/Util.h"
#include "platform/report/PreviewWindow.h"
#include "platform/settings/IniFile.h"
#include "printouts/QR_Rachunek.h"
#include "reference/TabKartoteki.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QStringDecoder>

namespace {

using k7::report::Report;
using wydruktest::Faktura;

// Left of an element on the page, from the band's left edge (the left margin).
double lewy(const k7::report::PageItem* i)
{
    // The margin is 10 mm: 100 / 254 × 96 gives about 37,8 pixels at 96 dpi. A missing element
    // gives -1, which matches none of the expected positions.
    return i ? i->rect.left() - 100 / 254.0 * 96 : -1;
}

// Builds a picture of an exact size in memory, so that a test can store it in a database field
// without a file.
QByteArray png(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    img.fill(Qt::darkBlue);
    QByteArray b;
    QBuffer bufor(&b);
    bufor.open(QIODevice::WriteOnly);
    img.save(&bufor, "PNG");
    return b;
}

// Adds recording to the invoice fixture: one hook counts the previews, the other notes for each
// print job what its pages carry. Tests set up the editor, call podglad() and check the page model
// with el() and drukuje(), or check the form itself through wydruki(). Those that read a PDF back
// remove the job hook first.
class FakturaVat : public Faktura
{
protected:
    void SetUp() override
    {
        Faktura::SetUp();
        Report::setPreviewHook([this](k7::report::PreviewWindow& w) { ++podgladow; });
        // findText gives -1 for an unknown name, which would leave the box with no printer
        // selected, so the entry "Biuro" must exist.
        Zakladka<TTabAdministracja>(*o).ComboBox2->setCurrentIndex(
            Zakladka<TTabAdministracja>(*o).ComboBox2->findText(QStringLiteral("Biuro")));
        // For each job it keeps the number of "W tym:" labels on page 1 and the page label of
        // every page. A page without the label adds an empty string, so the list keeps one entry
        // per page.
        Report::setJobHook([this](const k7::report::PrintedJob& j) {
            wydrukiW_tym << int(j.document->page(1).itemsOf(QStringLiteral("QRLabel4")).size());
            QStringList etykiety;
            for (const k7::report::Page& s : j.document->pages)
                etykiety << (s.item(QStringLiteral("QRLabel96")) ? s.item(QStringLiteral("QRLabel96"))->text
                                                                 : QString());
            etykietyStron << etykiety;
            return true;
        });
    }
    // Previews the document; the page model of that generation.
    const k7::report::Document& podglad()
    {
        // 0 asks for the preview; the page label test passes 1 to print.
        DrukujDokumentEdytora(*o, 0);
        // Any message box fails the test, so trouble that a preview is meant to survive has to be
        // reported some other way, such as in the log.
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
        return strony();
    }
    const k7::report::PageItem* el(const char* nazwa) { return strony().item(QString::fromLatin1(nazwa)); }
    bool drukuje(const char* nazwa) { return strony().printed(QString::fromLatin1(nazwa)); }

    int podgladow = 0;
    // One entry per print job, so its size is also the number of jobs.
    QList<int> wydrukiW_tym;
    QList<QStringList> etykietyStron; // the page labels of each job, page by page
};

// Reverse charge: the buyer settles the tax, so the amount due is the net even of lines typed with a
// rate, and the printout names the procedure.
TEST_F(FakturaVat, ReverseChargeAsksForTheNetAndSaysSo)
{
    // Net 440,00 (50,00 at 23 %, 90,00 at 8 %, 300,00 exempt), VAT 18,70.
    Zakladka<TTabAdministracja>(*o).chkzlom->setChecked(true);
    podglad();
    // 50,00 + 90,00 + 300,00 = 440,00, without the tax of 11,50 + 7,20 = 18,70.
    EXPECT_EQ(strony().text("QRLabel20"), QStringLiteral("440,00 zł"));
    // The expected words come from the program's own function, so this checks which amount is put
    // into words, not the wording.
    EXPECT_EQ(strony().text("QRLabel22"), KwotaSlownie(QStringLiteral("440,00"), false));
    EXPECT_TRUE(drukuje("qrlblOdwrotneObciazenie"));
    EXPECT_EQ(strony().text("qrlblOdwrotneObciazenie"), QStringLiteral("odwrotne obciążenie"));
    // The recording hook is taken off before a PDF is made and read back.
    Report::setJobHook(nullptr);
    const QString t = wydruktest::tekstPdf(pdf());
    EXPECT_TRUE(t.contains(QStringLiteral("odwrotne obciążenie"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("440,00 zł")));
    EXPECT_FALSE(t.contains(QStringLiteral("458,70"))) << "the VAT is not asked for";

    Zakladka<TTabAdministracja>(*o).chkzlom->setChecked(false);
    podglad();
    // With the procedure off the tax is due again: 440,00 + 18,70 = 458,70.
    EXPECT_EQ(strony().text("QRLabel20"), QStringLiteral("458,70 zł"));
    EXPECT_FALSE(drukuje("qrlblOdwrotneObciazenie"));
}

// The note on agreed gross prices follows the basis the lines are computed from, also for a pro forma,
// whose stored row keeps no basis.
TEST_F(FakturaVat, TheAgreedGrossPricesNoteFollowsTheBasisOfInvoicesAndProFormas)
{
    const QString nota = QStringLiteral("Jako ceny sprzedaży zastosowano umowne ceny brutto");
    Zakladka<TTabAdministracja>(*o).chkUmowne->setChecked(true);
    // All four combinations run in one window, so the note must also disappear again after a
    // printout that had it.
    for (bool proforma : {false, true}) {
        Zakladka<TTabWystaw>(*o).checkProforma->setChecked(proforma);
        for (bool odNetto : {true, false}) {
            SCOPED_TRACE(
                QStringLiteral("pro forma %1, od netto %2").arg(proforma).arg(odNetto).toStdString());
            Zakladka<TTabWystaw>(*o).checkLiczOdNetto->setChecked(odNetto);
            podglad();
            // Comparing with !odNetto checks both ways: the note is there for gross prices and
            // absent for net ones.
            EXPECT_EQ(strony().allText().contains(nota), !odNetto);
        }
    }
}

// These kinds share one form per window, so whatever one layout hides, moves or renames stays that
// way unless the next fill puts it back. The test previews them one after another for that reason,
// and the order of the steps matters.
TEST_F(FakturaVat, ReverseChargeAndMarginLayoutsAreUndoneForTheNextInvoice)
{
    // The elements that reverse charge takes off the page and an ordinary invoice must bring back.
    const char* podatkowe[] = {"QRLabel16", "QRDBText9", "QRDBText18", "QRLabel18", "QRDBText19",
                               "QRLabel9",  "QRLabel10", "QRDBText1",  "QRLabel27"};
    Zakladka<TTabAdministracja>(*o).chkzlom->setChecked(true);
    podglad();
    for (const char* n : podatkowe)
        EXPECT_FALSE(drukuje(n)) << n;
    // Without the tax columns the price moves right by 68 to 460, and the net amount by 182 to
    // 642, together with its total.
    EXPECT_EQ(lewy(el("QRDBText13")), 392 + 68);
    EXPECT_EQ(lewy(el("QRDBText8")), 460 + 182);
    EXPECT_EQ(lewy(el("QRLabel8")), 460 + 182);

    Zakladka<TTabAdministracja>(*o).chkzlom->setChecked(false);
    podglad();
    for (const char* n : podatkowe)
        EXPECT_TRUE(drukuje(n)) << n;
    EXPECT_EQ(lewy(el("QRDBText13")), 392);
    EXPECT_EQ(lewy(el("QRDBText8")), 460);

    rodzaj("VAT marża");
    // The pro forma box stays ticked from here on. The margin invoice must ignore it, while the
    // VAT MP that follows must print the mark.
    Zakladka<TTabWystaw>(*o).checkProforma->setChecked(true);
    podglad();
    EXPECT_EQ(strony().text("QRLabel1"), QStringLiteral("Faktura VAT marża"));
    EXPECT_FALSE(drukuje("proforma"));
    EXPECT_FALSE(drukuje("sb2") || drukuje("QRDBText8") || drukuje("QRLabel8"));
    // The price heading changes to gross for the margin kind and has to return to "netto" on the
    // next one.
    EXPECT_EQ(strony().text("QRLabel15"), QStringLiteral("brutto"));
    EXPECT_TRUE(drukuje("QRDBText19"));

    rodzaj("VAT MP");
    podglad();
    EXPECT_EQ(strony().text("QRLabel1"), QStringLiteral("Faktura VAT - MP"));
    EXPECT_TRUE(drukuje("proforma"));
    EXPECT_EQ(strony().text("QRLabel15"), QStringLiteral("netto"));
    EXPECT_EQ(lewy(el("QRDBText13")), 392);
    EXPECT_TRUE(drukuje("QRDBText1"));

    // The internal invoice uses a smaller title, 13 instead of 14, and drops three labels; the
    // ordinary invoice after it must restore both.
    rodzaj("VAT wew.");
    podglad();
    EXPECT_EQ(strony().text("QRLabel1"), QStringLiteral("Faktura VAT Wewnętrzna"));
    EXPECT_EQ(wydruki().FakturaVat().QRLabel1.fontSize(), 13);
    EXPECT_FALSE(drukuje("QRLabel47") || drukuje("QRLabel48") || drukuje("QRLabel50"));
    EXPECT_EQ(strony().text("QRLabel49"), QStringLiteral("Jan Gęsiorek"));
    rodzaj("faktura VAT");
    podglad();
    EXPECT_EQ(wydruki().FakturaVat().QRLabel1.fontSize(), 14);
    EXPECT_TRUE(drukuje("QRLabel47"));
}

TEST_F(FakturaVat, EachWindowKeepsItsOwnFormsAndFreesThemWithIt)
{
    TRejestrWydrukow& r = wydruki();
    EXPECT_EQ(&r, &wydruki()) << "one registry per window";
    podglad();
    // Kept as a pointer to the base class, the type DlaRodzaju returns, so that the addresses can
    // be compared.
    TFormaWydruku* const vat = &r.FakturaVat();
    EXPECT_GT(r.FakturaVat().QuickRep1.document().pageCount(), 0) << "printed through the window's form";
    // Five kinds lead to the same form object. The bill has a form of its own, and a correction
    // gets null from this registry, so a caller has to allow for that.
    for (const char* rodzaj : {"faktura vat", "vat mp", "vat marża", "vat wew.", "faktura unijna"})
        EXPECT_EQ(r.DlaRodzaju(QString::fromUtf8(rodzaj)), vat) << rodzaj;
    EXPECT_EQ(r.DlaRodzaju(QStringLiteral("rachunek")), static_cast<TFormaWydruku*>(&r.Rachunek()));
    EXPECT_EQ(r.DlaRodzaju(QStringLiteral("faktura korygująca")), nullptr);

    // QPointer turns null when its object is destroyed. After the reset the reference r must not
    // be used, so only this pointer is asked.
    const QPointer<QObject> zywy(&r);
    okno.reset();
    // The window is gone, so the plain pointer is cleared as well rather than left dangling.
    o = nullptr;
    EXPECT_TRUE(zywy.isNull()) << "the forms go with the window";
}

TEST_F(FakturaVat, PageLabelsFirstRateRowAndLetterheadOnEveryPage)
{
    // Eighty lines fill more than one page, and the rates 23, 8 and 5 in turn give three rate
    // rows.
    std::vector<Linia> l;
    for (int i = 0; i < 80; ++i)
        l.push_back({"Pozycja", 1, 10.0 + i, i % 3 == 0 ? "23" : i % 3 == 1 ? "8" : "5"});
    linie(l);
    Zakladka<TTabAdministracja>(*o).rgWydrukNaPapierze->setItemIndex(1);
    Zakladka<TTabAdministracja>(*o).Edpapier->setText(QStringLiteral("2,00 cm"));
    const k7::report::Document& d = podglad();
    // On a single page the checks of repeated labels and letterhead would prove nothing.
    ASSERT_GE(d.pageCount(), 2);
    for (int p = 1; p <= d.pageCount(); ++p) {
        const k7::report::Page& s = d.page(p);
        ASSERT_TRUE(s.item(QStringLiteral("QRLabel96")));
        EXPECT_EQ(s.item(QStringLiteral("QRLabel96"))->text,
                  QStringLiteral("Strona %1/%2").arg(p).arg(d.pageCount()));
        const k7::report::BandPlacement* naglowek = s.band(QStringLiteral("QRRodzajPapieru"));
        ASSERT_TRUE(naglowek) << p;
        // Pixels at 96 dpi turned into millimetres: 2 cm is 75,6 pixels, and a band of 76 whole
        // pixels is 20,1 mm, within the tolerance.
        EXPECT_NEAR(naglowek->height / 96.0 * 25.4, 20.0, 0.2);
    }
    // "W tym:" on the first of the three rate rows only, in the preview and again in each print.
    int wTym = 0;
    // Counted over all pages, because the rate rows may fall on any of them.
    for (const k7::report::Page& s : d.pages)
        wTym += int(s.itemsOf(QStringLiteral("QRLabel4")).size());
    EXPECT_EQ(wTym, 1);
    DrukujDokumentEdytora(*o, 1);
    // One print gives two jobs, the original and the copy.
    EXPECT_EQ(wydrukiW_tym.size(), 2);
    // The original goes out as the pages laid out to count them, the copy is laid out again: both
    // carry the same labels.
    QStringList oczekiwane;
    // The expected labels use the page count of the preview, so the prints must also break into
    // the same number of pages.
    for (int p = 1; p <= d.pageCount(); ++p)
        oczekiwane << QStringLiteral("Strona %1/%2").arg(p).arg(d.pageCount());
    ASSERT_EQ(etykietyStron.size(), 2);
    EXPECT_EQ(etykietyStron[0], oczekiwane);
    EXPECT_EQ(etykietyStron[1], oczekiwane);
}

TEST_F(FakturaVat, ClosingTextTiersNameWidthsAndConvertedAmounts)
{
    // Length of the closing text, then the heights of its frame, its label and the whole band.
    struct Prog
    {
        int dlugosc, ramka, tekst, pasek;
    };
    // 85 and 86 characters stand on either side of a step, and the frame grows from 32 to 48
    // there. In each row the band is 8 higher than the frame.
    for (const Prog& p : {Prog{85, 32, 16, 40}, {86, 48, 32, 56}, {255, 82, 64, 90}, {891, 176, 160, 184}}) {
        Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QString(p.dlugosc, QLatin1Char('x')));
        podglad();
        EXPECT_EQ(wydruki().FakturaVat().QRShape10.height(), p.ramka) << p.dlugosc;
        EXPECT_EQ(wydruki().FakturaVat().QRLabel42.height(), p.tekst) << p.dlugosc;
        // The closing band is looked for on the last page, wherever that falls.
        ASSERT_TRUE(strony().page(strony().pageCount()).band(QStringLiteral("QRChildBandOstatni")));
        EXPECT_EQ(strony().page(strony().pageCount()).band(QStringLiteral("QRChildBandOstatni"))->height,
                  p.pasek);
    }
    Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QString());
    podglad();
    EXPECT_FALSE(drukuje("QRLabel42"));

    struct Kolumny
    {
        const char* pkwiu;
        int rabat, szerokosc;
    };
    // The name column gives up 48 for the PKWiU and 38 for the discount: 268 − 48 = 220, 268 − 38
    // = 230, and with both 268 − 86 = 182.
    for (const Kolumny& k : {Kolumny{"", 0, 268}, {"", 5, 230}, {"25.94", 0, 220}, {"25.94", 5, 182}}) {
        linie({{"Śruba", 2, 10, "23", k.pkwiu, k.rabat}});
        podglad();
        EXPECT_EQ(el("QRDBText5")->rect.width(), k.szerokosc) << k.pkwiu << k.rabat;
        // The first character of an empty C string is zero, so this expects the heading only when
        // a PKWiU was given.
        EXPECT_EQ(drukuje("QRLabel26"), *k.pkwiu != 0);
        EXPECT_EQ(drukuje("QRDBText10"), k.rabat > 0);
    }

    // The user's own heading of the PKWiU column, on the very first printout that has it.
    Zakladka<TTabKartoteki>(*o).chkNaglowek->setChecked(true);
    Zakladka<TTabKartoteki>(*o).edtNaglowek->setText(QStringLiteral("Kod CN"));
    podglad();
    EXPECT_EQ(strony().text("QRLabel26"), QStringLiteral("Kod CN"));
    Zakladka<TTabKartoteki>(*o).chkNaglowek->setChecked(false);

    // A EUR document: amounts in złoty at the rate, and the amount due in euro.
    linie({{"Usługa", 1, 100, "23"}});
    QComboBox* w = Zakladka<TTabWystaw>(*o).CB_Waluta;
    // The currency is added only if the list lacks it, which avoids a second EUR entry.
    if (w->findText(QStringLiteral("EUR")) < 0)
        w->addItem(QStringLiteral("EUR"));
    w->setCurrentIndex(w->findText(QStringLiteral("EUR")));
    Zakladka<TTabWystaw>(*o).ED_Kurs->setText(QStringLiteral("4,5"));
    // The rate is quoted for one euro, as the text "4,5 zł/1 EUR" below shows.
    Zakladka<TTabWystaw>(*o).przelicznik = 1;
    Zakladka<TTabWystaw>(*o).checkDrukujKurs->setChecked(true);
    Zakladka<TTabWystaw>(*o).ED_Wplacono->setText(QStringLiteral("12,5"));
    Zakladka<TTabWystaw>(*o).ED_WplaconoChange(Zakladka<TTabWystaw>(*o).ED_Wplacono);
    Zakladka<TTabWystaw>(*o).checkWplacono->setChecked(true);
    podglad();
    // 100,00 EUR × 4,5 = 450,00 zł, the tax 23,00 × 4,5 = 103,50 zł and the gross 123,00 × 4,5 =
    // 553,50 zł.
    EXPECT_EQ(strony().text("nettozKursem"), QStringLiteral("450,00 zł"));
    EXPECT_EQ(strony().text("VATzKursem"), QStringLiteral("103,50 zł"));
    EXPECT_EQ(strony().text("qrlblBruttoZkursem"), QStringLiteral("553,50 zł"));
    // The rate stands with the date of the rate table the editor holds.
    ASSERT_FALSE(Zakladka<TTabWystaw>(*o).data_kursu.isEmpty());
    // The editor keeps the date as yyyy-MM-dd and the printout turns it round, so the expected
    // text is built from whatever date the editor holds.
    EXPECT_EQ(strony().text("QRLabel53"),
              QStringLiteral("4,5 zł/1 EUR z dnia ") +
                  QDate::fromString(Zakladka<TTabWystaw>(*o).data_kursu, QStringLiteral("yyyy-MM-dd"))
                      .toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(strony().text("QRLabel20"), QStringLiteral("123,00 EUR"));
    EXPECT_EQ(strony().text("QRLwplacono"), QStringLiteral("12,50 EUR"));

    // The EU variant of the same document.
    rodzaj("faktura unijna");
    podglad();
    // The run of blanks is part of the expected text.
    EXPECT_EQ(strony().text("QRLabel39"), QStringLiteral("przelewem /      money transfer"));
    EXPECT_EQ(wydruki().FakturaVat().QRLabel39.top(), 35);
    EXPECT_EQ(strony().text("QRLabel7"), QStringLiteral("Razem (Total):"));
    EXPECT_EQ(strony().text("QRLabel4"), QStringLiteral("W tym (In it):"));
    EXPECT_EQ(strony().text("QRLabel25"), QStringLiteral("ORYGINAŁ (ORIGINAL)"));
    EXPECT_TRUE(drukuje("QRLabel63") && drukuje("QRLabel88"));
}

// The rate rows of the printout's table, as printed.
QString wierszeStawek(const k7::report::Document& d)
{
    // Collects the non-empty texts of the band "sb2" over all pages into one string. Callers only
    // ask whether an amount occurs in it, not in which row or column.
    QStringList w;
    for (const k7::report::Page& s : d.pages)
        for (const k7::report::PageItem& i : s.items)
            if (i.band == QLatin1String("sb2") && !i.text.isEmpty())
                w << i.text;
    return w.join(QLatin1Char(' '));
}

// Ten lines of 10,02 at 23 %: each line's VAT is 2,30, the rate's 23,05 (100,20 × 23 % = 23,046). The
// editor's totals, the rate table, the totals and the words all state 23,05. In euro, 1 000,01 at 23 % and a
// rate of 4,30: 230,00 EUR (230,0023), in złoty 230,00 × 4,30 = 989,00.
TEST_F(FakturaVat, TheRateTableTotalsAndWordsStateTheTaxOfTheRatesSum)
{
    linie(std::vector<Linia>(10, Linia{"Usługa", 1, 10.02, "23"}));
    // The editor's totals are checked before the printout, so a failure shows which of the two
    // went wrong.
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_VAT->text(), QStringLiteral("23,05"));
    EXPECT_EQ(Zakladka<TTabWystaw>(*o).ED_Brutto->text(), QStringLiteral("123,25"));
    podglad();
    const QString stawki = wierszeStawek(strony());
    EXPECT_TRUE(stawki.contains(QStringLiteral("100,20"))) << stawki.toStdString();
    EXPECT_TRUE(stawki.contains(QStringLiteral("23,05"))) << stawki.toStdString();
    // 23,00 would be ten times the rounded 2,30, the sum of the lines' taxes instead of the tax on
    // their sum.
    EXPECT_FALSE(stawki.contains(QStringLiteral("23,00"))) << stawki.toStdString();
    EXPECT_EQ(strony().text("QRLabel9"), QStringLiteral("23,05"));
    EXPECT_EQ(strony().text("QRLabel10"), QStringLiteral("123,25"));
    EXPECT_TRUE(strony().text("QRLabel22").contains(QStringLiteral("25/100")))
        << strony().text("QRLabel22").toStdString();

    linie({{"Usługa", 1, 1000.01, "23"}});
    QComboBox* w = Zakladka<TTabWystaw>(*o).CB_Waluta;
    if (w->findText(QStringLiteral("EUR")) < 0)
        w->addItem(QStringLiteral("EUR"));
    w->setCurrentIndex(w->findText(QStringLiteral("EUR")));
    Zakladka<TTabWystaw>(*o).ED_Kurs->setText(QStringLiteral("4,30"));
    Zakladka<TTabWystaw>(*o).przelicznik = 1;
    // The rate and its unit were set directly on the editor, so the totals are calculated again
    // before the preview.
    Zakladka<TTabWystaw>(*o).Wylicz();
    podglad();
    EXPECT_TRUE(wierszeStawek(strony()).contains(QStringLiteral("230,00")))
        << wierszeStawek(strony()).toStdString();
    EXPECT_EQ(strony().text("QRLabel9"), QStringLiteral("230,00"));
    // The tax is rounded in euro first: 230,00 × 4,30 = 989,00. Converting the unrounded 230,0023
    // would give 989,01.
    EXPECT_EQ(strony().text("VATzKursem"), QStringLiteral("989,00 zł"));
}

// Lines keep the precision chosen in the options when it is finer than the grosz, and print two decimals
// when it is coarser; the rate table and totals always print two.
TEST_F(FakturaVat, LineAmountsKeepAFinerPrecisionButNeverPrintFewerThanTwoDecimals)
{
    // The net is 2 × 12,5 = 25. With precision 0 the price must still print as 12,50 and not as a
    // whole number.
    const struct
    {
        const char* precyzja;
        const char *cena, *netto;
    } przypadki[] = {{"0", "12,50", "25,00"},
                     {"1", "12,50", "25,00"},
                     {"2", "12,50", "25,00"},
                     {"3", "12,500", "25,000"},
                     {"4", "12,5000", "25,0000"}};
    QComboBox* precyzja = Zakladka<TTabAdministracja>(*o).CB_Precyzja;
    for (const auto& p : przypadki) {
        precyzja->setCurrentIndex(precyzja->findText(QLatin1String(p.precyzja)));
        // A precision missing from the list would leave the box without a selection, so the choice
        // is confirmed before it is relied on.
        ASSERT_EQ(precyzja->currentText(), QLatin1String(p.precyzja));
        // The lines are entered after the precision is chosen, so that they are calculated with
        // it.
        linie({{"Usługa", 2, 12.5, "23"}});
        podglad();
        EXPECT_EQ(strony().text("QRDBText13"), QLatin1String(p.cena)) << p.precyzja;
        EXPECT_EQ(strony().text("QRDBText8"), QLatin1String(p.netto)) << p.precyzja;
        EXPECT_TRUE(wierszeStawek(strony()).contains(QStringLiteral("25,00"))) << p.precyzja;
        EXPECT_EQ(strony().text("QRLabel8"), QStringLiteral("25,00")) << p.precyzja;
    }
}

TEST_F(FakturaVat, RemarksPictureStandsAtTheRightOfTheSummary)
{
    // Choice 2 prints the stored picture in place of the remarks text; choice 1, used in the bad
    // input test, prints the text.
    Zakladka<TTabAdministracja>(*o).rgUwagiNaFakturze->setItemIndex(2);
    struct P
    {
        int w, h, szer;
    };
    for (const P& p : {P{100, 88, 100}, P{400, 100, 247}}) {
        // The old row goes first, because each picture is stored under ID 1.
        db->execSql(QStringLiteral("DELETE FROM UWAGI_OBRAZ"));
        db->execSql(QStringLiteral("INSERT INTO UWAGI_OBRAZ (ID, OBRAZ) VALUES (1, :O)"),
                    {{"O", png(p.w, p.h)}});
        // The table is closed so that the preview reads the picture just stored and not the
        // previous one.
        e()->ibctblUwagiObraz->close();
        podglad();
        const int pasek = wydruki().FakturaVat().QRBand5.width();
        ASSERT_TRUE(el("qrdbimgObrazUwagi")) << p.w;
        EXPECT_EQ(el("qrdbimgObrazUwagi")->rect.width(), p.szer);
        // A picture narrower than 124 starts 112 before the band's right edge, so one of 100 ends
        // 12 short of it. A wider one ends 2 short: 247 wide, it starts 249 before the edge.
        EXPECT_EQ(lewy(el("qrdbimgObrazUwagi")), p.szer < 124 ? pasek - 124 + 12 : pasek - p.szer - 2);
        EXPECT_FALSE(drukuje("QRLabel54"));
    }
}

// Needs no window or database: the form is created directly and measured through overridden
// printer values.
TEST(FakturaVatRamka, ScaleGuardsA4CheckAndPictureFitting)
{
    TQR_Faktura_VAT f;
    struct D
    {
        int zmierzone, dpi;
        float skala;
    };
    // Measured values of 0 and 301 are refused and replaced by 96 dpi at scale 1. 120 is accepted
    // and gives 120 / 96 = 1,25.
    for (const D& d : {D{96, 96, 1.0f}, D{0, 96, 1.0f}, D{301, 96, 1.0f}, D{120, 120, 1.25f}}) {
        Report::overrideLayoutDpi(d.zmierzone);
        f.ObliczDPI();
        EXPECT_EQ(f.dpi_drukarki, d.dpi) << d.zmierzone;
        EXPECT_FLOAT_EQ(f.skala_wydruku, d.skala) << d.zmierzone;
    }
    // The overrides belong to the whole program, so they are removed before other tests lay out
    // pages.
    Report::overrideLayoutDpi(std::nullopt);

    struct A
    {
        double w, l;
        bool a4;
    };
    // A size counts as A4 within 5 % of 210 × 297 mm, limits included: 199,5 to 220,5 wide and
    // 282,15 to 311,85 long. The last two cases lie just outside, one by width and one by length.
    for (const A& a :
         {A{199.5, 282.15, true}, A{220.5, 311.85, true}, A{199.4, 297, false}, A{210, 311.9, false}}) {
        k7::report::PageSetup::overrideA4Size(QSizeF(a.w, a.l));
        // A new form is made for each size after the override is set, since the check below looks
        // at the paper it got at creation.
        TQR_Faktura_VAT g;
        EXPECT_EQ(g.QuickRep1.page().paperSize() == k7::report::PaperSize::A4, a.a4) << a.w << " x " << a.l;
        if (!a.a4) {
            EXPECT_DOUBLE_EQ(g.QuickRep1.page().paperWidthMm(), 210);
            EXPECT_DOUBLE_EQ(g.QuickRep1.page().paperLengthMm(), 297);
        }
    }
    k7::report::PageSetup::overrideA4Size(std::nullopt);

    f.skala_wydruku = 1.0f;
    // Brought to the width of 247, the height is 100 × 247 / 400 = 61,75, cut to 61.
    EXPECT_EQ(f.DopasujRozmiar({400, 100}, 247, 88), QSize(247, 61));
    EXPECT_EQ(f.DopasujRozmiar({100, 100}, 247, 88), QSize(88, 88));
    // A wide picture takes the full width even if it ends up higher than 88: 90 × 247 / 200 =
    // 111,15, cut to 111.
    EXPECT_EQ(f.DopasujRozmiar({200, 90}, 247, 88), QSize(247, 111));
    // A picture without width comes back unchanged.
    EXPECT_EQ(f.DopasujRozmiar({0, 90}, 247, 88), QSize(0, 90));
    f.skala_wydruku = 1.25f;
    // The limits grow with the scale: 247 × 1,25 = 308,75, cut to 308, and a quarter of that is
    // 77.
    EXPECT_EQ(f.DopasujRozmiar({400, 100}, 247, 88), QSize(308, 77));
}

TEST_F(FakturaVat, BadInputPrintsAsTypedOrIsLeftOutWithANote)
{
    // Eight repeats of 31 characters make a name of 248, and its last blank is compared as well.
    const QString dluga = QStringLiteral("Przedsiębiorstwo Wielobranżowe ").repeated(8).left(250);
    db->execSql(QStringLiteral("UPDATE KONTRAHENCI SET FIRMA = :F"), {{"F", dluga}});
    db->execSql(QStringLiteral("UPDATE SPRZEDAWCY SET LOGO = :L"), {{"L", QByteArray("to nie jest obraz")}});
    // The data begins with a GIF signature but no image follows, so a look at the first bytes
    // alone would take it for a picture.
    db->execSql(QStringLiteral("INSERT INTO UWAGI_OBRAZ (ID, OBRAZ) VALUES (1, :O)"),
                {{"O", QByteArray("GIF89a ale nie do końca")}});
    for (k7::db::Table* t : {e()->Sprzedawcy, e()->Kontrahenci})
        t->refresh();
    e()->ibctblUwagiObraz->close();
    Zakladka<TTabAdministracja>(*o).rgUwagiNaFakturze->setItemIndex(1);
    Zakladka<TTabWystaw>(*o).ED_Uwagi->setText(QStringLiteral("<b>bold</b> & <i>nie</i>"));
    // Remembered before printing and compared afterwards, to show that bad data does not change
    // the stored database version.
    const QString wersja =
        oknotest::ustawienia(folder).readString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QString());
    linie({});
    // Reads the log anew on each call, so later messages are seen. The explicit conversion returns
    // a real QString; decode() itself gives only a proxy that refers to the temporary decoder.
    const auto log = [this] {
        return QStringDecoder("windows-1250")
            .decode(folder.readFile(QLatin1String(PlikLogu)))
            .
            operator QString();
    };

    // podglad() accepts no message box, so the unreadable logo may be reported only in the log.
    podglad();
    EXPECT_EQ(podgladow, 1);
    EXPECT_EQ(strony().item(QStringLiteral("QRMemo2"))->text.split(QLatin1Char('\n')).value(0), dluga);
    EXPECT_GT(strony().item(QStringLiteral("QRMemo2"))->lines.size(), 2)
        << "the long name wraps in its column";
    // The remarks are plain text: tags and ampersands must print exactly as typed.
    EXPECT_EQ(strony().text("QRLabel54"), QStringLiteral("Uwagi:\n<b>bold</b> & <i>nie</i>"));
    EXPECT_FALSE(drukuje("QRImage1")) << "a logo that is no picture is left out";
    EXPECT_TRUE(log().contains(QStringLiteral("Logo sprzedawcy FIRMA nie jest obrazem")))
        << log().toStdString();
    EXPECT_FALSE(drukuje("QRDBText1")) << "no rate rows";
    EXPECT_TRUE(drukuje("QRLabel10"));
    EXPECT_EQ(
        oknotest::ustawienia(folder).readString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QString()),
        wersja);

    // A stored remarks picture that is no picture: the remark prints instead.
    Zakladka<TTabAdministracja>(*o).rgUwagiNaFakturze->setItemIndex(2);
    podglad();
    EXPECT_FALSE(drukuje("qrdbimgObrazUwagi"));
    EXPECT_EQ(strony().text("QRLabel54"), QStringLiteral("Uwagi:\n<b>bold</b> & <i>nie</i>"));
    EXPECT_TRUE(log().contains(QStringLiteral("Obraz uwag nie jest obrazem"))) << log().toStdString();

    Report::setJobHook(nullptr);
    const QString plik = pdf();
    const QString t = wydruktest::tekstPdf(plik);
    EXPECT_TRUE(t.contains(QStringLiteral("<b>bold</b> & <i>nie</i>")));
    EXPECT_TRUE(t.contains(QStringLiteral("Strona 1/1")));
}

} // namespace
