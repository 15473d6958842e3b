#pragma once

// One stored document as a plain value: its header, its lines and its totals per VAT rate, with the
// family that says which tables hold it. The editor fills one from its tab before a save, the document
// repository stores and loads it, and the printouts print one, so none of them reads another's widgets.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The families of documents, each with its own header and line tables and its own counter.
enum class Rodzina {
    Faktura,    // FAKTURY / WYST_POZYCJE: every sales kind that is none of the others
    Proforma,   // FAKTURY_PROFORMA / WYST_POZYCJE_PROFORMA
    Zaliczkowa, // FAKTURY_ZAL / WYST_POZYCJE_ZAL
    Zakupowa,   // ZAKUPOWE / POZYCJE_ZAK
    Eksportowa, // FAKTURY_EXPO / WYST_POZYCJE_EXPO
    Korygujaca, // FAKTURY_KORYG / WYST_POZYCJE_KORYG
};

// One line of a document, the columns of its family's line table.
struct PozycjaDokumentu
{
    int lp = 0;
    QString nazwa;
    double ilosc = 0;
    QString vat; // the rate's text as stored: "23", "8", "zw" …
    QString jm;
    double netto = 0, nettoJedn = 0, kwotaVat = 0, brutto = 0;
    QString pkwiu, klasa;
    std::optional<double> rabatpr; // the line's discount in percent; none: stored as null
    int wydano = 0;                // WYDANO, where the family's line table has it
    QString idTowaru;              // the goods the line was added with (not stored; the stock change uses it)
    // Export lines.
    QString kodTaryfy, kraj;
    // Correction lines: the corrected invoice.
    QString nrFaktury;

    bool operator==(const PozycjaDokumentu&) const = default;
};

// The header of a document: every column the save of its family writes.
struct NaglowekDokumentu
{
    QString numer;       // NR_FAKTURY / NR_F_PROFORMA / NR_F_ZAL / NR_F_EXPO / NR_F_KORYG
    int numerFakt = 0;   // NUMERFAKT: the counter part of the number (-1 when the pattern cannot read it)
    int rodzaj = 0;      // RODZAJ: the index of the kind in the editor's list
    QString rodzajTekst; // the kind as shown ("Faktura VAT" …; not stored, the printouts show it)
    QString idSprzedawcy, idKontrahenta;
    double netto = 0, vat = 0, brutto = 0; // NETTO, WARTOSCVAT, BRUTTO
    QDate dataWystawienia, dataPlatnosci, dataSprzedazy;
    QString terminPlatnosci, formaPlatnosci;
    QString zamowienie;
    std::optional<QString> spWysylki; // SP_WYSYLKI; none: null
    int miesiacSprzedazy = 0;         // MIES_SP: 1 when only the month of the sale is printed
    int rabat = 0;                    // RABAT: the document's discount in percent
    int zaplacona = 0;                // ZAPLACONA
    double wplacono = 0, pozostalo = 0;
    QString miejsceWystawienia;
    QString waluta;             // as stored: "zł" for PLN
    std::optional<double> kurs; // KURS; none: null
    int przelicznik = 1;        // PRZELICZNIK: the units of the currency the rate is quoted for (100 HUF)
    QString kursZ;              // KURSZ: the date (text) the rate was taken from
    QString uwagi;
    QString liczOd;    // LICZOD: "netto" or "brutto"
    QString zdarzenie; // ZDARZENIE
    QString kolumna;   // KOL
    QString dodatkowyTekst;
    // Advance invoices.
    QString nrPoprzedniej; // NR_POD: the previous advance of its chain
    int koncowa = 0;       // KONCOWA: 1 for a final settlement
    // Export invoices: the consignee, the weight and the delivery terms as typed, and the total as the export
    // editor shows it (not stored; empty: the printout shows BRUTTO with two decimals).
    QString idOdbiorcy, waga, warunki;
    QString bruttoTekst;
    // Corrective invoices.
    QString nrKorygowanej; // NR_FAKTURY of the corrected invoice
    QString rodzajKorekty, przyczynaKorekty;

    bool operator==(const NaglowekDokumentu&) const = default;
};

// The totals of one VAT rate over a document's lines (data/TabelaStawek works them out), in the document's
// currency and in złoty at its rate of exchange.
struct SumaStawki
{
    QString stawka;
    double netto = 0, vat = 0, brutto = 0;
    double nettoZl = 0, vatZl = 0, bruttoZl = 0;

    bool operator==(const SumaStawki&) const = default;
};

struct Dokument
{
    Rodzina rodzina = Rodzina::Faktura;
    NaglowekDokumentu naglowek;
    std::vector<PozycjaDokumentu> pozycje;
    std::vector<SumaStawki> sumy; // per rate, in the order the rates first appear in the lines
    // A corrective invoice: its differences per rate as it states them (KORYG_STAWKI), in its currency.
    std::vector<SumaStawki> roznice;
    // ID_DOKUMENTU of its stored header (data/TozsamoscDokumentu); none for a document not stored yet.
    std::optional<qint64> tozsamosc;
    // The identity of the stored document it was begun from, read when it was begun: a correction's corrected
    // document, an advance's or final settlement's previous member. Its save refuses when that number now
    // holds another identity. None: not begun from a stored one, nothing is compared.
    std::optional<qint64> tozsamoscPodstawy;

    bool operator==(const Dokument&) const = default;
};
