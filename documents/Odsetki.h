#pragma once

// The arithmetic of the supplementary documents, without windows: statutory interest of a payment
// demand (one invoice, and per row of a list), the rate box's cleaning, and the change and remaining
// amount of a cash receipt.

#include "platform/system/Currency.h"

#include <QDate>
#include <QString>

// Whole days from od to do_, negative counted as 0 (the one-invoice demand counts from the day after
// the due date).
int DniOdsetek(const QDate& od, const QDate& do_);

// Interest of one invoice: rate × days × 0.01 × base × (1/365), multiplied in this order in extended
// precision and kept as a double, then rounded to the grosz half up (0.005 gives 0.01).
double OdsetkiFaktury(double podstawa, double stawka, int dni);

// Interest of one row of a list demand: 0 when days ≤ 0, else
// Zaokraglij(remaining × rate × days × 0.01 × (1/365), 2), the product in this order.
double OdsetkiWiersza(double pozostalo, double stawka, int dni);

// The rate box's text as typed: "." becomes ",", every other character but digits and "," goes.
QString OczyscStawke(const QString& tekst);

// The rate text read with "," as the decimal separator; false when it is no number (empty included).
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
