#pragma once

// A statement with its named parameters, so that typed text reaches the database only as bound values.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace k7::db {
class Query;
} // namespace k7::db

// A statement and the values of its named parameters.
struct ZapytanieSql
{
    QString sql;
    QVariantMap parametry;
};

// Closes the query, gives it the statement and its parameter values (they never enter the text).
void UstawZapytanie(k7::db::Query& q, const ZapytanieSql& z);

namespace k7::db {
class Connection;
} // namespace k7::db

// The rows of a select whose parameters are bound by position, each row its first `kolumn` values. Inside
// a save's read-committed transaction the data sets do not read, so the statement runs as that
// transaction's own (prepared once for the connection); elsewhere it runs on its own.
std::vector<QVariantList> WierszeZapytania(k7::db::Connection& db, const QString& sql,
                                           const QVariantList& parametry, int kolumn);

// The first row of a select that gives at most one (by a key, or FIRST 1): inside a save's transaction
// it comes back with the run, one round trip in place of two. None when there is no row.
std::optional<QVariantList> WierszZapytania(k7::db::Connection& db, const QString& sql,
                                            const QVariantList& parametry, int kolumn);
