#pragma once

// The corrective invoice printout: the corrected document's lines ("Przed korektą"), the lines after
// correction ("Po korekcie"), the difference, the amounts that were and are to be paid, the words and
// the reason. The corrections room makes it on first use and keeps it with its window; the corrective
// invoice editor and the lists print a corrective invoice through it.

#include "common/UstawieniaWydruku.h"
#include "platform/report/MemoryRows.h"
#include "printouts/ElementyWydruku.h"
#include "printouts/RamkaWydruku.h"

#include <QList>
#include <utility>

struct Dokument;

class TQR_Faktura_Koryg : public TRamkaWydruku
{
public:
    explicit TQR_Faktura_Koryg(const UstawieniaWydruku& ustawienia);
    ~TQR_Faktura_Koryg() override;

    R QuickRep1{QStringLiteral("QuickRep1")};

    B QRRodzajPapieru{&QuickRep1, QStringLiteral("QRRodzajPapieru"), T::PageHeader};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::Title};
    Sh QRShape9{&QRBand1, QStringLiteral("QRShape9")};
    L QRLabel55{&QRBand1, QStringLiteral("QRLabel55")};
    I QRImage1{&QRBand1, QStringLiteral("QRImage1")};
    L QRLabel1{&QRBand1, QStringLiteral("QRLabel1")};
    Sh QRShape11{&QRBand1, QStringLiteral("QRShape11")};
    L QRLabel2{&QRBand1, QStringLiteral("QRLabel2")};
    L QRLabel30{&QRBand1, QStringLiteral("QRLabel30")};
    L QRLabel25{&QRBand1, QStringLiteral("QRLabel25")};
    L QRLabel61{&QRBand1, QStringLiteral("QRLabel61")};
    L QRDBText19{&QRBand1, QStringLiteral("QRDBText19")};
    L QRLabel22{&QRBand1, QStringLiteral("QRLabel22")};
    L QRLabelDataKorygowanego{&QRBand1, QStringLiteral("QRLabelDataKorygowanego")};

    B ChildBand1{&QuickRep1, QStringLiteral("ChildBand1"), T::Child};
    L QRLabel4{&ChildBand1, QStringLiteral("QRLabel4")};
    L QRLabel5{&ChildBand1, QStringLiteral("QRLabel5")};
    L QRLabel8{&ChildBand1, QStringLiteral("QRLabel8")};
    L QRLabel10{&ChildBand1, QStringLiteral("QRLabel10")};
    L QRLabel11{&ChildBand1, QStringLiteral("QRLabel11")};
    L QRLabel19{&ChildBand1, QStringLiteral("QRLabel19")};
    L QRLabel21{&ChildBand1, QStringLiteral("QRLabel21")};
    L QRDBText23{&ChildBand1, QStringLiteral("QRDBText23")};
    L QRDBText26{&ChildBand1, QStringLiteral("QRDBText26")};
    L QRLabel20{&ChildBand1, QStringLiteral("QRLabel20")};
    Sh QRShape5{&ChildBand1, QStringLiteral("QRShape5")};
    L QRLabel33{&ChildBand1, QStringLiteral("QRLabel33")};
    Sh QRShape7{&ChildBand1, QStringLiteral("QRShape7")};
    L QRLabel34{&ChildBand1, QStringLiteral("QRLabel34")};
    M QRMemo1{&ChildBand1, QStringLiteral("QRMemo1")};
    M QRMemo2{&ChildBand1, QStringLiteral("QRMemo2")};

    B ChildBand2{&QuickRep1, QStringLiteral("ChildBand2"), T::Child};
    L QRLabel31{&ChildBand2, QStringLiteral("QRLabel31")};
    L QRLabel32{&ChildBand2, QStringLiteral("QRLabel32")};
    M QRMemo3{&ChildBand2, QStringLiteral("QRMemo3")};
    L QRLabel56{&ChildBand2, QStringLiteral("QRLabel56")};
    L QRLabel35{&ChildBand2, QStringLiteral("QRLabel35")};
    M QRMemo4{&ChildBand2, QStringLiteral("QRMemo4")};

    B QRGroup1{&QuickRep1, QStringLiteral("QRGroup1"), T::GroupHeader};
    L QRLabel12{&QRGroup1, QStringLiteral("QRLabel12")};
    L QRLabel14{&QRGroup1, QStringLiteral("QRLabel14")};
    L QRLabel26{&QRGroup1, QStringLiteral("QRLabel26")};
    L QRLabel15{&QRGroup1, QStringLiteral("QRLabel15")};
    L QRLabel13{&QRGroup1, QStringLiteral("QRLabel13")};
    L QRLabel16{&QRGroup1, QStringLiteral("QRLabel16")};
    L QRLabel17{&QRGroup1, QStringLiteral("QRLabel17")};
    L QRLabel18{&QRGroup1, QStringLiteral("QRLabel18")};
    L QRLabel23{&QRGroup1, QStringLiteral("QRLabel23")};
    L QRLabel24{&QRGroup1, QStringLiteral("QRLabel24")};
    L QRLabel29{&QRGroup1, QStringLiteral("QRLabel29")};
    L QRLabel36{&QRGroup1, QStringLiteral("QRLabel36")};
    L QRLabel37{&QRGroup1, QStringLiteral("QRLabel37")};
    L QRLabel38{&QRGroup1, QStringLiteral("QRLabel38")};
    Sh QRShape1{&QRGroup1, QStringLiteral("QRShape1")};
    L QRLabel39{&QRGroup1, QStringLiteral("QRLabel39")};

    B QRSubDetail1{&QuickRep1, QStringLiteral("QRSubDetail1"), T::SubDetail};
    D QRDBText1{&QRSubDetail1, QStringLiteral("QRDBText1")};
    D QRDBText2{&QRSubDetail1, QStringLiteral("QRDBText2")};
    D QRDBText3{&QRSubDetail1, QStringLiteral("QRDBText3")};
    D QRDBText4{&QRSubDetail1, QStringLiteral("QRDBText4")};
    D QRDBText5{&QRSubDetail1, QStringLiteral("QRDBText5")};
    D QRDBText6{&QRSubDetail1, QStringLiteral("QRDBText6")};
    D QRDBText7{&QRSubDetail1, QStringLiteral("QRDBText7")};
    D QRDBText8{&QRSubDetail1, QStringLiteral("QRDBText8")};
    L QRLabel27{&QRSubDetail1, QStringLiteral("QRLabel27")};
    D QRDBText9{&QRSubDetail1, QStringLiteral("QRDBText9")};
    D QRDBText10{&QRSubDetail1, QStringLiteral("QRDBText10")};

    B GroupHeaderBand1{&QuickRep1, QStringLiteral("GroupHeaderBand1"), T::GroupHeader};
    L QRLabel40{&GroupHeaderBand1, QStringLiteral("QRLabel40")};

    B QRSubDetail2{&QuickRep1, QStringLiteral("QRSubDetail2"), T::SubDetail};
    D QRDBText11{&QRSubDetail2, QStringLiteral("QRDBText11")};
    D QRDBText12{&QRSubDetail2, QStringLiteral("QRDBText12")};
    D QRDBText13{&QRSubDetail2, QStringLiteral("QRDBText13")};
    D QRDBText14{&QRSubDetail2, QStringLiteral("QRDBText14")};
    D QRDBText15{&QRSubDetail2, QStringLiteral("QRDBText15")};
    D QRDBText16{&QRSubDetail2, QStringLiteral("QRDBText16")};
    D QRDBText17{&QRSubDetail2, QStringLiteral("QRDBText17")};
    D QRDBText18{&QRSubDetail2, QStringLiteral("QRDBText18")};
    L QRLabel9{&QRSubDetail2, QStringLiteral("QRLabel9")};
    D QRDBText20{&QRSubDetail2, QStringLiteral("QRDBText20")};
    D QRDBText21{&QRSubDetail2, QStringLiteral("QRDBText21")};

    B GroupHeaderBand2{&QuickRep1, QStringLiteral("GroupHeaderBand2"), T::GroupHeader};
    L QRLabel41{&GroupHeaderBand2, QStringLiteral("QRLabel41")};
    L QRLabel42{&GroupHeaderBand2, QStringLiteral("QRLabel42")};
    L QRLabel43{&GroupHeaderBand2, QStringLiteral("QRLabel43")};
    L QRLabel44{&GroupHeaderBand2, QStringLiteral("QRLabel44")};
    L QRLabel45{&GroupHeaderBand2, QStringLiteral("QRLabel45")};
    L QRLabel46{&GroupHeaderBand2, QStringLiteral("QRLabel46")};
    L QRLabel47{&GroupHeaderBand2, QStringLiteral("QRLabel47")};
    L QRLabel62{&GroupHeaderBand2, QStringLiteral("QRLabel62")};

    B QRSubDetail3{&QuickRep1, QStringLiteral("QRSubDetail3"), T::SubDetail};
    L QRLabel3{&QRSubDetail3, QStringLiteral("QRLabel3")};
    D QRDBText28{&QRSubDetail3, QStringLiteral("QRDBText28")};
    L QRLabel28{&QRSubDetail3, QStringLiteral("QRLabel28")};
    L QRLabel6{&QRSubDetail3, QStringLiteral("QRLabel6")};
    L QRLabel7{&QRSubDetail3, QStringLiteral("QRLabel7")};

    // Under the difference row, when more than one rate is concerned: the difference of each rate.
    B QRSubDetailStawki{&QuickRep1, QStringLiteral("QRSubDetailStawki"), T::SubDetail};
    L QRLabelWTym{&QRSubDetailStawki, QStringLiteral("QRLabelWTym")};
    D QRDBTextNettoStawki{&QRSubDetailStawki, QStringLiteral("QRDBTextNettoStawki")};
    D QRDBTextStawka{&QRSubDetailStawki, QStringLiteral("QRDBTextStawka")};
    D QRDBTextSymbolStawki{&QRSubDetailStawki, QStringLiteral("QRDBTextSymbolStawki")};
    D QRDBTextVatStawki{&QRSubDetailStawki, QStringLiteral("QRDBTextVatStawki")};
    D QRDBTextBruttoStawki{&QRSubDetailStawki, QStringLiteral("QRDBTextBruttoStawki")};

    B GroupFooterBand1{&QuickRep1, QStringLiteral("GroupFooterBand1"), T::GroupFooter};
    L QRLabel48{&GroupFooterBand1, QStringLiteral("QRLabel48")};
    L qrlblDoZaplatyBylo{&GroupFooterBand1, QStringLiteral("qrlblDoZaplatyBylo")};
    L QRLabel49{&GroupFooterBand1, QStringLiteral("QRLabel49")};
    L qrlblDoZaplatyJest{&GroupFooterBand1, QStringLiteral("qrlblDoZaplatyJest")};
    L QRLabel57{&GroupFooterBand1, QStringLiteral("QRLabel57")};
    L QRLabel_slownie{&GroupFooterBand1, QStringLiteral("QRLabel_slownie")};
    L QRLabel58{&GroupFooterBand1, QStringLiteral("QRLabel58")};
    L QRLabel59{&GroupFooterBand1, QStringLiteral("QRLabel59")};
    // A correction of a document not in złoty: the rate of that document and the VAT difference at it.
    L aktualnyKurs{&GroupFooterBand1, QStringLiteral("aktualnyKurs")};
    L QRLabelKursu{&GroupFooterBand1, QStringLiteral("QRLabelKursu")};
    L QRLabel66{&GroupFooterBand1, QStringLiteral("QRLabel66")};
    L VATzKursem{&GroupFooterBand1, QStringLiteral("VATzKursem")};

    B qrchldbndPodpisy{&QuickRep1, QStringLiteral("qrchldbndPodpisy"), T::Child};
    L QRLabel51{&qrchldbndPodpisy, QStringLiteral("QRLabel51")};
    L QRLabel50{&qrchldbndPodpisy, QStringLiteral("QRLabel50")};
    L QRLabel52{&qrchldbndPodpisy, QStringLiteral("QRLabel52")};
    L QRLabel54{&qrchldbndPodpisy, QStringLiteral("QRLabel54")};
    L QRLabel53{&qrchldbndPodpisy, QStringLiteral("QRLabel53")};
    L QRLabel60{&qrchldbndPodpisy, QStringLiteral("QRLabel60")};

    B PageFooterBand1{&QuickRep1, QStringLiteral("PageFooterBand1"), T::PageFooter};
    L label_infoMerivane{&PageFooterBand1, QStringLiteral("label_infoMerivane")};
    L QRLabel96{&PageFooterBand1, QStringLiteral("QRLabel96")};

    // The fill from a corrective invoice (its header and its lines after correction) with the document
    // state given last to the other Wczytaj. The corrected document, the "before" lines (the previous
    // correction's, else the corrected document's) and the amount that was to pay are read from the
    // stored rows by number. False, nothing filled, when the corrected document is not stored.
    bool Wczytaj(const Dokument& korekta, const UstawieniaWydruku& ust, TForm_Engine_FireBird& engine);
    void Wczytaj(const StanDokumentu& stan, const UstawieniaWydruku& ust,
                 TForm_Engine_FireBird& engine) override;
    const UstawieniaWydruku& Ustawienia() const { return m_ust; }
    void ObliczDPI() override;
    bool UstawNaglowkiKolumn();
    // One print job per copy: the copy caption and the job's title; doPdf writes all of them into one
    // PDF file the user names.
    void Drukuj(const QList<std::pair<QString, QString>>& wydruki, bool doPdf);
    using TRamkaWydruku::Drukuj;

    // The amount in words of the amount to pay after correction.
    static QString Slownie(const QString& waluta, double suma);

private:
    void Uklad();
    wydruk::BlokTytulu Tytul();
    void Strony(TForm_Engine_FireBird& e, const StanDokumentu& s);
    void Logo(TForm_Engine_FireBird& e, bool logo, bool bezPieczeci);

    k7::db::DataSet* m_przed = nullptr;
    // LP NAZWA PKWIU ILOSC JM NETTO_JEDN NETTO VAT KWOTAVAT BRUTTO: the lines after correction.
    k7::report::MemoryRows m_po{{QStringLiteral("LP"), QStringLiteral("NAZWA"), QStringLiteral("PKWIU"),
                                 QStringLiteral("ILOSC"), QStringLiteral("JM"), QStringLiteral("NETTO_JEDN"),
                                 QStringLiteral("NETTO"), QStringLiteral("VAT"), QStringLiteral("KWOTAVAT"),
                                 QStringLiteral("BRUTTO")}};
    // VAT SYMBOL NETTO KWOTAVAT BRUTTO: each rate's difference.
    k7::report::MemoryRows m_roznice{{QStringLiteral("VAT"), QStringLiteral("SYMBOL"),
                                      QStringLiteral("NETTO"), QStringLiteral("KWOTAVAT"),
                                      QStringLiteral("BRUTTO")}};
    StanDokumentu m_stan;
    UstawieniaWydruku m_ust;
    bool m_poKorekcie = false; // the lines after the correction have begun in this generation
};
