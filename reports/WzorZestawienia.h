#pragma once

// What the three summaries of the "Faktury" tab share: a title and the period over the column titles,
// one line per document, and a foot on every page that shows the sums of that page, or on the last page
// the totals of the whole summary, with the gross total (or the only total) in Polish words. The page
// label reads "Strona: n/N"; N is the count of a preparing run that the caller stores in liczbaStron.

#include "platform/report/Report.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class TWzorZestawienia : public k7::report::ElementTypes
{
public:
    virtual ~TWzorZestawienia();

    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::PageHeader};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};

    B QRBand2{&QuickRep1, QStringLiteral("QRBand2"), T::ColumnHeader};
    B QRBand4{&QuickRep1, QStringLiteral("QRBand4"), T::Detail};

    B QRBand3{&QuickRep1, QStringLiteral("QRBand3"), T::PageFooter};
    L QRLabel7{&QRBand3, QStringLiteral("QRLabel7")};
    L QRLabel8{&QRBand3, QStringLiteral("QRLabel8")};
    L QRLabel13{&QRBand3, QStringLiteral("QRLabel13")};

    QString dataOd;
    QString dataDo;
    // Page count of the prepared report, written by the caller after preparing; 0 after construction.
    int liczbaStron = 0;

    // The amount of a row or a sum as the summaries print it: every digit, thousands separated, two
    // decimals and the program's currency symbol ("123 456 789,01 zł").
    static QString Kwota(double v);

protected:
    // Sums in the order net, gross, VAT, amount to be paid (one sum only: index 0).
    using Sumy = std::array<double, 4>;

    struct Kolumna
    {
        QString tytul;
        int szerokosc;      // layout pixels
        QString nazwa = {}; // of its title label; "QRLabelKol<n>" when empty
    };

    // A4 in landscape or portrait with 10 mm margins, custom 297 x 210 (210 x 297) mm when the printer's
    // A4 is more than 5 % off; the bands and the title. The words spell sum number sumaSlownie.
    TWzorZestawienia(bool poziomo, const QString& tytul, int liczbaSum, int sumaSlownie);

    // The column titles separated by vertical lines.
    void UstawKolumny(const std::vector<Kolumna>& kolumny);
    // A text of the detail line in column k.
    void PoleWiersza(k7::report::TextElement& e, int k, Qt::Alignment a = Qt::AlignLeft);
    L* EtykietaWiersza(const QString& nazwa, int k);
    // The label of the foot under column k that shows sum number `suma`.
    L* EtykietaSumy(const QString& nazwa, int k, int suma);

    // Texts of the period, the caption and the warning of reversed dates.
    void UstawOkres(const QDate& od, const QDate& do_);

    Sumy sumyStrony{};
    Sumy sumyRazem{};
    Sumy wartosciWiersza{};
    void ZerujSumy();

private:
    void QuickRep1BeforePrint();
    void QuickRep1StartPage();
    void QRBand4AfterPrint();
    void QRBand3BeforePrint();

    int m_liczbaSum;
    int m_sumaSlownie = 0;
    std::vector<int> m_x;
    std::vector<std::pair<L*, int>> m_etykietySum;
    std::vector<std::unique_ptr<k7::report::Element>> m_elementy;
};

// The invoice and the purchase summary: net, VAT, gross and the amount to be paid in columns 4 to 7 of
// each line, their sums in the foot.
class TWzorZestawieniaKwot : public TWzorZestawienia
{
public:
    L* QRLabel21 = nullptr; // net
    L* QRLabel20 = nullptr; // VAT
    L* QRLabel19 = nullptr; // gross
    L* QRLabel17 = nullptr; // amount to be paid
    L* QRLabel9 = nullptr;  // sums: net
    L* QRLabel6 = nullptr;  // VAT
    L* QRLabel10 = nullptr; // gross
    L* QRLabel16 = nullptr; // amount to be paid

protected:
    using TWzorZestawienia::TWzorZestawienia;
    void UstawKolumnyKwot();
    // The line's amounts from wartosciWiersza.
    void WypiszKwotyWiersza();
};
