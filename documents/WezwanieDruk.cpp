/*
 * Builds the printed payment demand, either as a block about one invoice or as a table of the
 * selected invoices with their sum. The layout is set up once in the constructor. Wczytaj() then
 * reads the amounts from the database, switches the bands of one form on and those of the other
 * off, and fills the captions. The table's rows are completed later, while the report runs, by
 * handlers that take the amounts due from a map by invoice number and the interest from a list by
 * row position. A caller therefore needs a true result from Wczytaj() before each preview, print
 * or export.
 */
#include "documents/WezwanieDruk.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Naleznosc.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapytanieSql.h"
#include "documents/DrukDokumentow.h"
#include "documents/Odsetki.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "printouts/ElementyWydruku.h"
#include "shell/IListyDokumentow.h"
#include "shell/IUstawieniaProgramu.h"
#include "shell/MainFaktury.h"

#include <QImage>

namespace {

const QString Tahoma = QStringLiteral("Tahoma");
const QString Calibri = QStringLiteral("Calibri");

QString kwota(double v)
{
    return k7::floatToStrF(v, k7::FloatFormat::Number, 18, 2);
}

// The mask has no thousands grouping and keeps one digit before the decimals, so half a unit is
// printed with a leading zero and two decimals.
QString kwotaZMaska(double v, const QString& waluta)
{
    return k7::formatFloat(QStringLiteral("#0.00"), v) + QLatin1Char(' ') + waluta;
}

} // namespace

// Adds up the demand row by row. The amount due is rounded to two decimals as it is added, and the
// interest arrives already rounded, so the printed rows add up to the printed sum. Example at
// 11.25 % up to 16.12: 1000.00 due 24.11 is 22 days late and earns 6.78, while 200.00 due after
// 16.12 earns 0, giving a sum of 1206.78 and the interest list 6.78, 0. A row without interest
// still gets its entry, because the list is later read by row position. Without interest the list
// stays empty.
SumaWezwania PoliczWezwanie(const QList<WierszWezwania>& wiersze, bool zOdsetkami, double stawka,
                            const QDate& dataDo)
{
    SumaWezwania s;
    for (const WierszWezwania& w : wiersze) {
        s.suma += Zaokraglij(w.pozostalo, 2);
        if (zOdsetkami) {
            const double o = Odsetki(w.pozostalo, stawka, w.dataPlatnosci, dataDo).kwota;
            s.suma += o;
            s.odsetki.append(o);
        }
    }
    return s;
}

// Reads the header, then the amounts due, then the identity once more, and returns the result when
// both identities agree. If the header belonged to document 7 and the number holds document 12 by
// the last read, the whole reading is repeated, and a pass that sees 12 both times is returned.
// There is no result when the number is not found at either read, or when five passes in a row
// disagree. Two empty identities count as equal, so a caller that needs one has to check for it,
// as WczytajListe() does.
std::optional<FakturaWezwania> CzytajFaktureWezwania(k7::db::Connection& db, const QString& numer)
{
    const QString naglowek = QStringLiteral("SELECT ID_DOKUMENTU, DATA_WYST, DATA_PL, NETTO, BRUTTO, WALUTA, "
                                            "MIEJSCE_WYST FROM FAKTURY WHERE NR_FAKTURY = ?");
    // A document deleted and another issued under its number between the reads is read again: its
    // identity tells, whatever its figures.
    for (int proba = 0; proba < 5; ++proba) {
        // Values are taken by position: the indices 0 to 6 below follow the column order of the
        // SELECT, so a column added or moved there changes them too.
        const std::optional<QVariantList> w = WierszZapytania(db, naglowek, {numer}, 7);
        if (!w)
            return std::nullopt;
        FakturaWezwania f;
        f.numer = numer;
        f.tozsamosc = Tozsamosc((*w)[0]);
        f.dataWystawienia = (*w)[1].toDate();
        f.dataPlatnosci = (*w)[2].toDate();
        f.netto = (*w)[3].toDouble();
        f.brutto = (*w)[4].toDouble();
        f.waluta = (*w)[5].toString();
        f.miejsce = (*w)[6].toString();
        // An invoice without due figures does not fail the reading; it carries a default
        // Naleznosc, which the callers then put to CosDoZaplaty().
        f.naleznosc = NaleznoscFaktury(db, numer).value_or(Naleznosc{});
        const std::optional<QVariantList> po = WierszZapytania(
            db, QStringLiteral("SELECT ID_DOKUMENTU FROM FAKTURY WHERE NR_FAKTURY = ?"), {numer}, 1);
        // The invoice was there for the header but is gone now, so what was read so far is
        // dropped.
        if (!po)
            return std::nullopt;
        if (Tozsamosc((*po)[0]) == f.tozsamosc)
            return f;
    }
    return std::nullopt;
}

TQR_Wezwanie::TQR_Wezwanie(TForm_MainFaktury& okno) : m_okno(okno)
{
    Uklad();
    // FormCreate.
    nr_wiersza = 0;
    // Both handlers run while the report is being output, after Wczytaj() has returned, so
    // whatever they use has to be kept in members.
    QRLWezw2.setBeforePrint([this](k7::report::Report&, bool&) { QRLWezw2BeforePrint(); });
    QRSubDetail1.setBeforePrint([this](k7::report::Band&, bool&) { QRSubDetail1BeforePrint(); });
}

TQR_Wezwanie::~TQR_Wezwanie()
{
    // FormClose: the invoice query goes with the form.
    QRSubDetail1.setDataSet(nullptr);
    // These fields and the band above point at the query made in WczytajListe(). They are detached
    // in the destructor's body, while the query and the elements all still exist, because members
    // are destroyed only after it.
    for (D* d : std::initializer_list<D*>{&qrdbtxtNR_FAKTURY, &qrdbtxtDATA_WYST, &qrdbtxtDATA_WYST1})
        d->setDataSet(nullptr);
}

// Sets the fixed geometry, fonts and constant texts. Captions such as "dd.mm.yyyy" or "99,0%" are
// placeholders: Wczytaj() replaces those of the invoice, the payment and the list, while the
// dialog sets the interest period, rate, days and amount of the one-invoice form directly. Heights
// and positions that depend on the chosen form are set again on each load, so a change to them
// here has to be repeated there.
void TQR_Wezwanie::Uklad()
{
    QRLWezw2.page().setPaperSize(k7::report::PaperSize::A4);
    QRLWezw2.page().setMargins(100, 127, 100, 127);
    QFont bazowa(Tahoma, 10);
    bazowa.setStyleStrategy(QFont::PreferNoShaping);
    QRLWezw2.setFont(bazowa);
    QRLWezw2.setFirstPageHeader(true);
    QRLWezw2.setLastPageFooter(true);

    // 1. Place and date, logo.
    QRBand5.setHeight(35);
    druk::napis(qrlblMiejscowoscData, QStringLiteral("Miejscowosc, Data"), 2.6, 1.0, 10);
    QRImage1.setLeftMm(134.9);
    QRImage1.setTopMm(0.5);
    QRImage1.setWidthMm(52.9);
    QRImage1.setHeightMm(25.7);
    // The logo stays off until Logo() has found an image that can be decoded.
    QRImage1.setEnabled(false);

    // 2. Title.
    QRBand3.setHeight(65);
    druk::napis(qrlblOstateczne, QStringLiteral("OSTATECZNE"), 0, 1.3, 32, true);
    qrlblOstateczne.setFontUnderline(true);
    qrlblOstateczne.setAlignment(Qt::AlignHCenter);
    qrlblOstateczne.setAlignToBand(true);
    druk::napis(QRLabel2, QStringLiteral("WEZWANIE DO ZAPŁATY"), 0, 0, 18, true);
    QRLabel2.setFontUnderline(true);
    QRLabel2.setAlignment(Qt::AlignHCenter);
    QRLabel2.setAlignToBand(true);
    // This is the title's place when "OSTATECZNE" is not printed; Wczytaj() moves it down to 60
    // for a final demand.
    QRLabel2.setTop(5);

    // 3. Parties.
    ChildBand1.setParentBand(&QRBand3);
    ChildBand1.setHeightMm(30.7);
    druk::ramka(QRShape1, 0, 0, 82.5, 6.1);
    druk::napis(QRLabel4, QStringLiteral("Dłużnik"), 1.5, 0.6, 11, true);
    druk::pole(QRMemo2, 0.5, 7.4, 82, 20.6, 8, Qt::AlignLeft, false, Tahoma, false);
    QRMemo2.setWordWrap(true);
    druk::ramka(QRShape2, 107.4, 0, 82.5, 6.1);
    druk::napis(QRLabel5, QStringLiteral("Wierzyciel"), 108.9, 0.6, 11, true);
    druk::pole(QRMemo3, 107.9, 7.4, 82, 20.6, 8, Qt::AlignLeft, false, Tahoma, false);
    QRMemo3.setWordWrap(true);

    // 4. The call.
    ChildBand2.setParentBand(&ChildBand1);
    ChildBand2.setHeightMm(13.2);
    druk::napis(QRLabel6, QStringLiteral("Wzywamy Państwa do zapłaty zobowiązań:"), 0, 3.5, 14);

    // 5-7. The invoice table of the list form.
    QRSubDetail1.setHeaderBand(&QRChildBand3);
    QRSubDetail1.setFooterBand(&QRBand2);
    QRChildBand3.setHeightMm(5.3);
    druk::napis(QRLabel7, QStringLiteral("Faktura VAT"), 0.5, 0.3, 10, true, Calibri);
    druk::pole(QRLabel8, 38.1, 0.3, 10, 0, 10, Qt::AlignHCenter, true, Calibri);
    QRLabel8.setCaption(QStringLiteral("z dnia"));
    druk::pole(QRLabel9, 59.2, 0.3, 30, 0, 10, Qt::AlignRight, true, Calibri);
    QRLabel9.setCaption(QStringLiteral("kwota brutto"));
    druk::pole(qrlblOdsetkiOd, 92.1, 0.3, 40, 0, 10, Qt::AlignHCenter, true, Calibri);
    qrlblOdsetkiOd.setCaption(QStringLiteral("odsetki naliczane od dnia"));
    druk::pole(qrlblOdsetkiDo, 136.0, 0.3, 14, 0, 10, Qt::AlignHCenter, true, Calibri);
    qrlblOdsetkiDo.setCaption(QStringLiteral("do dnia"));
    druk::pole(qrlblNaKwote, 153.9, 0.3, 30, 0, 10, Qt::AlignRight, true, Calibri);
    qrlblNaKwote.setCaption(QStringLiteral("na kwotę"));

    QRSubDetail1.setHeightMm(5.3);
    druk::pole(qrdbtxtNR_FAKTURY, 0.5, 0.3, 32, 0, 10, Qt::AlignLeft, false, Calibri);
    druk::pole(qrdbtxtDATA_WYST, 33.1, 0.3, 20, 0, 10, Qt::AlignHCenter, false, Calibri);
    druk::pole(qrdbtxtPOZOSTALO1, 52.9, 0.3, 36.2, 0, 10, Qt::AlignRight, false, Calibri);
    druk::pole(qrdbtxtDATA_WYST1, 90.0, 0.3, 44.2, 0, 10, Qt::AlignHCenter, false, Calibri);
    druk::pole(qrlblDoDniaOdsetki, 132.3, 0.3, 21.4, 0, 10, Qt::AlignHCenter, false, Calibri);
    druk::pole(qrlblOdsetkiNaKwote, 153.5, 0.3, 30.4, 0, 10, Qt::AlignRight, false, Calibri);
    // Three columns are bound to query fields, and the query itself is attached in WczytajListe().
    // The amount due, the to-date and the interest have no data field and get their captions in
    // QRSubDetail1BeforePrint(). Note that qrdbtxtDATA_WYST1 shows DATA_PL, the payment date, not
    // the date of issue.
    qrdbtxtNR_FAKTURY.setDataField(QStringLiteral("NR_FAKTURY"));
    qrdbtxtDATA_WYST.setDataField(QStringLiteral("DATA_WYST"));
    qrdbtxtDATA_WYST1.setDataField(QStringLiteral("DATA_PL"));

    QRBand2.setHeightMm(15.9);
    druk::napis(QRLabel10, QStringLiteral("Suma do zapłaty:"), 0.5, 2.0, 12, true, Calibri);
    druk::napis(QRLabelSuma, QStringLiteral("QRLabelSuma"), 40.0, 2.0, 12, true, Calibri);
    druk::napis(QRLabel11, QStringLiteral("Słownie:"), 0.5, 9.0, 10, false, Calibri);
    druk::napis(QRLabel3, QString(), 20.0, 9.0, 10, false, Calibri);

    // 8. The one-invoice block.
    QRBand4.setHeight(122);
    druk::napis(QRLabel12, QStringLiteral("Faktura VAT nr "), 0.5, 3.0, 11);
    druk::napis(DBNr_faktury, QString(), 30.0, 3.0, 11, true);
    druk::napis(QRLabel13, QStringLiteral("z dnia"), 80.0, 3.0, 11);
    druk::napis(DBDataW, QStringLiteral("dd.mm.yyyy"), 93.0, 3.0, 11, true);
    druk::napis(QRLabel14, QStringLiteral("Kwota"), 0.5, 11.0, 11);
    druk::napis(QRLabel15, QStringLiteral("netto"), 20.0, 11.0, 11);
    druk::pole(qrdbtxtNETTO, 35.0, 11.0, 40, 0, 11, Qt::AlignRight, false, Calibri);
    druk::napis(QRLabel16, QStringLiteral("brutto"), 20.0, 17.0, 11);
    druk::pole(qrdbtxtBRUTTO1, 35.0, 17.0, 40, 0, 11, Qt::AlignRight, true, Calibri);
    druk::napis(PozostaloLabel, QStringLiteral("Do zapłaty pozostało"), 0.5, 24.0, 12);
    druk::pole(qrdbtxtPOZOSTALO, 52.0, 24.0, 40, 0, 12, Qt::AlignRight, true, Calibri);

    // 9. Interest of the one-invoice form.
    QRChildBand4.setParentBand(&QRBand4);
    QRChildBand4.setHeight(45);
    druk::napis(QRLabel17, QStringLiteral("Wraz z ustawowymi odsetkami od dnia"), 0.5, 1.0, 10);
    druk::napis(OdsetkiOd, QStringLiteral("OdsetkiOd"), 67.0, 1.0, 10, true);
    druk::napis(QRLabel18, QStringLiteral("Do dnia "), 92.0, 1.0, 10);
    druk::napis(OdsetkiDo, QStringLiteral("25-06-2009"), 107.0, 1.0, 10, true);
    druk::napis(LiczbaDni, QString(), 130.0, 1.0, 10);
    druk::napis(QRLabel19, QStringLiteral("w wysokości "), 0.5, 6.5, 10);
    druk::napis(OdsetkiWys, QStringLiteral("99,0%"), 23.0, 6.5, 10, true);
    druk::napis(QRLabel20, QStringLiteral("(w skali roku)"), 42.0, 6.5, 10);
    druk::napis(QRLabel21, QStringLiteral("Na kwotę:"), 92.0, 6.5, 10);
    druk::napis(KwotaOdsetek, QStringLiteral("1 000 000 000,00zl"), 110.0, 6.5, 10, true);

    // 10. Payment.
    QRChildBand2.setParentBand(&QRChildBand4);
    QRChildBand2.setHeightMm(26.2);
    druk::napis(QRLabel22, QStringLiteral("Wyżej wymienione kwoty należy wpłacić najpóźniej do dnia"), 0.5,
                2.0, 10);
    druk::napis(Termin, QStringLiteral("dd.mm.yyyy"), 104.0, 2.0, 10, true);
    druk::napis(QRLabel23, QStringLiteral("na rachunek bankowy"), 126.0, 2.0, 10);
    druk::napis(DBBank, QString(), 0.5, 8.0, 12, true);
    druk::napis(qrlblNrRachunkuBankowego, QStringLiteral("Nr rachunku bankowego:"), 0.5, 14.0, 12, true);
    druk::napis(QRLabel24, QStringLiteral("Odsetki naliczono w wysokości"), 0.5, 20.5, 10);
    druk::napis(qrlblOdsetki, QStringLiteral("99,0%"), 53.0, 20.5, 10, true);
    druk::napis(QRLabel25, QStringLiteral("w skali roku."), 68.0, 20.5, 10);

    // 11. Footer text.
    QRChildBand1.setParentBand(&QRChildBand2);
    QRChildBand1.setHeightMm(11.1);
    druk::pole(QRMemo1, 4.9, 1.0, 180.2, 9.0, 10, Qt::AlignHCenter, false, Tahoma, true);

    // 12.
    QRBand6.setHeightMm(13.2);
}

void TQR_Wezwanie::QRLWezw2BeforePrint()
{
    QRLWezw2.setReportTitle(m_tytul);
    // Restarts the interest list for each run of the report. Without it a second run over the same
    // data would read past the end of the list, where value() gives 0.
    nr_wiersza = 0;
}

// Completes one table row just before it is printed. The amount due is looked up by the invoice
// number of the query's current row, but the interest by the running row number, so the rows must
// come in the same order in which WczytajListe() walked the query.
void TQR_Wezwanie::QRSubDetail1BeforePrint()
{
    qrlblDoDniaOdsetki.setCaption(data_do);
    if (ibcqryDaneDoWezwanie && ibcqryDaneDoWezwanie->isActive()) {
        const QString waluta = ibcqryDaneDoWezwanie->fieldByName(QStringLiteral("WALUTA"))->asString();
        qrdbtxtPOZOSTALO1.setCaption(kwotaZMaska(
            m_doZaplaty.value(ibcqryDaneDoWezwanie->fieldByName(QStringLiteral("NR_FAKTURY"))->asString()),
            m_walutaFaktury));
        // An empty list means a demand without interest, and the caption is then left alone.
        if (!lista_odsetek.isEmpty())
            qrlblOdsetkiNaKwote.setCaption(kwota(lista_odsetek.value(nr_wiersza)) + QLatin1Char(' ') +
                                           waluta);
    }
    // Counted after use, so the first row takes entry 0.
    ++nr_wiersza;
}

// Fills the report for one output and returns true when it may go out. False means that a message
// has told the user why not, or that an exception was caught below. With `jedna` the page states
// that reading; without it the one-invoice form makes its own. `stawka` is used only by the list
// form, as the one-invoice form gets its interest captions from the dialog. The lines of `stopka`
// are joined with nothing between them, so the space at the end of a line is what separates its
// last word from the next line.
bool TQR_Wezwanie::Wczytaj(bool odsetki, const QString& stawka, bool ostateczne, const QDate& dataDo,
                           const QDate& termin, const QStringList& stopka, const FakturaWezwania* jedna)
{
    try {
        TForm_Engine_FireBird& e = *m_okno.Engine;
        const float skala = m_okno.skala_dpi;
        k7::db::Query& qf = *e.Q_Faktury;
        k7::db::Query& qs = *e.Q_Sprzedawcy;
        auto tekst = [](k7::db::DataSet& ds, const char* pole) {
            return ds.fieldByName(QLatin1String(pole))->asString();
        };
        m_walutaFaktury = jedna ? jedna->waluta : tekst(qf, "WALUTA");

        // 1. Parties.
        for (k7::db::Table* t : {e.Sprzedawcy, e.Kontrahenci})
            if (!t->isActive())
                t->open();
        // Moves the data module's shared tables to the seller and the contractor of the demand,
        // since NaglowekFirmy() is given the table and not a key. Logo() later reads the seller's
        // picture from this same row, so the search has to come before it.
        e.Sprzedawcy->locate(QStringLiteral("IDENT"), tekst(qs, "IDENT"));
        QRMemo3.setLines(NaglowekFirmy(*e.Sprzedawcy));
        e.Kontrahenci->locate(QStringLiteral("IDENT"), tekst(*e.Q_Kontrahenci, "IDENT"));
        QRMemo2.setLines(NaglowekFirmy(*e.Kontrahenci));
        m_tytul = QStringLiteral("Wezwanie do zapłaty %1 %2")
                      .arg(tekst(*e.Q_Kontrahenci, "IDENT"), k7::dateToStr(QDate::currentDate()));

        // 2. One invoice, or the list of the selected ones.
        const bool lista = m_okno.Uslugi().listy && m_okno.Uslugi().listy->LiczbaZaznaczonychFaktur() >= 2;
        // The threshold matches trybListy() in the dialog: no or one selected row prints the
        // one-invoice block, two or more print the table. The two tests must agree, because the
        // dialog passes `jedna` only for the one-invoice form.
        if (!lista) {
            // A demand never asks for money received or corrected away. The page states one reading of one
            // document: the dialog's, else one made here.
            std::optional<FakturaWezwania> czytana;
            if (!jedna)
                czytana = CzytajFaktureWezwania(*e.DB, tekst(qf, "NR_FAKTURY"));
            // `f` may point into `czytana`, so it is valid only inside this block; what the page
            // needs is copied into captions before the block ends.
            const FakturaWezwania* f = jedna ? jedna : czytana ? &*czytana : nullptr;
            const QString numer = f ? f->numer : tekst(qf, "NR_FAKTURY");
            const std::optional<Naleznosc> n = f ? std::optional<Naleznosc>(f->naleznosc) : std::nullopt;
            // `n` has a value only when `f` is set, so past this check both can be dereferenced,
            // as the lines below do.
            if (!n || !CosDoZaplaty(*n)) {
                k7::showMessage(QStringLiteral("Na fakturze %1 nie pozostało nic do zapłaty.").arg(numer));
                return false;
            }
            // An earlier list demand in the same report may have left its query on the band. It is
            // detached, and the table's header, rows and footer are switched off, so that none of
            // it appears beside the single invoice.
            QRSubDetail1.setDataSet(nullptr);
            for (k7::report::Band* b : {&QRSubDetail1, &QRChildBand3, &QRBand2})
                b->setEnabled(false);
            QRBand4.setEnabled(true);
            // Heights given in pixels are multiplied by the window's DPI scale and cut to whole
            // numbers: at 1.25 the block is 152 high and the interest band 56. Without interest
            // that band shrinks to 1 and is disabled.
            QRBand4.setHeight(int(122 * skala));
            QRChildBand4.setHeight(odsetki ? int(45 * skala) : 1);
            QRChildBand4.setEnabled(odsetki);
            // This line about the rate belongs to the list form; here the interest band already
            // states the rate.
            for (k7::report::Element* x :
                 std::initializer_list<k7::report::Element*>{&QRLabel24, &qrlblOdsetki, &QRLabel25})
                x->setEnabled(false);
            DBNr_faktury.setCaption(numer);
            DBDataW.setCaption(wydruk::DataWydruku(f->dataWystawienia));
            qrdbtxtNETTO.setCaption(kwotaZMaska(f->netto, m_walutaFaktury));
            qrdbtxtBRUTTO1.setCaption(kwotaZMaska(f->brutto, m_walutaFaktury));
            qrdbtxtPOZOSTALO.setCaption(kwotaZMaska(n->pozostalo, m_walutaFaktury));
            lista_odsetek.clear();
        } else {
            QRBand4.setEnabled(false);
            QRBand4.setHeight(1);
            QRChildBand4.setEnabled(false);
            QRChildBand4.setHeight(1);
            for (k7::report::Band* b : {&QRSubDetail1, &QRChildBand3, &QRBand2})
                b->setEnabled(true);
            // The rate line and the interest columns, headings and values alike, are shown
            // together or not at all; the number, issue date and amount due stay in either case.
            for (k7::report::Element* x : std::initializer_list<k7::report::Element*>{
                     &QRLabel24, &qrlblOdsetki, &QRLabel25, &qrlblOdsetkiOd, &qrlblOdsetkiDo, &qrlblNaKwote,
                     &qrdbtxtDATA_WYST1, &qrlblDoDniaOdsetki, &qrlblOdsetkiNaKwote})
                x->setEnabled(odsetki);
            qrlblOdsetki.setCaption(stawka + QStringLiteral("%"));
            // A refusal here leaves the report half filled, with the list's bands already switched
            // on, which is why the false result has to stop the output.
            if (!WczytajListe(odsetki, stawka, dataDo))
                return false;
        }

        // 5-9.
        QRMemo1.setLines({stopka.join(QString())});
        qrlblMiejscowoscData.setCaption((jedna ? jedna->miejsce : tekst(qf, "MIEJSCE_WYST")) +
                                        QStringLiteral(", ") + wydruk::DataWydruku(QDate::currentDate()));
        Termin.setCaption(wydruk::DataWydruku(termin));
        DBBank.setCaption(tekst(qs, "BANK"));
        const QString r1 = tekst(qs, "NR_RKU1"), r2 = tekst(qs, "NR_RKU2"), r3 = tekst(qs, "NR_RKU3");
        qrlblNrRachunkuBankowego.setCaption(r1.isEmpty() && r2.isEmpty() ? r3 : r1 + r2 + r3);
        data_do = wydruk::DataWydruku(dataDo);

        // 10. Final demand.
        qrlblOstateczne.setEnabled(ostateczne);
        QRLabel2.setTop(ostateczne ? 60 : 5);
        // A final demand needs room for the large word above the title, so the band grows from 65
        // to 110 before scaling; at 1.25 that is 81 and 137.
        QRBand3.setHeight(int((ostateczne ? 110 : 65) * skala));
        nr_wiersza = 0;

        // 12. Logo.
        Logo();
        return true;
    } catch (const std::exception& blad) {
        ObslugaWyjatku(QStringLiteral("TQR_Wezwanie"), QStringLiteral("TForm_MainFaktury()"), blad, false);
        // A failure at any step above ends as a refusal, so a partly filled page is not taken for
        // a finished one.
        return false;
    }
}

// Prepares the table in stages: check the selection, read the rate, read each invoice, fetch the
// rows to print, then total them. A failed check shows its own message and returns false. Walking
// the selection moves the current row of L_Faktury, and it is not moved back here.
bool TQR_Wezwanie::WczytajListe(bool odsetki, const QString& stawka, const QDate& dataDo)
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    k7::db::Query& lf = *e.L_Faktury;
    // Every invoice must be one contractor's and in one currency.
    QList<NazwanyDokument> faktury;
    QString kontrahent, waluta;
    for (const k7::db::Bookmark& b : m_okno.Uslugi().listy->ZaznaczoneFaktury()) {
        lf.gotoBookmark(b);
        const QString k = lf.fieldByName(QStringLiteral("ID_KONTRAHENTA"))->asString();
        const QString w = lf.fieldByName(QStringLiteral("WALUTA"))->asString();
        // The first invoice sets the contractor and currency that the following ones are compared
        // with. The list is empty only on that first pass, because an invoice that is accepted is
        // always appended.
        if (faktury.isEmpty()) {
            kontrahent = k;
            waluta = w;
        } else if (k != kontrahent) {
            k7::showMessage(QStringLiteral("Wybrano faktury różnych kontrahentów!"));
            return false;
        } else if (w != waluta) {
            k7::showMessage(QStringLiteral("Wybrano faktury w różnych walutach!"));
            return false;
        }
        // The row's identity is kept beside its number, so that the reading below can tell whether
        // the number still belongs to the same document.
        faktury.append({lf.fieldByName(QStringLiteral("NR_FAKTURY"))->asString(), TozsamoscWiersza(lf)});
    }

    // The rate is read with or without interest: without it nothing can be worked out, so say so.
    double wysokosc = 0;
    if (!CzytajStawke(stawka, wysokosc)) {
        k7::messageBox(QStringLiteral("Uwaga"),
                       stawka.isEmpty() ? QStringLiteral("Nie wpisano wysokości odsetek (% w skali roku).")
                                        : QStringLiteral("Błędnie wpisana wysokość odsetek: ") + stawka,
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        return false;
    }

    // Only what is still due is demanded: an invoice settled or corrected away is left out. Each invoice is
    // the one its row named, read once (its due and its due date from that reading): a row whose number
    // another desk gave to another invoice refuses the whole demand.
    const QString co = QStringLiteral("wezwanie do zapłaty");
    m_doZaplaty.clear();
    QHash<qint64, FakturaWezwania> doWezwania;
    for (const NazwanyDokument& f : faktury) {
        const std::optional<FakturaWezwania> odczyt = CzytajFaktureWezwania(*e.DB, f.numer);
        // An invoice is refused when it cannot be read, when it has no identity to serve as a key,
        // or when its identity differs from the row's. A row that carries no identity itself is
        // not compared.
        if (!odczyt || !odczyt->tozsamosc || (f.tozsamosc && odczyt->tozsamosc != f.tozsamosc)) {
            const QString odmowa = OdmowaWydrukuFaktury(*e.DB, f.numer, f.tozsamosc, co);
            k7::showMessage(
                odmowa.isEmpty()
                    ? QStringLiteral("Faktura %1 zmieniła się w międzyczasie.\nNie wydrukowano: %2.")
                          .arg(f.numer.trimmed(), co)
                    : odmowa);
            return false;
        }
        if (CosDoZaplaty(odczyt->naleznosc))
            doWezwania.insert(*odczyt->tozsamosc, *odczyt);
    }
    if (doWezwania.isEmpty()) {
        k7::showMessage(QStringLiteral("Na wybranych fakturach nie pozostało nic do zapłaty."));
        return false;
    }

    // The invoices by the identities read, bound, never written into the statement.
    if (!ibcqryDaneDoWezwanie)
        ibcqryDaneDoWezwanie = std::make_unique<k7::db::Query>(e.DB);
    k7::db::Query& q = *ibcqryDaneDoWezwanie;
    q.close();
    q.setConnection(e.DB);
    // The keys are taken once, so the markers and the values bound to them follow one list: three
    // invoices give ":N0, :N1, :N2". The hash has no useful order, and the printed order comes
    // from ORDER BY.
    const QList<qint64> tozsamosci = doWezwania.keys();
    QStringList znaczniki;
    for (int i = 0; i < tozsamosci.size(); ++i)
        znaczniki << QStringLiteral(":N%1").arg(i);
    q.setSql(QStringLiteral("SELECT * FROM FAKTURY WHERE ID_DOKUMENTU IN (%1) ORDER BY DATA_WYST, NR_FAKTURY")
                 .arg(znaczniki.join(QStringLiteral(", "))));
    for (int i = 0; i < tozsamosci.size(); ++i)
        q.paramByName(QStringLiteral("N%1").arg(i))->setValue(tozsamosci[i]);
    q.open();
    // The query is a member because the band and its fields keep pointing at it after this method
    // returns, when the report walks its rows.
    QRSubDetail1.setDataSet(&q);
    for (D* d : std::initializer_list<D*>{&qrdbtxtNR_FAKTURY, &qrdbtxtDATA_WYST, &qrdbtxtDATA_WYST1})
        d->setDataSet(&q);

    QList<WierszWezwania> wiersze;
    QString walutaOstatniego;
    for (q.first(); !q.eof(); q.next()) {
        // The rows were selected by the keys of this hash, so the entry is there. The amount due
        // and the payment date used for the interest come from the checked reading, not from the
        // row just fetched.
        const FakturaWezwania& f = doWezwania[*TozsamoscWiersza(q)];
        m_doZaplaty.insert(q.fieldByName(QStringLiteral("NR_FAKTURY"))->asString(), f.naleznosc.pozostalo);
        wiersze.append({f.naleznosc.pozostalo, f.dataPlatnosci});
        walutaOstatniego = f.waluta;
    }
    // The loop has left the query past its last row; it goes back to the first one for the output.
    q.first();
    // One deleted between the two reads: the demand would leave it out without a word.
    if (wiersze.size() != doWezwania.size()) {
        k7::showMessage(
            QStringLiteral("Wybrane faktury zmieniły się w międzyczasie na innym stanowisku.\nNie "
                           "wydrukowano: %1. Odśwież listę i wybierz faktury ponownie.")
                .arg(co));
        return false;
    }
    const SumaWezwania s = PoliczWezwanie(wiersze, odsetki, wysokosc, dataDo);
    // The interest now stands in the query's row order, which is what the row handler counts on.
    lista_odsetek = s.odsetki;
    // The last row's currency stands for the whole sum, since invoices in different currencies
    // were turned away above.
    QRLabelSuma.setCaption(kwota(s.suma) + QLatin1Char(' ') + walutaOstatniego);
    // The words are made from the same sum as the figure, cut to the same two decimals.
    QRLabel3.setCaption(
        KwotaSlownieWaluty(k7::floatToStrF(s.suma, k7::FloatFormat::Fixed, 18, 2), m_walutaFaktury));
    return true;
}

// Sizes the seller's logo and makes room for it, or leaves the top band low and without a picture.
// It needs the Sprzedawcy table to stand on the demand's seller.
void TQR_Wezwanie::Logo()
{
    TForm_Engine_FireBird& e = *m_okno.Engine;
    const float skala = m_okno.skala_dpi;
    // Starts from the state without a logo, because an earlier load may have left the picture on
    // and the band high; the early returns below then need no cleaning up.
    QRImage1.setEnabled(false);
    QRBand5.setHeight(35);
    if (!m_okno.Uslugi().ustawienia->Ustawienia().logo)
        return;
    // A logo that cannot be read is logged and left out; the schema is not upgraded again for it.
    QImage obraz;
    try {
        const QByteArray dane = e.Sprzedawcy->fieldByName(QStringLiteral("LOGO"))->asBytes();
        if (dane.isEmpty())
            return;
        // Decoded here only to check that it is an image and to learn its proportions; the report
        // element takes the picture from the table's LOGO field itself.
        obraz = QImage::fromData(dane);
        if (obraz.isNull()) {
            ZapiszLog(QStringLiteral("TQR_Wezwanie::Wczytaj()"),
                      QStringLiteral("Logo sprzedawcy %1 nie jest obrazem; wezwanie bez logo.")
                          .arg(e.Sprzedawcy->fieldByName(QStringLiteral("IDENT"))->asString()),
                      false);
            return;
        }
    } catch (const std::exception& blad) {
        ObslugaWyjatku(QStringLiteral("TQR_Wezwanie"), QStringLiteral("Wczytaj() logo"), blad, false);
        return;
    }
    const int w0 = obraz.width(), h0 = obraz.height();
    int w = 0, h = 0;
    // Fits the logo into a box 200 wide and 100 high, keeping its proportions. A 300 by 200
    // picture has the ratio 0.67 and becomes 150 by 100; a 400 by 100 one has 0.25 and becomes 200
    // by 50. At exactly 0.5 both branches would give 200 by 100. An image that is not null has a
    // width and height above zero, so the divisions hold.
    if (double(h0) / w0 > 0.5) {
        h = 100;
        w = int(100.0 / h0 * w0);
    } else {
        w = 200;
        h = int(200.0 / w0 * h0);
    }
    QRBand5.setHeight(int(105 * skala));
    QRImage1.setDataSet(e.Sprzedawcy);
    QRImage1.setDataField(QStringLiteral("LOGO"));
    QRImage1.setEnabled(true);
    QRImage1.setStretch(true);
    QRImage1.setWidth(w);
    QRImage1.setHeight(h);
    QRImage1.setTopMm(0.5);
    // Centres a low logo in the height of 100: one that is 50 high moves down by 25. The top is
    // set afresh on the line before, so repeated loads do not add up the shift.
    QRImage1.setTop(QRImage1.top() + (100 - h) / 2);
}
