/*
 * Declares the layout elements of the advance invoice and the routines that fill them. Each band
 * is built with a pointer to QuickRep1 and each other element with a pointer to its band, so the
 * order of the declarations is also the order of construction. Wczytaj takes the document and the
 * print settings, while the private helpers each work on a StanDokumentu and one section of the
 * page. What one section leaves for another, such as amounts, rate sums and the list of earlier
 * advances, is kept in the private members.
 */
#pragma once

// The advance invoice printout: a first or further advance against an order, or the final settlement of
// the chain, with the list of earlier advances and the paid amount split by VAT rate.

#include "data/Dokument.h"
#include "data/PodzialZaliczki.h"
#include "printouts/PoleDaty.h"
#include "printouts/RamkaWydruku.h"

#include <QStringList>

// A declaration is enough here because the engine appears only as a reference in the signatures
// below.
class TForm_Engine_FireBird;

// The base part is constructed before any element below exists. Whatever the constructor hands to
// TRamkaDokumentu from this class may therefore only be stored there as an address or reference,
// not used until the members are built.
class TQR_Faktura_Zaliczkowa : public TRamkaDokumentu
{
public:
    TQR_Faktura_Zaliczkowa();
    // Members are destroyed in reverse order: the row lists at the end of the class go first, then
    // the elements, and QuickRep1 last. No element may therefore read those lists while it is
    // being destroyed.
    ~TQR_Faktura_Zaliczkowa() override;

    // Must stay the first element, since every band below takes its address while being
    // constructed. The quoted name repeats the member's name here and throughout, so a rename has
    // to change both.
    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRRodzajPapieru{&QuickRep1, QStringLiteral("QRRodzajPapieru"), T::PageHeader};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    Sh QRShape9{&QRBand1, QStringLiteral("QRShape9")};
    L QRLabel55{&QRBand1, QStringLiteral("QRLabel55")};
    I QRImage1{&QRBand1, QStringLiteral("QRImage1")};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    Sh QRShape11{&QRBand1, QStringLiteral("QRShape11")};
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};
    L QRLabel3{&QRBand1, QStringLiteral("QRLabel3")};
    L QRLabel25{&QRBand1, QStringLiteral("QRLabel25")};

    // A child band is given the report and its own name, not the band it follows. That link has to
    // be set separately, as QR_Rachunek.cpp does with setParentBand, and it cannot be read from
    // the order of these declarations.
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
    Sh QRShape5{&ChildBand1, QStringLiteral("QRShape5")};
    L QRLabel28{&ChildBand1, QStringLiteral("QRLabel28")};
    Sh QRShape7{&ChildBand1, QStringLiteral("QRShape7")};
    L QRLabel27{&ChildBand1, QStringLiteral("QRLabel27")};
    M QRMemo1{&ChildBand1, QStringLiteral("QRMemo1")};
    M QRMemo2{&ChildBand1, QStringLiteral("QRMemo2")};

    B QRGroup1{&QuickRep1, QStringLiteral("QRGroup1"), T::GroupHeader};
    L QRLabel31{&QRGroup1, QStringLiteral("QRLabel31")};
    L QRLabel32{&QRGroup1, QStringLiteral("QRLabel32")};
    M QRMemo3{&QRGroup1, QStringLiteral("QRMemo3")};
    L QRLabel56{&QRGroup1, QStringLiteral("QRLabel56")};
    L QRLabel35{&QRGroup1, QStringLiteral("QRLabel35")};
    M QRMemo4{&QRGroup1, QStringLiteral("QRMemo4")};

    B ChildBand4{&QuickRep1, QStringLiteral("ChildBand4"), T::Child};
    L QRLabel33{&ChildBand4, QStringLiteral("QRLabel33")};
    L QRLabel14{&ChildBand4, QStringLiteral("QRLabel14")};
    L QRLabel11{&ChildBand4, QStringLiteral("QRLabel11")};
    L QRLabel62{&ChildBand4, QStringLiteral("QRLabel62")};
    L QRLabel61{&ChildBand4, QStringLiteral("QRLabel61")};
    L QRLabel26{&ChildBand4, QStringLiteral("QRLabel26")};
    L QRRabat1{&ChildBand4, QStringLiteral("QRRabat1")};
    L QRLabel43{&ChildBand4, QStringLiteral("QRLabel43")};
    L QRLabel15{&ChildBand4, QStringLiteral("QRLabel15")};
    L QRLabel64{&ChildBand4, QStringLiteral("QRLabel64")};
    L QRLabel17{&ChildBand4, QStringLiteral("QRLabel17")};
    L QRLabel16{&ChildBand4, QStringLiteral("QRLabel16")};
    L QRLabel97{&ChildBand4, QStringLiteral("QRLabel97")};
    L QRLabel18{&ChildBand4, QStringLiteral("QRLabel18")};
    L QRLabel99{&ChildBand4, QStringLiteral("QRLabel99")};
    L QRLabel98{&ChildBand4, QStringLiteral("QRLabel98")};

    // The first of four bands of kind SubDetail. Unlike the other three it is not declared between
    // a group header and a group footer.
    B sb1{&QuickRep1, QStringLiteral("sb1"), T::SubDetail};
    D QRDBText12{&sb1, QStringLiteral("QRDBText12")};
    D QRDBText5{&sb1, QStringLiteral("QRDBText5")};
    D QRDBText14{&sb1, QStringLiteral("QRDBText14")};
    D QRDBText7{&sb1, QStringLiteral("QRDBText7")};
    D QRDBText6{&sb1, QStringLiteral("QRDBText6")};
    D QRDBText10{&sb1, QStringLiteral("QRDBText10")};
    L QRRabat2{&sb1, QStringLiteral("QRRabat2")};
    D QRDBText13{&sb1, QStringLiteral("QRDBText13")};
    D QRDBText8{&sb1, QStringLiteral("QRDBText8")};
    D QRDBText9{&sb1, QStringLiteral("QRDBText9")};
    D QRDBText11{&sb1, QStringLiteral("QRDBText11")};
    D QRDBText18{&sb1, QStringLiteral("QRDBText18")};
    D QRDBText19{&sb1, QStringLiteral("QRDBText19")};

    // A group header, although its name has the prefix that the child bands carry. Go by the kind
    // passed to the constructor when changing how it is linked, not by the name.
    B qrchldbndPodsumowanie{&QuickRep1, QStringLiteral("qrchldbndPodsumowanie"), T::GroupHeader};
    Sh QRShape1{&qrchldbndPodsumowanie, QStringLiteral("QRShape1")};

    // Separate from sb1: it repeats over rows of its own, with qrchldbndPodsumowanie declared as
    // the header before it and QRBand4 as the footer after it.
    B sb2{&QuickRep1, QStringLiteral("sb2"), T::SubDetail};
    L TypLiczenia{&sb2, QStringLiteral("TypLiczenia")};
    L QRLabel4{&sb2, QStringLiteral("QRLabel4")};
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

    // Converted amounts: never printed on this form.
    B ChildBand3{&QuickRep1, QStringLiteral("ChildBand3"), T::Child};

    // Holds the remarks memo and the remarks picture beside the amount labels, so a change to the
    // height of this band affects both.
    B qrchldbndDoZaplaty{&QuickRep1, QStringLiteral("qrchldbndDoZaplaty"), T::Child};
    L QRLabel19{&qrchldbndDoZaplaty, QStringLiteral("QRLabel19")};
    L QRLabel20{&qrchldbndDoZaplaty, QStringLiteral("QRLabel20")};
    L QRLabel21{&qrchldbndDoZaplaty, QStringLiteral("QRLabel21")};
    L QRLabel22{&qrchldbndDoZaplaty, QStringLiteral("QRLabel22")};
    Sh QRShape3{&qrchldbndDoZaplaty, QStringLiteral("QRShape3")};
    M qrmUwagi{&qrchldbndDoZaplaty, QStringLiteral("qrmUwagi")};
    I qrdbimgObrazUwagi{&qrchldbndDoZaplaty, QStringLiteral("qrdbimgObrazUwagi")};

    // The settlement of the paid amount by rate.
    B QRBand5{&QuickRep1, QStringLiteral("QRBand5"), T::GroupHeader};
    L QRLabel69{&QRBand5, QStringLiteral("QRLabel69")};
    L QRLabel70{&QRBand5, QStringLiteral("QRLabel70")};
    L QRLabel71{&QRBand5, QStringLiteral("QRLabel71")};
    L QRLabel72{&QRBand5, QStringLiteral("QRLabel72")};
    L QRLabel73{&QRBand5, QStringLiteral("QRLabel73")};
    L QRLabel74{&QRBand5, QStringLiteral("QRLabel74")};
    L QRLabel75{&QRBand5, QStringLiteral("QRLabel75")};
    L QRLabel76{&QRBand5, QStringLiteral("QRLabel76")};
    L QRLabel77{&QRBand5, QStringLiteral("QRLabel77")};

    // Repeats between QRBand5 and QRBand6. Element names do not carry over between forms: QRBand5
    // is a settlement header here but the closing block with the totals in QR_Rachunek.cpp, so
    // code copied from there needs its names checked one by one.
    B QRSubDetail2{&QuickRep1, QStringLiteral("QRSubDetail2"), T::SubDetail};
    D QRDBText21{&QRSubDetail2, QStringLiteral("QRDBText21")};
    D QRDBText22{&QRSubDetail2, QStringLiteral("QRDBText22")};
    D QRDBText23{&QRSubDetail2, QStringLiteral("QRDBText23")};
    D QRDBText24{&QRSubDetail2, QStringLiteral("QRDBText24")};
    D QRDBText25{&QRSubDetail2, QStringLiteral("QRDBText25")};

    // The footer totals have named labels of their own, apart from the row fields of QRSubDetail2.
    // They are therefore set from code and do not follow from the rows by themselves.
    B QRBand6{&QuickRep1, QStringLiteral("QRBand6"), T::GroupFooter};
    Sh QRShape6{&QRBand6, QStringLiteral("QRShape6")};
    L QRLabel78{&QRBand6, QStringLiteral("QRLabel78")};
    L qrlblNettoRozliczenie{&QRBand6, QStringLiteral("qrlblNettoRozliczenie")};
    L qrlblKwotaVatRozliczenie{&QRBand6, QStringLiteral("qrlblKwotaVatRozliczenie")};
    L qrlblBruttoRozliczenie{&QRBand6, QStringLiteral("qrlblBruttoRozliczenie")};
    // In a foreign currency: the settlement's VAT in złoty and the rate it was converted at.
    L aktualnyKurs{&QRBand6, QStringLiteral("aktualnyKurs")};
    // These labels matter only for a document in a foreign currency, so they have to be switched
    // or blanked on each load and not just when they are needed.
    L QRLabel53{&QRBand6, QStringLiteral("QRLabel53")};
    L QRLabel66{&QRBand6, QStringLiteral("QRLabel66")};
    L VATzKursem{&QRBand6, QStringLiteral("VATzKursem")};

    B PozostaloDoZaplaty{&QuickRep1, QStringLiteral("PozostaloDoZaplaty"), T::Child};
    L QRPozostalo1{&PozostaloDoZaplaty, QStringLiteral("QRPozostalo1")};
    L QRPozostalo2{&PozostaloDoZaplaty, QStringLiteral("QRPozostalo2")};
    L QRPozostalo3{&PozostaloDoZaplaty, QStringLiteral("QRPozostalo3")};
    L QRPozostalo4{&PozostaloDoZaplaty, QStringLiteral("QRPozostalo4")};
    L QRPozostalo5{&PozostaloDoZaplaty, QStringLiteral("QRPozostalo5")};

    // The currency printed in this band is held in m_walutaWplat, apart from the amount in
    // m_wplacono. The two have to be set together.
    B WplaconoBand{&QuickRep1, QStringLiteral("WplaconoBand"), T::Child};
    L QRLWp{&WplaconoBand, QStringLiteral("QRLWp")};
    L QRLwplacono{&WplaconoBand, QStringLiteral("QRLwplacono")};
    L QRLabel79{&WplaconoBand, QStringLiteral("QRLabel79")};
    L qrlblWplaconoSlownie{&WplaconoBand, QStringLiteral("qrlblWplaconoSlownie")};
    L QRLpoz{&WplaconoBand, QStringLiteral("QRLpoz")};
    L QRLpozostalo{&WplaconoBand, QStringLiteral("QRLpozostalo")};

    // The earlier advances of the chain.
    B QRBand2{&QuickRep1, QStringLiteral("QRBand2"), T::GroupHeader};
    L QRLabel80{&QRBand2, QStringLiteral("QRLabel80")};
    L QRLabel81{&QRBand2, QStringLiteral("QRLabel81")};
    L QRLabel82{&QRBand2, QStringLiteral("QRLabel82")};
    L QRLabel83{&QRBand2, QStringLiteral("QRLabel83")};
    L QRLabel84{&QRBand2, QStringLiteral("QRLabel84")};

    // The row number comes from the label qrlblLp, not from a data field. It depends on
    // licznik_lp, which therefore has to start again from zero for each run through the list.
    B QRSubDetail1{&QuickRep1, QStringLiteral("QRSubDetail1"), T::SubDetail};
    L qrlblLp{&QRSubDetail1, QStringLiteral("qrlblLp")};
    D QRDBText26{&QRSubDetail1, QStringLiteral("QRDBText26")};
    // The one element of this form typed wydruk::PoleDaty, and the reason for including
    // PoleDaty.h.
    wydruk::PoleDaty QRDBText27{&QRSubDetail1, QStringLiteral("QRDBText27")};
    D QRDBText28{&QRSubDetail1, QStringLiteral("QRDBText28")};

    B QRBand3{&QuickRep1, QStringLiteral("QRBand3"), T::GroupFooter};
    L QRLabel85{&QRBand3, QStringLiteral("QRLabel85")};
    L qrlblRazem{&QRBand3, QStringLiteral("qrlblRazem")};
    L qrlblSumaWartosciItd{&QRBand3, QStringLiteral("qrlblSumaWartosciItd")};

    // The only band of kind Summary. The child bands declared after it still need their parents
    // set, like the other child bands.
    B qrbndZamowienieBand{&QuickRep1, QStringLiteral("qrbndZamowienieBand"), T::Summary};
    L QRLabel34{&qrbndZamowienieBand, QStringLiteral("QRLabel34")};
    L QRLabel57{&qrbndZamowienieBand, QStringLiteral("QRLabel57")};

    B qrchldbndUdzielonoRabatu{&QuickRep1, QStringLiteral("qrchldbndUdzielonoRabatu"), T::Child};
    L QRLabel29{&qrchldbndUdzielonoRabatu, QStringLiteral("QRLabel29")};
    L QRLabel30{&qrchldbndUdzielonoRabatu, QStringLiteral("QRLabel30")};

    B qrchldbndPodpisy{&QuickRep1, QStringLiteral("qrchldbndPodpisy"), T::Child};
    I IMG_podpis{&qrchldbndPodpisy, QStringLiteral("IMG_podpis")};
    L QRLabel45{&qrchldbndPodpisy, QStringLiteral("QRLabel45")};
    L QRLabel49{&qrchldbndPodpisy, QStringLiteral("QRLabel49")};
    L QRLabel44{&qrchldbndPodpisy, QStringLiteral("QRLabel44")};
    L QRLabel48{&qrchldbndPodpisy, QStringLiteral("QRLabel48")};
    L QRLabel50{&qrchldbndPodpisy, QStringLiteral("QRLabel50")};
    L QRLabel47{&qrchldbndPodpisy, QStringLiteral("QRLabel47")};

    B qrchldbndDodatkowyText{&QuickRep1, QStringLiteral("qrchldbndDodatkowyText"), T::Child};
    Sh QRShape4{&qrchldbndDodatkowyText, QStringLiteral("QRShape4")};
    L QRLabel42{&qrchldbndDodatkowyText, QStringLiteral("QRLabel42")};

    B PageFooterBand1{&QuickRep1, QStringLiteral("PageFooterBand1"), T::PageFooter};
    L label_infoMerivane{&PageFooterBand1, QStringLiteral("label_infoMerivane")};
    L QRLabel96{&PageFooterBand1, QStringLiteral("QRLabel96")};

    // ---- the form's routines
    void ObliczDPI() override;
    // A fixed property of the form and not of the loaded document: the answer is true even before
    // Wczytaj has run.
    bool MaKolumnyRabatu() const override { return true; }
    void UstawKolumnyRabatu(bool zRabatem) override;
    // Not const, unlike MaKolumnyRabatu, so a call may change the form as well as answer. In
    // QR_Rachunek.cpp the routine of this name also sets two column headings.
    bool CzyJestPKWiU();
    void Wczytaj(const Dokument& dokument, const UstawieniaWydruku& ust) override;
    // Receives the engine as a non-const reference, so this step can write through it, whereas
    // both arguments of Wczytaj are const.
    void PoWyjsciu(TForm_Engine_FireBird& engine) override;

    // Row number of the earlier-advances list.
    int licznik_lp = 0;
    // Starts as false, although MaKolumnyRabatu answers true: having the columns and currently
    // using them are two different states.
    bool kolumny_rabatu = false;

    // One row of the settlement of the paid amount.
    struct StawkaRozliczenia
    {
        QString vat, symbol;
        // Kept as numbers so that rows can be added up; turning them into text is left to the
        // printing side. A row that is not filled counts as zero in each sum.
        double netto = 0, kwota_vat = 0, brutto = 0;
    };
    // The rows of a split (data/PodzialZaliczki) as the settlement band prints them.
    static std::vector<StawkaRozliczenia> Wiersze(const PodzialZaliczki& podzial);
    // The earlier advances of the chain, newest first, starting at numer; a link back to a number
    // already collected ends the walk.
    static QStringList PoprzednieZaliczki(k7::db::DataSet& zaliczki, QString numer);

private:
    void Uklad();
    // The elements of the title block.
    wydruk::BlokTytulu Tytul();
    void Logo(const StanDokumentu& s, TForm_Engine_FireBird& e);
    void Uwagi(const StanDokumentu& s, TForm_Engine_FireBird& e);
    // Has to come before any use of m_koncowa, because the rows of a final settlement are worked
    // out together with this list.
    void ListaZaliczek(const StanDokumentu& s, TForm_Engine_FireBird& e);
    void DoZaplaty(const StanDokumentu& s, bool lista);
    void Rozliczenie(const StanDokumentu& s, TForm_Engine_FireBird& e);
    // Gets no engine, so everything beyond the StanDokumentu has to be in the members by the time
    // it is called.
    void Pozostalo(const StanDokumentu& s);

    // Zero until a document is loaded. As the form object can outlive one load, each load has to
    // set this and the members below afresh, or the figures of the previous document would remain.
    double m_pozostalo = 0;
    double m_wplacono = 0; // this document's paid amount
    QString m_walutaWplat; // the currency of the paid band
    std::vector<SumaStawki> m_sumy;
    // The earlier advances of the chain, as listed.
    QStringList m_zaliczki;
    // A final settlement's rows, worked out with the list of earlier advances.
    std::vector<StawkaRozliczenia> m_koncowa;
    // The document's number has a stored row: its paid amounts and its link come from that row.
    bool m_zapisana = false;
};
