#pragma once

// What other rooms ask of the corrections: the corrective invoice editor and the corrective note, with
// their printouts.

#include <QString>

class IKorekty
{
public:
    virtual ~IKorekty() = default;

    // Starts a correction of the stored invoice (an advance invoice when `zaliczkowa`) and shows the
    // editor; a start that failed (it has said why) leaves the editor closed.
    virtual void NowaKorekta(const QString& numerFaktury, bool zaliczkowa) = 0;
    // Shows the editor with the corrective invoice the data module's Faktury_koryg stands on (of an
    // invoice, else of an advance invoice); it stays closed when the corrected document is not stored.
    virtual void OtworzZapisanaKorekte() = 0;
    // Previews or prints the corrective invoice stored under `numer` as it is stored, with the copies
    // chosen in the editor; the editor and the correction it holds stay as they are. Nothing when it or
    // its corrected document is not stored.
    virtual void DrukujZapisanaKorekte(const QString& numer, bool wydruk) = 0;

    // Starts a corrective note of the stored invoice and shows its editor, unless the start warned.
    virtual void NowaNota(const QString& numerFaktury) = 0;
    // The note printout of the rows the data module stands on (the note, its invoice, their parties):
    // the preview, or the original and the copy to the printer named, or both into one PDF file the user
    // names when `doPdf`.
    virtual void PodgladNoty() = 0;
    virtual void DrukujNote(const QString& drukarka, bool doPdf) = 0;
};
