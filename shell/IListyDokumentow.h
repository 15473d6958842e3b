#pragma once

// What other rooms ask of the document lists of the "Faktury" tab.

class IListyDokumentow
{
public:
    virtual ~IListyDokumentow() = default;
};
