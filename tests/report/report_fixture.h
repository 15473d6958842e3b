#pragma once

// One small database per test program for the engine's tests: POZ holds 1000 numbered rows
// (LP 1..1000, a name, an amount), OBRAZY two BLOBs (1: a 40 x 20 PNG, 2: bytes that are no
// picture). Tests read the first n rows through their own query.

#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSet.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace k7test {

class ReportDb
{
public:
    static ReportDb& instance()
    {
        static ReportDb db;
        return db;
    }
    k7::db::Connection& connection() { return *m_conn; }

    // The first n rows of POZ, open, ordered by LP.
    std::unique_ptr<k7::db::Query> rows(int n)
    {
        auto q = std::make_unique<k7::db::Query>(m_conn.get());
        q->setSql(QStringLiteral("SELECT LP, NAZWA, KWOTA FROM POZ WHERE LP <= :N ORDER BY LP"));
        q->paramByName(QStringLiteral("N"))->setValue(n);
        q->open();
        return q;
    }

    std::unique_ptr<k7::db::Query> picture(int id)
    {
        auto q = std::make_unique<k7::db::Query>(m_conn.get());
        q->setSql(QStringLiteral("SELECT ID, OBRAZ FROM OBRAZY WHERE ID = :ID"));
        q->paramByName(QStringLiteral("ID"))->setValue(id);
        q->open();
        return q;
    }

    static QByteArray png(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        return bytes;
    }

private:
    ReportDb()
    {
        const QString path = m_dir.filePath(QStringLiteral("raport.fdb"));
        k7::db::Connection::createDatabase(path, QStringLiteral("SYSDBA"), QString());
        m_conn = std::make_unique<k7::db::Connection>(path);
        m_conn->open();
        m_conn->execSql(QStringLiteral(
            "CREATE TABLE POZ (LP INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(300), KWOTA NUMERIC(18,2))"));
        m_conn->execSql(QStringLiteral("CREATE TABLE OBRAZY (ID INTEGER NOT NULL PRIMARY KEY, OBRAZ BLOB)"));
        m_conn->startTransaction(k7::db::Connection::Isolation::Snapshot);
        for (int i = 1; i <= 1000; ++i)
            m_conn->execSql(QStringLiteral("INSERT INTO POZ (LP, NAZWA, KWOTA) VALUES (:I, :N, :K)"),
                            {{"I", i}, {"N", QStringLiteral("Pozycja %1 żółć").arg(i)}, {"K", i * 1.25}});
        m_conn->execSql(QStringLiteral("INSERT INTO OBRAZY (ID, OBRAZ) VALUES (1, :B)"), {{"B", png(40, 20)}});
        m_conn->execSql(QStringLiteral("INSERT INTO OBRAZY (ID, OBRAZ) VALUES (2, :B)"),
                        {{"B", QByteArray("this is no picture at all, only some bytes")}});
        m_conn->commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<k7::db::Connection> m_conn;
};

} // namespace k7test
