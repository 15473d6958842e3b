#pragma once

// What the line arithmetic of the data module reads from the editor of the "Wystaw" tab. The editor's tab
// implements it over its controls and working values; the data module only holds a pointer.

#include <QString>
#include <QStringList>

class IStanEdytora
{
public:
    virtual ~IStanEdytora() = default;

    // Decimals of every rounding of a line (Precyzja, 0..4).
    virtual int Precyzja() const = 0;
    // checkLiczOdNetto ticked: lines are computed from the net side, else from the gross side.
    virtual bool LiczOdNetto() const = 0;
    // checkMagazyn ticked: stock keeping is on.
    virtual bool WersjaMagazynowa() const = 0;
    // flaga_wydruku: a stored document loaded from a list is being edited (no stock check).
    virtual bool FlagaWydruku() const = 0;
    // chbVat ticked: an empty VAT code takes the text of cbVat.
    virtual bool DomyslnyVat() const = 0;
    virtual QString TekstDomyslnegoVat() const = 0;
};
