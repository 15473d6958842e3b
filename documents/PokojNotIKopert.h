#pragma once

// The room of the accounting notes and envelopes: it owns no tab, only the toolbar's envelope button.

#include "shell/Pokoj.h"

#include <memory>

class PokojNotIKopert : public TPokoj
{
public:
    void Buduj(TForm_MainFaktury& okno) override {}
    void Polacz(TForm_MainFaktury& okno) override;
};

std::unique_ptr<TPokoj> UtworzPokojNotIKopert();
