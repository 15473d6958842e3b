/*
 * Builds the VAT register of sales or purchases for a period and prints it seven documents to a
 * page. The constructor lays out the page; wczytaj then runs the query, works out the sums of each
 * page and those carried over, and leaves the query open on its first row. During the run the
 * detail handler fills a row and the footer handler looks up the stored sums by page number, so no
 * sums are added up while printing. Page breaks and stored sums agree because both rest on
 * wierszyNaStronie. After a preview or print the query is closed, and another run needs wczytaj
 * again.
 */
#include "reports/QR_Rejestr.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/SchemaWidoki.h"
#include "platform/dataset/Field.h"
#include "platform/system/Formats.h"
#include "printouts/ElementyWydruku.h"
#include "reports/OkresKsiegi.h"

#include <algorithm>

namespace {

// The order has to match Miejsca and the column indexes: first the two document totals, then
// eleven sums whose k-th source is KolumnySumy[k]. The names with 22, 7 and 3 carry the sums of
// the 23, 8 and 5 % rates.
const char* const NazwyKolumn[TQR_Rejestr::LiczbaKolumn] = {"Brutto", "WarVat", "Vat22N", "Vat22V", "Vat7N",
                                                            "Vat7V",  "Vat3N",  "Vat3V",  "VatxN",  "VatxV",
                                                            "Vat0N",  "VatZW",  "VatND"};

// The register query's column of each per-rate sum column (from Vat22N on).
const char* const KolumnySumy[11] = {
    "KWOTA_NETTO_STAWKA_23", "KWOTA_VAT_STAWKA_23",    "KWOTA_NETTO_STAWKA_8",  "KWOTA_VAT_STAWKA_8",
    "KWOTA_NETTO_STAWKA_5",  "KWOTA_VAT_STAWKA_5",     "KWOTA_NETTO_STAWKA_X",  "KWOTA_VAT_STAWKA_X",
    "KWOTA_NETTO_STAWKA_0",  "KWOTA_NETTO_ZWOLNIENIE", "KWOTA_NETTO_NIEDOTYCZY"};

// Geometry in layout pixels: the left edges of the columns and the width of an amount column.
constexpr int XLp = 0, XNr = 28, XData = 122, XKontrahent = 188, XNip = 360, XKwot = 444, SzerKwoty = 75;
constexpr int WysNaglowka = 84, WysKolumn = 46, WysStopki = 100;

// Amount column (0 gross, 1..4 rates 23/8/5/X, 5 zero, 6 exempt, 7 not subject) and line (0 net, 1 VAT).
struct Miejsce
{
    int kolumna, linia;
};
// Vat3V, for example, is at index 7 and maps to {3, 1}: the 5 % column, on the line below its net
// amount. The zero, exempt and not-subject columns have a net line only.
constexpr Miejsce Miejsca[TQR_Rejestr::LiczbaKolumn] = {
    {0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}, {5, 0}, {6, 0}, {7, 0}};

int xKwoty(int kolumna)
{
    return XKwot + kolumna * SzerKwoty;
}

} // namespace

TQR_Rejestr::TQR_Rejestr(TForm_Engine_FireBird& engine) : ibcqryRejestr(engine.DB), m_engine(engine)
{
    ibcqryRejestr.setName(QStringLiteral("ibcqryRejestr"));

    auto& strona = QuickRep1.page();
    strona.setOrientation(k7::report::Orientation::Landscape);
    strona.setPaperSize(k7::report::PaperSize::A4);
    const double w = strona.paperWidthMm(), l = strona.paperLengthMm();
    // Landscape is set first, so the width is the long side: 297 mm give or take 5 % is 282.15 to
    // 311.85, and 210 mm is 199.5 to 220.5. Outside these limits the size is set by hand.
    if (w < 282.15 || w > 311.85 || l < 199.5 || l > 220.5) {
        strona.setPaperWidthMm(297);
        strona.setPaperLengthMm(210);
    }
    strona.setMargins(100, 100, 100, 100);
    QuickRep1.setFont(QFont(QStringLiteral("Arial"), 7));
    QuickRep1.setFirstPageHeader(true);
    QuickRep1.setLastPageFooter(true);
    QuickRep1.setReportTitle(QStringLiteral("Rejestr VAT"));
    QuickRep1.setExportFormats(
        {k7::report::ExportFormat::Text, k7::report::ExportFormat::Html, k7::report::ExportFormat::Csv});
    QuickRep1.setDataSet(&ibcqryRejestr);

    auto etykieta = [this](B* band, const QString& nazwa, int x, int y, int szer, const QString& tekst,
                           Qt::Alignment a = Qt::AlignLeft) {
        // The label goes into m_elementy, which has to keep it while SF, PF, SR and wiersz point
        // to it.
        auto* e = new L(band, nazwa);
        e->setAutoSize(false);
        e->setWordWrap(false);
        e->setGeometry(x, y, szer, 14);
        e->setAlignment(a);
        e->setCaption(tekst);
        m_elementy.emplace_back(e);
        return e;
    };

    // Page header: the title, the period, the page counter and the seller block on the right.
    QRBand1.setHeight(WysNaglowka);
    QRLabel1.setGeometry(0, 0, 500, 26);
    QRLabel1.setFontSize(14);
    QRLabel1.setFontBold(true);
    QRLabel1.setCaption(QStringLiteral("REJESTR SPRZEDAŻY VAT"));
    QRLabelOd.setGeometry(0, 36, 70, 16);
    QRLabelOd.setFontSize(9);
    QRLabelOd.setCaption(QStringLiteral("Za okres od:"));
    QRL_Od.setGeometry(76, 36, 80, 16);
    QRL_Od.setFontSize(9);
    QRL_Od.setFontBold(true);
    QRLabelDo.setGeometry(166, 36, 24, 16);
    QRLabelDo.setFontSize(9);
    QRLabelDo.setCaption(QStringLiteral("do:"));
    QRL_Do.setGeometry(192, 36, 80, 16);
    QRL_Do.setFontSize(9);
    QRL_Do.setFontBold(true);
    QRLabelStrona.setGeometry(0, 60, 40, 16);
    QRLabelStrona.setFontSize(8);
    QRLabelStrona.setCaption(QStringLiteral("Strona"));
    numerStrony.setGeometry(40, 60, 40, 16);
    numerStrony.setFontSize(8);
    QRMemo1.setGeometry(XKwot + 2 * SzerKwoty, 0, 6 * SzerKwoty, WysNaglowka - 4);
    QRMemo1.setFontSize(8);
    QRMemo1.setWordWrap(false);

    // Column titles.
    QRBand3.setHeight(WysKolumn);
    QRBand3.frame().top = QRBand3.frame().bottom = true;
    QRBand3.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
    etykieta(&QRBand3, QStringLiteral("QRT_Lp"), XLp, 4, XNr - XLp, QStringLiteral("Nr"));
    etykieta(&QRBand3, QStringLiteral("QRT_Nr"), XNr, 4, XData - XNr, QStringLiteral("Nr faktury"));
    etykieta(&QRBand3, QStringLiteral("QRT_Data"), XData, 4, XKontrahent - XData,
             QStringLiteral("Data wyst."));
    etykieta(&QRBand3, QStringLiteral("QRT_Kontrahent"), XKontrahent, 4, XNip - XKontrahent,
             QStringLiteral("Kontrahent"));
    etykieta(&QRBand3, QStringLiteral("QRT_Nip"), XNip, 4, XKwot - XNip, QStringLiteral("NIP"));
    const QString tytuly[8][2] = {{QStringLiteral("BRUTTO"), QStringLiteral("podatek")},
                                  {QStringLiteral("STAWKA 23%"), QStringLiteral("Netto / VAT")},
                                  {QStringLiteral("STAWKA 8%"), QStringLiteral("Netto / VAT")},
                                  {QStringLiteral("STAWKA 5%"), QStringLiteral("Netto / VAT")},
                                  {QStringLiteral("STAWKA X%"), QStringLiteral("Netto / VAT")},
                                  {QStringLiteral("STAWKA 0%"), QStringLiteral("Netto")},
                                  {QStringLiteral("ZWOLNIONE"), QStringLiteral("Netto")},
                                  {QStringLiteral("NIE DOTYCZY"), QStringLiteral("Netto")}};
    for (int k = 0; k < 8; ++k) {
        etykieta(&QRBand3, QStringLiteral("QRT_K%1a").arg(k), xKwoty(k), 4, SzerKwoty - 2, tytuly[k][0],
                 Qt::AlignRight);
        etykieta(&QRBand3, QStringLiteral("QRT_K%1b").arg(k), xKwoty(k), 24, SzerKwoty - 2, tytuly[k][1],
                 Qt::AlignRight);
    }

    // Footer: three pairs of lines.
    QRBand4.setHeight(WysStopki);
    QRBand4.frame().top = true;
    const QString podpisy[3] = {QStringLiteral("Suma folio"), QStringLiteral("Przeniesienie z folio"),
                                QStringLiteral("Suma razem")};
    const char* przedrostki[3] = {"SF", "PF", "SR"};
    std::array<L*, LiczbaKolumn>* etykiety[3] = {&SF, &PF, &SR};
    for (int p = 0; p < 3; ++p) {
        const int y = 4 + p * 32;
        auto* podpis = etykieta(&QRBand4, QStringLiteral("QRL_%1").arg(QLatin1String(przedrostki[p])),
                                XKontrahent, y, XKwot - XKontrahent - 8, podpisy[p], Qt::AlignRight);
        podpis->setFontBold(true);
        for (int k = 0; k < LiczbaKolumn; ++k)
            (*etykiety[p])[k] =
                etykieta(&QRBand4, QLatin1String(przedrostki[p]) + QLatin1String(NazwyKolumn[k]),
                         xKwoty(Miejsca[k].kolumna), y + 14 * Miejsca[k].linia, SzerKwoty - 2, QString(),
                         Qt::AlignRight);
    }

    // Detail: one invoice, seven to a page. The height leaves no room for an eighth row.
    const int wolne = QuickRep1.printableHeight() - WysNaglowka - WysKolumn - WysStopki;
    // The division drops the remainder: a free height of 488 would give rows of 69 with 5 left
    // over. wczytaj starts a new page sum after the same number of rows, so a height that let more
    // or fewer rows onto a page would put a footer under rows it does not sum.
    QRBand2.setHeight(wolne / wierszyNaStronie);
    QRBand2.frame().bottom = true;
    QRL_Lp.setAutoSize(false);
    QRL_Lp.setGeometry(XLp, 3, XNr - XLp - 2, 14);
    QRDBNrFaktury.setGeometry(XNr, 3, XData - XNr - 4, 14);
    QRDBNrFaktury.setAutoSize(false);
    QRDBNrFaktury.setWordWrap(false);
    QRDBNrFaktury.setDataSet(&ibcqryRejestr);
    QRDBNrFaktury.setDataField(QStringLiteral("NR_FAKTURY"));
    QRDBData.setGeometry(XData, 3, XKontrahent - XData - 4, 14);
    QRDBData.setAutoSize(false);
    QRDBData.setDataSet(&ibcqryRejestr);
    QRDBData.setDataField(QStringLiteral("DATA_WYSTAWIENIA"));
    QRMemoKontrahent.setGeometry(XKontrahent, 3, XNip - XKontrahent - 4, 42);
    QRMemoKontrahent.setWordWrap(false);
    QRDBNip.setGeometry(XNip, 3, XKwot - XNip - 4, 14);
    QRDBNip.setAutoSize(false);
    QRDBNip.setDataSet(&ibcqryRejestr);
    QRDBNip.setDataField(QStringLiteral("NIP_KONTRAHENTA"));
    for (int k = 0; k < LiczbaKolumn; ++k)
        wiersz[k] = etykieta(&QRBand2, QStringLiteral("W") + QLatin1String(NazwyKolumn[k]),
                             xKwoty(Miejsca[k].kolumna), 3 + 16 * Miejsca[k].linia, SzerKwoty - 2, QString(),
                             Qt::AlignRight);

    QuickRep1.setBeforePrint([this](R&, bool& drukuj) { QuickRep1BeforePrint(drukuj); });
    QuickRep1.setStartPage([this](R& r) { numerStrony.setCaption(QString::number(r.pageNumber())); });
    // The footer shows the sums of the page being closed; every run shows every page's own sums.
    QRBand4.setBeforePrint([this](B&, bool&) { pokazSumy(QuickRep1.pageNumber() - 1); });
    QRBand2.setBeforePrint([this](B&, bool&) { QRBand2BeforePrint(); });
    QuickRep1.setAfterPreview([this](R&) { zamknijZapytania(); });
    QuickRep1.setAfterPrint([this](R&) { zamknijZapytania(); });
}

TQR_Rejestr::~TQR_Rejestr() = default;

void TQR_Rejestr::ustawWalute()
{
    // A register states money in grosze whatever precision the lines are priced with.
    miejscaDziesietne = 2;
    symbolWaluty = QStringLiteral("zł");
}

// The three lists get the same length and start at zero. pokazSumy checks the page against
// m_strony alone, so they must not differ in size after a load.
void TQR_Rejestr::przygotujSumy(int strony)
{
    m_strony.assign(strony, Sumy{});
    m_przeniesione.assign(strony, Sumy{});
    m_razem.assign(strony, Sumy{});
}

QString TQR_Rejestr::KwotaStopki(double v)
{
    // Every digit: a total of hundreds of millions is printed whole.
    return LiczbaNaTekst(Zaokraglij(v, 2), 2) + QStringLiteral(" zł");
}

void TQR_Rejestr::pokazSumy(int strona)
{
    // After a failed load m_strony is empty, so any page number lands here and the footer shows
    // zeros instead of reading past the end.
    if (strona < 0 || strona >= int(m_strony.size())) {
        for (int k = 0; k < LiczbaKolumn; ++k)
            for (auto* e : {SF[k], PF[k], SR[k]})
                e->setCaption(KwotaStopki(0));
        return;
    }
    for (int k = 0; k < LiczbaKolumn; ++k) {
        SF[k]->setCaption(KwotaStopki(m_strony[strona][k]));
        PF[k]->setCaption(KwotaStopki(m_przeniesione[strona][k]));
        SR[k]->setCaption(KwotaStopki(m_razem[strona][k]));
    }
}

// Loads a register and prepares its page sums; rodzaj 1 is purchases and other values are sales.
// It has to return true before a run. False means that the register query failed; a period without
// documents still gives true, with one page of zeros.
bool TQR_Rejestr::wczytaj(int rodzaj, const ParametryRejestru& p)
{
    ustawWalute();
    QRL_Od.setCaption(wydruk::DataWydruku(p.odKiedy));
    QRL_Do.setCaption(wydruk::DataWydruku(p.doKiedy));

    const bool sprzedawca = p.chkSprzed && !p.sprzedawca.isEmpty();
    const bool kontrahent = p.kontr && !p.kontrahent.isEmpty();
    k7::db::Query& R_Q1 = *m_engine.R_Q1;
    // R_Q1 is shared through the data module. It is opened here and read near the end for the
    // seller block, so nothing in between may reuse it.
    if (sprzedawca) {
        R_Q1.close();
        R_Q1.setSql(QStringLiteral("SELECT * FROM Sprzedawcy WHERE Ident = :IDENT"));
        R_Q1.paramByName(QStringLiteral("IDENT"))->setAsString(p.sprzedawca);
        R_Q1.open();
    }

    // Register views: one for purchases; for sales the invoices and the advance invoices, and the
    // corrections when they count. Each holds the rate rows its documents stored, net amounts and taxes in
    // PLN on both bases, summed as they are.
    QStringList zrodla;
    // The heading is set in each branch, since the same object can load purchases after sales and
    // would otherwise keep the earlier one.
    if (rodzaj == 1) {
        zrodla = {QStringLiteral("V_REJESTR_FAKTUR_ZAK")};
        QRLabel1.setCaption(QStringLiteral("REJESTR ZAKUPÓW VAT"));
    } else if (p.uwzgledniajKorekty) {
        zrodla = {QStringLiteral("V_REJESTR_FAKTUR_VATN"), QStringLiteral("V_REJESTR_FAKTUR_ZALN"),
                  QStringLiteral("V_REJESTR_FKTR_KORYGUJACYCHN")};
        QRLabel1.setCaption(QStringLiteral("REJESTR SPRZEDAŻY VAT"));
    } else {
        zrodla = {QStringLiteral("V_REJESTR_FAKTUR_VATN"), QStringLiteral("V_REJESTR_FAKTUR_ZALN")};
        QRLabel1.setCaption(QStringLiteral("REJESTR SPRZEDAŻY VAT"));
    }
    // Named after the register and its period: a month's PDF never proposes the name of another's.
    QuickRep1.setReportTitle(
        (rodzaj == 1 ? QStringLiteral("Rejestr zakupów VAT ") : QStringLiteral("Rejestr sprzedaży VAT ")) +
        OpisOkresu(p.odKiedy, p.doKiedy));

    // One row per document of the period with a rate row of non-zero net, and its rate sums added up over
    // all its rows exactly as the sums views do, in the same pass (the sums views themselves would
    // aggregate every document in the database). The header columns are equal on every line of a
    // document, so MAX() takes them as they are; grouping by the number alone lets the engine order
    // the headers before joining the lines instead of sorting every wide line row. The parties and the
    // period are values bound to the statement, never part of its text.
    QString warunek;
    // Each condition ends in AND because the date condition follows in all cases. With just a
    // seller the text reads WHERE a.IDENT_SPRZEDAWCY = :SPRZEDAWCA AND a.DATA_WYSTAWIENIA >= :OD
    // and so on.
    if (sprzedawca)
        warunek += QStringLiteral(" a.IDENT_SPRZEDAWCY = :SPRZEDAWCA AND");
    if (kontrahent)
        warunek += QStringLiteral(" a.IDENT_KONTRAHENTA = :KONTRAHENT AND");
    QString naglowek = QStringLiteral("a.NR_FAKTURY");
    for (const char* k :
         {"DATA_WYSTAWIENIA", "KWOTA_BRUTTO", "KWOTA_VAT", "IDENT_KONTRAHENTA", "FIRMA_KONTRAHENTA",
          "ULICA_KONTRAHENTA", "KOD_KONTRAHENTA", "MIEJSCOWOSC_KONTRAHENTA", "NIP_KONTRAHENTA"})
        naglowek += QStringLiteral(", MAX(a.%1) AS %1").arg(QLatin1String(k));
    // Each source becomes its own grouped SELECT. In HAVING the CASE yields 1 for a line with a
    // non-zero net and NULL otherwise. MAX skips NULL, so a document with lines of net 0 and 50
    // gives 1 and stays, while one with nothing but zeros gives NULL, which does not pass as equal
    // to 1, and drops out.
    QStringList czesci;
    for (const QString& z : zrodla)
        czesci
            << QStringLiteral("SELECT ") + naglowek + QStringLiteral(", ") +
                   SumyStawekRejestru(QStringLiteral("a")).join(QStringLiteral(", ")) +
                   QStringLiteral(" FROM ") + z + QStringLiteral(" a WHERE") + warunek +
                   QStringLiteral(
                       " a.DATA_WYSTAWIENIA >= :OD AND a.DATA_WYSTAWIENIA <= :DO "
                       "GROUP BY a.NR_FAKTURY, a.LICZOD HAVING MAX(CASE WHEN a.KWOTA_NETTO_STAWKA_23 <> 0 OR "
                       "a.KWOTA_NETTO_STAWKA_8 <> 0 OR a.KWOTA_NETTO_STAWKA_5 <> 0 OR "
                       "a.KWOTA_NETTO_STAWKA_0 <> 0 OR a.KWOTA_NETTO_ZWOLNIENIE <> 0 OR "
                       "a.KWOTA_NETTO_NIEDOTYCZY <> 0 OR a.KWOTA_NETTO_STAWKA_X <> 0 THEN 1 END) = 1");
    // UNION ALL keeps equal rows from two sources, where UNION would merge them. Within a date
    // shorter numbers come first: 9/2026 has 6 characters and 10/2026 has 7, so 9 precedes 10,
    // which plain text order would reverse.
    const QString sql = QStringLiteral("SELECT * FROM (") + czesci.join(QStringLiteral(" UNION ALL ")) +
                        QStringLiteral(") r ORDER BY r.DATA_WYSTAWIENIA, char_length(trim(r.NR_FAKTURY)), "
                                       "r.NR_FAKTURY");
    try {
        k7::db::Query& q = ibcqryRejestr;
        q.close();
        q.setSql(sql);
        // A party's parameter is in the text only if its condition was added, so the same flag
        // decides on both.
        if (sprzedawca)
            q.paramByName(QStringLiteral("SPRZEDAWCA"))->setAsString(p.sprzedawca);
        if (kontrahent)
            q.paramByName(QStringLiteral("KONTRAHENT"))->setAsString(p.kontrahent);
        q.paramByName(QStringLiteral("OD"))->setValue(p.odKiedy);
        q.paramByName(QStringLiteral("DO"))->setValue(p.doKiedy);
        q.open();
    } catch (const std::exception& e) {
        ObslugaWyjatku(QStringLiteral("TQR_Rejestr"), QStringLiteral("wczytaj()"), e, true);
        m_strony.clear();
        return false;
    }

    k7::db::Query& Q = ibcqryRejestr;
    // The rows are counted while they are summed: asking for the count first would run the whole
    // statement once more.
    std::vector<Sumy> sumyStron;
    int wiersze = 0;
    {
        k7::db::Field* brutto = Q.fieldByName(QStringLiteral("KWOTA_BRUTTO"));
        k7::db::Field* vat = Q.fieldByName(QStringLiteral("KWOTA_VAT"));
        std::array<k7::db::Field*, 11> pola{};
        for (int i = 0; i < 11; ++i)
            pola[i] = Q.fieldByName(QLatin1String(KolumnySumy[i]));
        for (Q.first(); !Q.eof(); Q.next(), ++wiersze) {
            // Rows 0 to 6 go to the first entry and row 7 opens the second. Row 0 opens one too,
            // so back() below has an entry to return.
            if (wiersze % wierszyNaStronie == 0)
                sumyStron.push_back(Sumy{});
            Sumy& s = sumyStron.back();
            // Rounding comes before adding, so the footer equals the sum of the printed amounts:
            // three times 1.004 gives 3.00, as the rows show, and not 3.01.
            s[Brutto] += Zaokraglij(brutto->asFloat(), 2);
            s[WarVat] += Zaokraglij(vat->asFloat(), 2);
            for (int k = 0; k < 11; ++k)
                s[Vat22N + k] += Zaokraglij(pola[k]->asFloat(), 2);
        }
    }
    // 15 rows give 15 / 7 = 2 and one more for the rest, so 3 pages; 14 give 2. No rows at all
    // still give 1, so that an empty register has a page for its footer.
    liczbaStron = wiersze / wierszyNaStronie + ((wiersze % wierszyNaStronie || wiersze == 0) ? 1 : 0);
    przygotujSumy(liczbaStron);
    std::copy(sumyStron.begin(), sumyStron.end(), m_strony.begin());
    for (int s = 0; s < liczbaStron; ++s)
        for (int k = 0; k < LiczbaKolumn; ++k) {
            // Pages must be taken in order, as each carries over the total of the one before. Page
            // sums of 100, 50 and 25 give 0, 100 and 150 carried over and 100, 150 and 175 in
            // total.
            m_przeniesione[s][k] = s ? m_razem[s - 1][k] : 0.0;
            m_razem[s][k] = m_przeniesione[s][k] + m_strony[s][k];
        }
    Q.first();

    QStringList blok;
    if (sprzedawca) {
        auto pole = [&](const char* n) { return R_Q1.fieldByName(QLatin1String(n))->asString(); };
        // An identifier not found in Sprzedawcy leaves the block empty. Lines with no content are
        // left out, so the rest move up; the postcode prints only along with a town.
        if (!R_Q1.isEmpty()) {
            if (!pole("Firma").isEmpty())
                blok << QStringLiteral("Firma: ") + pole("Firma");
            if (!pole("Ulica").isEmpty())
                blok << pole("Ulica");
            if (!pole("Miejscowosc").isEmpty())
                blok << pole("Kod") + QLatin1Char(' ') + pole("Miejscowosc");
            if (!pole("NIP").isEmpty())
                blok << QStringLiteral("NIP ") + pole("NIP");
        }
    } else {
        blok = QStringList(4, QStringLiteral(" "));
    }
    QRMemo1.setLines(blok);
    return true;
}

void TQR_Rejestr::QuickRep1BeforePrint(bool&)
{
    numerStrony.setCaption(QStringLiteral("1"));
    // Without the reset a second pass over the same rows would go on numbering where the first one
    // ended.
    licznikWierszy = 0;
    try {
        if (ibcqryRejestr.isActive())
            ibcqryRejestr.first();
    } catch (const std::exception& e) {
        ObslugaWyjatku(QStringLiteral("TQR_Rejestr"), QStringLiteral("QuickRep1BeforePrint()"), e, true);
    }
}

// Fills the parts of a row that are not bound to a field. It advances the row number, so it has to
// run once per row, with the query standing on the row being printed.
void TQR_Rejestr::QRBand2BeforePrint()
{
    const k7::db::Query& Q = ibcqryRejestr;
    QRL_Lp.setCaption(QString::number(++licznikWierszy));
    auto tekst = [&](const char* n) { return Q.fieldByName(QLatin1String(n))->asString(); };
    // The list has three entries in all cases, so the town stays third even when the street is
    // empty. trimmed() removes the lone space when the postcode or the town is missing.
    QStringList adres{
        tekst("FIRMA_KONTRAHENTA"), tekst("ULICA_KONTRAHENTA"),
        (tekst("KOD_KONTRAHENTA") + QLatin1Char(' ') + tekst("MIEJSCOWOSC_KONTRAHENTA")).trimmed()};
    QRMemoKontrahent.setLines(adres);
    // Decimal places and currency sign come from ustawWalute, which wczytaj calls first. With two
    // places these captions round as the page sums do.
    auto kwota = [&](double v) {
        return LiczbaNaTekst(Zaokraglij(v, miejscaDziesietne), miejscaDziesietne) + QLatin1Char(' ') +
               symbolWaluty;
    };
    wiersz[Brutto]->setCaption(kwota(Q.fieldByName(QStringLiteral("KWOTA_BRUTTO"))->asFloat()));
    wiersz[WarVat]->setCaption(kwota(Q.fieldByName(QStringLiteral("KWOTA_VAT"))->asFloat()));
    // wiersz and KolumnySumy must keep the same order: k = 0 is the 23 % net sum at Vat22N, and k
    // = 10 is the not-subject net.
    for (int k = 0; k < 11; ++k)
        wiersz[Vat22N + k]->setCaption(kwota(Q.fieldByName(QLatin1String(KolumnySumy[k]))->asFloat()));
}

// The page sums stay in memory, while the rows are gone until the next wczytaj.
void TQR_Rejestr::zamknijZapytania()
{
    ibcqryRejestr.close();
}
