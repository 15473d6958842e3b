/*
 * Prints the VAT RR invoice. The constructor places the fixed design and hooks the report
 * callbacks; Wczytaj then takes one document with its settings, fills the row tables and sets
 * captions, visibility and positions for the measured scale. The callbacks do the rest while the
 * report runs: the title, the page number and the label beside the per-rate rows. Przyjmij and
 * then ObliczDPI must come first in Wczytaj, because the later steps read the accepted settings,
 * the database tables and skala_wydruku. The flag m_fundusz picks the measurements of the fund
 * form in the shared design, while virtual steps let a derived form change single blocks of the
 * filling.
 */
#include "printouts/QR_Faktura_RR.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"
#include "printouts/UkladWydruku.h"
#include "shell/MainFaktury.h"

#include <QImage>

using namespace wydruk;

namespace {

// Built during static initialisation, so a form must not be a global object of another source
// file, where it could be constructed before this string exists. Both signature lines use it and
// so come out equally long.
const QString Kropki64 = QString(64, QLatin1Char('.'));
using Typ = k7::report::Shape::Type;

} // namespace

TQR_Faktura_RR::TQR_Faktura_RR() : TQR_Faktura_RR(false) {}

// Base classes are built before members, so QuickRep1 and the three labels do not exist yet when
// they are handed over; the base constructor may keep their addresses but not use the objects.
// m_fundusz is set before the element members, whose initialisers read it. A virtual call from
// here would reach this class's own version and not the derived one, so differences in the design
// have to go through the flag.
TQR_Faktura_RR::TQR_Faktura_RR(bool fundusz)
    : TRamkaDokumentu(QuickRep1, &QRLabel1, &QRLabel3, &QRLabel25), m_fundusz(fundusz)
{
    // Uklad sets the paper size and margins, so it has to run before SprawdzA4 gets the page. The
    // fund form goes without that check.
    Uklad();
    if (!fundusz)
        SprawdzA4(QuickRep1.page());
    // The title is set when a run starts and not in Wczytaj, so a second print of the same filled
    // form sets it again.
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool& drukuj) {
        drukuj = true;
        UstawTytul();
    });
    QuickRep1.setStartPage([this](k7::report::Report&) { UstawNumerStrony(QRLabel96); });
    QRSubDetail2.setBeforePrint([this](k7::report::Band&, bool&) { PierwszyWierszStawki({&QRLabel4}); });
    // QRBand3 heads the per-rate rows, so the row counter stands at 0 when the first of them
    // comes, also when the same form is printed again.
    QRBand3.setAfterPrint([this](k7::report::Band&, bool) { licznik_wierszy_vat = 0; });
}

TQR_Faktura_RR::~TQR_Faktura_RR() = default;

// Lists the parts of the title in the fixed order the title helpers take them: title, rule, pro
// forma label, number prefix, number, copy caption. The null in third place says that this form
// has no pro forma label.
wydruk::BlokTytulu TQR_Faktura_RR::Tytul()
{
    return {QRLabel1, QRShape11, nullptr, QRLabel2, QRLabel3, QRLabel25};
}

wydruk::MiejscaTytulu TQR_Faktura_RR::UkladTytulu() const
{
    // Design places in the order of Tytul: title text with left, top and font size; the rule with
    // left, top and width; the pro forma label's top, 0 here as there is none; the prefix; the
    // number's left; the copy caption's top. Uklad and Wczytaj both take them from here, so the
    // two layouts agree. The rule's width 172 is written out once more in Wczytaj and has to
    // change with this one.
    return {{QStringLiteral("Faktura VAT RR"), 475, 28, 16},
            {477, 53, 172},
            0,
            {m_fundusz ? QStringLiteral("Nr") : QStringLiteral("nr"), 475, 75, 14},
            510,
            114};
}

// The design of the form: A4, 10 mm margins, Tahoma 10.
void TQR_Faktura_RR::Uklad()
{
    // The margins count tenths of a millimetre, so 100 is 10 mm. That leaves 190 mm of width,
    // which at 96 dpi is 190 / 25.4 * 96, or about 718 pixels. The right-hand elements are laid
    // out to that edge, for example QRShape7 with 406 + 312 = 718.
    QuickRep1.page().setPaperSize(k7::report::PaperSize::A4);
    QuickRep1.page().setMargins(100, 100, 100, 100);
    wydruk::CzcionkaRaportu(QuickRep1);

    // The letterhead band stays off until Wczytaj passes it to PapierFirmowy together with the
    // settings.
    QRRodzajPapieru.setHeight(19);
    QRRodzajPapieru.setEnabled(false);

    QRBand1.setHeight(147);
    QRBand1.frame().bottom = true;
    Ksztalt(QRShape9, Typ::Rectangle, 8, 24, 249, 113);
    Etykieta(QRLabel55, QStringLiteral("Pieczęć wystawcy:"), 33, 38, 8);
    QRImage1.setGeometry(262, 24, 200, 97);
    QRImage1.setDataField(QStringLiteral("LOGO"));
    UlozTytul(Tytul(), UkladTytulu());

    // The upper bands hang together by their parents: QRBand1 carries QRGroup1, which carries
    // ChildBand1. A band put in between needs the parent of the one after it changed as well.
    QRGroup1.setParentBand(&QRBand1);
    QRGroup1.setHeight(168);
    QRGroup1.setLinkBand(&ChildBand1);
    // The first list holds the headings and the second the values, paired by position: QRLabel30
    // belongs to QRLabel6, QRLabel51 to QRLabel52, and so on.
    UlozWierszDat({QRLabel30, QRLabel51, QRLabel36, QRLabel38, QRLabel40},
                  {QRLabel6, QRLabel52, QRLabel37, QRLabel39, QRLabel41}, 24, 8);
    // Brush and pen get the same grey, so the two heading bars show no outline.
    for (Sh* s : {&QRShape5, &QRShape7}) {
        s->setBrushColor(QColor(230, 230, 230));
        s->setPenColor(QColor(230, 230, 230));
    }
    QRShape5.setGeometry(0, 62, 312, 23);
    QRShape7.setGeometry(406, 62, 312, 23);
    Etykieta(QRLabel23, QStringLiteral("Sprzedawca - Rolnik ryczałtowy"), 8, 64, 11, true);
    Etykieta(QRLabel24, QStringLiteral("Nabywca"), 414, 64, 11, true);
    Pole(QRMemo1, 2, 90, 310, 8, Qt::AlignLeft, false, Tahoma, true);
    Pole(QRMemo2, 408, 90, 310, 8, Qt::AlignLeft, false, Tahoma, true);

    ChildBand1.setParentBand(&QRGroup1);
    ChildBand1.setHeight(61);
    Pole(naglowekBankuRolnika, 2, 4, 310, 8, Qt::AlignHCenter, true, Tahoma);
    Pole(QRLabel32, 2, 19, 310, 8, Qt::AlignHCenter, false, Tahoma);
    Pole(kontoRolnika, 2, 34, 310, 8, Qt::AlignHCenter, true, Tahoma, true);
    Pole(naglowekBankuNabywcy, 408, 4, 310, 8, Qt::AlignHCenter, true, Tahoma);
    Pole(QRLabel35, 408, 19, 310, 8, Qt::AlignHCenter, false, Tahoma);
    Pole(kontoNabywcy, 408, 34, 310, 8, Qt::AlignHCenter, false, Tahoma, true);
    for (L* l : {&naglowekBankuRolnika, &naglowekBankuNabywcy})
        l->setCaption(QStringLiteral("Nr rachunku bankowego"));

    // Column headings: one line at 22, the three refund headings wrapped from 4.
    ChildBand3.setHeight(40);
    ChildBand3.frame().bottom = true;
    ChildBand3.setReprintOnNewPage(true);
    // Both kinds of heading end on the same line: a short one at 22 + 14 = 36, a wrapped one at 4
    // + 32 = 36, inside the band's 40. A change to one top or height needs the matching change in
    // the other pair.
    const auto naglowek = [](L& l, const QString& t, int left, int width, bool dlugi = false) {
        Pole(l, left, dlugi ? 4 : 22, width, 6, Qt::AlignHCenter, false, Calibri);
        l.setWordWrap(dlugi);
        l.setHeight(dlugi ? 32 : 14);
        l.setCaption(t);
    };
    naglowek(QRLabel14, QStringLiteral("Lp"), 2, 12);
    naglowek(QRLabel11, QStringLiteral("Nazwa towaru"), 16, 175);
    naglowek(QRLabel26, QStringLiteral("PKWiU"), 193, 65);
    naglowek(QRLabel27, QStringLiteral("Klasa"), 263, 25);
    naglowek(QRLabel12, QStringLiteral("Ilość"), 289, 48);
    naglowek(QRLabel13, QStringLiteral("Miara"), 344, 32);
    naglowek(QRLabel43, QStringLiteral("Cena jednostkowa"), 384, 70);
    naglowek(QRLabel15, QStringLiteral("Wartość bez zryczałtowanego zwrotu podatku "), 461, 74, true);
    naglowek(QRLabel16, QStringLiteral("VAT"), 560, 15);
    naglowek(QRLabel17, QStringLiteral("Kwota zryczałtowanego zwrotu podatku "), 581, 63, true);
    naglowek(QRLabel18, QStringLiteral("Wartość wraz ze zryczałtowanym zwrotem podatku "), 645, 72, true);

    QRSubDetail1.setHeight(20);
    QRSubDetail1.setHeaderBand(&ChildBand3);
    // Ties a field to a column by name alone; the rows come from m_wiersze.pozycje when Wczytaj
    // runs, so the names must be those of that table. The flag rosnie is handed on as the last
    // argument of Pole, and the narrow columns Lp and Symbol switch it off.
    const auto kolumna = [](D& d, const char* pole, int left, int width, Qt::Alignment a, int pt = 8,
                            bool rosnie = true) {
        Pole(d, left, 1, width, pt, a, false, Calibri, rosnie);
        d.setDataField(QLatin1String(pole));
    };
    kolumna(QRDBText12, "Lp", 0, 15, Qt::AlignLeft, 8, false);
    kolumna(QRDBText5, "Nazwa", 18, 175, Qt::AlignLeft);
    kolumna(QRDBText14, "PKWiU", 193, 65, Qt::AlignRight, 7);
    kolumna(qrdbtxtKlasa, "Klasa", 263, 25, Qt::AlignRight, 7);
    kolumna(QRDBText7, "Ilosc", 289, 48, Qt::AlignRight);
    kolumna(QRDBText6, "Jm", 341, 35, Qt::AlignRight);
    kolumna(QRDBText13, "Netto_jedn", 384, 70, Qt::AlignRight);
    kolumna(QRDBText8, "Netto", 460, 74, Qt::AlignRight);
    // The rate is right-aligned and ends at 543 + 24 = 567, exactly where the left-aligned Symbol
    // column starts, so the two read as one value. Move or widen them together.
    kolumna(QRDBText9, "VAT", 543, 24, Qt::AlignRight);
    kolumna(QRDBText15, "Symbol", 567, 17, Qt::AlignLeft, 8, false);
    kolumna(QRDBText10, "KwotaVAT", 580, 63, Qt::AlignRight);
    kolumna(QRDBText11, "Brutto", 644, 72, Qt::AlignRight);

    QRBand3.setHeight(10);
    Ksztalt(QRShape1, Typ::HorizontalLine, 472, 3, 246, 4);
    QRSubDetail2.setHeight(m_fundusz ? 17 : 22);
    QRSubDetail2.setHeaderBand(&QRBand3);
    QRSubDetail2.setFooterBand(&QRBand4);
    QRSubDetail2.setKeepRowsTogether(true); // the per-rate rows with their total
    Pole(QRLabel4, 350, 2, 105, 8, Qt::AlignRight);
    QRLabel4.setFontItalic(true);
    QRLabel4.setCaption(QStringLiteral("W tym:"));
    // The per-rate fields repeat the lefts and widths of the item columns (460, 543, 567, 580,
    // 644), so each sum stands under its column. The totals in QRBand4 use 460, 580 and 644 again;
    // a column moved in one band has to move in the others.
    Pole(QRDBText1, 460, 2, 74, 8, Qt::AlignRight);
    Pole(QRDBText2, 543, 2, 24, 8, Qt::AlignRight);
    Pole(QRDBText16, 567, 2, 17, 8, Qt::AlignLeft);
    Pole(QRDBText3, 580, 2, 63, 8, Qt::AlignRight);
    Pole(QRDBText4, 644, 2, 72, 8, Qt::AlignRight);
    QRDBText1.setDataField(QStringLiteral("NETTO"));
    QRDBText2.setDataField(QStringLiteral("VAT"));
    QRDBText16.setDataField(QStringLiteral("Symbol"));
    QRDBText3.setDataField(QStringLiteral("KWOTAVAT"));
    QRDBText4.setDataField(QStringLiteral("Brutto"));

    // In the fund form the rule lies at 2 instead of 0, so the totals start 2 lower and the band
    // is 3 higher.
    const int gora = m_fundusz ? 8 : 6;
    QRBand4.setHeight(m_fundusz ? 33 : 30);
    Ksztalt(QRShape2, Typ::HorizontalLine, 472, m_fundusz ? 2 : 0, 246, 2);
    Pole(QRLabel7, 350, gora, 105, 8, Qt::AlignRight);
    QRLabel7.setFontItalic(true);
    QRLabel7.setCaption(QStringLiteral("Razem:"));
    Pole(QRLabel8, 460, gora, 74, 8, Qt::AlignRight, true);
    Pole(QRLabel9, 580, gora, 63, 8, Qt::AlignRight, true);
    Pole(QRLabel10, 644, gora, 72, 8, Qt::AlignRight, true);

    // From here down the bands form one chain, each naming the one before as its parent: QRBand4,
    // QRChildBand4, qrchldbndZamowienie, ChildBand2, QRChildBand1, pasekTekstu.
    QRChildBand4.setParentBand(&QRBand4);
    QRChildBand4.setHeight(49);
    Etykieta(QRLabel19, QStringLiteral("Do zapłaty:"), 8, 6, 8, false, false, Calibri);
    // Empty until Sumy writes the amount due; QRLabel22 gets the words there too.
    Etykieta(QRLabel20, QString(), 75, 2, 12, true, false, Calibri);
    Etykieta(QRLabel21, QStringLiteral("Słownie:"), 8, 30, 8, false, false, Calibri);
    Pole(QRLabel22, 75, 29, 630, 9, Qt::AlignLeft, true, Calibri, !m_fundusz);

    qrchldbndZamowienie.setParentBand(&QRChildBand4);
    qrchldbndZamowienie.setHeight(23);
    Etykieta(QRLabel5, QStringLiteral("Zamówienie:"), 8, 5, 8, false, false, Calibri);
    Pole(QRLabel57, 75, 5, 630, m_fundusz ? 9 : 8, Qt::AlignLeft, true, Calibri, true);

    ChildBand2.setParentBand(&qrchldbndZamowienie);
    ChildBand2.setHeight(m_fundusz ? 47 : 44);
    Pole(QRLabel48, 5, 4, 710, 10, Qt::AlignLeft, false, Calibri, true);
    QRLabel48.setCaption(QStringLiteral(
        " Oświadczam, że jestem rolnikiem ryczałtowym zwolnionym od podatku od towarów i usług na podstawie "
        "art. 43 ust. 1 pkt 3 ustawy o podatku od towarów i usług, z dnia 11 marca 2004 roku (Dz. U. nr. 54 "
        "z 2004, poz 535)"));

    QRChildBand1.setParentBand(&ChildBand2);
    QRChildBand1.setHeight(m_fundusz ? 108 : 125);
    // The signature block hangs on this one top: dots at linia, names 20 below, captions 39 below.
    // That makes 52, 72 and 91 in the plain form and 36, 56 and 75 in the fund form, so the block
    // moves as a whole.
    const int linia = m_fundusz ? 36 : 52;
    Etykieta(QRLabel45, Kropki64, 24, linia, 8, true);
    Etykieta(liniaRolnika, Kropki64, m_fundusz ? 432 : 424, linia, 8, true);
    Pole(QRLabel50, 24, linia + 20, 200, 9, Qt::AlignHCenter, true, Tahoma);
    Pole(QRLabel49, 416, linia + 20, 297, 9, Qt::AlignHCenter, true, Tahoma);
    Etykieta(QRLabel44, QStringLiteral("Osoba upoważniona do wystawienia faktury"), m_fundusz ? 25 : 33,
             linia + 39, 8);
    Pole(QRLabel47, 416, linia + 39, 297, 8, Qt::AlignHCenter, false, Tahoma, true);
    QRLabel47.setCaption(QStringLiteral(
        "Imię i nazwisko oraz podpis rolnika ryczałtowego lub osoby uprawnionej do odbioru faktury"));

    pasekTekstu.setParentBand(&QRChildBand1);
    pasekTekstu.setHeight(m_fundusz ? 50 : 44);
    Ksztalt(QRShape10, Typ::Rectangle, 0, 0, 718, 44);
    QRShape10.setBrushColor(QColor(230, 230, 230));
    Pole(QRLabel42, 0, 14, 718, 8, Qt::AlignHCenter, true, Tahoma);
    QRLabel42.setWordWrap(true);
    QRLabel42.setCaption(QStringLiteral("Uwagi"));
    // Box and text start switched off in the fund form; Wczytaj switches both on once a document
    // has a closing text.
    if (m_fundusz) {
        QRShape10.setEnabled(false);
        QRLabel42.setEnabled(false);
    }

    PageFooterBand1.setHeight(70);
    Pole(label_infoMerivane, m_fundusz ? 277 : 279, 50, 200, 4, Qt::AlignLeft, true, Tahoma);
    Pole(QRLabel96, 579, 50, 136, 6, Qt::AlignRight, false, Tahoma);
}

void TQR_Faktura_RR::ObliczDPI()
{
    dpi_drukarki = ZmierzDpi();
    // A measurement outside what a page can be laid out at would put every element at 0.
    if (dpi_drukarki <= 0 || dpi_drukarki > 300)
        dpi_drukarki = 96;
    // The design is drawn for 96 dpi, so this is the factor from design units to the measured
    // device: 96 gives 1.0, 144 gives 1.5. The limit 300 is itself still accepted and gives 3.125.
    skala_wydruku = float(dpi_drukarki / 96.0);
}

// More than a query in the fund form: when the column is wanted, it also writes the PKWiU and unit
// headings from the settings. Wczytaj writes the same captions just before it calls this, so the
// order of the two does not change the result there.
bool TQR_Faktura_RR::CzyJestPKWiU()
{
    const bool jest = m_pkwiu;
    // The fund form sets the headings here as well.
    if (jest && m_fundusz) {
        QRLabel26.setCaption(m_ust.naglowekPKWiU ? m_ust.tekstPKWiU : QStringLiteral("PKWiU"));
        QRLabel13.setCaption(m_ust.naglowekMiary ? m_ust.tekstMiary : QStringLiteral("Miara"));
    }
    return jest;
}

// Fills the form for one document; printing comes later and works on what is left here. Captions
// are written anew for each document, and where a block depends on the data both branches set it,
// so a form used again does not keep the previous choice.
void TQR_Faktura_RR::Wczytaj(const Dokument& d, const UstawieniaWydruku& u)
{
    // Has to be the first step: the code below reads the settings from m_ust, not from u, and
    // takes the tables from m_baza, so both must be ready when Przyjmij returns.
    const StanDokumentu s = Przyjmij(d, u);
    TForm_Engine_FireBird& e = *m_baza;
    // 1. Scale and style (the fund form keeps the style it was created with).
    if (!m_fundusz)
        styl_naglowka = m_ust.styl_naglowka;
    // Sets skala_wydruku, which the footer, stamp, title and logo steps below use; none of them
    // may move above this call.
    ObliczDPI();

    // 2-3. The lines and the per-rate rows, these with two decimals as every printed sum (not the shared
    // currency decimals another printout left).
    m_wiersze.Wypelnij(d, k7::strToIntDef(m_ust.precyzjaTekst, 2), 2);
    // Band and fields get the same row table. It belongs to the form, so the pointers stay good as
    // long as the form lives. A new column has to join the matching list below, or it is left
    // without rows.
    QRSubDetail1.setRows(&m_wiersze.pozycje);
    QRSubDetail2.setRows(&m_wiersze.stawki);
    for (D* t : {&QRDBText1, &QRDBText2, &QRDBText16, &QRDBText3, &QRDBText4})
        t->setRows(&m_wiersze.stawki);
    QRDBText5.setEnabled(true);
    for (D* t : {&QRDBText12, &QRDBText5, &QRDBText14, &qrdbtxtKlasa, &QRDBText7, &QRDBText6, &QRDBText13,
                 &QRDBText8, &QRDBText9, &QRDBText15, &QRDBText10, &QRDBText11})
        t->setRows(&m_wiersze.pozycje);

    // 4. Page footer.
    StopkaStrony(PageFooterBand1, label_infoMerivane, QRLabel96, m_ust, skala_wydruku);

    // 5. Letterhead paper: its top margin stays blank on every page.
    PapierFirmowy(QRRodzajPapieru, m_ust);

    // 6. Header layout by style; the number's left uses the width "nr" has before its font changes.
    const bool lustrzany = styl_naglowka == 1;
    Pieczec(QRShape9, QRLabel55, QRBand1, lustrzany, skala_wydruku);
    PolozTytul(Tytul(), UkladTytulu(), lustrzany, skala_wydruku);
    // The plain style uses sizes 14 and 11; the mirrored one takes CzcionkaLustrzana for both,
    // which is 13 unless a derived form overrides it.
    CzcionkiTytulu(Tytul(), lustrzany ? CzcionkaLustrzana() : 14, lustrzany ? CzcionkaLustrzana() : 11);
    QRShape11.setWidth(S(172));

    // 7-10. Number, dates, place, payment.
    WypelnijTytul(Tytul(), s, skala_wydruku);
    QRLabel6.setCaption(DataWydruku(s.dataWystawienia));
    QRLabel37.setCaption(s.miejsce);
    // Goes before ZaTekstem, because it may move QRLabel39, and ZaTekstem places the payment term
    // by that label.
    FormaPlatnosci(s.formaPlatnosci);
    QRLabel41.setCaption(TerminPlatnosci(s, m_ust, DataWydruku));
    // A long term wraps before the page's edge.
    ZaTekstem(QRLabel41, QRLabel39, S(8));
    // Heading and value switch together between a month and a full date, so a month is never
    // printed under the heading for a date.
    if (s.miesiacSprzedazy) {
        QRLabel51.setCaption(QStringLiteral("Miesiąc zakupu"));
        QRLabel52.setCaption(MiesiacSprzedazy(s.dataSprzedazy));
    } else {
        QRLabel51.setCaption(QStringLiteral("Data zakupu"));
        QRLabel52.setCaption(DataWydruku(s.dataSprzedazy));
    }

    // 11. Totals, amount due, words.
    Sumy(s);

    // 12. Closing text: the box grows with its length.
    QRLabel42.setCaption(s.tekst);
    // Without a closing text the fund form drops the whole band, so no gap is left; the plain form
    // hides just the box and the text in it.
    if (m_fundusz)
        pasekTekstu.setEnabled(!s.tekst.isEmpty());
    if (s.tekst.isEmpty()) {
        QRLabel42.setEnabled(false);
        QRShape10.setEnabled(false);
    } else {
        QRLabel42.setEnabled(true);
        QRShape10.setEnabled(true);
        // The box grows by 16 for about every 85 characters: up to 85 give 32, 86 to 169 give 48,
        // 170 to 254 give 64, and 255 or more give 80, where growth stops. The text label is 16
        // lower than the box. A text of 100 characters thus gets a box of 48 and a label of 32.
        const int L = int(s.tekst.size());
        const int ramka = L >= 255 ? 80 : L >= 170 ? 64 : L >= 86 ? 48 : 32;
        QRShape10.setHeight(S(ramka));
        QRLabel42.setHeight(S(ramka - 16));
        // Centres the label in the box, so both heights must be set before this. With the box at
        // top 0, height 48 and label 32 the result is 0 + 24 - 16 = 8. In the fund form the band
        // then closes 6 below the box, at 54.
        QRLabel42.setTop(QRShape10.top() + QRShape10.height() / 2 - QRLabel42.height() / 2);
        if (m_fundusz)
            pasekTekstu.setHeight(QRShape10.top() + QRShape10.height() + S(6));
    }

    // 13. The persons who sign: the farmer on the right, the buyer's person on the left.
    const k7::db::Table& rolnik = *e.Sprzedawcy;
    // The farmer is read from Sprzedawcy and the buyer from Kontrahenci. Nothing here looks up a
    // record: both tables must already stand on the parties of this document.
    const k7::db::Table& nabywca = *e.Kontrahenci;
    QRLabel49.setCaption(Pole(rolnik, "NAZWISKO"));
    QRLabel50.setCaption(Pole(nabywca, "NAZWISKO"));

    // 14. Farmer block: a separator stands only between two parts that print.
    {
        QStringList l;
        Dodaj(l, NazwaStrony(rolnik));
        QString adres = Pole(rolnik, "ULICA"), email;
        Dolacz(adres, QStringLiteral(", "), Pole(rolnik, "KOD"));
        Dolacz(adres, QStringLiteral(" "), Pole(rolnik, "MIEJSCOWOSC"));
        Dodaj(l, adres);
        // The farmer's block asks for the PESEL number by its own argument; the buyer's block
        // below calls the same helper without it.
        NumeryITelefony(l, rolnik, Pesel::PoNip);
        Dopisz(email, QStringLiteral("e-mail: "), Pole(rolnik, "EMAIL"));
        Dodaj(l, email);
        Dodaj(l, LiniaDowodu(rolnik));
        QRMemo1.setLines(l);
    }

    // 15, 17. Bank accounts: the account line prints even when empty.
    const auto bank = [](const k7::db::DataSet& t, L& nazwa, M& konto) {
        // With a bank address the line reads "BANK, ADRES_BANKU", without one just the bank's
        // name, so no comma is left hanging.
        nazwa.setCaption(Pole(t, "ADRES_BANKU").isEmpty()
                             ? Pole(t, "BANK")
                             : Pole(t, "BANK") + QStringLiteral(", ") + Pole(t, "ADRES_BANKU"));
        // The account number is stored in three fields and joined with nothing between them: "12",
        // "3456" and "7890" print as "1234567890". A SWIFT code, if present, becomes a second
        // line.
        QStringList l{Pole(t, "NR_RKU1") + Pole(t, "NR_RKU2") + Pole(t, "NR_RKU3")};
        if (!Pole(t, "SWIFT").isEmpty())
            l << QStringLiteral("SWIFT: ") + Pole(t, "SWIFT");
        konto.setLines(l);
    };
    bank(rolnik, QRLabel32, kontoRolnika);

    // 16. Buyer block.
    {
        QStringList l;
        Dodaj(l, NazwaStrony(nabywca));
        Dodaj(l, AdresNabywcy(nabywca));
        NumeryITelefony(l, nabywca);
        Dodaj(l, QStringLiteral("e-mail: "), Pole(nabywca, "EMAIL"));
        QRMemo2.setLines(l);
    }
    bank(nabywca, QRLabel35, kontoNabywcy);
    naglowekBankuNabywcy.setCaption(QStringLiteral("Nr rachunku bankowego"));

    // 18. Order.
    if (!s.zamowienie.isEmpty()) {
        QRLabel5.setCaption(QStringLiteral("Zamówienie"));
        QRLabel57.setCaption(s.zamowienie);
        qrchldbndZamowienie.setHeight(S(26));
    } else {
        QRLabel5.setCaption(QString());
        QRLabel57.setCaption(QString());
        // The band keeps its place in the chain, as ChildBand2 has it for a parent, but at height
        // 0 it takes up no room.
        qrchldbndZamowienie.setHeight(0);
    }

    // 19-20. Logo and stamp box.
    Logo(s, e);

    // 21. Line font size.
    const int F = RozmiarCzcionki(m_ust.rozmiarCzcionki);
    // Two item fields are missing from this list: QRDBText15 goes through CzcionkaSymbolu, so that
    // a derived form can size it differently, and qrdbtxtKlasa keeps its design size.
    for (D* d : {&QRDBText5, &QRDBText12, &QRDBText14, &QRDBText6, &QRDBText7, &QRDBText8, &QRDBText13,
                 &QRDBText10, &QRDBText9, &QRDBText11}) {
        d->setFontSize(F);
        d->setHeight(F + 2);
    }
    CzcionkaSymbolu(F);

    // 22-23. Purchase date and words.
    QRLabel51.setEnabled(s.dataSprzedazyWidoczna);
    QRLabel52.setEnabled(s.dataSprzedazyWidoczna);
    QRLabel21.setEnabled(s.slownieWidoczne);
    QRLabel22.setEnabled(s.slownieWidoczne);

    // 24. PKWiU column.
    QRLabel26.setCaption(m_ust.naglowekPKWiU ? m_ust.tekstPKWiU : QStringLiteral("PKWiU"));
    QRLabel13.setCaption(m_ust.naglowekMiary ? m_ust.tekstMiary : QStringLiteral("Miara"));
    const bool pkwiu = CzyJestPKWiU();
    QRLabel26.setEnabled(pkwiu);
    QRDBText14.setEnabled(pkwiu);
    // The name starts at 18. With a width of 175 it ends at 193, where the PKWiU column begins;
    // with 240 it ends at 258, the right edge of that column (193 + 65), and so takes over the
    // free space.
    QRDBText5.setWidth(pkwiu ? 175 : 240);
}

// Net, VAT, gross and the words arrive as finished strings and go straight into their labels. The
// amount due alone is made here, from the gross sum and the document's currency.
void TQR_Faktura_RR::Sumy(const StanDokumentu& s)
{
    QRLabel8.setCaption(s.netto);
    QRLabel9.setCaption(s.vat);
    QRLabel10.setCaption(s.brutto);
    QRLabel20.setCaption(KwotaDoZaplaty(s.suma_brutto, s.waluta));
    QRLabel22.setCaption(s.slownie);
}

// The card number decides: without it the result is empty, whatever the other two fields hold. The
// issuer is optional, so the line reads "Nr dowodu osobistego: X wydany przez: Y dnia: Z" or the
// same without "przez: Y".
QString TQR_Faktura_RR::LiniaDowodu(const k7::db::DataSet& r) const
{
    if (Pole(r, "NR_DOWODU").isEmpty())
        return QString();
    QString l = QStringLiteral("Nr dowodu osobistego: ") + Pole(r, "NR_DOWODU") + QStringLiteral(" wydany");
    if (!Pole(r, "DOWOD_WYDAWCA").isEmpty())
        l += QStringLiteral(" przez: ") + Pole(r, "DOWOD_WYDAWCA");
    return l + QStringLiteral(" dnia: ") + DataDowodu(r);
}

QString TQR_Faktura_RR::DataDowodu(const k7::db::DataSet& r)
{
    // The issue date is kept as text; a text that is no date prints as it is.
    const QString tekst = Pole(r, "DOWOD_DATA");
    // Text that is no date can show up in two ways, as an exception or as an invalid QDate. Both
    // fall back to tekst, which is read before the try so that the handler can reach it.
    try {
        const QDate d = r.fieldByName(QStringLiteral("DOWOD_DATA"))->asDate();
        return d.isValid() ? DataWydruku(d) : tekst;
    } catch (const std::exception&) {
        return tekst;
    }
}

// Street "Polna 1", code "00-001", town "Warszawa" and country "Polska" with ", " for przedKrajem
// give "Polna 1, 00-001 Warszawa, Polska". The parts are joined from left to right, so their order
// here is the printed order.
QString TQR_Faktura_RR::AdresRR(const k7::db::DataSet& k, const QString& przedKrajem)
{
    QString a = Pole(k, "ULICA");
    Dolacz(a, QStringLiteral(", "), Pole(k, "KOD"));
    Dolacz(a, QStringLiteral(" "), Pole(k, "MIEJSCOWOSC"));
    Dolacz(a, przedKrajem, Pole(k, "KRAJ"));
    return a;
}

// The plain form puts a comma before the country. A derived form overrides this to choose its own
// separator or address, while the joining stays in AdresRR.
QString TQR_Faktura_RR::AdresNabywcy(const k7::db::DataSet& k) const
{
    return AdresRR(k, QStringLiteral(", "));
}

// Up to 17 characters stand flush left under the heading QRLabel38; from 18 on the text is centred
// in a label starting at S(407). Both branches set alignment and left edge, so a short form after
// a long one returns to its place.
void TQR_Faktura_RR::FormaPlatnosci(const QString& forma)
{
    QRLabel39.setCaption(forma);
    if (forma.size() > 17) {
        QRLabel39.setAlignment(Qt::AlignHCenter);
        QRLabel39.setLeft(S(407));
    } else {
        QRLabel39.setAlignment(Qt::AlignLeft);
        QRLabel39.setLeft(QRLabel38.left());
    }
}

void TQR_Faktura_RR::CzcionkaSymbolu(int F)
{
    QRDBText15.setFontSize(F);
}

// Loads or hides the logo and then places it. The loading comes first, because the positions below
// use the width the picture has afterwards.
void TQR_Faktura_RR::Logo(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    if (m_ust.logo) {
        // A stored logo that does not decode is left out; nothing else depends on it.
        WczytajLogo(QRImage1, *e.Sprzedawcy, 24);
    } else {
        QRImage1.setEnabled(false);
    }
    const bool lustrzany = styl_naglowka == 1;
    // Without the stamp box its place is free, so the logo moves to the outer edge: left at 0, or
    // in the mirrored style 3 pixels from the band's right edge.
    if (m_ust.bezPieczeci) {
        QRLabel55.setEnabled(false);
        QRShape9.setEnabled(false);
        QRImage1.setLeft(lustrzany ? QRBand1.width() - QRImage1.width() - 3 : 0);
    } else {
        QRLabel55.setEnabled(true);
        QRShape9.setEnabled(true);
        // Centres the logo in a slot 200 wide that starts at 262, or at 254 when mirrored. At
        // scale 1 a logo 120 wide gets (200 - 120) * 0.5 + 262 = 302.
        QRImage1.setLeft(
            int((skala_wydruku * 200 - QRImage1.width()) * 0.5 + skala_wydruku * (lustrzany ? 254 : 262)));
    }
}
