#include "printouts/QR_Faktura_Expo.h"

#include "printouts/DrukarkaWydruku.h"
#include "printouts/PlikPdf.h"
#include "printouts/UkladWydruku.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Dokument.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "platform/widgets/MessageService.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

using namespace wydruk;

namespace {

// A party's identity and phone lines, each only when its value is there.
void NumeryStrony(QStringList& linie, const k7::db::DataSet& strona)
{
    Dodaj(linie, QStringLiteral("NIP: "), Pole(strona, "NIP"));
    Dodaj(linie, QStringLiteral("TEL: "), Pole(strona, "TELEFON"));
    Dodaj(linie, QStringLiteral("FAX: "), Pole(strona, "FAKS"));
}

} // namespace

TQR_Faktura_Expo::TQR_Faktura_Expo() : TRamkaWydruku(QuickRep1, &QRLabel1, &QRLabel42, nullptr)
{
    Uklad();
    SprawdzA4(QuickRep1.page());
}

TQR_Faktura_Expo::~TQR_Faktura_Expo() = default;

// The design of the form: A4, 12.7 mm left and bottom margins, 10 mm top and right, Tahoma.
void TQR_Faktura_Expo::Uklad()
{
    QuickRep1.page().setMargins(127, 100, 100, 127);
    QFont bazowa(Tahoma, 8);
    bazowa.setStyleStrategy(QFont::PreferNoShaping);
    QuickRep1.setFont(bazowa);
    QuickRep1.setFirstPageHeader(true);

    QRRodzajPapieru.setHeight(19);
    QRRodzajPapieru.setEnabled(false);

    // Title, dates, parties and the bank block (sizes in points from the design's pixel heights).
    QRBand3.setHeight(392);
    QRBand3.frame().bottom = true;
    Etykieta(QRLabel1, QStringLiteral("INVOICE"), 0, 0, 18, true);
    Etykieta(QRLabel42, QString(), 0, 34, 14);
    Ksztalt(QRShape1, k7::report::Shape::Type::HorizontalLine, 0, 64, 708, 2);
    const int lewe[] = {0, 180, 368, 564};
    const char* polskie[] = {"Data wystawienia", "Miejsce wystawienia", "Forma płatności",
                             "Termin płatności"};
    const char* angielskie[] = {"date", "place", "payment by", "payment date"};
    L* naglowki[] = {&QRLabel2, &QRLabel3, &QRLabel4, &QRLabel5};
    L* podpisy[] = {&QRLabel6, &QRLabel7, &QRLabel8, &QRLabel9};
    for (int i = 0; i < 4; ++i) {
        Etykieta(*naglowki[i], QString::fromUtf8(polskie[i]), lewe[i], 74, 8);
        Etykieta(*podpisy[i], QString::fromUtf8(angielskie[i]), lewe[i], 87, 8, false, true);
    }
    Etykieta(QRLabel32, QString(), 0, 104, 8, true);
    Etykieta(QRLabel37, QString(), 180, 104, 8, true);
    Pole(QRLabel39, 368, 104, 185, 8, Qt::AlignLeft, true, Tahoma, true);
    Etykieta(QRLabel41, QString(), 564, 104, 8, true);

    const auto blok = [](Sh& ramka, L& naglowek, L& polski, M& memo, int left, int top, const char* tytul,
                         const char* termin, int lewyTerminu) {
        ramka.setGeometry(left, top, 310, 24);
        ramka.setBrushColor(QColor(235, 235, 235));
        Etykieta(naglowek, QString::fromUtf8(tytul), left + 8, top + 2, 11, true, true);
        Etykieta(polski, QString::fromUtf8(termin), left + lewyTerminu, top + 2, 11, false, true);
        Pole(memo, left + 2, top + 28, 308, 8, Qt::AlignLeft, false, Tahoma, false);
        memo.setWordWrap(true);
        memo.setHeight(80);
    };
    blok(QRShape2, QRLabel10, QRLabel11, QRMemo1, 0, 140, "Vendor", "(Sprzedawca)", 72);
    blok(QRShape3, QRLabel12, QRLabel13, QRMemo2, 398, 140, "Consignee", "(Odbiorca)", 100);
    blok(QRShape4, QRLabel14, QRLabel15, QRMemo3, 398, 262, "Purchaser", "(Nabywca)", 98);
    Pole(QRLabel43, 0, 262, 310, 8, Qt::AlignHCenter, true, Tahoma);
    QRLabel43.setCaption(QStringLiteral("Nr rachunku bankowego (Bank account)"));
    Pole(QRLabel44, 0, 278, 310, 8, Qt::AlignHCenter, false, Tahoma);
    Pole(QRMemo4, 0, 294, 310, 8, Qt::AlignHCenter, true, Tahoma, true);

    // Column headings above the rows, again on every page.
    ChildBand1.setHeight(52);
    ChildBand1.frame().bottom = true;
    ChildBand1.setReprintOnNewPage(true);
    struct Kolumna
    {
        L* naglowek;
        L* termin;
        const char* tekst;
        const char* polski;
        int left, width;
        Qt::Alignment a;
    };
    const Kolumna kolumny[] = {
        {&QRLabel16, nullptr, "Lp", nullptr, 0, 14, Qt::AlignLeft},
        {&QRLabel17, &QRLabel18, "Description", "(opis)", 14, 211, Qt::AlignLeft},
        {&QRLabel19, &QRLabel20, "Customs Commodity code", "(kod taryfy celnej)", 228, 85, Qt::AlignHCenter},
        {&QRLabel21, &QRLabel22, "Quantity", "(ilość)", 320, 73, Qt::AlignHCenter},
        {&QRLabel23, &QRLabel24, "Unit value", "(kwota netto)", 400, 97, Qt::AlignRight},
        {&QRLabel25, &QRLabel26, "Sub Total Value", "(wartość brutto)", 499, 91, Qt::AlignRight},
        {&QRLabel27, &QRLabel28, "TAX", "(VAT)", 600, 36, Qt::AlignHCenter},
        {&QRLabel29, &QRLabel30, "Country of origin", "(kraj)", 650, 60, Qt::AlignHCenter},
    };
    for (const Kolumna& k : kolumny) {
        Pole(*k.naglowek, k.left, 2, k.width, 8, k.a, true, Calibri, true);
        k.naglowek->setCaption(QString::fromUtf8(k.tekst));
        if (k.termin) {
            Pole(*k.termin, k.left, 30, k.width, 8, k.a, false, Calibri, true);
            k.termin->setFontItalic(true);
            k.termin->setCaption(QString::fromUtf8(k.polski));
        }
    }
    QRLabel31.setEnabled(false);

    // One row per export line.
    QRSubDetail1.setHeight(20);
    QRSubDetail1.setHeaderBand(&ChildBand1);
    Pole(QRDBText2, 0, 2, 14, 8, Qt::AlignLeft, false, Calibri, true);
    Pole(QRDBText1, 14, 2, 211, 8, Qt::AlignLeft, false, Calibri, true);
    Pole(QRDBText3, 228, 2, 85, 8, Qt::AlignHCenter, false, Calibri, true);
    Pole(QRDBText5, 320, 2, 73, 8, Qt::AlignHCenter, false, Calibri, true);
    Pole(QRDBText12, 400, 2, 97, 8, Qt::AlignRight, false, Calibri);
    Pole(QRDBText13, 499, 2, 91, 8, Qt::AlignRight, false, Calibri);
    Pole(QRDBText15, 591, 2, 33, 8, Qt::AlignRight, false, Calibri, true);
    Pole(QRLabel35, 625, 2, 9, 8, Qt::AlignLeft, false, Calibri);
    QRLabel35.setCaption(QStringLiteral("%"));
    Pole(QRDBText8, 640, 2, 68, 8, Qt::AlignRight, false, Calibri, true);
    QRDBText2.setDataField(QStringLiteral("LP"));
    QRDBText1.setDataField(QStringLiteral("NAZWA"));
    QRDBText3.setDataField(QStringLiteral("KODTARYFY"));
    QRDBText5.setDataField(QStringLiteral("ILOSC"));
    QRDBText12.setDataField(QStringLiteral("NETTO_JEDN"));
    QRDBText13.setDataField(QStringLiteral("BRUTTO"));
    QRDBText15.setDataField(QStringLiteral("VAT"));
    QRDBText8.setDataField(QStringLiteral("KRAJ"));

    // Total, weight, delivery terms and the declaration.
    QRBand1.setHeight(324);
    QRBand1.frame().top = true;
    Etykieta(QRLabel36, QStringLiteral("Total Value"), 0, 10, 11, true, true);
    Etykieta(QRLabel38, QStringLiteral("(Wartość)"), 0, 28, 11, false, true);
    Etykieta(QRLabel34, QString(), 260, 12, 12, true, false, Calibri);
    Etykieta(QRLabel40, QStringLiteral("Total Weight of the Package"), 0, 54, 11, true, true);
    Etykieta(QRLabel45, QStringLiteral("(Waga przesyłki)"), 0, 72, 11, false, true);
    Etykieta(QRLabel33, QString(), 260, 56, 11, true);
    Etykieta(QRLabel46, QStringLiteral("Delivery terms/additional information"), 0, 98, 11, true, true);
    Etykieta(QRLabel47, QStringLiteral("(Warunki dostawy/dodatkowe informacje)"), 0, 116, 11, false, true);
    Pole(QRRichText1, 0, 138, 708, 9, Qt::AlignLeft, false, Tahoma, false);
    QRRichText1.setWordWrap(true);
    QRRichText1.setHeight(100);
    Pole(QRLabel48, 0, 252, 708, 9, Qt::AlignLeft, true, Tahoma);
    QRLabel48.setCaption(QStringLiteral(
        "I declare that the above information is true and correct to the best of my knowledge"));
    Pole(QRLabel49, 0, 296, 260, 9, Qt::AlignLeft, false, Tahoma);
    QRLabel49.setCaption(QString(60, QLatin1Char('.')));

    QRBand3.setLinkBand(&ChildBand1);
}

void TQR_Faktura_Expo::Wczytaj(const Dokument& d, const UstawieniaWydruku& u)
{
    TForm_Engine_FireBird& e = *m_baza;
    const NaglowekDokumentu& n = d.naglowek;

    // 1. Letterhead paper: its top margin stays blank on every page.
    PapierFirmowy(QRRodzajPapieru, u);

    // 2. Header values, as typed.
    QRLabel42.setCaption(n.numer);
    QRLabel33.setCaption(n.waga);
    // A stored invoice prints its total with two decimals, the editor's as it shows it.
    const QString brutto =
        n.bruttoTekst.isEmpty() ? k7::floatToStrF(n.brutto, k7::FloatFormat::Fixed, 15, 2) : n.bruttoTekst;
    QRLabel34.setCaption(brutto + QLatin1Char(' ') + n.waluta);
    QRRichText1.setLines(n.warunki.split(QLatin1Char('\n')));
    QRLabel32.setCaption(DataWydruku(n.dataWystawienia));
    QRLabel37.setCaption(n.miejsceWystawienia);
    QRLabel39.setCaption(n.formaPlatnosci);
    QRLabel41.setCaption(DataWydruku(n.dataPlatnosci));

    // 3. The rows, amounts with two decimals.
    m_wiersze.Wypelnij(d, 2, 2);
    QRSubDetail1.setRows(&m_wiersze.pozycje);
    for (D* t :
         {&QRDBText2, &QRDBText1, &QRDBText3, &QRDBText5, &QRDBText8, &QRDBText12, &QRDBText13, &QRDBText15})
        t->setRows(&m_wiersze.pozycje);

    // 4. Vendor.
    k7::db::Table& s = *e.Sprzedawcy;
    if (!s.isActive())
        s.open();
    if (!s.locate(QStringLiteral("IDENT"), n.idSprzedawcy))
        throw k7::Exception(QStringLiteral("Nie znaleziono sprzedawcy \"%1\".").arg(n.idSprzedawcy));
    {
        const auto pole = [&s](const char* p) { return s.fieldByName(QLatin1String(p))->asString(); };
        QStringList l;
        if (!pole("FIRMA").isEmpty())
            l << pole("FIRMA");
        else if (!pole("NAZWISKO").isEmpty())
            l << pole("NAZWISKO");
        if (!pole("ULICA").isEmpty())
            l << pole("ULICA");
        l << pole("KOD") + QLatin1Char(' ') + pole("MIEJSCOWOSC") + QStringLiteral(", Poland");
        NumeryStrony(l, s);
        QRMemo1.setLines(l);
    }

    // 5-6. Consignee and purchaser.
    k7::db::Table& k = *e.Kontrahenci;
    if (!k.isActive())
        k.open();
    const auto strona = [&k](M& memo, const QString& ident) {
        memo.lines().clear();
        if (!k.locate(QStringLiteral("IDENT"), ident))
            throw k7::Exception(QStringLiteral("Nie znaleziono kontrahenta \"%1\".").arg(ident));
        const auto pole = [&k](const char* n) { return k.fieldByName(QLatin1String(n))->asString(); };
        QStringList l;
        l << (pole("FIRMA").isEmpty() ? pole("NAZWISKO") : pole("FIRMA"));
        l << pole("ULICA");
        l << pole("KOD") + QLatin1Char(' ') + pole("MIEJSCOWOSC") + QStringLiteral(", ") + pole("KRAJ");
        NumeryStrony(l, k);
        memo.setLines(l);
    };
    strona(QRMemo2, n.idOdbiorcy);
    strona(QRMemo3, n.idKontrahenta);

    // 7. Font size of the rows.
    int rozmiar = 10;
    if (!k7::tryStrToInt(u.rozmiarCzcionki, rozmiar)) {
        rozmiar = 10;
        k7::messageBox(QStringLiteral("Uwaga"),
                       QStringLiteral("Wystąpił błąd podczas ustawiania rozmiaru czcionki. Zostanie użyty "
                                      "domyślny wielkość czcionki."),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
    }
    for (k7::report::TextElement* t : std::initializer_list<k7::report::TextElement*>{
             &QRDBText2, &QRDBText1, &QRDBText3, &QRDBText5, &QRDBText8, &QRDBText12, &QRDBText13,
             &QRDBText15, &QRLabel35}) {
        t->setFontSize(rozmiar);
        t->setHeight(WysokoscLinii(rozmiar));
    }
    QRSubDetail1.setHeight(std::max(20, WysokoscLinii(rozmiar) + 4));

    // 8. Bank block.
    BlokKonta(s, QRLabel43, QRLabel44, QRMemo4, QStringLiteral("Nr rachunku bankowego (Bank account)"));
    UstawTytul();
}

bool TQR_Faktura_Expo::Wyjscie(int tryb, TForm_MainFaktury& okno)
{
    if (tryb == 0) {
        struct Flaga
        {
            TForm_MainFaktury& o;
            ~Flaga() { o.podglad_otwarty = false; }
        } flaga{okno};
        okno.podglad_otwarty = true;
        Podglad();
        return true;
    }
    const QString drukarka = DrukarkaTrybu(tryb == 2 ? okno.Uslugi().ustawienia->Ustawienia().drukarkaPDF
                                                     : okno.Uslugi().ustawienia->Ustawienia().drukarka);
    // "PDF" on a PDF printer the system no longer has writes the file rather than going to paper.
    if (k7::Printers::isPdf(drukarka) || (tryb == 2 && drukarka.isEmpty())) {
        const QString plik = WybierzPlikPdf(TytulRaportu());
        if (plik.isEmpty())
            return false;
        DrukujDoPdf(plik, {QString()});
        return true;
    }
    if (drukarka.isEmpty() && k7::Printers::defaultPrinterName().isEmpty())
        throw k7::Exception(QStringLiteral("Nie wybrano drukarki, a w systemie nie ma drukarki domyślnej."));
    UstawDrukarke(drukarka);
    Drukuj();
    return true;
}
