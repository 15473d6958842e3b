/*
 * Builds one A4 sheet with the same cash receipt in two halves and fills both with the same
 * values. The constructor lays the sheet out once; each printout then only replaces captions and
 * lines. WczytajWplate sets the number, place and amount and calls Wczytaj, which takes the rest
 * from the invoice row on which Faktury stands and moves Kontrahenci and Sprzedawcy to its
 * parties. A value set in one half has to be set in the other too, as nothing links the paired
 * fields.
 */
#include "documents/KP.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "documents/DrukDokumentow.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"

namespace {
// The lower half repeats the upper one this far down the sheet.
constexpr double Przesuniecie = 165.1;
// Positions are given on the sheet; the band starts at the margins.
constexpr double Margines = 10.0;
} // namespace

TQR_KP::TQR_KP()
{
    Uklad();
}

TQR_KP::~TQR_KP()
{
    // The static elements were built on TitleBand1, so they go while the band still exists.
    m_stale.clear();
}

void TQR_KP::Uklad()
{
    QuickRep1.page().setPaperSize(k7::report::PaperSize::A4);
    // Keep in step with Margines: the helpers below subtract it from each sheet position because
    // the band starts at the margin.
    QuickRep1.page().setMargins(100, 100, 100, 100);
    QFont bazowa(QStringLiteral("Tahoma"), 10);
    bazowa.setStyleStrategy(QFont::PreferNoShaping);
    QuickRep1.setFont(bazowa);
    QuickRep1.setReportTitle(QStringLiteral("Dowód wpłaty KP"));
    // The band takes the whole height between the margins, 297 - 20 = 277 mm, so that both halves
    // fit in a single title band.
    TitleBand1.setHeightMm(297 - 2 * Margines);

    // Takes sheet positions: a left of 12.7 becomes 2.7 on the band. The size of m_stale numbers
    // the element names, and m_stale owns the elements, which would otherwise be destroyed as soon
    // as the helper returns.
    auto napis = [this](const QString& tekst, double left, double top, int pt, bool bold = false) {
        auto e = std::make_unique<L>(&TitleBand1, QStringLiteral("Napis%1").arg(m_stale.size()));
        druk::napis(*e, tekst, left - Margines, top - Margines, pt, bold);
        m_stale.push_back(std::move(e));
    };
    auto linia = [this](double left, double top, double dl, bool pionowa = false) {
        auto s =
            std::make_unique<k7::report::Shape>(&TitleBand1, QStringLiteral("Linia%1").arg(m_stale.size()));
        druk::linia(*s, left - Margines, top - Margines, dl, pionowa);
        m_stale.push_back(std::move(s));
    };
    auto ramka = [this](double left, double top, double w, double h) {
        auto s =
            std::make_unique<k7::report::Shape>(&TitleBand1, QStringLiteral("Ramka%1").arg(m_stale.size()));
        druk::ramka(*s, left - Margines, top - Margines, w, h);
        m_stale.push_back(std::move(s));
    };
    // For the member fields, which m_stale does not own. A height above 0 makes a wrapped, growing
    // block; 0 makes a single line as high as its font needs.
    auto pole = [](k7::report::TextElement& e, double left, double top, double w, double h, int pt,
                   bool bold = false) {
        druk::pole(e, left - Margines, top - Margines, w, h, pt, Qt::AlignLeft, bold,
                   QStringLiteral("Tahoma"), h > 0);
    };

    // The first pass draws the original, the second the copy, with d added to the vertical
    // positions. The halves differ slightly, hence the choices on kopia.
    for (int polowa = 0; polowa < 2; ++polowa) {
        const bool kopia = polowa == 1;
        const double d = kopia ? Przesuniecie : 0;
        ramka(10.1, 10.1 + d, 189.7, kopia ? 108.5 : 108.7);
        napis(QStringLiteral("Nazwa i adres wystawcy:"), 12.7, 10.6 + d, 8);
        napis(kopia ? QStringLiteral("Kopia") : QStringLiteral("Oryginał"), 105.8, 11.1 + d, 10);
        pole(kopia ? DaneWystawcy2 : DaneWystawcy, 12.7, 14.8 + d, 84.9, 15.9, 9);
        napis(QStringLiteral("Dowód wpłaty KP"), 105.3, 16.9 + d, 16, true);
        if (kopia) {
            // 183.6 is already a position in the lower half, so d is not added here or to the
            // number beside it.
            napis(QStringLiteral("Nr"), 156.6, 183.6, 8);
            pole(QRLabel58, 163.0, 183.6, 34.1, 0, 10);
        } else {
            pole(QRLabel29, 156.6, 18.3, 42.6, 0, 10);
        }
        napis(QStringLiteral("Data i miejsce wystawienia:"), 105.8, 25.4 + d, 8);
        pole(kopia ? QRLabel54 : QRLabel6, 143.9, 25.4 + d, 55.3, 0, 10);
        linia(10.6, 31.6 + d, 188.6);
        linia(99.5, 31.8 + d + (kopia ? 0.3 : 0), 51.1, true);
        linia(148.2, 31.8 + d + (kopia ? 0.3 : 0), 51.1, true);
        napis(QStringLiteral("Nazwa i adres wpłacającego:"), 12.7, 33.9 + d, 8);
        pole(kopia ? DaneKontrahenta2 : DaneKontrahenta, 12.7, 38.1 + d, 84.9, 15.9, 9);
        napis(QStringLiteral("WINIEN"), 105.8, 38.1 + d, 10);
        napis(QStringLiteral("MA"), 154.5, 38.1 + d, 10);
        napis(QStringLiteral("Kasa"), 105.8, 44.5 + d, 8);
        napis(QStringLiteral("Konto"), 154.5, 44.5 + d, 8);
        linia(10.6, 54.9 + d, 188.6);
        napis(QStringLiteral("Za co:"), 12.7, 59.3 + d, 8);
        pole(kopia ? QRLabel38 : QRLabel15, kopia ? 14.8 : 12.7, 65.6 + d, 84.9, 0, 10);
        // The amounts are members sized to their captions, so they go straight to druk::napis and
        // the margin is subtracted here.
        druk::napis(kopia ? QRLabel49 : QRLabel16, 105.8 - Margines, 65.6 + d - Margines, 10);
        linia(10.6, 74.0 + d, 188.6);
        if (!kopia)
            napis(QStringLiteral("RAZEM:"), 82.5, 76.2, 12);
        druk::napis(kopia ? QRLabel48 : QRLabel18, 105.8 - Margines, 76.2 + d - Margines, 12, true);
        // 239.7 is a full sheet position without d; 76.2 + 165.1 would give 241.3, so the copy's
        // caption stands 1.6 mm higher.
        napis(QStringLiteral("Symbole pl. kas. nr"), 154.5, kopia ? 239.7 : 76.2, 8);
        napis(QStringLiteral("Słownie:"), 12.7, 78.3 + d, 8);
        linia(99.5, 82.6 + d, 99.7);
        // The copy starts 2.1 mm further right and is narrower by as much, so both end at 199.2
        // mm.
        pole(kopia ? QRLabel40 : QRLabel21, kopia ? 14.8 : 12.7, 84.7 + d, 186.5 - (kopia ? 2.1 : 0), 0, 10);
        linia(10.6, 90.9 + d, 188.6);
        // The copy's frame is 0.2 mm shorter; its rules end on it.
        linia(88.9, 91.0 + d + (kopia ? 0.2 : 0), kopia ? 27.4 : 27.8, true);
        // In the upper half 91.0 + 27.8 = 118.8, the frame's bottom edge (10.1 + 108.7); in the
        // copy, before d, 91.2 + 27.4 = 118.6 (10.1 + 108.5). A changed frame height has to be
        // carried over to these lengths.
        linia(118.5, 91.0 + d + (kopia ? 0.2 : 0), kopia ? 27.4 : 27.8, true);
        napis(QStringLiteral("Rap. kasowy"), 93.1, 93.1 + d, 8);
        napis(QStringLiteral("Nr"), 93.1, 101.6 + d, 8);
        napis(QStringLiteral("Poz."), 93.1, 110.3 + d, 8);
        napis(QStringLiteral("Kwotę powyższą otrzymałem"), kopia ? 133.3 : 120.7, 93.1 + d, 8);
        napis(QStringLiteral("Podpis wpłacającego"), 33.9, 110.1 + d, 8);
        napis(QStringLiteral("Podpis przyjmującego"), kopia ? 137.6 : 146.1, 110.1 + d, 8);
    }
    // Design captions, shown only when a caller leaves them unset.
    QRLabel29.setCaption(QStringLiteral("Nr"));
    QRLabel58.setCaption(QStringLiteral("Nr"));
    for (L* l : {&QRLabel6, &QRLabel54})
        l->setCaption(QStringLiteral("Data, miejsce"));
    for (L* l : {&QRLabel15, &QRLabel38})
        l->setCaption(QStringLiteral("Za co"));
    for (L* l : {&QRLabel16, &QRLabel49, &QRLabel18, &QRLabel48})
        l->setCaption(QStringLiteral("0,00"));
    for (L* l : {&QRLabel21, &QRLabel40})
        l->setCaption(QStringLiteral("Słownie"));
}

// Needs Faktury on the invoice and kwota_wplaty already set; the number, date and place are not
// touched here.
void TQR_KP::Wczytaj(TForm_Engine_FireBird& e)
{
    k7::db::Table& f = *e.Faktury;
    auto tekst = [](k7::db::DataSet& ds, const char* pole) {
        return ds.fieldByName(QLatin1String(pole))->asString();
    };
    // The same object serves one receipt after another, so the previous parties are emptied first.
    for (M* m : {&DaneKontrahenta, &DaneKontrahenta2, &DaneWystawcy, &DaneWystawcy2})
        m->setLines({});

    k7::db::Table& k = *e.Kontrahenci;
    if (!k.isActive())
        k.open();
    // DwieLinie reads whichever row the table stands on, so the table is moved before the lines
    // are built.
    k.locate(QStringLiteral("IDENT"), tekst(f, "ID_KONTRAHENTA"));
    const QStringList platnik =
        druk::DwieLinie([&](const QString& n) { return k.fieldByName(n)->asString(); });
    DaneKontrahenta.setLines(platnik);
    DaneKontrahenta2.setLines(platnik);

    const QString zaCo = QStringLiteral("Faktura VAT ") + tekst(f, "NR_FAKTURY") + QStringLiteral(" z ") +
                         wydruk::DataWydruku(f.fieldByName(QStringLiteral("DATA_WYST"))->asDate());
    QRLabel15.setCaption(zaCo);
    QRLabel38.setCaption(zaCo);
    // The receipt has a single item, so the "Kasa" amount and the total are the same text in both
    // halves.
    for (L* l : {&QRLabel16, &QRLabel18, &QRLabel49, &QRLabel48})
        l->setCaption(kwota_wplaty);

    k7::db::Table& s = *e.Sprzedawcy;
    if (!s.isActive())
        s.open();
    s.locate(QStringLiteral("IDENT"), tekst(f, "ID_SPRZEDAWCY"));
    const QStringList wystawca =
        druk::DwieLinie([&](const QString& n) { return s.fieldByName(n)->asString(); });
    DaneWystawcy.setLines(wystawca);
    DaneWystawcy2.setLines(wystawca);

    // The words name the invoice's currency.
    const QString slownie = KwotaSlownieWaluty(kwota_wplaty, tekst(f, "WALUTA"));
    // The words are made from the same text that prints as the amount, so figures and words come
    // from one value.
    QRLabel21.setCaption(slownie);
    QRLabel40.setCaption(slownie);
}

void TQR_KP::WczytajWplate(const QString& numer, const QString& dataIMiejsce, const QString& kwota,
                           TForm_Engine_FireBird& engine)
{
    QRLabel29.setCaption(numer);
    QRLabel58.setCaption(numer);
    // The preview's file and the print job are named after the receipt.
    QuickRep1.setReportTitle(QStringLiteral("Dowód wpłaty KP ") + numer);
    QRLabel6.setCaption(dataIMiejsce);
    QRLabel54.setCaption(dataIMiejsce);
    // Has to come before Wczytaj, which prints this member as figures and words; set later, the
    // sheet would show the previous receipt's amount, or "0" on first use.
    kwota_wplaty = kwota;
    Wczytaj(engine);
}
