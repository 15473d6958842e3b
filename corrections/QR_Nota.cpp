/*
 * Lays out and fills the printout of a corrective note: a title block, the invoice it concerns
 * with both parties, the text before and after, and the signature lines. Construction fixes the
 * positions, static captions and field names. Wczytaj then attaches datasets to those fields,
 * shifts the title block for letterhead paper and writes the parties' details into captions. It
 * has to run before printing, because the constructor leaves the data fields without a dataset.
 * When a report starts, the before-print handler sets its title from the captions current at that
 * moment.
 */
#include "corrections/QR_Nota.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "printouts/ElementyWydruku.h"

namespace {

// Serves as the signature line for both signatories.
const QString Kropki = QString(70, QLatin1Char('.'));

using wydruk::Etykieta;

// A text of fixed width in the form's Tahoma: one line cut to it, or word-wrapped and growing downwards.
void pole(k7::report::TextElement& e, int left, int top, int width, int pt, bool bold = false,
          bool rosnie = false, Qt::Alignment a = Qt::AlignLeft)
{
    wydruk::Pole(e, left, top, width, pt, a, bold, wydruk::Tahoma, rosnie);
}

// Designed tops of the title block on plain paper; letterhead paper moves them 100 lower.
struct Wysokosc
{
    k7::report::Element* element;
    // Absolute position from the layout, not an offset from where the element stands now, so
    // repeated fills don't add up.
    int gora;
};

} // namespace

// The base class is constructed before these members, so it is handed objects whose own
// constructors have not run yet. The handler captures this, which ties the report's callback to
// this object's address.
TQR_Nota::TQR_Nota() : TRamkaWydruku(QuickRep1, &QRLabel2, nullptr, &ORYGINAL)
{
    Uklad();
    SprawdzA4(QuickRep1.page());
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool& drukuj) { QuickRep1BeforePrint(drukuj); });
}

void TQR_Nota::Uklad()
{
    // The layout below is designed to a right edge of 718: the note number ends at 504 + 214, the
    // buyer's column at 408 + 310, and the grey bars span 0 to 718. Wider margins would call for
    // new positions.
    QuickRep1.page().setMargins(100, 100, 100, 100);
    QFont bazowa(wydruk::Tahoma, 10);
    // No ligatures: the texts stay searchable and copyable in the PDF.
    bazowa.setStyleStrategy(QFont::PreferNoShaping);
    QuickRep1.setFont(bazowa);
    QuickRep1.setLastPageFooter(true);

    // Title: stamp box on the left, the note's title block on the right.
    QRBand1.setHeight(147);
    wydruk::Ksztalt(PieczRamka, k7::report::Shape::Type::Rectangle, 8, 24, 249, 113);
    Etykieta(PieczLabel, QStringLiteral("Pieczęć wystawcy"), 32, 29, 8);
    Etykieta(QRLabel2, QStringLiteral("Nota korygująca"), 480, 24, 14, true);
    Etykieta(QRLabel1, QStringLiteral("Nr"), 480, 56, 12, true);
    pole(QRDBText1, 504, 56, 214, 12, true);
    QRDBText1.setDataField(QStringLiteral("NR_NOTY"));
    Etykieta(ORYGINAL, QStringLiteral("ORYGINAŁ"), 480, 80, 11, true);
    Etykieta(QRLabel3, QStringLiteral("Data wystawienia"), 480, 104, 8);
    pole(QRDBText2, 480, 120, 200, 9, true);
    // The same field name is used for the invoice's date in QRDBText4; the dataset attached in
    // Wczytaj tells the two apart.
    QRDBText2.setDataField(QStringLiteral("DATA_WYST"));

    // The invoice the note corrects, then the two parties.
    ChildBand4.setParentBand(&QRBand1);
    // The child bands form a chain, title, ChildBand4, ChildBand1, ChildBand2, which sets their
    // order on the page.
    ChildBand4.setHeight(248);
    Etykieta(QRLabel4, QStringLiteral("Dane faktury :"), 0, 6, 10, true);
    Etykieta(QRLabel5, QStringLiteral("Numer"), 0, 30, 8);
    pole(QRDBText3, 0, 44, 190, 9, true, true);
    // A long invoice number wraps within 190 and grows downwards, so it stays clear of the date
    // column at 200.
    QRDBText3.setDataField(QStringLiteral("NR_FAKTURY"));
    Etykieta(QRLabel6, QStringLiteral("Data wystawienia"), 200, 30, 8);
    pole(QRDBText4, 200, 44, 150, 9, true);
    QRDBText4.setDataField(QStringLiteral("DATA_WYST"));
    Etykieta(QRLabel7, QStringLiteral("Miejsce wystawienia"), 360, 30, 8);
    pole(QRDBText5, 360, 44, 190, 9, true);
    QRDBText5.setDataField(QStringLiteral("MIEJSCE_WYST"));
    Etykieta(QRLabel8, QStringLiteral("Data sprzedaży"), 560, 30, 8);
    pole(QRDBText6, 560, 44, 150, 9, true);
    QRDBText6.setDataField(QStringLiteral("DATA_SP"));
    wydruk::PasekNaglowka(QRShape1, QRLabel9, QStringLiteral("Sprzedawca"), 0, 76, 312);
    wydruk::PasekNaglowka(QRShape2, QRLabel10, QStringLiteral("Nabywca"), 408, 76, 310);
    pole(QRMemo1, 2, 104, 310, 8, false, true);
    pole(QRMemo2, 408, 104, 310, 8, false, true);
    pole(QRLabel13, 2, 196, 310, 8, true);
    pole(QRLabel14, 2, 212, 310, 8);
    pole(QRLabel15, 2, 228, 310, 8);
    pole(QRLabel16, 408, 196, 310, 8, true);
    pole(QRLabel17, 408, 212, 310, 8);
    pole(QRLabel18, 408, 228, 310, 8);

    // The two texts under their grey bars.
    ChildBand1.setParentBand(&ChildBand4);
    ChildBand1.setHeight(180);
    wydruk::PasekNaglowka(QRShape3, QRLabel11, QStringLiteral("Treść korygowana"), 0, 14, 718);
    pole(QRDBText7, 10, 44, 697, 10, false, true);
    QRDBText7.setDataField(QStringLiteral("TRESCPRZED"));
    ChildBand2.setParentBand(&ChildBand1);
    ChildBand2.setHeight(180);
    wydruk::PasekNaglowka(QRShape4, QRLabel12, QStringLiteral("Treść prawidłowa"), 0, 14, 718);
    pole(QRDBText8, 10, 44, 697, 10, false, true);
    QRDBText8.setDataField(QStringLiteral("TRESCPO"));

    // Signatures.
    QRBand4.setHeight(129);
    pole(QRLabel19, 16, 60, 270, 8, false, false, Qt::AlignHCenter);
    QRLabel19.setCaption(Kropki);
    pole(QRLabel20, 432, 60, 270, 8, false, false, Qt::AlignHCenter);
    QRLabel20.setCaption(Kropki);
    pole(QRLabel21, 0, 78, 302, 7, false, true, Qt::AlignHCenter);
    QRLabel21.setCaption(QStringLiteral("Osoba upoważniona do wystawienia noty korygującej"));
    pole(QRLabel22, 416, 78, 302, 7, false, true, Qt::AlignHCenter);
    QRLabel22.setCaption(QStringLiteral("Osoba upoważniona do otrzymania noty korygującej"));
}

// Built from the live captions, so a changed copy caption also changes the title. With the
// captions from the layout it gives "Nota korygująca ORYGINAŁ".
QString TQR_Nota::TytulRaportu() const
{
    return QRLabel2.caption() + QLatin1Char(' ') + ORYGINAL.caption();
}

// The flag that decides whether to print is left as it came.
void TQR_Nota::QuickRep1BeforePrint(bool&)
{
    UstawTytul();
}

// A null nota selects the engine's own Faktury_Noty. The invoice fields use e.Faktury in either
// case. The datasets are attached by pointer, so they must still exist when the report prints.
void TQR_Nota::Wczytaj(TForm_Engine_FireBird& e, bool papierFirmowy, k7::db::DataSet* nota)
{
    for (k7::report::DBText* d :
         std::initializer_list<k7::report::DBText*>{&QRDBText1, &QRDBText2, &QRDBText7, &QRDBText8})
        d->setDataSet(nota ? nota : e.Faktury_Noty);
    for (k7::report::DBText* d :
         std::initializer_list<k7::report::DBText*>{&QRDBText3, &QRDBText4, &QRDBText5, &QRDBText6})
        d->setDataSet(e.Faktury);

    // 1. Letterhead: the title band grows by 100 and its contents move down by as much.
    const int przesun = papierFirmowy ? 100 : 0;
    // Computed from the designed height, so the same object can switch paper between fills: 247
    // with letterhead, back to 147 without. The tops listed below repeat those in Uklad and must
    // be changed together with them.
    QRBand1.setHeight(147 + przesun);
    for (const Wysokosc& w : {Wysokosc{&PieczRamka, 24}, Wysokosc{&PieczLabel, 29}, Wysokosc{&QRLabel2, 24},
                              Wysokosc{&QRLabel1, 56}, Wysokosc{&QRDBText1, 56}, Wysokosc{&ORYGINAL, 80},
                              Wysokosc{&QRLabel3, 104}, Wysokosc{&QRDBText2, 120}})
        w.element->setTop(w.gora + przesun);

    // 2-3. The parties and their accounts; no bank name, no account lines.
    const auto strona = [](k7::db::Table& t, k7::report::Memo& blok, L& naglowek, L& bank, L& konto) {
        // Reads the table's current row, so seller and buyer must be positioned before the fill.
        // The field is dereferenced unchecked, so the columns named here have to exist.
        const auto pole = [&t](const char* n) { return t.fieldByName(QLatin1String(n))->asString(); };
        blok.setLines(NaglowekFirmy(t));
        if (pole("BANK").isEmpty()) {
            // Blanking the captions removes the account of a party from an earlier fill.
            naglowek.setCaption(QString());
            bank.setCaption(QString());
            konto.setCaption(QString());
            return;
        }
        naglowek.setCaption(QStringLiteral("Nr rachunku bankowego"));
        bank.setCaption(pole("BANK"));
        // The three parts are joined without separators: "12", "3456" and "7890" print as
        // "1234567890".
        konto.setCaption(pole("NR_RKU1") + pole("NR_RKU2") + pole("NR_RKU3"));
    };
    strona(*e.Sprzedawcy, QRMemo1, QRLabel13, QRLabel14, QRLabel15);
    strona(*e.Kontrahenci, QRMemo2, QRLabel16, QRLabel17, QRLabel18);
}
