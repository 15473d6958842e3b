#pragma once

// The room of the corrections: it owns no tab, only the corrective invoice editor, the corrective note
// editor and their printouts. Each is made on first use and freed with the window (before its data
// module, to which the editors are bound); the other rooms reach them through IKorekty.

#include "shell/IKorekty.h"
#include "shell/Pokoj.h"

#include <memory>

class TForm_Faktury_Koryg;
class TForm_Nota;
class TQR_Faktura_Koryg;
class TQR_Nota;

class PokojKorekt : public TPokoj, public IKorekty
{
public:
    PokojKorekt();
    ~PokojKorekt() override;

    void Buduj(TForm_MainFaktury& okno) override;
    void Zwolnij(TForm_MainFaktury& okno) override;

    void NowaKorekta(const QString& numerFaktury, bool zaliczkowa) override;
    void OtworzZapisanaKorekte() override;
    void DrukujZapisanaKorekte(const QString& numer, bool wydruk) override;
    void NowaNota(const QString& numerFaktury) override;
    void PodgladNoty() override;
    void DrukujNote(const QString& drukarka, bool doPdf) override;

    // The room's forms, made on first use.
    TForm_Faktury_Koryg& FormaKorekty();
    TQR_Faktura_Koryg& WydrukKorekty();
    TForm_Nota& FormaNoty();
    TQR_Nota& WydrukNoty();
    // The same, null while not made yet.
    TForm_Faktury_Koryg* Korekta() const { return m_korekta.get(); }
    TQR_Faktura_Koryg* WydrukKorektyJesliJest() const { return m_wydrukKorekty.get(); }
    TForm_Nota* Nota() const { return m_nota.get(); }
    TQR_Nota* WydrukNotyJesliJest() const { return m_wydrukNoty.get(); }

private:
    TForm_MainFaktury* m_okno = nullptr;
    // Declared so that the editors go before the printouts they fill.
    std::unique_ptr<TQR_Faktura_Koryg> m_wydrukKorekty;
    std::unique_ptr<TQR_Nota> m_wydrukNoty;
    std::unique_ptr<TForm_Faktury_Koryg> m_korekta;
    std::unique_ptr<TForm_Nota> m_nota;
};

std::unique_ptr<TPokoj> UtworzPokojKorekt();
