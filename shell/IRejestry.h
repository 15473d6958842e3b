#pragma once

// What other rooms ask of the "PKPiR" tab (registers and the book).

class IRejestry
{
public:
    virtual ~IRejestry() = default;
};
