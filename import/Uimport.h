#pragma once

// The import engine: copying old Paradox tables into the Firebird database, clearing the target,
// the numbering repairs and the invoice line checks. Nothing here shows a box: every step writes
// its progress into the report.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

namespace k7::db {
class Connection;
}
namespace k7::paradox {
class Table;
}

// The report of one run: lines in order, passed on as they come to whoever shows them.
class TRaportImportu
{
public:
    void Dodaj(const QString& linia);
    // A caught failure: the line "\tBłąd: " and what a box would say of it in Polish; its class and its own
    // (the engine's) text go to the log.
    void Blad(const std::exception& e);
    // A line for the log only: the failures' classes and texts, which the report on screen leaves out.
    void Zaloguj(const QString& linia) { m_dziennik << linia; }
    const QStringList& Linie() const { return m_linie; }
    const QStringList& Dziennik() const { return m_dziennik; }
    void Wyczysc()
    {
        m_linie.clear();
        m_dziennik.clear();
        pominieteDokumenty.clear();
    }

    std::function<void(const QString&)> poDodaniu;
    // The first failure that makes the run fail ("table, RecNo: message"); empty while none.
    QString pierwszyBlad;
    // Something came over with a loss (a memo cut at the record's part, a row left out as a repeat or a bad
    // entry, lines without their document): the run is no plain success.
    bool ostrzezenia = false;
    // Called now and then during a long copy with the share of the current table done (0..1), so
    // that the progress bar moves and the window stays painted.
    std::function<void(double)> postepTabeli;
    // Documents the run leaves out with all their lines, by header table: the old data gives their number to
    // two headers, or two of their lines share a number, so no line of that number can be told to be its own.
    QHash<QString, QSet<QString>> pominieteDokumenty;

private:
    QStringList m_linie;
    QStringList m_dziennik;
};

// An entry of the old-table list: the file name as stored on disk and its tick.
struct TStaraTabela
{
    QString nazwa;
    bool zaznaczona = true;
};
using TListaStarychTabel = QList<TStaraTabela>;

// Index of the entry named like `nazwa`, capitals not distinguished; -1 when none.
int ZnajdzTabele(const TListaStarychTabel& lista, const QString& nazwa);

// The file of `folder` whose name equals `nazwa` without regard to capitals (the old program ran on
// a file system that did not tell them apart); empty when there is none. An exact match wins.
QString PlikBezWzgleduNaWielkosc(const QString& folder, const QString& nazwa);

// "1 rekord", "3 rekordy", "22 rekordów".
QString LiczbaRekordow(int n);

// A table name or column name quoted for SQL (names come from the catalogue, quoted all the same).
QString Nazwa(const QString& identyfikator);

// Empties the eight main tables, then every other table of `tabele` (the target's own tables);
// false when a failure stopped it.
bool KasujDaneFirebird(const QStringList& tabele, k7::db::Connection& db, TRaportImportu& raport);

// The identifier of the default numbering row: "standard" where ID_NUMERACJI holds text, 1 where
// the column is numeric (as in the program's own new database).
QVariant DomyslnyIdNumeracji(k7::db::Connection& db);

// Inserts one default numbering row (after emptying NUMERACJE when asked); false when it failed.
bool WstawDomyslnaNumeracje(k7::db::Connection& db, TRaportImportu& raport, bool kasuj, const QVariant& id);

// Adds a default numbering row for every numbering identifier that the old sellers use and
// NUMERACJE lacks. false when a failure was caught.
bool SprawdzIdNumeracji(const TListaStarychTabel& stare, k7::db::Connection& db, TRaportImportu& raport,
                        const QString& staryFolder);

// Fills the empty columns of every numbering row with defaults. Writes nothing to the report.
void UzupelnijNumeracje(k7::db::Connection& db);

// The lines table and the key column of a document header table (the sales families and purchases).
QString TabelaPozycji(const QString& naglowki);
QString KolumnaKlucza(const QString& naglowki);

// The header table of a document line table ("WYST_POZYCJE" -> "FAKTURY", "POZYCJE_ZAK" -> "ZAKUPOWE");
// empty for any other table.
QString TabelaNaglowkow(const QString& pozycje);

// Deletes each document of `naglowki` that the copy marked to be left out (the report's pominieteDokumenty)
// with all the lines of its number, each listed in the report, which then ends with a warning. false when a
// failure (reported) stopped it: the run then stores nothing.
bool UsunPominieteDokumenty(k7::db::Connection& db, const QString& naglowki, TRaportImportu& raport);

// Reports each invoice of `naglowki` that has no line; true when there is one (or a count failed).
bool SprawdzPozycjeFaktur(k7::db::Connection& db, const QString& naglowki, TRaportImportu& raport);
// Deletes the lines of the header table's line table whose document it does not hold (the header was
// left out as a repeat or a bad entry, or the old data lacked it), each listed in the report, which then
// ends with a warning. false when a failure (reported) stopped it: the run then stores nothing.
bool UsunPozycjeBezNaglowka(k7::db::Connection& db, const QString& naglowki, TRaportImportu& raport);
// Gives each invoice without lines one default line; true when the last event was an added line.
bool UzupelnijPozycjeFaktur(k7::db::Connection& db, const QString& naglowki, TRaportImportu& raport);

// Copies every row of the old table (read from `plikZrodla`) into the target table. true when no
// failure was caught; rejected rows and repeats (a row whose own key, the target's primary key, an earlier
// row took) leave it true, are listed and set the report's warnings. A repeat in a document's header or line
// table marks that document to be left out whole (UsunPominieteDokumenty); elsewhere the first row stays.
bool ImportujTabele(const k7::paradox::Table& zrodlo, const QString& plikZrodla, k7::db::Connection& db,
                    const QString& tabelaDocelowa, TRaportImportu& raport);

// Opens an old table, raising EDatabaseError with the reader's message when it cannot be read.
void OtworzStaraTabele(k7::paradox::Table& tabela, const QString& plik);
