#pragma once

// What other rooms ask of the document lists of the "Faktury" tab.

#include "platform/dataset/DataSet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The filter of the basic invoice list as the user has set it (the invoice summary follows it).
struct FiltrListyFaktur
{
    QDate odKiedy, doKiedy;
    bool niezaplacone = false;
    bool poTerminie = false;
    bool przelew = false;
    bool rodzaj = false;
    QString tekstRodzaju;
    bool sprzedawca = false;
    QString identSprzedawcy;
    bool kontrahent = false;
    QString identKontrahenta;
    bool wgDatySprzedazy = false;
    bool wplatyKP = false;
};

// Buttons of the lists' panel whose work another room does.
enum class PrzyciskListy { Rejestr, Zestawienie, Wykresy };

class IListyDokumentow
{
public:
    virtual ~IListyDokumentow() = default;
    // Reads the shown list again, as "Odśwież dane" does (after a document was saved or deleted).
    virtual void OdswiezListy() = 0;
    // The list shown: 0 basic invoices, 1 pro forma, 2 export, 3 advance, 4 corrective, 5 purchase,
    // 6 notes, 7 cash receipts.
    virtual int PokazanaLista() const = 0;
    // Shows a list without running its change handler (the tab history of "Wstecz" and "Dalej").
    virtual void PokazListeBezZdarzen(int lista) = 0;
    // The day the periods of the basic, receipts and purchase lists end.
    virtual void UstawKoniecOkresow(const QDate& dzien) = 0;
    // "Uwzględniaj faktury korygujące": corrective invoices count in the registers and the book.
    virtual bool UwzgledniajKorekty() const = 0;
    virtual FiltrListyFaktur Filtr() const = 0;
    // The period of the cash-receipts list.
    virtual QDate OkresKPOd() const = 0;
    virtual QDate OkresKPDo() const = 0;
    // The invoices picked in the basic list: how many, their rows, and the numbers of the first `ile`.
    virtual int LiczbaZaznaczonychFaktur() const = 0;
    virtual QList<k7::db::Bookmark> ZaznaczoneFaktury() const = 0;
    virtual QStringList NumeryZaznaczonychFaktur(int ile) const = 0;
    // Runs `obsluga` when the user presses the button; a failure it lets through reaches the error box.
    virtual void NaPrzycisk(PrzyciskListy przycisk, std::function<void()> obsluga) = 0;
};
