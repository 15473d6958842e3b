#pragma once

// Which advance invoices settle their chain ("Końcowa"). The save records it in the advance-settlement
// file, which older installs read, and in FAKTURY_ZAL.KONCOWA, which the registers read; the upgrade
// chain fills the column of invoices stored before it existed from the file.

#include <QString>

// The advance-settlement file: named after the program file, extension ".zal", in the program folder.
QString PlikRozliczenZaliczek();

// Records whether the advance invoice is the final one of its chain: the key of its counter part in
// [AAA] (read by older installs) and, so that invoices of different sellers or periods sharing a
// counter value keep apart, the key of its full number in [NUMERY].
void ZapiszRozliczenieZaliczki(const QString& numer, int numerFakt, bool koncowa);

// Whether the advance invoice was saved as the final one: its full number when recorded, else its
// counter part in [AAA], else false.
bool CzytajRozliczenieZaliczki(const QString& numer, int numerFakt);
