#pragma once

// Every section and key of the settings file: its form, its default and the control or global of the main
// window that it drives. The main window's load at creation and its writes at close go through this
// table, so a key's form and default live in one place.

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class TForm_MainFaktury;

struct KluczUstawien
{
    enum class Forma { Bool, Integer, Date, Text };

    QString sekcja; // as the accesses write it ("Admin" and "ADMIN" are one section)
    QString klucz;
    Forma forma = Forma::Text;
    // Default of a missing or unreadable value (some are computed: the program folder, today).
    std::function<QVariant()> domyslna;
    // The value to write at close, from the control or global; empty for keys the main window does not write.
    std::function<QVariant(const TForm_MainFaktury&)> wartosc;
    // Applies a loaded value to the control or global; empty for keys the main window does not load.
    std::function<void(TForm_MainFaktury&, const QVariant&)> ustaw;
    QString opis; // the control or global, for readers of the table
};

// The whole table, in the order of the settings file's description.
const std::vector<KluczUstawien>& KluczeUstawien();

// The entry of a key (section and key matched without regard to case); nullptr when unknown.
const KluczUstawien* ZnajdzKlucz(const QString& sekcja, const QString& klucz);

// The keys that the main window writes at close, in the order it writes them.
const std::vector<const KluczUstawien*>& KolejnoscZapisu();
