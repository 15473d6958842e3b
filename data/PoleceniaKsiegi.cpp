/*
 * Stores and deletes entries of KSIEGA. Each function hands its statements as a lambda to
 * ZapiszWTransakcji, which commits them together and may run the lambda again after a conflict or
 * a key violation, so the lambda keeps nothing between runs but what it wrote to the database. A
 * new entry locks the numbering, raises its counter and then inserts; a replacement touches the
 * entry's row alone.
 */
#include "data/PoleceniaKsiegi.h"

#include "data/Blokady.h"
#include "data/ZapisWTransakcji.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"

void ZapiszWpisKsiegi(k7::db::Connection& db, const WpisKsiegi& w, bool zastap, const QVariant& idNumeracji,
                      const QString& skutek)
{
    // One set of values serves both statements. NR is the number inserted for a new entry but the
    // key searched for in a replacement, so a replacement cannot renumber an entry.
    const QVariantMap wiersz{{QStringLiteral("NR"), w.numer},
                             {QStringLiteral("S"), w.sprzedawca},
                             {QStringLiteral("K"), w.kontrahent},
                             {QStringLiteral("D"), w.dokument},
                             {QStringLiteral("KWOTA"), w.kwota},
                             {QStringLiteral("DATA"), w.data},
                             {QStringLiteral("ZDARZENIE"), w.zdarzenie},
                             {QStringLiteral("KOL"), w.kolumna}};
    ZapiszWTransakcji(
        db,
        [&] {
            if (zastap) {
                if (db.execSql(QStringLiteral("UPDATE KSIEGA SET ID_SPRZEDAWCY = :S, ID_KONTRAHENTA = :K, "
                                              "NR_DOKUMENTU = :D, KWOTA = :KWOTA, DATA_WYST = :DATA, "
                                              "ZDARZENIE = :ZDARZENIE, KOL = :KOL WHERE NR_KSIEGA = :NR"),
                               wiersz) == 0)
                    // Deleted on another desk since the question: told as a row changed meanwhile.
                    throw k7::db::ERowErased(QStringLiteral("KSIEGA %1").arg(w.numer));
                // Leaves the lambda only: ZapiszWTransakcji still commits the update.
                return;
            }
            // The numbering row through the one lock function, as every command takes it.
            Zablokuj(db, {.idNumeracji = idNumeracji, .licznik = QStringLiteral("NR_PKPIR")});
            // A null counter counts as 0, so it becomes 1, and 7 becomes 8. If the insert below
            // fails, the rollback takes the raise back too.
            db.execSql(QStringLiteral("UPDATE NUMERACJE SET NR_PKPIR = COALESCE(NR_PKPIR, 0) + 1 "
                                      "WHERE ID_NUMERACJI = :ID"),
                       {{QStringLiteral("ID"), idNumeracji}});
            db.execSql(QStringLiteral("INSERT INTO KSIEGA (NR_KSIEGA, ID_SPRZEDAWCY, ID_KONTRAHENTA, NR_DOKUMENTU, "
                                      "KWOTA, DATA_WYST, ZDARZENIE, KOL) VALUES (:NR, :S, :K, :D, :KWOTA, :DATA, "
                                      ":ZDARZENIE, :KOL)"),
                       wiersz);
        },
        skutek, false, QStringLiteral("KPiR ") + w.numer);
}

void UsunWpisKsiegi(k7::db::Connection& db, const QString& numer)
{
    // The sentence passed here ends the message of a lock timeout or a conflict; with an empty one
    // the user would read of a document left in the editor.
    ZapiszWTransakcji(
        db,
        [&] {
            db.execSql(QStringLiteral("DELETE FROM KSIEGA WHERE NR_KSIEGA = :NR"), {{QStringLiteral("NR"), numer}});
        },
        QStringLiteral("Wpis %1 nie został usunięty; spróbuj ponownie za chwilę.").arg(numer), false,
        QStringLiteral("KPiR ") + numer);
}
