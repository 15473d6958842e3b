#pragma once

// The room of the supplementary documents: cash receipts, goods issues, payment demands, envelopes and
// accounting notes. It owns no tab: the toolbar's envelope button is its own, the register's buttons ask
// it through IDokumentyDodatkowe. The cash receipt printout is made on first use and freed with the window.

#include "shell/IDokumentyDodatkowe.h"
#include "shell/Pokoj.h"

#include <memory>

class TQR_KP;

class PokojNotIKopert : public TPokoj, public IDokumentyDodatkowe
{
public:
    PokojNotIKopert();
    ~PokojNotIKopert() override;

    void Buduj(TForm_MainFaktury& okno) override;
    void Polacz(TForm_MainFaktury& okno) override;
    void Zwolnij(TForm_MainFaktury& okno) override;

    bool FakturaWybrana() override;
    void Kasa() override;
    void Wydanie() override;
    void Wezwanie() override;
    void KopertyFaktur(int ile) override;
    void NowaNotaKsiegowa() override;
    void ArchiwumNotKsiegowych() override;
    void WczytajKP(const QString& numer, const QString& dataIMiejsce, const QString& kwota) override;
    void PodgladKP() override;
    void DrukujKP(const QString& drukarka, bool doPdf) override;

    // The toolbar's "Drukuj koperty": one envelope for the document being edited.
    void Koperta();

    // The cash receipt printout, made on first use; null while not made yet.
    TQR_KP& WydrukKP();
    TQR_KP* WydrukKPJesliJest() const { return m_kp.get(); }

private:
    TForm_MainFaktury* m_okno = nullptr;
    std::unique_ptr<TQR_KP> m_kp;
};

std::unique_ptr<TPokoj> UtworzPokojNotIKopert();
