/*
 * Builds the bill form once and refills it for each document. The constructor calls Uklad for the
 * fixed design and hooks the title and page number to the report's events. Wczytaj then turns the
 * document and settings into a StanDokumentu, measures the scale, binds the item rows and sets
 * captions, positions and visibility band by band, calling Uwagi and Logo on the way. Since the
 * same elements serve later loads, a property that one document changes has to be set again for
 * the next.
 */
#include "printouts/QR_Rachunek.h"

#include "printouts/ElementyWydruku.h"
#include "printouts/UkladWydruku.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "shell/MainFaktury.h"

#include <QImage>

using namespace wydruk;

namespace {

// The rule stands at the title's left as the fill places it.
const MiejscaTytulu MiejscaTytuluRachunku{{QStringLiteral("Rachunek"), 475, 20, 16},
                                          {475, 50, 120},
                                          55,
                                          {QStringLiteral("Nr"), 475, 70, 14},
                                          505,
                                          110};

} // namespace

// The base is constructed before the members whose addresses it receives here, so its constructor
// may store them but not use them. The real work starts in the body, when all elements exist.
TQR_Rachunek::TQR_Rachunek() : TRamkaDokumentu(QuickRep1, &QRLabel16, &QRLabel3, &QRLabel48)
{
    Uklad();
    // Runs after Uklad so that it sees the page with the margins already set.
    SprawdzA4(QuickRep1.page());
    // The callback captures this, so the form must stay at the same address for as long as the
    // report can print. The title is set when printing starts and not during Wczytaj, and drukuj
    // is set to true so that printing goes ahead.
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool& drukuj) {
        drukuj = true;
        UstawTytul();
    });
    // The number differs from page to page, so it is written at the start of each page over the
    // fixed "Strona 1/1" from Uklad.
    QuickRep1.setStartPage([this](k7::report::Report&) { UstawNumerStrony(QRLabel96); });
    // The eight elements listed are those placed below the words, at tops from 90 to 150. A row
    // added to that part of the band belongs in this list too.
    PodTekstem(QRBand5, QRLabel81,
               {&QRLWp, &QRLwplacono, &QRLpoz, &QRLpozostalo, &QRLabel1, &QRLabel2, &QRLabel34, &QRLabel57});
}

TQR_Rachunek::~TQR_Rachunek() = default;

// Gathers the six title elements so that the layout, font, placement and fill steps all work on
// the same set. The initialiser goes by position, so the order must match the fields of
// BlokTytulu.
wydruk::BlokTytulu TQR_Rachunek::Tytul()
{
    return {QRLabel16, QRShape2, &proforma, QRLabel17, QRLabel3, QRLabel48};
}

// The design of the form: A4, 10 mm margins, Tahoma 10 italic.
void TQR_Rachunek::Uklad()
{
    // The unit is a tenth of a millimetre, so 100 is the 10 mm margin. A4 is 210 mm wide, which
    // leaves 190 mm, or about 718 units at 96 to the inch. That is the full width used below.
    QuickRep1.page().setMargins(100, 100, 100, 100);
    wydruk::CzcionkaRaportu(QuickRep1, true);

    QRRodzajPapieru.setHeight(19);
    QRRodzajPapieru.setEnabled(false);

    // Title band: stamp box, logo, title block.
    QRBand2.setHeight(140);
    QRBand2.frame().bottom = true;
    QRShape9.setGeometry(8, 2, 241, 113);
    QRShape9.setBrushStyle(Qt::NoBrush);
    Etykieta(QRLabel55, QStringLiteral("Pieczęć wystawcy:"), 18, 5, 8);
    QRImage1.setGeometry(264, 16, 200, 97);
    QRImage1.setDataField(QStringLiteral("LOGO"));
    UlozTytul(Tytul(), MiejscaTytuluRachunku);

    // Dates, place, payment and the two parties.
    ChildBand1.setParentBand(&QRBand2);
    ChildBand1.setHeight(168);
    // The two lists pair up by position, heading with value: QRLabel69 heads QRLabel70, the sale
    // date, and QRLabel65 heads QRLabel39, the form of payment. An entry added to one list needs
    // its partner in the other.
    UlozWierszDat({QRLabel10, QRLabel69, QRLabel36, QRLabel65, QRLabel40},
                  {QRLabel6, QRLabel70, QRLabel37, QRLabel39, QRLabel41}, 26);
    QRShape5.setGeometry(0, 62, 312, 23);
    QRShape5.setBrushColor(QColor(235, 235, 235));
    Etykieta(QRLabel28, QStringLiteral("Sprzedawca"), 8, 64, 11, true);
    // Mirrors the seller's bar: 406 + 312 = 718 ends exactly at the right edge, leaving a gap of
    // 94 between the two parties.
    QRShape7.setGeometry(406, 62, 312, 23);
    QRShape7.setBrushColor(QColor(235, 235, 235));
    Etykieta(QRLabel29, QStringLiteral("Nabywca"), 414, 64, 11, true);
    Pole(QRMemo1, 2, 90, 310, 8, Qt::AlignLeft, false, Tahoma, true);
    Pole(QRMemo2, 408, 90, 310, 8, Qt::AlignLeft, false, Tahoma, true);

    // Bank accounts, each centred in its half.
    QRGroup2.setParentBand(&ChildBand1);
    QRGroup2.setHeight(57);
    UlozKonta({QRLabel4, QRLabel5, QRMemo3}, {QRLabel8, QRLabel9, QRMemo4});
    QRGroup2.setLinkBand(&ChildBand2);

    // Column headings.
    ChildBand2.setHeight(32);
    ChildBand2.frame().bottom = true;
    ChildBand2.setReprintOnNewPage(true);
    ChildBand2.setLinkBand(&sb2);
    // The headings hold Polish letters as plain char text, hence the conversion from UTF-8. Left
    // edges here must match those of the fields in sb2, for example 294 and 83 wide for PKWiU in
    // both places, or headings and values drift apart.
    const auto naglowek = [](L& l, const char* tekst, int left, int width, Qt::Alignment a) {
        Pole(l, left, 2, width, 8, a, true, Calibri, true);
        l.setCaption(QString::fromUtf8(tekst));
    };
    naglowek(QRLabel11, "Lp", 0, 18, Qt::AlignLeft);
    naglowek(QRLabel12, "Nazwa (rodzaj) towaru lub usługi", 20, 273, Qt::AlignLeft);
    naglowek(QRLabel14, "PKWiU", 294, 83, Qt::AlignHCenter);
    naglowek(QRLabel13, "Ilość/Zakres", 379, 72, Qt::AlignHCenter);
    naglowek(QRLabel52, "Miara", 454, 45, Qt::AlignRight);
    naglowek(QRLabel15, "Cena jednostkowa", 501, 108, Qt::AlignRight);
    naglowek(QRLabel18, "Wartość", 616, 98, Qt::AlignRight);

    // One line per working line.
    sb2.setHeight(14);
    sb2.setHeaderBand(&ChildBand2);
    sb2.setPrintIfEmpty(true);
    Pole(QRDBText12, 0, 2, 12, 8, Qt::AlignLeft, false, Calibri);
    Pole(QRDBText5, 20, 2, 273, 8, Qt::AlignLeft, false, Calibri, true);
    Pole(QRDBText14, 294, 2, 83, 8, Qt::AlignHCenter, false, Calibri);
    Pole(QRDBText7, 379, 2, 72, 8, Qt::AlignHCenter, false, Calibri, true);
    Pole(QRDBText6, 454, 2, 45, 8, Qt::AlignRight, false, Calibri);
    Pole(QRDBText13, 501, 2, 108, 8, Qt::AlignRight, false, Calibri, true);
    Pole(QRDBText8, 616, 2, 98, 8, Qt::AlignRight, false, Calibri, true);
    // The number's field is only 12 wide, so it is sized by its text and not stretched downwards.
    QRDBText12.setAutoStretch(false);
    QRDBText12.setAutoSize(true);
    // Field names are plain strings looked up in the rows bound by Wczytaj. The compiler does not
    // check them, so renaming a column there means changing it here.
    QRDBText12.setDataField(QStringLiteral("Lp"));
    QRDBText5.setDataField(QStringLiteral("Nazwa"));
    QRDBText14.setDataField(QStringLiteral("PKWiU"));
    QRDBText7.setDataField(QStringLiteral("Ilosc"));
    QRDBText6.setDataField(QStringLiteral("Jm"));
    QRDBText13.setDataField(QStringLiteral("Netto_jedn"));
    QRDBText8.setDataField(QStringLiteral("Netto"));

    // Totals and the closing block.
    QRBand5.setHeight(290);
    QRShape1.setShape(k7::report::Shape::Type::HorizontalLine);
    QRShape1.setGeometry(472, 2, 246, 2);
    Pole(QRLabel76, 472, 10, 140, 9, Qt::AlignRight, false, Calibri);
    QRLabel76.setCaption(QStringLiteral("Razem wartość:"));
    Pole(QRLabel77, 616, 10, 98, 9, Qt::AlignRight, true, Calibri);
    Etykieta(QRLabel78, QStringLiteral("Do zapłaty:"), 8, 52, 9, false, false, Calibri);
    Etykieta(QRLabel79, QString(), 90, 48, 12, true, false, Calibri);
    Etykieta(QRLabel80, QStringLiteral("Słownie:"), 8, 70, 9, false, false, Calibri);
    Pole(QRLabel81, 90, 70, 370, 9, Qt::AlignLeft, true, Calibri, true);
    Etykieta(QRLWp, QStringLiteral("Wpłacono:"), 8, 90, 9, false, false, Calibri);
    Etykieta(QRLwplacono, QString(), 90, 90, 9, true, false, Calibri);
    Etykieta(QRLpoz, QStringLiteral("Pozostało:"), 8, 110, 9, false, false, Calibri);
    Etykieta(QRLpozostalo, QString(), 90, 110, 9, true, false, Calibri);
    Etykieta(QRLabel1, QString(), 8, 130, 9, false, false, Calibri);
    Etykieta(QRLabel2, QString(), 120, 130, 9, true, false, Calibri);
    Etykieta(QRLabel34, QString(), 8, 150, 9, false, false, Calibri);
    Pole(QRLabel57, 90, 150, 370, 9, Qt::AlignLeft, false, Calibri, true);
    QRShape4.setGeometry(472, 48, 249, 90);
    QRShape4.setBrushStyle(Qt::NoBrush);
    // Sits one unit inside QRShape4 on each side: 472 + 1, 48 + 1, 249 - 2 and 90 - 2.
    qrdbimgObrazUwagi.setGeometry(473, 49, 247, 88);
    qrdbimgObrazUwagi.setStretch(true);
    qrdbimgObrazUwagi.setEnabled(false);
    Pole(QRLabel54, 480, 52, 233, 8, Qt::AlignLeft, false, Tahoma);
    QRLabel54.setWordWrap(true);
    QRLabel54.setHeight(84);
    Pole(QRLabel85, 40, 190, 220, 8, Qt::AlignHCenter, false, Calibri);
    QRLabel85.setCaption(QString(63, QLatin1Char('.')));
    Pole(QRLabel87, 40, 206, 220, 9, Qt::AlignHCenter, true, Tahoma);
    Pole(QRLabel86, 20, 224, 260, 7, Qt::AlignHCenter, false, Tahoma);
    QRLabel86.setCaption(QStringLiteral("Osoba upoważniona do wystawienia rachunku"));
    QRShape3.setGeometry(0, 250, 718, 32);
    QRShape3.setBrushStyle(Qt::NoBrush);
    Pole(QRLabel42, 0, 258, 718, 8, Qt::AlignHCenter, true, Tahoma);
    QRLabel42.setWordWrap(true);
    QRLabel42.setAlignToBand(true);

    PageFooterBand1.setHeight(30);
    Pole(label_infoMerivane, 200, 10, 318, 4, Qt::AlignHCenter, true, Tahoma);
    Pole(QRLabel96, 573, 10, 145, 6, Qt::AlignRight, false, Calibri);
    QRLabel96.setCaption(QStringLiteral("Strona 1/1"));
}

void TQR_Rachunek::ObliczDPI()
{
    dpi_drukarki = ZmierzDpi();
    // A measurement of 0 would put every element at 0.
    if (dpi_drukarki <= 0 || dpi_drukarki > 300)
        dpi_drukarki = 96;
    skala_wydruku = float(dpi_drukarki * 0.010416666666666666);
}

// Answers from m_pkwiu and, when it is set, also writes both column headings. When it is not set,
// the captions stay as they were.
bool TQR_Rachunek::CzyJestPKWiU()
{
    const bool jest = m_pkwiu;
    if (jest) {
        QRLabel14.setCaption(m_ust.naglowekPKWiU ? m_ust.tekstPKWiU : QStringLiteral("PKWiU"));
        QRLabel52.setCaption(m_ust.naglowekMiary ? m_ust.tekstMiary : QStringLiteral("Miara"));
    }
    return jest;
}

void TQR_Rachunek::Wczytaj(const Dokument& d, const UstawieniaWydruku& u)
{
    // Must come first: everything below reads s, m_ust and m_baza, and u is not used again after
    // this call. m_baza has to be non-null once it returns.
    const StanDokumentu s = Przyjmij(d, u);
    TForm_Engine_FireBird& e = *m_baza;

    // 1-3. Scale and style, the item band, the currency label.
    styl_naglowka = m_ust.styl_naglowka;
    // Has to run before any placement below, because skala_wydruku is passed to the footer, stamp
    // and title steps.
    ObliczDPI();
    // A precision text that is not a number counts as 2.
    m_wiersze.Wypelnij(d, k7::strToIntDef(m_ust.precyzjaTekst, 2), 2, 2);
    // The band and its seven fields keep a pointer to the same rows. These live in a member and
    // not in a local because printing takes place after Wczytaj has returned.
    sb2.setRows(&m_wiersze.pozycje);
    for (D* t : {&QRDBText12, &QRDBText5, &QRDBText14, &QRDBText7, &QRDBText6, &QRDBText13, &QRDBText8})
        t->setRows(&m_wiersze.pozycje);
    const QString etykietaWaluty = EtykietaWaluty(s.waluta);

    // 4. Page footer.
    StopkaStrony(PageFooterBand1, label_infoMerivane, QRLabel96, m_ust, skala_wydruku);

    // 5. Letterhead paper: its top margin stays blank on every page.
    PapierFirmowy(QRRodzajPapieru, m_ust);

    // 6-7. Header layout by style, pro forma.
    const bool lustrzany = styl_naglowka == 1;
    // Only style 1 gives the mirrored header; any other value gets the ordinary one.
    Pieczec(QRShape9, QRLabel55, QRBand2, lustrzany, skala_wydruku);
    // The sizes first: the number follows "Nr" in its new size.
    CzcionkiTytulu(Tytul(), lustrzany ? 13 : 14, lustrzany ? 13 : 11);
    PolozTytul(Tytul(), MiejscaTytuluRachunku, lustrzany, skala_wydruku);
    proforma.setEnabled(s.proforma);

    // 8-11. Number, dates, place, payment.
    WypelnijTytul(Tytul(), s, skala_wydruku);
    QRLabel6.setCaption(DataWydruku(s.dataWystawienia));
    QRLabel37.setCaption(s.miejsce);
    QRLabel39.setCaption(s.formaPlatnosci);
    // A name of 20 or more characters is centred from a fixed place, while a shorter one such as
    // "Przelew" starts under its heading. Both branches set alignment and position, so a short
    // name after a long one goes back to its place.
    if (s.formaPlatnosci.size() >= 20) {
        QRLabel39.setAlignment(Qt::AlignHCenter);
        QRLabel39.setLeft(S(405));
    } else {
        QRLabel39.setAlignment(Qt::AlignLeft);
        QRLabel39.setLeft(QRLabel65.left());
    }
    QRLabel41.setCaption(TerminPlatnosci(s, m_ust, DataWydruku));
    // Comes after both branches above, since it takes QRLabel39 as its reference and needs that
    // label's final text and position.
    ZaTekstem(QRLabel41, QRLabel39, S(8)); // a long term wraps before the page's edge
    if (s.miesiacSprzedazy) {
        QRLabel69.setCaption(QStringLiteral("Miesiąc sprzedaży"));
        QRLabel70.setCaption(NazwaMiesiaca(s.dataSprzedazy.month()) + QLatin1Char(' ') +
                             FormatujDate(s.dataSprzedazy, QStringLiteral("yyyy")));
    } else {
        QRLabel69.setCaption(QStringLiteral("Data sprzedaży"));
        QRLabel70.setCaption(DataWydruku(s.dataSprzedazy));
    }

    // 12-13. Totals, amount due, words, issuer, closing text.
    QRLabel77.setCaption(s.brutto);
    QRLabel79.setCaption(KwotaDoZaplaty(s.suma_brutto, s.waluta));
    QRLabel81.setCaption(s.slownie);
    QRLabel87.setCaption(s.osobaWystawiajaca);
    QRLabel42.setCaption(s.tekst);
    // Without closing text the band stops at 246, just above the box at 250. Otherwise it grows
    // with the box.
    if (s.tekst.isEmpty()) {
        QRLabel42.setEnabled(false);
        QRShape3.setEnabled(false);
        QRBand5.setHeight(S(246));
    } else {
        QRLabel42.setEnabled(true);
        QRShape3.setEnabled(true);
        const RamkaTekstu r = RamkaTekstuKoncowego(int(s.tekst.size()), 128);
        QRShape3.setTop(S(250));
        QRShape3.setHeight(S(r.ramka));
        QRLabel42.setHeight(S(r.tekst));
        // Centres the text in its frame, so the top and both heights must be set before. With a
        // top of 250, a frame of 32 and a text height of 16 the label lands at 250 + 16 - 8 = 258,
        // and with a gap of 4 the band ends at 286.
        QRLabel42.setTop(QRShape3.top() + QRShape3.height() / 2 - QRLabel42.height() / 2);
        QRBand5.setHeight(QRShape3.top() + QRShape3.height() + S(4));
    }

    // 14-17. Parties and their accounts.
    QRMemo1.setLines(NaglowekFirmy(*e.Sprzedawcy));
    BlokKonta(*e.Sprzedawcy, QRLabel4, QRLabel5, QRMemo3, QStringLiteral("Nr rachunku bankowego"));
    {
        // The buyer is read from the engine's table and not from s. Pole with a table and a field
        // name returns a value, whereas in Uklad the same name sets up an element.
        const k7::db::Table& k = *e.Kontrahenci;
        QStringList linie;
        Dodaj(linie, NazwaStrony(k));
        // The bill's address keeps its comma after the street and the blank between code and town.
        QString adres = Pole(k, "Ulica");
        // Street S, code 12-345, town T and country K give "S, 12-345 T, K"; without a street the
        // line starts at the code, and without a country it ends at the town.
        if (!adres.isEmpty())
            adres += QStringLiteral(", ");
        adres += Pole(k, "Kod") + QLatin1Char(' ') + Pole(k, "Miejscowosc");
        if (!Pole(k, "Kraj").isEmpty())
            adres += QStringLiteral(", ") + Pole(k, "Kraj");
        Dodaj(linie, adres);
        // NIP and REGON are gathered into one line and phone and fax into another, so each pair is
        // added to the list only once it is complete.
        QString ident, tel;
        Dopisz(ident, QStringLiteral("NIP: "), Pole(k, "NIP"));
        Dopisz(ident, QStringLiteral("REGON: "), Pole(k, "REGON"));
        Dodaj(linie, ident);
        Dodaj(linie, QStringLiteral("Nr rejestracyjny: "), Pole(k, "Nr_rej"));
        Dopisz(tel, QStringLiteral("tel."), Pole(k, "Telefon"));
        Dopisz(tel, QStringLiteral("Faks: "), Pole(k, "Faks"));
        Dodaj(linie, tel);
        Dodaj(linie, QStringLiteral("Email: "), Pole(k, "Email"));
        QRMemo2.setLines(linie);
    }
    BlokKonta(*e.Kontrahenci, QRLabel8, QRLabel9, QRMemo4, QStringLiteral("Nr rachunku bankowego"));

    // 18. Order.
    QRLabel34.setCaption(s.zamowienie.isEmpty() ? QString() : QStringLiteral("Zamówienie: "));
    QRLabel57.setCaption(s.zamowienie);

    // 19-20. Remarks box, then the words line up to it.
    Uwagi(s, e);
    // Reads the state that Uwagi has just left, so it cannot move above that call.
    const bool ramka = QRLabel54.isEnabled() || qrdbimgObrazUwagi.isEnabled();
    // In a band 718 wide a text box starts at 718 - 249 = 469, which leaves 469 - 90 - 5 = 374 for
    // the words. Without a box they get 718 - 90 - 5 = 623.
    QRLabel81.setWidth((ramka ? QRShape4.left() : QRBand5.width()) - QRLabel81.left() - 5);

    // 21. Discount.
    QRLabel1.setCaption(s.rabat != 0 ? QStringLiteral("Udzielono rabatu: ") : QString());
    // A discount of 5 prints as "5 %". Zero blanks both labels, which also removes the text of an
    // earlier document.
    QRLabel2.setCaption(s.rabat != 0 ? QString::number(s.rabat) + QStringLiteral(" %") : QString());

    // 22-23. Logo and stamp box.
    Logo(s, e);

    // 24. Line font size.
    const int F = k7::strToIntDef(m_ust.rozmiarCzcionki, 8);
    for (D* d : {&QRDBText12, &QRDBText5, &QRDBText14, &QRDBText7, &QRDBText6, &QRDBText13, &QRDBText8}) {
        d->setFontSize(F);
        d->setHeight(F + 2);
    }
    // Follows the loop because it reads the new field height: size 8 gives a height of 10, and
    // with a gap of 4 the band is back at its designed 14.
    sb2.setHeight(QRDBText5.height() + S(4));

    // 25. Sale date and words.
    QRLabel69.setEnabled(s.dataSprzedazyWidoczna);
    QRLabel70.setEnabled(s.dataSprzedazyWidoczna);
    QRLabel80.setEnabled(s.slownieWidoczne);
    QRLabel81.setEnabled(s.slownieWidoczne);

    // 26. Paid and left; without them the discount and order rows move up into their place. An empty
    // paid box prints a blank amount.
    for (L* l : {&QRLWp, &QRLpoz, &QRLwplacono, &QRLpozostalo})
        l->setEnabled(s.drukujWplacono);
    if (s.drukujWplacono) {
        QRLwplacono.setCaption(KwotaWpisana(s.wplacono) + QLatin1Char(' ') + etykietaWaluty);
        QRLpozostalo.setCaption(KwotaWpisana(s.pozostalo) + QLatin1Char(' ') + etykietaWaluty);
    }
    // The two paid rows take up 40 units, so the discount moves from 130 to 90 and the order from
    // 150 to 110. Both cases are written out so that a later load can move them back.
    for (L* l : {&QRLabel1, &QRLabel2})
        l->setTop(s.drukujWplacono ? 130 : 90);
    QRLabel34.setTop(s.drukujWplacono ? 150 : 110);
    QRLabel57.setTop(s.drukujWplacono ? 150 : 110);

    // 27-28. PKWiU column and the headings.
    QRLabel14.setCaption(m_ust.naglowekPKWiU ? m_ust.tekstPKWiU : QStringLiteral("PKWiU"));
    // Set here as well because CzyJestPKWiU writes headings only when there is a PKWiU column, and
    // the measure heading is needed in either case.
    QRLabel52.setCaption(m_ust.naglowekMiary ? m_ust.tekstMiary : QStringLiteral("Miara"));
    const bool pkwiu = CzyJestPKWiU();
    QRLabel14.setEnabled(pkwiu);
    QRDBText14.setEnabled(pkwiu);
    // Without the PKWiU column the name gains its space, 321 in place of 233.
    QRDBText5.setWidth(S(pkwiu ? 233 : 321));
}

void TQR_Rachunek::Logo(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    const int gora = 16;
    QRImage1.setTop(gora);
    if (m_ust.logo) {
        // No logo, or one that does not decode: nothing to print in its place.
        WczytajLogo(QRImage1, *e.Sprzedawcy, gora);
    } else {
        QRImage1.setEnabled(false);
    }
    const bool lustrzany = styl_naglowka == 1;
    QRLabel55.setEnabled(!m_ust.bezPieczeci);
    QRShape9.setEnabled(!m_ust.bezPieczeci);
    // Placement needs the final picture width, so it follows the loading above. Without a stamp
    // box the logo goes to the outer edge. Otherwise it is centred in a space 200 wide: at scale 1
    // a logo 100 wide lands at 50 + 262 = 312, or at 304 when mirrored.
    if (m_ust.bezPieczeci)
        QRImage1.setLeft(lustrzany ? QRBand2.width() - QRImage1.width() - S(3) : 0);
    else
        QRImage1.setLeft(
            int((skala_wydruku * 200 - QRImage1.width()) * 0.5 + skala_wydruku * (lustrzany ? 254 : 262)));
}

void TQR_Rachunek::Uwagi(const StanDokumentu& s, TForm_Engine_FireBird& e)
{
    // Restores the box first, because the picture branch below fits it to the picture and would
    // otherwise leave that size to the next document.
    QRShape4.setWidth(249);
    QRShape4.setHeight(90);
    QRShape4.setLeft(QRBand5.width() - 249);
    QRShape4.setTop(48);
    const int I = m_ust.uwagiNaFakturze;
    qrdbimgObrazUwagi.setTop(49);
    // A picture takes precedence over any text: the box is drawn around it and the routine ends
    // here.
    if (ObrazUwag(I, qrdbimgObrazUwagi, QRBand5.width(), e, QStringLiteral("TQR_Rachunek::Wczytaj()"))) {
        QRLabel54.setEnabled(false);
        QRShape4.setGeometry(qrdbimgObrazUwagi.left(), qrdbimgObrazUwagi.top(), qrdbimgObrazUwagi.width(),
                             qrdbimgObrazUwagi.height());
        QRShape4.setEnabled(true);
        return;
    }
    qrdbimgObrazUwagi.setEnabled(false);
    QStringList linie;
    // This setting prints the payment term and comes before the document's own remarks, which are
    // then left out of the box.
    if (I == 4) {
        // The two fixed phrases are printed as they stand; for any other term the date is printed.
        const QString t = s.terminTekst;
        linie << QStringLiteral("Termin płatności upływa:")
              << (t == QStringLiteral("Zgodnie z umową") || t == QLatin1String("W dniu dostawy")
                      ? t
                      : DataWydruku(s.terminPlatnosci));
    } else if (!s.uwagi.isEmpty() || I == 1) {
        // The document's own remarks win. The fixed remark from the settings is used only when
        // they are empty and the setting is 1.
        linie << QStringLiteral("Uwagi:") << (s.uwagi.isEmpty() ? m_ust.uwagaStala : s.uwagi);
    } else {
        // Nothing to print, so text and frame are both switched off. Wczytaj sees this and lets
        // the words run across the band.
        QRLabel54.lines().clear();
        QRLabel54.setEnabled(false);
        QRShape4.setEnabled(false);
        return;
    }
    QRLabel54.setLines(linie);
    QRLabel54.setEnabled(true);
    QRShape4.setEnabled(true);
}
