/*
 * Prints a document as a till slip whose totals are added up while its lines are being printed.
 * WczytajDane must run first: it stores the document, fills the rows and sets the heading texts.
 * Each generation then starts by zeroing the sums, and every detail row adds its amounts and
 * rewrites the total captions before it prints. The summary band thus finds finished totals when
 * its turn comes, and the sums are zeroed again after it. The form is reused, so each fill must
 * replace or clear what the previous receipt left in the labels.
 */
#include "printouts/frParagonFiskalny.h"

#include "printouts/UkladWydruku.h"

#include "common/NazwaStrony.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"

namespace {

using namespace wydruk;

const QString Courier = QStringLiteral("Courier New");
const QString Klasa = QStringLiteral("TfrParagonFiskalny");

// An amount as a till prints it: fixed, two decimals, the system's decimal separator.
QString kwota(double v)
{
    return k7::floatToStrF(v, k7::FloatFormat::Fixed, 10, 2);
}

} // namespace

// The base class is constructed before the members passed to it, so its constructor may keep their
// addresses but must not use the objects yet.
TfrParagonFiskalny::TfrParagonFiskalny() : TRamkaWydruku(QuickRep1, &QRLabel1, &qrlblNrWydruku, nullptr)
{
    Uklad();
    QuickRep1.setBeforePrint([this](k7::report::Report&, bool& drukuj) {
        drukuj = true;
        // Every generation counts its rows from zero, also one that follows a generation cut short.
        Zeruj();
        UstawTytul();
    });
    // Must run before the band prints: the handler sets the result text of this very row, which
    // would otherwise show the row before.
    QRSubDetail1.setBeforePrint([this](k7::report::Band&, bool&) { QRSubDetail1BeforePrint(); });
    QRBand3.setAfterPrint([this](k7::report::Band&, bool) { QRBand3AfterPrint(); });
    // A long payment form wraps; the till lines under it move down.
    PodTekstem(QRBand3, QRLabel15, {&QRLabel16, &qrlblKasjer, &qrlblTime, &QRLabel17});
}

TfrParagonFiskalny::~TfrParagonFiskalny() = default;

// Joins the heading and the number, as in "PARAGON FISKALNY 15". The number is there only after
// WczytajDane has set it.
QString TfrParagonFiskalny::TytulRaportu() const
{
    return QRLabel1.caption() + QLatin1Char(' ') + qrlblNrWydruku.caption();
}

// A4, 10 mm margins; one column of Courier New 162 pixels wide at the top left.
void TfrParagonFiskalny::Uklad()
{
    QuickRep1.page().setPaperSize(k7::report::PaperSize::A4);
    QuickRep1.page().setMargins(100, 100, 100, 100);
    QFont bazowa(Tahoma, 8);
    bazowa.setStyleStrategy(QFont::PreferNoShaping);
    QuickRep1.setFont(bazowa);
    QuickRep1.setFirstPageHeader(true);

    // Places an element in 8 point Courier. Only a Label receives napis, and without one its
    // caption becomes empty; for another kind of element the cast gives null and its text must be
    // set separately.
    const auto tekst = [](k7::report::TextElement& e, int left, int top, int width, Qt::Alignment a,
                          const QString& napis = QString()) {
        Pole(e, left, top, width, 8, a, false, Courier);
        if (auto* l = dynamic_cast<L*>(&e))
            l->setCaption(napis);
    };

    QRBand1.setHeight(60);
    QRBand1.setLinkBand(&QRBand2);
    tekst(qrmDaneFirmy, 0, 0, 160, Qt::AlignHCenter);
    qrmDaneFirmy.setWordWrap(true);
    qrmDaneFirmy.setAutoStretch(true);
    qrmDaneFirmy.setLines(
        {QStringLiteral("Nazwa"), QStringLiteral("Adres sprzedawcy"), QStringLiteral("NIP 111-222-00-00")});

    QRBand2.setHeight(33);
    tekst(QRLabel1, 0, 0, 162, Qt::AlignHCenter, QStringLiteral("PARAGON FISKALNY"));
    QRLabel1.setFontBold(true);
    tekst(qrlblData, 0, 16, 81, Qt::AlignLeft);
    tekst(qrlblNrWydruku, 88, 16, 74, Qt::AlignRight);

    QRSubDetail1.setHeight(34);
    QRSubDetail1.setHeaderBand(&QRBand2);
    // The band prints even for a receipt without lines; QRSubDetail1BeforePrint then returns at
    // once and the result text stays empty, as WczytajDane left it.
    QRSubDetail1.setPrintIfEmpty(true);
    Pole(Towar, 0, 0, 162, 10, Qt::AlignLeft, false, Courier);
    Towar.setDataField(QStringLiteral("NAZWA"));
    tekst(qrlblWynik, 0, 16, 160, Qt::AlignRight);
    qrlblWynik.setWordWrap(true);
    qrlblWynik.setAutoStretch(true);

    QRBand3.setHeight(212);
    tekst(QRLabel2, 0, 0, 162, Qt::AlignLeft);
    Kreska(QRLabel2, QLatin1Char('-'), 27); // as many dashes as the slip is wide
    struct Wiersz
    {
        L* podpis;
        L* wartosc;
        const char* tekst;
    };
    // Captions paired with their value labels in printing order. The rates named here must agree
    // with the groups chosen in QRSubDetail1BeforePrint.
    const Wiersz wiersze[] = {
        {&QRLabel3, &qrlblSpOpA, "SP.OP A"},     {&QRLabel4, &qrlblPtuA, "PTU A 23%"},
        {&QRLabel5, &qrlblSpOpB, "SP.OP B"},     {&QRLabel6, &qrlblPtuB, "PTU B 8%"},
        {&QRLabel7, &qrlblSpOpC, "SP.OP C"},     {&QRLabel8, &qrlblPtuC, "PTU C 5%"},
        {&QRLabel9, &qrlblSpOpD, "SP.OP D"},     {&QRLabel10, &qrlblPtuD, "PTU D 0%"},
        {&QRLabel11, &qrlblSumaPtu, "SUMA PTU"}, {&QRLabel12, &qrlblSuma, "SUMA  ZŁ"},
    };
    // The step of 14 equals WysokoscLinii(8): 8 * 96 / 72 * 1.3 is 13.87, cut to 13, plus 1. Ten
    // rows from 13 bring gora to 153, and the last line starts at 195, so it ends at 209 within
    // the band's 212.
    int gora = 13;
    for (const Wiersz& w : wiersze) {
        // Read as UTF-8 because of the "Ł" in "ZŁ".
        tekst(*w.podpis, 0, gora, 62, Qt::AlignLeft, QString::fromUtf8(w.tekst));
        tekst(*w.wartosc, 62, gora, 99, Qt::AlignRight, QStringLiteral("0,00"));
        gora += 14;
    }
    QRLabel12.setFontBold(true);
    qrlblSuma.setFontBold(true);
    // Copies the dashes of QRLabel2, so Kreska has to run before this.
    tekst(QRLabel13, 0, gora, 162, Qt::AlignLeft, QRLabel2.caption());
    gora += 14;
    tekst(QRLabel14, 0, gora, 80, Qt::AlignLeft, QStringLiteral("Forma pł."));
    tekst(QRLabel15, 80, gora, 81, Qt::AlignRight, QStringLiteral("gotówka"));
    QRLabel15.setWordWrap(true);
    QRLabel15.setAutoStretch(true);
    gora += 14;
    tekst(QRLabel16, 0, gora, 80, Qt::AlignLeft, QStringLiteral("0000 #Kasjer"));
    tekst(qrlblKasjer, 84, gora, 20, Qt::AlignLeft, QStringLiteral("1"));
    tekst(qrlblTime, 100, gora, 61, Qt::AlignRight);
    gora += 14;
    tekst(QRLabel17, 0, gora, 162, Qt::AlignLeft, QStringLiteral("PL ABC 123456789"));
}

// Resets the numbers only. The captions keep their texts until PiszSumy is called.
void TfrParagonFiskalny::Zeruj()
{
    sprzedaz_op_a = sprzedaz_op_b = sprzedaz_op_c = sprzedaz_op_d = 0;
    ptu_a = ptu_b = ptu_c = ptu_d = 0;
    suma_ptu = suma_paragonu = 0;
    poza_grupami_sprzedaz = poza_grupami_ptu = 0;
}

void TfrParagonFiskalny::WczytajDane(const Dokument& d, TForm_Engine_FireBird& e, int precyzja)
{
    m_engine = &e;
    // A copy, because the rows are printed after this method has returned and their handler reads
    // the amounts from it.
    m_dokument = d;
    m_precyzja = precyzja;
    const NaglowekDokumentu& s = d.naglowek;
    Zeruj();
    // A receipt without lines shows zero sums, not those of the receipt before it.
    PiszSumy();
    QRLabel15.setCaption(s.formaPlatnosci);
    try {
        // Keeps the last line of the previous receipt off one that has no lines.
        qrlblWynik.setCaption(QString());
        // The whole seller block comes from the one row whose IDENT is the seller's: never a row the
        // table happened to stand on, nor another seller whose IDENT merely begins the same way.
        k7::db::Table& t = *e.Sprzedawcy;
        QStringList blok;
        if (t.locate(QStringLiteral("IDENT"), s.idSprzedawcy)) {
            const auto pole = [&t](const char* n) { return t.fieldByName(QLatin1String(n))->asString(); };
            blok << NazwaStrony(pole("FIRMA"), pole("NAZWISKO"));
            // The cashier number is the seller's row number in the table, not a stored value, so
            // it depends on the table's order.
            qrlblKasjer.setCaption(QString::number(t.recNo()));
            blok << pole("ULICA") + QStringLiteral(", ") + pole("KOD") + QLatin1Char(' ') +
                        pole("MIEJSCOWOSC");
            blok << QStringLiteral("NIP ") + pole("NIP");
        } else {
            // For an unknown seller one empty line replaces the block, so the previous receipt's
            // seller is not printed.
            blok << QString();
        }
        qrmDaneFirmy.setLines(blok);
        // The band steps through these rows, but only the name is taken from them. The amounts
        // come from m_dokument at the same index, so the rows must stay in the document's order
        // and number.
        m_wiersze.Wypelnij(d, precyzja, 2);
        Towar.setRows(&m_wiersze.pozycje);
        QRSubDetail1.setRows(&m_wiersze.pozycje);
        // The slip shows the time of this fill beside the document's issue date, not the time of
        // printing.
        const QDateTime teraz = m_zegar ? m_zegar() : QDateTime::currentDateTime();
        qrlblTime.setCaption(k7::formatDateTime(k7::formats().longTimeFormat, teraz));
        qrlblData.setCaption(DataWydruku(s.dataWystawienia));
        qrlblNrWydruku.setCaption(s.numer);
    } catch (const std::exception& ex) {
        ObslugaWyjatku(Klasa, QStringLiteral("WczytajDane()"), ex, true);
    }
}

// Adds one line to the sums and composes its result text. It must run once per row in a
// generation, since a repeated call would count the line twice.
void TfrParagonFiskalny::QRSubDetail1BeforePrint()
{
    const int wiersz = m_wiersze.pozycje.current();
    // Also covers a document without lines, where no index is below the size of 0.
    if (wiersz < 0 || wiersz >= int(m_dokument.pozycje.size()))
        return;
    try {
        const PozycjaDokumentu& p = m_dokument.pozycje[size_t(wiersz)];
        const double brutto = p.brutto;
        const double kwotaVat = p.kwotaVat;
        const QString ilosc = k7::floatToStr(p.ilosc);
        const QString vat = p.vat.trimmed();
        int stawka = 0;
        const bool liczba = k7::tryStrToInt(vat, stawka);
        QString litera;
        // The number test cannot be dropped: stawka starts at 0, which is itself a group, so "zw."
        // could pass as the 0% rate.
        if (liczba && (stawka == 23 || stawka == 8 || stawka == 5 || stawka == 0)) {
            double* sprzedaz[] = {&sprzedaz_op_a, &sprzedaz_op_b, &sprzedaz_op_c, &sprzedaz_op_d};
            double* ptu[] = {&ptu_a, &ptu_b, &ptu_c, &ptu_d};
            // The index follows the order of both arrays and gives the letter too: rate 8 means
            // index 1, sprzedaz_op_b, ptu_b and "B".
            const int g = stawka == 23 ? 0 : stawka == 8 ? 1 : stawka == 5 ? 2 : 3;
            *sprzedaz[g] += brutto;
            *ptu[g] += kwotaVat;
            litera = QChar(QLatin1Char('A').unicode() + g);
        } else {
            // A rate outside the four groups ("7", "zw.", "np.") shows its own code and counts in the
            // receipt's totals only, so that they still add up to its lines.
            litera = liczba ? vat + QLatin1Char('%') : vat;
            poza_grupami_sprzedaz += brutto;
            poza_grupami_ptu += kwotaVat;
        }
        // Quantity 2 with gross 10 at 23% reads "2 * 5,00 = 10,00 A" where the decimal separator
        // is a comma.
        qrlblWynik.setCaption(ilosc + QStringLiteral(" * ") + kwota(BruttoJednostkowe(p, m_precyzja)) +
                              QStringLiteral(" = ") + kwota(brutto) + QLatin1Char(' ') + litera);
        // Written after every row, so the captions are complete once the last row is done; nothing
        // recalculates them when the summary band starts.
        PiszSumy();
    } catch (const std::exception& ex) {
        ObslugaWyjatku(Klasa, QStringLiteral("QRSubDetail1BeforePrint()"), ex, true);
    }
}

// Both totals are derived here from the group sums and never added to directly. A line of 123 with
// tax 23 in group A and an exempt line of 50 give 173 and 23.
void TfrParagonFiskalny::PiszSumy()
{
    qrlblSpOpA.setCaption(kwota(sprzedaz_op_a));
    qrlblPtuA.setCaption(kwota(ptu_a));
    qrlblSpOpB.setCaption(kwota(sprzedaz_op_b));
    qrlblPtuB.setCaption(kwota(ptu_b));
    qrlblSpOpC.setCaption(kwota(sprzedaz_op_c));
    qrlblPtuC.setCaption(kwota(ptu_c));
    qrlblSpOpD.setCaption(kwota(sprzedaz_op_d));
    qrlblPtuD.setCaption(kwota(ptu_d));
    // The totals also carry the rows outside the four groups.
    suma_ptu = ptu_a + ptu_b + ptu_c + ptu_d + poza_grupami_ptu;
    suma_paragonu = sprzedaz_op_a + sprzedaz_op_b + sprzedaz_op_c + sprzedaz_op_d + poza_grupami_sprzedaz;
    qrlblSumaPtu.setCaption(kwota(suma_ptu));
    qrlblSuma.setCaption(kwota(suma_paragonu));
}

// Leaves the printed captions alone; the next generation zeroes the sums again for itself.
void TfrParagonFiskalny::QRBand3AfterPrint()
{
    Zeruj();
}
