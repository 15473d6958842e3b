#include "data/Blokady.h"

#include "data/RepozytoriumDokumentow.h"
#include "data/TozsamoscDokumentu.h"
#include "data/ZapisWTransakcji.h"
#include "data/Zaleznosci.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"

#include <QStringList>

#include <map>
#include <stdexcept>

const QString& KolumnaLicznika(const QString& kolumna)
{
    static const QStringList liczniki{
        QStringLiteral("AKTUALNY_NUMER"), QStringLiteral("NRFAKTURYPR"),  QStringLiteral("NRFAKTURYEXPO"),
        QStringLiteral("NRFAKTURYZAL"),   QStringLiteral("NRFAKTURYKOR"), QStringLiteral("NRFAKTURYWEW"),
        QStringLiteral("NRNOTYKOR"),      QStringLiteral("NR_RRFUN"),     QStringLiteral("NR_ZAK"),
        QStringLiteral("NR_KP"),          QStringLiteral("NR_NK"),        QStringLiteral("NR_PKPIR")};
    const int i = liczniki.indexOf(kolumna.toUpper());
    if (i < 0)
        throw std::invalid_argument("unknown counter column");
    return liczniki[i];
}

QString SqlBlokadyNumeracji(k7::db::Connection& db, const QString& licznik, bool podnies, bool zNumerem)
{
    const QString& k = KolumnaLicznika(licznik);
    if (!podnies)
        return QStringLiteral("UPDATE NUMERACJE SET %1 = COALESCE(?, %1) WHERE ID_NUMERACJI = ? "
                              "RETURNING COALESCE(%1, 0)")
            .arg(k);
    if (!zNumerem)
        return QStringLiteral("UPDATE NUMERACJE SET %1 = COALESCE(%1, 0) + 1 WHERE ID_NUMERACJI = ? "
                              "RETURNING COALESCE(OLD.%1, 0)")
            .arg(k);
    // The raise, then, its lock held, the number (untrimmed, then trimmed) counted in the four sales tables
    // and among the documents naming it.
    QStringList liczby;
    for (Rodzina r : {Rodzina::Faktura, Rodzina::Zaliczkowa, Rodzina::Proforma, Rodzina::Eksportowa}) {
        const TabeleRodziny& t = TabeleDokumentu(r);
        liczby << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = :N)").arg(t.naglowki, t.kolumnaNumeru);
    }
    int wskazan = 0;
    liczby << SqlLiczbyWskazan(db, &wskazan, QStringLiteral(":T"));
    return QStringLiteral("EXECUTE BLOCK (ID TYPE OF COLUMN NUMERACJE.ID_NUMERACJI = ?, N TYPE OF COLUMN "
                          "FAKTURY.NR_FAKTURY = ?, T TYPE OF COLUMN FAKTURY.NR_FAKTURY = ?) RETURNS (STARY "
                          "BIGINT, L0 BIGINT, L1 BIGINT, L2 BIGINT, L3 BIGINT, L4 BIGINT) AS BEGIN "
                          "UPDATE NUMERACJE SET %1 = COALESCE(%1, 0) + 1 WHERE ID_NUMERACJI = :ID "
                          "RETURNING COALESCE(OLD.%1, 0) INTO :STARY; "
                          "SELECT %2 FROM RDB$DATABASE INTO :L0, :L1, :L2, :L3, :L4; SUSPEND; END")
        .arg(k, liczby.join(QStringLiteral(", ")));
}

bool Zablokowane::trzyma(Rodzina rodzina, const QString& numer) const
{
    return trzymane.contains({TabeleDokumentu(rodzina).naglowki, numer.trimmed()});
}

bool Zablokowane::inny(Rodzina rodzina, const QString& numer) const
{
    return inne.contains({TabeleDokumentu(rodzina).naglowki, numer.trimmed()});
}

void Zablokowane::wymagaj(const k7::db::Connection& db, const WierszNaglowka& n, const QString& co,
                          const QString& gdyBrak) const
{
    if (trzyma(n.rodzina, n.numer))
        return;
    if (inny(n.rodzina, n.numer))
        throw OdmowaZapisu(TekstInnejTozsamosci(db, n.numer, n.tozsamosc, co));
    throw OdmowaZapisu(gdyBrak);
}

namespace {

// The connection's note that this transaction has taken header rows.
const QString NaglowkiWzieto = QStringLiteral("Zablokuj: header rows");

} // namespace

Zablokowane Zablokuj(k7::db::Connection& db, const Blokady& b)
{
    Zablokowane z;
    if (!b.idNumeracji.isNull() && !b.licznik.isEmpty()) {
        // A numbering row taken after header rows breaks the one order: that command and one taking the
        // same rows in order could each hold a row the other waits for.
        if (db.transactionMarked(NaglowkiWzieto))
            throw std::logic_error(
                "Zablokuj: the numbering row is asked after header rows in one transaction");
        const bool zNumerem = b.podnies && !b.numer.isEmpty();
        const QString sql = SqlBlokadyNumeracji(db, b.licznik, b.podnies, zNumerem);
        const QVariantList wartosci = zNumerem   ? QVariantList{b.idNumeracji, b.numer, b.numer.trimmed()}
                                      : b.podnies ? QVariantList{b.idNumeracji}
                                                  : QVariantList{QVariant(), b.idNumeracji};
        const std::optional<QVariantList> w = WierszZapytania(db, sql, wartosci, zNumerem ? 6 : 1);
        if (w && !(*w)[0].isNull()) {
            z.licznik = (*w)[0].toInt();
            if (zNumerem) {
                z.liczby.emplace();
                for (std::size_t i = 0; i < 5; ++i)
                    (*z.liczby)[i] = (*w)[int(i) + 1].toLongLong();
            }
        }
    }
    // (table, number) with its key column and the identity named: the set gives the one order. A row named
    // twice, with and without an identity, is held only under the identity.
    std::set<std::pair<QString, QString>> wiersze;
    std::map<QString, QString> kolumny;
    std::map<std::pair<QString, QString>, qint64> tozsamosci;
    for (const WierszNaglowka& n : b.naglowki) {
        const QString nr = n.numer.trimmed();
        if (nr.isEmpty())
            continue;
        const TabeleRodziny& t = TabeleDokumentu(n.rodzina);
        wiersze.emplace(t.naglowki, nr);
        kolumny.emplace(t.naglowki, t.kolumnaNumeru);
        if (n.tozsamosc)
            tozsamosci[{t.naglowki, nr}] = *n.tozsamosc;
    }
    const auto tozsamosc = [&](const std::pair<QString, QString>& w) -> std::optional<qint64> {
        const auto i = tozsamosci.find(w);
        return i == tozsamosci.end() ? std::nullopt : std::optional<qint64>(i->second);
    };
    // A row counts -1 when it was named by an identity and another document holds its number.
    const auto wynik = [&](const std::pair<QString, QString>& w, int r) {
        if (r > 0)
            z.trzymane.insert(w);
        else if (r < 0)
            z.inne.insert(w);
    };
    if (!wiersze.empty())
        db.markTransaction(NaglowkiWzieto);
    // Several rows go in one round trip; a row deleted by the transaction waited for stops that block,
    // and the rows are then taken one by one.
    if (wiersze.size() > 1) {
        QStringList parametry, wyniki, polecenia;
        QVariantList wartosci;
        int i = 0;
        for (const auto& w : wiersze) {
            const auto& [tabela, nr] = w;
            const QString& kolumna = kolumny.at(tabela);
            parametry << QStringLiteral("K%1 TYPE OF COLUMN %2.%3 = ?").arg(i).arg(tabela, kolumna);
            wyniki << QStringLiteral("R%1 INTEGER").arg(i);
            wartosci << nr;
            if (const std::optional<qint64> id = tozsamosc(w)) {
                parametry << QStringLiteral("T%1 BIGINT = ?").arg(i);
                polecenia << QStringLiteral("UPDATE %2 SET %3 = %3 WHERE %3 = :K%1 AND ID_DOKUMENTU = :T%1; "
                                            "R%1 = ROW_COUNT; IF (R%1 = 0 AND EXISTS(SELECT 1 FROM %2 WHERE "
                                            "%3 = :K%1)) THEN R%1 = -1;")
                                 .arg(i)
                                 .arg(tabela, kolumna);
                wartosci << *id;
            } else {
                polecenia << QStringLiteral("UPDATE %2 SET %3 = %3 WHERE %3 = :K%1; R%1 = ROW_COUNT;")
                                 .arg(i)
                                 .arg(tabela, kolumna);
            }
            ++i;
        }
        try {
            const std::optional<QVariantList> w = WierszZapytania(
                db,
                QStringLiteral("EXECUTE BLOCK (%1) RETURNS (%2) AS BEGIN %3 SUSPEND; END")
                    .arg(parametry.join(QStringLiteral(", ")), wyniki.join(QStringLiteral(", ")),
                         polecenia.join(QLatin1Char(' '))),
                wartosci, i);
            i = 0;
            for (const auto& wiersz : wiersze)
                wynik(wiersz, w ? (*w)[i++].toInt() : 0);
            return z;
        } catch (const k7::db::ERowErased&) {
        }
    }
    for (const auto& w : wiersze) {
        const auto& [tabela, nr] = w;
        const QString& kolumna = kolumny.at(tabela);
        // Table and column come from the family's tables, never from input. The row written to itself is
        // the engine's lock of a write; the count of rows it wrote says it is stored.
        try {
            if (const std::optional<qint64> id = tozsamosc(w)) {
                if (db.execSql(QStringLiteral("UPDATE %2 SET %1 = %1 WHERE %1 = :NR AND ID_DOKUMENTU = :T")
                                   .arg(kolumna, tabela),
                               {{QStringLiteral("NR"), nr}, {QStringLiteral("T"), *id}}) > 0)
                    wynik(w, 1);
                else if (WierszZapytania(db, QStringLiteral("SELECT 1 FROM %2 WHERE %1 = ?").arg(kolumna, tabela),
                                         {nr}, 1))
                    wynik(w, -1);
            } else if (db.execSql(QStringLiteral("UPDATE %2 SET %1 = %1 WHERE %1 = :NR").arg(kolumna, tabela),
                                  {{QStringLiteral("NR"), nr}}) > 0) {
                wynik(w, 1);
            }
        } catch (const k7::db::ERowErased&) {
            // Deleted by the transaction this one waited for: nothing is held. Named by an identity, the
            // number may have gone to another document in that transaction: that one is not this row.
            if (tozsamosc(w) &&
                WierszZapytania(db, QStringLiteral("SELECT 1 FROM %2 WHERE %1 = ?").arg(kolumna, tabela),
                                {nr}, 1))
                wynik(w, -1);
        }
    }
    return z;
}
