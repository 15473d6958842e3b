#pragma once

// Arithmetic of one working line of the document being edited (table POZYCJE of the scratch
// database): default quantity, stock check, and net, VAT and gross amounts with unit prices computed
// from the side the user typed, each step rounded to the editor's precision.

#include <QString>

#include <functional>
#include <optional>

class IStanEdytora;

// The columns of a POZYCJE row that the arithmetic reads and writes; nullopt is an empty (NULL) value.
struct WierszPozycji
{
    int LP = 0;
    QString NAZWA;
    std::optional<double> ILOSC;
    QString VAT;
    std::optional<double> NETTO_JEDN;
    std::optional<double> NETTO;
    std::optional<double> KWOTAVAT;
    std::optional<double> BRUTTO;
    std::optional<double> BRUTTO_JEDN;
    QString SYMBOL;
    QString ID_TOWARU; // goods of the line; empty for a line typed freely or read from a stored document
};

// Finds goods whose column `pole` ("IDENT" or "NAZWA") equals `wartosc` exactly and gives their
// stock (MAGAZYN); nullopt when there are none.
using SzukajTowaru = std::function<std::optional<double>(const QString& pole, const QString& wartosc)>;

// True for the VAT codes that carry no tax: the empty code, "zw.", "nd." and "np.".
bool VatBezStawki(const QString& vat);

// Completes the row in place. The stock boxes ("Uwaga") go through the message service. Throws when
// the goods look-up fails; the row is then left as it was given.
void PrzeliczPozycje(WierszPozycji& wiersz, const IStanEdytora& stan, const SzukajTowaru& szukaj);
