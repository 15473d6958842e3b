#include "data/PoleceniaDokumentow.h"

#include "data/OdnowaLancucha.h"
#include "data/ZapisWTransakcji.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"

#include <QStringList>

#include <algorithm>

namespace {

// Refusal text when the named invoice is no longer the one the dialog read.
QString TekstBrakuFaktury(const QString& numer, const QString& co, bool inna)
{
    return (inna ? QStringLiteral("Numer %1 należy teraz do innej faktury: faktura, dla której otwarto okno, "
                                  "została w międzyczasie usunięta na innym stanowisku.\nNie zapisano: %2. "
                                  "Otwórz okno ponownie dla właściwej faktury.")
                 : QStringLiteral("Faktura %1 już nie istnieje: została w międzyczasie usunięta na innym "
                                  "stanowisku.\nNie zapisano: %2."))
        .arg(numer, co);
}

// Holds the invoice's header row for the caller's transaction; how many rows that was (0: none stored).
int ZablokujFakture(k7::db::Connection& db, const QString& numer)
{
    try {
        return db.execSql(QStringLiteral("UPDATE FAKTURY SET NR_FAKTURY = NR_FAKTURY WHERE NR_FAKTURY = :NR"),
                          {{QStringLiteral("NR"), numer}});
    } catch (const k7::db::ERowErased&) {
        // The deletion this write waited for was committed: the invoice is gone.
        return 0;
    }
}

} // namespace

void ZablokujWskazanaFakture(k7::db::Connection& db, const WskazanaFaktura& f, const QString& co)
{
    // The row written to itself: the engine's lock of a write, waited for no longer than the lock timeout.
    // A deletion running on another desk waits for this transaction, and this one for a deletion already
    // under way, after which the row is gone.
    if (ZablokujFakture(db, f.numer) == 0)
        throw OdmowaZapisu(TekstBrakuFaktury(f.numer, co, false));
    const std::optional<QVariantList> w = WierszZapytania(
        db, QStringLiteral("SELECT DATA_WYST, ID_KONTRAHENTA FROM FAKTURY WHERE NR_FAKTURY = ?"), {f.numer}, 2);
    if (!w)
        throw OdmowaZapisu(TekstBrakuFaktury(f.numer, co, false));
    const bool innaData = f.dataWystawienia.isValid() && (*w)[0].toDate() != f.dataWystawienia;
    const bool innyKontrahent = !f.kontrahent.isEmpty() && (*w)[1].toString().trimmed() != f.kontrahent.trimmed();
    if (innaData || innyKontrahent)
        throw OdmowaZapisu(TekstBrakuFaktury(f.numer, co, true));
}

void ZapiszWplateKP(k7::db::Connection& db, const WplataKP& w, bool zastap)
{
    const QString co = QStringLiteral("dowód wpłaty KP %1").arg(w.numer);
    const QVariantMap wiersz{{QStringLiteral("ID"), w.numer},
                             {QStringLiteral("FAKTURA"), w.faktura.numer},
                             {QStringLiteral("KWOTA"), w.kwota},
                             {QStringLiteral("MIEJSCE"), w.miejsce},
                             {QStringLiteral("DATA"), w.data}};
    ZapiszWTransakcji(
        db,
        [&] {
            QString poprzednia;
            if (zastap)
                if (const auto r = WierszZapytania(db, QStringLiteral("SELECT FAKTURA FROM KP WHERE ID = ?"),
                                                   {w.numer}, 1))
                    poprzednia = (*r)[0].toString().trimmed();
            // The invoices' rows in one order on every desk, so that two receipts moved between the same
            // two invoices queue instead of deadlocking. The one paid before only has to be held.
            QStringList faktury{w.faktura.numer};
            if (!poprzednia.isEmpty() && poprzednia != w.faktura.numer)
                faktury << poprzednia;
            std::sort(faktury.begin(), faktury.end());
            for (const QString& nr : faktury) {
                if (nr == w.faktura.numer)
                    ZablokujWskazanaFakture(db, w.faktura, co);
                else
                    ZablokujFakture(db, nr);
            }
            if (!zastap) {
                db.execSql(
                    QStringLiteral(
                        "UPDATE NUMERACJE SET NR_KP = COALESCE(NR_KP, 1) + 1 WHERE ID_NUMERACJI = :ID"),
                    {{QStringLiteral("ID"), w.idNumeracji}});
                db.execSql(QStringLiteral("INSERT INTO KP (ID, FAKTURA, KWOTA, MIEJSCE, DATA) "
                                          "VALUES (:ID, :FAKTURA, :KWOTA, :MIEJSCE, :DATA)"),
                           wiersz);
            } else {
                db.execSql(
                    QStringLiteral("UPDATE KP SET FAKTURA = :FAKTURA, KWOTA = :KWOTA, MIEJSCE = :MIEJSCE, "
                                   "DATA = :DATA WHERE ID = :ID"),
                    wiersz);
            }
            // A receipt that leaves nothing due sets the paid flag; the chain's figures follow, for the
            // document paid now and for one a replaced receipt paid before.
            if (!poprzednia.isEmpty() && poprzednia != w.faktura.numer)
                OdnowLancuch(db, poprzednia, ZmianaLancucha::Wplata);
            OdnowLancuch(db, w.faktura.numer, ZmianaLancucha::Wplata);
        },
        QString(), false, QStringLiteral("KP %1").arg(w.numer));
}

void UsunWplateKP(k7::db::Connection& db, const QString& kp)
{
    ZapiszWTransakcji(
        db,
        [&] {
            QString faktura;
            if (const auto r =
                    WierszZapytania(db, QStringLiteral("SELECT FAKTURA FROM KP WHERE ID = ?"), {kp}, 1))
                faktura = (*r)[0].toString().trimmed();
            if (!faktura.isEmpty())
                ZablokujFakture(db, faktura);
            db.execSql(QStringLiteral("DELETE FROM KP WHERE ID = :ID"), {{QStringLiteral("ID"), kp}});
            if (!faktura.isEmpty())
                OdnowLancuch(db, faktura, ZmianaLancucha::Wplata);
        },
        QStringLiteral("Dowód wpłaty KP %1 nie został usunięty; spróbuj ponownie za chwilę.").arg(kp), false,
        QStringLiteral("KP %1").arg(kp));
}

void OznaczWydane(k7::db::Connection& db, const WskazanaFaktura& f, const QList<int>& linie)
{
    ZapiszWTransakcji(
        db,
        [&] {
            ZablokujWskazanaFakture(db, f, QStringLiteral("oznaczenie towarów jako wydanych"));
            for (int lp : linie)
                db.execSql(
                    QStringLiteral("UPDATE WYST_POZYCJE SET WYDANO = 1 WHERE NR_FAKTURY = :NR AND LP = :LP"),
                    {{QStringLiteral("NR"), f.numer}, {QStringLiteral("LP"), lp}});
        },
        QStringLiteral("Specyfikacja została wydrukowana, ale towary nie zostały oznaczone jako wydane; "
                       "spróbuj ponownie za chwilę."),
        false, f.numer);
}

void UsunNoteKorygujaca(k7::db::Connection& db, const QString& nota)
{
    ZapiszWTransakcji(
        db,
        [&] {
            if (db.execSql(QStringLiteral("DELETE FROM FAKTURY_NOTY WHERE NR_NOTY = :NR"),
                           {{QStringLiteral("NR"), nota}}) == 0)
                throw OdmowaZapisu(
                    QStringLiteral("Nota %1 została już usunięta na innym stanowisku.").arg(nota));
        },
        QStringLiteral("Nota %1 nie została usunięta; spróbuj ponownie za chwilę.").arg(nota), false, nota);
}
