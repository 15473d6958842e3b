#pragma once

// What a pass over the stored documents (the upgrade's steps, the import's renewal of its chains) changed
// of the figures a business files or acts on: each document's register figures (net and VAT in PLN, in
// all and per rate), the book's income, what is still due and the paid flag. Read through the views the
// lists and printouts read, once before the pass and once after it, and compared to the grosz; the user is
// told once, in one box, with the list in a file beside the database.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace k7::db {
class Connection;
}

// The filed figures of every stored document at one moment.
struct ZapisaneKwoty
{
    struct Kwota
    {
        QString numer;
        QDate data;
        QString wielkosc; // what the figure is, in Polish ("rejestr sprzedaży: VAT")
        double wartosc = 0;
        bool znacznik = false; // a yes/no figure (the paid flag: 1 paid, 0 not)
    };
    // By source (a view), figure and number.
    QHash<QString, Kwota> kwoty;
    // The sources that could be read; a figure of another one is not compared.
    QSet<QString> zrodla;
};

struct ZmianaKwoty
{
    QString numer;
    QDate data;
    QString wielkosc;
    double przed = 0, po = 0;
    bool znacznik = false;
};

// One statement per view; a view that does not exist (a very old version's database) or cannot be read
// leaves its figures out. `naglowki`: each sales document's header figures too (net, VAT, gross in its
// currency), which the import reads as the old data stated them, before the renewal, when a correction has
// no rows the register could state yet.
// `postep`, when given, is called after each statement and now and then while its rows are taken in (a long
// pass keeps its progress bar moving).
ZapisaneKwoty OdczytajZapisaneKwoty(k7::db::Connection& db, bool naglowki = false,
                                    const std::function<void()>& postep = {});

// The figures that differ by a grosz or more (the flag: at all), in date and number order. A figure read
// before but gone after counts as 0,00 after; one that could not be read before is not compared.
std::vector<ZmianaKwoty> PorownajZapisaneKwoty(const ZapisaneKwoty& przed, const ZapisaneKwoty& po);

// PorownajZapisaneKwoty(przed, OdczytajZapisaneKwoty(db, naglowki, postep)), reading only the figures that
// some document stated in `przed` (no other one can be compared) and keeping none of them: a pass that
// renews every document reads its "after" in a fraction of the time.
std::vector<ZmianaKwoty> PorownajZBaza(k7::db::Connection& db, const ZapisaneKwoty& przed,
                                       bool naglowki = false, const std::function<void()>& postep = {});

// When anything changed: writes the list (number, date, figure, before, after) to
// "<folder of the database>/<przedrostek>-yyyyMMdd-HHmmss.txt" and shows one box naming how many documents
// and the file. `co` names the pass in the box ("Aktualizacja bazy danych", "Import danych"). The time in
// the name is now, or `chwila` when given: a pass that names its report by its own start writes one file
// however many starts it takes (the same name is written again, not a second file). Gives the file's
// path; empty when nothing changed (no box, no file).
QString ZglosZmianyKwot(const std::vector<ZmianaKwoty>& zmiany, const QString& plikBazy,
                        const QString& przedrostek, const QString& co, const QDateTime& chwila = {});

// What a file of figures was read for: the database (as the connection names it, and the engine's moment
// of its creation, which a copy of the file keeps), the version it stood at, the version the pass was to
// reach, when it was read, and for a local file which file it was read from and which copy the pass put
// in place (TozsamoscPliku; empty when none).
struct MetrykaKwot
{
    QString baza;
    QDateTime utworzona;
    int wersja = 0;
    int docelowa = 0;
    QDateTime odczytane;
    QString plik, kopia;
};

// The engine's moment of creation of the database db is open on.
QDateTime UtworzenieBazy(k7::db::Connection& db);

// The figures read before a pass, kept beside the database (a server's database: in the program's folder)
// until the pass reaches its end and has told what changed.
QString PlikKwotPrzed(const QString& plikBazy);
bool ZapiszKwoty(const ZapisaneKwoty& kwoty, const MetrykaKwot& metryka, const QString& plik);
// nullopt when there is no such file, it cannot be read, or it is of an older format.
std::optional<MetrykaKwot> CzytajMetrykeKwot(const QString& plik);
std::optional<ZapisaneKwoty> CzytajKwoty(const QString& plik);
// Moves a file of figures that belongs to no pass of this database out of the way, under a name nothing
// reads (kept for whoever wants to look); gives the new name, empty when it could not be moved (it is then
// removed).
QString OdlozKwoty(const QString& plik);
