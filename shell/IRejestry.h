#pragma once

// What other rooms ask of the "PKPiR" tab (registers and the book).

#include <QString>

class IRejestry
{
public:
    virtual ~IRejestry() = default;

    // The business event a new document of the editor starts with: the one chosen for purchase invoices
    // when `zakup`, else the one for sales documents (the settings keep both).
    virtual QString DomyslneZdarzenie(bool zakup) const = 0;
    virtual void UstawDomyslneZdarzenie(bool zakup, const QString& zdarzenie) = 0;
};
