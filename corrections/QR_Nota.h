#pragma once

// The corrective note printout: one note on an A4 page with its invoice's data, both parties, the text
// to be corrected and the correct text. It prints the rows current in the data module (the note, its
// invoice, the invoice's seller and contractor); the caller positions them. The corrections room makes it
// on first use and keeps it with its window.

#include "printouts/PoleDaty.h"
#include "printouts/RamkaWydruku.h"

class TForm_Engine_FireBird;
namespace k7::db {
class DataSet;
}

class TQR_Nota : public TRamkaWydruku
{
public:
    TQR_Nota();

    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    Sh PieczRamka{&QRBand1, QStringLiteral("PieczRamka")};
    L PieczLabel{&QRBand1, QStringLiteral("PieczLabel")};
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    D QRDBText1{&QRBand1, QStringLiteral("QRDBText1")};
    L ORYGINAL{&QRBand1, QStringLiteral("ORYGINAL")};
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};
    wydruk::PoleDaty QRDBText2{&QRBand1, QStringLiteral("QRDBText2")};

    B ChildBand4{&QuickRep1, QStringLiteral("ChildBand4"), T::Child};
    L QRLabel4{&ChildBand4, QStringLiteral("QRLabel4")};
    L QRLabel5{&ChildBand4, QStringLiteral("QRLabel5")};
    D QRDBText3{&ChildBand4, QStringLiteral("QRDBText3")};
    L QRLabel6{&ChildBand4, QStringLiteral("QRLabel6")};
    wydruk::PoleDaty QRDBText4{&ChildBand4, QStringLiteral("QRDBText4")};
    L QRLabel7{&ChildBand4, QStringLiteral("QRLabel7")};
    D QRDBText5{&ChildBand4, QStringLiteral("QRDBText5")};
    L QRLabel8{&ChildBand4, QStringLiteral("QRLabel8")};
    wydruk::PoleDaty QRDBText6{&ChildBand4, QStringLiteral("QRDBText6")};
    Sh QRShape1{&ChildBand4, QStringLiteral("QRShape1")};
    L QRLabel9{&ChildBand4, QStringLiteral("QRLabel9")};
    Sh QRShape2{&ChildBand4, QStringLiteral("QRShape2")};
    L QRLabel10{&ChildBand4, QStringLiteral("QRLabel10")};
    M QRMemo1{&ChildBand4, QStringLiteral("QRMemo1")};
    M QRMemo2{&ChildBand4, QStringLiteral("QRMemo2")};
    L QRLabel13{&ChildBand4, QStringLiteral("QRLabel13")};
    L QRLabel14{&ChildBand4, QStringLiteral("QRLabel14")};
    L QRLabel15{&ChildBand4, QStringLiteral("QRLabel15")};
    L QRLabel16{&ChildBand4, QStringLiteral("QRLabel16")};
    L QRLabel17{&ChildBand4, QStringLiteral("QRLabel17")};
    L QRLabel18{&ChildBand4, QStringLiteral("QRLabel18")};

    B ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), T::Child};
    Sh QRShape3{&ChildBand1, QStringLiteral("QRShape3")};
    L QRLabel11{&ChildBand1, QStringLiteral("QRLabel11")};
    D QRDBText7{&ChildBand1, QStringLiteral("QRDBText7")};

    B ChildBand2{&QuickRep1, QStringLiteral("ChildBand2"), T::Child};
    Sh QRShape4{&ChildBand2, QStringLiteral("QRShape4")};
    L QRLabel12{&ChildBand2, QStringLiteral("QRLabel12")};
    D QRDBText8{&ChildBand2, QStringLiteral("QRDBText8")};

    B QRBand4{&QuickRep1, QStringLiteral("QRBand4"), T::PageFooter};
    L QRLabel19{&QRBand4, QStringLiteral("QRLabel19")};
    L QRLabel20{&QRBand4, QStringLiteral("QRLabel20")};
    L QRLabel21{&QRBand4, QStringLiteral("QRLabel21")};
    L QRLabel22{&QRBand4, QStringLiteral("QRLabel22")};

    // Fills the layout and the company blocks from the current rows; papierFirmowy: letterhead paper
    // (any choice of "Wydruk na papierze" but "normalnym"), which moves the title block 100 lower. The
    // note's texts come from `nota` (the note window's own row), else from the notes list's row.
    void Wczytaj(TForm_Engine_FireBird& engine, bool papierFirmowy, k7::db::DataSet* nota = nullptr);
    void QuickRep1BeforePrint(bool& drukuj);

    // ---- the print frame
    void Wczytaj(const StanDokumentu&, const UstawieniaWydruku&, TForm_Engine_FireBird& engine) override
    {
        Wczytaj(engine, false);
    }
    QString TytulRaportu() const override;

private:
    void Uklad();
};
