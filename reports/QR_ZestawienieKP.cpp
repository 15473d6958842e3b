/*
 * Prints the cash receipts from the data module's Q_KP query, using the rows and order the list
 * has already given it. The constructor lays out five columns and binds the first four to query
 * fields; the amount is a plain label filled before each detail band. Wczytaj has to run before a
 * print, because it clears the sums, sets the period and moves the query back to its first row.
 */
#include "reports/QR_ZestawienieKP.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"


TQR_ZestawienieKP::TQR_ZestawienieKP(TForm_Engine_FireBird& engine)
    : TWzorZestawienia(false, QStringLiteral("Zestawienie wpłat KP"), 1, 0), m_engine(engine)
{
    UstawKolumny({{QStringLiteral("Numer wpłaty KP"), 110},
                  {QStringLiteral("Numer faktury"), 150},
                  {QStringLiteral("Miejsce wystawienia"), 170},
                  {QStringLiteral("Data Wystawienia"), 110},
                  {QStringLiteral("Kwota"), 178}});
    k7::db::Query* Q = engine.Q_KP;
    int k = 0;
    for (D* d : std::initializer_list<D*>{&qrdbtxtID, &qrdbtxtFAKTURA, &qrdbtxtMIEJSCE, &qrdbtxtDATA}) {
        PoleWiersza(*d, k++);
        d->setDataSet(Q);
    }
    qrdbtxtID.setDataField(QStringLiteral("ID"));
    qrdbtxtFAKTURA.setDataField(QStringLiteral("FAKTURA"));
    qrdbtxtMIEJSCE.setDataField(QStringLiteral("MIEJSCE"));
    qrdbtxtDATA.setDataField(QStringLiteral("DATA"));
    QRLabel21 = EtykietaWiersza(QStringLiteral("QRLabel21"), 4);
    QRLabel9 = EtykietaSumy(QStringLiteral("QRLabel9"), 4, 0);
    QRLabel13.setAlignment(Qt::AlignRight);
    QRBand4.setBeforePrint([this](B&, bool&) { QRBand4BeforePrint(); });
}

void TQR_ZestawienieKP::Wczytaj(const QDate& od, const QDate& do_)
{
    ZerujSumy();
    UstawOkres(od, do_);
    k7::db::Query& Q = *m_engine.Q_KP;
    // The list's own statement: the rows and their order are the list's.
    if (!Q.isActive())
        Q.open();
    QuickRep1.setDataSet(&Q);
    Q.first();
}

void TQR_ZestawienieKP::QRBand4BeforePrint()
{
    // Rounded before it is stored, so wartosciWiersza and the printed caption hold the same
    // two-decimal amount.
    wartosciWiersza[0] = Zaokraglij(m_engine.Q_KP->fieldByName(QStringLiteral("KWOTA"))->asFloat(), 2);
    QRLabel21->setCaption(Kwota(wartosciWiersza[0]));
}
