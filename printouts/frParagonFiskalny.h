#pragma once

// The receipt ("paragon"): one narrow column laid out like a fiscal till's slip, printed on an ordinary
// printer. Created on first use by the print dispatcher and kept for the whole run.

#include "data/Dokument.h"
#include "printouts/RamkaWydruku.h"
#include "printouts/WierszeDokumentu.h"

#include <QDateTime>
#include <functional>

class TForm_Engine_FireBird;

class TfrParagonFiskalny : public TRamkaWydruku
{
public:
    TfrParagonFiskalny();
    ~TfrParagonFiskalny() override;

    using B = k7::report::Band;
    using L = k7::report::Label;
    using T = k7::report::BandType;

    k7::report::Report QuickRep1{QStringLiteral("QuickRep1")};

    B QRBand1{&QuickRep1, QStringLiteral("QRBand1"), T::PageHeader};
    k7::report::Memo qrmDaneFirmy{&QRBand1, QStringLiteral("qrmDaneFirmy")};

    B QRBand2{&QuickRep1, QStringLiteral("QRBand2"), T::GroupHeader};
    L QRLabel1{&QRBand2, QStringLiteral("QRLabel1")};
    L qrlblData{&QRBand2, QStringLiteral("qrlblData")};
    L qrlblNrWydruku{&QRBand2, QStringLiteral("qrlblNrWydruku")};

    B QRSubDetail1{&QuickRep1, QStringLiteral("QRSubDetail1"), T::SubDetail};
    k7::report::DBText Towar{&QRSubDetail1, QStringLiteral("Towar")};
    L qrlblWynik{&QRSubDetail1, QStringLiteral("qrlblWynik")};

    B QRBand3{&QuickRep1, QStringLiteral("QRBand3"), T::Summary};
    L QRLabel2{&QRBand3, QStringLiteral("QRLabel2")};
    L QRLabel3{&QRBand3, QStringLiteral("QRLabel3")};
    L qrlblSpOpA{&QRBand3, QStringLiteral("qrlblSpOpA")};
    L QRLabel4{&QRBand3, QStringLiteral("QRLabel4")};
    L qrlblPtuA{&QRBand3, QStringLiteral("qrlblPtuA")};
    L QRLabel5{&QRBand3, QStringLiteral("QRLabel5")};
    L qrlblSpOpB{&QRBand3, QStringLiteral("qrlblSpOpB")};
    L QRLabel6{&QRBand3, QStringLiteral("QRLabel6")};
    L qrlblPtuB{&QRBand3, QStringLiteral("qrlblPtuB")};
    L QRLabel7{&QRBand3, QStringLiteral("QRLabel7")};
    L qrlblSpOpC{&QRBand3, QStringLiteral("qrlblSpOpC")};
    L QRLabel8{&QRBand3, QStringLiteral("QRLabel8")};
    L qrlblPtuC{&QRBand3, QStringLiteral("qrlblPtuC")};
    L QRLabel9{&QRBand3, QStringLiteral("QRLabel9")};
    L qrlblSpOpD{&QRBand3, QStringLiteral("qrlblSpOpD")};
    L QRLabel10{&QRBand3, QStringLiteral("QRLabel10")};
    L qrlblPtuD{&QRBand3, QStringLiteral("qrlblPtuD")};
    L QRLabel11{&QRBand3, QStringLiteral("QRLabel11")};
    L qrlblSumaPtu{&QRBand3, QStringLiteral("qrlblSumaPtu")};
    L QRLabel12{&QRBand3, QStringLiteral("QRLabel12")};
    L qrlblSuma{&QRBand3, QStringLiteral("qrlblSuma")};
    L QRLabel13{&QRBand3, QStringLiteral("QRLabel13")};
    L QRLabel14{&QRBand3, QStringLiteral("QRLabel14")};
    L QRLabel15{&QRBand3, QStringLiteral("QRLabel15")};
    L QRLabel16{&QRBand3, QStringLiteral("QRLabel16")};
    L qrlblKasjer{&QRBand3, QStringLiteral("qrlblKasjer")};
    L qrlblTime{&QRBand3, QStringLiteral("qrlblTime")};
    L QRLabel17{&QRBand3, QStringLiteral("QRLabel17")};

    // Running sums of the rows printed so far, per VAT letter, and their totals.
    double sprzedaz_op_a = 0, sprzedaz_op_b = 0, sprzedaz_op_c = 0, sprzedaz_op_d = 0;
    double ptu_a = 0, ptu_b = 0, ptu_c = 0, ptu_d = 0;
    double suma_ptu = 0, suma_paragonu = 0;

    // ---- the form's routines
    // The receipt's seller (its row looked up by IDENT), issue date, number, payment form and lines;
    // precyzja: the decimals of the unit prices.
    void WczytajDane(const Dokument& dokument, TForm_Engine_FireBird& engine, int precyzja = 2);
    void QRSubDetail1BeforePrint();
    void QRBand3AfterPrint();

    // Tests: the clock the fill reads (the current time when empty).
    void ustawZegar(std::function<QDateTime()> zegar) { m_zegar = std::move(zegar); }

    // ---- as the dispatcher runs it: no scale, no copy caption, no preparing
    bool DrukujeDokument() const override { return true; }
    void Wczytaj(const Dokument& dokument, const UstawieniaWydruku& ust) override
    {
        WczytajDane(dokument, *m_baza, ust.precyzja);
    }
    bool MaNapisKopii() const override { return false; }
    bool Przygotowywany() const override { return false; }
    QString TytulRaportu() const override;

private:
    void Uklad();
    void Zeruj();
    void PiszSumy();

    // Rows whose rate is in none of the four groups.
    double poza_grupami_sprzedaz = 0, poza_grupami_ptu = 0;
    TForm_Engine_FireBird* m_engine = nullptr;
    Dokument m_dokument;
    WierszeDokumentu m_wiersze;
    int m_precyzja = 2;
    std::function<QDateTime()> m_zegar;
};
