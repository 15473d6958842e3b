#include "data/NumerySprzedazy.h"

#include "common/NumerDokumentu.h"
#include "data/DB_Engine_FireBird.h"
#include "data/Zaleznosci.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/TransactionGuard.h"

#include <QStringList>

namespace {

// The sales documents by their number columns: one number names one sales document, whatever its family.
struct TabelaNumerow
{
    const char* tabela;
    const char* numer;
};
constexpr TabelaNumerow dokumentySprzedazy[] = {
    {"FAKTURY", "NR_FAKTURY"},
    {"FAKTURY_ZAL", "NR_F_ZAL"},
    {"FAKTURY_PROFORMA", "NR_F_PROFORMA"},
    {"FAKTURY_EXPO", "NR_F_EXPO"},
};

} // namespace

QString TabelaSprzedazyZNumerem(TForm_Engine_FireBird& engine, const QString& numer, const QString& pomin)
{
    for (const TabelaNumerow& t : dokumentySprzedazy) {
        const QString tabela = QLatin1String(t.tabela);
        if (tabela.compare(pomin, Qt::CaseInsensitive) == 0)
            continue;
        if (engine.DB
                ->selectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :NR").arg(tabela, t.numer),
                              {{QStringLiteral("NR"), numer}})
                .toInt() > 0)
            return tabela;
    }
    return QString();
}

int WolnyLicznik(TForm_Engine_FireBird& engine, const QString& kolumna, int licznik, const QDate& data,
                 const QString& wzor, const QString& sufiks)
{
    return WolnyLicznik(*engine.DB, kolumna, licznik, data, wzor, sufiks);
}

int WolnyLicznik(k7::db::Connection& db, const QString& kolumna, int licznik, const QDate& data,
                 const QString& wzor, const QString& sufiks)
{
    // A sales number is free when no sales document of any family carries it; a purchase number when no
    // purchase invoice does.
    static const QStringList sprzedaz{QStringLiteral("AKTUALNY_NUMER"), QStringLiteral("NRFAKTURYWEW"),
                                      QStringLiteral("NR_RRFUN"),       QStringLiteral("NRFAKTURYPR"),
                                      QStringLiteral("NRFAKTURYZAL"),   QStringLiteral("NRFAKTURYEXPO")};
    QString sql, wskazany;
    if (sprzedaz.contains(kolumna, Qt::CaseInsensitive)) {
        QStringList liczby;
        for (const TabelaNumerow& t : dokumentySprzedazy)
            liczby << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %2 = :NR)")
                          .arg(QLatin1String(t.tabela), QLatin1String(t.numer));
        sql = QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(liczby.join(QStringLiteral(" + ")));
        // A number a stored document names (a correction, a receipt, a note of a deleted document) is no
        // free one either: what was issued for it would attach to the new document.
        wskazany = SqlNumeruWskazanegoDla(db);
    } else if (kolumna.compare(QLatin1String("NR_ZAK"), Qt::CaseInsensitive) == 0) {
        sql = QStringLiteral("SELECT COUNT(*) FROM ZAKUPOWE WHERE NR_FAKTURY = :NR");
    } else if (kolumna.compare(QLatin1String("NR_KP"), Qt::CaseInsensitive) == 0) {
        sql = QStringLiteral("SELECT COUNT(*) FROM KP WHERE ID = :NR");
    } else if (kolumna.compare(QLatin1String("NRFAKTURYKOR"), Qt::CaseInsensitive) == 0) {
        sql = QStringLiteral("SELECT COUNT(*) FROM FAKTURY_KORYG WHERE NR_F_KORYG = :NR");
    }
    if (sql.isEmpty() || !wzor.toLower().contains(QLatin1String("#n")))
        return licznik;
    // Each number is asked by one statement, in a read-committed transaction of the proposal's own when
    // none is running: the statement then stays prepared on the connection from one proposal to the next.
    if (!wskazany.isEmpty())
        sql = QStringLiteral("SELECT (%1) + (%2) FROM RDB$DATABASE").arg(sql, wskazany);
    try {
        k7::db::TransactionGuard odczyt(db, k7::db::TransactionGuard::Nesting::Join,
                                        k7::db::Connection::Isolation::ReadCommittedReadOnly);
        QString poprzedni;
        for (int l = licznik; l < licznik + 100000; ++l) {
            const QString numer = numer_faktury(l, data, wzor) + sufiks;
            // A pattern that gives the same text for every counter has nothing free to offer.
            if (numer == poprzedni)
                return licznik;
            if (db.selectValue(sql, {{QStringLiteral("NR"), numer}}).toInt() == 0) {
                odczyt.commit();
                return l;
            }
            poprzedni = numer;
        }
    } catch (const std::exception&) {
        // Without the documents the counter's own number is the best proposal.
    }
    return licznik;
}

namespace {

// The family of a sales table as the user knows it.
QString NazwaRodziny(const QString& tabela)
{
    if (tabela == QLatin1String("FAKTURY_ZAL"))
        return QStringLiteral("faktura zaliczkowa");
    if (tabela == QLatin1String("FAKTURY_PROFORMA"))
        return QStringLiteral("faktura pro forma");
    if (tabela == QLatin1String("FAKTURY_EXPO"))
        return QStringLiteral("faktura eksportowa");
    return QStringLiteral("faktura");
}

} // namespace

QString KomunikatNumeruInnejRodziny(const QString& numer, const QString& tabela, const QString& nowy)
{
    const QString zajety =
        QStringLiteral("Dokument o numerze %1 jest już zapisany jako %2. ").arg(numer, NazwaRodziny(tabela));
    if (nowy.isEmpty())
        return zajety + QStringLiteral("Ten dokument nie został zapisany; zmień jego numer.");
    return zajety + QStringLiteral("Ten dokument zapisano pod numerem %1.").arg(nowy);
}
