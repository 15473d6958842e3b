#pragma once

// What other rooms ask of the reference tabs ("Sprzedawcy", "Kontrahenci", "Towary").

#include <QString>

#include <functional>

// The alternative headings of the goods columns that invoices print ("PKWiU" and "Miara").
struct NaglowkiKolumnTowarow
{
    bool pkwiu = false;
    QString tekstPKWiU;
    bool miary = false;
    QString tekstMiary;
};

// What the list buttons of the reference tabs print; the registers' room gives it.
struct ZestawieniaKartotek
{
    std::function<void()> kontrahenci; // "Zestawienie" of "Kontrahenci"
    std::function<void()> dluznicy;    // "Zestawienie dłużników"
    std::function<void()> sprzedawcy;  // "Zestawienie" of "Sprzedawcy"
    std::function<void()> towary;      // "Zestawienie" of "Towary"
};

class IKartoteki
{
public:
    virtual ~IKartoteki() = default;
    // The editors of the current seller, contractor and goods row (positioned by the caller).
    virtual void EdytujSprzedawce() = 0;
    virtual void EdytujKontrahenta() = 0;
    virtual void EdytujTowar() = 0;
    // The search dialogs of contractors and goods.
    virtual void SzukajKontrahenta() = 0;
    virtual void SzukajTowaru() = 0;
    // The exchange-rate dialog; it reloads the editor's currency list when it closes.
    virtual void KursyWalut() = 0;
    virtual NaglowkiKolumnTowarow NaglowkiKolumn() const = 0;
    virtual void PolaczZestawienia(ZestawieniaKartotek zestawienia) = 0;
    // The favourite contractor and goods a new document starts with, as the settings file keeps them.
    virtual QString UlubionyKontrahent() const = 0;
    virtual QString UlubionyTowar() const = 0;
    virtual void UstawUlubionegoKontrahenta(const QString& ident) = 0;
    virtual void UstawUlubionyTowar(const QString& ident) = 0;
};
