#pragma once

// Writes of notes: a correction note names the invoice it corrects the texts of (its counter NRNOTYKOR),
// an accounting note stands alone (its counter NR_NK). Each is one transaction that takes the rows it
// builds on and its numbering's row before it reads them, so that of two desks the second sees what the
// first stored.

#include "data/PoleceniaDokumentow.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace k7::db {
class Connection;
}

// A correction note as its window typed it.
struct NotaKorygujaca
{
    QString numer;      // NR_NOTY
    QString zapisany;   // the number it is stored under; empty: a new note
    WskazanaFaktura faktura;
    QDate dataWystawienia;
    QVariant trescPrzed, trescPo;
    QVariant idNumeracji; // a new note raises this numbering's NRNOTYKOR
};

// Stores a new note (raising its counter) or the one stored under n.zapisany, in one transaction, only
// while the invoice it names is stored and is the one read (ZablokujWskazanaFakture). Refused
// (OdmowaZapisu, nothing stored): the invoice gone or another, the number taken by another note, a note
// edited that another desk deleted meanwhile.
void ZapiszNoteKorygujaca(k7::db::Connection& db, const NotaKorygujaca& n);

// An accounting note as its dialog typed it.
struct NotaKsiegowa
{
    QString numer; // NR_NK
    QDate data;
    QString wystawca, odbiorca;
    QVariant uznaje, obciaza;
    QString tresc;
    QVariant idNumeracji; // the seller's numbering, whose NR_NK rises
};

// Stores a new accounting note and raises its counter, in one transaction; the number is checked under
// the numbering's row, so that two desks given one number store it once: the second is refused
// (OdmowaZapisu naming it). No numbering row: k7::Exception, nothing stored.
void ZapiszNoteKsiegowa(k7::db::Connection& db, const NotaKsiegowa& n);

// Deletes the accounting note `nota` (its number with the identity its archive read) in a transaction of
// its own; one another desk deleted meanwhile, or whose number another note holds now, is refused
// (OdmowaZapisu) so that the list shows what is stored.
void UsunNoteKsiegowa(k7::db::Connection& db, const NazwanyDokument& nota);
