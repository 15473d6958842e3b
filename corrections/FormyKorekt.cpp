/*
 * Fills the global form pointers in a fixed order and later deletes the forms in reverse, starting
 * with the note editor.
 */
#include "corrections/FormyKorekt.h"

#include "corrections/Form_Faktury_Koryg.h"
#include "corrections/Form_Nota.h"
#include "corrections/QR_Faktura_Koryg.h"
#include "corrections/QR_Nota.h"

namespace {

template <typename T> void zwolnij(T*& forma)
{
    delete forma;
    // Deleting null does nothing, so a repeated release is a no-op.
    forma = nullptr;
}

} // namespace

void UtworzFormyKorekt(const UstawieniaWydruku& ustawienia, const std::function<void()>& krok)
{
    Form_Faktury_Koryg = new TForm_Faktury_Koryg();
    krok();
    QR_Faktura_Koryg = new TQR_Faktura_Koryg(ustawienia);
    krok();
    QR_Nota = new TQR_Nota();
    krok();
}

void ZwolnijFormyKorekt()
{
    // Goes before QR_Nota because a note editor can hold a plain pointer to its printout.
    zwolnij(Form_Nota);
    zwolnij(QR_Nota);
    zwolnij(QR_Faktura_Koryg);
    zwolnij(Form_Faktury_Koryg);
}
