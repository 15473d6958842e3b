#include "corrections/QR_Faktura_Koryg.h"

#include "common/Util.h"
#include "corrections/KorektyDokumentu.h"
#include "corrections/WyliczeniaKorekty.h"
#include "data/DB_Engine_FireBird.h"
#include "data/KwotyWZlotych.h"
#include "data/PodzialZaliczki.h"
#include "data/RepozytoriumDokumentow.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"
#include "printouts/PlikPdf.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>

namespace {

constexpr int Kropki = 63; // the dotted signature line

using wydruk::Etykieta;

// The form's texts are in Tahoma.
void pole(k7::report::TextElement& e, int left, int top, int width, int pt, Qt::Alignment a = Qt::AlignLeft,
          bool bold = false, bool rosnie = false)
{
    wydruk::Pole(e, left, top, width, pt, a, bold, wydruk::Tahoma, rosnie);
}

// The title block: the title over its rule, the number after "Nr", the copy caption.
const wydruk::MiejscaTytulu MiejscaTytuluKorekty{{QStringLiteral("Faktura korygująca VAT"), 473, 27, 14},
                                                 {473, 53, 245},
                                                 0,
                                                 {QStringLiteral("Nr"), 473, 60, 12},
                                                 505,
                                                 86,
                                                 QStringLiteral("ORYGINAŁ"),
                                                 10};

// Dates print in the one form of every document.
QString data(const QDate& d)
{
    return wydruk::DataWydruku(d);
}

bool bezProcentu(const QString& vat)
{
    return vat == QLatin1String("nd.") || vat == QLatin1String("zw.") || vat == QLatin1String("np.");
}

} // namespace

TQR_Faktura_Koryg::TQR_Faktura_Koryg(const UstawieniaWydruku& ustawienia)
    : TRamkaWydruku(QuickRep1, &QRLabel1, &QRLabel30, &QRLabel25)
{
    styl_naglowka = ustawienia.styl_naglowka;
    liczba_stron = 0;
    dpi_drukarki = 0;
    skala_wydruku = 1.0f;
    Uklad();
    SprawdzA4(QuickRep1.page());
    QuickRep1.setStartPage([this](k7::report::Report&) { UstawNumerStrony(QRLabel96); });
    const auto procent = [this](L& znak, k7::db::DataSet* ds) {
        try {
            const QString vat = ds ? ds->fieldByName(QStringLiteral("VAT"))->asString().trimmed() : QString();
            znak.setEnabled(!bezProcentu(vat) && !m_ust.odwrotneObciazenie);
        } catch (const std::exception& e) {
            ObslugaWyjatku(QStringLiteral("TQR_Faktura_Koryg"),
                           QStringLiteral("QRSubDetail%1BeforePrint()").arg(&znak == &QRLabel27 ? 1 : 2), e,
                           true);
        }
    };
    QRSubDetail1.setBeforePrint([this, procent](k7::report::Band&, bool&) { procent(QRLabel27, m_przed); });
    // Above "Po korekcie" the repeated headings go without "Przed korektą".
    QRGroup1.setBeforePrint([this](k7::report::Band&, bool&) { QRLabel39.setEnabled(!m_poKorekcie); });
    GroupHeaderBand1.setBeforePrint([this](k7::report::Band&, bool&) { m_poKorekcie = true; });
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool&) { m_poKorekcie = false; });
    QRSubDetail2.setBeforePrint([this](k7::report::Band&, bool&) {
        const QString vat = m_po.text(QStringLiteral("VAT")).trimmed();
        QRLabel9.setEnabled(!bezProcentu(vat) && !m_ust.odwrotneObciazenie);
    });
}

TQR_Faktura_Koryg::~TQR_Faktura_Koryg() = default;

void TQR_Faktura_Koryg::Uklad()
{
    QuickRep1.page().setMargins(100, 100, 100, 150);
    wydruk::CzcionkaRaportu(QuickRep1);

    QRRodzajPapieru.setHeight(19);
    QRRodzajPapieru.setEnabled(false);

    // Title band: stamp frame, logo, title block and the corrected document.
    QRBand1.setHeight(155);
    QRBand1.frame().bottom = true;
    wydruk::Ksztalt(QRShape9, k7::report::Shape::Type::Rectangle, 8, 24, 249, 113);
    Etykieta(QRLabel55, QStringLiteral("Pieczęć wystawcy"), 32, 37, 8);
    QRImage1.setGeometry(262, 24, 200, 97);
    QRImage1.setDataField(QStringLiteral("LOGO"));
    wydruk::UlozTytul(Tytul(), MiejscaTytuluKorekty);
    // The corrected document's number and its issue date, each on its own line after its caption.
    Etykieta(QRLabel61, QStringLiteral("Numer dokumentu korygowanego:"), 473, 110, 8);
    Etykieta(QRDBText19, QString(), 640, 109, 9, true);
    Etykieta(QRLabelDataKorygowanego, QStringLiteral("Data wystawienia dokumentu korygowanego:"), 473, 130,
             8);
    Etykieta(QRLabel22, QString(), 640, 129, 9, true);

    // Dates, place, payment and the two parties.
    ChildBand1.setParentBand(&QRBand1);
    ChildBand1.setHeight(168);
    // The values differ from the sales forms': place, payment form and term are cut to their columns.
    wydruk::UlozNapisyDat({QRLabel4, QRLabel5, QRLabel8, QRLabel10, QRLabel11});
    Etykieta(QRLabel19, QString(), 0, 26, 8, true);
    Etykieta(QRLabel21, QString(), 136, 26, 8, true);
    pole(QRDBText23, 276, 26, 150, 8, Qt::AlignLeft, true);
    pole(QRDBText26, 432, 26, 160, 8, Qt::AlignLeft, true);
    pole(QRLabel20, 600, 26, 118, 8, Qt::AlignLeft, true);
    wydruk::PasekNaglowka(QRShape5, QRLabel33, QStringLiteral("Sprzedawca"), 0, 56, 312);
    wydruk::PasekNaglowka(QRShape7, QRLabel34, QStringLiteral("Nabywca"), 406, 56, 312);
    pole(QRMemo1, 2, 84, 310, 8, Qt::AlignLeft, false, true);
    pole(QRMemo2, 408, 84, 310, 8, Qt::AlignLeft, false, true);

    // Bank accounts under each party.
    ChildBand2.setParentBand(&ChildBand1);
    ChildBand2.setHeight(54);
    Etykieta(QRLabel31, QString(), 88, 0, 8, true);
    pole(QRLabel32, 2, 15, 310, 8, Qt::AlignHCenter);
    pole(QRMemo3, 2, 31, 310, 8, Qt::AlignHCenter, true, true);
    Etykieta(QRLabel56, QString(), 494, 0, 8, true);
    pole(QRLabel35, 408, 15, 310, 8, Qt::AlignHCenter);
    pole(QRMemo4, 408, 31, 310, 8, Qt::AlignHCenter, false, true);

    // Column headings, the rule and "Przed korektą".
    QRGroup1.setHeight(52);
    Etykieta(QRLabel12, QStringLiteral("Lp"), 0, 14, 8, true);
    Etykieta(QRLabel14, QStringLiteral("Nazwa towaru / usługi"), 24, 14, 8, true);
    Etykieta(QRLabel26, QStringLiteral("PKWiU"), 238, 14, 8, true);
    Etykieta(QRLabel15, QStringLiteral("Ilość"), 300, 14, 8, true);
    Etykieta(QRLabel13, QStringLiteral("Miara"), 345, 14, 8, true);
    Etykieta(QRLabel16, QStringLiteral("Cena"), 430, 2, 8, true);
    Etykieta(QRLabel17, QStringLiteral("netto"), 428, 14, 8, true);
    Etykieta(QRLabel18, QStringLiteral("Wartość"), 490, 2, 8, true);
    Etykieta(QRLabel23, QStringLiteral("netto"), 500, 14, 8, true);
    Etykieta(QRLabel24, QStringLiteral("VAT"), 548, 14, 8, true);
    Etykieta(QRLabel29, QStringLiteral("Kwota"), 610, 2, 8, true);
    Etykieta(QRLabel36, QStringLiteral("VAT"), 616, 14, 8, true);
    Etykieta(QRLabel37, QStringLiteral("Wartość"), 674, 2, 8, true);
    Etykieta(QRLabel38, QStringLiteral("brutto"), 680, 14, 8, true);
    wydruk::Ksztalt(QRShape1, k7::report::Shape::Type::HorizontalLine, 0, 30, 718, 1);
    Etykieta(QRLabel39, QStringLiteral("Przed korektą"), 0, 34, 8, true);

    const auto linia = [](std::initializer_list<k7::report::TextElement*> p, L& znak) {
        static const int left[] = {0, 24, 238, 300, 345, 392, 460, 546, 580, 644};
        static const int width[] = {22, 210, 58, 40, 45, 66, 74, 24, 63, 72};
        static const Qt::Alignment a[] = {
            Qt::AlignLeft,  Qt::AlignLeft,  Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignHCenter,
            Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,   Qt::AlignRight,   Qt::AlignRight};
        int i = 0;
        for (k7::report::TextElement* t : p) {
            pole(*t, left[i], 2, width[i], 8, a[i], false, i == 1);
            ++i;
        }
        pole(znak, 570, 2, 10, 8);
        znak.setAutoSize(true); // as wide as the sign: a 10-pixel box cut it off
        znak.setCaption(QStringLiteral("%"));
    };
    QRSubDetail1.setHeight(20);
    QRSubDetail1.setHeaderBand(&QRGroup1);
    linia({&QRDBText1, &QRDBText2, &QRDBText3, &QRDBText4, &QRDBText5, &QRDBText6, &QRDBText7, &QRDBText8,
           &QRDBText9, &QRDBText10},
          QRLabel27);
    GroupHeaderBand1.setHeight(26);
    Etykieta(QRLabel40, QStringLiteral("Po korekcie"), 0, 6, 8, true);
    QRSubDetail2.setHeight(20);
    QRSubDetail2.setHeaderBand(&GroupHeaderBand1);
    linia({&QRDBText11, &QRDBText12, &QRDBText13, &QRDBText14, &QRDBText15, &QRDBText16, &QRDBText17,
           &QRDBText18, &QRDBText20, &QRDBText21},
          QRLabel9);
    const char* pola[] = {"LP",         "NAZWA", "PKWIU", "ILOSC",    "JM",
                          "NETTO_JEDN", "NETTO", "VAT",   "KWOTAVAT", "BRUTTO"};
    D* przed[] = {&QRDBText1, &QRDBText2, &QRDBText3, &QRDBText4, &QRDBText5,
                  &QRDBText6, &QRDBText7, &QRDBText8, &QRDBText9, &QRDBText10};
    D* po[] = {&QRDBText11, &QRDBText12, &QRDBText13, &QRDBText14, &QRDBText15,
               &QRDBText16, &QRDBText17, &QRDBText18, &QRDBText20, &QRDBText21};
    for (int i = 0; i < 10; ++i) {
        przed[i]->setDataField(QLatin1String(pola[i]));
        po[i]->setDataField(QLatin1String(pola[i]));
    }

    // The difference row under its headings.
    GroupHeaderBand2.setHeight(55);
    GroupHeaderBand2.frame().top = true;
    Etykieta(QRLabel41, QStringLiteral("Różnica między dokumentem korygowanym a korektą:"), 0, 8, 8, true);
    Etykieta(QRLabel42, QStringLiteral("Wartość"), 490, 22, 8, true);
    Etykieta(QRLabel43, QStringLiteral("netto"), 500, 34, 8, true);
    Etykieta(QRLabel44, QStringLiteral("VAT"), 548, 34, 8, true);
    Etykieta(QRLabel45, QStringLiteral("Kwota"), 610, 22, 8, true);
    Etykieta(QRLabel46, QStringLiteral("VAT"), 616, 34, 8, true);
    Etykieta(QRLabel47, QStringLiteral("Wartość"), 674, 22, 8, true);
    Etykieta(QRLabel62, QStringLiteral("brutto"), 680, 34, 8, true);
    QRSubDetail3.setHeight(21);
    QRSubDetail3.setHeaderBand(&GroupHeaderBand2);
    QRSubDetail3.setFooterBand(&GroupFooterBand1);
    pole(QRLabel3, 460, 2, 74, 8, Qt::AlignRight, true);
    pole(QRDBText28, 546, 2, 24, 8, Qt::AlignRight, true);
    QRDBText28.setDataField(QStringLiteral("VAT"));
    pole(QRLabel28, 570, 2, 10, 8, Qt::AlignLeft, true);
    QRLabel28.setAutoSize(true);
    pole(QRLabel6, 580, 2, 63, 8, Qt::AlignRight, true);
    pole(QRLabel7, 644, 2, 72, 8, Qt::AlignRight, true);

    QRSubDetailStawki.setMaster(&QRSubDetail3);
    QRSubDetailStawki.setHeight(18);
    pole(QRLabelWTym, 350, 2, 105, 8, Qt::AlignRight);
    QRLabelWTym.setFontItalic(true);
    QRLabelWTym.setCaption(QStringLiteral("W tym:"));
    pole(QRDBTextNettoStawki, 460, 2, 74, 8, Qt::AlignRight);
    pole(QRDBTextStawka, 546, 2, 24, 8, Qt::AlignRight);
    pole(QRDBTextSymbolStawki, 570, 2, 10, 8);
    QRDBTextSymbolStawki.setAutoSize(true);
    pole(QRDBTextVatStawki, 580, 2, 63, 8, Qt::AlignRight);
    pole(QRDBTextBruttoStawki, 644, 2, 72, 8, Qt::AlignRight);
    const std::pair<D*, const char*> stawki[] = {{&QRDBTextNettoStawki, "NETTO"},
                                                 {&QRDBTextStawka, "VAT"},
                                                 {&QRDBTextSymbolStawki, "SYMBOL"},
                                                 {&QRDBTextVatStawki, "KWOTAVAT"},
                                                 {&QRDBTextBruttoStawki, "BRUTTO"}};
    for (const auto& [d, pole] : stawki)
        d->setDataField(QLatin1String(pole));
    // "W tym:" on the first rate only.
    QRSubDetailStawki.setBeforePrint(
        [this](k7::report::Band& b, bool&) { QRLabelWTym.setEnabled(b.rows() && b.rows()->current() <= 0); });

    // Amounts to pay, words, reason.
    GroupFooterBand1.setHeight(116);
    Etykieta(QRLabel48, QStringLiteral("Do zapłaty było:"), 0, 10, 8);
    Etykieta(qrlblDoZaplatyBylo, QString(), 100, 10, 8, true);
    Etykieta(QRLabel49, QStringLiteral("Do zapłaty jest:"), 0, 30, 8);
    Etykieta(qrlblDoZaplatyJest, QString(), 100, 30, 8, true);
    Etykieta(QRLabel57, QStringLiteral("Słownie:"), 0, 50, 8);
    pole(QRLabel_slownie, 100, 50, 330, 8, Qt::AlignLeft, true, true);
    Etykieta(QRLabel58, QStringLiteral("Przyczyna korekty:"), 450, 10, 8);
    pole(QRLabel59, 450, 28, 268, 8, Qt::AlignLeft, true, true);
    Etykieta(aktualnyKurs, QStringLiteral("Kurs"), 0, 120, 7, false, true);
    Etykieta(QRLabelKursu, QString(), 0, 132, 8, true);
    pole(QRLabel66, 300, 120, 155, 8, Qt::AlignRight);
    QRLabel66.setFontItalic(true);
    QRLabel66.setCaption(QStringLiteral("Kwoty po przeliczeniu:"));
    pole(VATzKursem, 580, 120, 63, 8, Qt::AlignRight, true);

    // Signatures.
    qrchldbndPodpisy.setParentBand(&GroupFooterBand1);
    qrchldbndPodpisy.setHeight(111);
    pole(QRLabel51, 40, 44, 193, 8, Qt::AlignHCenter);
    wydruk::Kreska(QRLabel51, QLatin1Char('.'), Kropki); // as many dots as the line holds
    pole(QRLabel50, 40, 64, 193, 8, Qt::AlignHCenter);
    pole(QRLabel52, 40, 84, 193, 7, Qt::AlignHCenter, false, true);
    QRLabel52.setCaption(QStringLiteral("Osoba upoważniona do wystawienia faktury"));
    pole(QRLabel54, 500, 44, 190, 8, Qt::AlignHCenter);
    wydruk::Kreska(QRLabel54, QLatin1Char('.'), Kropki); // as many dots as the line holds
    pole(QRLabel53, 500, 64, 190, 8, Qt::AlignHCenter);
    pole(QRLabel60, 500, 84, 190, 7, Qt::AlignHCenter, false, true);
    QRLabel60.setCaption(QStringLiteral("Osoba upoważniona do odbioru faktury"));

    PageFooterBand1.setHeight(30);
    pole(label_infoMerivane, 200, 10, 318, 6, Qt::AlignHCenter, true);
    pole(QRLabel96, 573, 10, 145, 6, Qt::AlignRight);
    QRLabel96.setCaption(QStringLiteral("Strona 1/1"));

    // The column headings on every page the lines go on to: with "Przed korektą" while the lines before the
    // correction print, above "Po korekcie" while those after it do.
    QRGroup1.setReprintOnNewPage(true);
    GroupHeaderBand1.setReprintOnNewPage(true);
    GroupHeaderBand1.setReprintAbove(&QRGroup1);
    QRGroup1.setLinkBand(&QRSubDetail1);
    GroupHeaderBand1.setLinkBand(&QRSubDetail2);
    GroupHeaderBand2.setLinkBand(&QRSubDetail3);
    QRSubDetail3.setLinkBand(&GroupFooterBand1);
}

wydruk::BlokTytulu TQR_Faktura_Koryg::Tytul()
{
    return {QRLabel1, QRShape11, nullptr, QRLabel2, QRLabel30, QRLabel25};
}

void TQR_Faktura_Koryg::ObliczDPI()
{
    dpi_drukarki = ZmierzDpi();
    // A measurement outside what a page can have would scale every position to nothing.
    if (dpi_drukarki <= 0 || dpi_drukarki > 1200)
        dpi_drukarki = 96;
    skala_wydruku = float(dpi_drukarki * 0.0104166667);
}

void TQR_Faktura_Koryg::Wczytaj(const StanDokumentu& stan, const UstawieniaWydruku& ust,
                                TForm_Engine_FireBird&)
{
    m_stan = stan;
    m_ust = ust;
}

QString TQR_Faktura_Koryg::Slownie(const QString& waluta, double suma)
{
    if (Zaokraglij(suma, 2) == 0)
        return QStringLiteral("zero ") + WalutaKorekty(waluta) + QStringLiteral(" 00/100 ");
    return KwotaSlownieKoryg(waluta, suma).trimmed();
}

bool TQR_Faktura_Koryg::UstawNaglowkiKolumn()
{
    k7::db::DataSet* p = m_przed;
    if (!p)
        return false;
    try {
        if (!p->isActive())
            p->open();
    } catch (...) {
    }
    bool jest = false;
    if (p->isActive()) {
        const int pk = p->fieldByName(QStringLiteral("PKWIU"))->index();
        for (int r = 0, n = p->rowCount(); r < n && !jest; ++r)
            jest = !p->valueAt(r, pk).toString().trimmed().isEmpty();
        p->first();
    }
    if (jest) {
        QRLabel26.setCaption(m_ust.naglowekPKWiU ? m_ust.tekstPKWiU : QStringLiteral("PKWiU"));
        QRLabel13.setCaption(m_ust.naglowekMiary ? m_ust.tekstMiary : QStringLiteral("Miara"));
    }
    return jest;
}

void TQR_Faktura_Koryg::Strony(TForm_Engine_FireBird& e, const StanDokumentu&)
{
    const auto konto = [](k7::db::Table& t, L& naglowek, L& bank, k7::report::Memo& m) {
        const auto f = [&t](const char* n) { return t.fieldByName(QLatin1String(n))->asString(); };
        m.lines().clear();
        if (f("BANK").isEmpty()) {
            naglowek.setCaption(QString());
            bank.setCaption(QString());
            return;
        }
        naglowek.setCaption(QStringLiteral("Nr rachunku bankowego"));
        bank.setCaption(f("ADRES_BANKU").isEmpty() ? f("BANK")
                                                   : f("BANK") + QStringLiteral(", ") + f("ADRES_BANKU"));
        m.lines().append(f("NR_RKU1") + f("NR_RKU2") + f("NR_RKU3"));
    };
    QRMemo1.setLines(NaglowekFirmy(*e.Sprzedawcy));
    konto(*e.Sprzedawcy, QRLabel31, QRLabel32, QRMemo3);
    QRMemo2.setLines(NaglowekFirmy(*e.Kontrahenci));
    konto(*e.Kontrahenci, QRLabel56, QRLabel35, QRMemo4);
    QRLabel50.setCaption(e.Sprzedawcy->fieldByName(QStringLiteral("NAZWISKO"))->asString());
    QRLabel53.setCaption(e.Kontrahenci->fieldByName(QStringLiteral("NAZWISKO"))->asString());
}

void TQR_Faktura_Koryg::Logo(TForm_Engine_FireBird& e, bool logo, bool bezPieczeci)
{
    const bool lustrzany = styl_naglowka == 1;
    if (logo) {
        QRImage1.setEnabled(true);
        QRImage1.setDataSet(e.Sprzedawcy);
        QRImage1.setDataField(QStringLiteral("LOGO"));
        QRImage1.refresh();
        const QImage obraz = QRImage1.picture();
        if (obraz.isNull()) {
            QRImage1.setEnabled(false);
        } else {
            const QSize r = DopasujRozmiar(obraz.size(), 200, 100);
            QRImage1.setStretch(true);
            QRImage1.setWidth(r.width());
            QRImage1.setHeight(r.height());
        }
    } else {
        QRImage1.setEnabled(false);
    }
    if (bezPieczeci) {
        QRLabel55.setCaption(QString());
        QRShape9.setPenColor(Qt::white);
        QRImage1.setLeft(lustrzany ? QRBand1.width() - QRImage1.width() - S(3) : S(8));
    } else {
        QRLabel55.setCaption(QStringLiteral("Pieczęć wystawcy"));
        QRShape9.setPenColor(Qt::black);
        QRImage1.setLeft(int((S(200) - QRImage1.width()) * 0.5) + S(lustrzany ? 254 : 264));
    }
}

namespace {

// The stored invoice or advance invoice numbered so; none when neither is stored.
std::optional<Dokument> Korygowany(TForm_Engine_FireBird& e, const QString& numer)
{
    // An invoice first, then an advance invoice: sales numbers name one document of one family.
    RepozytoriumDokumentow repo(*e.DB);
    std::optional<Dokument> d = repo.Wczytaj(Rodzina::Faktura, numer);
    return d ? d : repo.Wczytaj(Rodzina::Zaliczkowa, numer);
}

} // namespace

bool TQR_Faktura_Koryg::Wczytaj(const Dokument& d, const UstawieniaWydruku& ust, TForm_Engine_FireBird& e)
{
    m_ust = ust;
    const NaglowekDokumentu& n = d.naglowek;
    const std::optional<Dokument> korygowany = Korygowany(e, n.nrKorygowanej);
    // Nothing is printed of a correction whose corrected document is not stored.
    if (!korygowany)
        return false;
    const NaglowekDokumentu& f = korygowany->naglowek;
    const StanDokumentu& s = m_stan;
    const bool zaliczkowa = korygowany->rodzina == Rodzina::Zaliczkowa;
    const bool rodzaj6 = f.rodzaj == 6;
    // Every amount prints with two decimals, whatever precision the last printed invoice left in the
    // shared number formats.
    const int CD = 2;

    // 1-2. Scale and header style.
    ObliczDPI();
    const bool lustrzany = styl_naglowka == 1;
    wydruk::Pieczec(QRShape9, QRLabel55, QRBand1, lustrzany, skala_wydruku);
    wydruk::PolozTytul(Tytul(), MiejscaTytuluKorekty, lustrzany, skala_wydruku);
    for (L* l : {&QRLabel61, &QRLabelDataKorygowanego})
        l->setLeft(lustrzany ? 0 : S(473));
    QRDBText19.setLeft(QRLabel61.left() + QRLabel61.width() + S(4));
    QRLabel22.setLeft(QRLabelDataKorygowanego.left() + QRLabelDataKorygowanego.width() + S(4));

    // 3. Letterhead.
    wydruk::PapierFirmowy(QRRodzajPapieru, m_ust);

    // 4-6. The lines after correction in their order; amount formats.
    const QString waluta = WalutaKorekty(f.waluta);
    const QString format = wydruk::FormatKwoty2();
    const auto kwota = [&format](double v) { return k7::formatFloat(format, v); };
    std::vector<LiniaKorekty> linie;
    m_po.clear();
    for (const PozycjaDokumentu& p : d.pozycje) {
        m_po.append({QString::number(p.lp), p.nazwa, p.pkwiu, k7::floatToStr(p.ilosc), p.jm,
                     kwota(p.nettoJedn), kwota(p.netto), p.vat, kwota(p.kwotaVat), kwota(p.brutto)});
        LiniaKorekty l;
        l.lp = p.lp;
        l.vat = p.vat;
        l.netto = p.netto;
        l.kwotaVat = p.kwotaVat;
        l.brutto = p.brutto;
        linie.push_back(l);
    }

    // 7. The corrected document.
    QRDBText19.setCaption(n.nrKorygowanej);

    // 8. Page footer.
    wydruk::StopkaStrony(PageFooterBand1, label_infoMerivane, QRLabel96, m_ust, skala_wydruku);

    // 9-10. The parties of the corrected document, the logo and the stamp.
    for (k7::db::Table* t : {e.Sprzedawcy, e.Kontrahenci})
        if (!t->isActive())
            t->open();
    e.Sprzedawcy->locate(QStringLiteral("IDENT"), f.idSprzedawcy);
    e.Kontrahenci->locate(QStringLiteral("IDENT"), f.idKontrahenta);
    Logo(e, m_ust.logo, m_ust.bezPieczeci);

    // 11. Dates and term: the payment term prints its date ("W dniu wystawienia" and any term with a day);
    // only a term that names no day ("Zgodnie z umową", "W dniu dostawy") or has none stored prints its
    // words.
    QRLabel19.setCaption(data(n.dataWystawienia));
    static const QStringList terminyBezDaty{QStringLiteral("Zgodnie z umową"),
                                            QStringLiteral("W dniu dostawy")};
    const QString& termin = n.terminPlatnosci;
    QRLabel20.setCaption(n.dataPlatnosci.isValid() && !terminyBezDaty.contains(termin) ? data(n.dataPlatnosci)
                                                                                       : termin);
    QRLabel21.setCaption(data(f.dataSprzedazy));
    QRLabel22.setCaption(data(f.dataWystawienia));

    // A document not in złoty: its VAT difference in złoty at the rate of the document it corrects (the rate
    // the registers convert at), with the rate and its table's date, whatever the print option says.
    {
        StanDokumentu kurs;
        kurs.waluta = f.waluta == QStringLiteral("zł") ? QStringLiteral("PLN") : f.waluta;
        kurs.kurs = f.kurs ? k7::floatToStr(*f.kurs) : QString();
        kurs.dataKursu = f.kursZ.trimmed();
        kurs.przelicznik = f.przelicznik; // the unit the corrected document stored with its rate
        kurs.suma_vat = n.vat;
        const bool obca = wydruk::WalutaObca(kurs) && f.kurs.has_value();
        for (k7::report::Element* el : std::initializer_list<k7::report::Element*>{
                 &aktualnyKurs, &QRLabelKursu, &QRLabel66, &VATzKursem})
            el->setEnabled(obca);
        GroupFooterBand1.setHeight(S(obca ? 150 : 116));
        QRLabelKursu.setCaption(obca ? wydruk::LiniaKursu(kurs) : QString());
        // The tax difference in złoty the register files: the correction's stored rows per rate, each
        // converted at that rate once, added up (the header's tax converted once is a grosz off now and
        // then).
        VATzKursem.setCaption(
            obca ? wydruk::Kwota2(SumaWierszyStawek(StawkiKorektyWZlotych(*e.DB, n.numer, f.kurs, f.przelicznik)).vatZl) +
                       QStringLiteral(" zł")
                 : QString());
    }

    // 12-16. Reason, differences, printed-with line, parties.
    QRLabel59.setCaption(n.przyczynaKorekty);
    QRLabel3.setCaption(DwaMiejsca(n.netto));
    QRLabel6.setCaption(DwaMiejsca(n.vat));
    QRLabel7.setCaption(DwaMiejsca(n.brutto));
    Strony(e, s);

    // 17-18. "Before" is the state the earlier corrections of the document left, when there are any; each
    // rate's difference is the lines after correction against the lines before it.
    const StanPrzedKorekta przedKorekta =
        UwzglednijWczesniejszeKorekty(*e.DB, n.nrKorygowanej, n.numer, {f.netto, f.vat, f.brutto, {}});
    const ZrodloLiniiPrzed zrodlo = LiniePrzedKorekta(zaliczkowa, n.nrKorygowanej, przedKorekta.poprzednia);
    k7::db::Query& przed = !przedKorekta.poprzednia.isEmpty() ? *e.Q_Pozycje
                           : zaliczkowa                       ? *e.Q_Wyst_pozycje_zal
                                                              : *e.pozycjeFaktury;
    przed.close();
    przed.setSql(zrodlo.sql);
    przed.paramByName(QStringLiteral("NR"))->setAsString(zrodlo.numer);
    przed.open();
    m_przed = &przed;
    std::vector<LiniaKorekty> liniePrzed;
    {
        const int iVat = przed.fieldByName(QStringLiteral("VAT"))->index();
        const int iN = przed.fieldByName(QStringLiteral("NETTO"))->index();
        const int iV = przed.fieldByName(QStringLiteral("KWOTAVAT"))->index();
        const int iB = przed.fieldByName(QStringLiteral("BRUTTO"))->index();
        for (int r = 0, ile = przed.rowCount(); r < ile; ++r) {
            LiniaKorekty l;
            l.vat = przed.valueAt(r, iVat).toString().trimmed();
            l.netto = przed.valueAt(r, iN).toDouble();
            l.kwotaVat = przed.valueAt(r, iV).toDouble();
            l.brutto = przed.valueAt(r, iB).toDouble();
            liniePrzed.push_back(l);
        }
    }
    // The differences the correction stores (the editor's, or a stored one's), else worked out the same way.
    std::vector<StawkaKorekty> roznice;
    for (const SumaStawki& r : d.roznice)
        roznice.push_back({r.stawka, r.netto, r.vat, r.brutto, StawkaZTekstu(r.stawka).symbol});
    if (roznice.empty()) {
        const bool brutto = !zaliczkowa && !rodzaj6 && f.liczOd == QLatin1String("brutto");
        roznice = RozniceStawek(StawkiKorekty(linie, brutto), StawkiKorekty(liniePrzed, brutto));
    }
    m_roznice.clear();
    for (const StawkaKorekty& r : roznice)
        m_roznice.append({r.vat, r.symbol, kwota(r.netto), kwota(r.kwotaVat), kwota(r.brutto)});

    // 19-20. Header fields and the two line bands.
    QRLabel30.setCaption(n.numer);
    QRDBText23.setCaption(f.miejsceWystawienia);
    QRDBText26.setCaption(n.formaPlatnosci);
    for (const char* pole : {"NETTO", "NETTO_JEDN", "BRUTTO", "KWOTAVAT", "BRUTTO_JEDN"})
        if (k7::db::Field* pf = przed.findField(QLatin1String(pole)))
            pf->setDisplayFormat(format);
    QRSubDetail1.setDataSet(&przed);
    for (D* t : {&QRDBText1, &QRDBText2, &QRDBText3, &QRDBText4, &QRDBText5, &QRDBText6, &QRDBText7,
                 &QRDBText8, &QRDBText9, &QRDBText10})
        t->setDataSet(&przed);
    QRSubDetail2.setRows(&m_po);
    for (D* t : {&QRDBText11, &QRDBText12, &QRDBText13, &QRDBText14, &QRDBText15, &QRDBText16, &QRDBText17,
                 &QRDBText18, &QRDBText20, &QRDBText21})
        t->setRows(&m_po);

    // 21. The rate of the difference row: shown only when one rate is concerned; several rates: the
    // difference of each under the difference row.
    const bool jednaStawka = m_roznice.count() == 1;
    QRDBText28.setRows(&m_roznice);
    m_roznice.setCurrent(jednaStawka ? 0 : -1);
    QRDBText28.setEnabled(jednaStawka);
    QRLabel28.setEnabled(jednaStawka);
    if (jednaStawka)
        QRLabel28.setCaption(roznice.front().symbol);
    QRSubDetailStawki.setRows(&m_roznice);
    QRSubDetailStawki.setEnabled(m_roznice.count() > 1);
    for (D* t : {&QRDBTextNettoStawki, &QRDBTextStawka, &QRDBTextSymbolStawki, &QRDBTextVatStawki,
                 &QRDBTextBruttoStawki})
        t->setRows(&m_roznice);

    // 22-24. What was and is to pay, and in words.
    // A correction of an advance or of a final settlement: what that document asked before and after it
    // (the money received, split again only, stays; a final settlement's is the order less the advances),
    // not the order's gross. Any other: "jest" = "było" + the differences its rate rows state, to the grosz.
    double bylo = przedKorekta.brutto;
    double jest = 0;
    if (zaliczkowa) {
        bylo = DoZaplatyPrzedKorekta(*e.DB, n.nrKorygowanej, n.numer);
        jest = Zaokraglij(bylo + n.brutto, 2);
    } else {
        double roznica = 0;
        for (const StawkaKorekty& r : roznice)
            roznica += r.brutto;
        jest = Zaokraglij(przedKorekta.brutto + roznica, 2);
    }
    qrlblDoZaplatyBylo.setCaption(LiczbaNaTekst(bylo, CD) + QLatin1Char(' ') + waluta);
    {
        k7::FormatSettings fs = k7::formats();
        fs.thousandSeparator = QChar();
        qrlblDoZaplatyJest.setCaption(k7::floatToStrF(jest, k7::FloatFormat::Fixed, 15, CD, fs) +
                                      QLatin1Char(' ') + waluta);
    }
    QRLabel_slownie.setCaption(Slownie(f.waluta, jest));

    // 25-27. Headings, words and sale date switches.
    QRLabel26.setEnabled(UstawNaglowkiKolumn());
    QRLabel57.setEnabled(s.slownieWidoczne);
    QRLabel_slownie.setEnabled(s.slownieWidoczne);
    QRLabel5.setEnabled(s.dataSprzedazyWidoczna);
    QRLabel21.setEnabled(s.dataSprzedazyWidoczna);

    // 28. Reverse charge: net amounts only.
    const bool z = m_ust.odwrotneObciazenie;
    for (k7::report::Element* el : std::initializer_list<k7::report::Element*>{
             &QRLabel24, &QRLabel29, &QRLabel36, &QRLabel37, &QRLabel38, &QRLabel44, &QRLabel45, &QRLabel46,
             &QRLabel47, &QRLabel62, &QRDBText8, &QRDBText9, &QRDBText10, &QRDBText18, &QRDBText20,
             &QRDBText21, &QRLabel6, &QRLabel7})
        el->setEnabled(!z);
    for (D* t : {&QRDBTextStawka, &QRDBTextSymbolStawki, &QRDBTextVatStawki, &QRDBTextBruttoStawki})
        t->setEnabled(!z);
    if (z) {
        QRDBText28.setEnabled(false);
        QRLabel28.setEnabled(false);
    }
    QuickRep1.setReportTitle(QStringLiteral("Faktura kor. ") + n.numer);
    return true;
}

void TQR_Faktura_Koryg::Drukuj(const QList<std::pair<QString, QString>>& wydruki, bool doPdf)
{
    if (wydruki.isEmpty())
        return;
    if (doPdf) {
        QuickRep1.setReportTitle(wydruki.first().second);
        const QString plik = WybierzPlikPdf(wydruki.first().second);
        if (plik.isEmpty())
            return;
        DrukujDoPlikuPdf(QuickRep1, plik, wydruki.first().second, [&] {
            for (const auto& [napis, tytul] : wydruki) {
                UstawNapisKopii(napis);
                QuickRep1.setReportTitle(tytul);
                QuickRep1.print();
            }
        });
        return;
    }
    for (const auto& [napis, tytul] : wydruki) {
        UstawNapisKopii(napis);
        QuickRep1.setReportTitle(tytul);
        QuickRep1.print();
    }
}
