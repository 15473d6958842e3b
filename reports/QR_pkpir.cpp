/*
 * Lays out the landscape book of revenue and expense once and fills it from the data module's
 * Query_Extra. A caller loads the rows with wczytajKsiege, sets the title page, and only then asks
 * PoliczStrony for the page count, which depends on both. During a print each row becomes captions
 * and wartosciWiersza before its band and is added to sumyStrony after it; the footer then moves
 * the page sums into sumyRazem. Row amounts have seven slots and the labels and sums have nine,
 * because columns 9 and 15 are totals that are worked out and not stored per row.
 */
#include "reports/QR_pkpir.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"
#include "reports/OkresKsiegi.h"

#include <algorithm>

namespace {

// Left edges of the fifteen columns in layout pixels, and the right edge of the last.
constexpr int X[16] = {0, 26, 84, 160, 262, 372, 470, 534, 598, 662, 726, 790, 854, 918, 982, 1046};
// PoliczStrony divides the page by these same heights, so a band given some other height would
// make the total in the "Strona" label wrong.
constexpr int WysNaglowka = 118, WysWiersza = 30, WysStopki = 56;

// The amount columns 7..15 in the order of the label arrays.
constexpr int KolumnyKwot[9] = {7, 8, 9, 10, 11, 12, 13, 14, 15};
// wartosciWiersza index of a book column (7, 8, 10..14).
int IndeksWartosci(int kolumna)
{
    // Column 9 is a total without a slot, so the columns after it shift by one more: 7 and 8 give
    // 0 and 1, 10 gives 2, 14 gives 6. Neither total may be passed in: 9 would give 1, the slot of
    // column 8, and 15 would give 7, past the end of the array.
    return kolumna <= 8 ? kolumna - 7 : kolumna - 8;
}

} // namespace

TQR_pkpir::TQR_pkpir(TForm_Engine_FireBird& engine) : m_engine(engine)
{
    auto& strona = QuickRep1.page();
    strona.setOrientation(k7::report::Orientation::Landscape);
    strona.setPaperSize(k7::report::PaperSize::A4);
    const double w = strona.paperWidthMm(), l = strona.paperLengthMm();
    // A paper size within 5 percent of 297 by 210 mm is kept as it is; anything further off is
    // replaced by exactly those dimensions.
    if (w < 282.15 || w > 311.85 || l < 199.5 || l > 220.5) {
        strona.setPaperWidthMm(297);
        strona.setPaperLengthMm(210);
    }
    strona.setMargins(100, 100, 100, 100);
    QuickRep1.setFont(QFont(QStringLiteral("Arial"), 7));
    QuickRep1.setReportTitle(QStringLiteral("Podatkowa księga przychodów i rozchodów"));
    QuickRep1.setExportFormats(
        {k7::report::ExportFormat::Text, k7::report::ExportFormat::Html, k7::report::ExportFormat::Csv});

    // Makes a label of fixed size and gives it to m_elementy, which owns it; the returned pointer
    // is borrowed and lives as long as this report object. Boxes higher than 16 wrap their text,
    // so long column titles can break into lines while the amounts, 14 high, stay on one.
    auto etykieta = [this](B* band, const QString& nazwa, int x, int y, int szer, int wys,
                           const QString& tekst, Qt::Alignment a = Qt::AlignLeft) {
        auto* e = new L(band, nazwa);
        e->setAutoSize(false);
        e->setWordWrap(wys > 16);
        e->setGeometry(x, y, szer, wys);
        e->setAlignment(a);
        e->setCaption(tekst);
        m_elementy.emplace_back(e);
        return e;
    };
    auto ramka = [this](B* band, const QString& nazwa, int x, int y, int szer, int wys) {
        auto* s = new k7::report::Shape(band, nazwa);
        s->setGeometry(x, y, szer, wys);
        s->setBrushStyle(Qt::NoBrush); // a frame only: the titles inside stay visible
        m_elementy.emplace_back(s);
        return s;
    };

    // Title page: fills the whole first page, so the rows start on the next one.
    QRBand1.setHeight(QuickRep1.printableHeight() - 1);
    // Starts disabled to agree with stronaTytulowa, which starts as false; UstawStroneTytulowa
    // later changes the two together.
    QRBand1.setEnabled(false);
    const int srodek = QuickRep1.printableWidth();
    QRLabel1.setAutoSize(false);
    QRLabel1.setGeometry(0, 200, srodek, 32);
    QRLabel1.setAlignment(Qt::AlignHCenter);
    QRLabel1.setFontSize(20);
    QRLabel1.setFontBold(true);
    QRLabel1.setCaption(QStringLiteral("Podatkowa księga przychodów i rozchodów"));
    QRLabel3.setAutoSize(false);
    QRLabel3.setGeometry(0, 250, srodek, 22);
    QRLabel3.setAlignment(Qt::AlignHCenter);
    QRLabel3.setFontSize(12);
    QRMemo1.setGeometry(srodek / 2 - 200, 320, 400, 110);
    QRMemo1.setFontSize(11);
    QRMemo1.setAlignment(Qt::AlignHCenter);

    // Page header: the page label, the column titles and their numbers.
    QRBand2.setHeight(WysNaglowka);
    QRLabel2.setAutoSize(false);
    QRLabel2.setGeometry(X[12], 0, X[15] - X[12], 14);
    QRLabel2.setAlignment(Qt::AlignRight);
    QRLabel2.setFontSize(8);
    // With a header 118 high, group titles take 18 to 40, the titles beneath them 40 to 102, and
    // the column numbers 102 to 118.
    const int g = 18;               // top of the frame of titles
    const int n = WysNaglowka - 16; // top of the row of numbers
    const int p = g + 22;           // top of the titles under a group title
    // Frames columns od to do_, both counted from 1. Column k lies between X[k - 1] and X[k], so
    // the group of columns 7 to 9 runs from X[6] = 470 to X[9] = 662.
    auto grupa = [&](const QString& nazwa, int od, int do_, const QString& tekst) {
        auto* e = etykieta(&QRBand2, nazwa, X[od - 1] + 2, g + 3, X[do_] - X[od - 1] - 4, 14, tekst,
                           Qt::AlignHCenter);
        e->setFontBold(true);
        ramka(&QRBand2, nazwa + QStringLiteral("R"), X[od - 1], g, X[do_] - X[od - 1], 22);
    };
    grupa(QStringLiteral("QRT_Kontrahent"), 4, 5, QStringLiteral("KONTRAHENT"));
    grupa(QStringLiteral("QRT_Przychod"), 7, 9, QStringLiteral("PRZYCHÓD"));
    grupa(QStringLiteral("QRT_Wydatki"), 10, 15, QStringLiteral("WYDATKI (KOSZTY)"));
    const QString tytuly[15] = {QStringLiteral("Lp."),
                                QStringLiteral("Data zdarzenia gosp."),
                                QStringLiteral("Nr dowodu księgowego"),
                                QStringLiteral("Imię i nazwisko (firma)"),
                                QStringLiteral("Adres (siedziba)"),
                                QStringLiteral("Opis zdarzenia gospodarczego"),
                                QStringLiteral("Wartość sprzedanych towarów i usług"),
                                QStringLiteral("Pozostałe przychody"),
                                QStringLiteral("Razem przychód"),
                                QStringLiteral("Zakup towarów handlowych i materiałów wg cen zakupu"),
                                QStringLiteral("Koszty uboczne zakupu"),
                                QStringLiteral("Koszty reprezentacji i reklamy objęte limitem"),
                                QStringLiteral("Wynagrodzenia w gotówce i w naturze"),
                                QStringLiteral("Pozostałe wydatki"),
                                QStringLiteral("Razem wydatki")};
    for (int k = 1; k <= 15; ++k) {
        // Columns 1, 2, 3 and 6 stand outside the groups, so their titles use the full height from
        // g; the others start at p to leave room for the group title.
        const bool podGrupa = k == 4 || k == 5 || k >= 7;
        const int y = podGrupa ? p : g;
        etykieta(&QRBand2, QStringLiteral("QRT_%1").arg(k), X[k - 1] + 2, y + 2, X[k] - X[k - 1] - 4,
                 n - y - 4, tytuly[k - 1], Qt::AlignHCenter)
            ->setFontSize(6);
        ramka(&QRBand2, QStringLiteral("QRT_%1R").arg(k), X[k - 1], y, X[k] - X[k - 1], n - y);
        etykieta(&QRBand2, QStringLiteral("QRN_%1").arg(k), X[k - 1], n + 1, X[k] - X[k - 1], 14,
                 QString::number(k), Qt::AlignHCenter);
        ramka(&QRBand2, QStringLiteral("QRN_%1R").arg(k), X[k - 1], n, X[k] - X[k - 1], 16);
    }

    // One row of the book.
    QRSubDetail1.setHeight(WysWiersza);
    QRSubDetail1.frame().bottom = true;
    qrlblLp.setAutoSize(false);
    qrlblLp.setGeometry(X[0] + 2, 2, X[1] - X[0] - 4, 14);
    qrlblLp.setAlignment(Qt::AlignRight);
    k7::db::Query* Q = engine.Query_Extra;
    struct Pole
    {
        D* e;
        int kolumna;
        const char* pole;
    };
    // Column 5 is left out because the address is joined from several fields for each row, in
    // QRSubDetail1BeforePrint.
    for (const Pole& f : {Pole{&QRDBData, 2, "DATA_WYSTAWIENIA"}, Pole{&QRDBNumer, 3, "NR_FAKTURY"},
                          Pole{&QRDBFirma, 4, "FIRMA_KONTRAHENTA"}, Pole{&QRDBZdarzenie, 6, "ZDARZENIE"}}) {
        f.e->setAutoSize(false);
        f.e->setWordWrap(true);
        f.e->setGeometry(X[f.kolumna - 1] + 2, 2, X[f.kolumna] - X[f.kolumna - 1] - 4, WysWiersza - 4);
        f.e->setDataSet(Q);
        f.e->setDataField(QLatin1String(f.pole));
    }
    qrmAdres.setGeometry(X[4] + 2, 2, X[5] - X[4] - 4, WysWiersza - 4);
    qrmAdres.setWordWrap(false);
    // Slot i holds column i + 7, and the code that fills these labels counts on that offset.
    for (int i = 0; i < 9; ++i) {
        const int k = KolumnyKwot[i];
        qrlbl[i] = etykieta(&QRSubDetail1, QStringLiteral("qrlbl%1").arg(k), X[k - 1] + 1, 2,
                            X[k] - X[k - 1] - 3, 14, Kwota(0), Qt::AlignRight);
    }
    for (int k = 1; k < 15; ++k)
        ramka(&QRSubDetail1, QStringLiteral("QRW_%1R").arg(k), X[k], 0, 1, WysWiersza)
            ->setShape(k7::report::Shape::Type::VerticalLine);

    // Footer: three lines of sums under columns 7..15.
    QRBand3.setHeight(WysStopki);
    QRBand3.frame().top = true;
    const QString podpisy[3] = {QStringLiteral("Suma folio"), QStringLiteral("Przeniesienie z folio"),
                                QStringLiteral("Suma razem")};
    // The order must match podpisy, as line w takes its caption from there and its labels from
    // here. The lines start at 3, 20 and 37, and the last ends at 51, inside the footer's height
    // of 56.
    std::array<L*, 9>* linie[3] = {&sumaFolio, &przeniesienie, &sumaRazem};
    for (int w = 0; w < 3; ++w) {
        const int y = 3 + 17 * w;
        etykieta(&QRBand3, QStringLiteral("QRL_Stopka%1").arg(w + 1), X[4], y, X[6] - X[4] - 6, 14,
                 podpisy[w], Qt::AlignRight)
            ->setFontBold(true);
        for (int i = 0; i < 9; ++i) {
            const int k = KolumnyKwot[i];
            (*linie[w])[i] =
                etykieta(&QRBand3, QStringLiteral("qrlbl%1%2").arg(w + 1).arg(k, 2, 10, QLatin1Char('0')),
                         X[k - 1] + 1, y, X[k] - X[k - 1] - 3, 14, Kwota(0), Qt::AlignRight);
        }
    }

    QRSubDetail1.setDataSet(Q);
    QuickRep1.setBeforePrint([this](R&, bool&) { QuickRep1BeforePrint(); });
    QuickRep1.setStartPage([this](R&) { QuickRep1StartPage(); });
    QRSubDetail1.setBeforePrint([this](B&, bool&) { QRSubDetail1BeforePrint(); });
    // Only a row whose band was printed is added; otherwise its amount would enter the sums of a
    // page that does not show it.
    QRSubDetail1.setAfterPrint([this](B&, bool wydrukowany) {
        if (wydrukowany)
            QRSubDetail1AfterPrint();
    });
    QRBand3.setBeforePrint([this](B&, bool&) { QRBand3BeforePrint(); });
}

TQR_pkpir::~TQR_pkpir() = default;

QString TQR_pkpir::Kwota(double v)
{
    return LiczbaNaTekst(v, 2) + QStringLiteral(" zł");
}

// A row without a code goes by its RODZAJ: "0" to column 14, anything else to column 7. Codes are
// matched in their two-digit form, so "08" gives 8, while "8", "09" and "15" give 0 and the row
// gets no amount.
int TQR_pkpir::KolumnaKsiegi(const QString& kol, const QString& rodzaj)
{
    if (kol.isEmpty())
        return rodzaj == QLatin1String("0") ? 14 : 7;
    static const QStringList kody{QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("10"),
                                  QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"),
                                  QStringLiteral("14")};
    return kody.contains(kol) ? kol.toInt() : 0;
}

// Replaces the rows of the previous load with one seller's documents, both end dates included.
// Sorting by the length of the trimmed number before its text puts 9/24 ahead of 10/24, which
// plain text order would reverse. The page count is not updated here, so PoliczStrony has to be
// called again after each load.
void TQR_pkpir::wczytajKsiege(const ParametryKsiegi& p)
{
    licznikWierszy = 0;
    wartosciWiersza.fill(0);
    sumyStrony.fill(0);
    sumyRazem.fill(0);
    // The seller and the dates are bound values: dates as dates, whatever the locale's short format.
    k7::db::Query& Q = *m_engine.Query_Extra;
    // The query may still be open from an earlier load, so it is closed before its statement is
    // replaced.
    Q.close();
    // Settled advance chains are sales income whether corrections count or not; the corrections made
    // after a chain's settlement (RODZAJ '3') only with the others. The rows of a day come in the natural
    // order of their numbers, the corrections after the documents (a correction after what it corrects).
    Q.setSql(
        QStringLiteral("SELECT * FROM (SELECT * FROM ") +
        (p.uwzgledniajKorekty ? QStringLiteral("V_PKPIR_ALL UNION ALL SELECT * FROM V_PKPIR_ZAL")
                              : QStringLiteral("V_PKPIR UNION ALL SELECT * FROM V_PKPIR_ZAL WHERE "
                                               "RODZAJ <> '3'")) +
        QStringLiteral(
            ") K WHERE IDENT_SPRZEDAWCY = :SPRZEDAWCA AND DATA_WYSTAWIENIA >= :OD AND "
            "DATA_WYSTAWIENIA <= :DO ORDER BY DATA_WYSTAWIENIA, CASE WHEN RODZAJ = '3' THEN 1 ELSE 0 END, "
            "char_length(trim(NR_FAKTURY)), trim(NR_FAKTURY)"));
    Q.paramByName(QStringLiteral("SPRZEDAWCA"))->setAsString(p.sprzedawca);
    QuickRep1.setReportTitle(QStringLiteral("Podatkowa księga przychodów i rozchodów ") +
                             OpisOkresu(p.odKiedy, p.doKiedy));
    Q.paramByName(QStringLiteral("OD"))->setValue(p.odKiedy);
    Q.paramByName(QStringLiteral("DO"))->setValue(p.doKiedy);
    Q.open();
    Q.first();

    k7::db::Table& S = *m_engine.Sprzedawcy;
    if (!S.isActive())
        S.open();
    S.locate(QStringLiteral("IDENT"), p.sprzedawca);
    // With no sellers in the table there is no record to read a company block from, so the memo is
    // emptied and does not keep the old one.
    QRMemo1.setLines(S.isEmpty() ? QStringList{} : NaglowekFirmy(S));
}

// Rounds the division up: with 15 rows to a page, 31 rows give (31 + 14) / 15 = 3 pages, plus one
// when the title page is on. A closed or empty query still counts as one page, and naStronie is
// held at 1 or more so that the division cannot be by zero.
int TQR_pkpir::PoliczStrony() const
{
    const k7::db::Query& Q = *m_engine.Query_Extra;
    const int wiersze = Q.isActive() ? Q.recordCount() : 0;
    const int naStronie = std::max(1, (QuickRep1.printableHeight() - WysNaglowka - WysStopki) / WysWiersza);
    return std::max(1, (wiersze + naStronie - 1) / naStronie) + (stronaTytulowa ? 1 : 0);
}

// Keeps the flag and the band in step, since PoliczStrony and QuickRep1StartPage read the flag
// while the band itself does the printing. With the page off, the old period text may stay because
// its band is disabled.
void TQR_pkpir::UstawStroneTytulowa(bool wlaczona, const QDate& od, const QDate& do_)
{
    stronaTytulowa = wlaczona;
    QRBand1.setEnabled(wlaczona);
    if (wlaczona)
        QRLabel3.setCaption(QStringLiteral("za okres od ") + wydruk::DataWydruku(od) +
                            QStringLiteral(" do ") + wydruk::DataWydruku(do_));
}

// The same loaded rows can be generated more than once, so each run starts again from row 1, zero
// sums and the first record.
void TQR_pkpir::QuickRep1BeforePrint()
{
    licznikWierszy = 0;
    sumyStrony.fill(0);
    sumyRazem.fill(0);
    if (m_engine.Query_Extra->isActive())
        m_engine.Query_Extra->first();
}

// Both bands are set anew on each page, because those switched off on the title page must come
// back on page 2. The total after the slash is whatever the caller has put in liczbaStron.
void TQR_pkpir::QuickRep1StartPage()
{
    const int strona = QuickRep1.pageNumber();
    QRLabel2.setCaption(QStringLiteral("Strona: %1/%2").arg(strona).arg(liczbaStron));
    const bool tytulowa = strona == 1 && stronaTytulowa;
    QRBand2.setEnabled(!tytulowa);
    QRBand3.setEnabled(!tytulowa);
}

void TQR_pkpir::QRSubDetail1BeforePrint()
{
    const k7::db::Query& Q = *m_engine.Query_Extra;
    auto tekst = [&](const char* n) { return Q.fieldByName(QLatin1String(n))->asString(); };
    qrlblLp.setCaption(QString::number(++licznikWierszy));
    qrmAdres.setLines(
        {tekst("ULICA_KONTRAHENTA"),
         (tekst("KOD_KONTRAHENTA") + QLatin1Char(' ') + tekst("MIEJSCOWOSC_KONTRAHENTA")).trimmed()});
    // The labels are reused from row to row, so all nine go back to zero first; otherwise the
    // previous row's amount would stay in its column.
    for (L* e : qrlbl)
        e->setCaption(Kwota(0));
    wartosciWiersza.fill(0);
    const int kolumna = KolumnaKsiegi(tekst("KOL").trimmed(), tekst("RODZAJ").trimmed());
    // A row with a code outside the book is still printed and numbered, but with zero amounts, and
    // the cleared wartosciWiersza adds nothing to the sums.
    if (!kolumna)
        return;
    // Rounded before it is kept, so the sums add up the very amounts that are printed.
    const double a = Zaokraglij(Q.fieldByName(QStringLiteral("KWOTA_NETTO"))->asFloat(), 2);
    wartosciWiersza[IndeksWartosci(kolumna)] = a;
    qrlbl[kolumna - 7]->setCaption(Kwota(a));
    // The same amount also goes under the total of its side: slot 2 is column 9 and slot 8 is
    // column 15. A row of 50.00 with code "11" thus fills slots 4 and 8.
    qrlbl[kolumna <= 8 ? 2 : 8]->setCaption(Kwota(a));
}

void TQR_pkpir::QRSubDetail1AfterPrint()
{
    const auto& w = wartosciWiersza;
    // Columns 7, 8, 10..14 each their own amount; 9 = 7 + 8; 15 = 10 + .. + 14.
    sumyStrony[0] += w[0];
    sumyStrony[1] += w[1];
    sumyStrony[2] += w[0] + w[1];
    // The target moves up by one because slot 2 of the sums is the total of column 9: w[2], column
    // 10, goes to slot 3, and w[6], column 14, to slot 7.
    for (int i = 2; i < 7; ++i) {
        sumyStrony[i + 1] += w[i];
        sumyStrony[8] += w[i];
    }
}

// The carried amount has to be shown before the page is added to it. With 100 carried and 40 on
// this page the lines read 40, 100 and 140, and the next page starts from 0 with 140 carried. The
// call changes the sums, so it must happen once for each page.
void TQR_pkpir::QRBand3BeforePrint()
{
    for (int i = 0; i < 9; ++i) {
        sumaFolio[i]->setCaption(Kwota(sumyStrony[i]));
        przeniesienie[i]->setCaption(Kwota(sumyRazem[i]));
        sumyRazem[i] += sumyStrony[i];
        sumyStrony[i] = 0;
        sumaRazem[i]->setCaption(Kwota(sumyRazem[i]));
    }
}
