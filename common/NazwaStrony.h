#pragma once

// The name a party of a document goes by: its firm name, else the person's name ("Imię i nazwisko") of a
// private buyer or seller whose card has no firm. Every document prints it; the register and book views
// state the same rule in their SQL (data/SchemaWidoki.cpp).

#include <QString>

QString NazwaStrony(const QString& firma, const QString& nazwisko);
