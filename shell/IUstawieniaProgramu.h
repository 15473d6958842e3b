#pragma once

// What other rooms ask of the "Administracja" tab: the program's options.

class IUstawieniaProgramu
{
public:
    virtual ~IUstawieniaProgramu() = default;
};
