#pragma once

// A database as its catalogue states it, for tests that compare databases made in two ways (a copy or a
// restore of what the build made, and the upgrade chain run on a new database).

#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"

#include <QStringList>

#include <string>

namespace k7test {

inline QStringList wiersze(k7::db::Connection& db, const QString& sql, const QString& przedrostek)
{
    QStringList w;
    k7::db::Query q(&db, sql);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QStringList pola;
        for (int i = 0; i < q.fieldCount(); ++i)
            pola << (q.field(i)->isNull() ? QStringLiteral("<null>") : q.field(i)->asString().trimmed());
        w << przedrostek + QLatin1Char(' ') + pola.join(QLatin1Char('|'));
    }
    return w;
}

// The database as its catalogue states it: character set and collation, dialect, page size, forced writes;
// every column with its type, default and collation (an empty sub-type or flag as 0: the engine's restore
// writes the 0 its DDL leaves empty); the texts of views, procedures, triggers; indexes and
// constraints; generators with their values; and every row of every table (the seed rows, the version's).
inline QStringList katalog(const QString& plik, const QString& uzytkownik = QString(),
                           const QString& haslo = QString())
{
    k7::db::Connection db(plik, uzytkownik.isEmpty() ? QStringLiteral("SYSDBA") : uzytkownik, haslo);
    db.open();
    QStringList k;
    k << wiersze(
        db,
        "SELECT D.RDB$CHARACTER_SET_NAME, C.RDB$DEFAULT_COLLATE_NAME, M.MON$SQL_DIALECT, "
        "M.MON$PAGE_SIZE, M.MON$FORCED_WRITES, M.MON$ODS_MAJOR, M.MON$READ_ONLY, M.MON$SWEEP_INTERVAL "
        "FROM RDB$DATABASE D JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_NAME = "
        "D.RDB$CHARACTER_SET_NAME CROSS JOIN MON$DATABASE M",
        "BAZA");
    k << wiersze(
        db,
        "SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE, "
        "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), F.RDB$FIELD_LENGTH, F.RDB$CHARACTER_LENGTH, "
        "F.RDB$FIELD_PRECISION, "
        "F.RDB$FIELD_SCALE, F.RDB$CHARACTER_SET_ID, COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID), "
        "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
        "CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(4000)), "
        "IIF(RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$', '', RF.RDB$FIELD_SOURCE) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 3",
        "KOLUMNA");
    k << wiersze(db,
                 "SELECT RDB$RELATION_NAME, RDB$VIEW_SOURCE FROM RDB$RELATIONS "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NOT NULL ORDER BY 1",
                 "WIDOK");
    k << wiersze(db,
                 "SELECT RDB$PROCEDURE_NAME, RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
                 "PROCEDURA");
    k << wiersze(
        db, "SELECT RDB$FUNCTION_NAME FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
        "FUNKCJA");
    k << wiersze(db,
                 "SELECT RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                 "RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE FROM RDB$TRIGGERS "
                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
                 "WYZWALACZ");
    k << wiersze(
        db,
        "SELECT I.RDB$INDEX_NAME, I.RDB$RELATION_NAME, I.RDB$UNIQUE_FLAG, COALESCE(I.RDB$INDEX_TYPE, 0), "
        "COALESCE(I.RDB$INDEX_INACTIVE, 0), I.RDB$FOREIGN_KEY, CAST(I.RDB$EXPRESSION_SOURCE AS "
        "VARCHAR(4000)), "
        "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S.RDB$FIELD_NAME FROM "
        "RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME ORDER BY "
        "S.RDB$FIELD_POSITION) S) FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
        "INDEKS");
    // A constraint's generated name (INTEG_n) follows the order the tables were made in: it is told by what
    // it constrains (a NOT NULL constraint's column is its check's trigger name).
    k << wiersze(
        db,
        "SELECT IIF(C.RDB$CONSTRAINT_NAME STARTING WITH 'INTEG_', 'INTEG_', C.RDB$CONSTRAINT_NAME), "
        "C.RDB$CONSTRAINT_TYPE, C.RDB$RELATION_NAME, C.RDB$INDEX_NAME, K.RDB$TRIGGER_NAME FROM "
        "RDB$RELATION_CONSTRAINTS C LEFT JOIN RDB$CHECK_CONSTRAINTS K ON K.RDB$CONSTRAINT_NAME = "
        "C.RDB$CONSTRAINT_NAME AND C.RDB$CONSTRAINT_TYPE = 'NOT NULL' WHERE C.RDB$RELATION_NAME NOT "
        "STARTING WITH 'RDB$' AND C.RDB$RELATION_NAME NOT STARTING WITH 'MON$' ORDER BY 3, 2, 5, 4, 1",
        "WIEZY");
    k << wiersze(
        db,
        "SELECT RDB$FIELD_NAME, RDB$FIELD_TYPE, RDB$FIELD_LENGTH, CAST(RDB$DEFAULT_SOURCE AS "
        "VARCHAR(4000)) FROM RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT "
        "STARTING WITH 'RDB$' ORDER BY 1",
        "DOMENA");
    k << wiersze(
        db,
        "SELECT RDB$EXCEPTION_NAME, RDB$MESSAGE FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
        "= 0 ORDER BY 1",
        "WYJATEK");
    // Names from the catalogue itself, never from input.
    for (const QString& g : wiersze(db,
                                    "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE "
                                    "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1",
                                    QString()))
        k << wiersze(db, "SELECT GEN_ID(\"" + g.trimmed() + "\", 0) FROM RDB$DATABASE",
                     "GENERATOR " + g.trimmed());
    db.clearMetadataCache();
    for (const QString& t : db.tableNames()) {
        QStringList w = wiersze(db, "SELECT * FROM \"" + t + "\"", "WIERSZ " + t);
        w.sort();
        k << w;
    }
    db.close();
    return k;
}

// What one list has and the other lacks, for a readable failure.
inline std::string roznica(const QStringList& a, const QStringList& b)
{
    QStringList r;
    for (const QString& l : a)
        if (!b.contains(l))
            r << "- " + l;
    for (const QString& l : b)
        if (!a.contains(l))
            r << "+ " + l;
    return r.mid(0, 400).join('\n').toStdString();
}

} // namespace k7test
