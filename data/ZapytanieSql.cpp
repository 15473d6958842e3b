/*
 * Fills a data set's query by parameter name, or reads rows directly with parameters bound by
 * position. The direct reads pick their statement from the connection's state: a native one inside
 * a native transaction, a cached driver query inside any other, and a query of their own when none
 * is open. Every path copies the values out and finishes the statement before returning, so no
 * result depends on an open cursor.
 */
#include "data/ZapytanieSql.h"

#include "platform/dataset/Connection.h"
#include "platform/dataset/NativeStatement.h"
#include "platform/dataset/Param.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/ReadOnlyReads.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

void UstawZapytanie(k7::db::Query& q, const ZapytanieSql& z)
{
    q.close();
    // The text goes in before the values, because the parameters are then looked up by the names
    // it uses.
    q.setSql(z.sql);
    for (auto it = z.parametry.cbegin(); it != z.parametry.cend(); ++it)
        q.paramByName(it.key())->setValue(it.value());
}

std::vector<QVariantList> WierszeZapytania(k7::db::Connection& db, const QString& sql,
                                           const QVariantList& parametry, int kolumn)
{
    return db.withLink([&] {
        std::vector<QVariantList> wiersze;
        if (db.inNativeTransaction()) {
            k7::db::NativeStatement& n = db.nativeStatement(sql);
            // Positions count from 0: parametry[0] fills the first placeholder, so the list must
            // follow the order of the placeholders in the text.
            for (int i = 0; i < parametry.size(); ++i)
                n.bind(i, parametry[i]);
            n.execute();
            while (n.next()) {
                QVariantList w;
                for (int i = 0; i < kolumn; ++i)
                    w << n.value(i);
                wiersze.push_back(w);
            }
            n.finish();
            return wiersze;
        }
        // Declared before the query, so it is destroyed after it and outlasts the whole read.
        std::optional<k7::db::ReadOnlyReads> czytanie;
        std::optional<QSqlQuery> wlasne;
        QSqlQuery* q = nullptr;
        if (db.inTransaction()) {
            q = &db.cachedStatement(sql);
        } else {
            db.checkConnected();
            // A select on its own: the driver's transaction for it is a read-only one.
            czytanie.emplace();
            wlasne.emplace(db.sqlDatabase());
            // Qt needs this set before the statement is prepared; rows are then read once, in
            // order, without being cached.
            wlasne->setForwardOnly(true);
            if (!wlasne->prepare(sql))
                db.raiseError(sql, k7::db::Connection::engineMessage(wlasne->lastError()));
            q = &*wlasne;
        }
        for (int i = 0; i < parametry.size(); ++i)
            q->bindValue(i, parametry[i]);
        if (!q->exec())
            db.raiseError(sql, k7::db::Connection::engineMessage(q->lastError()));
        while (q->next()) {
            QVariantList w;
            for (int i = 0; i < kolumn; ++i)
                w << q->value(i);
            wiersze.push_back(w);
        }
        q->finish();
        return wiersze;
    });
}

std::optional<QVariantList> WierszZapytania(k7::db::Connection& db, const QString& sql,
                                            const QVariantList& parametry, int kolumn)
{
    if (!db.inNativeTransaction()) {
        // Reads the whole result and keeps its front row, so a select matching many rows costs all
        // of them here.
        std::vector<QVariantList> w = WierszeZapytania(db, sql, parametry, kolumn);
        return w.empty() ? std::nullopt : std::optional<QVariantList>(std::move(w.front()));
    }
    return db.withLink([&]() -> std::optional<QVariantList> {
        k7::db::NativeStatement& n = db.nativeStatement(sql);
        for (int i = 0; i < parametry.size(); ++i)
            n.bind(i, parametry[i]);
        n.executeOne();
        std::optional<QVariantList> wiersz;
        // Only one row is fetched; no row leaves the optional empty, which differs from a row of
        // nulls.
        if (n.next()) {
            wiersz.emplace();
            for (int i = 0; i < kolumn; ++i)
                *wiersz << n.value(i);
        }
        n.finish();
        return wiersz;
    });
}
