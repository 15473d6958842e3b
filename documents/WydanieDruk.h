#pragma once

// The goods-issue packing list "SPECYFIKACJA TOWAROWA (PACKLIST)": the seller and buyer, the invoice's
// number and date, one row per line ticked in the work database's POZYCJEWD and the signature boxes. The goods-issue dialog
// creates it for each preview or print and frees it right after.

#include "platform/report/Report.h"
#include "printouts/PoleDaty.h"

#include <QDate>

class TForm_Engine_FireBird;

class TQR_Wydanie
{
public:
    // Binds the rows to POZYCJEWD of the data module.
    explicit TQR_Wydanie(TForm_Engine_FireBird& engine);

    using L = k7::report::Label;
    using D = k7::report::DBText;
    using T = k7::report::BandType;

    k7::report::Report QuickRep1{QStringLiteral("QuickRep1")};

    k7::report::Band QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};
    L QRDBText4{&QRBand1, QStringLiteral("QRDBText4")}; // the invoice's number
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};
    L QRDBText5{&QRBand1, QStringLiteral("QRDBText5")}; // its issue date
    L QRLabel4{&QRBand1, QStringLiteral("QRLabel4")};
    L qrlblDataWydruku{&QRBand1, QStringLiteral("qrlblDataWydruku")}; // the day it is printed
    L TypDokumentu{&QRBand1, QStringLiteral("TypDokumentu")};
    k7::report::Shape QRShape1{&QRBand1, QStringLiteral("QRShape1")};
    L QRLabel5{&QRBand1, QStringLiteral("QRLabel5")};
    k7::report::Shape QRShape2{&QRBand1, QStringLiteral("QRShape2")};
    L QRLabel6{&QRBand1, QStringLiteral("QRLabel6")};
    k7::report::Memo QRMemo1{&QRBand1, QStringLiteral("QRMemo1")};
    k7::report::Memo QRMemo2{&QRBand1, QStringLiteral("QRMemo2")};

    k7::report::Band ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), T::Child};
    L QRLabel7{&ChildBand1, QStringLiteral("QRLabel7")};
    L QRLabel8{&ChildBand1, QStringLiteral("QRLabel8")};
    L QRLabel9{&ChildBand1, QStringLiteral("QRLabel9")};

    k7::report::Band QRSubDetail1{&QuickRep1, QStringLiteral("QRSubDetail1"), T::SubDetail};
    D QRDBText1{&QRSubDetail1, QStringLiteral("QRDBText1")};
    D QRDBText2{&QRSubDetail1, QStringLiteral("QRDBText2")};
    D QRDBText3{&QRSubDetail1, QStringLiteral("QRDBText3")};

    k7::report::Band QRBand3{&QuickRep1, QStringLiteral("QRBand3"), T::Summary};
    L QRLabel10{&QRBand3, QStringLiteral("QRLabel10")};
    k7::report::Shape QRShape3{&QRBand3, QStringLiteral("QRShape3")};
    k7::report::Shape QRShape4{&QRBand3, QStringLiteral("QRShape4")};
    k7::report::Memo QRLabel11{&QRBand3, QStringLiteral("QRLabel11")};
    k7::report::Memo QRLabel12{&QRBand3, QStringLiteral("QRLabel12")};

    // The invoice's number and issue date as the dialog read them with its lines (never the register's row,
    // which may stand on another invoice by now); the seller and buyer blocks from the rows on which
    // Sprzedawcy and Kontrahenci stand.
    void Wczytaj(const QString& numer, const QDate& dataWystawienia);
    // Prints a row only when its line is ticked for this issue.
    void QRSubDetail1BeforePrint(bool& drukuj);

private:
    void Uklad();
    TForm_Engine_FireBird& m_engine;
};
