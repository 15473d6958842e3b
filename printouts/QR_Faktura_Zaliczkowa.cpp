/*
 * Prints an advance invoice or the final settlement of an order's advances, from a layout built
 * once in code and filled anew for each document. Uklad places the bands and binds fields by name;
 * Wczytaj then sets captions, heights and data sets, and the callbacks set in the constructor
 * number rows and pages while the report runs. The steps inside Wczytaj depend on their order:
 * ListaZaliczek collects the chain of earlier advances in m_zaliczki, Rozliczenie turns it into
 * rows by VAT rate, and DoZaplaty and Pozostalo read what those two left in m_koncowa and the
 * queries. PoWyjsciu closes the list query after use.
 */
#include "printouts/QR_Faktura_Zaliczkowa.h"

#include "common/Util.h"
#include "data/ArytmetykaPozycji.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Naleznosc.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"
#include "printouts/UkladWydruku.h"
#include "shell/MainFaktury.h"

#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace wydruk;

namespace {

using Typ = k7::report::Shape::Type;

// Uklad and Wczytaj both place the title from this one table, so the mirrored and the plain header
// start from the same numbers.
const MiejscaTytulu MiejscaTytuluZaliczkowej{{QStringLiteral("Faktura VAT Zaliczkowa"), 475, 14, 14},
                                             {476, 37, 200},
                                             0,
                                             {QStringLiteral("nr"), 476, 58, 13},
                                             500,
                                             96};

// An empty rate counts as untaxed too. The match is exact, full stop and small letters included;
// Pozostalo turns other text that is no whole number into rate 0 on its own.
bool StawkaBezPodatku(const QString& vat)
{
    return vat.isEmpty() || vat == QLatin1String("zw.") || vat == QLatin1String("nd.") ||
           vat == QLatin1String("np.");
}

// An amount typed into a box: blanks dropped, 0 when empty or no number.
double KwotaZPola(const QString& tekst)
{
    QString t = tekst;
    // Both the plain and the non-breaking space go, as either may group thousands: "1 234" is
    // parsed as "1234".
    t.remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    double v = 0;
    return k7::tryStrToCurr(t, v) ? v : 0.0;
}

} // namespace

// Lays the form out once and hooks up the callbacks. They capture this, so the object has to stay
// alive and in place for as long as the report can print.
TQR_Faktura_Zaliczkowa::TQR_Faktura_Zaliczkowa()
    : TRamkaDokumentu(QuickRep1, &QRLabel1, &QRLabel3, &QRLabel25)
{
    Uklad();
    SprawdzA4(QuickRep1.page());
    // Runs at the start of a print, not at load, so a form printed twice gets its decimals, title
    // and row counter set afresh each time.
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool& drukuj) {
        drukuj = true;
        UstawMiejscaDziesietne(m_ust.precyzjaTekst);
        UstawTytul();
        KreskaPodTytulem(Tytul());
        licznik_lp = 0;
    });
    QuickRep1.setStartPage([this](k7::report::Report&) { UstawNumerStrony(QRLabel96); });
    sb2.setBeforePrint([this](k7::report::Band&, bool&) { PierwszyWierszStawki({&QRLabel4, &TypLiczenia}); });
    // The VAT row counter goes back to zero once the summary band is out, so the next run counts
    // its rate rows from the start.
    qrchldbndPodsumowanie.setAfterPrint([this](k7::report::Band&, bool) { licznik_wierszy_vat = 0; });
    // The header of the earlier advances restarts the numbering, and the row callback increments
    // before it writes, so the first advance gets 1.
    QRBand2.setBeforePrint([this](k7::report::Band&, bool&) { licznik_lp = 0; });
    QRSubDetail1.setBeforePrint(
        [this](k7::report::Band&, bool&) { qrlblLp.setCaption(QString::number(++licznik_lp)); });
}

TQR_Faktura_Zaliczkowa::~TQR_Faktura_Zaliczkowa() = default;

// Gathers the title elements for the shared title routines, so that layout, fill and the
// before-print step work on the same set. The null stands for an element this form does not have.
wydruk::BlokTytulu TQR_Faktura_Zaliczkowa::Tytul()
{
    return {QRLabel1, QRShape11, nullptr, QRLabel2, QRLabel3, QRLabel25};
}

// The design of the form: A4 in millimetres, 10 mm margins and 15 mm at the bottom, Tahoma 10.
void TQR_Faktura_Zaliczkowa::Uklad()
{
    QuickRep1.page().setPaperSize(k7::report::PaperSize::A4);
    // Margins are in tenths of a millimetre: 100 is 10 mm. A4 is 210 mm wide, which leaves 190 mm,
    // or about 718 pixels at 96 dpi; that is why full-width elements below are 718 wide.
    QuickRep1.page().setMargins(100, 100, 100, 150);
    wydruk::CzcionkaRaportu(QuickRep1);

    QRRodzajPapieru.setHeight(19);
    QRRodzajPapieru.setEnabled(false);

    QRBand1.setHeight(132);
    QRBand1.frame().bottom = true;
    Ksztalt(QRShape9, Typ::Rectangle, 8, 8, 241, 113);
    Etykieta(QRLabel55, QStringLiteral("Pieczęć wystawcy"), 18, 11, 8);
    QRImage1.setGeometry(264, 16, 200, 97);
    QRImage1.setDataField(QStringLiteral("LOGO"));
    UlozTytul(Tytul(), MiejscaTytuluZaliczkowej);

    // Child bands print straight after their parent, so the setParentBand calls in this method fix
    // the order of the sections down the page. Changing a parent moves the whole chain hanging
    // from it.
    ChildBand1.setParentBand(&QRBand1);
    ChildBand1.setHeight(168);
    UlozWierszDat({QRLabel5, QRLabel51, QRLabel36, QRLabel38, QRLabel40},
                  {QRLabel6, QRLabel52, QRLabel37, QRLabel39, QRLabel41}, 26);
    QRShape5.setGeometry(0, 62, 312, 23);
    QRShape5.setBrushColor(QColor(235, 235, 235));
    Etykieta(QRLabel28, QStringLiteral("Sprzedawca"), 8, 64, 11, true);
    // The buyer's box starts at 406 and is 312 wide, so it ends at 718, the right edge of the
    // printable area.
    QRShape7.setGeometry(406, 62, 312, 23);
    QRShape7.setBrushColor(QColor(235, 235, 235));
    Etykieta(QRLabel27, QStringLiteral("Nabywca"), 414, 64, 11, true);
    Pole(QRMemo1, 2, 90, 310, 8, Qt::AlignLeft, false, Tahoma, true);
    Pole(QRMemo2, 408, 90, 310, 8, Qt::AlignLeft, false, Tahoma, true);

    QRGroup1.setHeight(57);
    // The accounts and, through its child band, the column headings are repeated when the lines
    // run on to another page.
    QRGroup1.setReprintOnNewPage(true);
    UlozKonta({QRLabel31, QRLabel32, QRMemo3}, {QRLabel56, QRLabel35, QRMemo4});

    ChildBand4.setParentBand(&QRGroup1);
    ChildBand4.setHeight(50);
    ChildBand4.frame().bottom = true;
    // Column headings share one font and size. Those at top 32 stand on the lower line; two-part
    // ones such as "Cena" over "netto" put their first word at top 20.
    const auto naglowek = [](L& l, const QString& t, int left, int top) {
        Etykieta(l, t, left, top, 8, true, false, Calibri);
    };
    naglowek(QRLabel33, QStringLiteral("Dane dotyczące umowy/zamówienia"), 0, 2);
    naglowek(QRLabel14, QStringLiteral("Lp"), 0, 32);
    naglowek(QRLabel11, QStringLiteral("Nazwa towaru / usługi"), 24, 32);
    naglowek(QRLabel62, QStringLiteral("PKWiU"), 217, 32);
    naglowek(QRLabel61, QStringLiteral("Ilość"), 271, 32);
    naglowek(QRLabel26, QStringLiteral("Miara"), 313, 32);
    naglowek(QRRabat1, QStringLiteral("Rabat"), 361, 32);
    naglowek(QRLabel43, QStringLiteral("Cena"), 432, 20);
    naglowek(QRLabel15, QStringLiteral("netto"), 432, 32);
    naglowek(QRLabel64, QStringLiteral("Wartość"), 495, 20);
    naglowek(QRLabel17, QStringLiteral("netto"), 501, 32);
    naglowek(QRLabel16, QStringLiteral("VAT"), 558, 32);
    naglowek(QRLabel97, QStringLiteral("Kwota"), 613, 20);
    naglowek(QRLabel18, QStringLiteral("VAT"), 618, 32);
    naglowek(QRLabel99, QStringLiteral("Wartość"), 677, 20);
    naglowek(QRLabel98, QStringLiteral("brutto"), 681, 32);

    wydruk::KolumnyPozycjiVat(*this, 358, 16);
    QRDBText18.setHeight(17);
    QRDBText19.setHeight(17);

    wydruk::TabelaStawek(*this, QRShape1, 17);

    // The totals row and the settlement footer share their columns.
    const auto razem = [](Sh& linia, L& napis, L& n, L& v, L& b) {
        // The rule spans 472 to 718, over the amount columns, and ends flush with the right edge.
        Ksztalt(linia, Typ::HorizontalLine, 472, 0, 246, 2);
        Pole(napis, 350, 6, 105, 8, Qt::AlignRight);
        napis.setFontItalic(true);
        napis.setCaption(QStringLiteral("Razem:"));
        Pole(n, 460, 6, 74, 8, Qt::AlignRight, true);
        Pole(v, 580, 6, 63, 8, Qt::AlignRight, true);
        Pole(b, 644, 6, 72, 8, Qt::AlignRight, true);
    };
    QRBand4.setHeight(30);
    razem(QRShape2, QRLabel7, QRLabel8, QRLabel9, QRLabel10);

    ChildBand3.setParentBand(&QRBand4);
    ChildBand3.setHeight(25);
    // Disabled here and again in Wczytaj, yet still a link in the chain: the amount-due band has
    // it as its parent.
    ChildBand3.setEnabled(false);

    qrchldbndDoZaplaty.setParentBand(&ChildBand3);
    qrchldbndDoZaplaty.setHeight(94);
    Etykieta(QRLabel19, QStringLiteral("Do zapłaty:"), 8, 6, 8, false, false, Calibri);
    Etykieta(QRLabel20, QString(), 75, 2, 12, true, false, Calibri);
    Etykieta(QRLabel21, QStringLiteral("Słownie:"), 8, 30, 8, false, false, Calibri);
    Pole(QRLabel22, 75, 29, 380, 9, Qt::AlignLeft, true, Calibri, true);
    Ksztalt(QRShape3, Typ::Rectangle, 470, 0, 249, 90);
    // The remarks picture lies one pixel inside the frame QRShape3 on each side: 247 by 88 within
    // 249 by 90.
    qrdbimgObrazUwagi.setGeometry(471, 1, 247, 88);
    qrdbimgObrazUwagi.setStretch(true);
    qrdbimgObrazUwagi.setEnabled(false);
    Pole(qrmUwagi, 478, 2, 233, 8, Qt::AlignLeft, false, Tahoma);
    qrmUwagi.setWordWrap(true);
    qrmUwagi.setHeight(87);

    QRBand5.setHeight(52);
    Pole(QRLabel69, 0, 4, 718, 11, Qt::AlignHCenter, true, Tahoma);
    Pole(QRLabel70, 6, 34, 244, 8, Qt::AlignRight);
    QRLabel70.setFontItalic(true);
    QRLabel70.setCaption(QStringLiteral("proporcjonalne rozliczenie wg wartości brutto"));
    naglowek(QRLabel71, QStringLiteral("Wartość"), 481, 22);
    naglowek(QRLabel72, QStringLiteral("netto"), 487, 34);
    naglowek(QRLabel73, QStringLiteral("VAT"), 552, 34);
    naglowek(QRLabel74, QStringLiteral("Kwota"), 596, 22);
    naglowek(QRLabel75, QStringLiteral("VAT"), 601, 34);
    naglowek(QRLabel76, QStringLiteral("Wartość"), 665, 22);
    naglowek(QRLabel77, QStringLiteral("brutto"), 669, 34);

    QRSubDetail2.setHeight(17);
    // Header and footer are tied to the detail band, so the settlement's heading, its rate rows
    // and its totals form one section.
    QRSubDetail2.setHeaderBand(&QRBand5);
    QRSubDetail2.setFooterBand(&QRBand6);
    Pole(QRDBText21, 460, 2, 74, 8, Qt::AlignRight);
    Pole(QRDBText22, 546, 2, 24, 8, Qt::AlignRight);
    // The right-aligned rate ends at 570, where the left-aligned symbol begins, so the two fields
    // read as one, such as "23%".
    Pole(QRDBText23, 570, 2, 17, 8, Qt::AlignLeft);
    Pole(QRDBText24, 580, 2, 63, 8, Qt::AlignRight);
    Pole(QRDBText25, 644, 2, 72, 8, Qt::AlignRight);
    // Fields are bound by name only; Rozliczenie attaches the query. These names must match the
    // column aliases in the SQL it builds.
    QRDBText21.setDataField(QStringLiteral("NETTO"));
    QRDBText22.setDataField(QStringLiteral("VAT"));
    QRDBText23.setDataField(QStringLiteral("SYMBOL"));
    QRDBText24.setDataField(QStringLiteral("KWOTA_VAT"));
    QRDBText25.setDataField(QStringLiteral("BRUTTO"));

    QRBand6.setHeight(26);
    razem(QRShape6, QRLabel78, qrlblNettoRozliczenie, qrlblKwotaVatRozliczenie, qrlblBruttoRozliczenie);
    // The exchange-rate line and the converted tax start at 24, under the totals row. Rozliczenie
    // raises the band from 26 to 50 when they are to be seen.
    Etykieta(aktualnyKurs, QStringLiteral("Kurs"), 8, 24, 7, false, true, Calibri);
    Etykieta(QRLabel53, QString(), 8, 35, 8, true, false, Calibri);
    Pole(QRLabel66, 352, 24, 103, 8, Qt::AlignRight, false, Calibri);
    QRLabel66.setFontItalic(true);
    QRLabel66.setCaption(QStringLiteral("Kwoty po przeliczeniu:"));
    Pole(VATzKursem, 580, 24, 63, 8, Qt::AlignRight);

    PozostaloDoZaplaty.setParentBand(&QRBand6);
    PozostaloDoZaplaty.setHeight(22);
    Pole(QRPozostalo1, 300, 3, 155, 8, Qt::AlignRight);
    QRPozostalo1.setFontItalic(true);
    QRPozostalo1.setCaption(QStringLiteral("Pozostało do zapłaty:"));
    Pole(QRPozostalo2, 460, 3, 74, 8, Qt::AlignRight);
    Pole(QRPozostalo3, 554, 3, 24, 8, Qt::AlignRight);
    Pole(QRPozostalo4, 580, 3, 63, 8, Qt::AlignRight);
    Pole(QRPozostalo5, 644, 3, 72, 8, Qt::AlignRight);

    WplaconoBand.setParentBand(&PozostaloDoZaplaty);
    WplaconoBand.setHeight(60);
    Etykieta(QRLWp, QStringLiteral("Wpłacono :"), 6, 4, 8, false, false, Calibri);
    Etykieta(QRLwplacono, QString(), 69, 3, 9, true, false, Calibri);
    Etykieta(QRLabel79, QStringLiteral("Słownie:"), 6, 21, 8, false, false, Calibri);
    Pole(qrlblWplaconoSlownie, 69, 20, 644, 9, Qt::AlignLeft, true, Calibri);
    Etykieta(QRLpoz, QStringLiteral("Pozostało :"), 6, 38, 8, false, false, Calibri);
    Etykieta(QRLpozostalo, QString(), 69, 37, 9, true, false, Calibri);

    QRBand2.setHeight(36);
    Etykieta(QRLabel80, QStringLiteral("Poprzednie faktury zaliczkowe:"), 6, 2, 9, true, false, Calibri);
    naglowek(QRLabel81, QStringLiteral("Lp"), 6, 20);
    naglowek(QRLabel82, QStringLiteral("Numer"), 32, 20);
    Pole(QRLabel83, 190, 20, 147, 8, Qt::AlignHCenter, true);
    QRLabel83.setCaption(QStringLiteral("Data"));
    Pole(QRLabel84, 340, 20, 150, 8, Qt::AlignRight, true);
    QRLabel84.setCaption(QStringLiteral("Wpłacono"));
    QRSubDetail1.setHeight(16);
    QRSubDetail1.setHeaderBand(&QRBand2);
    QRSubDetail1.setFooterBand(&QRBand3);
    Pole(qrlblLp, 6, 1, 15, 8, Qt::AlignHCenter);
    Pole(QRDBText26, 32, 1, 150, 8, Qt::AlignLeft);
    Pole(QRDBText27, 190, 1, 147, 8, Qt::AlignHCenter);
    Pole(QRDBText28, 340, 1, 150, 8, Qt::AlignRight);
    // As with the settlement rows, the data set comes later: ListaZaliczek attaches its query to
    // these three fields, or detaches them when there is no earlier advance.
    QRDBText26.setDataField(QStringLiteral("NR_F_ZAL"));
    QRDBText27.setDataField(QStringLiteral("DATA_WYST"));
    QRDBText28.setDataField(QStringLiteral("WPLACONO"));
    QRBand3.setHeight(35);
    Etykieta(QRLabel85, QStringLiteral("Razem wartość faktur zaliczkowych:"), 6, 2, 8, false, false, Calibri);
    Pole(qrlblRazem, 6, 2, 232, 8, Qt::AlignRight, true);
    Etykieta(
        qrlblSumaWartosciItd,
        QStringLiteral("Suma wartości faktur zaliczkowych oraz faktury końcowej powinna być równa wartości "
                       "zamówienia"),
        6, 18, 8, false, true, Calibri);

    qrbndZamowienieBand.setHeight(26);
    Etykieta(QRLabel34, QStringLiteral("Zamówienie:"), 8, 5, 8, false, false, Calibri);
    Pole(QRLabel57, 75, 5, 633, 8, Qt::AlignLeft, false, Calibri, true);

    qrchldbndUdzielonoRabatu.setParentBand(&qrbndZamowienieBand);
    qrchldbndUdzielonoRabatu.setHeight(26);
    Etykieta(QRLabel29, QString(), 8, 5, 8, false, false, Calibri);
    Etykieta(QRLabel30, QString(), 110, 5, 8, true, false, Calibri);

    UlozPodpisy(*this, qrchldbndUdzielonoRabatu, 63, 9, true, true);
    QRLabel44.setCaption(QStringLiteral("Osoba upoważniona do wystawienia faktury"));

    qrchldbndDodatkowyText.setParentBand(&qrchldbndPodpisy);
    qrchldbndDodatkowyText.setHeight(32);
    Ksztalt(QRShape4, Typ::Rectangle, 0, 0, 718, 32);
    Pole(QRLabel42, 0, 8, 718, 8, Qt::AlignHCenter, true, Tahoma);
    QRLabel42.setWordWrap(true);

    PageFooterBand1.setHeight(70);
    Pole(label_infoMerivane, 200, 50, 318, 4, Qt::AlignHCenter, true, Tahoma);
    Pole(QRLabel96, 573, 50, 145, 6, Qt::AlignRight, false, Calibri);

    QRBand4.setLinkBand(&qrchldbndDoZaplaty);
}

// Sets skala_wydruku, the factor from the 96 dpi design to the device: 120 dpi gives 1.25.
void TQR_Faktura_Zaliczkowa::ObliczDPI()
{
    dpi_drukarki = ZmierzDpi();
    // A failed or implausible reading falls back to the design's own resolution: 600 becomes 96
    // and so scale 1. Dividing by 96.0 keeps the fraction, which whole numbers would lose.
    if (dpi_drukarki <= 0 || dpi_drukarki > 300)
        dpi_drukarki = 96;
    skala_wydruku = float(dpi_drukarki / 96.0);
}

// Switches the line table between its two forms. Without a discount the three discount elements go
// off and quantity, unit and PKWiU move right into the freed room, for example the unit heading
// from 313 to 351.
void TQR_Faktura_Zaliczkowa::UstawKolumnyRabatu(bool zRabatem)
{
    try {
        // The standard headings come back first, since an earlier call may have put the user's own
        // texts there and the settings may have changed since.
        QRLabel62.setCaption(QStringLiteral("PKWiU"));
        QRLabel26.setCaption(QStringLiteral("Miara"));
        kolumny_rabatu = zRabatem;
        QRLabel26.setLeft(S(zRabatem ? 313 : 351));
        QRLabel61.setLeft(S(zRabatem ? 271 : 309));
        QRLabel62.setLeft(S(zRabatem ? 217 : 257));
        for (k7::report::Element* e :
             std::initializer_list<k7::report::Element*>{&QRRabat1, &QRRabat2, &QRDBText10})
            e->setEnabled(zRabatem);
        // The data fields are placed from their headings, so the headings must have moved already.
        // At scale 1 with a discount the unit field lands at 313 - 8 = 305.
        QRDBText6.setLeft(int(QRLabel26.left() - skala_wydruku * 8));
        QRDBText7.setLeft(int(QRLabel61.left() - skala_wydruku * 11));
        QRDBText14.setLeft(int(QRLabel62.left() - skala_wydruku * 10));
        if (m_ust.naglowekPKWiU)
            QRLabel62.setCaption(m_ust.tekstPKWiU);
        if (m_ust.naglowekMiary)
            QRLabel26.setCaption(m_ust.tekstMiary);
    } catch (...) {
        // The layout stays as far as it got.
    }
}

bool TQR_Faktura_Zaliczkowa::CzyJestPKWiU()
{
    return m_pkwiu;
}

// Fills the whole form for one document. The form can be filled repeatedly, so branches here set
// both outcomes; a caption or switch left alone would still show the previous document.
void TQR_Faktura_Zaliczkowa::Wczytaj(const Dokument& d, const UstawieniaWydruku& u)
{
    // m_baza has to be set by the time Przyjmij returns, because the next line dereferences it
    // without a check.
    const StanDokumentu s = Przyjmij(d, u);
    TForm_Engine_FireBird& e = *m_baza;
    // Kept as a member because Rozliczenie receives the document's state but not d.
    m_sumy = d.sumy;
    // A stored advance prints its paid amounts, term and link as its row keeps them.
    if (!e.Faktury_zal->isActive())
        e.Faktury_zal->open();
    // A number alone does not make a document stored; its row must be found too. The search also
    // leaves the table on that row, which the payment term further down reads.
    m_zapisana = !s.numer.isEmpty() && e.Faktury_zal->locate(QStringLiteral("NR_F_ZAL"), s.numer);

    // 1-3. Header style, titles by mode, scale.
    styl_naglowka = m_ust.styl_naglowka;
    QRLabel1.setCaption(s.rozliczenie_zaliczek ? QStringLiteral("Faktura VAT")
                                               : QStringLiteral("Faktura VAT Zaliczkowa"));
    QRLabel69.setCaption(s.rozliczenie_zaliczek ? QStringLiteral("Rozliczenie końcowe")
                                                : QStringLiteral("Rozliczenie otrzymanej zaliczki"));
    // The final settlement deducts the advances rate by rate: it is no proportion.
    QRLabel70.setEnabled(!s.rozliczenie_zaliczek);
    // The scale has to be known before the footer, stamp box and title are placed, as each of them
    // takes skala_wydruku.
    ObliczDPI();

    // 4-9. Currency label, data, agreed-prices note, page footer, letterhead.
    const QString etykietaWaluty = EtykietaWaluty(s.waluta);
    // The rows are built in memory first and then bound to the bands. A precision text that is no
    // whole number counts as 2 decimals.
    m_wiersze.Wypelnij(d, k7::strToIntDef(m_ust.precyzjaTekst, 2), 2);
    WierszePozycjiVat(*this, m_wiersze.pozycje);
    WierszeTabeliStawek(*this, m_wiersze.stawki);
    TypLiczenia.setCaption(NotaCenUmownych(s, m_ust));
    StopkaStrony(PageFooterBand1, label_infoMerivane, QRLabel96, m_ust, skala_wydruku);
    PapierFirmowy(QRRodzajPapieru, m_ust);

    // 10. Header style.
    const bool lustrzany = styl_naglowka == 1;
    Pieczec(QRShape9, QRLabel55, QRBand1, lustrzany, skala_wydruku);
    PolozTytul(Tytul(), MiejscaTytuluZaliczkowej, lustrzany, skala_wydruku);

    // 11-13. Number, dates, place, payment form and term, sale date.
    WypelnijTytul(Tytul(), s, skala_wydruku);
    QRLabel6.setCaption(DataWydruku(s.dataWystawienia));
    QRLabel37.setCaption(s.miejsce);
    QRLabel39.setCaption(s.formaPlatnosci);
    const QString t = s.terminTekst;
    // Decides between words and a date. "Inne" prints the date whatever the settings; the two
    // fixed phrases print as words even with terminSlownie off; other texts, such as "14 dni",
    // print as words only with it on.
    if (t != QLatin1String("Inne") && (m_ust.terminSlownie || t == QStringLiteral("Zgodnie z umową") ||
                                       t == QLatin1String("W dniu dostawy")))
        QRLabel41.setCaption(t);
    else
        QRLabel41.setCaption(DataWydruku(m_zapisana
                                             ? e.Faktury_zal->fieldByName(QStringLiteral("Data_pl"))->asDate()
                                             : s.terminPlatnosci));
    // Back under its heading first, so that the position from an earlier fill does not carry over
    // into the next step.
    QRLabel41.setLeft(QRLabel40.left());
    ZaTekstem(QRLabel41, QRLabel39, S(8)); // a long term wraps before the page's edge
    if (s.miesiacSprzedazy) {
        QRLabel51.setCaption(QStringLiteral("Miesiąc sprzedaży"));
        QRLabel52.setCaption(NazwaMiesiaca(s.dataSprzedazy.month()) + QLatin1Char(' ') +
                             QString::number(s.dataSprzedazy.year()));
    } else {
        QRLabel51.setCaption(QStringLiteral("Data sprzedaży"));
        QRLabel52.setCaption(DataWydruku(s.dataSprzedazy));
    }

    // 14-16. Totals, amount due, closing text.
    QRLabel8.setCaption(s.netto);
    QRLabel9.setCaption(s.vat);
    QRLabel10.setCaption(s.brutto);
    // The amount due and its words wait for the earlier advances (DoZaplaty).
    ChildBand3.setEnabled(false);
    TekstZamykajacy(qrchldbndDodatkowyText, QRShape4, QRLabel42, s.tekst,
                    {{255, 80, 64}, {201, 64, 48}, {86, 48, 32}, {1, 32, 16}}, skala_wydruku, 0, 0);

    // 17-21. Persons, parties and their accounts.
    const k7::db::Table& sp = *e.Sprzedawcy;
    const k7::db::Table& k = *e.Kontrahenci;
    // A surname in the company's own record takes precedence over the person named in the
    // document; the same holds for the buyer below.
    QRLabel49.setCaption(Pole(sp, "Nazwisko").isEmpty() ? s.osobaWystawiajaca : Pole(sp, "Nazwisko"));
    QRLabel50.setCaption(Pole(k, "Nazwisko").isEmpty() ? s.osobaOdbierajaca : Pole(k, "Nazwisko"));
    QRMemo1.setLines(NaglowekFirmy(sp));
    const auto konto = [](const k7::db::DataSet& t, L& naglowek, L& bank, M& m) {
        // Cleared before the test, so a party without a bank does not keep the account number of
        // the one printed before.
        m.lines().clear();
        if (Pole(t, "Bank").isEmpty()) {
            naglowek.setCaption(QString());
            bank.setCaption(QString());
            return;
        }
        naglowek.setCaption(QStringLiteral("Nr rachunku bankowego"));
        bank.setCaption(Pole(t, "ADRES_BANKU").isEmpty()
                            ? Pole(t, "Bank")
                            : Pole(t, "Bank") + QStringLiteral(", ") + Pole(t, "ADRES_BANKU"));
        // The account number is stored in three parts and printed as one string, with no separator
        // added between them.
        m.lines().append(Pole(t, "Nr_rku1") + Pole(t, "Nr_rku2") + Pole(t, "Nr_rku3"));
    };
    konto(sp, QRLabel31, QRLabel32, QRMemo3);
    {
        // A separator goes with the part after it, also when the line is still empty.
        QStringList l;
        Dodaj(l, NazwaStrony(k));
        // Street "Polna 1", code "00-001" and town "Warszawa" become "Polna 1, 00-001 Warszawa";
        // empty parts are left out along with their separators.
        QString adres = Pole(k, "Ulica");
        if (!Pole(k, "Kod").isEmpty())
            adres += QStringLiteral(", ") + Pole(k, "Kod");
        if (!Pole(k, "Miejscowosc").isEmpty())
            adres += QLatin1Char(' ') + Pole(k, "Miejscowosc");
        // The country differs from the parts above: its comma is dropped when nothing stands
        // before it, so a lone country prints bare.
        if (!Pole(k, "Kraj").isEmpty())
            adres += (adres.isEmpty() ? QString() : QStringLiteral(", ")) + Pole(k, "Kraj");
        Dodaj(l, adres);
        QString nip = Pole(k, "NIP").isEmpty() ? QString() : QStringLiteral("NIP: ") + Pole(k, "NIP");
        if (!Pole(k, "REGON").isEmpty())
            nip += Kropka + QStringLiteral("REGON: ") + Pole(k, "REGON");
        Dodaj(l, nip);
        QString tel = Pole(k, "Telefon").isEmpty() ? QString() : QStringLiteral("tel. ") + Pole(k, "Telefon");
        if (!Pole(k, "Faks").isEmpty())
            tel += Kropka + QStringLiteral("Fax: ") + Pole(k, "Faks");
        Dodaj(l, tel);
        Dodaj(l, QStringLiteral("e-mail: "), Pole(k, "Email"));
        Dodaj(l, QStringLiteral("Nr rejestracyjny: "), Pole(k, "Nr_rej"));
        QRMemo2.setLines(l);
    }
    konto(k, QRLabel56, QRLabel35, QRMemo4);

    // 22. Order reference.
    const bool zamowienie = !s.zamowienie.isEmpty();
    QRLabel34.setCaption(zamowienie ? QStringLiteral("Zamówienie: ") : QString());
    QRLabel57.setCaption(s.zamowienie);
    // Without an order the band shrinks to height 0 but stays enabled; the discount band hangs
    // from it as a child.
    qrbndZamowienieBand.setHeight(zamowienie ? S(26) : 0);
    QRLabel34.setEnabled(zamowienie);
    QRLabel57.setEnabled(zamowienie);

    // 23-26. Remarks and the amount-due band, document discount, logo and stamp box.
    Uwagi(s, e);
    // Emptied first, because the branch without a discount sets only the band's height.
    QRLabel29.setCaption(QString());
    QRLabel30.setCaption(QString());
    if (s.rabat != 0) {
        QRLabel29.setCaption(QStringLiteral("Udzielono rabatu: "));
        QRLabel30.setCaption(QString::number(s.rabat) + QStringLiteral(" %"));
        qrchldbndUdzielonoRabatu.setHeight(S(26));
    } else {
        qrchldbndUdzielonoRabatu.setHeight(0);
    }
    Logo(s, e);

    // 27. Paid band: a stored advance from its row, otherwise the amount the editor keeps as paid.
    double wplacono = s.do_zaplaty;
    m_pozostalo = KwotaZPola(s.pozostalo);
    // Both spellings of the Polish currency print as "zł"; others use the label from
    // EtykietaWaluty.
    QString waluta = s.waluta == QLatin1String("PLN") || s.waluta == QStringLiteral("zł")
                         ? QStringLiteral("zł")
                         : etykietaWaluty;
    // Searches again, since the table's row may have changed, and by the number as printed. If the
    // search misses, the editor's amounts and the label chosen above stay.
    if (m_zapisana && e.Faktury_zal->locate(QStringLiteral("NR_F_ZAL"), QRLabel3.caption())) {
        wplacono = e.Faktury_zal->fieldByName(QStringLiteral("WPLACONO"))->asFloat();
        m_pozostalo = e.Faktury_zal->fieldByName(QStringLiteral("POZOSTALO"))->asFloat();
        waluta = etykietaWaluty;
    }
    // Final for an advance. On a final settlement DoZaplaty later replaces this caption, the words
    // and the remaining amount.
    QRLwplacono.setCaption(Kwota2(wplacono) + QLatin1Char(' ') + waluta);
    qrlblWplaconoSlownie.setCaption(KwotaSlownieWaluty(Kwota2(wplacono), s.waluta));
    // Kept for DoZaplaty, which takes it as the amount due of an advance and as the first value
    // for what was paid on a final settlement.
    m_wplacono = wplacono;
    QRLpozostalo.setCaption(Kwota2(m_pozostalo) + QLatin1Char(' ') + waluta);
    m_walutaWplat = waluta;
    WplaconoBand.setEnabled(s.drukujWplacono);

    // 28. Line font size; the amounts of the last two columns keep theirs.
    const int F = RozmiarCzcionki(m_ust.rozmiarCzcionki);
    for (k7::report::TextElement* d : std::initializer_list<k7::report::TextElement*>{
             &QRDBText5, &QRDBText12, &QRDBText14, &QRDBText6, &QRDBText7, &QRDBText8, &QRDBText13,
             &QRDBText10, &QRDBText9, &QRDBText11, &QRRabat2}) {
        d->setFontSize(F);
        d->setHeight(F + 2);
    }
    // The line band follows the font: size 8 gives fields 10 high and, at scale 1, a band of 14.
    // It must come after the loop that sets the field heights.
    sb1.setHeight(QRDBText5.height() + S(4));

    // 29-30. Signatures.
    Podpisy(*this, s, m_ust, e);

    // 31-32. Earlier advances.
    m_zaliczki.clear();
    m_koncowa.clear();
    try {
        ListaZaliczek(s, e);
    } catch (const std::exception& x) {
        ObslugaWyjatku(QStringLiteral("TQR_Faktura_Zaliczkowa"), QStringLiteral("Wczytaj()"), x, true);
    }
    // The open query is the signal that there are advances to list: ListaZaliczek closes it first
    // and reopens it only for a chain that is not empty.
    const bool lista = e.Q_Faktury_zal->isActive();
    QRBand2.setHeight(lista ? S(36) : 0);
    QRSubDetail1.setHeight(lista ? S(16) : 0);
    // The closing sentence about the sum of the invoices starts at 18, so the height of 18 ends
    // the band above it and 35 makes room for it on a final settlement.
    QRBand3.setHeight(lista ? S(s.rozliczenie_zaliczek ? 35 : 18) : 0);
    qrlblSumaWartosciItd.setEnabled(lista && s.rozliczenie_zaliczek);
    for (B* b : {&QRBand2, &QRSubDetail1, &QRBand3})
        b->setEnabled(lista);

    // 33-34. Sale date, PKWiU column and the name's width.
    QRLabel51.setEnabled(s.dataSprzedazyWidoczna);
    QRLabel52.setEnabled(s.dataSprzedazyWidoczna);
    KolumnaPKWiU(*this, QRLabel62, CzyJestPKWiU());

    // 35-37. The settlement by rate and the remaining amount; a failure ends the fill.
    try {
        // Needs m_zaliczki from ListaZaliczek, and must precede DoZaplaty and Pozostalo, which
        // read its rows.
        Rozliczenie(s, e);
    } catch (const std::exception& x) {
        // After a failure the settlement rows are detached and switched off, but the amount due is
        // still filled in. Pozostalo is skipped, as it would read the query that may not have
        // opened.
        QRSubDetail2.setDataSet(nullptr);
        QRSubDetail2.setEnabled(false);
        PozostaloDoZaplaty.setEnabled(false);
        DoZaplaty(s, lista);
        ObslugaWyjatku(QStringLiteral("TQR_Faktura_Zaliczkowa"), QStringLiteral("Wczytaj()"), x, true);
        return;
    }
    DoZaplaty(s, lista);
    Pozostalo(s);
}

// The amount this document asks for, in place of the order's gross total: an advance asks for the advance
// itself, a final settlement for what the earlier advances left of the order, rate by rate.
void TQR_Faktura_Zaliczkowa::DoZaplaty(const StanDokumentu& s, bool lista)
{
    double kwota = m_wplacono;
    if (s.rozliczenie_zaliczek) {
        // Rows of 615.00 and 108.00 gross ask for 723.00. With no rows, as after a failed
        // settlement, the branch below works from the order's total instead.
        if (!m_koncowa.empty()) {
            kwota = 0;
            for (const StawkaRozliczenia& w : m_koncowa)
                kwota += w.brutto;
        } else {
            // The fallback deducts the listed advances from the gross total: 1230.00 less 300.00
            // and 200.00 asks for 730.00.
            kwota = s.suma_brutto;
            if (lista) {
                k7::db::Query& q = *m_baza->Q_Faktury_zal;
                for (q.first(); !q.eof(); q.next())
                    kwota -= q.fieldByName(QStringLiteral("WPLACONO"))->asFloat();
                // The same query feeds the printed list, so it goes back to its first row after
                // the sum.
                q.first();
            }
        }
        kwota = Zaokraglij(kwota, 2);
        // Paid: what was paid with it (its "Wpłacono"); remaining: what it asks less that. A stored one
        // states what is due on it as every list does (its corrections and cash receipts counted).
        double wplacono = m_wplacono;
        // An overpayment prints as nothing remaining, not as a negative amount: 800.00 paid on
        // 730.00 gives 0.00.
        double pozostalo = std::max(0.0, Zaokraglij(kwota - wplacono, 2));
        if (m_zapisana && m_baza && m_baza->DB)
            if (const std::optional<Naleznosc> n = NaleznoscFaktury(*m_baza->DB, s.numer)) {
                wplacono = n->wplacono;
                pozostalo = n->pozostalo;
            }
        QRLwplacono.setCaption(Kwota2(wplacono) + QLatin1Char(' ') + m_walutaWplat);
        // Amounts under half a grosz are written out here as "zero zł 00/100" for złoty, rather
        // than passed to KwotaSlownieWaluty.
        qrlblWplaconoSlownie.setCaption(
            std::abs(wplacono) < 0.005 ? QStringLiteral("zero ") + m_walutaWplat + QStringLiteral(" 00/100")
                                       : KwotaSlownieWaluty(Kwota2(wplacono), s.waluta));
        QRLpozostalo.setCaption(Kwota2(pozostalo) + QLatin1Char(' ') + m_walutaWplat);
    }
    // Set for both kinds of document; for an advance kwota is still m_wplacono, which Wczytaj
    // read.
    QRLabel20.setCaption(KwotaDoZaplaty(kwota, s.waluta));
    QRLabel22.setCaption(KwotaSlownieWaluty(Kwota2(kwota), s.waluta));
}

// Follows the NR_POD links back from numer, which is itself part of the result: if F3 points to F2
// and F2 to F1, starting at F3 gives F3, F2, F1. An empty link or a number without a row ends the
// walk. The table's current row moves, so callers must search for their own row again.
QStringList TQR_Faktura_Zaliczkowa::PoprzednieZaliczki(k7::db::DataSet& zaliczki, QString numer)
{
    QStringList lista;
    QSet<QString> byly;
    // A number already seen stops the walk, so links that form a circle cannot loop for ever.
    while (!numer.isEmpty() && !byly.contains(numer) && zaliczki.locate(QStringLiteral("NR_F_ZAL"), numer)) {
        byly.insert(numer);
        lista << numer;
        numer = zaliczki.fieldByName(QStringLiteral("NR_POD"))->asString();
    }
    return lista;
}

// Leaves Q_Faktury_zal open on the earlier advances and bound to the list, or closed and detached
// when there are none. m_zaliczki keeps the chain for Rozliczenie.
void TQR_Faktura_Zaliczkowa::ListaZaliczek(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    k7::db::Table& zal = *e.Faktury_zal;
    k7::db::Query& q = *e.Q_Faktury_zal;
    if (!zal.isActive())
        zal.open();
    // The chain starts at a stored advance's own link, or at the advance the editor continues.
    QString start = s.poprzedniaZaliczka;
    if (m_zapisana) {
        const bool sam = zal.locate(QStringLiteral("NR_F_ZAL"), s.numer);
        // A stored document goes by its own link even when that is empty, in which case it has no
        // earlier advances, whatever the editor says.
        start = sam ? zal.fieldByName(QStringLiteral("NR_POD"))->asString() : QString();
    }
    const QStringList lista = PoprzednieZaliczki(zal, start);
    // Stored before the query is touched, so the settlement still knows the chain if reading the
    // list fails.
    m_zaliczki = lista;
    // Closed before the test for an empty chain, because Wczytaj takes an open query to mean that
    // there is a list to print.
    q.close();
    if (lista.isEmpty()) {
        for (D* d : std::initializer_list<D*>{&QRDBText26, &QRDBText27, &QRDBText28})
            d->setDataSet(nullptr);
        QRSubDetail1.setDataSet(nullptr);
        qrlblRazem.setCaption(QString());
        return;
    }
    // The numbers are bound, one parameter each.
    QStringList znaczniki;
    // One placeholder per advance: two of them give "IN (:NR0, :NR1)", and the loop after setSql
    // binds the values under the same names.
    for (int i = 0; i < lista.size(); ++i)
        znaczniki << QStringLiteral(":NR%1").arg(i);
    // On equal dates the shorter number comes first, so F/9 stands before F/10, which plain text
    // order would reverse. The trim keeps padding blanks out of the length.
    q.setSql(QStringLiteral("SELECT * FROM FAKTURY_ZAL WHERE NR_F_ZAL IN (%1) ORDER BY data_wyst, "
                            "char_length(trim(NR_F_ZAL)), NR_F_ZAL")
                 .arg(znaczniki.join(QStringLiteral(", "))));
    for (int i = 0; i < lista.size(); ++i)
        q.paramByName(QStringLiteral("NR%1").arg(i))->setAsString(lista.at(i));
    q.open();
    q.fieldByName(QStringLiteral("WPLACONO"))->setDisplayFormat(FormatKwoty(2));

    // The advances' total: a further advance counts itself in, a final settlement is no advance. A stored
    // document's own row gives its paid amount and the total's currency.
    const bool sam = m_zapisana && zal.locate(QStringLiteral("NR_F_ZAL"), s.numer);
    double suma = 0;
    // With earlier advances of 300 and 500, a further one of 200 gives a total of 1000; a final
    // settlement starts at 0 and gives 800.
    if (!s.rozliczenie_zaliczek)
        suma =
            m_zapisana ? (sam ? zal.fieldByName(QStringLiteral("WPLACONO"))->asFloat() : 0.0) : s.do_zaplaty;
    for (q.first(); !q.eof(); q.next())
        suma += q.fieldByName(QStringLiteral("WPLACONO"))->asFloat();
    const bool zl = !m_zapisana && (s.waluta == QLatin1String("PLN") || s.waluta == QStringLiteral("zł"));
    qrlblRazem.setCaption(Kwota2(suma) +
                          (zl ? QStringLiteral(" zł")
                              : QLatin1Char(' ') + zal.fieldByName(QStringLiteral("Waluta"))->asString()));
    // The sum ran the query to its end; it must stand on the first row again before the bands are
    // attached.
    q.first();
    for (D* d : std::initializer_list<D*>{&QRDBText26, &QRDBText27, &QRDBText28})
        d->setDataSet(&q);
    QRSubDetail1.setDataSet(&q);
}

// Turns the split into printable rows. The percent sign is a column of its own and stays empty for
// the rates VatBezStawki picks out, so a textual rate prints without it.
std::vector<TQR_Faktura_Zaliczkowa::StawkaRozliczenia>
TQR_Faktura_Zaliczkowa::Wiersze(const PodzialZaliczki& podzial)
{
    std::vector<StawkaRozliczenia> wiersze;
    for (const UdzialStawki& u : podzial)
        wiersze.push_back(
            {u.vat, VatBezStawki(u.vat) ? QString() : QStringLiteral("%"), u.netto, u.kwotaVat, u.brutto});
    return wiersze;
}

// The settlement is worked out in memory and printed from a query that only returns the rows given to it,
// so workstations printing at the same time never meet each other's rows.
void TQR_Faktura_Zaliczkowa::Rozliczenie(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    // An advance is shared out by gross value, which a total of zero does not allow; rates of 100
    // and -100 cancel out and end here. Wczytaj catches the exception. An empty list of sums
    // passes, and so does a final settlement, which deducts rate by rate.
    if (!s.rozliczenie_zaliczek && !m_sumy.empty()) {
        double razem = 0;
        for (const SumaStawki& t : m_sumy)
            razem += t.brutto;
        if (std::abs(razem) < 0.005)
            throw k7::Exception(QStringLiteral(
                "Suma brutto faktury wynosi 0: nie można rozliczyć wpłaty według stawek VAT."));
    }
    if (s.rozliczenie_zaliczek) {
        // A stored final settlement states the rows its save stored (renewed with its chain); one not
        // stored yet, what its chain gives now.
        const PodzialZaliczki zapisany = m_zapisana ? ZapisanyPodzial(*e.DB, s.numer) : PodzialZaliczki();
        // Stored rows win when there are any; an empty result, for an unsaved document or one
        // without such rows, leads to a fresh calculation from the order's sums and the corrected
        // advances.
        m_koncowa = Wiersze(!zapisany.empty()
                                ? zapisany
                                : RozliczenieKoncowe(m_sumy, ZaliczkiPoKorektach(*e.DB, m_zaliczki, m_sumy)));
    }
    // The two kinds differ only in where the rows come from; the query, totals and conversion
    // below treat them alike.
    const std::vector<StawkaRozliczenia> wiersze =
        s.rozliczenie_zaliczek ? m_koncowa : Wiersze(PodzielZaliczke(m_sumy, s.do_zaplaty));
    k7::db::Query& q = *e.ibcqryStawkiVatZalRozl;
    q.close();
    // The casts are needed because Firebird cannot tell the type of a bare parameter in a select
    // list. They also give the branches of the union matching column types.
    const QString kolumny = QStringLiteral(
        "CAST(%1 AS VARCHAR(10)) AS VAT, CAST(%2 AS DOUBLE PRECISION) AS NETTO, CAST(%3 AS DOUBLE PRECISION) "
        "AS "
        "KWOTA_VAT, CAST(%4 AS DOUBLE PRECISION) AS BRUTTO, CAST(%5 AS VARCHAR(10)) AS SYMBOL");
    QStringList czesci;
    // RDB$DATABASE holds exactly one row, so each SELECT yields one settlement row. N carries its
    // position, and ORDER BY 1 sorts on it, since a union promises no order.
    for (size_t i = 0; i < wiersze.size(); ++i)
        czesci << QStringLiteral("SELECT %1 AS N, ").arg(i) +
                      kolumny.arg(QStringLiteral(":VAT%1").arg(i), QStringLiteral(":NETTO%1").arg(i),
                                  QStringLiteral(":KWOTA_VAT%1").arg(i), QStringLiteral(":BRUTTO%1").arg(i),
                                  QStringLiteral(":SYMBOL%1").arg(i)) +
                      QStringLiteral(" FROM RDB$DATABASE");
    // Without rows the query still has to open and offer the same typed columns, as the field
    // formats below look them up by name; 1 = 0 keeps it empty.
    if (czesci.isEmpty())
        q.setSql(QStringLiteral("SELECT 0 AS N, ") +
                 kolumny.arg(QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                             QStringLiteral("NULL"), QStringLiteral("NULL")) +
                 QStringLiteral(" FROM RDB$DATABASE WHERE 1 = 0"));
    else
        q.setSql(czesci.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1"));
    for (size_t i = 0; i < wiersze.size(); ++i) {
        const StawkaRozliczenia& w = wiersze[i];
        // Values are bound, not written into the SQL, so text needs no quoting and numbers do not
        // depend on the decimal separator.
        q.paramByName(QStringLiteral("VAT%1").arg(i))->setAsString(w.vat);
        q.paramByName(QStringLiteral("SYMBOL%1").arg(i))->setAsString(w.symbol);
        q.paramByName(QStringLiteral("NETTO%1").arg(i))->setAsFloat(w.netto);
        q.paramByName(QStringLiteral("KWOTA_VAT%1").arg(i))->setAsFloat(w.kwota_vat);
        q.paramByName(QStringLiteral("BRUTTO%1").arg(i))->setAsFloat(w.brutto);
    }
    q.open();
    for (const char* f : {"NETTO", "KWOTA_VAT", "BRUTTO"})
        q.fieldByName(QLatin1String(f))->setDisplayFormat(FormatKwoty(2));

    // 36. Totals over the rows.
    double n = 0, v = 0, b = 0;
    const unsigned p = unsigned(m_ust.precyzja);
    // Rounded after each addition, so binary remainders do not pile up: at two decimals 0.1 + 0.2
    // stays 0.3. The precision comes from the settings, while the captions show two places.
    for (const StawkaRozliczenia& w : wiersze) {
        n = Zaokraglij(w.netto + n, p);
        v = Zaokraglij(w.kwota_vat + v, p);
        b = Zaokraglij(w.brutto + b, p);
    }
    qrlblNettoRozliczenie.setCaption(Kwota2(n));
    qrlblKwotaVatRozliczenie.setCaption(Kwota2(v));
    qrlblBruttoRozliczenie.setCaption(Kwota2(b));
    // The tax this document states, in złoty at its rate, whatever the print options (art. 106e ust. 11).
    const bool zlote = WalutaObca(s);
    // 50 uncovers the rate line and the converted tax laid out from 24 down; 26 leaves room for
    // the totals row alone.
    QRBand6.setHeight(S(zlote ? 50 : 26));
    for (L* e : {&aktualnyKurs, &QRLabel53, &QRLabel66, &VATzKursem})
        e->setEnabled(zlote);
    if (zlote) {
        // Works on a copy, so the caller's state keeps the order's totals while the conversion
        // sees those of the settlement.
        StanDokumentu rozliczenie = s;
        rozliczenie.suma_netto = n;
        rozliczenie.suma_vat = v;
        // In złoty each of its rows' tax converted once.
        rozliczenie.vatStawek.clear();
        // The order's other per-rate figures are emptied too; left in, they would describe the
        // whole order rather than the rows settled here.
        rozliczenie.nettoStawek.clear();
        rozliczenie.vatZlStawek.clear();
        rozliczenie.nettoZlStawek.clear();
        for (const StawkaRozliczenia& w : wiersze)
            rozliczenie.vatStawek.push_back(w.kwota_vat);
        QRLabel53.setCaption(LiniaKursu(s));
        // Of the converted amounts only the one at index 1 is used, for the tax; the settlement
        // prints no converted net or gross.
        VATzKursem.setCaption(KwotyPoPrzeliczeniu(rozliczenie, m_ust).at(1));
    }
    // Back to the first row for printing, and for Pozostalo, which reads the rate from the current
    // row.
    q.first();
    for (D* d : {&QRDBText21, &QRDBText22, &QRDBText23, &QRDBText24, &QRDBText25})
        d->setDataSet(&q);
    QRSubDetail2.setDataSet(&q);
    QRSubDetail2.setEnabled(true);
}

// 37. The remaining amount split by the one rate; not printed for two rates or more.
void TQR_Faktura_Zaliczkowa::Pozostalo(const StanDokumentu& s)
{
    // Expects the settlement query as Rozliczenie left it, open and on its first row. The captions
    // are filled even when the band stays off, and a failure just hides the band.
    try {
        k7::db::Query& q = *m_engine->ibcqryStawkiVatZalRozl;
        const int wierszy = q.recordCount();
        // On a final settlement its rows are what remains to pay.
        PozostaloDoZaplaty.setEnabled(!s.rozliczenie_zaliczek && std::abs(m_pozostalo) >= 0.00005 &&
                                      wierszy < 2);
        // With no rows the rate is empty, which counts as 0 below and prints as "0 %".
        const QString vat = wierszy > 0 ? q.fieldByName(QStringLiteral("VAT"))->asString() : QString();
        int stawka = 0;
        if (StawkaBezPodatku(vat) || !k7::tryStrToInt(vat, stawka))
            stawka = 0;
        // Rate 23 gives 1.23, so 123.00 remaining splits into 100.00 net and 23.00 tax. An untaxed
        // rate gives 1, hence net equals gross and no tax.
        const double mnoznik = (stawka + 100) * 0.01;
        const double r = m_pozostalo;
        const auto kwota = [](double x) { return Kwota2(k7::roundHalfAway(x, 4)); };
        QRPozostalo5.setCaption(kwota(r));
        QRPozostalo2.setCaption(kwota(r / mnoznik));
        // The tax is the difference, not a product of its own, so before rounding net and tax add
        // up to the gross amount.
        QRPozostalo4.setCaption(kwota(r - r / mnoznik));
        // The three textual rates print as they are, without a percent sign; the rest print the
        // number used in the calculation.
        QRPozostalo3.setCaption(vat == QLatin1String("nd.") || vat == QLatin1String("zw.") ||
                                        vat == QLatin1String("np.")
                                    ? vat
                                    : QString::number(stawka) + QStringLiteral(" %"));
    } catch (...) {
        PozostaloDoZaplaty.setEnabled(false);
    }
}

// Closes just the list of earlier advances. The settlement query is left as it is, and Rozliczenie
// closes it before its next use. A repeated call does nothing, as the query is then inactive.
void TQR_Faktura_Zaliczkowa::PoWyjsciu(TForm_Engine_FireBird& e)
{
    if (e.Q_Faktury_zal && e.Q_Faktury_zal->isActive())
        e.Q_Faktury_zal->close();
}

// Fills the right side of the amount-due band with one of three things: the remarks picture, the
// remarks text or nothing. The picture wins when both exist, and the band's height follows the
// choice.
void TQR_Faktura_Zaliczkowa::Uwagi(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    B& pasek = qrchldbndDoZaplaty;
    // Reset first, because the case without remarks widens this label and the form may be filled
    // again with remarks.
    QRLabel22.setWidth(S(380));
    const QStringList linie = TekstUwag(s, m_ust);
    if (ObrazUwag(m_ust.uwagiNaFakturze, qrdbimgObrazUwagi, pasek.width(), e, QStringLiteral("Wczytaj()"))) {
        qrmUwagi.setEnabled(false);
        // The frame is drawn round the picture as it came out, so the band takes its height from
        // the frame plus a gap of 11 and not from a fixed number.
        Obrysuj(QRShape3, qrdbimgObrazUwagi);
        QRShape3.setEnabled(true);
        pasek.setHeight(QRShape3.top() + QRShape3.height() + S(11));
    } else if (!linie.isEmpty()) {
        qrmUwagi.setEnabled(true);
        qrmUwagi.setLines(linie);
        qrdbimgObrazUwagi.setEnabled(false);
        QRShape3.setGeometry(470, 0, 249, 90);
        QRShape3.setEnabled(true);
        pasek.setHeight(S(94));
    } else {
        // With no remarks the amount in words may run to the band's right edge: from 75 in a band
        // of 718 that is 643 instead of 380.
        QRLabel22.setWidth(pasek.width() - QRLabel22.left());
        qrmUwagi.setEnabled(false);
        qrmUwagi.lines().clear();
        qrdbimgObrazUwagi.setEnabled(false);
        QRShape3.setEnabled(false);
        // The words start at 29, so 30 ends the band above them when they are switched off and 55
        // leaves them room.
        pasek.setHeight(S(s.slownieWidoczne ? 55 : 30));
    }
    QRLabel21.setEnabled(s.slownieWidoczne);
    QRLabel22.setEnabled(s.slownieWidoczne);
}

// Needs styl_naglowka, which Wczytaj sets earlier, as the logo's place depends on the header
// style.
void TQR_Faktura_Zaliczkowa::Logo(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    if (m_ust.logo) {
        // No logo, or one that does not decode: nothing to print in its place.
        WczytajLogo(QRImage1, *e.Sprzedawcy, 16);
    } else {
        QRImage1.setEnabled(false);
    }
    // Called with or without a logo, since the stamp box has to be settled either way. 264 is the
    // logo's left edge from Uklad; the mirrored header uses 250.
    PieczecILogo(QRShape9, QRLabel55, QRImage1, QRBand1, m_ust.bezPieczeci, styl_naglowka == 1 ? 250 : 264);
}
