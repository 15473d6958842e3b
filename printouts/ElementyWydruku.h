#pragma once

// The pieces the sales-document forms lay out and fill alike: element set-up in design pixels, the page
// heading (its title block included) and footer, the line columns, the per-rate table, the date and
// amount texts they print, the party lines, the remarks box, the signatures and the closing-text frame.

#include "common/UstawieniaWydruku.h"
#include "platform/report/MemoryRows.h"
#include "platform/report/Report.h"
#include "printouts/StanDokumentu.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace k7::db {
class DataSet;
}
class TForm_Engine_FireBird;

namespace wydruk {

extern const QString Tahoma;
extern const QString Calibri;

// The report's base font, Tahoma 10 (italic when asked), and the page header and footer on every page.
void CzcionkaRaportu(k7::report::Report& raport, bool kursywa = false);

// A label sized to its caption, on one line.
void Etykieta(k7::report::Label& e, const QString& napis, int left, int top, int pt, bool bold = false,
              bool italic = false, const QString& rodzina = Tahoma);
// A text of fixed width: one line cut to it, or word-wrapped and growing downwards.
void Pole(k7::report::TextElement& e, int left, int top, int width, int pt, Qt::Alignment a = Qt::AlignLeft,
          bool bold = false, const QString& rodzina = Calibri, bool rosnie = false);
// Rows of a band that stand under a text that may wrap (the amount in words): while the band prints they
// move down by what the text takes beyond its one-line box, and the band grows by as much; after it they
// are back where the fill put them. The band's own events run first.
void PodTekstem(k7::report::Band& pasek, k7::report::TextElement& tekst,
                std::vector<k7::report::Element*> wiersze);
// A value that must not cover the text left of it: starts no further left than that text's end plus
// odstep, and wraps in what is left of the band when it is still too long for one line.
void ZaTekstem(k7::report::Label& wartosc, const k7::report::TextElement& lewy, int odstep);
// A text in a fixed box (wrapped, never growing, as on a bank slip or in an envelope's window): its font
// steps down from pt to minPt until every line fits the box's height. False when even minPt does not.
bool Zmiesc(k7::report::TextElement& tekst, int pt, int minPt);
// A rule drawn with characters (dots to sign on, dashes across a receipt): up to ile of znak, as many as
// the label's width holds.
void Kreska(k7::report::Label& e, QChar znak, int ile);
// A block's heading: a grey bar 23 high and its caption (11 points, bold) 8 in and 2 down.
void PasekNaglowka(k7::report::Shape& pasek, k7::report::Label& napis, const QString& tekst, int left,
                   int top, int width);
// A frame or rule.
void Ksztalt(k7::report::Shape& s, k7::report::Shape::Type typ, int left, int top, int width, int height);

// The line columns of the VAT-style forms with the working lines' fields they print; the forms name
// their line texts alike.
template <class Forma> std::array<std::pair<k7::report::DBText*, const char*>, 12> KolumnyVat(Forma& f)
{
    return {{{&f.QRDBText12, "Lp"},
             {&f.QRDBText5, "Nazwa"},
             {&f.QRDBText14, "PKWiU"},
             {&f.QRDBText7, "Ilosc"},
             {&f.QRDBText6, "Jm"},
             {&f.QRDBText10, "RabatPr"},
             {&f.QRDBText13, "Netto_jedn"},
             {&f.QRDBText8, "Netto"},
             {&f.QRDBText9, "VAT"},
             {&f.QRDBText11, "Symbol"},
             {&f.QRDBText18, "Kwotavat"},
             {&f.QRDBText19, "Brutto"}}};
}

// The line columns bound to their fields.
template <class Forma> void PolaPozycjiVat(Forma& f)
{
    for (const auto& [tekst, pole] : KolumnyVat(f))
        tekst->setDataField(QString::fromLatin1(pole));
}

// The line band and its columns on the rows of a document held in memory; the name column on.
template <class Forma> void WierszePozycjiVat(Forma& f, k7::report::MemoryRows& pozycje)
{
    f.sb1.setRows(&pozycje);
    f.QRDBText5.setEnabled(true);
    for (const auto& kolumna : KolumnyVat(f))
        kolumna.first->setRows(&pozycje);
}

// The line band of the VAT-style forms under its group header: the columns laid out and bound. The
// discount's value column starts at rabatLeft (its "%" follows at 374).
template <class Forma> void KolumnyPozycjiVat(Forma& f, int rabatLeft, int rabatWidth)
{
    f.sb1.setHeight(20);
    f.sb1.setHeaderBand(&f.QRGroup1);
    const auto kolumna = [](k7::report::TextElement& d, int left, int width, Qt::Alignment a,
                            bool rosnie = true) { Pole(d, left, 0, width, 8, a, false, Calibri, rosnie); };
    kolumna(f.QRDBText12, 0, 25, Qt::AlignLeft);
    kolumna(f.QRDBText5, 24, 182, Qt::AlignLeft);
    kolumna(f.QRDBText14, 207, 52, Qt::AlignHCenter);
    kolumna(f.QRDBText7, 260, 45, Qt::AlignHCenter);
    kolumna(f.QRDBText6, 305, 45, Qt::AlignHCenter);
    kolumna(f.QRDBText10, rabatLeft, rabatWidth, Qt::AlignRight, false);
    kolumna(f.QRRabat2, 374, 17, Qt::AlignLeft, false);
    f.QRRabat2.setCaption(QStringLiteral("%"));
    kolumna(f.QRDBText13, 392, 66, Qt::AlignRight);
    kolumna(f.QRDBText8, 460, 74, Qt::AlignRight);
    kolumna(f.QRDBText9, 546, 24, Qt::AlignRight);
    kolumna(f.QRDBText11, 570, 17, Qt::AlignLeft, false);
    kolumna(f.QRDBText18, 580, 63, Qt::AlignRight);
    kolumna(f.QRDBText19, 644, 72, Qt::AlignRight);
    PolaPozycjiVat(f);
}

// The line columns of the VAT-style forms placed for the discount columns (shown with zRabatem): the
// headings of the measure, quantity and PKWiU, and the values under them.
template <class Forma> void KolumnyRabatu(Forma& f, bool zRabatem)
{
    f.kolumny_rabatu = zRabatem;
    f.QRLabel13.setLeft(f.S(zRabatem ? 313 : 351));
    f.QRLabel12.setLeft(f.S(zRabatem ? 271 : 309));
    f.QRLabel26.setLeft(f.S(zRabatem ? 217 : 257));
    for (k7::report::Element* e :
         std::initializer_list<k7::report::Element*>{&f.QRRabat1, &f.QRRabat2, &f.QRDBText10})
        e->setEnabled(zRabatem);
    f.QRDBText6.setLeft(f.QRLabel13.left() - f.S(8));
    f.QRDBText7.setLeft(f.QRLabel12.left() - f.S(11));
    f.QRDBText14.setLeft(f.QRLabel26.left() - f.S(10));
}

// The PKWiU column of the VAT-style forms (its heading naglowek and QRDBText14) when a line names one;
// without it the name column takes its room, narrower beside the discount columns.
template <class Forma> void KolumnaPKWiU(Forma& f, k7::report::Label& naglowek, bool jest)
{
    naglowek.setEnabled(jest);
    f.QRDBText14.setEnabled(jest);
    f.QRDBText5.setWidth(f.S(jest ? (f.kolumny_rabatu ? 182 : 220) : (f.kolumny_rabatu ? 230 : 268)));
}

// The order reference's band of the VAT-style forms under the amount-due band, wysokosc high, its
// caption and reference on one line at gora.
template <class Forma> void UlozZamowienie(Forma& f, int wysokosc, int gora)
{
    f.ZamowienieBand.setParentBand(&f.QRBand5);
    f.ZamowienieBand.setHeight(wysokosc);
    Etykieta(f.QRLabel34, QStringLiteral("Zamówienie:"), 8, gora, 8, false, false, Calibri);
    Pole(f.QRLabel57, 75, gora, 633, 8, Qt::AlignLeft, false, Calibri, true);
}

// The order reference of the VAT-style forms: its band wysokosc high (design pixels) with
// "Zamówienie: " and the reference, or off.
template <class Forma> void Zamowienie(Forma& f, const StanDokumentu& s, int wysokosc)
{
    const bool jest = !s.zamowienie.isEmpty();
    f.QRLabel34.setCaption(jest ? QStringLiteral("Zamówienie: ") : QString());
    f.QRLabel57.setCaption(s.zamowienie);
    f.ZamowienieBand.setEnabled(jest);
    f.ZamowienieBand.setHeight(jest ? f.S(wysokosc) : 0);
}

// The net, VAT and gross totals converted to złoty at the document's rate ("450,00 zł").
QStringList KwotyPoPrzeliczeniu(const StanDokumentu& s, const UstawieniaWydruku& u);
// Whether the document's rate prints: asked for and the currency not złoty.
bool DrukujKurs(const StanDokumentu& s);
// Whether the document is in a currency other than złoty.
bool WalutaObca(const StanDokumentu& s);
// The rate line: "4,3215 zł/1 EUR", followed by " z dnia " and the date of the rate table when the rate
// came from one.
QString LiniaKursu(const StanDokumentu& s);

// The totals of the VAT-style forms, the rate line and the totals converted to złoty: their band on for
// a document not in złoty, the rate and the converted totals printed when kurs says so. A kind that
// states VAT (podatek) in a foreign currency always states it in złoty too, with the rate and its table's
// date: the law asks for it whatever the print option; the option still decides the net and gross.
template <class Forma>
void SumyIKurs(Forma& f, const StanDokumentu& s, const UstawieniaWydruku& u, bool kurs, bool podatek)
{
    f.QRLabel8.setCaption(s.netto);
    f.QRLabel9.setCaption(s.vat);
    f.QRLabel10.setCaption(s.brutto);
    f.ChildBand3.setEnabled(s.waluta != QStringLiteral("zł"));
    f.QRLabel53.setCaption(LiniaKursu(s));
    const bool vatWZlotych = kurs || (podatek && WalutaObca(s));
    for (k7::report::Element* e : std::initializer_list<k7::report::Element*>{&f.aktualnyKurs, &f.QRLabel53,
                                                                              &f.QRLabel66, &f.VATzKursem})
        e->setEnabled(vatWZlotych);
    f.nettozKursem.setEnabled(kurs);
    f.qrlblBruttoZkursem.setEnabled(kurs);
    const QStringList zl = KwotyPoPrzeliczeniu(s, u);
    f.nettozKursem.setCaption(zl.at(0));
    f.VATzKursem.setCaption(zl.at(1));
    f.qrlblBruttoZkursem.setCaption(zl.at(2));
}

// The per-rate table of the VAT-style forms: a rule band (qrchldbndPodsumowanie, its rule kreska), one row
// of wysokoscWiersza per rate (sb2: net, rate and its "%", VAT, gross; "W tym:" and the agreed-prices note
// in the first row's left part), closed by the totals band (QRBand4); the rows kept on one page with it.
template <class Forma> void TabelaStawek(Forma& f, k7::report::Shape& kreska, int wysokoscWiersza)
{
    f.qrchldbndPodsumowanie.setHeight(10);
    Ksztalt(kreska, k7::report::Shape::Type::HorizontalLine, 472, 3, 246, 4);
    f.sb2.setHeight(wysokoscWiersza);
    f.sb2.setHeaderBand(&f.qrchldbndPodsumowanie);
    f.sb2.setFooterBand(&f.QRBand4);
    f.sb2.setKeepRowsTogether(true);
    Etykieta(f.TypLiczenia, QString(), 8, 2, 8, true, false, Calibri);
    f.TypLiczenia.setFontUnderline(true);
    Pole(f.QRLabel4, 350, 2, 105, 8, Qt::AlignRight);
    f.QRLabel4.setFontItalic(true);
    f.QRLabel4.setCaption(QStringLiteral("W tym:"));
    const std::tuple<k7::report::DBText*, int, int, Qt::Alignment, const char*> kolumny[] = {
        {&f.QRDBText1, 460, 74, Qt::AlignRight, "NETTO"},
        {&f.QRDBText2, 546, 24, Qt::AlignRight, "VAT"},
        {&f.QRDBText15, 570, 17, Qt::AlignLeft, "Symbol"},
        {&f.QRDBText3, 580, 63, Qt::AlignRight, "KWOTAVAT"},
        {&f.QRDBText4, 644, 72, Qt::AlignRight, "Brutto"}};
    for (const auto& [tekst, left, width, a, pole] : kolumny) {
        Pole(*tekst, left, 2, width, 8, a);
        tekst->setDataField(QString::fromLatin1(pole));
    }
}

// The note over the per-rate table when the prices typed were the agreed gross ones; else none.
QString NotaCenUmownych(const StanDokumentu& s, const UstawieniaWydruku& u);

// The per-rate table's rows: those of a document held in memory.
template <class Forma> void WierszeTabeliStawek(Forma& f, k7::report::MemoryRows& stawki)
{
    f.sb2.setRows(&stawki);
    for (k7::report::DBText* t : {&f.QRDBText1, &f.QRDBText2, &f.QRDBText15, &f.QRDBText3, &f.QRDBText4})
        t->setRows(&stawki);
}

// The page heading of the sales forms: the letterhead's blank top, the issuer's stamp box by the header
// style, the title block, and the row of dates (issue, sale, place, payment form and term) with their
// captions.

// The letterhead paper's top margin, left blank on every page by the page header band.
void PapierFirmowy(k7::report::Band& pasek, const UstawieniaWydruku& u);
// The stamp box at the title band's right edge in the mirrored style, else at its left; its caption
// 10 design pixels inside it.
void Pieczec(k7::report::Shape& ramka, k7::report::Label& napis, const k7::report::Band& tytul,
             bool lustrzany, float skala);
// The row of dates: its captions, or its values (bold, the payment form wrapping in its column).
struct WierszDat
{
    k7::report::Label& wystawienie;
    k7::report::Label& sprzedaz;
    k7::report::Label& miejsce;
    k7::report::Label& forma;
    k7::report::Label& termin;
};
// The captions at the row's top.
void UlozNapisyDat(const WierszDat& napisy);
// The captions at the row's top and the values under them at gora; the issue date's value starts at
// lewyDaty.
void UlozWierszDat(const WierszDat& napisy, const WierszDat& wartosci, int gora, int lewyDaty = 0);

// The title block of the title band: the document's kind over a rule, the "pro-forma" caption under the
// rule on the forms that have one, the number after its caption ("nr") and the copy caption ("Oryginał"
// in the design; the dispatcher writes it).
struct BlokTytulu
{
    k7::report::Label& tytul;
    k7::report::Shape& kreska;
    k7::report::Label* proforma; // null on a form without it
    k7::report::Label& nr;
    k7::report::Label& numer;
    k7::report::Label& kopia;
};
// The block's design in the standard header style, in design pixels; the title and the number bold.
struct MiejscaTytulu
{
    struct Napis
    {
        QString tekst;
        int lewy, gora, pt;
    };
    struct Kreska
    {
        int lewy, gora, szerokosc;
    };
    Napis tytul; // the pro forma and copy captions stand at its left too
    Kreska kreska;
    int proformaGora;
    Napis nr; // the number on its line, in its type
    int numerLewy;
    int kopiaGora;
    // The copy caption as designed; the dispatcher writes the printed one.
    QString kopia = QStringLiteral("Oryginał");
    int ptKopii = 11;
};
// The design: the pro forma caption off until a fill asks for it.
void UlozTytul(const BlokTytulu& b, const MiejscaTytulu& m);
// The block by the header style: at the band's left edge in the mirrored style, at the design lefts
// (scaled) otherwise; the number then follows "nr" as wide as it is now. The fonts a form changes by the
// style are its own (CzcionkiTytulu), before or after this as its layout has it.
void PolozTytul(const BlokTytulu& b, const MiejscaTytulu& m, bool lustrzany, float skala);
// The sizes of "nr" with the number, and of the copy caption.
void CzcionkiTytulu(const BlokTytulu& b, int ptNumeru, int ptKopii);
// The document's number; on a form with a pro forma caption its line stands under that caption (80)
// for a pro forma, else where the caption would be (70). Whether the caption prints is the form's.
void WypelnijTytul(const BlokTytulu& b, const StanDokumentu& s, float skala);
// The rule as wide as the title as it prints.
void KreskaPodTytulem(const BlokTytulu& b);

// The page footer as the fill lowers it: 30 high, the program's note (when the options ask for it) at
// 10 and the page label beside it (at its design top it printed in the margin).
void StopkaStrony(k7::report::Band& stopka, k7::report::Label& info, k7::report::Label& strona,
                  const UstawieniaWydruku& u, float skala);

// The payment term as printed: its text when the options ask for it in words or it names no day ("Inne"
// never does), else its date in the form's format.
QString TerminPlatnosci(const StanDokumentu& s, const UstawieniaWydruku& u, QString (*data)(const QDate&));
// A month of sale: its name and year.
QString MiesiacSprzedazy(const QDate& d);

// The document's currency as printed after amounts: "zł" for PLN.
QString EtykietaWaluty(const QString& kod);
// Every date a document prints, in one form: 05.03.2024.
QString DataWydruku(const QDate& d);
// The amount due: in the system's currency format for złoty, else the number and the document's currency.
QString KwotaDoZaplaty(double kwota, const QString& waluta);
// A fixed-point amount with two decimals, no thousands groups (12345,67): every amount a document prints
// in its tables and sums.
QString Kwota2(double kwota);
// The display format of a data set's amount field printed as Kwota2 prints it.
QString FormatKwoty2();
// The line font size: the combo's text, 8 when it is not a whole number.
int RozmiarCzcionki(const QString& tekst);

// A field of the data set's current row as text.
QString Pole(const k7::db::DataSet& ds, const char* nazwa);
// The name a party goes by: its firm, else the person's name of a card without one (common/NazwaStrony).
QString NazwaStrony(const k7::db::DataSet& strona);

// The two bank-account blocks under the parties, each centred in its half (the seller's, then the
// buyer's): the heading (bold), the bank, and the account growing with its lines (bold for the seller).
struct KontoStrony
{
    k7::report::Label& naglowek;
    k7::report::Label& bank;
    k7::report::TextElement& konto;
};
void UlozKonta(const KontoStrony& sprzedawca, const KontoStrony& nabywca);

// Line builders of the party blocks: parts joined with " • " where both sides are there.
extern const QString Kropka;
void Dopisz(QString& linia, const QString& przedrostek, const QString& wartosc);
// The identity line ("NIP: ", "REGON: ", and "PESEL: " where pesel places it) and the phone line
// ("tel. ", "fax: ") of a party block from its row, each added only when it holds a part.
enum class Pesel { Bez, PoNip, PoRegon };
void NumeryITelefony(QStringList& linie, const k7::db::DataSet& strona, Pesel pesel = Pesel::Bez);
// The address line of a party block: the street, the postal code after a comma, the town after a blank
// and, zKrajem, the country after a comma; a comma only after a part already there.
QString AdresStrony(const k7::db::DataSet& strona, bool zKrajem);
// An address part: nothing when it is empty, its separator only after what the line already holds.
void Dolacz(QString& linia, const QString& separator, const QString& czesc);
void Dodaj(QStringList& linie, const QString& linia);
// A line of the prefix and the value, only when the value is there.
void Dodaj(QStringList& linie, const QString& przedrostek, const QString& wartosc);

// The closing text in its frame: switches the band, frame and label by the text and gives the frame and
// label the heights wysokoscRamki and wysokoscTekstu (design values, scaled by skala), the label centred
// in the frame. The frame stands at the design top gora; the band is the frame's height plus zapas.
void TekstZamykajacy(k7::report::Band& pasek, k7::report::Shape& ramka, k7::report::Label& etykieta,
                     const QString& tekst, int wysokoscRamki, int wysokoscTekstu, float skala, int gora,
                     int zapas);
// The same with the heights from a tier table: a row applies from its length on (tiers longest first,
// the last from 1).
struct Prog
{
    int od, ramka, tekst;
};
void TekstZamykajacy(k7::report::Band& pasek, k7::report::Shape& ramka, k7::report::Label& etykieta,
                     const QString& tekst, std::initializer_list<Prog> progi, float skala, int gora,
                     int zapas);

// An amount as typed, with two decimals and thousands groups; an empty text gives nothing. A text that
// is no number raises the conversion error.
QString KwotaWpisana(const QString& tekst);

// A frame drawn one pixel around an element.
void Obrysuj(k7::report::Shape& ramka, const k7::report::Element& e);

// The signature block's layout on the VAT-style forms, in the band qrchldbndPodpisy under nad: the
// issuer's side at the left (the signature picture, a line of kropki dots, the name, the caption) and
// the receiver's at the right (its dotted line, name and caption); the names in pt points, bold as asked.
template <class Forma>
void UlozPodpisy(Forma& f, k7::report::Band& nad, int kropki, int pt, bool wystawcaBold, bool odbiorcaBold)
{
    f.qrchldbndPodpisy.setParentBand(&nad);
    f.qrchldbndPodpisy.setHeight(123);
    f.IMG_podpis.setGeometry(40, 23, 193, 63);
    f.IMG_podpis.setStretch(true);
    f.IMG_podpis.setDataField(QStringLiteral("LOGO"));
    Pole(f.QRLabel45, 40, 54, 193, 8, Qt::AlignHCenter, false, Calibri);
    f.QRLabel45.setCaption(QString(kropki, QLatin1Char('.')));
    Pole(f.QRLabel49, 40, 74, 193, pt, Qt::AlignHCenter, wystawcaBold, Tahoma);
    Pole(f.QRLabel44, 40, 94, 193, 7, Qt::AlignHCenter, false, Tahoma, true);
    Pole(f.QRLabel48, 500, 54, 190, 8, Qt::AlignHCenter, false, Calibri);
    Pole(f.QRLabel50, 500, 74, 190, pt, Qt::AlignHCenter, odbiorcaBold, Tahoma);
    Pole(f.QRLabel47, 500, 94, 190, 7, Qt::AlignHCenter, false, Tahoma, true);
}

// The signature block of the VAT-style forms: the receiver's caption (odbiorca) over a dotted line, both
// left out with the name (QRLabel50) when the document omits the receiver; the stored signature
// picture over the issuer's line when the options ask for it.
void ObrazPodpisu(k7::report::DBImage& obraz, bool podpis, TForm_Engine_FireBird& e);
template <class Forma>
void Podpisy(Forma& f, const StanDokumentu& s, const UstawieniaWydruku& u, TForm_Engine_FireBird& e,
             const QString& odbiorca = QStringLiteral("Osoba upoważniona do odbioru faktury"))
{
    f.QRLabel47.setCaption(s.pominNazwisko ? QString() : odbiorca);
    f.QRLabel48.setCaption(s.pominNazwisko ? QString() : QString(63, QLatin1Char('.')));
    if (s.pominNazwisko)
        f.QRLabel50.setCaption(QString());
    ObrazPodpisu(f.IMG_podpis, u.podpis, e);
}

// The remarks as text, by the same option: the payment term, the document's remarks or the standing
// remark; none when there is nothing to print.
QStringList TekstUwag(const StanDokumentu& s, const UstawieniaWydruku& u);

// The amount-due band's rows of the VAT-style forms (QRBand5): "Do zapłaty:" with the amount, "Słownie:"
// with the amount in words, "Wpłacono:" and "Pozostało:" with theirs; at the right the remarks box (its
// frame, its picture off, its text).
template <class Forma> void UlozDoZaplaty(Forma& f)
{
    Etykieta(f.QRLabel19, QStringLiteral("Do zapłaty:"), 8, 6, 8, false, false, Calibri);
    Etykieta(f.QRLabel20, QString(), 75, 2, 12, true, false, Calibri);
    Etykieta(f.QRLabel21, QStringLiteral("Słownie:"), 8, 30, 8, false, false, Calibri);
    Pole(f.QRLabel22, 75, 29, 390, 9, Qt::AlignLeft, true, Calibri, true);
    Etykieta(f.QRLWp, QStringLiteral("Wpłacono:"), 8, 54, 8, false, false, Calibri);
    Etykieta(f.QRLwplacono, QString(), 75, 53, 9, true, false, Calibri);
    Etykieta(f.QRLpoz, QStringLiteral("Pozostało:"), 8, 76, 8, false, false, Calibri);
    Etykieta(f.QRLpozostalo, QString(), 75, 75, 9, true, false, Calibri);
    Ksztalt(f.QRShape3, k7::report::Shape::Type::Rectangle, 472, 0, 249, 90);
    f.qrdbimgObrazUwagi.setGeometry(473, 1, 247, 88);
    f.qrdbimgObrazUwagi.setStretch(true);
    f.qrdbimgObrazUwagi.setEnabled(false);
    Pole(f.QRLabel54, 480, 2, 233, 8, Qt::AlignLeft, false, Tahoma);
    f.QRLabel54.setWordWrap(true);
    f.QRLabel54.setHeight(87);
}

// The remarks box of the VAT-style forms by the "Uwagi na fakturze" option: the stored picture
// (qrdbimgObrazUwagi) at the right of QRBand5 framed by QRShape3, else the remarks' text (QRLabel54) in
// the frame's design place, else nothing; what it shows. The band's height is the form's.
enum class Uwagi { Brak, Obraz, Tekst };
template <class Forma>
Uwagi UwagiVat(Forma& f, const StanDokumentu& s, const UstawieniaWydruku& u, TForm_Engine_FireBird& e,
               const QString& origin)
{
    if (f.ObrazUwag(u.uwagiNaFakturze, f.qrdbimgObrazUwagi, f.QRBand5.width(), e, origin)) {
        f.QRLabel54.setEnabled(false);
        Obrysuj(f.QRShape3, f.qrdbimgObrazUwagi);
        f.QRShape3.setEnabled(true);
        return Uwagi::Obraz;
    }
    const QStringList linie = TekstUwag(s, u);
    f.qrdbimgObrazUwagi.setEnabled(false);
    f.QRLabel54.setEnabled(!linie.isEmpty());
    f.QRShape3.setEnabled(!linie.isEmpty());
    if (linie.isEmpty()) {
        f.QRLabel54.lines().clear();
        return Uwagi::Brak;
    }
    f.QRLabel54.setLines(linie);
    f.QRShape3.setGeometry(f.S(472), 0, f.S(249), f.S(90));
    return Uwagi::Tekst;
}

} // namespace wydruk
