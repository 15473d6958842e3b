/*
 * Lays out, fills and prints a VAT invoice that ends in a payment slip. The constructor places the
 * elements through Uklad() and UkladPrzelewu() and hooks the report's events. Wczytaj() later
 * pushes a document's texts, amounts, visibility and sizes into those elements, and
 * QuickRep1BeforePrint() sets the remaining captions when printing starts. Inside Wczytaj() the
 * order matters: Przyjmij() comes first, since the other steps read the state, m_ust and m_baza
 * after it, and ObliczDPI() follows because later sizes use skala_wydruku. Invoice and slip take
 * the number, gross amount, words and seller's account from the same values, so the two parts
 * agree.
 */
#include "printouts/QR_Faktura_VAT_z_Przelewem.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"
#include "printouts/UkladWydruku.h"
#include "shell/MainFaktury.h"

#include <QCoreApplication>
#include <QImage>

using namespace wydruk;

namespace {

using Typ = k7::report::Shape::Type;

// The smallest type of the slip's boxes that a bank clerk still reads.
constexpr int MinimumPrzelewu = 5;

} // namespace

// The base is constructed before this class's members, so QuickRep1 and the labels do not exist
// yet when their addresses are handed over. The base may keep them, but work on them has to wait
// for the constructor body.
TQR_Faktura_VAT_z_Przelewem::TQR_Faktura_VAT_z_Przelewem()
    : TRamkaDokumentu(QuickRep1, &QRLabel1, &QRLabel3, &QRLabel25)
{
    // Both layout routines run before the page check and the hooks, so SprawdzA4() sees the paper
    // size and margins that Uklad() has set.
    Uklad();
    UkladPrzelewu();
    SprawdzA4(QuickRep1.page());
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool& drukuj) { QuickRep1BeforePrint(drukuj); });
    // One handler serves both the end of a printout and the end of a preview. It applies the
    // document's precision and closes Query_Extra; both pointers are tested first, so a form
    // without an engine or that query passes through quietly.
    const auto poWydruku = [this](k7::report::Report&) {
        UstawMiejscaDziesietne(m_ust.precyzjaTekst);
        if (m_engine && m_engine->Query_Extra)
            m_engine->Query_Extra->close();
    };
    QuickRep1.setAfterPrint(poWydruku);
    QuickRep1.setAfterPreview(poWydruku);
    sb2.setBeforePrint([this](k7::report::Band&, bool&) { PierwszyWierszStawki({&QRLabel4, &TypLiczenia}); });
    // The counter goes back to zero each time the band above the rate rows has printed, so a
    // second run over the same form, such as a print after a preview, does not carry on from the
    // old count.
    qrchldbndPodsumowanie.setAfterPrint([this](k7::report::Band&, bool) { licznik_wierszy_vat = 0; });
    PodTekstem(QRBand5, QRLabel22, {&QRLWp, &QRLwplacono, &QRLpoz, &QRLpozostalo});
}

TQR_Faktura_VAT_z_Przelewem::~TQR_Faktura_VAT_z_Przelewem() = default;

// Bundles the title elements by position, so their order here must match the fields of BlokTytulu.
// Uklad(), Wczytaj() and QuickRep1BeforePrint() all go through it and therefore work on the same
// set.
wydruk::BlokTytulu TQR_Faktura_VAT_z_Przelewem::Tytul()
{
    return {QRLabel1, QRShape11, &proforma, QRLabel2, QRLabel3, QRLabel25};
}

// The design of the form: A4, 10 mm margins and 15 mm at the bottom, Tahoma 10.
void TQR_Faktura_VAT_z_Przelewem::Uklad()
{
    QuickRep1.page().setPaperSize(k7::report::PaperSize::A4);
    // The margins are in tenths of a millimetre. A4 less 10 mm on either side leaves 190 mm, which
    // at 96 dpi is 190 / 25.4 * 96 = 718 pixels; that is the 718 used below for elements that span
    // the full width.
    QuickRep1.page().setMargins(100, 100, 100, 150);
    QFont bazowa(Tahoma, 10);
    // Asks Qt to skip complex text shaping where the script does not need it.
    bazowa.setStyleStrategy(QFont::PreferNoShaping);
    QuickRep1.setFont(bazowa);

    QRRodzajPapieru.setHeight(19);
    // Off in the design; PapierFirmowy() gets this band on every fill, together with the settings.
    QRRodzajPapieru.setEnabled(false);

    // Title block on the left, logo in the middle, stamp box on the right.
    QRBand1.setHeight(131);
    // The title holds the number; "nr" and the number are off, the number kept for the report title.
    UlozTytul(Tytul(), {{QStringLiteral("Faktura VAT nr dd/mm/yyyy"), 0, 4, 13},
                        {0, 26, 200},
                        0,
                        {QStringLiteral("nr"), 0, 0, 13},
                        0,
                        32});
    QRLabel2.setEnabled(false);
    QRLabel3.setEnabled(false);
    int gora = 56;
    // The order of this list is the order on paper: date of issue, date of sale, payment term,
    // form of payment, place. The tops run 56, 70, 84, 98 and 112, so the last line still starts
    // inside the band of 131. A sixth line would start at 126 and need a taller band.
    for (L* l : {&QRLabel85, &QRLabel84, &QRLabel72, &QRLabel97, &QRLabel5}) {
        Etykieta(*l, QString(), 0, gora, 8);
        gora += 14;
    }
    // The left edge is a starting value: Logo() moves the image on each fill, depending on whether
    // the stamp box is shown.
    QRImage1.setGeometry(289, 10, 200, 89);
    QRImage1.setDataField(QStringLiteral("LOGO"));
    Ksztalt(QRShape9, Typ::Rectangle, 500, 8, 208, 119);
    Etykieta(QRLabel55, QStringLiteral("Pieczęć wystawcy"), 504, 10, 8);

    // A child band follows its parent, so these setParentBand() calls fix the print order: parties
    // after the title, headings after the accounts, converted amounts after the totals, closing
    // text after the signatures, slip after the closing text.
    ChildBand1.setParentBand(&QRBand1);
    ChildBand1.setHeight(98);
    for (Sh* s : {&QRShape5, &QRShape7}) {
        s->setBrushColor(QColor(0xE6, 0xE6, 0xE6));
        // The pen takes the colour of the brush, so the bars show no outline.
        s->setPenColor(QColor(0xE6, 0xE6, 0xE6));
    }
    QRShape5.setGeometry(0, 4, 312, 23);
    QRShape7.setGeometry(406, 4, 312, 23);
    Etykieta(QRLabel23, QStringLiteral("Sprzedawca"), 8, 6, 11, true);
    Etykieta(QRLabel24, QStringLiteral("Nabywca"), 414, 6, 11, true);
    Pole(QRMemo1, 2, 32, 310, 8, Qt::AlignLeft, false, Tahoma, true);
    Pole(QRMemo2, 408, 32, 310, 8, Qt::AlignLeft, false, Tahoma, true);

    QRGroup1.setHeight(34);
    QRGroup1.setReprintOnNewPage(true);
    Pole(QRLabel32, 2, 2, 310, 8, Qt::AlignHCenter, true, Tahoma);
    QRLabel32.setCaption(QStringLiteral("Nr rachunku bankowego"));
    Pole(QRMemo5, 2, 16, 310, 8, Qt::AlignHCenter, true, Tahoma, true);
    Pole(QRLabel35, 408, 2, 310, 8, Qt::AlignHCenter, false, Tahoma);
    Pole(QRMemo6, 408, 16, 310, 8, Qt::AlignHCenter, false, Tahoma, true);

    ChildBand4.setParentBand(&QRGroup1);
    ChildBand4.setHeight(44);
    ChildBand4.frame().bottom = true;
    // The headings stand in two rows, at 8 and 22. A column with a two-part name has its upper
    // word in the first row and its lower one in the second: "Cena" at 432 over "netto" at 432,
    // "Kwota" at 613 over "VAT" at 618. Moving such a column means moving both labels.
    const auto naglowek = [](L& l, const QString& t, int left, int top) {
        Etykieta(l, t, left, top, 8, true, false, Calibri);
    };
    naglowek(QRLabel43, QStringLiteral("Cena"), 432, 8);
    naglowek(QRLabel64, QStringLiteral("Wartość"), 495, 8);
    naglowek(QRLabel92, QStringLiteral("Kwota"), 613, 8);
    naglowek(QRLabel99, QStringLiteral("Wartość"), 677, 8);
    naglowek(QRLabel14, QStringLiteral("Lp"), 0, 22);
    naglowek(QRLabel11, QStringLiteral("Nazwa towaru / usługi"), 24, 22);
    naglowek(QRLabel26, QStringLiteral("PKWiU"), 217, 22);
    naglowek(QRLabel12, QStringLiteral("Ilość"), 271, 22);
    naglowek(QRLabel13, QStringLiteral("Miara"), 313, 22);
    naglowek(QRRabat1, QStringLiteral("Rabat"), 361, 22);
    naglowek(QRLabel15, QStringLiteral("netto"), 432, 22);
    naglowek(QRLabel17, QStringLiteral("netto"), 501, 22);
    naglowek(QRLabel16, QStringLiteral("VAT"), 558, 22);
    naglowek(QRLabel18, QStringLiteral("VAT"), 618, 22);
    naglowek(QRLabel27, QStringLiteral("brutto"), 681, 22);

    wydruk::KolumnyPozycjiVat(*this, 358, 16);

    wydruk::TabelaStawek(*this, QRShape4, 22);

    QRBand4.setHeight(30);
    // The rule above the totals ends at the right edge of the page area: 472 + 246 = 718.
    Ksztalt(QRShape2, Typ::HorizontalLine, 472, 0, 246, 2);
    Pole(QRLabel7, 350, 6, 105, 8, Qt::AlignRight);
    QRLabel7.setFontItalic(true);
    Pole(QRLabel8, 460, 6, 74, 8, Qt::AlignRight, true);
    Pole(QRLabel9, 580, 6, 63, 8, Qt::AlignRight, true);
    Pole(QRLabel10, 644, 6, 72, 8, Qt::AlignRight, true);
    Etykieta(aktualnyKurs, QStringLiteral("Kurs"), 8, 2, 7, false, true, Calibri);
    Etykieta(QRLabel53, QString(), 8, 13, 8, true, false, Calibri);

    ChildBand3.setParentBand(&QRBand4);
    ChildBand3.setHeight(28);
    Pole(QRLabel66, 250, 4, 202, 8, Qt::AlignRight);
    QRLabel66.setFontItalic(true);
    QRLabel66.setCaption(QStringLiteral("Kwoty po przeliczeniu:"));
    Pole(nettozKursem, 460, 4, 74, 8, Qt::AlignRight);
    Pole(VATzKursem, 580, 4, 63, 8, Qt::AlignRight);
    Pole(qrlblBruttoZkursem, 644, 4, 72, 8, Qt::AlignRight);

    QRBand5.setHeight(95);
    UlozDoZaplaty(*this);

    UlozZamowienie(*this, 22, 4);

    UlozPodpisy(*this, ZamowienieBand, 64, 9, true, false);
    QRLabel44.setCaption(QStringLiteral("Osoba upoważniona do wystawienia faktury "));

    QRChildBandOstatni.setParentBand(&qrchldbndPodpisy);
    QRChildBandOstatni.setHeight(40);
    Ksztalt(QRShape10, Typ::Rectangle, 0, 8, 718, 32);
    QRShape10.setBrushColor(QColor(0xE6, 0xE6, 0xE6));
    Pole(QRLabel42, 0, 16, 718, 8, Qt::AlignHCenter, true, Tahoma);
    QRLabel42.setWordWrap(true);
    QRLabel42.setAlignToBand(true);

    PageFooterBand1.setHeight(40);
    PageFooterBand1.setEnabled(false);

    QRBand4.setLinkBand(&QRBand5);
}

// The slip: captions in Tahoma 7, their values a line lower in Tahoma 8 bold.
void TQR_Faktura_VAT_z_Przelewem::UkladPrzelewu()
{
    // The slip is a child of the closing band but aligned to the bottom, so it sits at the foot of
    // the page rather than directly under the text. Its lowest shapes end at 224 + 54 = 278,
    // inside the height of 281.
    B& b = QRChildBandPrzelew;
    b.setParentBand(&QRChildBandOstatni);
    b.setHeight(281);
    b.setAlignToBottom(true);

    Ksztalt(QRShape27, Typ::HorizontalLine, 0, 0, 718, 2);
    QRShape27.setPenStyle(Qt::DotLine);
    Etykieta(QRLabelP01, QStringLiteral("Odcinek dla przyjmującego wpłatę"), 4, 4, 7);
    Etykieta(QRLabelP02, QStringLiteral("Polecenie przelewu / wpłata gotówkowa"), 287, 4, 7);
    // The two frames bound everything in the slip's rows. The stub runs from 2 to 264 and its
    // values end at 8 + 253 = 261; the order runs from 285 to 717 and its values end at 292 + 421
    // = 713. Both frames end at 16 + 203 = 219, above the stamp places.
    Ksztalt(QRShape6, Typ::Rectangle, 2, 16, 262, 203);
    Ksztalt(QRShape8, Typ::Rectangle, 285, 16, 432, 203);

    const auto napis = [](L& l, const QString& t, int left, int top) { Etykieta(l, t, left, top, 7); };
    // The captions given here are design samples that show the expected shape of a value;
    // Wczytaj() replaces them.
    const auto wartosc = [](L& l, const QString& t, int left, int top, int width) {
        Pole(l, left, top, width, 8, Qt::AlignLeft, true, Tahoma);
        l.setCaption(t);
    };
    const QString odbiorca = QStringLiteral("nazwa odbiorcy:");
    const QString rachunek = QStringLiteral("nr rachunku odbiorcy:");
    napis(QRLabelP03, odbiorca, 8, 17);
    wartosc(QRLabelP04, QString(), 8, 29, 253);
    napis(QRLabelP05, odbiorca, 292, 17);
    wartosc(QRLabelP06, QString(), 292, 29, 421);
    for (L* l : {&QRLabelP04, &QRLabelP06})
        l->setHeight(16); // down to the rule at 45
    napis(QRLabelP07, rachunek, 8, 48);
    wartosc(QRLabelP08, QStringLiteral("00 0000 0000 0000 0000 0000 0000"), 8, 60, 253);
    napis(QRLabelP09, rachunek, 292, 48);
    wartosc(QRLabelP10, QStringLiteral("00 0000 0000 0000 0000 0000 0000"), 292, 60, 421);
    napis(QRLabelP11, QStringLiteral("kwota:"), 8, 79);
    wartosc(QRLabelP12, QStringLiteral("000,00 zł"), 8, 95, 253);
    napis(QRLabelP13, QStringLiteral("waluta:"), 440, 79);
    wartosc(QRLabelP14, QStringLiteral("PLN"), 488, 78, 60);
    napis(QRLabelP15, QStringLiteral("kwota:"), 568, 79);
    wartosc(QRLabelP16, QStringLiteral("000,00"), 616, 78, 97);
    napis(QRLabelP17, QStringLiteral("kwota słownie:"), 292, 97);
    wartosc(QRLabelP18, QStringLiteral("zero złotych"), 292, 107, 421);
    QRLabelP18.setHeight(19); // two lines of small type above the rule at 126
    napis(QRLabelP19, QStringLiteral("nazwa zleceniodawcy:"), 8, 124);
    Pole(QRMemo3, 8, 136, 253, 7, Qt::AlignLeft, true, Tahoma);
    QRMemo3.setWordWrap(true);
    QRMemo3.setHeight(48); // down to the rule at 185
    napis(QRLabelP20, QStringLiteral("nazwa zleceniodawcy:"), 292, 129);
    Pole(QRMemo4, 292, 141, 421, 7, Qt::AlignLeft, true, Tahoma);
    QRMemo4.setWordWrap(true);
    // Ends at 141 + 43 = 184, just above the rule at 185, the same bottom as the stub's memo with
    // 136 + 48.
    QRMemo4.setHeight(43);
    // Three sample lines, as many as Wczytaj() adds at most for the ordering party: name, street,
    // and postal code with town.
    for (M* m : {&QRMemo3, &QRMemo4})
        m->setLines({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    napis(QRLabelP21, QStringLiteral("nr faktury:"), 8, 189);
    wartosc(QRLabelP22, QStringLiteral("00/mm/yyyy"), 8, 201, 253);
    napis(QRLabelP23, QStringLiteral("nr faktury:"), 292, 189);
    wartosc(QRLabelP24, QStringLiteral("00/mm/yyyy"), 292, 201, 421);

    // The rules between the rows: the stub's, the order's, the short uprights around the currency.
    struct Linia
    {
        int left, top, width;
    };
    for (const Linia& l :
         {Linia{2, 45, 262}, Linia{2, 76, 262}, Linia{2, 121, 262}, Linia{2, 185, 262}, Linia{285, 45, 432},
          Linia{285, 76, 432}, Linia{285, 93, 432}, Linia{285, 126, 432}, Linia{285, 185, 432}}) {
        // The size is read before the new shape goes in, so the names count from one: QRShapeP1 to
        // QRShapeP9 for the horizontal rules, then QRShapeP10 and QRShapeP11 for the uprights. The
        // band is handed over as the parent, while m_linie owns the shapes.
        m_linie.push_back(std::make_unique<Sh>(&b, QStringLiteral("QRShapeP%1").arg(m_linie.size() + 1)));
        Ksztalt(*m_linie.back(), Typ::HorizontalLine, l.left, l.top, l.width, 1);
    }
    // The uprights start at the rule at 76 and reach 76 + 17 = 93, the next rule. They cut that
    // row into three cells, with the currency in the middle one, between 427 and 553, and the
    // amount to its right.
    for (int left : {427, 553}) {
        m_linie.push_back(std::make_unique<Sh>(&b, QStringLiteral("QRShapeP%1").arg(m_linie.size() + 1)));
        Ksztalt(*m_linie.back(), Typ::VerticalLine, left, 76, 1, 17);
    }

    // The place for the office's stamp and the signature, under each part.
    Ksztalt(QRShape24, Typ::Rectangle, 175, 224, 54, 54);
    // The circle sits in its square with 6 to spare at the left and top and 7 at the right and
    // bottom: 181 - 175 = 6 and 54 - 6 - 41 = 7.
    Ksztalt(QRShape26, Typ::Circle, 181, 230, 41, 41);
    Ksztalt(QRShape23, Typ::Rectangle, 532, 224, 54, 54);
    Ksztalt(QRShape25, Typ::Circle, 538, 230, 41, 41);
    const QString kropki = QString(47, QLatin1Char('.'));
    Etykieta(QRLabelP25, kropki, 20, 240, 9, true, false, Calibri);
    Etykieta(QRLabelP27, kropki, 377, 240, 9, true, false, Calibri);
    Pole(QRLabelP26, 20, 258, 140, 7, Qt::AlignHCenter, false, Tahoma);
    Pole(QRLabelP28, 377, 258, 140, 7, Qt::AlignHCenter, false, Tahoma);
    QRLabelP26.setCaption(QStringLiteral("Opłata, podpis przyjm."));
    QRLabelP28.setCaption(QStringLiteral("Opłata, podpis przyjm."));
}

// Measures the resolution and turns it into a factor against the 96 dpi of the design. A result of
// zero, below zero or above 300 is replaced by 96. So 96 gives 1.0 and 300 gives 3.125, but 600
// gives 1.0 again.
void TQR_Faktura_VAT_z_Przelewem::ObliczDPI()
{
    dpi_drukarki = ZmierzDpi();
    if (dpi_drukarki <= 0 || dpi_drukarki > 300)
        dpi_drukarki = 96;
    skala_wydruku = float(dpi_drukarki / 96.0);
}

void TQR_Faktura_VAT_z_Przelewem::UstawKolumnyRabatu(bool zRabatem)
{
    // An exception ends the work here and does not reach the caller. If KolumnyRabatu() throws,
    // the two headings below keep their previous captions.
    try {
        KolumnyRabatu(*this, zRabatem);
        // The custom heading counts only when its switch is on; otherwise the default word is
        // written back, so a heading from an earlier fill does not linger.
        QRLabel26.setCaption(m_ust.naglowekPKWiU ? m_ust.tekstPKWiU : QStringLiteral("PKWiU"));
        QRLabel13.setCaption(m_ust.naglowekMiary ? m_ust.tekstMiary : QStringLiteral("Miara"));
    } catch (...) {
        // The layout stays as far as it got.
    }
}

bool TQR_Faktura_VAT_z_Przelewem::CzyJestPKWiU()
{
    return m_pkwiu;
}

// Fills the whole form for one document. It may run repeatedly on the same form, which is why
// switches are set in both directions and lists are replaced or cleared rather than added to. The
// engine's seller and buyer tables must already stand on the right records, since fields are read
// from them without any search here.
void TQR_Faktura_VAT_z_Przelewem::Wczytaj(const Dokument& d, const UstawieniaWydruku& u)
{
    // Must stay the first step: m_baza is dereferenced on the next line without a test, and from
    // here on the settings are read from m_ust, not from u.
    const StanDokumentu s = Przyjmij(d, u);
    TForm_Engine_FireBird& e = *m_baza;

    // 1-6. Scale, currency label, per-rate formats, data, agreed-prices note; amounts name the
    // document's own currency.
    ObliczDPI();
    const QString etykietaWaluty = EtykietaWaluty(s.waluta);
    // A precision text that is not a number falls back to 2 decimal places.
    m_wiersze.Wypelnij(d, k7::strToIntDef(m_ust.precyzjaTekst, 2), 2);
    WierszePozycjiVat(*this, m_wiersze.pozycje);
    WierszeTabeliStawek(*this, m_wiersze.stawki);
    TypLiczenia.setCaption(NotaCenUmownych(s, m_ust));

    // 7-8. No page footer; the letterhead's top margin.
    PageFooterBand1.setEnabled(false);
    PapierFirmowy(QRRodzajPapieru, m_ust);

    // 10-13. Number, title, dates, place, payment term.
    WypelnijTytul(Tytul(), s, skala_wydruku);
    QRLabelP22.setCaption(s.numer);
    QRLabelP24.setCaption(s.numer);
    // Set after WypelnijTytul(), so this full title replaces whatever that call may have put in
    // QRLabel1.
    QRLabel1.setCaption(QStringLiteral("Faktura VAT nr ") + s.numer);
    QRLabel85.setCaption(QStringLiteral("Data wystawienia: ") + DataWydruku(s.dataWystawienia));
    QRLabel5.setCaption(QStringLiteral("Miejsce wystawienia: ") + s.miejsce);
    const QString t = s.terminTekst;
    // The two fixed phrases are printed as they are, because they name no date. Any other term
    // text is ignored and the due date is printed in its place.
    QRLabel72.setCaption(QStringLiteral("Termin płatności upływa: ") +
                         (t == QStringLiteral("Zgodnie z umową") || t == QLatin1String("W dniu dostawy")
                              ? t
                              : DataWydruku(s.terminPlatnosci)));
    // When the document asks for a month of sale, the same date is passed to MiesiacSprzedazy()
    // instead of being printed in full.
    QRLabel84.setCaption(QStringLiteral("Data sprzedaży: ") + (s.miesiacSprzedazy
                                                                   ? MiesiacSprzedazy(s.dataSprzedazy)
                                                                   : DataWydruku(s.dataSprzedazy)));

    // 14-18. Totals, the rate and the amounts in złoty.
    SumyIKurs(*this, s, m_ust, DrukujKurs(s), true);

    // 19. Amount due and words; the slip carries them whatever "Słownie" says.
    QRLabel20.setCaption(KwotaDoZaplaty(s.suma_brutto, s.waluta));
    QRLabel21.setCaption(QStringLiteral("Słownie:"));
    QRLabel22.setCaption(s.slownie);
    QRLabel21.setEnabled(s.slownieWidoczne);
    QRLabel22.setEnabled(s.slownieWidoczne);
    QRLabelP18.setCaption(s.slownie);
    QRLabelP12.setCaption(s.brutto);
    QString kwota = s.brutto;
    // The order part has a separate currency cell, so the label is cut out of the amount: "123,00
    // zł" with the label "zł" leaves "123,00" and the space before it. One occurrence is removed,
    // and an amount without the label goes in unchanged. The stub keeps the amount with its label.
    if (!etykietaWaluty.isEmpty() && kwota.contains(etykietaWaluty))
        kwota.remove(kwota.indexOf(etykietaWaluty), etykietaWaluty.size());
    QRLabelP16.setCaption(kwota);

    // 20. Persons.
    QRLabel49.setCaption(s.osobaWystawiajaca);
    QRLabel50.setCaption(s.osobaOdbierajaca);

    // 21. Seller block; the slip's recipient.
    const k7::db::Table& sp = *e.Sprzedawcy;
    {
        QStringList l;
        Dodaj(l, NazwaStrony(sp));
        Dodaj(l, AdresStrony(sp, false));
        NumeryITelefony(l, sp);
        // The e-mail and web addresses are gathered in one string, so they share a line of the
        // memo.
        QString www;
        Dopisz(www, QStringLiteral("e-mail: "), Pole(sp, "Email"));
        Dopisz(www, QString(), Pole(sp, "www"));
        Dodaj(l, www);
        QRMemo1.setLines(l);
    }
    QRLabelP04.setCaption(NazwaStrony(sp));
    QRLabelP06.setCaption(NazwaStrony(sp));

    // 22. Seller's account. The slip carries the whole account number: a payer copies it from there.
    const QString kontoSprzedawcy = Pole(sp, "Nr_rku1") + Pole(sp, "Nr_rku2") + Pole(sp, "Nr_rku3");
    // The lines are appended below, so without this a second fill would print the previous account
    // as well.
    QRMemo5.lines().clear();
    // Without a bank name the invoice shows neither account nor SWIFT code, and the heading is
    // emptied. The slip does not depend on this test: it gets the account number either way.
    if (!Pole(sp, "Bank").isEmpty()) {
        QRLabel32.setCaption(Pole(sp, "ADRES_BANKU").isEmpty()
                                 ? Pole(sp, "Bank")
                                 : Pole(sp, "Bank") + QStringLiteral(", ") + Pole(sp, "ADRES_BANKU"));
        QRMemo5.lines().append(kontoSprzedawcy);
        if (!Pole(sp, "SWIFT").isEmpty())
            QRMemo5.lines().append(QStringLiteral("SWIFT: ") + Pole(sp, "SWIFT"));
    } else {
        QRLabel32.setCaption(QString());
    }
    QRLabelP08.setCaption(kontoSprzedawcy);
    QRLabelP08.setWidth(S(293));
    QRLabelP10.setCaption(kontoSprzedawcy);
    // The slip shows the currency code for złoty: "zł" becomes "PLN", while another label, say
    // "EUR", is passed on as it is.
    QRLabelP14.setCaption(etykietaWaluty == QStringLiteral("zł") ? QStringLiteral("PLN") : etykietaWaluty);

    // 23. Buyer block; the slip's ordering party: name, street, postal code and town.
    {
        const k7::db::Table& k = *e.Kontrahenci;
        QStringList linie, zleceniodawca;
        Dodaj(linie, NazwaStrony(k));
        Dodaj(zleceniodawca, NazwaStrony(k));
        Dodaj(zleceniodawca, Pole(k, "Ulica"));
        // The town decides whether this line exists. "00-001" with "Warszawa" gives "00-001
        // Warszawa", a missing code gives "Warszawa" with no leading space, and a code without a
        // town is left out.
        if (!Pole(k, "Miejscowosc").isEmpty())
            Dodaj(zleceniodawca, Pole(k, "Kod") +
                                     (Pole(k, "Kod").isEmpty() ? QString() : QStringLiteral(" ")) +
                                     Pole(k, "Miejscowosc"));
        Dodaj(linie, AdresStrony(k, true));
        NumeryITelefony(linie, k);
        QString www;
        Dopisz(www, QStringLiteral("e-mail: "), Pole(k, "Email"));
        Dopisz(www, QString(), Pole(k, "www"));
        Dodaj(linie, www);
        Dodaj(linie, QStringLiteral("Nr rejestracyjny: "), Pole(k, "Nr_rej"));
        QRMemo2.setLines(linie);
        QRMemo3.setLines(zleceniodawca);
        QRMemo4.setLines(zleceniodawca);

        // 24. Buyer's account: the line prints even when empty.
        QRLabel35.setCaption(Pole(k, "ADRES_BANKU").isEmpty()
                                 ? Pole(k, "Bank")
                                 : Pole(k, "Bank") + QStringLiteral(", ") + Pole(k, "ADRES_BANKU"));
        // The list is started with the joined number directly, so it has a first line even when
        // all three parts are empty. A SWIFT code therefore stands on the second line.
        QStringList konto{Pole(k, "Nr_rku1") + Pole(k, "Nr_rku2") + Pole(k, "Nr_rku3")};
        if (!Pole(k, "SWIFT").isEmpty())
            konto << QStringLiteral("SWIFT: ") + Pole(k, "SWIFT");
        QRMemo6.setLines(konto);
    }

    // 25. Order reference.
    Zamowienie(*this, s, 22);

    // 26-27. Remarks, then the words line up to their box.
    Uwagi(s, e);
    // Read after Uwagi(), which deals with the remarks. Either the text or the picture is enough
    // to count as a box.
    const bool ramka = QRLabel54.isEnabled() || qrdbimgObrazUwagi.isEnabled();
    // The words may run up to 5 short of the box, or of the band's right edge when there is no
    // box. With the box at 400 and the label at 60 the width is 400 - 60 - 5 = 335.
    QRLabel22.setWidth((ramka ? QRShape3.left() : QRBand5.width()) - QRLabel22.left() - 5);

    // The slip's boxes are printed on the bank's form: a long name, address or amount in words takes a
    // smaller type rather than running over the rules.
    for (k7::report::TextElement* t :
         std::initializer_list<k7::report::TextElement*>{&QRLabelP04, &QRLabelP06, &QRLabelP18})
        Zmiesc(*t, 8, MinimumPrzelewu);
    // The size passed here is the design size from UkladPrzelewu(), 7 for the memos and 8 for the
    // labels above. The fitting needs the final texts, so it has to come after the captions and
    // lines are set.
    for (M* m : {&QRMemo3, &QRMemo4})
        Zmiesc(*m, 7, MinimumPrzelewu);

    // 28-29. Logo and stamp box.
    Logo(s, e);

    // 30-31. Paid and left; the summary band holds the remarks box whenever one prints.
    QRLwplacono.setCaption(KwotaWpisana(s.wplacono) + QLatin1Char(' ') + etykietaWaluty);
    QRLpozostalo.setCaption(KwotaWpisana(s.pozostalo) + QLatin1Char(' ') + etykietaWaluty);
    for (L* l : {&QRLWp, &QRLpoz, &QRLwplacono, &QRLpozostalo})
        l->setEnabled(s.drukujWplacono);
    QRBand5.setHeight(S(s.drukujWplacono ? 95 : 50));
    // The box can be taller than the chosen height. At scale 1 without payments the band is 50; a
    // box that ends at 90 raises it to 93. A band that is already tall enough is left alone.
    if (ramka && QRBand5.height() < QRShape3.bottom() + S(3))
        QRBand5.setHeight(QRShape3.bottom() + S(3));

    // 32. Line font size; the line grows with it.
    const int F = RozmiarCzcionki(m_ust.rozmiarCzcionki);
    for (k7::report::TextElement* d : std::initializer_list<k7::report::TextElement*>{
             &QRDBText5, &QRDBText12, &QRDBText14, &QRDBText6, &QRDBText7, &QRDBText8, &QRDBText13,
             &QRDBText10, &QRDBText9, &QRRabat2, &QRDBText11, &QRDBText18, &QRDBText19}) {
        d->setFontSize(F);
        d->setHeight(F + 2);
    }
    // The line's texts have just been given one common height, so QRDBText5 can stand for all of
    // them. With font size 8 and scale 1 the band becomes 10 + 4 = 14.
    sb1.setHeight(int(QRDBText5.height() + skala_wydruku * 4));

    // 33-34. Signatures.
    Podpisy(*this, s, m_ust, e);

    // 35. Closing text; the slip prints after its band also when the band is off.
    const RamkaTekstu r = RamkaTekstuKoncowego(int(s.tekst.size()), 128);
    TekstZamykajacy(QRChildBandOstatni, QRShape10, QRLabel42, s.tekst, r.ramka, r.tekst, skala_wydruku, 8, 8);

    // 36. PKWiU column and the name's width.
    KolumnaPKWiU(*this, QRLabel26, CzyJestPKWiU());
}

// Passes the work to UwagiVat() with the form's settings; the text names Wczytaj(), the routine on
// whose behalf it runs.
void TQR_Faktura_VAT_z_Przelewem::Uwagi(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    UwagiVat(*this, s, m_ust, e, QStringLiteral("Wczytaj()"));
}

// Loads the logo first and positions it afterwards, since both positions below are worked out from
// the image's width at that moment.
void TQR_Faktura_VAT_z_Przelewem::Logo(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    if (m_ust.logo) {
        // Centred from the design top on every fill. A stored logo that does not decode is left out of
        // the printout; nothing else depends on it.
        if (!WczytajLogo(QRImage1, *e.Sprzedawcy, 10))
            ZapiszLog(QStringLiteral("TQR_Faktura_VAT_z_Przelewem::Wczytaj()"),
                      QStringLiteral("Logo sprzedawcy nie jest obrazem; wydruk bez logo."), false);
    } else {
        QRImage1.setEnabled(false);
    }
    if (m_ust.bezPieczeci) {
        QRLabel55.setCaption(QString());
        // The frame is not switched off but drawn in white, so it disappears on white paper. The
        // other branch restores black and the caption for the next document that wants a stamp
        // box.
        QRShape9.setPenColor(Qt::white);
        // Without a stamp box the logo moves to the right edge, 4 away from it: at scale 1 an
        // image 200 wide in a band of 718 starts at 514.
        QRImage1.setLeft(int(QRBand1.width() - QRImage1.width() - skala_wydruku * 4));
    } else {
        QRLabel55.setCaption(QStringLiteral("Pieczęć wystawcy"));
        QRShape9.setPenColor(Qt::black);
        // Centres the logo in a strip 200 wide that starts at 293. At scale 1 an image 120 wide
        // starts at 293 + 40 = 333, and one 200 wide exactly at 293.
        QRImage1.setLeft(int((skala_wydruku * 200 - QRImage1.width()) * 0.5 + skala_wydruku * 293));
    }
}

// Runs at the start of a print and lets it go ahead in every case. It reads m_ust and m_stan, so
// Wczytaj() must have filled the form first.
void TQR_Faktura_VAT_z_Przelewem::QuickRep1BeforePrint(bool& drukuj)
{
    drukuj = true;
    UstawMiejscaDziesietne(m_ust.precyzjaTekst);
    UstawTytul();
    KreskaPodTytulem(Tytul());
    // This line of the title block is filled here and not in Wczytaj(); until printing starts it
    // holds an older text or none.
    QRLabel97.setCaption(QStringLiteral("Forma płatności: ") + m_stan.formaPlatnosci);
    sb2.setHeight(S(17));
    QRLabel7.setCaption(QStringLiteral("Razem:"));
    QRLabel4.setCaption(QStringLiteral("W tym:"));
    QRLabel44.setCaption(QStringLiteral("Osoba upoważniona do wystawienia faktury"));
    // Repaints only: a click now would start another printout on this very form.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
