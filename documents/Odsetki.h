#pragma once

// The arithmetic of the supplementary documents, without windows: statutory interest of a payment
// demand (one invoice, and per row of a list), the rate box's reading, and the change and remaining
// amount of a cash receipt.

#include "platform/system/Currency.h"

#include <QDate>
#include <QString>

// Statutory interest for the days of delay, in both forms of the payment demand (one invoice, and each
// row of a list). The days of delay run from the due date to the to-date: every day after the due date up
// to and including the to-date (due 24.11, to 16.12: 22 days); none when the to-date is not after it.
struct OdsetkiZwloki
{
    int dni = 0;
    double kwota = 0; // to the grosz
};
// kwota × rate % × days / 365, worked out exactly on the amount to four decimals and the rate to six,
// rounded once to the grosz, half a grosz up (36,50 at 5 % for one day is 0,01).
OdsetkiZwloki Odsetki(double kwota, double stawka, const QDate& termin, const QDate& doDnia);

// The rate box's text as the one reader of typed numbers reads it ("11,25", "7.5"); false when it is no
// number (empty, "12a", "1,2,5").
bool CzytajStawke(const QString& tekst, double& stawka);

// The shortest number text with "," as the decimal separator: 8,2; 8; 12,5.
QString LiczbaKrotko(double wartosc);

// What a payment leaves: the change when it exceeds the amount due, else the amount still to pay.
struct SkutekWplaty
{
    k7::Currency pozostalo;
    k7::Currency reszta;
};
SkutekWplaty PoliczWplate(k7::Currency doZaplaty, k7::Currency wplata);
