/*
 * Holds the printout as one object: report, bands and elements are plain members, and each is
 * built with a pointer to its parent and a name. The order of declaration is therefore part of the
 * design: m_fundusz first, as later initialisers read it, then the report, then each band ahead of
 * its own elements. Wczytaj is the way in for a document. The protected virtual methods are the
 * steps of that filling which a derived form may replace, while the private layout is shared and
 * varies by the flag alone.
 */
#pragma once

// The VAT RR invoice printout: the buyer's invoice for produce of a flat-rate farmer, with the farmer's
// declaration above the signatures. The fund variant (frFakturaRRFundusz.h) builds on it.

#include "printouts/RamkaWydruku.h"

// Forward declarations are enough here, because this header uses both classes by reference; the
// source file includes their definitions.
class TForm_Engine_FireBird;
namespace k7::db {
class DataSet;
}

// The callbacks set in the constructor capture this, and the elements hold the addresses of their
// bands. A form must therefore stay where it was built: a copied or moved one would still point at
// the old object.
class TQR_Faktura_RR : public TRamkaDokumentu
{
protected:
    // The fund form names a few of the shared elements otherwise; read first by the members below.
    const bool m_fundusz;
    // Protected, so the fund design can be asked for by derived classes alone; the public
    // constructor passes false.
    explicit TQR_Faktura_RR(bool fundusz);

public:
    TQR_Faktura_RR();
    ~TQR_Faktura_RR() override;

    // Declared ahead of the bands, which take its address, and so destroyed after them, as members
    // go in reverse order.
    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRRodzajPapieru{&QuickRep1, QStringLiteral("QRRodzajPapieru"), T::PageHeader};

    // The string is the element's name at run time and is independent of the C++ name. The two
    // agree here, but not for the members chosen by m_fundusz further down.
    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    Sh QRShape9{&QRBand1, QStringLiteral("QRShape9")};
    L QRLabel55{&QRBand1, QStringLiteral("QRLabel55")};
    I QRImage1{&QRBand1, QStringLiteral("QRImage1")};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    Sh QRShape11{&QRBand1, QStringLiteral("QRShape11")};
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};
    L QRLabel25{&QRBand1, QStringLiteral("QRLabel25")};

    // Dates, place, payment and the two parties.
    B QRGroup1{&QuickRep1, QStringLiteral("QRGroup1"), T::Child};
    L QRLabel30{&QRGroup1, QStringLiteral("QRLabel30")};
    L QRLabel6{&QRGroup1, QStringLiteral("QRLabel6")};
    L QRLabel51{&QRGroup1, QStringLiteral("QRLabel51")};
    L QRLabel52{&QRGroup1, QStringLiteral("QRLabel52")};
    L QRLabel36{&QRGroup1, QStringLiteral("QRLabel36")};
    L QRLabel37{&QRGroup1, QStringLiteral("QRLabel37")};
    L QRLabel38{&QRGroup1, QStringLiteral("QRLabel38")};
    L QRLabel39{&QRGroup1, QStringLiteral("QRLabel39")};
    L QRLabel40{&QRGroup1, QStringLiteral("QRLabel40")};
    L QRLabel41{&QRGroup1, QStringLiteral("QRLabel41")};
    Sh QRShape5{&QRGroup1, QStringLiteral("QRShape5")};
    L QRLabel23{&QRGroup1, QStringLiteral("QRLabel23")};
    Sh QRShape7{&QRGroup1, QStringLiteral("QRShape7")};
    L QRLabel24{&QRGroup1, QStringLiteral("QRLabel24")};
    M QRMemo1{&QRGroup1, QStringLiteral("QRMemo1")};
    M QRMemo2{&QRGroup1, QStringLiteral("QRMemo2")};

    // Bank accounts: the farmer's on the left, the buyer's on the right.
    B ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), T::Child};
    // Named by its role because the names swap sides: QRLabel31 is the farmer's heading in the
    // plain form and the buyer's in the fund form, with QRLabel34 the other way round. Code should
    // use these members and not look an element up by name.
    L naglowekBankuRolnika{&ChildBand1,
                           m_fundusz ? QStringLiteral("QRLabel34") : QStringLiteral("QRLabel31")};
    L QRLabel32{&ChildBand1, QStringLiteral("QRLabel32")};
    // QRMemo4 is the farmer's account in the fund form but the buyer's in the plain one, so this
    // name does not tell the side either.
    M kontoRolnika{&ChildBand1, m_fundusz ? QStringLiteral("QRMemo4") : QStringLiteral("QRMemo3")};
    L naglowekBankuNabywcy{&ChildBand1,
                           m_fundusz ? QStringLiteral("QRLabel31") : QStringLiteral("QRLabel34")};
    L QRLabel35{&ChildBand1, QStringLiteral("QRLabel35")};
    M kontoNabywcy{&ChildBand1, m_fundusz ? QStringLiteral("QRMemo5") : QStringLiteral("QRMemo4")};

    // Column headings, again on every page the lines go on to.
    B ChildBand3{&QuickRep1, QStringLiteral("ChildBand3"), T::GroupHeader};
    L QRLabel14{&ChildBand3, QStringLiteral("QRLabel14")};
    L QRLabel11{&ChildBand3, QStringLiteral("QRLabel11")};
    L QRLabel26{&ChildBand3, QStringLiteral("QRLabel26")};
    L QRLabel27{&ChildBand3, QStringLiteral("QRLabel27")};
    L QRLabel12{&ChildBand3, QStringLiteral("QRLabel12")};
    L QRLabel13{&ChildBand3, QStringLiteral("QRLabel13")};
    L QRLabel43{&ChildBand3, QStringLiteral("QRLabel43")};
    L QRLabel15{&ChildBand3, QStringLiteral("QRLabel15")};
    L QRLabel16{&ChildBand3, QStringLiteral("QRLabel16")};
    L QRLabel17{&ChildBand3, QStringLiteral("QRLabel17")};
    L QRLabel18{&ChildBand3, QStringLiteral("QRLabel18")};

    // One print of this band per item in m_wiersze.pozycje. The fields are bound to columns in
    // Uklad and to the rows in Wczytaj.
    B QRSubDetail1{&QuickRep1, QStringLiteral("QRSubDetail1"), T::SubDetail};
    D QRDBText12{&QRSubDetail1, QStringLiteral("QRDBText12")};
    D QRDBText5{&QRSubDetail1, QStringLiteral("QRDBText5")};
    D QRDBText14{&QRSubDetail1, QStringLiteral("QRDBText14")};
    D qrdbtxtKlasa{&QRSubDetail1, QStringLiteral("qrdbtxtKlasa")};
    D QRDBText7{&QRSubDetail1, QStringLiteral("QRDBText7")};
    D QRDBText6{&QRSubDetail1, QStringLiteral("QRDBText6")};
    D QRDBText13{&QRSubDetail1, QStringLiteral("QRDBText13")};
    D QRDBText8{&QRSubDetail1, QStringLiteral("QRDBText8")};
    D QRDBText9{&QRSubDetail1, QStringLiteral("QRDBText9")};
    D QRDBText15{&QRSubDetail1, QStringLiteral("QRDBText15")};
    D QRDBText10{&QRSubDetail1, QStringLiteral("QRDBText10")};
    D QRDBText11{&QRSubDetail1, QStringLiteral("QRDBText11")};

    B QRBand3{&QuickRep1, QStringLiteral("QRBand3"), T::GroupHeader};
    Sh QRShape1{&QRBand3, QStringLiteral("QRShape1")};

    // One print per tax rate in m_wiersze.stawki, between the rule in QRBand3 and the totals in
    // QRBand4.
    B QRSubDetail2{&QuickRep1, QStringLiteral("QRSubDetail2"), T::SubDetail};
    L QRLabel4{&QRSubDetail2, QStringLiteral("QRLabel4")};
    D QRDBText1{&QRSubDetail2, QStringLiteral("QRDBText1")};
    D QRDBText2{&QRSubDetail2, QStringLiteral("QRDBText2")};
    D QRDBText16{&QRSubDetail2, QStringLiteral("QRDBText16")};
    D QRDBText3{&QRSubDetail2, QStringLiteral("QRDBText3")};
    D QRDBText4{&QRSubDetail2, QStringLiteral("QRDBText4")};

    B QRBand4{&QuickRep1, QStringLiteral("QRBand4"), T::GroupFooter};
    Sh QRShape2{&QRBand4, QStringLiteral("QRShape2")};
    L QRLabel7{&QRBand4, QStringLiteral("QRLabel7")};
    L QRLabel8{&QRBand4, QStringLiteral("QRLabel8")};
    L QRLabel9{&QRBand4, QStringLiteral("QRLabel9")};
    L QRLabel10{&QRBand4, QStringLiteral("QRLabel10")};

    // The amount due in figures and words, both written by Sumy.
    B QRChildBand4{&QuickRep1, QStringLiteral("QRChildBand4"), T::Child};
    L QRLabel19{&QRChildBand4, QStringLiteral("QRLabel19")};
    L QRLabel20{&QRChildBand4, QStringLiteral("QRLabel20")};
    L QRLabel21{&QRChildBand4, QStringLiteral("QRLabel21")};
    L QRLabel22{&QRChildBand4, QStringLiteral("QRLabel22")};

    // Shrinks to height 0 when the document names no order, and gets its height back with the next
    // one that does.
    B qrchldbndZamowienie{&QuickRep1, QStringLiteral("qrchldbndZamowienie"), T::Child};
    L QRLabel5{&qrchldbndZamowienie, QStringLiteral("QRLabel5")};
    L QRLabel57{&qrchldbndZamowienie, QStringLiteral("QRLabel57")};

    B ChildBand2{&QuickRep1, QStringLiteral("ChildBand2"), T::Child};
    L QRLabel48{&ChildBand2, QStringLiteral("QRLabel48")};

    B QRChildBand1{&QuickRep1, QStringLiteral("QRChildBand1"), T::Child};
    L QRLabel45{&QRChildBand1, QStringLiteral("QRLabel45")};
    // The dots above the farmer's name; here the fund form uses a different run-time name, but the
    // role is the same.
    L liniaRolnika{&QRChildBand1, m_fundusz ? QStringLiteral("QRLabel66") : QStringLiteral("QRLabel46")};
    L QRLabel50{&QRChildBand1, QStringLiteral("QRLabel50")};
    L QRLabel44{&QRChildBand1, QStringLiteral("QRLabel44")};
    L QRLabel49{&QRChildBand1, QStringLiteral("QRLabel49")};
    L QRLabel47{&QRChildBand1, QStringLiteral("QRLabel47")};

    // The closing text in a grey box.
    B pasekTekstu{&QuickRep1, m_fundusz ? QStringLiteral("QRChildBand5") : QStringLiteral("QRChildBand2"),
                  T::Child};
    Sh QRShape10{&pasekTekstu, QStringLiteral("QRShape10")};
    L QRLabel42{&pasekTekstu, QStringLiteral("QRLabel42")};

    B PageFooterBand1{&QuickRep1, QStringLiteral("PageFooterBand1"), T::PageFooter};
    L label_infoMerivane{&PageFooterBand1, QStringLiteral("label_infoMerivane")};
    L QRLabel96{&PageFooterBand1, QStringLiteral("QRLabel96")};

    // ---- the form's routines
    void ObliczDPI() override;
    // Tells whether the PKWiU column prints. In the fund form a true result also rewrites two
    // column headings, so it is not free of side effects.
    bool CzyJestPKWiU();
    // Must run before the form is printed, and again for each new document. It sets the scale as
    // well, so ObliczDPI need not be called first.
    void Wczytaj(const Dokument& dokument, const UstawieniaWydruku& ust) override;

protected:
    // The steps the fund form changes.
    virtual void Sumy(const StanDokumentu& s);
    // Returns an empty string when the farmer's record has no card number.
    virtual QString LiniaDowodu(const k7::db::DataSet& rolnik) const;
    virtual QString AdresNabywcy(const k7::db::DataSet& nabywca) const;
    // Street, postcode and town, then the country after przedKrajem; separators only between parts.
    static QString AdresRR(const k7::db::DataSet& nabywca, const QString& przedKrajem);
    // Header fonts of the mirrored style: "nr", number, copy caption.
    virtual int CzcionkaLustrzana() const { return 13; }
    // Sets both text and position of the payment form; an override must leave QRLabel39 in its
    // final place, since the payment term is placed by it afterwards.
    virtual void FormaPlatnosci(const QString& forma);
    virtual void CzcionkaSymbolu(int F);
    // The identity card's issue date, kept as text: a text that is no date prints as it is.
    static QString DataDowodu(const k7::db::DataSet& rolnik);

private:
    // Runs once, from the constructor, and works in unscaled design units; Wczytaj later applies
    // the scale.
    void Uklad();
    // The elements of the title block.
    wydruk::BlokTytulu Tytul();
    // Its design; the fund form writes "Nr".
    wydruk::MiejscaTytulu UkladTytulu() const;
    void Logo(const StanDokumentu& s, TForm_Engine_FireBird& e);
};
