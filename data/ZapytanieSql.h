#pragma once

// A statement with its named parameters, so that typed text reaches the database only as bound values.

#include <QString>
#include <QVariantMap>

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
