#pragma once

// What other rooms ask of the supplementary documents: the cash receipt, the goods issue, the payment
// demand, the envelopes and the accounting notes.

#include <QString>

class IDokumentyDodatkowe
{
public:
    virtual ~IDokumentyDodatkowe() = default;

    // False, having said so, when the basic list shows no invoice to act on.
    virtual bool FakturaWybrana() = 0;
    // The dialogs of "Kasa / KP", "Spec. towarowa" and "Wezwanie do zapłaty" for the invoice selected in
    // the basic list.
    virtual void Kasa() = 0;
    virtual void Wydanie() = 0;
    virtual void Wezwanie() = 0;
    // The envelope dialog for the first `ile` selected invoices of the basic list.
    virtual void KopertyFaktur(int ile) = 0;
    // "Nowa" and "Archiwum" of the accounting notes.
    virtual void NowaNotaKsiegowa() = 0;
    virtual void ArchiwumNotKsiegowych() = 0;

    // The cash receipt printout of a stored receipt of the invoice the data module's Faktury stands on:
    // its number, "date, place" line and amount as they print, then the preview, or the print to the
    // printer named, or a PDF file the user names when `doPdf`.
    virtual void WczytajKP(const QString& numer, const QString& dataIMiejsce, const QString& kwota) = 0;
    virtual void PodgladKP() = 0;
    virtual void DrukujKP(const QString& drukarka, bool doPdf) = 0;
};
