#pragma once

// What other rooms and the frame ask of the document editor on the "Wystaw" tab. The editor's room sets
// the implementation (over TTabWystaw) into UslugiOkna when it builds its tab; no other room reaches the
// tab's controls.

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class IStanEdytora;
struct Dokument;
enum class Rodzina;
class QComboBox;
struct StanDokumentu;

namespace k7::db {
class DataSet;
} // namespace k7::db

// The header of the document in the editor, as a separate editor that starts from it reads it.
struct NaglowekEdytora
{
    QString numer;             // ED_NrFaktury
    QString sprzedawca;        // CB_Sprzedawcy: IDENT
    QString kontrahent;        // CB_Kontrahenci: IDENT
    QString grupaKontrahentow; // CB_Grupy_K
    QDate dataWystawienia;     // DateTimePicker1
    QDate terminZaplaty;       // DateTimePicker2
    QString miejsce;           // ED_MiejscWyst
    QString formaPlatnosci;    // CB_FormaPl
    QString terminPlatnosci;   // CB_TerminPl
    QString waluta;            // CB_Waluta
    QString brutto;            // ED_Brutto
    // The stored document the editor holds under `numer` (loaded, or stored by its last save): its family's
    // header table and its identity; empty when it holds none.
    QString tabelaZapisanego;
    std::optional<qint64> tozsamoscZapisanego;
};

// The editor's working values of its document, as a printout of it reads them.
struct WartosciDokumentu
{
    int przelicznik = 1; // the currency's unit
    double suma_netto = 0, suma_vat = 0, suma_brutto = 0;
    int rabat = 0;                     // the document's discount in percent
    bool flaga_wydruku = false;        // a stored document taken from the lists
    bool rozliczenie_zaliczek = false; // the advance is the final settlement of its chain
    double do_zaplaty = 0;             // the amount paid
    double kwota_funduszu = 0;         // the fund levy of a "VAT RR fundusz"
    QString poprzedniaZaliczka;        // the previous advance invoice of the chain
};

class IEdytorDokumentu
{
public:
    virtual ~IEdytorDokumentu() = default;
    // A new, empty document (btnNowaClick), after the question about unsaved work that "Nowa" asks;
    // false when the user kept the document in the editor.
    virtual bool NowyDokument() = 0;
    // Puts the seller / contractor with this IDENT into the document, as choosing it in its box does.
    virtual void ZastosujSprzedawce(const QString& ident) = 0;
    virtual void ZastosujKontrahenta(const QString& ident) = 0;
    // The same for a contractor that is first looked up in the box's list (the "Kontrahenci" tab's load).
    virtual void WybierzKontrahenta(const QString& ident) = 0;
    // Adds one working line for the goods with this IDENT (btnDodajTowarClick).
    virtual void DodajTowar(const QString& ident) = 0;
    // Confirms the working line and recomputes the totals (btnPotwierdzPozClick).
    virtual void PotwierdzPozycje() = 0;
    // The order number and the "liczone od netto" switch of the document, as an import sets them.
    virtual void UstawZamowienie(const QString& zamowienie) = 0;
    virtual void UstawLiczOdNetto(bool odNetto) = 0;
    // The text-file invoice import button of the tab runs this (the reference room's import).
    virtual void PolaczImportTekstowy(std::function<void()> import) = 0;
    // The date line of the loaded exchange rates as the tab shows it ("Dane z dnia: ...").
    virtual QString DataKursow() const = 0;
    // Re-reads waluty.ini into the currency list (WczytajWaluty), without repeating the start's box.
    virtual void WczytajWaluty() = 0;

    // The editor state that the data module's line arithmetic reads (lives as long as the window).
    virtual IStanEdytora* StanEdytora() = 0;
    // The lines grid shows these working lines (null: none, before they are closed).
    virtual void PokazPozycje(k7::db::DataSet* pozycje) = 0;
    // The column layout of the lines grid, read from and written to Columns/MainPozycje.col, and the
    // grid menu's column switches set from it.
    virtual void WczytajKolumny() = 0;
    virtual void ZapiszKolumny() = 0;
    virtual void UstawMenuKolumn() = 0;
    // Lays out again the controls that depend on the window's type size (after building or scaling).
    virtual void UlozKontrolki() = 0;
    // Sets the type of the controls that the window's scaling shrinks, and their widths, for this scale.
    virtual void Skaluj(float skala) = 0;
    // The connection is gone: the number and the party and goods lists are emptied.
    virtual void PoRozlaczeniu() = 0;

    // The document as the print dispatcher reads it: its kind as shown ("faktura VAT"), the IDENTs of its
    // seller and contractor, whether the editor is cleared after a print; the contractor box takes the
    // focus (when it can) to have a missing contractor chosen.
    virtual QString Rodzaj() const = 0;
    virtual QString Sprzedawca() const = 0;
    virtual QString Kontrahent() const = 0;
    virtual bool CzyscPoWydruku() const = 0;
    virtual void WskazKontrahenta() = 0;
    virtual NaglowekEdytora Naglowek() const = 0;
    // Shows this number as the document's number (a proposal after the stored counter changed).
    virtual void UstawNumer(const QString& numer) = 0;
    // The document as the editor shows it now counts as saved: no question before it is dropped.
    virtual void ZapamietajDokument() = 0;
    // Chooses the contractors' group whose contractors the lists are filled with, without refilling the
    // editor's own list.
    virtual void UstawGrupeKontrahentow(const QString& grupa) = 0;
    // Fills the document's part of the printouts' state (StanDokumentu) from the editor's controls.
    virtual void OpiszDokument(StanDokumentu& stan) const = 0;
    // The document the editor shows, as the value the printouts print (its number and parties as typed).
    virtual Dokument DokumentDoWydruku() = 0;

    // Opens the stored document of this family and number (the row its list shows) in the editor: as
    // itself, saved back under its number, or as a copy with today's dates and the next number of its
    // kind, saved as a new document; the "Wystaw" tab is shown when pokaz. A family the editor does not
    // hold (none, a corrective invoice, which its own editor opens) or an empty number loads nothing; the
    // editor then only settles as after any load. A load that replaces the document first asks about
    // unsaved work as "Nowa" does; false when the user kept the document in the editor (nothing loaded).
    virtual bool OtworzDokument(std::optional<Rodzina> rodzina, const QString& numer, bool kopia,
                                bool pokaz) = 0;
    // The basic invoice with this number, its header as the invoice search found it (the data module's
    // Query1) or as stored; asks first and answers as OtworzDokument does.
    virtual bool OtworzFakture(const QString& numer, bool zWynikuSzukania) = 0;
    // Saves the document in the editor as this kind (its index in the kind list, never a pro forma);
    // the number it was saved under.
    virtual QString ZapiszJakoRodzaj(int rodzaj) = 0;
    // Hands the document in the editor to the export invoice editor; the number that editor shows when
    // it closes.
    virtual QString PrzekazDoFakturyEksportowej() = 0;

    // The working values of the document in the editor.
    virtual WartosciDokumentu Wartosci() const = 0;
    // Whether the editor holds a stored document taken from the lists (a list print sets it around its
    // load and gives the earlier state back).
    virtual void UstawDokumentZListy(bool zListy) = 0;
    // The seller a new document starts with (the settings file's Id_sprzed).
    virtual QString DomyslnySprzedawca() const = 0;
    virtual void UstawDomyslnegoSprzedawce(const QString& ident) = 0;
    // The next print of a correction or of a list's document goes to PDF: set by the PDF buttons, read
    // and cleared by the print.
    virtual bool WydrukDoPdf() const = 0;
    virtual void UstawWydrukDoPdf(bool pdf) = 0;

    // Fills a list with the sellers, contractors (of the chosen group), goods (of the chosen group) or
    // groups, as the editor's own lists are filled; null fills the editor's own list.
    virtual void WczytajSprzedawcow(QComboBox* lista = nullptr) = 0;
    virtual void WczytajKontrahentow(QComboBox* lista = nullptr) = 0;
    virtual void WczytajTowary(QComboBox* lista = nullptr) = 0;
    virtual void WczytajGrupyKontrahentow(QComboBox* lista = nullptr) = 0;
    virtual void WczytajGrupyTowarow(QComboBox* lista = nullptr) = 0;
    // Fills a list with the KPiR events.
    virtual void WczytajZdarzenia(QComboBox* lista = nullptr) = 0;
};
