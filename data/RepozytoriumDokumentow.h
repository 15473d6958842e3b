#pragma once

#include <algorithm>

// Where documents are stored: loads one by family and number, and writes one by a single path of
// statements kept on the connection. Inside a read-committed transaction (the save's) they are the
// connection's native statements, prepared once per connection and then only bound and run in every
// transaction. The write steps run inside the caller's transaction, so a save that has more to decide
// between them (the counter's lock, another workstation's number) still writes everything at once;
// Zapisz runs the whole write in a read-committed transaction of its own.

#include "data/Dokument.h"
#include "data/ZapisWTransakcji.h"
#include "platform/system/Exception.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <QDate>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace k7::db {
class Connection;
}

// The tables of a family.
struct TabeleRodziny
{
    QString naglowki, kolumnaNumeru, pozycje;
    bool wydano = false;   // the lines table has WYDANO
    bool sprzedaz = false; // a sales family: its numbers name no document of another sales family
};
const TabeleRodziny& TabeleDokumentu(Rodzina rodzina);

// What one try of a save learnt under its locks, for its later write steps in the same transaction. The
// command makes one for each try (a new transaction starts from nothing) and hands it to the steps, so that
// the repository keeps nothing between calls. A step given none asks the database again.
struct KontekstZapisu
{
    // The number the sales check (TabelaSprzedazyZNumerem) found named by no stored document: the header's
    // insert need not count again.
    QString bezWskazan;
    // The counts the counter's lock took for this number (the four sales tables, then the documents naming
    // it), for the sales check to take once.
    QString sprawdzony;
    std::optional<std::array<long long, 5>> liczby;
    // The header DopiszNaglowek inserted, and the stored one ZmienNaglowek checked and wrote over.
    std::optional<std::pair<Rodzina, QString>> dopisany, zmieniony;
    // The goods issued under the invoice ZmienNaglowek wrote over (name, quantity): its lines of them
    // stay issued.
    std::vector<std::pair<QString, double>> wydane;
    bool recznaZaplacona = false;       // that invoice was marked (un)paid by hand
    bool korygowanaZablokowana = false; // ZapiszPozycje locked the document a new correction corrects
};

class RepozytoriumDokumentow
{
public:
    explicit RepozytoriumDokumentow(k7::db::Connection& db);
    // Lines written by one statement: several through a server, where each statement is a round trip;
    // one on a local database, where a block only costs its compilation.
    int pozycjiWBloku() const { return m_pozycjiWBloku; }
    void ustawPozycjiWBloku(int n) { m_pozycjiWBloku = std::max(1, n); }
    // The database is reached through a server, which other workstations may share.
    bool przezSerwer() const { return m_przezSerwer; }

    // The stored document of this family and number with its lines in their order; none when there is
    // no such document. Columns the family's table lacks stay at their defaults.
    std::optional<Dokument> Wczytaj(Rodzina rodzina, const QString& numer);

    bool Istnieje(Rodzina rodzina, const QString& numer);
    // The parties of a document by their identifiers: the seller with its numbering (whether its row
    // exists, and its pattern), the customer; each none when there is no such party.
    struct Sprzedawca
    {
        QString ident;
        QVariant idNumeracji;
    };
    struct Strony
    {
        std::optional<Sprzedawca> sprzedawca;
        std::optional<QString> kontrahent;
        bool jestNumeracja = false;
        QString formatNumeracji;
        std::optional<bool> numerZapisany; // asked with a family: a document of it has the number given
    };
    Strony ZnajdzStrony(const QString& sprzedawca, const QString& kontrahent);
    // The same, and in the same statement whether a document of the family has this number (when the
    // seller is found).
    Strony ZnajdzStrony(const QString& sprzedawca, const QString& kontrahent, std::optional<Rodzina> rodzina,
                        const QString& numer);
    // The sales table (FAKTURY, FAKTURY_ZAL, FAKTURY_PROFORMA, FAKTURY_EXPO) other than `pomin` that holds
    // a document numbered `numer`, in that order; empty when none does.
    // Given the save's context, it takes the counts the counter's lock took for this number, and notes a
    // number found named by nothing for the header's insert.
    QString TabelaSprzedazyZNumerem(const QString& numer, const QString& pomin = QString(),
                                    KontekstZapisu* k = nullptr);

    // The numbering row's counters. ZablokujLicznik writes the row to itself, so that the caller's
    // transaction holds its lock until it ends (a concurrent save waits for it, and in a read-committed
    // transaction then goes on with the counter as committed), and gives the counter's value; -1 when
    // there is no such row. Licznik reads it without the lock (-1: no row).
    int ZablokujLicznik(const QVariant& idNumeracji, const QString& kolumna);
    // The same lock taken by raising the counter by one, for a save that will most likely take the next
    // number: the round trip that sets it is then spared. Gives the counter's value before the raise.
    // Given the number the save proposes (a new document of a sales family), the same statement also checks
    // it as TabelaSprzedazyZNumerem does, once the lock is held: that call then takes its answer, given
    // the same context `k` and this number, without a round trip of its own.
    int ZablokujIPodniesLicznik(const QVariant& idNumeracji, const QString& kolumna,
                                const QString& numer = QString(), KontekstZapisu* k = nullptr);
    int Licznik(const QVariant& idNumeracji, const QString& kolumna);
    void UstawLicznik(const QVariant& idNumeracji, const QString& kolumna, int wartosc);
    // The numbering row by its columns' names; empty when there is none.
    QVariantMap WierszNumeracji(const QVariant& idNumeracji);
    // The header row of a family's document by its columns' names; empty when there is none.
    QVariantMap WierszNaglowka(Rodzina rodzina, const QString& numer);
    void PodniesLicznik(const QVariant& idNumeracji, const QString& kolumna);

    // The header row: written over the stored row numbered `zastap` (which then takes the document's
    // number) when there is one, true; false when there is none. DopiszNaglowek inserts a new row and gives
    // the identity it took. Each
    // notes in the save's context `k` what ZapiszPozycje of the same try then need not ask again.
    bool ZmienNaglowek(const Dokument& d, const QString& zastap, KontekstZapisu* k = nullptr);
    std::optional<qint64> DopiszNaglowek(const Dokument& d, KontekstZapisu* k = nullptr);
    // The stored header row of this number takes a new identity (another document was written over the one
    // it held: what was begun from that one was not begun from this); gives it.
    std::optional<qint64> NowaTozsamosc(Rodzina rodzina, const QString& numer);
    // The document's lines replace those stored under its number (a correction's differences per rate
    // with them, see ZapiszKorekte; an advance's rows per rate, see ZapiszPodzialZaliczki); the last write
    // of every save, after the header: an invoice's paid flag then follows what is due on it.
    void ZapiszPozycje(const Dokument& d, KontekstZapisu* k = nullptr);
    // A correction's place in the made order (given at its first save, kept after) and its differences
    // per rate, which replace those stored under its number.
    void ZapiszKorekte(const Dokument& d, KontekstZapisu* k = nullptr);
    // The document's rate table (data/TabelaStawek, from its lines, basis and rate of exchange) replaces the
    // rows stored under its family and number (STAWKI_DOKUMENTU), which the registers and the book add up.
    void ZapiszStawkiDokumentu(const Dokument& d);
    void UsunPozycje(Rodzina rodzina, const QString& numer);
    // The rate table stored under a family's number (a document moved to another number leaves it).
    void UsunStawkiDokumentu(Rodzina rodzina, const QString& numer);
    // Stock of each line's goods (its own, else the goods of its name) changes by znak × its quantity.
    // Gives each goods changed with its stock as the update left it (another workstation's changes
    // committed before included), read by the update itself. Inside a transaction only.
    QHash<QString, double> ZmienMagazyn(const std::vector<PozycjaDokumentu>& pozycje, int znak);

    // What a save inside the caller's transaction is going to write: its statements are prepared at once
    // (kept for the connection in a read-committed transaction, else until the transaction ends), so
    // that the writes after the counter's lock only run.
    struct PlanZapisu
    {
        Rodzina rodzina = Rodzina::Faktura;
        QString licznik;      // the counter locked; empty: none
        bool podnies = false; // locked by its raise (ZablokujIPodniesLicznik, with the number's check
                              // for a new document of a sales family)
        bool nowy = true;     // a number new to the family: checked against the other sales families
        bool zmiana = false;  // a stored header row is written over (else a new one is inserted)
        bool magazyn = false; // the stock of the goods changes
        int pozycje = 0;      // the document's lines
        int stawki = -1;      // its rates; -1: not known
        int towary = 0;       // the goods whose stock changes
    };
    void PrzygotujZapis(const PlanZapisu& plan);

    // The whole document in one transaction: over the stored row of its number when there is one, else a
    // new row, for which the numbering's counter `licznik` (when given) rises; then its lines.
    void Zapisz(const Dokument& d, const QVariant& idNumeracji = QVariant(),
                const QString& licznik = QString());

private:
    // The counter set to `wartosc` (null: to itself) under the row's lock; its value then, -1: no row.
    int UstawLicznikNa(const QVariant& idNumeracji, const QString& kolumna, const QVariant& wartosc);

    k7::db::Connection& m_db;
    bool m_przezSerwer = false;
    int m_pozycjiWBloku = 1;
};
