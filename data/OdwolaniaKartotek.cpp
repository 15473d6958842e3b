#include "data/OdwolaniaKartotek.h"

#include "platform/dataset/Connection.h"

QStringList KolumnyOdwolan(Kartoteka k)
{
    switch (k) {
    case Kartoteka::Kontrahent:
        return {QStringLiteral("ID_KONTRAHENTA"), QStringLiteral("ID_ODBIORCY"), QStringLiteral("ODBIORCA")};
    case Kartoteka::Sprzedawca:
        return {QStringLiteral("ID_SPRZEDAWCY"), QStringLiteral("WYSTAWCA")};
    case Kartoteka::Towar:
        return {QStringLiteral("ID_TOWARU")};
    }
    return {};
}

QList<Odwolanie> Odwolania(k7::db::Connection& db, Kartoteka k)
{
    const QStringList kolumny = KolumnyOdwolan(k);
    QList<Odwolanie> wynik;
    for (const QString& tabela : db.tableNames()) {
        const k7::db::TableInfo& info = db.tableInfo(tabela);
        if (info.view)
            continue;
        for (const QString& kolumna : kolumny)
            if (info.column(kolumna))
                wynik.push_back({tabela, kolumna});
    }
    return wynik;
}

bool CzyUzywany(k7::db::Connection& db, Kartoteka k, const QString& ident)
{
    for (const Odwolanie& o : Odwolania(db, k)) {
        const QVariant v =
            db.selectValue(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2 = :ID").arg(o.tabela, o.kolumna),
                           {{QStringLiteral("ID"), ident}});
        if (v.isValid() && !v.isNull())
            return true;
    }
    return false;
}

void PrzepnijOdwolania(k7::db::Connection& db, Kartoteka k, const QString& nowy, const QString& stary)
{
    if (nowy == stary)
        return;
    // Table and column names come from the catalogue, the identifiers are bound.
    for (const Odwolanie& o : Odwolania(db, k))
        db.execSql(QStringLiteral("UPDATE %1 SET %2 = :NOWY WHERE %2 = :STARY").arg(o.tabela, o.kolumna),
                   {{QStringLiteral("NOWY"), nowy}, {QStringLiteral("STARY"), stary}});
}
