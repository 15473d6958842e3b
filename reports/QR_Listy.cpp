/*
 * Lays out and fills the printed lists of reference data. The base constructor turns a table of
 * columns into heading labels and field texts, and Przypisz ties the report and those texts to one
 * data set of the data module. Four of the lists bind in their constructor; the debtors list binds
 * when a run starts. The stock list also computes a value for each row and adds it to a total,
 * which its summary band prints and then clears. The handlers work on the list object itself, so
 * it must outlive its report runs.
 */
#include "reports/QR_Listy.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"
#include "printouts/PoleDaty.h"

namespace {

const QString Tahoma = QStringLiteral("Tahoma");
const QString Calibri = QStringLiteral("Calibri");

// Band heights, mm.
constexpr double WysokoscTytulu = 12;
constexpr double WysokoscNaglowkow = 6;
constexpr double WysokoscWiersza = 4.5;
constexpr double WysokoscStopki = 5;

void tekst(k7::report::TextElement& e, double lewo, double gora, double szerokosc, double wysokosc,
           const QString& rodzina, int pt, Qt::Alignment a = Qt::AlignLeft)
{
    e.setAutoSize(false);
    e.setWordWrap(false);
    e.setLeftMm(lewo);
    e.setTopMm(gora);
    e.setWidthMm(szerokosc);
    e.setHeightMm(wysokosc);
    e.setFontFamily(rodzina);
    e.setFontSize(pt);
    e.setAlignment(a);
}

// Contractors and sellers share this table, so both data sets need these fields. The last column
// ends at 164.0 + 25.1 = 189.1 mm, just inside the 190 mm between the margins of a portrait A4
// sheet.
const std::vector<KolumnaListy>& KolumnyFirm()
{
    static const std::vector<KolumnaListy> k = {
        {QStringLiteral("Identyfikator"), QStringLiteral("Ident"), 0, 21.4},
        {QStringLiteral("Firma"), QStringLiteral("Firma"), 22.5, 41.8},
        {QStringLiteral("Imię i nazwisko"), QStringLiteral("Nazwisko"), 65.6, 30.7},
        {QStringLiteral("NIP"), QStringLiteral("NIP"), 97.9, 21.2},
        {QStringLiteral("Ulica"), QStringLiteral("Ulica"), 120.4, 28.8},
        {QStringLiteral("Kod"), QStringLiteral("Kod"), 150.3, 12.4},
        {QStringLiteral("Miejscowość"), QStringLiteral("Miejscowosc"), 164.0, 25.1},
    };
    return k;
}

} // namespace

// The columns are copied into m_kolumny because some lists pass a braced table that is gone once
// this constructor has returned, while LinieMiedzyKolumnami and Dopisek read them later.
TListaKartoteki::TListaKartoteki(const QString& tytul, const std::vector<KolumnaListy>& kolumny, bool poziomo)
    : m_kolumny(kolumny)
{
    k7::report::PageSetup& strona = QuickRep1.page();
    strona.setPaperSize(k7::report::PaperSize::A4);
    if (poziomo)
        strona.setOrientation(k7::report::Orientation::Landscape);
    strona.setMargins(100, 100, 100, 100);
    QuickRep1.setReportTitle(tytul);

    TitleBand1.setHeightMm(WysokoscTytulu);
    TitleBand1.frame().bottom = true;
    QRLabelTytul.setCaption(tytul);
    QRLabelTytul.setAlignToBand(true);
    tekst(QRLabelTytul, 0, 2, 100, 8, Tahoma, 18, Qt::AlignHCenter);
    QRLabelTytul.setFontBold(true);

    // The headings print once, right under the title.
    ChildBand1.setParentBand(&TitleBand1);
    ChildBand1.setHeightMm(WysokoscNaglowkow);
    ChildBand1.frame().bottom = true;
    DetailBand1.setHeightMm(WysokoscWiersza);
    for (size_t i = 0; i < kolumny.size(); ++i) {
        const KolumnaListy& k = kolumny[i];
        auto naglowek =
            std::make_unique<k7::report::Label>(&ChildBand1, QStringLiteral("QRLabel%1").arg(i + 1));
        tekst(*naglowek, k.lewo, 1, k.szerokosc, 4.5, Calibri, 10, k.wyrownanie);
        naglowek->setFontItalic(true);
        naglowek->setCaption(k.naglowek);
        m_elementy.push_back(std::move(naglowek));
        // A column without a field gets a heading and no entry in pola, so the derived list has to
        // supply the row text itself, as the stock value does. After such a column the indexes of
        // pola and m_kolumny no longer match.
        if (k.pole.isEmpty())
            continue;
        auto pole = std::make_unique<wydruk::PoleDaty>(&DetailBand1, QStringLiteral("QRDBText%1").arg(i + 1));
        tekst(*pole, k.lewo, 0.5, k.szerokosc, 3.8, Calibri, 8, k.wyrownanie);
        pole->setDataField(k.pole);
        pola.push_back(std::move(pole));
    }

    // Off by default; the stock list turns it on again for its total.
    SummaryBand1.setEnabled(false);
    PageFooterBand1.setHeightMm(WysokoscStopki);
    tekst(QRLabelStrona, 0, 1, 40, 3.5, Tahoma, 7, Qt::AlignRight);
    QRLabelStrona.setAlignToBand(true);
    // The handler holds this; the unique_ptr members and the declared destructor keep the object
    // from being copied or moved away from it.
    QuickRep1.setStartPage([this](k7::report::Report& r) {
        QRLabelStrona.setCaption(QStringLiteral("Strona %1").arg(r.pageNumber()));
    });
}

// The report steps through the rows and the field texts read the current one, so they need the
// same data set: otherwise the rows would advance without the texts following.
void TListaKartoteki::Przypisz(k7::db::DataSet* zbior)
{
    QuickRep1.setDataSet(zbior);
    for (const auto& p : pola)
        p->setDataSet(zbior);
}

void TListaKartoteki::LinieMiedzyKolumnami()
{
    for (size_t i = 1; i < m_kolumny.size(); ++i) {
        const KolumnaListy& poprzednia = m_kolumny[i - 1];
        // The rule runs through the middle of the gap between two columns. The first contractor
        // column ends at 21.4 and the next begins at 22.5, so x is 21.95, and the 1 mm wide shape
        // starts at 21.45 to centre on it.
        const double x = (poprzednia.lewo + poprzednia.szerokosc + m_kolumny[i].lewo) / 2.0;
        for (k7::report::Band* b : {&ChildBand1, &DetailBand1}) {
            auto linia = std::make_unique<k7::report::Shape>(
                b,
                QStringLiteral("QRShape%1%2").arg(b == &ChildBand1 ? QStringLiteral("N") : QString()).arg(i));
            linia->setShape(k7::report::Shape::Type::VerticalLine);
            linia->setLeftMm(x - 0.5);
            linia->setTopMm(0);
            linia->setWidthMm(1);
            linia->setHeightMm(b == &ChildBand1 ? WysokoscNaglowkow : WysokoscWiersza);
            m_elementy.push_back(std::move(linia));
        }
    }
}

void TListaKartoteki::Dopisek(int kolumna, const QString& tekstDopisku)
{
    // kolumna counts from zero and must be an existing index. In the goods list 4 is VAT, so the %
    // sign starts at 148.2 + 12.2 + 0.3 = 160.7 mm; the column table has to leave a gap for it.
    const KolumnaListy& k = m_kolumny[size_t(kolumna)];
    auto l = std::make_unique<k7::report::Label>(&DetailBand1,
                                                 QStringLiteral("QRLabelDopisek%1").arg(kolumna + 1));
    tekst(*l, k.lewo + k.szerokosc + 0.3, 0.5, 6, 3.8, Calibri, 8);
    l->setCaption(tekstDopisku);
    m_elementy.push_back(std::move(l));
}

void TListaKartoteki::A4ZeSprawdzeniem()
{
    k7::report::PageSetup& strona = QuickRep1.page();
    strona.setPaperSize(k7::report::PaperSize::A4);
    const double w = strona.paperWidthMm();
    const double l = strona.paperLengthMm();
    // The limits are 210 and 297 mm with 5 % either way: 10.5 mm gives 199.5 to 220.5, and 14.85
    // mm gives 282.15 to 311.85. They describe an upright sheet, so they do not fit a landscape
    // list.
    if (w < 199.5 || w > 220.5 || l < 282.15 || l > 311.85) {
        strona.setPaperWidthMm(210);
        strona.setPaperLengthMm(297);
    }
}

// ---------------------------------------------------------------- contractors and sellers

TQR_Kontrahenci::TQR_Kontrahenci(TForm_Engine_FireBird& engine)
    : TListaKartoteki(QStringLiteral("Zestawienie kontrahentów"), KolumnyFirm())
{
    QuickRep1.page().setPaperWidthMm(210);
    QuickRep1.page().setPaperLengthMm(297);
    LinieMiedzyKolumnami();
    // Set after the base constructor has put in its own handler, so that the footer shows the page
    // with the total, such as 3/12, and not the page alone.
    QuickRep1.setStartPage([this](k7::report::Report&) { QuickRep1StartPage(); });
    FormCreate(engine);
}

void TQR_Kontrahenci::FormCreate(TForm_Engine_FireBird& engine)
{
    try {
        Przypisz(engine.Kontrahenci);
    } catch (const std::exception&) {
        ZapiszLog(QStringLiteral("TQR_Kontrahenci"), QStringLiteral("FormCreate(), przypisanie DataSet"),
                  false);
    }
}

void TQR_Kontrahenci::QuickRep1StartPage()
{
    // liczbaStron starts at 0, so the total is right only from the pass after the caller has set
    // it.
    QRLabelStrona.setCaption(QStringLiteral("Strona %1/%2").arg(QuickRep1.pageNumber()).arg(liczbaStron));
}

TQR_Sprzedawcy::TQR_Sprzedawcy(TForm_Engine_FireBird& engine)
    : TListaKartoteki(QStringLiteral("Zestawienie sprzedawców"), KolumnyFirm())
{
    A4ZeSprawdzeniem();
    LinieMiedzyKolumnami();
    FormCreate(engine);
}

void TQR_Sprzedawcy::FormCreate(TForm_Engine_FireBird& engine)
{
    try {
        Przypisz(engine.Sprzedawcy);
    } catch (const std::exception&) {
        ZapiszLog(QStringLiteral("TQR_Sprzedawcy"), QStringLiteral("FormCreate(), przypisanie DataSet"),
                  false);
    }
}

// ---------------------------------------------------------------- goods

TQR_Towary::TQR_Towary(TForm_Engine_FireBird& engine)
    : TListaKartoteki(QStringLiteral("Zestawienie towarów"),
                      {{QStringLiteral("Identyfikator"), QStringLiteral("Ident"), 0, 26.5},
                       {QStringLiteral("Nazwa towaru"), QStringLiteral("Nazwa"), 27.5, 82.8},
                       {QStringLiteral("Miara"), QStringLiteral("Jm"), 112.2, 10.8, Qt::AlignRight},
                       {QStringLiteral("Netto"), QStringLiteral("Netto"), 124.9, 21.7, Qt::AlignRight},
                       {QStringLiteral("VAT"), QStringLiteral("VAT"), 148.2, 12.2, Qt::AlignRight},
                       {QStringLiteral("Brutto"), QStringLiteral("Brutto"), 165.1, 22.8, Qt::AlignRight}})
{
    A4ZeSprawdzeniem();
    Dopisek(4, QStringLiteral("%"));
    FormCreate(engine);
}

void TQR_Towary::FormCreate(TForm_Engine_FireBird& engine)
{
    try {
        Przypisz(engine.Towary);
    } catch (const std::exception&) {
    }
}

TQR_Towary_Magazyn::TQR_Towary_Magazyn(TForm_Engine_FireBird& engine)
    : TListaKartoteki(QStringLiteral("Zestawienie towarów"),
                      {{QStringLiteral("Identyfikator towaru"), QStringLiteral("Ident"), 0, 35.7},
                       {QStringLiteral("Nazwa towaru"), QStringLiteral("Nazwa"), 36.5, 95.0},
                       {QStringLiteral("Miara"), QStringLiteral("Jm"), 133.3, 15.1, Qt::AlignRight},
                       {QStringLiteral("Magazyn"), QStringLiteral("Magazyn"), 150.3, 17.5, Qt::AlignRight},
                       {QStringLiteral("Netto"), QStringLiteral("Netto"), 170.4, 23.8, Qt::AlignRight},
                       {QStringLiteral("VAT"), QStringLiteral("VAT"), 196.8, 15.9, Qt::AlignRight},
                       {QStringLiteral("Brutto"), QStringLiteral("Brutto"), 215.4, 23.8, Qt::AlignRight},
                       {QStringLiteral("Wartość Netto"), QString(), 241.8, 31.8, Qt::AlignRight}},
                      true)
{
    // This label fills the column that has no field, so its position repeats the last entry of the
    // column table and has to change with it.
    tekst(QRLabelWartosc, 241.8, 0, 31.8, 4.5, Calibri, 11, Qt::AlignRight);
    QRLabelWartosc.setFontItalic(true);
    SummaryBand1.setEnabled(true);
    SummaryBand1.setHeightMm(7);
    SummaryBand1.frame().top = true;
    tekst(QRLabelSumaOpis, 0, 1.5, 80, 5, Calibri, 11);
    QRLabelSumaOpis.setFontBold(true);
    QRLabelSumaOpis.setFontItalic(true);
    QRLabelSumaOpis.setCaption(QStringLiteral("Wartość Netto magazynu"));
    // A wider box for the total that still ends where the value column ends: 221.8 + 51.8 and
    // 241.8 + 31.8 are both 273.6 mm.
    tekst(QRLabelSuma, 221.8, 1.5, 51.8, 5, Calibri, 11, Qt::AlignRight);
    QRLabelSuma.setFontBold(true);
    QRLabelSuma.setFontItalic(true);

    DetailBand1.setBeforePrint([this](k7::report::Band&, bool&) { QRSubDetail1BeforePrint(); });
    SummaryBand1.setBeforePrint([this](k7::report::Band&, bool&) { SummaryBand1BeforePrint(); });
    SummaryBand1.setAfterPrint([this](k7::report::Band&, bool) { SummaryBand1AfterPrint(); });
    // Each run adds up from zero, also after a run that stopped before its summary.
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool&) { wartosc_magazynu = 0; });
    FormCreate(engine);
}

void TQR_Towary_Magazyn::FormCreate(TForm_Engine_FireBird& engine)
{
    try {
        m_towary = engine.Towary;
        // The data module's table may stand on another row, so an open one is taken back to the
        // start; a closed one is bound as it is.
        if (m_towary->isActive())
            m_towary->first();
        Przypisz(m_towary);
    } catch (const std::exception&) {
    }
}

void TQR_Towary_Magazyn::QRSubDetail1BeforePrint()
{
    // The product is added unrounded and rounded just for the caption. Three rows of 0.502 x 2 =
    // 1.004 print 1.00 each, while their total of 3.012 prints 3.01. The handler has to run once
    // per row, as a second call would count the row twice.
    const double wartosc = m_towary->fieldByName(QStringLiteral("Netto"))->asFloat() *
                           m_towary->fieldByName(QStringLiteral("Magazyn"))->asFloat();
    wartosc_magazynu += wartosc;
    QRLabelWartosc.setCaption(LiczbaNaTekst(wartosc, 2));
}

void TQR_Towary_Magazyn::SummaryBand1BeforePrint()
{
    QRLabelSuma.setCaption(LiczbaNaTekst(wartosc_magazynu, 2));
}

void TQR_Towary_Magazyn::SummaryBand1AfterPrint()
{
    // Once the summary is printed the public total is 0 again; code that wants the figure must
    // read it before this point.
    wartosc_magazynu = 0;
}

// ---------------------------------------------------------------- debtors

TQR_Kontrahenci_Dluznicy::TQR_Kontrahenci_Dluznicy(TForm_Engine_FireBird& engine)
    : TListaKartoteki(
          QStringLiteral("Lista dłużników"),
          {{QStringLiteral("Identyfikator"), QStringLiteral("Ident"), 0, 30},
           {QStringLiteral("Firma"), QStringLiteral("Firma"), 30.5, 55},
           {QStringLiteral("Ilość zaległych faktur"), QStringLiteral("ILOSC"), 86, 30, Qt::AlignHCenter},
           {QStringLiteral("Łączna suma netto"), QStringLiteral("SUMA"), 117, 29, Qt::AlignRight},
           {QStringLiteral("Pozostało do zapłaty"), QStringLiteral("POZOSTALO"), 153, 31, Qt::AlignRight}}),
      m_engine(engine)
{
    A4ZeSprawdzeniem();
    Dopisek(3, QStringLiteral("zł"));
    Dopisek(4, QStringLiteral("zł"));
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool&) { QuickRep1BeforePrint(); });
}

// Runs at the start of a pass, so it takes the query as it stands then and not as it stood when
// the list was made. The data module therefore has to outlive the runs of the list.
void TQR_Kontrahenci_Dluznicy::QuickRep1BeforePrint()
{
    k7::db::Query* dluznicy = m_engine.Dluznicy;
    try {
        // The format is set on the fields of an open query; with a closed one this step is skipped
        // and just the binding is done.
        if (dluznicy->isActive())
            for (const QString& pole : {QStringLiteral("SUMA"), QStringLiteral("POZOSTALO")})
                // Sums owed are money: two decimals whatever precision the lines are priced with.
                dluznicy->fieldByName(pole)->setDisplayFormat(wydruk::FormatKwoty2() + QLatin1Char(' '));
        Przypisz(dluznicy);
    } catch (const std::exception&) {
        ZapiszLog(QStringLiteral("TQR_Dluznicy"), QStringLiteral("FormCreate(), przypisanie DataSet"), false);
    }
}
