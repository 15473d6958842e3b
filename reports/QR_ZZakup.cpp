#include "reports/QR_ZZakup.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "data/KwotyWZlotych.h"
#include "data/Naleznosc.h"
#include "data/TabelaStawek.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"

#include <algorithm>

TQR_ZZakup::TQR_ZZakup(TForm_Engine_FireBird& engine)
    : TWzorZestawieniaKwot(true, QStringLiteral("Zestawienie faktur zakupowych"), 4, 1), m_engine(engine)
{
    UstawKolumny({{QStringLiteral("Nazwa sprzedawcy"), 250},
                  {QStringLiteral("NIP"), 95},
                  {QStringLiteral("Nr faktury"), 100},
                  {QStringLiteral("Data wystawienia"), 80},
                  {QStringLiteral("Wartość netto"), 110},
                  {QStringLiteral("Kwota VAT"), 110},
                  {QStringLiteral("Wartość brutto"), 110},
                  {QStringLiteral("Pozostało do zapłaty"), 110},
                  {QStringLiteral("Numer dokumentu"), 80}});
    int k = 0;
    for (D* d : std::initializer_list<D*>{&QRDBText1, &QRDBText2, &QRDBText3, &QRDBText4})
        PoleWiersza(*d, k++);
    PoleWiersza(qrdbtxtZAMOWIENIE, 8);

    UstawKolumnyKwot();

    QRDBText1.setDataSet(engine.Kontrahenci);
    QRDBText1.setDataField(QStringLiteral("FIRMA"));
    QRDBText2.setDataSet(engine.Kontrahenci);
    QRDBText2.setDataField(QStringLiteral("NIP"));
    for (D* d : std::initializer_list<D*>{&QRDBText3, &QRDBText4, &qrdbtxtZAMOWIENIE})
        d->setDataSet(engine.Q_Zakupowe);
    QRDBText3.setDataField(QStringLiteral("NR_FAKTURY"));
    QRDBText4.setDataField(QStringLiteral("DATA_WYST"));
    qrdbtxtZAMOWIENIE.setDataField(QStringLiteral("ZAMOWIENIE"));
    QRBand4.setBeforePrint([this](B&, bool&) { QRBand4BeforePrint(); });
}

void TQR_ZZakup::Wczytaj(const QDate& od, const QDate& do_)
{
    ZerujSumy();
    UstawOkres(od, do_);
    k7::db::Query& Q = *m_engine.Q_Zakupowe;
    // The list's own statement: the rows and their order are the list's.
    if (!Q.isActive())
        Q.open();
    if (!m_engine.Kontrahenci->isActive())
        m_engine.Kontrahenci->open();
    m_zlote = ZloteDokumentow(*m_engine.DB, Rodzina::Zakupowa);
    QuickRep1.setDataSet(&Q);
    Q.first();
}

void TQR_ZZakup::QRBand4BeforePrint()
{
    wartosciWiersza.fill(0);
    // A row that cannot be read prints with what was set so far.
    try {
        const k7::db::Query& Q = *m_engine.Q_Zakupowe;
        auto liczba = [&](const char* n) { return Q.fieldByName(QLatin1String(n))->asFloat(); };
        const double kurs = Q.fieldByName(QStringLiteral("KURS"))->isNull() ? 1 : liczba("KURS");
        const int przelicznik = std::max(1, Q.fieldByName(QStringLiteral("PRZELICZNIK"))->asInteger());
        // The net, tax and gross in złoty the purchase register files: the sums of the document's stored rate
        // rows; one without rows (no lines) its header's, converted as a rate row is.
        const auto z = m_zlote.constFind(Q.fieldByName(QStringLiteral("NR_FAKTURY"))->asString());
        if (z != m_zlote.constEnd()) {
            wartosciWiersza[0] = z->nettoZl;
            wartosciWiersza[1] = z->bruttoZl;
            wartosciWiersza[2] = z->vatZl;
        } else {
            wartosciWiersza[2] = WZlotych(liczba("WARTOSCVAT"), kurs, przelicznik);
            // On the gross basis the net is the gross less the tax, each converted, as the register has it.
            wartosciWiersza[0] =
                Q.fieldByName(QStringLiteral("LICZOD"))->asString() == QLatin1String("brutto")
                    ? Zaokraglij(WZlotych(liczba("BRUTTO"), kurs, przelicznik) - wartosciWiersza[2], 2)
                    : WZlotych(liczba("NETTO"), kurs, przelicznik);
            wartosciWiersza[1] = Zaokraglij(wartosciWiersza[0] + wartosciWiersza[2], 2);
        }
        const Naleznosc n = NaleznoscZakupu(Q.fieldByName(QStringLiteral("ZAPLACONA"))->asInteger(),
                                            liczba("WPLACONO"), liczba("POZOSTALO"));
        wartosciWiersza[3] =
            ZostaloWZlotych(wartosciWiersza[1], liczba("BRUTTO"), n.pozostalo, kurs, przelicznik);
        // The supplier's name and tax number; both empty for a contractor that is not stored.
        const bool jest = m_engine.Kontrahenci->locate(
            QStringLiteral("IDENT"), Q.fieldByName(QStringLiteral("ID_KONTRAHENTA"))->asString());
        QRDBText1.setEnabled(jest);
        QRDBText2.setEnabled(jest);
    } catch (const std::exception&) {
    }
    WypiszKwotyWiersza();
}
