#pragma once

// The VAT registers of sales and purchases: a landscape report, seven invoices a page, closed on every
// page by the page sums ("Suma folio"), the totals carried from the earlier pages ("Przeniesienie z
// folio") and the running totals ("Suma razem") of thirteen amount columns. Created on first use by the
// register dialog and kept for the whole run.

#include "platform/dataset/Query.h"
#include "platform/report/Report.h"
#include "printouts/PoleDaty.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class TForm_Engine_FireBird;

// What the register reads of its dialog and of the "Faktury" tab.
struct ParametryRejestru
{
    QDate odKiedy, doKiedy;
    bool chkSprzed = true; // filter on the own company
    QString sprzedawca;
    bool kontr = false; // filter on the contractor
    QString kontrahent;
    bool uwzgledniajKorekty = false; // UwzgledniajWRejestrze: corrective invoices in the sales register
};

class TQR_Rejestr : public k7::report::ElementTypes
{
public:
    explicit TQR_Rejestr(TForm_Engine_FireBird& engine);
    ~TQR_Rejestr();

    // The 13 sum columns, in the order in which they are accumulated.
    enum Kolumna {
        Brutto,
        WarVat,
        Vat22N,
        Vat22V,
        Vat7N,
        Vat7V,
        Vat3N,
        Vat3V,
        VatxN,
        VatxV,
        Vat0N,
        VatZW,
        VatND,
        LiczbaKolumn
    };
    using Sumy = std::array<double, LiczbaKolumn>;

    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::PageHeader};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    L QRLabelOd{&QRBand1, QStringLiteral("QRLabelOd")};
    L QRL_Od{&QRBand1, QStringLiteral("QRL_Od")};
    L QRLabelDo{&QRBand1, QStringLiteral("QRLabelDo")};
    L QRL_Do{&QRBand1, QStringLiteral("QRL_Do")};
    M QRMemo1{&QRBand1, QStringLiteral("QRMemo1")};
    L QRLabelStrona{&QRBand1, QStringLiteral("QRLabelStrona")};
    L numerStrony{&QRBand1, QStringLiteral("numerStrony")};

    B QRBand3{&QuickRep1, QStringLiteral("QRBand3"), T::ColumnHeader};

    B QRBand2{&QuickRep1, QStringLiteral("QRBand2"), T::Detail};
    L QRL_Lp{&QRBand2, QStringLiteral("QRL_Lp")};
    D QRDBNrFaktury{&QRBand2, QStringLiteral("QRDBNrFaktury")};
    wydruk::PoleDaty QRDBData{&QRBand2, QStringLiteral("QRDBData")};
    M QRMemoKontrahent{&QRBand2, QStringLiteral("QRMemoKontrahent")};
    D QRDBNip{&QRBand2, QStringLiteral("QRDBNip")};

    B QRBand4{&QuickRep1, QStringLiteral("QRBand4"), T::PageFooter};

    // The row's 13 amounts (named W + column) and the footer's page sums, carried and running totals
    // (SF, PF, SR + column).
    std::array<L*, LiczbaKolumn> wiersz{};
    std::array<L*, LiczbaKolumn> SF{}, PF{}, SR{};

    k7::db::Query ibcqryRejestr;

    int liczbaStron = 0;
    int licznikWierszy = 0;
    int miejscaDziesietne = 0;
    QString symbolWaluty;
    int wierszyNaStronie = 7;

    // Loads the rows (0 sales, 1 purchases), computes the page sums and fills the header. A failure to
    // open the queries is reported (origin "wczytaj()") and leaves false; other failures leave to the
    // caller.
    bool wczytaj(int rodzaj, const ParametryRejestru& p);
    void ustawWalute();
    void przygotujSumy(int strony);
    void pokazSumy(int strona);

    // Page sums of the loaded register: [page] -> per column.
    const std::vector<Sumy>& sumyStron() const { return m_strony; }
    const std::vector<Sumy>& przeniesienia() const { return m_przeniesione; }
    const std::vector<Sumy>& sumyRazem() const { return m_razem; }

    // The text of an amount of the footer: every digit, 2 decimals, " zł".
    static QString KwotaStopki(double v);

private:
    void QuickRep1BeforePrint(bool& drukuj);
    void QRBand2BeforePrint();
    void zamknijZapytania();

    TForm_Engine_FireBird& m_engine;
    std::vector<std::unique_ptr<k7::report::Element>> m_elementy;
    std::vector<Sumy> m_strony, m_przeniesione, m_razem;
};
