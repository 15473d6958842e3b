#pragma once

// What one room offers the others. Each room fills its own pointer when the frame builds it and reads the
// others' through here, never through another room's widgets; rooms stay siblings that link only shell
// and the layers below. A pointer is null until its room is built (a test may build only some rooms).

class IEdytorDokumentu;
class IListyDokumentow;
class IKartoteki;
class IRejestry;
class IUstawieniaProgramu;
class IKorekty;
class IDokumentyDodatkowe;

struct UslugiOkna
{
    IEdytorDokumentu* edytor = nullptr;        // "Wystaw": open, start and fill a document
    IListyDokumentow* listy = nullptr;         // "Faktury": refresh and position the document lists
    IKartoteki* kartoteki = nullptr;           // "Sprzedawcy", "Kontrahenci", "Towary"
    IRejestry* rejestry = nullptr;             // "PKPiR": registers and the book
    IUstawieniaProgramu* ustawienia = nullptr; // "Administracja": the options the other rooms read
    IKorekty* korekty = nullptr;               // corrective invoices and notes
    IDokumentyDodatkowe* dokumenty = nullptr;  // cash receipts, goods issues, demands, envelopes, notes
};
