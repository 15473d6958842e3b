#pragma once

// The export invoice printout, made at start-up and kept with its window's printouts. It prints a
// document value (family Rodzina::Eksportowa) outside the print dispatcher: no copy captions, no page
// numbering. The export invoice editor hands it the invoice it shows, the register's export list the
// stored one; both through DrukujFaktureEksportowa (DrukDokumentu.h):
//   TQR_Faktura_Expo& expo = TRejestrWydrukow::Okna(okno).FakturaExpo();
//   expo.UstawBaze(*okno.Engine);               // the seller and contractor tables the party blocks read
//   expo.Wczytaj(dokument, okno.UstawieniaWydrukow());
//   expo.Wyjscie(tryb, okno);                   // 0 preview, 1 print, 2 PDF
// Wczytaj and Wyjscie throw on failure (k7::Exception and the engine's errors); the caller reports.

#include "printouts/RamkaWydruku.h"
#include "printouts/WierszeDokumentu.h"

class TForm_MainFaktury;

class TQR_Faktura_Expo : public TRamkaWydruku
{
public:
    TQR_Faktura_Expo();
    ~TQR_Faktura_Expo() override;

    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRRodzajPapieru{&QuickRep1, QStringLiteral("QRRodzajPapieru"), T::PageHeader};

    B QRBand3{&QuickRep1, QStringLiteral("QRBand3"), T::Title};
    L QRLabel1{&QRBand3, QStringLiteral("QRLabel1")}; // "INVOICE"
    L QRLabel42{&QRBand3, QStringLiteral("QRLabel42")};
    Sh QRShape1{&QRBand3, QStringLiteral("QRShape1")};
    L QRLabel2{&QRBand3, QStringLiteral("QRLabel2")};
    L QRLabel3{&QRBand3, QStringLiteral("QRLabel3")};
    L QRLabel4{&QRBand3, QStringLiteral("QRLabel4")};
    L QRLabel5{&QRBand3, QStringLiteral("QRLabel5")};
    L QRLabel6{&QRBand3, QStringLiteral("QRLabel6")};
    L QRLabel7{&QRBand3, QStringLiteral("QRLabel7")};
    L QRLabel8{&QRBand3, QStringLiteral("QRLabel8")};
    L QRLabel9{&QRBand3, QStringLiteral("QRLabel9")};
    L QRLabel32{&QRBand3, QStringLiteral("QRLabel32")};
    L QRLabel37{&QRBand3, QStringLiteral("QRLabel37")};
    L QRLabel39{&QRBand3, QStringLiteral("QRLabel39")};
    L QRLabel41{&QRBand3, QStringLiteral("QRLabel41")};
    Sh QRShape2{&QRBand3, QStringLiteral("QRShape2")};
    L QRLabel10{&QRBand3, QStringLiteral("QRLabel10")};
    L QRLabel11{&QRBand3, QStringLiteral("QRLabel11")};
    M QRMemo1{&QRBand3, QStringLiteral("QRMemo1")};
    Sh QRShape3{&QRBand3, QStringLiteral("QRShape3")};
    L QRLabel12{&QRBand3, QStringLiteral("QRLabel12")};
    L QRLabel13{&QRBand3, QStringLiteral("QRLabel13")};
    M QRMemo2{&QRBand3, QStringLiteral("QRMemo2")};
    Sh QRShape4{&QRBand3, QStringLiteral("QRShape4")};
    L QRLabel14{&QRBand3, QStringLiteral("QRLabel14")};
    L QRLabel15{&QRBand3, QStringLiteral("QRLabel15")};
    M QRMemo3{&QRBand3, QStringLiteral("QRMemo3")};
    L QRLabel43{&QRBand3, QStringLiteral("QRLabel43")};
    L QRLabel44{&QRBand3, QStringLiteral("QRLabel44")};
    M QRMemo4{&QRBand3, QStringLiteral("QRMemo4")};

    // Column headings: repeated on every page above the rows.
    B ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), T::GroupHeader};
    L QRLabel16{&ChildBand1, QStringLiteral("QRLabel16")};
    L QRLabel17{&ChildBand1, QStringLiteral("QRLabel17")};
    L QRLabel18{&ChildBand1, QStringLiteral("QRLabel18")};
    L QRLabel19{&ChildBand1, QStringLiteral("QRLabel19")};
    L QRLabel20{&ChildBand1, QStringLiteral("QRLabel20")};
    L QRLabel21{&ChildBand1, QStringLiteral("QRLabel21")};
    L QRLabel22{&ChildBand1, QStringLiteral("QRLabel22")};
    L QRLabel23{&ChildBand1, QStringLiteral("QRLabel23")};
    L QRLabel24{&ChildBand1, QStringLiteral("QRLabel24")};
    L QRLabel25{&ChildBand1, QStringLiteral("QRLabel25")};
    L QRLabel26{&ChildBand1, QStringLiteral("QRLabel26")};
    L QRLabel27{&ChildBand1, QStringLiteral("QRLabel27")};
    L QRLabel28{&ChildBand1, QStringLiteral("QRLabel28")};
    L QRLabel29{&ChildBand1, QStringLiteral("QRLabel29")};
    L QRLabel30{&ChildBand1, QStringLiteral("QRLabel30")};
    L QRLabel31{&ChildBand1, QStringLiteral("QRLabel31")};

    B QRSubDetail1{&QuickRep1, QStringLiteral("QRSubDetail1"), T::SubDetail};
    D QRDBText2{&QRSubDetail1, QStringLiteral("QRDBText2")};
    D QRDBText1{&QRSubDetail1, QStringLiteral("QRDBText1")};
    D QRDBText3{&QRSubDetail1, QStringLiteral("QRDBText3")};
    D QRDBText5{&QRSubDetail1, QStringLiteral("QRDBText5")};
    D QRDBText12{&QRSubDetail1, QStringLiteral("QRDBText12")};
    D QRDBText13{&QRSubDetail1, QStringLiteral("QRDBText13")};
    D QRDBText15{&QRSubDetail1, QStringLiteral("QRDBText15")};
    L QRLabel35{&QRSubDetail1, QStringLiteral("QRLabel35")}; // "%"
    D QRDBText8{&QRSubDetail1, QStringLiteral("QRDBText8")};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Summary};
    L QRLabel36{&QRBand1, QStringLiteral("QRLabel36")};
    L QRLabel38{&QRBand1, QStringLiteral("QRLabel38")};
    L QRLabel34{&QRBand1, QStringLiteral("QRLabel34")};
    L QRLabel40{&QRBand1, QStringLiteral("QRLabel40")};
    L QRLabel45{&QRBand1, QStringLiteral("QRLabel45")};
    L QRLabel33{&QRBand1, QStringLiteral("QRLabel33")};
    L QRLabel46{&QRBand1, QStringLiteral("QRLabel46")};
    L QRLabel47{&QRBand1, QStringLiteral("QRLabel47")};
    k7::report::RichText QRRichText1{&QRBand1, QStringLiteral("QRRichText1")};
    L QRLabel48{&QRBand1, QStringLiteral("QRLabel48")};
    L QRLabel49{&QRBand1, QStringLiteral("QRLabel49")};

    // ---- the form's routines
    bool DrukujeDokument() const override { return true; }
    // Fills the form from the document's header and lines, the print options (letterhead, font size of the
    // rows) and the rows of its seller, consignee and purchaser in the base's tables, which are moved to
    // them. A party that is not there raises k7::Exception: the tables would still stand on another one.
    void Wczytaj(const Dokument& dokument, const UstawieniaWydruku& ust) override;
    // The filled report out: 0 preview (podglad_otwarty set while it is open), 1 print on the default
    // printer of the "Administracja" tab, 2 PDF on its PDF printer (a file asked for when that is the
    // program's own PDF entry or none). False when the user called the PDF file off.
    bool Wyjscie(int tryb, TForm_MainFaktury& okno);

private:
    void Uklad();

    // The document's lines the row band prints.
    WierszeDokumentu m_wiersze;
};
