/*
 * Stores correction and accounting notes, and passes the deletion of an accounting note to
 * UsunNote. Both stores run inside ZapiszWTransakcji in the same order: lock, raise the counter,
 * check the number, write the note. The check comes after the lock so that it can see what the
 * desk that held the row before has committed. An exception on the way rolls back the raised
 * counter with the rest.
 */
#include "data/PoleceniaNot.h"

#include "data/Blokady.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisWTransakcji.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"

namespace {

// Tells whether a note of this number is stored. The answer holds only as long as the caller's
// locks do, so it is asked after they are taken. COUNT returns a row even when nothing matches, so
// a free number reads as 0.
bool notaZapisana(k7::db::Connection& db, const QString& tabela, const QString& kolumna, const QString& numer)
{
    // Table and column are this file's constants, never input.
    const std::optional<QVariantList> w = WierszZapytania(
        db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabela, kolumna), {numer}, 1);
    return w && (*w)[0].toInt() > 0;
}

} // namespace

void ZapiszNoteKorygujaca(k7::db::Connection& db, const NotaKorygujaca& n)
{
    const bool nowa = n.zapisany.isEmpty();
    // NR is the number the note is to have, ZAPISANY the one the update searches for; keeping them
    // apart lets an edited note be renumbered.
    const QVariantMap wiersz{{QStringLiteral("NR"), n.numer},
                             {QStringLiteral("FAKTURA"), n.faktura.numer},
                             {QStringLiteral("DATA"), n.dataWystawienia},
                             {QStringLiteral("PRZED"), n.trescPrzed},
                             {QStringLiteral("PO"), n.trescPo},
                             {QStringLiteral("ZAPISANY"), n.zapisany}};
    // The empty text chooses the default ending of the lock and conflict messages, that the
    // document stays in the editor. The false allows a conflict to be tried again.
    ZapiszWTransakcji(
        db,
        [&] {
            // In the one order of every command (data/Blokady): the numbering of a new note's counter, then
            // the invoice; the note's own number is checked under them.
            const QVariant numeracja = nowa ? n.idNumeracji : QVariant();
            // A note may name no invoice; then there is no invoice row to lock or compare, and the
            // numbering is asked for alone. An edited note passes a null numbering, as it raises
            // no counter.
            if (!n.faktura.numer.isEmpty())
                ZablokujWskazanaFakture(db, n.faktura, QStringLiteral("nota korygująca %1").arg(n.numer), numeracja,
                                        QStringLiteral("NRNOTYKOR"));
            else
                Zablokuj(db, {.idNumeracji = numeracja, .licznik = QStringLiteral("NRNOTYKOR")});
            // Raised before the number is checked: a refusal below undoes it, so a refused note
            // uses up no number.
            if (nowa)
                db.execSql(
                    QStringLiteral("UPDATE NUMERACJE SET NRNOTYKOR = NRNOTYKOR + 1 WHERE ID_NUMERACJI = :ID"),
                    {{QStringLiteral("ID"), n.idNumeracji}});
            // An edited note that keeps its number skips the check, or it would find itself and be
            // refused. Changed from 4 to 5, it is refused only if 5 is stored.
            if (n.numer != n.zapisany &&
                notaZapisana(db, QStringLiteral("FAKTURY_NOTY"), QStringLiteral("NR_NOTY"), n.numer))
                throw OdmowaZapisu(QStringLiteral("Nota korygująca o numerze ") + n.numer +
                                   QStringLiteral(" już istnieje!"));
            if (nowa) {
                db.execSql(QStringLiteral("INSERT INTO FAKTURY_NOTY (NR_NOTY, NR_FAKTURY, DATA_WYST, TRESCPRZED, "
                                          "TRESCPO) VALUES (:NR, :FAKTURA, :DATA, :PRZED, :PO)"),
                           wiersz);
            } else if (db.execSql(QStringLiteral("UPDATE FAKTURY_NOTY SET NR_NOTY = :NR, NR_FAKTURY = :FAKTURA, "
                                                 "DATA_WYST = :DATA, TRESCPRZED = :PRZED, TRESCPO = :PO "
                                                 "WHERE NR_NOTY = :ZAPISANY"),
                                  wiersz) == 0) {
                // OdmowaZapisu ends the tries at once and reaches the caller with this text, where
                // an engine's row conflict could be tried again.
                throw OdmowaZapisu(QStringLiteral("Nota %1 została w międzyczasie usunięta na innym stanowisku.\n"
                                                  "Nie zapisano zmian noty.")
                                       .arg(n.zapisany));
            }
        },
        QString(), false, n.numer);
}

// Inserts only; there is no editing here. When two desks bring number 5 under one numbering, the
// first commits its note while the second waits; the second then counts 1 and is refused, and
// NR_NK has risen once, not twice.
void ZapiszNoteKsiegowa(k7::db::Connection& db, const NotaKsiegowa& n)
{
    ZapiszWTransakcji(
        db,
        [&] {
            // The numbering's row first: a desk storing a note of the same number meanwhile is waited for,
            // and its note is then seen below.
            if (Zablokuj(db, {.idNumeracji = n.idNumeracji, .licznik = QStringLiteral("NR_NK")}).licznik < 0)
                throw k7::Exception(QStringLiteral("Brak numeracji sprzedawcy: nota nie została zapisana."));
            db.execSql(
                QStringLiteral("UPDATE NUMERACJE SET NR_NK = COALESCE(NR_NK, 0) + 1 WHERE ID_NUMERACJI = :ID"),
                {{QStringLiteral("ID"), n.idNumeracji}});
            // A number is stored once (the table's key keeps it so): one taken is refused by name, not by
            // the engine's text.
            if (notaZapisana(db, QStringLiteral("NOTYKSG"), QStringLiteral("NR_NK"), n.numer))
                throw OdmowaZapisu(
                    QStringLiteral("Nota księgowa o numerze %1 już istnieje. Nota nie została zapisana.")
                        .arg(n.numer));
            // The lock does not hold back a note stored under another numbering. If such a note
            // takes the number after the check, the key violation leads to a new try, whose check
            // finds the note and refuses by name.
            db.execSql(QStringLiteral("INSERT INTO NOTYKSG (NR_NK, DATA_WY, WYSTAWCA, ODBIORCA, UZNAJE, OBCIAZA, "
                                      "TRESC) VALUES (:NR, :DATA, :WYSTAWCA, :ODBIORCA, :UZNAJE, :OBCIAZA, :TRESC)"),
                       {{QStringLiteral("NR"), n.numer},
                        {QStringLiteral("DATA"), n.data},
                        {QStringLiteral("WYSTAWCA"), n.wystawca},
                        {QStringLiteral("ODBIORCA"), n.odbiorca},
                        {QStringLiteral("UZNAJE"), n.uznaje},
                        {QStringLiteral("OBCIAZA"), n.obciaza},
                        {QStringLiteral("TRESC"), n.tresc}});
        },
        QString(), false, n.numer);
}

void UsunNoteKsiegowa(k7::db::Connection& db, const NazwanyDokument& nota)
{
    UsunNote(db, QStringLiteral("NOTYKSG"), QStringLiteral("NR_NK"), nota,
             QStringLiteral("usunięcie noty księgowej %1").arg(nota.numer));
}
