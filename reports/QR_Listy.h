#pragma once

// The lists of the reference data: contractors, sellers, goods, goods with their stock value, and the
// debtors. One pattern: a title, the column headings once under it, one line per row of a data set of
// the data module in its own order, and the page number at the foot of each page.

#include "platform/report/Report.h"

#include <QString>

#include <memory>
#include <vector>

namespace k7::db {
class DataSet;
}
class TForm_Engine_FireBird;

// One column: its heading, the field it prints, its left edge and width in mm from the left margin.
struct KolumnaListy
{
    QString naglowek;
    QString pole;
    double lewo = 0, szerokosc = 0;
    Qt::Alignment wyrownanie = Qt::AlignLeft;
};

class TListaKartoteki
{
public:
    virtual ~TListaKartoteki() = default;

    k7::report::Report QuickRep1{QStringLiteral("QuickRep1")};
    k7::report::Band TitleBand1{&QuickRep1, QStringLiteral("TitleBand1"), k7::report::BandType::Title};
    k7::report::Label QRLabelTytul{&TitleBand1, QStringLiteral("QRLabelTytul")};
    k7::report::Band ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), k7::report::BandType::Child};
    k7::report::Band DetailBand1{&QuickRep1, QStringLiteral("DetailBand1"), k7::report::BandType::Detail};
    k7::report::Band SummaryBand1{&QuickRep1, QStringLiteral("SummaryBand1"), k7::report::BandType::Summary};
    k7::report::Band PageFooterBand1{&QuickRep1, QStringLiteral("PageFooterBand1"),
                                     k7::report::BandType::PageFooter};
    k7::report::Label QRLabelStrona{&PageFooterBand1, QStringLiteral("QRLabelStrona")};

    // The field texts of the detail line, in column order.
    std::vector<std::unique_ptr<k7::report::DBText>> pola;

protected:
    // A4 portrait (or landscape), margins of 10 mm, the title and the columns.
    TListaKartoteki(const QString& tytul, const std::vector<KolumnaListy>& kolumny, bool poziomo = false);

    // Binds the detail band and every field text to the data set.
    void Przypisz(k7::db::DataSet* zbior);
    // Thin vertical rules between the columns, in the heading and in every line.
    void LinieMiedzyKolumnami();
    // A fixed text right after a column ("%", "zł").
    void Dopisek(int kolumna, const QString& tekst);
    // The paper A4; a custom 210 x 297 mm sheet when the A4 setting reads more than 5 % off.
    void A4ZeSprawdzeniem();

    std::vector<KolumnaListy> m_kolumny;
    std::vector<std::unique_ptr<k7::report::Element>> m_elementy;
};

class TQR_Kontrahenci : public TListaKartoteki
{
public:
    explicit TQR_Kontrahenci(TForm_Engine_FireBird& engine);
    // The page count of the last counting pass, set by the caller before the preview.
    int liczbaStron = 0;

private:
    void FormCreate(TForm_Engine_FireBird& engine);
    void QuickRep1StartPage();
};

class TQR_Sprzedawcy : public TListaKartoteki
{
public:
    explicit TQR_Sprzedawcy(TForm_Engine_FireBird& engine);

private:
    void FormCreate(TForm_Engine_FireBird& engine);
};

class TQR_Towary : public TListaKartoteki
{
public:
    explicit TQR_Towary(TForm_Engine_FireBird& engine);

private:
    void FormCreate(TForm_Engine_FireBird& engine);
};

class TQR_Towary_Magazyn : public TListaKartoteki
{
public:
    explicit TQR_Towary_Magazyn(TForm_Engine_FireBird& engine);

    k7::report::Label QRLabelWartosc{&DetailBand1, QStringLiteral("QRLabelWartosc")};
    k7::report::Label QRLabelSumaOpis{&SummaryBand1, QStringLiteral("QRLabelSumaOpis")};
    k7::report::Label QRLabelSuma{&SummaryBand1, QStringLiteral("QRLabelSuma")};

    // The net stock value the list adds up while it runs.
    double wartosc_magazynu = 0;

private:
    k7::db::DataSet* m_towary = nullptr;
    void FormCreate(TForm_Engine_FireBird& engine);
    void QRSubDetail1BeforePrint();
    void SummaryBand1BeforePrint();
    void SummaryBand1AfterPrint();
};

class TQR_Kontrahenci_Dluznicy : public TListaKartoteki
{
public:
    explicit TQR_Kontrahenci_Dluznicy(TForm_Engine_FireBird& engine);

private:
    void QuickRep1BeforePrint();
    TForm_Engine_FireBird& m_engine;
};
