/*
 * Prints a summary of invoices for a period, narrowed by whichever filters the caller switched on.
 * Loading turns the filters into one SQL statement with bound values, runs it on the engine's
 * shared work query and binds the row's fields to the result. The detail band then reads the
 * amounts from the current row each time it prints. The query therefore has to stay open, and
 * unused by others, from loading until the preview ends. If the statement fails, the error is
 * logged and the report has no rows.
 */
#include "reports/QR_Zestawienie.h"

#include "common/FiltrRodzaju.h"
#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "reports/QR_ZZakup.h"
#include "reports/QR_ZestawienieKP.h"

TQR_Zestawienie::TQR_Zestawienie(TForm_Engine_FireBird& engine)
    : TWzorZestawieniaKwot(true, QStringLiteral("Zestawienie faktur"), 4, 1), m_engine(engine)
{
    UstawKolumny({{QStringLiteral("Nazwa kontrahenta"), 250},
                  {QStringLiteral("NIP"), 95},
                  {QStringLiteral("Nr faktury"), 100},
                  {QStringLiteral("Data wystawienia"), 80, QStringLiteral("QRLabel12")},
                  {QStringLiteral("Wartość netto"), 110},
                  {QStringLiteral("Kwota VAT"), 110},
                  {QStringLiteral("Wartość brutto"), 110},
                  {QStringLiteral("Pozostało do zapłaty"), 110},
                  {QStringLiteral("Termin płatności"), 80}});
    // The label exists only after UstawKolumny has built the headings. Its pointer is kept because
    // Wczytaj changes the caption with the chosen date.
    QRLabel12 = static_cast<L*>(QRBand2.element(QStringLiteral("QRLabel12")));

    int k = 0;
    for (D* d : std::initializer_list<D*>{&QRDBText1, &QRDBText2, &QRDBText3, &QRDBText4})
        PoleWiersza(*d, k++, d == &QRDBText3 ? Qt::AlignRight : Qt::AlignLeft);
    // Columns 4 to 7 hold the amounts, so the fifth text field goes straight to column 8.
    PoleWiersza(QRDBText5, 8);

    UstawKolumnyKwot();

    QRBand4.setBeforePrint([this](B&, bool&) { QRBand4BeforePrint(); });
    // The work query serves other printouts too: it is closed when the preview is done with it (not after
    // a print from the preview, which may print again).
    QuickRep1.setAfterPreview([this](R&) { Zamknij(); });
}

void TQR_Zestawienie::Wczytaj(const ParametryZestawienia& p)
{
    ZerujSumy();
    UstawOkres(p.odKiedy, p.doKiedy);
    QRLabel1.setCaption(QStringLiteral("Zestawienie faktur"));

    // Every typed or chosen value is a bound parameter; the period is a condition of the statement, its
    // dates bound as dates.
    QStringList warunki;
    QVariantMap parametry;
    // In these filters the value 1 of ZAPLACONA selects the unpaid documents, despite the column's
    // name.
    if (p.niezaplacone)
        warunki << QStringLiteral(" ZAPLACONA = 1 ");
    // A payment date equal to p.dzis is included.
    if (p.poTerminie) {
        warunki << QStringLiteral(" DATA_PLATNOSCI <= :DAT_PLT AND ZAPLACONA = 1 ");
        parametry[QStringLiteral("DAT_PLT")] = p.dzis;
    }
    if (p.przelew) {
        warunki << QStringLiteral(" FORMA_PLATNOSCI = :FORMA ");
        parametry[QStringLiteral("FORMA")] = QStringLiteral("przelewem");
    }
    // When the text yields no kind, the condition is left out and all kinds are listed.
    if (p.rodzaj)
        if (const auto r = RodzajZFiltra(p.tekstRodzaju)) {
            warunki << QStringLiteral(" RODZAJ = :RODZAJ ");
            parametry[QStringLiteral("RODZAJ")] = *r;
        }
    // A filter that is switched on without an identifier is ignored rather than matching nothing;
    // the contractor filter below works the same way.
    if (p.sprzedawca && !p.identSprzedawcy.isEmpty()) {
        warunki << QStringLiteral(" IDENT_SPRZEDAWCY = :SPRZEDAWCA ");
        parametry[QStringLiteral("SPRZEDAWCA")] = p.identSprzedawcy;
    }
    if (p.kontrahent && !p.identKontrahenta.isEmpty()) {
        warunki << QStringLiteral(" IDENT_KONTRAHENTA = :KONTRAHENT ");
        parametry[QStringLiteral("KONTRAHENT")] = p.identKontrahenta;
    }
    // A column name cannot be a bound parameter, so it goes into the text, chosen from two
    // constants. Both ends of the period are included. This condition is always added, so the
    // WHERE clause is never empty.
    const QString data = p.wgDatySprzedazy ? QStringLiteral("DATA_SP") : QStringLiteral("DATA_WYSTAWIENIA");
    warunki << QStringLiteral(" %1 >= :OD AND %1 <= :DO ").arg(data);
    parametry[QStringLiteral("OD")] = p.odKiedy;
    parametry[QStringLiteral("DO")] = p.doKiedy;

    // Advance invoices are sales documents whether corrections count or not. What is still due comes with
    // each row, in złoty at the document's rate: on the row of the invoice or final settlement it is owed
    // on (a correction's row has a number of its own).
    const QString widok =
        QStringLiteral(" (SELECT * FROM %1 UNION ALL SELECT * FROM V_ZESTAWIENIE_FAKTUR_ZAL) Z ")
            .arg(p.uwzgledniajKorekty ? QStringLiteral("V_ZESTAWIENIE_FAKTUR_ALL")
                                      : QStringLiteral("V_ZESTAWIENIE_FAKTUR_VAT"));
    // Either balance column gets the alias DO_ZAPLATY, so the band reads one name in both cases.
    // The left join keeps invoices that have no matching receivable. Within a day, shorter numbers
    // come first, so 9 precedes 10, which plain text order would reverse. The order follows the
    // issue date even when the period is tested on the sale date.
    m_sql = QStringLiteral("SELECT Z.*, N.%1 AS DO_ZAPLATY FROM")
                .arg(p.wplatyKP ? QStringLiteral("POZOSTALO_KP_ZL") : QStringLiteral("POZOSTALO_ZL")) +
            widok +
            QStringLiteral("LEFT JOIN V_NALEZNOSCI N ON N.NR_DOKUMENTU = Z.NR_FAKTURY AND N.DATA_WYST = "
                           "Z.DATA_WYSTAWIENIA WHERE ") +
            warunki.join(QStringLiteral(" AND ")) +
            QStringLiteral(" ORDER BY DATA_WYSTAWIENIA, char_length( trim(NR_FAKTURY)), NR_FAKTURY;");

    k7::db::Query& Q = *m_engine.Query_Extra;
    try {
        UstawZapytanie(Q, {m_sql, parametry});
        Q.open();
    } catch (const std::exception& e) {
        ZapiszLog(QStringLiteral("TQR_Zestawienie::Wczytaj()"),
                  QStringLiteral("TQR_Zestawienie::Wczytaj()\n") + m_sql + QLatin1Char('\n') +
                      TekstWyjatku(e),
                  true);
        // An empty summary rather than the rows of an earlier one.
        Q.close();
        // Detaching the query and switching the band off keeps old rows from printing; the next
        // successful load restores both.
        QuickRep1.setDataSet(nullptr);
        QRBand4.setEnabled(false);
        return;
    }

    QuickRep1.setDataSet(&Q);
    QRBand4.setEnabled(true);
    for (D* d : std::initializer_list<D*>{&QRDBText1, &QRDBText2, &QRDBText3, &QRDBText4, &QRDBText5})
        d->setDataSet(&Q);
    QRDBText1.setDataField(QStringLiteral("FIRMA_KONTRAHENTA"));
    QRDBText2.setDataField(QStringLiteral("NIP_KONTRAHENTA"));
    QRDBText3.setDataField(QStringLiteral("NR_FAKTURY"));
    // The date field shows the same column the period was tested on, and the heading below is
    // changed to match.
    QRDBText4.setDataField(data);
    QRDBText5.setDataField(QStringLiteral("DATA_PLATNOSCI"));
    QRLabel12->setCaption(p.wgDatySprzedazy ? QStringLiteral("Data sprzedaży")
                                            : QStringLiteral("Data wystawienia"));
    Q.first();
}

// Runs for each printed row and reads whatever row the query stands on. The slots are net, gross,
// tax and amount due, which differs from the printed order, where tax comes before gross. Each
// amount is rounded to 2 decimals before it is handed on.
void TQR_Zestawienie::QRBand4BeforePrint()
{
    const k7::db::Query& Q = *m_engine.Query_Extra;
    auto pole = [&](const char* n) { return Q.fieldByName(QLatin1String(n)); };
    wartosciWiersza[0] = Zaokraglij(pole("KWOTA_NETTO")->asFloat(), 2);
    wartosciWiersza[1] = Zaokraglij(pole("KWOTA_BRUTTO")->asFloat(), 2);
    wartosciWiersza[2] = Zaokraglij(pole("KWOTA_VAT")->asFloat(), 2);
    wartosciWiersza[3] = Zaokraglij(pole("DO_ZAPLATY")->asFloat(), 2);
    WypiszKwotyWiersza();
}

// After this the report has no open rows, so Wczytaj must run again before another print.
void TQR_Zestawienie::Zamknij()
{
    m_engine.Query_Extra->close();
}
