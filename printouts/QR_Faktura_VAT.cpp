/*
 * Prints the VAT invoice and its variants: margin, internal, EU and reverse-charge. The
 * constructor lays out the design and hooks the callbacks, and Wczytaj fills the form for one
 * document. UstawieniaRodzaju then adapts title, columns and amount due to the kind, the
 * before-print callback chooses between Polish and bilingual texts, and PrzywrocUklad takes the
 * column changes back. That order matters: UstawieniaRodzaju overwrites values that Wczytaj has
 * written, and the columns are moved relative to where they stand, so each change needs exactly
 * one matching return. The callbacks read the state kept in m_stan and m_ust.
 */
#include "printouts/QR_Faktura_VAT.h"

#include "printouts/ElementyWydruku.h"
#include "printouts/UkladWydruku.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "shell/MainFaktury.h"

#include <QCoreApplication>
#include <QImage>

namespace {

const QString Kropki = QString(63, QLatin1Char('.'));

using Tekst = k7::report::TextElement;
using namespace wydruk;

// Used by UlozTytul for the design and by PolozTytul for the scaled layout. Wczytaj repeats
// several of these tops as plain numbers (26, 49, 55, 110), so a change here has to be made there
// too.
const MiejscaTytulu MiejscaTytuluVat{{QStringLiteral("Faktura VAT"), 475, 26, 14},
                                     {476, 49, 120},
                                     55,
                                     {QStringLiteral("nr"), 476, 80, 13},
                                     500,
                                     110};

} // namespace

// Lists the title parts in the fixed order the title helpers expect: title, rule, pro forma label,
// number prefix, number, copy caption. It is built anew on each call, so it carries no state of
// its own.
wydruk::BlokTytulu TQR_Faktura_VAT::Tytul()
{
    return {QRLabel1, QRShape11, &proforma, QRLabel2, QRLabel3, QRLabel25};
}

// The base class is constructed before the members, so it may store the addresses it gets here but
// must not use the elements yet. The body runs once all of them exist.
TQR_Faktura_VAT::TQR_Faktura_VAT() : TRamkaDokumentu(QuickRep1, &QRLabel1, &QRLabel3, &QRLabel25)
{
    Uklad();
    SprawdzA4(QuickRep1.page());
    uklad_z_przygotowania = true;
    liczba_stron = 0;
    // Starting values until ObliczDPI measures the device in Wczytaj: a dpi of 0 means not
    // measured, and a scale of 1 fits the unscaled design that Uklad has just placed.
    dpi_drukarki = 0;
    skala_wydruku = 1.0f;

    QuickRep1.setBeforePrint([this](k7::report::Report&, bool& drukuj) { QuickRep1BeforePrint(drukuj); });
    QuickRep1.setStartPage([this](k7::report::Report&) { UstawNumerStrony(QRLabel96); });
    // One handler serves the end of printing and the end of a preview. It applies the document's
    // decimal places again and closes the extra query, the latter only if both the engine and the
    // query exist.
    const auto poWydruku = [this](k7::report::Report&) {
        UstawMiejscaDziesietne(m_ust.precyzjaTekst);
        if (m_engine && m_engine->Query_Extra)
            m_engine->Query_Extra->close();
    };
    QuickRep1.setAfterPrint(poWydruku);
    QuickRep1.setAfterPreview(poWydruku);
    sb2.setBeforePrint([this](k7::report::Band&, bool&) { PierwszyWierszStawki({&QRLabel4, &TypLiczenia}); });
    // This band comes ahead of the per-rate rows, so their counter is back at 0 before the first
    // row, also on a repeated run.
    qrchldbndPodsumowanie.setAfterPrint([this](k7::report::Band&, bool) { licznik_wierszy_vat = 0; });
    // QRGroup1 is set to reprint on new pages for the sake of the column headings that hang on it
    // in ChildBand4. The flag lets the bank accounts through the first time and holds them back
    // afterwards; QuickRep1BeforePrint clears it for the next run.
    QRGroup1.setBeforePrint([this](k7::report::Band&, bool& drukuj) {
        drukuj = !m_kontaWydrukowane;
        m_kontaWydrukowane = true;
    });
    PodTekstem(QRBand5, QRLabel22, {&QRLWp, &QRLwplacono, &QRLpoz, &QRLpozostalo});
}

TQR_Faktura_VAT::~TQR_Faktura_VAT() = default;

// The design of the form: A4 in millimetres, 10 mm margins and 15 mm at the bottom, Tahoma 10.
void TQR_Faktura_VAT::Uklad()
{
    QuickRep1.page().setMargins(100, 100, 100, 150);
    wydruk::CzcionkaRaportu(QuickRep1);

    QRRodzajPapieru.setHeight(19);
    QRRodzajPapieru.setEnabled(false);

    // Title band: stamp box, logo, title block.
    QRBand1.setHeight(122);
    QRBand1.frame().bottom = true;
    QRShape9.setGeometry(8, 2, 241, 113);
    QRShape9.setBrushStyle(Qt::NoBrush);
    Etykieta(QRLabel55, QStringLiteral("Pieczęć wystawcy"), 18, 5, 8);
    QRImage1.setGeometry(264, 2, 200, 97);
    QRImage1.setDataField(QStringLiteral("LOGO"));
    UlozTytul(Tytul(), MiejscaTytuluVat);
    Etykieta(QRLabel84, QStringLiteral("Data wystawienia"), 475, 120, 8);
    Etykieta(QRLabel85, QString(), 475, 133, 9, true);
    // The two labels for a duplicate's date start hidden; Wczytaj and UstawieniaRodzaju show them
    // when the printout is a duplicate.
    QRLabel84.setEnabled(false);
    QRLabel85.setEnabled(false);
    Etykieta(QRLabel72, QStringLiteral("ORIGINAL \\ COPY"), 476, 128, 13, true);
    QRLabel72.setEnabled(false);

    // Dates, place, payment and the two parties.
    ChildBand1.setParentBand(&QRBand1);
    ChildBand1.setHeight(168);
    UlozWierszDat({QRLabel5, QRLabel51, QRLabel36, QRLabel38, QRLabel40},
                  {QRLabel6, QRLabel52, QRLabel37, QRLabel39, QRLabel41}, 30);
    Etykieta(QRLabel67, QStringLiteral("date"), 0, 20, 8, false, true);
    Etykieta(QRLabel69, QStringLiteral("date of sale"), 136, 20, 8, false, true);
    Etykieta(QRLabel68, QStringLiteral("place"), 276, 20, 8, false, true);
    Etykieta(QRLabel71, QStringLiteral("payment by"), 432, 20, 8, false, true);
    Etykieta(QRLabel70, QStringLiteral("payment date"), 600, 20, 8, false, true);
    // The English captions belong to the EU invoice. They start hidden, and the before-print
    // callback decides about them for each run.
    for (L* e : {&QRLabel67, &QRLabel69, &QRLabel68, &QRLabel71, &QRLabel70})
        e->setEnabled(false);
    QRShape5.setGeometry(0, 62, 312, 23);
    QRShape5.setBrushColor(QColor(235, 235, 235));
    Etykieta(QRLabel28, QStringLiteral("Sprzedawca"), 8, 64, 11, true);
    Etykieta(QRLabel63, QStringLiteral("(Seller)"), 100, 67, 8, false, true);
    QRShape7.setGeometry(406, 62, 312, 23);
    QRShape7.setBrushColor(QColor(235, 235, 235));
    Etykieta(QRLabel29, QStringLiteral("Nabywca"), 414, 64, 11, true);
    Etykieta(QRLabel65, QStringLiteral("(Buyer)"), 490, 67, 8, false, true);
    Pole(QRMemo1, 2, 90, 310, 8, Qt::AlignLeft, false, Tahoma, true);
    Pole(QRMemo2, 408, 90, 310, 8, Qt::AlignLeft, false, Tahoma, true);

    // Bank accounts, printed once before the lines.
    QRGroup1.setHeight(57);
    Etykieta(QRLabel31, QString(), 88, 0, 8, true);
    Pole(QRLabel32, 2, 15, 310, 8, Qt::AlignHCenter, false, Tahoma);
    Pole(QRMemo3, 2, 31, 310, 8, Qt::AlignHCenter, true, Tahoma, true);
    Etykieta(QRLabel56, QString(), 494, 0, 8, true);
    Pole(QRLabel35, 408, 15, 310, 8, Qt::AlignHCenter, false, Tahoma);
    Pole(QRMemo4, 408, 31, 310, 8, Qt::AlignHCenter, false, Tahoma, true);

    // Column headings.
    ChildBand4.setParentBand(&QRGroup1);
    ChildBand4.setHeight(32);
    Etykieta(QRLabel14, QStringLiteral("Lp"), 0, 16, 8, true, false, Calibri);
    Etykieta(QRLabel11, QStringLiteral("Nazwa towaru / usługi"), 24, 16, 8, true, false, Calibri);
    Etykieta(QRLabel26, QStringLiteral("PKWiU"), 217, 16, 8, true, false, Calibri);
    Etykieta(QRLabel12, QStringLiteral("Ilość"), 271, 16, 8, true, false, Calibri);
    Etykieta(QRLabel13, QStringLiteral("Miara"), 313, 16, 8, true, false, Calibri);
    Etykieta(QRRabat1, QStringLiteral("Rabat"), 361, 16, 8, true, false, Calibri);
    Etykieta(QRLabel43, QStringLiteral("Cena"), 432, 4, 8, true, false, Calibri);
    Etykieta(QRLabel15, QStringLiteral("netto"), 431, 16, 8, true, false, Calibri);
    Etykieta(QRLabel64, QStringLiteral("Wartość"), 495, 4, 8, true, false, Calibri);
    Etykieta(QRLabel17, QStringLiteral("netto"), 501, 16, 8, true, false, Calibri);
    Etykieta(QRLabel16, QStringLiteral("VAT"), 558, 16, 8, true, false, Calibri);
    Etykieta(QRLabel97, QStringLiteral("Kwota"), 613, 4, 8, true, false, Calibri);
    Etykieta(QRLabel18, QStringLiteral("VAT"), 618, 16, 8, true, false, Calibri);
    Etykieta(QRLabel99, QStringLiteral("Wartość"), 677, 4, 8, true, false, Calibri);
    Etykieta(QRLabel27, QStringLiteral("brutto"), 681, 16, 8, true, false, Calibri);

    // English column headings (EU invoice); otherwise only the band's bottom line.
    qrchldbndNazwyAngielskie.setParentBand(&ChildBand4);
    qrchldbndNazwyAngielskie.setHeight(19);
    qrchldbndNazwyAngielskie.frame().bottom = true;
    Etykieta(QRLabel88, QStringLiteral("(Name of product / service)"), 24, 2, 7, true, true, Calibri);
    Etykieta(QRLabel89, QStringLiteral("PKWiU"), 220, 2, 7, true, true, Calibri);
    Etykieta(QRLabel90, QStringLiteral("(Qty)"), 272, 2, 7, true, true, Calibri);
    Etykieta(QRLabel91, QStringLiteral("(Amount)"), 309, 2, 7, true, true, Calibri);
    Etykieta(QRLabel94, QStringLiteral("(disc.)"), 364, 2, 7, true, true, Calibri);
    Etykieta(QRLabel92, QStringLiteral("(Unit net price)"), 401, 2, 7, true, true, Calibri);
    Etykieta(QRLabel93, QStringLiteral("(Net value)"), 492, 2, 7, true, true, Calibri);
    Etykieta(QRLabel95, QStringLiteral("VAT"), 560, 2, 7, true, true, Calibri);
    Etykieta(QRLabel98, QStringLiteral("(VAT amount)"), 590, 2, 7, true, true, Calibri);
    Etykieta(QRLabel100, QStringLiteral("(Gross value)"), 665, 2, 7, true, true, Calibri);
    Etykieta(QRLabel87, QStringLiteral("Lp"), 0, 2, 7, true, true, Calibri);
    // These three stay off for EU invoices too: their texts "PKWiU", "VAT" and "Lp" would just
    // repeat the Polish headings right above them.
    for (L* e : {&QRLabel89, &QRLabel95, &QRLabel87})
        e->setEnabled(false);

    // One item line per working line.
    wydruk::KolumnyPozycjiVat(*this, 352, 22);

    // The per-rate rows, their rule and the totals.
    wydruk::TabelaStawek(*this, QRShape4, 22);

    QRBand4.setHeight(30);
    QRShape2.setShape(k7::report::Shape::Type::HorizontalLine);
    QRShape2.setGeometry(472, 0, 246, 2);
    Pole(QRLabel7, 350, 6, 105, 8, Qt::AlignRight, false, Calibri);
    QRLabel7.setFontItalic(true);
    QRLabel7.setCaption(QStringLiteral("Razem:"));
    Pole(QRLabel8, 460, 6, 74, 8, Qt::AlignRight, true);
    Pole(QRLabel9, 580, 6, 63, 8, Qt::AlignRight, true);
    Pole(QRLabel10, 644, 6, 72, 8, Qt::AlignRight, true);
    Etykieta(aktualnyKurs, QStringLiteral("Kurs"), 8, 2, 7, false, true, Calibri);
    Etykieta(QRLabel53, QString(), 8, 13, 8, true, false, Calibri);

    // Amounts in złoty and the EU reverse-charge sentences.
    ChildBand3.setParentBand(&QRBand4);
    // Room for the row of converted amounts at 4 and the two tax sentences at 19 and 32. Wczytaj
    // cuts the band to 25 when the sentences do not apply.
    ChildBand3.setHeight(63);
    Pole(QRLabel66, 352, 4, 103, 8, Qt::AlignRight, false, Calibri);
    QRLabel66.setFontItalic(true);
    QRLabel66.setCaption(QStringLiteral("Kwoty po przeliczeniu:"));
    // The converted amounts use the lefts of the totals in QRBand4 (460, 580, 644), so each stands
    // below the sum it was converted from.
    Pole(nettozKursem, 460, 4, 74, 8, Qt::AlignRight);
    Pole(VATzKursem, 580, 4, 63, 8, Qt::AlignRight);
    Pole(qrlblBruttoZkursem, 644, 4, 72, 8, Qt::AlignRight);
    Etykieta(QRLabel77, QStringLiteral("Podatek od wartości dodanej (VAT) będzie rozliczony przez nabywcę."),
             12, 19, 7, true, false, Calibri);
    Etykieta(QRLabel78, QStringLiteral("Value Added Tax (VAT) will be paid by buyer."), 12, 32, 7, true,
             false, Calibri);

    // Amount due, words, paid and left, the remarks box.
    QRBand5.setHeight(95);
    UlozDoZaplaty(*this);
    Etykieta(QRLabel79, QStringLiteral("Total Due:"), 8, 18, 7, false, true, Calibri);
    Etykieta(qrlblOdwrotneObciazenie, QStringLiteral("odwrotne obciążenie"), 280, 6, 9, true, false, Calibri);
    // Hidden until UstawieniaRodzaju finds a reverse-charge invoice.
    qrlblOdwrotneObciazenie.setEnabled(false);
    Etykieta(QRLabel80, QStringLiteral("In words:"), 8, 41, 7, false, true, Calibri);

    UlozZamowienie(*this, 24, 5);

    // Signatures.
    UlozPodpisy(*this, ZamowienieBand, 63, 8, false, false);
    QRLabel48.setCaption(Kropki);

    // The closing text in a frame.
    QRChildBandOstatni.setParentBand(&qrchldbndPodpisy);
    QRChildBandOstatni.setHeight(47);
    QRShape10.setGeometry(0, 8, 718, 36);
    QRShape10.setBrushStyle(Qt::NoBrush);
    Pole(QRLabel42, 0, 18, 718, 8, Qt::AlignHCenter, true, Tahoma, false);
    QRLabel42.setWordWrap(true);
    QRLabel42.setAlignToBand(true);

    PageFooterBand1.setHeight(70);
    Pole(label_infoMerivane, 200, 50, 318, 4, Qt::AlignHCenter, true, Tahoma);
    Pole(QRLabel96, 573, 50, 145, 6, Qt::AlignRight, false, Calibri);
    // A first text only; the start-page callback writes the real number on each page.
    QRLabel96.setCaption(QStringLiteral("Strona 1/1"));

    // Keep-together links of the form; the headings on every page the lines go on to.
    QRGroup1.setReprintOnNewPage(true);
    // The links run in printing order: accounts and headings, items, the rates' header, the rates,
    // the totals, the amount due, the converted amounts. A band put between two of these needs
    // both neighbouring links changed.
    QRGroup1.setLinkBand(&sb1);
    sb1.setLinkBand(&qrchldbndPodsumowanie);
    qrchldbndPodsumowanie.setLinkBand(&sb2);
    sb2.setLinkBand(&QRBand4);
    QRBand4.setLinkBand(&QRBand5);
    QRBand5.setLinkBand(&ChildBand3);
}

void TQR_Faktura_VAT::ObliczDPI()
{
    dpi_drukarki = ZmierzDpi();
    // An unusable measurement falls back to the design's own 96 dpi, which gives scale 1 and not a
    // page with all elements collapsed at 0. The value 300 is still accepted.
    if (dpi_drukarki <= 0 || dpi_drukarki > 300)
        dpi_drukarki = 96;
    // The factor is 1/96, the design resolution, so 96 dpi gives 1.0 and 120 dpi gives 1.25.
    skala_wydruku = float(dpi_drukarki * 0.010416666666666666);
}

// Arranges the item columns with or without the discount column and then fits the headings to the
// result. The Polish headings have to be in place first, because the English ones take their lefts
// from them.
void TQR_Faktura_VAT::UstawKolumnyRabatu(bool zRabatem)
{
    try {
        QRLabel26.setCaption(QStringLiteral("PKWiU"));
        QRLabel13.setCaption(QStringLiteral("Miara"));
        KolumnyRabatu(*this, zRabatem);
        // The English headings under them.
        QRLabel94.setEnabled(zRabatem);
        // The offsets keep the distances of the design: 309 against 313 is -4, 272 against 271 is
        // +1, and 220 against 217 is +3.
        QRLabel91.setLeft(QRLabel13.left() - S(4));
        QRLabel90.setLeft(QRLabel12.left() + S(1));
        QRLabel89.setLeft(QRLabel26.left() + S(3));
        // A heading text from the settings has no English counterpart, so the English label under
        // it is emptied; the same goes for the unit heading below.
        if (m_ust.naglowekPKWiU) {
            QRLabel26.setCaption(m_ust.tekstPKWiU);
            QRLabel89.setCaption(QString());
        } else {
            QRLabel26.setCaption(QStringLiteral("PKWiU"));
        }
        if (m_ust.naglowekMiary) {
            QRLabel13.setCaption(m_ust.tekstMiary);
            QRLabel91.setCaption(QString());
        } else {
            QRLabel13.setCaption(QStringLiteral("Miara"));
        }
    } catch (...) {
        // The layout stays as far as it got.
    }
}

// A plain query, unlike its namesake in the RR form: here the headings are written in
// UstawKolumnyRabatu.
bool TQR_Faktura_VAT::CzyJestPKWiU()
{
    return m_pkwiu;
}

// Fills the form for one document. Later steps build on earlier ones: positions need the scale,
// the duplicate's date needs the placed title block, and the width of the words needs to know
// whether a remarks box is shown.
void TQR_Faktura_VAT::Wczytaj(const Dokument& d, const UstawieniaWydruku& u)
{
    // Goes first, because m_ust and m_baza are read right after it. This method works on the
    // returned s, while the before-print callback later reads m_stan.
    const StanDokumentu s = Przyjmij(d, u);
    TForm_Engine_FireBird& e = *m_baza;
    const bool unijna = s.rodzaj == QLatin1String("faktura unijna");

    // 1-5. Scale, currency label, per-rate formats, data; amounts name the document's own currency.
    styl_naglowka = m_ust.styl_naglowka;
    // Sets skala_wydruku; all positions below depend on it.
    ObliczDPI();
    const QString etykietaWaluty = EtykietaWaluty(s.waluta);
    // The precision setting is text, and 2 stands in when it is not a number. The last argument
    // keeps two decimals for the per-rate rows, whatever the items use.
    m_wiersze.Wypelnij(d, k7::strToIntDef(m_ust.precyzjaTekst, 2), 2);
    WierszePozycjiVat(*this, m_wiersze.pozycje);
    WierszeTabeliStawek(*this, m_wiersze.stawki);

    // 6-8. Price basis, agreed-prices note, page footer.
    QRLabel15.setCaption(m_ust.fakturaBrutto ? QStringLiteral("brutto") : QStringLiteral("netto"));
    QRLabel92.setCaption(m_ust.fakturaBrutto ? QStringLiteral("(Unit gross price)")
                                             : QStringLiteral("(Unit net price)"));
    // Data field and both headings follow the same setting. Changing one without the others would
    // print net prices under "brutto" or the reverse.
    QRDBText13.setDataField(m_ust.fakturaBrutto ? QStringLiteral("Brutto_jedn")
                                                : QStringLiteral("Netto_jedn"));
    TypLiczenia.setCaption(NotaCenUmownych(s, m_ust));
    StopkaStrony(PageFooterBand1, label_infoMerivane, QRLabel96, m_ust, skala_wydruku);

    // 9. Letterhead paper: its top margin stays blank on every page.
    PapierFirmowy(QRRodzajPapieru, m_ust);

    // 10-11. Title band and header style.
    QRLabel55.setTop(S(29));
    // Moves the title band's parts from the design places to the scaled ones: the stamp box and
    // logo go from 2 to 24, and the band grows from 122 to 147 to hold them.
    QRShape9.setTop(S(24));
    QRShape11.setTop(S(49));
    QRImage1.setTop(S(24));
    QRLabel1.setTop(S(26));
    QRBand1.setHeight(S(147));
    proforma.setTop(S(55));
    QRLabel25.setTop(S(110));
    const bool lustrzany = styl_naglowka == 1;
    Pieczec(QRShape9, QRLabel55, QRBand1, lustrzany, skala_wydruku);
    PolozTytul(Tytul(), MiejscaTytuluVat, lustrzany, skala_wydruku);
    // The date labels take their left edge from the copy caption, and QRLabel72 from the number
    // prefix, so this has to follow PolozTytul, which moves the title block in the mirrored style.
    for (L* l : {&QRLabel84, &QRLabel85})
        l->setLeft(QRLabel25.left());
    QRLabel72.setLeft(QRLabel2.left());

    // 12. Duplicate date.
    if (s.duplikat) {
        // Makes room for the date under the copy caption. With the caption at 110 and scale 1 it
        // moves up to 95, the date's heading goes to 115 and the date itself to 128.
        QRLabel25.setTop(int(QRLabel25.top() - skala_wydruku * 15));
        QRLabel84.setTop(QRLabel25.top() + S(20));
        QRLabel85.setTop(QRLabel84.top() + S(13));
        QRLabel84.setEnabled(true);
        QRLabel85.setEnabled(true);
        // The date of a duplicate is the day it is made, not the date of the invoice.
        QRLabel85.setCaption(DataWydruku(QDate::currentDate()));
    } else {
        QRLabel84.setEnabled(false);
        QRLabel85.setEnabled(false);
    }

    // 13-15. Number, dates, place, payment term.
    WypelnijTytul(Tytul(), s, skala_wydruku);
    QRLabel6.setCaption(DataWydruku(s.dataWystawienia));
    QRLabel37.setCaption(s.miejsce);
    QRLabel41.setCaption(TerminPlatnosci(s, m_ust, DataWydruku));
    const int dl = int(QRLabel41.caption().size());
    // Up to 18 characters start under the heading. A longer term moves left by 7 pixels for each
    // character beyond 16, so that it does not run over the right edge: 19 characters give 21
    // pixels, 25 give 63. ZaTekstem later keeps it clear of the payment form.
    QRLabel41.setLeft(dl < 19 ? QRLabel40.left() : QRLabel40.left() - 7 * (dl - 16));
    if (s.miesiacSprzedazy) {
        QRLabel51.setCaption(QStringLiteral("Miesiąc sprzedaży"));
        QRLabel52.setCaption(MiesiacSprzedazy(s.dataSprzedazy));
    } else {
        QRLabel51.setCaption(QStringLiteral("Data sprzedaży"));
        QRLabel52.setCaption(DataWydruku(s.dataSprzedazy));
    }
    // Heading and date are shown or hidden together. The English caption follows the same flag in
    // the before-print callback.
    QRLabel51.setEnabled(s.dataSprzedazyWidoczna);
    QRLabel52.setEnabled(s.dataSprzedazyWidoczna);

    // 16-20. Totals, the rate and the amounts in złoty.
    // A margin invoice states no VAT.
    SumyIKurs(*this, s, m_ust, (DrukujKurs(s) && s.rodzajIndeks != 2) || s.rodzajIndeks == 8,
              s.rodzajIndeks != 2);

    // 21. Amount due in the document's currency: "zł" only for a document in złoty.
    QRLabel20.setCaption(KwotaDoZaplaty(s.suma_brutto, s.waluta));
    for (k7::report::Element* el :
         std::initializer_list<k7::report::Element*>{&QRLabel21, &QRLabel22, &QRLabel80})
        el->setEnabled(s.slownieWidoczne);
    if (s.slownieWidoczne)
        QRLabel22.setCaption(s.slownie);
    // The full 63 is needed just when the two tax sentences print below the amounts, which takes
    // both an EU invoice and the setting; otherwise 25 holds the row of amounts.
    ChildBand3.setHeight(S(unijna && m_ust.podatekOdWartosciDodanej ? 63 : 25));

    // 22. Persons.
    QRLabel49.setCaption(s.osobaWystawiajaca);
    QRLabel50.setCaption(s.osobaOdbierajaca);
    // For kind index 3 the name on the receiving side is repeated on the issuing side, so this
    // must follow both captions above.
    if (s.rodzajIndeks == 3)
        QRLabel49.setCaption(QRLabel50.caption());

    // 23-26. Parties and their accounts.
    QRMemo1.setLines(NaglowekFirmy(*e.Sprzedawcy));
    // The EU invoice gets a bilingual heading and an IBAN prefix. Both are passed to the seller's
    // and the buyer's block, so the two sides stay alike.
    const QString tytulKonta = unijna ? QStringLiteral("Nr rachunku bankowego (Bank account)")
                                      : QStringLiteral("Nr rachunku bankowego");
    const QString iban = unijna ? QStringLiteral("IBAN: ") : QString();
    BlokKonta(*e.Sprzedawcy, QRLabel31, QRLabel32, QRMemo3, tytulKonta, iban);
    {
        const k7::db::Table& k = *e.Kontrahenci;
        // The buyer's block is built as a list in printing order: name, address, numbers and
        // phones, e-mail, web page, registration number.
        QStringList linie;
        Dodaj(linie, NazwaStrony(k));
        Dodaj(linie, AdresStrony(k, true));
        NumeryITelefony(linie, k, Pesel::PoRegon);
        Dodaj(linie, QStringLiteral("e-mail: "), Pole(k, "Email"));
        Dodaj(linie, Pole(k, "www"));
        Dodaj(linie, QStringLiteral("Nr rejestracyjny: "), Pole(k, "Nr_rej"));
        QRMemo2.setLines(linie);
    }
    BlokKonta(*e.Kontrahenci, QRLabel56, QRLabel35, QRMemo4, tytulKonta, iban);

    // 27. Order reference.
    Zamowienie(*this, s, 24);

    // 29-30. Logo and stamp box.
    Logo(s, e);

    // 31-32. Paid and left.
    QRLwplacono.setCaption(KwotaWpisana(s.wplacono) + QLatin1Char(' ') + etykietaWaluty);
    QRLpozostalo.setCaption(KwotaWpisana(s.pozostalo) + QLatin1Char(' ') + etykietaWaluty);
    for (k7::report::Element* el :
         std::initializer_list<k7::report::Element*>{&QRLWp, &QRLpoz, &QRLwplacono, &QRLpozostalo})
        el->setEnabled(s.drukujWplacono);
    // Without the paid and left fields the band needs just 60. Remarks may set the height again,
    // which is why it is called after this.
    QRBand5.setHeight(S(s.drukujWplacono ? 95 : 60));

    // 33, 28. Remarks, then the words line up to the remarks box.
    Remarks(s, e);
    // Remarks has just decided what prints in the box; a visible text or picture means that the
    // box is there.
    const bool ramka = QRLabel54.isEnabled() || qrdbimgObrazUwagi.isEnabled();
    // The words reach to the box if there is one, otherwise to the band's right edge, each time
    // less 5 pixels. With the words starting at 75 and a box at 400 the width is 400 - 75 - 5 =
    // 320.
    QRLabel22.setWidth((ramka ? QRShape3.left() : QRBand5.width()) - QRLabel22.left() - 5);

    // 34. Line font size.
    const int F = k7::strToIntDef(m_ust.rozmiarCzcionki, 8);
    for (Tekst* d : std::initializer_list<Tekst*>{
             &QRDBText5, &QRDBText12, &QRDBText14, &QRDBText6, &QRDBText7, &QRDBText8, &QRDBText13,
             &QRDBText10, &QRDBText9, &QRRabat2, &QRDBText11, &QRDBText18, &QRDBText19}) {
        d->setFontSize(F);
        // Turns points into pixels at 96 dpi and allows 1.3 times that for the line. Size 8 gives
        // 10.67 pixels, times 1.3 is 13.87, cut to 13, plus 1 makes 14; size 10 gives 18.
        d->setHeight(int(F * 96.0 / 72.0 * 1.3) + 1);
    }
    // The band takes the height the loop has just given the name field, so this line has to stay
    // below the loop.
    sb1.setHeight(QRDBText5.height());

    // 35-36. Signatures.
    if (unijna)
        Podpisy(*this, s, m_ust, e,
                QStringLiteral(
                    "Osoba upoważniona do odbioru faktury (Person authorized to receive the invoice)"));
    else
        Podpisy(*this, s, m_ust, e);

    // 37. Closing text: its frame grows with its length.
    const RamkaTekstu r = RamkaTekstuKoncowego(int(s.tekst.size()), 176);
    TekstZamykajacy(QRChildBandOstatni, QRShape10, QRLabel42, s.tekst, r.ramka, r.tekst, skala_wydruku, 8, 8);

    // 38. PKWiU column and the name's width.
    KolumnaPKWiU(*this, QRLabel26, CzyJestPKWiU());
}

void TQR_Faktura_VAT::Logo(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    // A picture that cannot be read costs the logo and a log entry, but the invoice still prints.
    // The entry names the seller's record, so the stored picture can be found.
    if (m_ust.logo) {
        // A stored logo that does not decode is left out of the printout; nothing else depends on it.
        if (!WczytajLogo(QRImage1, *e.Sprzedawcy, QRImage1.top()))
            ZapiszLog(QStringLiteral("TQR_Faktura_VAT::Wczytaj()"),
                      QStringLiteral("Logo sprzedawcy %1 nie jest obrazem; wydruk bez logo.")
                          .arg(e.Sprzedawcy->fieldByName(QStringLiteral("IDENT"))->asString()),
                      false);
    } else {
        QRImage1.setEnabled(false);
    }
    // Runs with or without a logo, because the stamp box needs its state in both cases. The last
    // number is where the logo's place begins: 264 as in the design, or 254 in the mirrored style.
    PieczecILogo(QRShape9, QRLabel55, QRImage1, QRBand1, m_ust.bezPieczeci, styl_naglowka == 1 ? 254 : 264);
}

// UwagiVat fills the remarks box and reports what it shows; the height of the amount band follows
// from that. It replaces the height set just before the call, so the order of the two in Wczytaj
// matters.
void TQR_Faktura_VAT::Remarks(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    switch (UwagiVat(*this, s, m_ust, e, QStringLiteral("TQR_Faktura_VAT::Wczytaj()"))) {
    case wydruk::Uwagi::Obraz:
        // A picture can be taller than the usual band, so the band ends 5 below the box: a box at
        // top 10 with height 100 gives 115 at scale 1.
        QRBand5.setHeight(int(QRShape3.top() + QRShape3.height() + skala_wydruku * 5));
        break;
    case wydruk::Uwagi::Tekst:
        QRBand5.setHeight(S(95));
        break;
    case wydruk::Uwagi::Brak:
        // With no remarks the paid and left fields alone decide, by the same rule as in Wczytaj.
        QRBand5.setHeight(S(s.drukujWplacono ? 95 : 60));
        break;
    }
}

// Runs at the start of each print or preview, after Wczytaj and UstawieniaRodzaju, and so has the
// last word on the elements it touches. It chooses between the Polish and the bilingual form. Both
// branches set the shared elements, so a domestic invoice can follow an EU one on the same form.
void TQR_Faktura_VAT::QuickRep1BeforePrint(bool& drukuj)
{
    drukuj = true;
    const StanDokumentu& s = m_stan;
    // The decimal places are shared with other printouts, so they are set again here in case
    // another one has changed them since Wczytaj.
    UstawMiejscaDziesietne(m_ust.precyzjaTekst);
    UstawTytul();
    // Comes after UstawTytul, so that the rule is handled with the title as it will print.
    KreskaPodTytulem(Tytul());
    const QString forma = s.formaPlatnosci;
    QRLabel39.setCaption(forma);
    if (s.rodzaj != QLatin1String("faktura unijna")) {
        sb2.setHeight(S(17));
        for (L* l : {&QRLabel63, &QRLabel65, &QRLabel67, &QRLabel68, &QRLabel69, &QRLabel70, &QRLabel71})
            l->setEnabled(false);
        // Without the English captions at 20 the values can stand close under the Polish headings,
        // at 30; the EU branch needs 40.
        for (L* l : {&QRLabel6, &QRLabel37, &QRLabel52, &QRLabel41})
            l->setTop(S(30));
        QRLabel39.setTop(S(30));
        qrchldbndNazwyAngielskie.setHeight(2);
        // Only the band's bottom line prints: its headings would stand below its 2 pixels.
        for (L* l : {&QRLabel88, &QRLabel90, &QRLabel91, &QRLabel94, &QRLabel92, &QRLabel93, &QRLabel98,
                     &QRLabel100})
            l->setEnabled(false);
        QRLabel7.setCaption(QStringLiteral("Razem:"));
        QRLabel4.setCaption(QStringLiteral("W tym:"));
        for (L* l : {&QRLabel77, &QRLabel78, &QRLabel79, &QRLabel80})
            l->setEnabled(false);
        QRLabel44.setCaption(QStringLiteral("Osoba upoważniona do wystawienia faktury"));
    } else {
        QString c = forma;
        // Adds the English name to the payment forms known here. The comparisons are exact, and a
        // text that has got one suffix no longer matches the later tests, so at most one is added.
        // Any other form prints in Polish alone.
        if (c == QStringLiteral("zapłacono gotówką") || c == QStringLiteral("gotówką"))
            c += QStringLiteral("/cash");
        if (c == QLatin1String("przelewem") || c == QStringLiteral("zapłacono przelewem"))
            c += QStringLiteral(" /      money transfer");
        if (c == QLatin1String("czekiem"))
            c += QStringLiteral("/cheque");
        QRLabel39.setCaption(c);
        // UstawieniaRodzaju switches this label off and does not switch it on again for an EU
        // invoice, so a pro forma of that kind gets it here.
        if (s.proforma)
            proforma.setEnabled(true);
        // The per-rate band is higher when the document is to print its exchange rate: 33 instead
        // of 19.
        sb2.setHeight(S(s.drukujKurs ? 33 : 19));
        for (L* l : {&QRLabel63, &QRLabel65, &QRLabel67, &QRLabel68, &QRLabel70, &QRLabel71})
            l->setEnabled(true);
        QRLabel69.setEnabled(s.dataSprzedazyWidoczna);
        for (L* l : {&QRLabel6, &QRLabel37, &QRLabel52, &QRLabel41})
            l->setTop(S(40));
        // A form of more than 16 characters starts 5 higher to leave room for a second line.
        // "gotówką/cash" has 12 and stays at 40, while "zapłacono gotówką/cash" has 22 and goes to
        // 35.
        QRLabel39.setTop(S(c.size() > 16 ? 35 : 40));
        qrchldbndNazwyAngielskie.setHeight(S(19));
        for (L* l : {&QRLabel88, &QRLabel90, &QRLabel91, &QRLabel93, &QRLabel100})
            l->setEnabled(true);
        QRLabel94.setEnabled(kolumny_rabatu);
        // Ukryj17 has hidden these two headings for reverse charge. Switching them on here without
        // this test would print English headings over columns that are left out.
        QRLabel92.setEnabled(!m_ust.odwrotneObciazenie);
        QRLabel98.setEnabled(!m_ust.odwrotneObciazenie);
        QRLabel7.setCaption(QStringLiteral("Razem (Total):"));
        QRLabel4.setCaption(QStringLiteral("W tym (In it):"));
        QRLabel77.setEnabled(m_ust.podatekOdWartosciDodanej);
        QRLabel78.setEnabled(m_ust.podatekOdWartosciDodanej);
        QRLabel79.setEnabled(true);
        QRLabel80.setEnabled(s.slownieWidoczne);
        // Three cases. If the rate prints, the amount band gets its full height. If not, the
        // converted net and gross go. For a document in złoty the rate, its label and the
        // converted VAT go as well, since there is nothing to convert.
        if (DrukujKurs(s)) {
            QRBand5.setHeight(S(95));
        } else {
            // The VAT in złoty, the rate and its date stay as the fill set them for a foreign currency.
            nettozKursem.setEnabled(false);
            qrlblBruttoZkursem.setEnabled(false);
            if (!WalutaObca(s))
                for (k7::report::Element* el : std::initializer_list<k7::report::Element*>{
                         &aktualnyKurs, &QRLabel53, &QRLabel66, &VATzKursem})
                    el->setEnabled(false);
        }
        QRLabel44.setCaption(QStringLiteral(
            "Osoba upoważniona do wystawienia faktury (Person authorized to issue an invoice)"));
    }
    // A long payment term (moved left by the fill) never covers the payment form.
    ZaTekstem(QRLabel41, QRLabel39, S(8));
    if (!QRLabel41.autoSize()) // wrapped: its lines start where the payment form's do
        QRLabel41.setTop(std::min(QRLabel41.top(), QRLabel39.top()));
    // Lets the bank accounts print again in this run; without it a second print of the same form
    // would come out without them.
    m_kontaWydrukowane = false;
    // Repaints only: a click now would start another printout on this very form.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- what the dispatcher sets by kind

void TQR_Faktura_VAT::UstawieniaRodzaju(const QString& rodzajMaly, const StanDokumentu& stan,
                                        const QString& napis)
{
    // Starts from a known state, whatever kind was printed before: no pro forma label, and the
    // three labels on the receiving side shown. The branches below then change what their kind
    // needs.
    proforma.setEnabled(false);
    for (L* l : {&QRLabel47, &QRLabel48, &QRLabel50})
        l->setEnabled(true);

    UstawNapisKopii(napis);
    // The caption may differ from the one Wczytaj saw, so the duplicate's date follows it here:
    // shown with today's date for a duplicate, hidden for the original with copy. Any other
    // caption leaves the date as it was.
    if (napis == NapisDuplikat) {
        QRLabel85.setCaption(DataWydruku(QDate::currentDate()));
        QRLabel84.setEnabled(true);
        QRLabel85.setEnabled(true);
    } else if (napis == NapisOryginalKopia) {
        QRLabel84.setEnabled(false);
        QRLabel85.setEnabled(false);
        // Puts the copy caption back to its normal place, which Wczytaj raises for a duplicate.
        QRLabel25.setTop(S(110));
    }

    // The title's design size; "VAT wew." prints it smaller.
    QRLabel1.setFontSize(14);
    // The kind must match one of these lower-case texts exactly. For any other the title keeps the
    // caption it had, and no column is moved.
    if (rodzajMaly == QLatin1String("faktura vat")) {
        QRLabel1.setCaption(QStringLiteral("Faktura VAT"));
        proforma.setEnabled(stan.proforma);
        // Reverse charge takes out the tax columns and moves price and net into the gap. The move
        // is relative, so PrzywrocUklad has to be called once before this runs again.
        if (m_ust.odwrotneObciazenie) {
            Ukryj17(false);
            PrzesunKolumny(+1);
        }
    } else if (rodzajMaly == QLatin1String("vat mp")) {
        QRLabel1.setCaption(QStringLiteral("Faktura VAT - MP"));
        proforma.setEnabled(stan.proforma);
    } else if (rodzajMaly == QStringLiteral("vat marża")) {
        QRLabel1.setCaption(QStringLiteral("Faktura VAT marża"));
        // Hides the net and tax columns and shifts the price; PrzywrocUklad takes it back with
        // Marza(true).
        Marza(false);
    } else if (rodzajMaly == QLatin1String("vat wew.")) {
        QRLabel1.setCaption(QStringLiteral("Faktura VAT Wewnętrzna"));
        QRLabel1.setFontSize(13);
        // The internal invoice prints without the receiving person and the line for that
        // signature, so the three labels switched on above go off again.
        for (L* l : {&QRLabel47, &QRLabel48, &QRLabel50})
            l->setEnabled(false);
    } else if (rodzajMaly == QLatin1String("faktura unijna")) {
        QRLabel1.setCaption(QStringLiteral("Faktura VAT (Invoice)"));
        if (m_ust.odwrotneObciazenie) {
            Ukryj17(false);
            PrzesunKolumny(+1);
        }
    }

    // Reverse charge: with the tax columns left out, the VAT of the lines is not asked for either.
    const bool odwrotne = m_ust.odwrotneObciazenie && (rodzajMaly == QLatin1String("faktura vat") ||
                                                       rodzajMaly == QLatin1String("faktura unijna"));
    qrlblOdwrotneObciazenie.setEnabled(odwrotne);
    // Replaces the gross amount that Wczytaj wrote. Figures and words are both made from the net
    // sum, so they cannot disagree.
    if (odwrotne) {
        QRLabel20.setCaption(KwotaDoZaplaty(stan.suma_netto, stan.waluta));
        QRLabel22.setCaption(KwotaSlownieWaluty(Kwota2(stan.suma_netto), stan.waluta));
    }
}

// The counterpart of UstawieniaRodzaju, to be called once after it with the same kind. The
// conditions repeat those used there, and the settings must not change in between: a return
// without the earlier move would push the columns too far left.
void TQR_Faktura_VAT::PrzywrocUklad(const QString& rodzajMaly, const StanDokumentu& stan)
{
    if (m_ust.odwrotneObciazenie &&
        (rodzajMaly == QLatin1String("faktura vat") || rodzajMaly == QLatin1String("faktura unijna"))) {
        Ukryj17(true);
        PrzesunKolumny(-1);
    } else if (rodzajMaly == QStringLiteral("vat marża")) {
        Marza(true);
    }
}

// Shows or hides all that states tax: the per-rate rows with their header, the VAT and gross
// columns, and the matching totals and converted amounts. The net total QRLabel8 stays, as it is
// what a reverse-charge invoice asks for. The English headings QRLabel92 and QRLabel98 are decided
// once more before printing.
void TQR_Faktura_VAT::Ukryj17(bool widoczne)
{
    sb2.setEnabled(widoczne);
    qrchldbndPodsumowanie.setEnabled(widoczne);
    for (k7::report::Element* e : std::initializer_list<k7::report::Element*>{
             &QRLabel16, &QRDBText9, &QRDBText11, &QRLabel97, &QRLabel18, &QRDBText18, &QRLabel99, &QRLabel27,
             &QRDBText19, &QRLabel9, &QRLabel10, &VATzKursem, &qrlblBruttoZkursem, &QRLabel92, &QRLabel98})
        e->setEnabled(widoczne);
}

// Moves the price and net columns right over the left-out tax columns (+1), or back (-1).
void TQR_Faktura_VAT::PrzesunKolumny(int znak)
{
    // Adds to the present left edge and does not set a fixed place, so it also works after the
    // discount column has shifted the others. For the same reason two calls with +1 would move a
    // column twice.
    const auto o = [this, znak](k7::report::Element& e, double v) {
        e.setLeft(int(e.left() + znak * skala_wydruku * v));
    };
    // From its design place the price heading goes from 432 to 500 at scale 1.
    for (k7::report::Element* e :
         std::initializer_list<k7::report::Element*>{&QRLabel43, &QRLabel15, &QRDBText13})
        o(*e, 68);
    // The net value takes the place of the gross one: its heading goes from 495 to 677, the design
    // left of QRLabel99. The converted net amount moves along to stay below it.
    for (k7::report::Element* e :
         std::initializer_list<k7::report::Element*>{&QRLabel64, &QRLabel17, &QRDBText8, &nettozKursem})
        o(*e, 182);
    // The net total takes its place from the column and not from an offset, so one line serves
    // both directions.
    QRLabel8.setLeft(QRDBText8.left());
}

// With false it sets up the margin invoice, with true it restores the ordinary columns. The gross
// value column and the gross total are not touched, as they are what such an invoice shows.
void TQR_Faktura_VAT::Marza(bool przywroc)
{
    sb2.setEnabled(przywroc);
    qrchldbndPodsumowanie.setEnabled(przywroc);
    QRLabel15.setCaption(przywroc ? QStringLiteral("netto") : QStringLiteral("brutto"));
    // Heading and data field change together, so the price shown is the one its heading names.
    // Restoring always returns to net; the next Wczytaj chooses again by the fakturaBrutto
    // setting.
    QRDBText13.setDataField(przywroc ? QStringLiteral("Netto_jedn") : QStringLiteral("Brutto_jedn"));
    for (k7::report::Element* e : std::initializer_list<k7::report::Element*>{
             &QRLabel16, &QRDBText9, &QRDBText11, &QRLabel97, &QRLabel18, &QRDBText18, &QRLabel64, &QRLabel17,
             &QRDBText8, &QRLabel9, &QRLabel8})
        e->setEnabled(przywroc);
    // The price column moves 68 to the right into the space of the hidden ones, or back by the
    // same amount, so calls with false and true have to alternate.
    for (k7::report::Element* e :
         std::initializer_list<k7::report::Element*>{&QRLabel43, &QRLabel15, &QRDBText13})
        e->setLeft(int(e->left() + (przywroc ? -1 : 1) * skala_wydruku * 68));
}
