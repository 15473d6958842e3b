#pragma once

// CREATE VIEW statements of the main database, as the lines of one statement each (the last line
// ends with ";"). The DDL scripts run them; the chain decides when.

#include <QStringList>

QStringList WidokRejestruFakturVat();      // V_REJESTR_FAKTUR_VATN
QStringList WidokRejestruFakturVatSuma();  // V_REJESTR_FAKTUR_VAT_SUMAN
QStringList WidokRejestruKorekt();         // V_REJESTR_FKTR_KORYGUJACYCHN
QStringList WidokRejestruKorektSuma();     // V_REJESTR_FKTR_KOR_SUMN
QStringList WidokRejestruWszystkich();     // V_REJESTR_FAKTUR_ALLN
QStringList WidokRejestruWszystkichSuma(); // V_REJESTR_FAKTUR_ALL_SUMAN
QStringList WidokRejestruZakupow();        // V_REJESTR_FAKTUR_ZAK
QStringList WidokRejestruZakupowSuma();    // V_REJESTR_FAKTUR_ZAK_SUMA
QStringList WidokZestawieniaFakturVat();   // V_ZESTAWIENIE_FAKTUR_VAT
QStringList WidokZestawieniaKorekt();      // V_ZESTAWIENIE_FKTR_KORYGUJACYCH
QStringList WidokZestawieniaWszystkich();  // V_ZESTAWIENIE_FAKTUR_ALL
QStringList WidokKsiegi();                 // V_PKPIR
QStringList WidokKsiegiWszystkich();       // V_PKPIR_ALL

// Advance invoices in the registers, in the order they are created (each reads only those before it).
QStringList WidokLancuchaZaliczek();    // V_ZAL_LANCUCH: final settlement -> its earlier advances
QStringList WidokRozliczeniaZaliczek(); // V_ZAL_ROZLICZENIE: what each advance enters, by rate
QStringList WidokRejestruZaliczek();    // V_REJESTR_FAKTUR_ZALN: line view shape of the register
QStringList WidokZestawieniaZaliczek(); // V_ZESTAWIENIE_FAKTUR_ZAL: summary view shape
QStringList WidokKsiegiZaliczek();      // V_PKPIR_ZAL: book view shape

// V_NALEZNOSCI: what is paid and still due on each document that can be owed (reads V_ZAL_ROZLICZENIE;
// V_ZESTAWIENIE_FAKTUR_ZAL reads it).
QStringList WidokNaleznosci();

// What the FAKTURY row under the given alias asks for before its cash receipts: its gross less what was paid
// with it, with its corrections' gross differences, never below zero (V_NALEZNOSCI's figure).
QString DoZaplatyFaktury(const QString& alias);
// What the cash receipts paying the document numbered by the expression `nr` hold together.
QString SumaWplatKP(const QString& nr);

// A sales invoice's net in PLN as the register files it, for the FAKTURY row under the given alias: the sum
// of its stored rate rows' złoty nets; one without rows (no lines) its header's, converted at its rate and
// unit as a row is (a header without a rate at 1).
QString NettoFakturyWZlotych(const QString& alias);

// The select items ("expression AS column") of a sums view's rate columns, over the rate rows of its register
// view under the given alias, for a statement grouped by that alias's NR_FAKTURY and LICZOD: the same
// figures as the view, for a chosen set of documents.
QStringList SumyStawekRejestru(const QString& alias);
