/*
 * Holds one long-lived report object whose bands and printed elements are all data members, built
 * once and then refilled for each document. Each band is given the address of QuickRep1 and each
 * element the address of its band, so the declarations form the tree of the page. The methods work
 * on that same set of members: Wczytaj takes the document and its settings, while
 * UstawieniaRodzaju and PrzywrocUklad take the kind and state. Because the object outlives a
 * single printout, texts, positions, visibility and the two bool fields carry over to the next
 * document until something sets them again.
 */
#pragma once

// The VAT invoice printout: "faktura VAT", "VAT MP", "VAT marża", "VAT wew." and the EU invoice, their
// pro formas included. Created on first use by the print dispatcher and kept for the whole run.

#include "printouts/RamkaWydruku.h"

// A forward declaration is enough because the engine is only passed by reference here; code that
// calls its methods needs the full class.
class TForm_Engine_FireBird;

class TQR_Faktura_VAT : public TRamkaDokumentu
{
public:
    // The elements exist before the constructor body runs, but not while the TRamkaDokumentu
    // constructor does. A virtual call made from the base constructor would not reach the
    // overrides below.
    TQR_Faktura_VAT();
    // The body runs while the elements are still alive. They are then destroyed in reverse order,
    // elements before their band and bands before QuickRep1, with the base part last.
    ~TQR_Faktura_VAT() override;

    // Must stay above the bands: members are built in declaration order, and the bands pass on its
    // address as they are built. The string repeats the member's name here and in every element
    // below; the compiler does not check that they agree, so rename both together.
    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRRodzajPapieru{&QuickRep1, QStringLiteral("QRRodzajPapieru"), T::PageHeader};

    // Tytul returns the title block's elements as one value, so look at it too when an element
    // here is replaced or removed.
    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    Sh QRShape9{&QRBand1, QStringLiteral("QRShape9")};
    L QRLabel55{&QRBand1, QStringLiteral("QRLabel55")};
    I QRImage1{&QRBand1, QStringLiteral("QRImage1")};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    Sh QRShape11{&QRBand1, QStringLiteral("QRShape11")};
    L proforma{&QRBand1, QStringLiteral("proforma")};
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};
    L QRLabel25{&QRBand1, QStringLiteral("QRLabel25")};
    L QRLabel84{&QRBand1, QStringLiteral("QRLabel84")};
    L QRLabel85{&QRBand1, QStringLiteral("QRLabel85")};
    L QRLabel72{&QRBand1, QStringLiteral("QRLabel72")};

    // A band of kind T::Child still gets only the report's address; nothing in its declaration
    // names the band it follows.
    B ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), T::Child};
    L QRLabel5{&ChildBand1, QStringLiteral("QRLabel5")};
    L QRLabel6{&ChildBand1, QStringLiteral("QRLabel6")};
    L QRLabel51{&ChildBand1, QStringLiteral("QRLabel51")};
    L QRLabel52{&ChildBand1, QStringLiteral("QRLabel52")};
    L QRLabel36{&ChildBand1, QStringLiteral("QRLabel36")};
    L QRLabel37{&ChildBand1, QStringLiteral("QRLabel37")};
    L QRLabel38{&ChildBand1, QStringLiteral("QRLabel38")};
    L QRLabel39{&ChildBand1, QStringLiteral("QRLabel39")};
    L QRLabel40{&ChildBand1, QStringLiteral("QRLabel40")};
    L QRLabel41{&ChildBand1, QStringLiteral("QRLabel41")};
    L QRLabel67{&ChildBand1, QStringLiteral("QRLabel67")};
    L QRLabel69{&ChildBand1, QStringLiteral("QRLabel69")};
    L QRLabel68{&ChildBand1, QStringLiteral("QRLabel68")};
    L QRLabel71{&ChildBand1, QStringLiteral("QRLabel71")};
    L QRLabel70{&ChildBand1, QStringLiteral("QRLabel70")};
    Sh QRShape5{&ChildBand1, QStringLiteral("QRShape5")};
    L QRLabel28{&ChildBand1, QStringLiteral("QRLabel28")};
    L QRLabel63{&ChildBand1, QStringLiteral("QRLabel63")};
    Sh QRShape7{&ChildBand1, QStringLiteral("QRShape7")};
    L QRLabel29{&ChildBand1, QStringLiteral("QRLabel29")};
    L QRLabel65{&ChildBand1, QStringLiteral("QRLabel65")};
    M QRMemo1{&ChildBand1, QStringLiteral("QRMemo1")};
    M QRMemo2{&ChildBand1, QStringLiteral("QRMemo2")};

    B QRGroup1{&QuickRep1, QStringLiteral("QRGroup1"), T::GroupHeader};
    L QRLabel31{&QRGroup1, QStringLiteral("QRLabel31")};
    L QRLabel32{&QRGroup1, QStringLiteral("QRLabel32")};
    M QRMemo3{&QRGroup1, QStringLiteral("QRMemo3")};
    L QRLabel56{&QRGroup1, QStringLiteral("QRLabel56")};
    L QRLabel35{&QRGroup1, QStringLiteral("QRLabel35")};
    M QRMemo4{&QRGroup1, QStringLiteral("QRMemo4")};

    // Kept apart from QRGroup1, so that what stands above the column headings can be left out on
    // later pages while the headings repeat.
    B ChildBand4{&QuickRep1, QStringLiteral("ChildBand4"), T::Child};
    L QRLabel14{&ChildBand4, QStringLiteral("QRLabel14")};
    L QRLabel11{&ChildBand4, QStringLiteral("QRLabel11")};
    L QRLabel26{&ChildBand4, QStringLiteral("QRLabel26")};
    L QRLabel12{&ChildBand4, QStringLiteral("QRLabel12")};
    L QRLabel13{&ChildBand4, QStringLiteral("QRLabel13")};
    // Pairs with QRRabat2 on sb1. The two sit on different bands, so a change to the discount
    // column has to be made in both places.
    L QRRabat1{&ChildBand4, QStringLiteral("QRRabat1")};
    L QRLabel43{&ChildBand4, QStringLiteral("QRLabel43")};
    L QRLabel15{&ChildBand4, QStringLiteral("QRLabel15")};
    L QRLabel64{&ChildBand4, QStringLiteral("QRLabel64")};
    L QRLabel17{&ChildBand4, QStringLiteral("QRLabel17")};
    L QRLabel16{&ChildBand4, QStringLiteral("QRLabel16")};
    L QRLabel97{&ChildBand4, QStringLiteral("QRLabel97")};
    L QRLabel18{&ChildBand4, QStringLiteral("QRLabel18")};
    L QRLabel99{&ChildBand4, QStringLiteral("QRLabel99")};
    L QRLabel27{&ChildBand4, QStringLiteral("QRLabel27")};

    // Has 11 labels against 15 on ChildBand4, so the two rows of headings cannot be matched one to
    // one by position in the list.
    B qrchldbndNazwyAngielskie{&QuickRep1, QStringLiteral("qrchldbndNazwyAngielskie"), T::Child};
    L QRLabel88{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel88")};
    L QRLabel89{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel89")};
    L QRLabel90{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel90")};
    L QRLabel91{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel91")};
    L QRLabel94{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel94")};
    L QRLabel92{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel92")};
    L QRLabel93{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel93")};
    L QRLabel95{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel95")};
    L QRLabel98{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel98")};
    L QRLabel100{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel100")};
    L QRLabel87{&qrchldbndNazwyAngielskie, QStringLiteral("QRLabel87")};

    B sb1{&QuickRep1, QStringLiteral("sb1"), T::SubDetail};
    D QRDBText12{&sb1, QStringLiteral("QRDBText12")};
    D QRDBText5{&sb1, QStringLiteral("QRDBText5")};
    D QRDBText14{&sb1, QStringLiteral("QRDBText14")};
    D QRDBText7{&sb1, QStringLiteral("QRDBText7")};
    D QRDBText6{&sb1, QStringLiteral("QRDBText6")};
    D QRDBText10{&sb1, QStringLiteral("QRDBText10")};
    // The one L on this band; its neighbours are all D. Code that handles the row's D elements as
    // a group will miss it.
    L QRRabat2{&sb1, QStringLiteral("QRRabat2")};
    D QRDBText13{&sb1, QStringLiteral("QRDBText13")};
    D QRDBText8{&sb1, QStringLiteral("QRDBText8")};
    D QRDBText9{&sb1, QStringLiteral("QRDBText9")};
    D QRDBText11{&sb1, QStringLiteral("QRDBText11")};
    D QRDBText18{&sb1, QStringLiteral("QRDBText18")};
    D QRDBText19{&sb1, QStringLiteral("QRDBText19")};

    // Shares its prefix with qrchldbndNazwyAngielskie and qrchldbndPodpisy, but those are T::Child
    // and this is a T::GroupHeader. Go by the kind, not the name.
    B qrchldbndPodsumowanie{&QuickRep1, QStringLiteral("qrchldbndPodsumowanie"), T::GroupHeader};
    Sh QRShape4{&qrchldbndPodsumowanie, QStringLiteral("QRShape4")};

    B sb2{&QuickRep1, QStringLiteral("sb2"), T::SubDetail};
    L TypLiczenia{&sb2, QStringLiteral("TypLiczenia")};
    L QRLabel4{&sb2, QStringLiteral("QRLabel4")};
    D QRDBText1{&sb2, QStringLiteral("QRDBText1")};
    D QRDBText2{&sb2, QStringLiteral("QRDBText2")};
    D QRDBText15{&sb2, QStringLiteral("QRDBText15")};
    D QRDBText3{&sb2, QStringLiteral("QRDBText3")};
    D QRDBText4{&sb2, QStringLiteral("QRDBText4")};

    // The only group footer, declared after sb2; the rows of sb1 have a group header before them
    // but no footer of their own.
    B QRBand4{&QuickRep1, QStringLiteral("QRBand4"), T::GroupFooter};
    Sh QRShape2{&QRBand4, QStringLiteral("QRShape2")};
    L QRLabel7{&QRBand4, QStringLiteral("QRLabel7")};
    L QRLabel8{&QRBand4, QStringLiteral("QRLabel8")};
    L QRLabel9{&QRBand4, QStringLiteral("QRLabel9")};
    L QRLabel10{&QRBand4, QStringLiteral("QRLabel10")};
    L aktualnyKurs{&QRBand4, QStringLiteral("aktualnyKurs")};
    L QRLabel53{&QRBand4, QStringLiteral("QRLabel53")};

    // The amounts at the exchange rate are here, while the label aktualnyKurs is on QRBand4, so
    // switching the conversion on or off concerns two bands.
    B ChildBand3{&QuickRep1, QStringLiteral("ChildBand3"), T::Child};
    L QRLabel66{&ChildBand3, QStringLiteral("QRLabel66")};
    L nettozKursem{&ChildBand3, QStringLiteral("nettozKursem")};
    L VATzKursem{&ChildBand3, QStringLiteral("VATzKursem")};
    L qrlblBruttoZkursem{&ChildBand3, QStringLiteral("qrlblBruttoZkursem")};
    L QRLabel77{&ChildBand3, QStringLiteral("QRLabel77")};
    L QRLabel78{&ChildBand3, QStringLiteral("QRLabel78")};

    B QRBand5{&QuickRep1, QStringLiteral("QRBand5"), T::Summary};
    L QRLabel19{&QRBand5, QStringLiteral("QRLabel19")};
    L QRLabel79{&QRBand5, QStringLiteral("QRLabel79")};
    L QRLabel20{&QRBand5, QStringLiteral("QRLabel20")};
    // Reverse charge: the buyer settles the tax, so the amount due is the net.
    L qrlblOdwrotneObciazenie{&QRBand5, QStringLiteral("qrlblOdwrotneObciazenie")};
    L QRLabel21{&QRBand5, QStringLiteral("QRLabel21")};
    L QRLabel80{&QRBand5, QStringLiteral("QRLabel80")};
    L QRLabel22{&QRBand5, QStringLiteral("QRLabel22")};
    L QRLWp{&QRBand5, QStringLiteral("QRLWp")};
    L QRLwplacono{&QRBand5, QStringLiteral("QRLwplacono")};
    L QRLpoz{&QRBand5, QStringLiteral("QRLpoz")};
    L QRLpozostalo{&QRBand5, QStringLiteral("QRLpozostalo")};
    Sh QRShape3{&QRBand5, QStringLiteral("QRShape3")};
    I qrdbimgObrazUwagi{&QRBand5, QStringLiteral("qrdbimgObrazUwagi")};
    // Named like the labels but declared as M, the type of QRMemo1 to QRMemo4.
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

    B QRChildBandOstatni{&QuickRep1, QStringLiteral("QRChildBandOstatni"), T::Child};
    Sh QRShape10{&QRChildBandOstatni, QStringLiteral("QRShape10")};
    L QRLabel42{&QRChildBandOstatni, QStringLiteral("QRLabel42")};

    B PageFooterBand1{&QuickRep1, QStringLiteral("PageFooterBand1"), T::PageFooter};
    L label_infoMerivane{&PageFooterBand1, QStringLiteral("label_infoMerivane")};
    L QRLabel96{&PageFooterBand1, QStringLiteral("QRLabel96")};

    // ---- the form's routines
    void ObliczDPI() override;
    // Tells the base class that this printout can have discount columns at all. Whether they are
    // laid out now is a separate matter, held in kolumny_rabatu, which starts as false.
    bool MaKolumnyRabatu() const override { return true; }
    // Change the columns through this method: writing to the public kolumny_rabatu directly moves
    // nothing and leaves the flag at odds with the layout.
    void UstawKolumnyRabatu(bool zRabatem) override;
    bool CzyJestPKWiU();
    void Wczytaj(const Dokument& dokument, const UstawieniaWydruku& ust) override;
    // Not an override, so the base class cannot reach it by a virtual call; it has to be connected
    // or called by name. The flag comes by reference, so a value set here is seen by the caller.
    void QuickRep1BeforePrint(bool& drukuj);

    // ---- what the dispatcher sets by kind
    void UstawieniaRodzaju(const QString& rodzajMaly, const StanDokumentu& stan,
                           const QString& napis) override;
    // Needed because the object is reused: what one kind of document changes on the elements would
    // otherwise show on the next. When UstawieniaRodzaju starts to change another element, check
    // that it is put back as well.
    void PrzywrocUklad(const QString& rodzajMaly, const StanDokumentu& stan) override;

    // True when the item columns are laid out with the discount columns (the last UstawKolumnyRabatu).
    bool kolumny_rabatu = false;

private:
    // Can refer to any band or element when called from the constructor body, since all of them
    // are built by then.
    void Uklad();
    // The elements of the title block.
    wydruk::BlokTytulu Tytul();
    void Ukryj17(bool widoczne);
    void PrzesunKolumny(int znak);
    // The flag is named for restoring, so both directions belong to this one method; keep them in
    // step when an element is added to either.
    void Marza(bool przywroc);
    // The engine is handed in on each call, here and in Logo, and this class has no field for it.
    // The document state is const, so results have to go to the elements and not back into the
    // state.
    void Remarks(const StanDokumentu& s, TForm_Engine_FireBird& e);
    void Logo(const StanDokumentu& s, TForm_Engine_FireBird& e);

    // The bank accounts print once; the column headings under them on every page.
    bool m_kontaWydrukowane = false;
};
