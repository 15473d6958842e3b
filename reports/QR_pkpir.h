#pragma once

// The book of revenue and expense of one own company and one period: fifteen columns, each row's net
// amount in the revenue or expense column its book column names, page sums, carried and running totals
// at the foot of every page, and an optional title page. Created on first use and kept for the run.

#include "platform/report/Report.h"
#include "printouts/PoleDaty.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class TForm_Engine_FireBird;

// What the book reads of the "PKPiR" tab and of the "Faktury" tab.
struct ParametryKsiegi
{
    QString sprzedawca;
    QDate odKiedy, doKiedy;
    bool uwzgledniajKorekty = false; // V_PKPIR_ALL: corrective invoices too
};

class TQR_pkpir : public k7::report::ElementTypes
{
public:
    explicit TQR_pkpir(TForm_Engine_FireBird& engine);
    ~TQR_pkpir();

    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};
    M QRMemo1{&QRBand1, QStringLiteral("QRMemo1")};

    B QRBand2{&QuickRep1, QStringLiteral("QRBand2"), T::PageHeader};
    L QRLabel2{&QRBand2, QStringLiteral("QRLabel2")};

    B QRSubDetail1{&QuickRep1, QStringLiteral("QRSubDetail1"), T::SubDetail};
    L qrlblLp{&QRSubDetail1, QStringLiteral("qrlblLp")};
    wydruk::PoleDaty QRDBData{&QRSubDetail1, QStringLiteral("QRDBData")};
    D QRDBNumer{&QRSubDetail1, QStringLiteral("QRDBNumer")};
    D QRDBFirma{&QRSubDetail1, QStringLiteral("QRDBFirma")};
    M qrmAdres{&QRSubDetail1, QStringLiteral("qrmAdres")};
    D QRDBZdarzenie{&QRSubDetail1, QStringLiteral("QRDBZdarzenie")};

    B QRBand3{&QuickRep1, QStringLiteral("QRBand3"), T::PageFooter};

    // Amount labels of columns 7..15: the row's (qrlbl7..qrlbl15) and the footer's three lines
    // (qrlbl107.., qrlbl207.., qrlbl307..).
    std::array<L*, 9> qrlbl{}, sumaFolio{}, przeniesienie{}, sumaRazem{};

    int licznikWierszy = 0;
    int liczbaStron = 0;
    std::array<double, 7> wartosciWiersza{}; // columns 7, 8, 10, 11, 12, 13, 14
    std::array<double, 9> sumyStrony{};      // columns 7..15
    std::array<double, 9> sumyRazem{};
    // CheckBox1 "Strona tytułowa": the title band fills page 1, which has no header and no footer.
    bool stronaTytulowa = false;

    // Loads the rows and the company block.
    void wczytajKsiege(const ParametryKsiegi& p);
    // The page count of the loaded book: rows have one fixed height, so it follows from their number
    // (what a generation of the report would count, without making one).
    int PoliczStrony() const;
    // Title page on or off, with its period line.
    void UstawStroneTytulowa(bool wlaczona, const QDate& od, const QDate& do_);

    // The book column (7, 8, 10..14) of a row by its KOL and RODZAJ; 0 for a code outside the book.
    static int KolumnaKsiegi(const QString& kol, const QString& rodzaj);
    static QString Kwota(double v);

private:
    void QuickRep1BeforePrint();
    void QuickRep1StartPage();
    void QRSubDetail1BeforePrint();
    void QRSubDetail1AfterPrint();
    void QRBand3BeforePrint();

    TForm_Engine_FireBird& m_engine;
    std::vector<std::unique_ptr<k7::report::Element>> m_elementy;
};
