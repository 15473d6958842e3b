#pragma once

// What other rooms ask of the reference tabs ("Sprzedawcy", "Kontrahenci", "Towary").

class IKartoteki
{
public:
    virtual ~IKartoteki() = default;
};
