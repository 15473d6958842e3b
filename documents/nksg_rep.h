#pragma once

// The accounting-note printout: one A4 page with the number and date, the issuer's and the recipient's
// company blocks, the table of the debited amount, the text and the credited amount, and two signature
// lines. Filled either from the editor's note being written or from the stored note under the archive's
// cursor; created for one preview or print and freed after it.

#include "platform/report/Report.h"

#include <QStringList>

class TForm_Engine_FireBird;
class Tnotaksg;
namespace k7::db {
class DataSet;
}

// A party's block from the current row of the sellers (issuer) or contractors (recipient). The editor's
// block drops the comma after an empty street and every empty line from the third on; the stored note's
// block keeps every line, so the issuer's has five and the recipient's six.
QStringList BlokStronyNoty(const k7::db::DataSet& strona, bool odbiorca, bool zapisana);

class TQRMDForm : public k7::report::ElementTypes
{
public:
    explicit TQRMDForm(TForm_Engine_FireBird& engine);
    TQRMDForm(const TQRMDForm&) = delete;
    TQRMDForm& operator=(const TQRMDForm&) = delete;

    R QuickRep1{QStringLiteral("QuickRep1")};
    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), k7::report::BandType::Title};
    Sh QRShape1{&QRBand1, QStringLiteral("QRShape1")};
    Sh QRShape2{&QRBand1, QStringLiteral("QRShape2")};
    Sh QRShape3{&QRBand1, QStringLiteral("QRShape3")};
    Sh QRShape5{&QRBand1, QStringLiteral("QRShape5")};
    Sh QRShape6{&QRBand1, QStringLiteral("QRShape6")};
    Sh QRShape4{&QRBand1, QStringLiteral("QRShape4")};
    L QRLabel4{&QRBand1, QStringLiteral("QRLabel4")};
    L QRLabel5{&QRBand1, QStringLiteral("QRLabel5")};
    L QRLabel7{&QRBand1, QStringLiteral("QRLabel7")};
    L QRLabel6{&QRBand1, QStringLiteral("QRLabel6")};
    L QRLabel8{&QRBand1, QStringLiteral("QRLabel8")};
    L QRLabel9{&QRBand1, QStringLiteral("QRLabel9")};
    M QRMemo2{&QRBand1, QStringLiteral("QRMemo2")}; // issuer
    M QRMemo1{&QRBand1, QStringLiteral("QRMemo1")}; // recipient
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};
    L obc{&QRBand1, QStringLiteral("obc")};
    M tresc{&QRBand1, QStringLiteral("tresc")};
    L uzn{&QRBand1, QStringLiteral("uzn")};
    L QRLabel10{&QRBand1, QStringLiteral("QRLabel10")};
    L QRLabel11{&QRBand1, QStringLiteral("QRLabel11")};
    L QRLabel12{&QRBand1, QStringLiteral("QRLabel12")};
    L QRLabel13{&QRBand1, QStringLiteral("QRLabel13")};

    // From the editor's note being written; Sprzedawcy and Kontrahenci already stand on its parties.
    void Wczytaj(const Tnotaksg& nota);
    // From the current row of Noty_KSG: positions the parties exactly by their idents; false, after
    // saying which party is missing, when one is not found.
    bool WczytajZapisana();

private:
    TForm_Engine_FireBird& m_engine;
};
