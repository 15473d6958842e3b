/*
 * Builds the bill as a tree of member objects: one report, bands that take the report's address,
 * and elements that take the address of their band. The form is filled through Wczytaj, which
 * receives a document and the print options, while preparing, previewing and printing are
 * inherited from TRamkaWydruku. The state, options and document lines that a fill leaves for later
 * steps live in the TRamkaDokumentu base. Since one object serves many prints, what one document
 * sets on an element stays there until something sets it again.
 */
#pragma once

// The bill printout ("rachunek"): a sales document without VAT. Created on first use by the print
// dispatcher and kept for the whole run.

#include "printouts/RamkaWydruku.h"

// A declaration is enough here, because the engine is only taken by reference. The same holds for
// wydruk::BlokTytulu, declared in RamkaWydruku.h: Tytul returns it by value, so the full type is
// needed where that method is defined or called.
class TForm_Engine_FireBird;

class TQR_Rachunek : public TRamkaDokumentu
{
public:
    // The base class is constructed before the members below. Its constructor only stores the
    // report reference and the label pointers it is given, so it can be handed members that do not
    // exist yet, but it must not use them.
    TQR_Rachunek();
    ~TQR_Rachunek() override;

    // Must stay the first of the report members. Members are constructed in order of declaration
    // and the bands below take this object's address, just as a band has to stand above its own
    // elements. Destruction runs the other way, so elements go before their band and bands before
    // the report. The string repeats the member's name, here and in the declarations below, so a
    // rename has to change both.
    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRRodzajPapieru{&QuickRep1, QStringLiteral("QRRodzajPapieru"), T::PageHeader};

    B QRBand2{&QuickRep1, QStringLiteral("QRBand2"), T::Title};
    Sh QRShape9{&QRBand2, QStringLiteral("QRShape9")};
    L QRLabel55{&QRBand2, QStringLiteral("QRLabel55")};
    I QRImage1{&QRBand2, QStringLiteral("QRImage1")};
    L QRLabel16{&QRBand2, QStringLiteral("QRLabel16")};
    Sh QRShape2{&QRBand2, QStringLiteral("QRShape2")};
    L proforma{&QRBand2, QStringLiteral("proforma")};
    L QRLabel17{&QRBand2, QStringLiteral("QRLabel17")};
    L QRLabel3{&QRBand2, QStringLiteral("QRLabel3")};
    L QRLabel48{&QRBand2, QStringLiteral("QRLabel48")};

    B ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), T::Child};
    L QRLabel10{&ChildBand1, QStringLiteral("QRLabel10")};
    L QRLabel6{&ChildBand1, QStringLiteral("QRLabel6")};
    L QRLabel69{&ChildBand1, QStringLiteral("QRLabel69")};
    L QRLabel70{&ChildBand1, QStringLiteral("QRLabel70")};
    L QRLabel36{&ChildBand1, QStringLiteral("QRLabel36")};
    L QRLabel37{&ChildBand1, QStringLiteral("QRLabel37")};
    L QRLabel65{&ChildBand1, QStringLiteral("QRLabel65")};
    L QRLabel39{&ChildBand1, QStringLiteral("QRLabel39")};
    L QRLabel40{&ChildBand1, QStringLiteral("QRLabel40")};
    L QRLabel41{&ChildBand1, QStringLiteral("QRLabel41")};
    Sh QRShape5{&ChildBand1, QStringLiteral("QRShape5")};
    L QRLabel28{&ChildBand1, QStringLiteral("QRLabel28")};
    Sh QRShape7{&ChildBand1, QStringLiteral("QRShape7")};
    L QRLabel29{&ChildBand1, QStringLiteral("QRLabel29")};
    M QRMemo1{&ChildBand1, QStringLiteral("QRMemo1")};
    M QRMemo2{&ChildBand1, QStringLiteral("QRMemo2")};

    // The bank accounts, once, on the page of the first line.
    B QRGroup2{&QuickRep1, QStringLiteral("QRGroup2"), T::Child};
    L QRLabel4{&QRGroup2, QStringLiteral("QRLabel4")};
    L QRLabel5{&QRGroup2, QStringLiteral("QRLabel5")};
    M QRMemo3{&QRGroup2, QStringLiteral("QRMemo3")};
    L QRLabel8{&QRGroup2, QStringLiteral("QRLabel8")};
    L QRLabel9{&QRGroup2, QStringLiteral("QRLabel9")};
    M QRMemo4{&QRGroup2, QStringLiteral("QRMemo4")};

    // Column headings, again on every page of the lines.
    B ChildBand2{&QuickRep1, QStringLiteral("ChildBand2"), T::GroupHeader};
    L QRLabel11{&ChildBand2, QStringLiteral("QRLabel11")};
    L QRLabel12{&ChildBand2, QStringLiteral("QRLabel12")};
    L QRLabel14{&ChildBand2, QStringLiteral("QRLabel14")};
    L QRLabel13{&ChildBand2, QStringLiteral("QRLabel13")};
    L QRLabel52{&ChildBand2, QStringLiteral("QRLabel52")};
    L QRLabel15{&ChildBand2, QStringLiteral("QRLabel15")};
    L QRLabel18{&ChildBand2, QStringLiteral("QRLabel18")};

    // The only SubDetail band of the form. There is no second one for per-rate rows, unlike what
    // the base offers with PierwszyWierszStawki.
    B sb2{&QuickRep1, QStringLiteral("sb2"), T::SubDetail};
    D QRDBText12{&sb2, QStringLiteral("QRDBText12")};
    D QRDBText5{&sb2, QStringLiteral("QRDBText5")};
    D QRDBText14{&sb2, QStringLiteral("QRDBText14")};
    D QRDBText7{&sb2, QStringLiteral("QRDBText7")};
    D QRDBText6{&sb2, QStringLiteral("QRDBText6")};
    D QRDBText13{&sb2, QStringLiteral("QRDBText13")};
    D QRDBText8{&sb2, QStringLiteral("QRDBText8")};

    B QRBand5{&QuickRep1, QStringLiteral("QRBand5"), T::Summary};
    Sh QRShape1{&QRBand5, QStringLiteral("QRShape1")};
    L QRLabel76{&QRBand5, QStringLiteral("QRLabel76")};
    L QRLabel77{&QRBand5, QStringLiteral("QRLabel77")};
    L QRLabel78{&QRBand5, QStringLiteral("QRLabel78")};
    L QRLabel79{&QRBand5, QStringLiteral("QRLabel79")};
    L QRLabel80{&QRBand5, QStringLiteral("QRLabel80")};
    L QRLabel81{&QRBand5, QStringLiteral("QRLabel81")};
    L QRLWp{&QRBand5, QStringLiteral("QRLWp")};
    L QRLwplacono{&QRBand5, QStringLiteral("QRLwplacono")};
    L QRLpoz{&QRBand5, QStringLiteral("QRLpoz")};
    L QRLpozostalo{&QRBand5, QStringLiteral("QRLpozostalo")};
    L QRLabel1{&QRBand5, QStringLiteral("QRLabel1")};
    L QRLabel2{&QRBand5, QStringLiteral("QRLabel2")};
    L QRLabel34{&QRBand5, QStringLiteral("QRLabel34")};
    L QRLabel57{&QRBand5, QStringLiteral("QRLabel57")};
    Sh QRShape4{&QRBand5, QStringLiteral("QRShape4")};
    I qrdbimgObrazUwagi{&QRBand5, QStringLiteral("qrdbimgObrazUwagi")};
    // Has the type of QRMemo1 to QRMemo4 despite its name, not that of the QRLabel members around
    // it.
    M QRLabel54{&QRBand5, QStringLiteral("QRLabel54")};
    L QRLabel85{&QRBand5, QStringLiteral("QRLabel85")};
    L QRLabel87{&QRBand5, QStringLiteral("QRLabel87")};
    L QRLabel86{&QRBand5, QStringLiteral("QRLabel86")};
    Sh QRShape3{&QRBand5, QStringLiteral("QRShape3")};
    L QRLabel42{&QRBand5, QStringLiteral("QRLabel42")};

    B PageFooterBand1{&QuickRep1, QStringLiteral("PageFooterBand1"), T::PageFooter};
    L label_infoMerivane{&PageFooterBand1, QStringLiteral("label_infoMerivane")};
    L QRLabel96{&PageFooterBand1, QStringLiteral("QRLabel96")};

    // ---- the form's routines
    void ObliczDPI() override;
    // Not an override, so it can be called only through the concrete type. The base has its own
    // flag for this, m_pkwiu, which starts false and is set from the document by Przyjmij.
    bool CzyJestPKWiU();
    void Wczytaj(const Dokument& dokument, const UstawieniaWydruku& ust) override;

private:
    void Uklad();
    // The elements of the title block.
    wydruk::BlokTytulu Tytul();
    // The engine comes as a reference, so a caller that passes the base's m_engine needs it to be
    // set: it is null until Przyjmij has run.
    void Uwagi(const StanDokumentu& s, TForm_Engine_FireBird& e);
    void Logo(const StanDokumentu& s, TForm_Engine_FireBird& e);
};
