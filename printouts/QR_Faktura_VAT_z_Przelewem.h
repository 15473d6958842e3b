/*
 * Declares the printed form as a set of public members: the report, its bands, and the labels,
 * memos, shapes and images that stand on them. Each element receives a pointer to its band and
 * each band a pointer to the report, so the order of declaration is also the order of construction
 * and must keep parents ahead of children. Positions and texts are not set here; the constructor
 * applies the design and Wczytaj() the document. What prints under what is decided by parent bands
 * set in the layout routines.
 */
#pragma once

// The VAT invoice with a bank-transfer slip at the foot of its last page: the stub the bank keeps and
// the transfer order, filled with the seller's account, the amount, the buyer and the invoice number.

#include "printouts/RamkaWydruku.h"

// A forward declaration is enough, because the header uses the engine by reference only.
class TForm_Engine_FireBird;

class TQR_Faktura_VAT_z_Przelewem : public TRamkaDokumentu
{
public:
    TQR_Faktura_VAT_z_Przelewem();
    ~TQR_Faktura_VAT_z_Przelewem() override;

    // Has to stay ahead of the bands, which take its address and are attached to it as they are
    // constructed. Destruction runs the other way, so the report outlives them.
    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRRodzajPapieru{&QuickRep1, QStringLiteral("QRRodzajPapieru"), T::PageHeader};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    // Carries the whole title including the invoice number. QRLabel2 and QRLabel3 belong to the
    // same block but are disabled in the layout.
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    Sh QRShape11{&QRBand1, QStringLiteral("QRShape11")};
    L QRLabel25{&QRBand1, QStringLiteral("QRLabel25")};
    L QRLabel85{&QRBand1, QStringLiteral("QRLabel85")};
    L QRLabel84{&QRBand1, QStringLiteral("QRLabel84")};
    L QRLabel72{&QRBand1, QStringLiteral("QRLabel72")};
    // Form of payment. Unlike its neighbours it gets its text just before printing.
    L QRLabel97{&QRBand1, QStringLiteral("QRLabel97")};
    L QRLabel5{&QRBand1, QStringLiteral("QRLabel5")};
    // The seller's logo, tied to the LOGO field. It changes its left edge with the stamp box, and
    // is disabled when the settings ask for no logo.
    I QRImage1{&QRBand1, QStringLiteral("QRImage1")};
    // Frame of the stamp box. It is hidden by a white pen, so its enabled state does not tell
    // whether it shows.
    Sh QRShape9{&QRBand1, QStringLiteral("QRShape9")};
    L QRLabel55{&QRBand1, QStringLiteral("QRLabel55")};
    L proforma{&QRBand1, QStringLiteral("proforma")};
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};

    // The bands of type Child get their parents in the layout, not here. A new one also needs its
    // setParentBand() call.
    B ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), T::Child};
    Sh QRShape5{&ChildBand1, QStringLiteral("QRShape5")};
    L QRLabel23{&ChildBand1, QStringLiteral("QRLabel23")};
    M QRMemo1{&ChildBand1, QStringLiteral("QRMemo1")};
    Sh QRShape7{&ChildBand1, QStringLiteral("QRShape7")};
    L QRLabel24{&ChildBand1, QStringLiteral("QRLabel24")};
    M QRMemo2{&ChildBand1, QStringLiteral("QRMemo2")};

    // Bank accounts and the column headings, again on every page.
    B QRGroup1{&QuickRep1, QStringLiteral("QRGroup1"), T::GroupHeader};
    L QRLabel32{&QRGroup1, QStringLiteral("QRLabel32")};
    M QRMemo5{&QRGroup1, QStringLiteral("QRMemo5")};
    L QRLabel35{&QRGroup1, QStringLiteral("QRLabel35")};
    M QRMemo6{&QRGroup1, QStringLiteral("QRMemo6")};

    // Column headings. The band is a child of QRGroup1, the header that is reprinted on each new
    // page.
    B ChildBand4{&QuickRep1, QStringLiteral("ChildBand4"), T::Child};
    L QRLabel43{&ChildBand4, QStringLiteral("QRLabel43")};
    L QRLabel64{&ChildBand4, QStringLiteral("QRLabel64")};
    L QRLabel92{&ChildBand4, QStringLiteral("QRLabel92")};
    L QRLabel99{&ChildBand4, QStringLiteral("QRLabel99")};
    L QRLabel14{&ChildBand4, QStringLiteral("QRLabel14")};
    L QRLabel11{&ChildBand4, QStringLiteral("QRLabel11")};
    // Its caption, like that of QRLabel13, can be replaced by a text from the settings in
    // UstawKolumnyRabatu().
    L QRLabel26{&ChildBand4, QStringLiteral("QRLabel26")};
    L QRLabel12{&ChildBand4, QStringLiteral("QRLabel12")};
    L QRLabel13{&ChildBand4, QStringLiteral("QRLabel13")};
    L QRRabat1{&ChildBand4, QStringLiteral("QRRabat1")};
    L QRLabel15{&ChildBand4, QStringLiteral("QRLabel15")};
    L QRLabel17{&ChildBand4, QStringLiteral("QRLabel17")};
    L QRLabel16{&ChildBand4, QStringLiteral("QRLabel16")};
    L QRLabel18{&ChildBand4, QStringLiteral("QRLabel18")};
    L QRLabel27{&ChildBand4, QStringLiteral("QRLabel27")};

    // One line of the invoice, fed from the items in m_wiersze. Its height follows the font size
    // chosen in the settings.
    B sb1{&QuickRep1, QStringLiteral("sb1"), T::SubDetail};
    D QRDBText12{&sb1, QStringLiteral("QRDBText12")};
    D QRDBText5{&sb1, QStringLiteral("QRDBText5")};
    D QRDBText14{&sb1, QStringLiteral("QRDBText14")};
    D QRDBText7{&sb1, QStringLiteral("QRDBText7")};
    D QRDBText6{&sb1, QStringLiteral("QRDBText6")};
    D QRDBText10{&sb1, QStringLiteral("QRDBText10")};
    // A plain label among data-bound texts. It takes part in the common font size and height of
    // the line all the same, so a new column has to be added to that list in Wczytaj() too.
    L QRRabat2{&sb1, QStringLiteral("QRRabat2")};
    D QRDBText13{&sb1, QStringLiteral("QRDBText13")};
    D QRDBText8{&sb1, QStringLiteral("QRDBText8")};
    D QRDBText9{&sb1, QStringLiteral("QRDBText9")};
    D QRDBText11{&sb1, QStringLiteral("QRDBText11")};
    D QRDBText18{&sb1, QStringLiteral("QRDBText18")};
    D QRDBText19{&sb1, QStringLiteral("QRDBText19")};

    // Stands above the rate rows; the row counter is cleared after it has printed.
    B qrchldbndPodsumowanie{&QuickRep1, QStringLiteral("qrchldbndPodsumowanie"), T::GroupHeader};
    Sh QRShape4{&qrchldbndPodsumowanie, QStringLiteral("QRShape4")};

    // One row per VAT rate. QRLabel4 and TypLiczenia are handled before each row prints, by the
    // hook set in the constructor.
    B sb2{&QuickRep1, QStringLiteral("sb2"), T::SubDetail};
    L QRLabel4{&sb2, QStringLiteral("QRLabel4")};
    L TypLiczenia{&sb2, QStringLiteral("TypLiczenia")};
    D QRDBText1{&sb2, QStringLiteral("QRDBText1")};
    D QRDBText2{&sb2, QStringLiteral("QRDBText2")};
    D QRDBText15{&sb2, QStringLiteral("QRDBText15")};
    D QRDBText3{&sb2, QStringLiteral("QRDBText3")};
    D QRDBText4{&sb2, QStringLiteral("QRDBText4")};

    B QRBand4{&QuickRep1, QStringLiteral("QRBand4"), T::GroupFooter};
    Sh QRShape2{&QRBand4, QStringLiteral("QRShape2")};
    L QRLabel7{&QRBand4, QStringLiteral("QRLabel7")};
    L QRLabel8{&QRBand4, QStringLiteral("QRLabel8")};
    L QRLabel9{&QRBand4, QStringLiteral("QRLabel9")};
    L QRLabel10{&QRBand4, QStringLiteral("QRLabel10")};
    L aktualnyKurs{&QRBand4, QStringLiteral("aktualnyKurs")};
    L QRLabel53{&QRBand4, QStringLiteral("QRLabel53")};

    // The totals after conversion, a child band of the totals in QRBand4.
    B ChildBand3{&QuickRep1, QStringLiteral("ChildBand3"), T::Child};
    L QRLabel66{&ChildBand3, QStringLiteral("QRLabel66")};
    L nettozKursem{&ChildBand3, QStringLiteral("nettozKursem")};
    L VATzKursem{&ChildBand3, QStringLiteral("VATzKursem")};
    L qrlblBruttoZkursem{&ChildBand3, QStringLiteral("qrlblBruttoZkursem")};

    // The summary: amount due, words, payments and remarks. Its height is worked out anew on each
    // fill, from whether payments print and from how far down the remarks box reaches.
    B QRBand5{&QuickRep1, QStringLiteral("QRBand5"), T::Summary};
    L QRLabel19{&QRBand5, QStringLiteral("QRLabel19")};
    L QRLabel20{&QRBand5, QStringLiteral("QRLabel20")};
    L QRLabel21{&QRBand5, QStringLiteral("QRLabel21")};
    // The amount in words. Its width ends at the remarks box when there is one, otherwise at the
    // edge of the band.
    L QRLabel22{&QRBand5, QStringLiteral("QRLabel22")};
    L QRLWp{&QRBand5, QStringLiteral("QRLWp")};
    L QRLwplacono{&QRBand5, QStringLiteral("QRLwplacono")};
    L QRLpoz{&QRBand5, QStringLiteral("QRLpoz")};
    L QRLpozostalo{&QRBand5, QStringLiteral("QRLpozostalo")};
    // Frame of the remarks. Its left edge limits the words and its bottom edge sets the least
    // height of the band.
    Sh QRShape3{&QRBand5, QStringLiteral("QRShape3")};
    I qrdbimgObrazUwagi{&QRBand5, QStringLiteral("qrdbimgObrazUwagi")};
    // A memo, although it is named like a label. It and the picture above decide by their enabled
    // state whether a remarks box counts as present.
    M QRLabel54{&QRBand5, QStringLiteral("QRLabel54")};

    B ZamowienieBand{&QuickRep1, QStringLiteral("ZamowienieBand"), T::Child};
    L QRLabel34{&ZamowienieBand, QStringLiteral("QRLabel34")};
    L QRLabel57{&ZamowienieBand, QStringLiteral("QRLabel57")};

    B qrchldbndPodpisy{&QuickRep1, QStringLiteral("qrchldbndPodpisy"), T::Child};
    I IMG_podpis{&qrchldbndPodpisy, QStringLiteral("IMG_podpis")};
    L QRLabel45{&qrchldbndPodpisy, QStringLiteral("QRLabel45")};
    L QRLabel49{&qrchldbndPodpisy, QStringLiteral("QRLabel49")};
    L QRLabel44{&qrchldbndPodpisy, QStringLiteral("QRLabel44")};
    L QRLabel48{&qrchldbndPodpisy, QStringLiteral("QRLabel48")};
    L QRLabel50{&qrchldbndPodpisy, QStringLiteral("QRLabel50")};
    L QRLabel47{&qrchldbndPodpisy, QStringLiteral("QRLabel47")};

    // The closing text, and the parent of the slip band.
    B QRChildBandOstatni{&QuickRep1, QStringLiteral("QRChildBandOstatni"), T::Child};
    Sh QRShape10{&QRChildBandOstatni, QStringLiteral("QRShape10")};
    L QRLabel42{&QRChildBandOstatni, QStringLiteral("QRLabel42")};

    // The payment slip: the stub on the left, the transfer order on the right.
    B QRChildBandPrzelew{&QuickRep1, QStringLiteral("QRChildBandPrzelew"), T::Child};
    Sh QRShape27{&QRChildBandPrzelew, QStringLiteral("QRShape27")};
    L QRLabelP01{&QRChildBandPrzelew, QStringLiteral("QRLabelP01")};
    L QRLabelP02{&QRChildBandPrzelew, QStringLiteral("QRLabelP02")};
    Sh QRShape6{&QRChildBandPrzelew, QStringLiteral("QRShape6")};
    Sh QRShape8{&QRChildBandPrzelew, QStringLiteral("QRShape8")};
    L QRLabelP03{&QRChildBandPrzelew, QStringLiteral("QRLabelP03")};
    // The recipient's name on the stub; QRLabelP06 repeats it on the order. Both hold a single
    // text that may shrink to the smallest allowed type.
    L QRLabelP04{&QRChildBandPrzelew, QStringLiteral("QRLabelP04")};
    L QRLabelP05{&QRChildBandPrzelew, QStringLiteral("QRLabelP05")};
    L QRLabelP06{&QRChildBandPrzelew, QStringLiteral("QRLabelP06")};
    L QRLabelP07{&QRChildBandPrzelew, QStringLiteral("QRLabelP07")};
    // The seller's joined account number, as in QRLabelP10. It is filled even when the seller has
    // no bank name and the invoice itself leaves the account out.
    L QRLabelP08{&QRChildBandPrzelew, QStringLiteral("QRLabelP08")};
    L QRLabelP09{&QRChildBandPrzelew, QStringLiteral("QRLabelP09")};
    L QRLabelP10{&QRChildBandPrzelew, QStringLiteral("QRLabelP10")};
    L QRLabelP11{&QRChildBandPrzelew, QStringLiteral("QRLabelP11")};
    // The gross amount together with its currency label; QRLabelP16 shows it without the label,
    // beside the currency in QRLabelP14.
    L QRLabelP12{&QRChildBandPrzelew, QStringLiteral("QRLabelP12")};
    L QRLabelP13{&QRChildBandPrzelew, QStringLiteral("QRLabelP13")};
    L QRLabelP14{&QRChildBandPrzelew, QStringLiteral("QRLabelP14")};
    L QRLabelP15{&QRChildBandPrzelew, QStringLiteral("QRLabelP15")};
    L QRLabelP16{&QRChildBandPrzelew, QStringLiteral("QRLabelP16")};
    L QRLabelP17{&QRChildBandPrzelew, QStringLiteral("QRLabelP17")};
    // The amount in words, filled even when the same words are switched off on the invoice.
    L QRLabelP18{&QRChildBandPrzelew, QStringLiteral("QRLabelP18")};
    L QRLabelP19{&QRChildBandPrzelew, QStringLiteral("QRLabelP19")};
    // The ordering party, taken from the buyer's record. QRMemo4 gets the same lines.
    M QRMemo3{&QRChildBandPrzelew, QStringLiteral("QRMemo3")};
    L QRLabelP20{&QRChildBandPrzelew, QStringLiteral("QRLabelP20")};
    M QRMemo4{&QRChildBandPrzelew, QStringLiteral("QRMemo4")};
    L QRLabelP21{&QRChildBandPrzelew, QStringLiteral("QRLabelP21")};
    L QRLabelP22{&QRChildBandPrzelew, QStringLiteral("QRLabelP22")};
    L QRLabelP23{&QRChildBandPrzelew, QStringLiteral("QRLabelP23")};
    L QRLabelP24{&QRChildBandPrzelew, QStringLiteral("QRLabelP24")};
    Sh QRShape24{&QRChildBandPrzelew, QStringLiteral("QRShape24")};
    Sh QRShape26{&QRChildBandPrzelew, QStringLiteral("QRShape26")};
    Sh QRShape23{&QRChildBandPrzelew, QStringLiteral("QRShape23")};
    Sh QRShape25{&QRChildBandPrzelew, QStringLiteral("QRShape25")};
    L QRLabelP25{&QRChildBandPrzelew, QStringLiteral("QRLabelP25")};
    L QRLabelP26{&QRChildBandPrzelew, QStringLiteral("QRLabelP26")};
    L QRLabelP27{&QRChildBandPrzelew, QStringLiteral("QRLabelP27")};
    L QRLabelP28{&QRChildBandPrzelew, QStringLiteral("QRLabelP28")};

    B PageFooterBand1{&QuickRep1, QStringLiteral("PageFooterBand1"), T::PageFooter};

    // ---- the form's routines
    void ObliczDPI() override;
    bool MaKolumnyRabatu() const override { return true; }
    // Switches the discount columns and refreshes two column headings. Exceptions are swallowed,
    // so a caller cannot tell that the layout was left halfway.
    void UstawKolumnyRabatu(bool zRabatem) override;
    // Gives back the base's flag for the PKWiU column; Wczytaj() uses it as its last step to
    // settle that column.
    bool CzyJestPKWiU();
    // May be called again for another document on the same form; the previous content is
    // overwritten.
    void Wczytaj(const Dokument& dokument, const UstawieniaWydruku& ust) override;
    // Not an override: the constructor connects it to the report's before-print event. It always
    // answers that printing may go on.
    void QuickRep1BeforePrint(bool& drukuj);
    // This form prints no page numbers: the dispatcher does not prepare it.
    bool Przygotowywany() const override { return false; }

    bool kolumny_rabatu = false;

private:
    // Called once, from the constructor, before UkladPrzelewu(). The slip hangs on a band that
    // this routine places.
    void Uklad();
    // The elements of the title block.
    wydruk::BlokTytulu Tytul();
    void UkladPrzelewu();
    void Uwagi(const StanDokumentu& s, TForm_Engine_FireBird& e);
    void Logo(const StanDokumentu& s, TForm_Engine_FireBird& e);

    // The slip's rules between its rows, one shape each.
    std::vector<std::unique_ptr<Sh>> m_linie;
};
