// Opening a large table through the data-set layer: N rows of 14 columns (an invoice-lines table).
// Measures the time to open the table and show its first rows in the program's grid, to move to the last row,
// to scroll through every row, and, for comparison, the raw driver reading every row.
//
//   bench_open [--n N] [--dir DIR]
//
// Prints one "key value" line per figure, times in milliseconds; "ratio" is the layer reading every
// row (open + recordCount) divided by the raw driver reading them.

#include "bench/BenchCommon.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

void report(const char* key, double value)
{
    std::printf("%s %.1f\n", key, value);
    std::fflush(stdout);
}

void fill(const QString& path, int n)
{
    k7::db::Connection::createDatabase(path, QStringLiteral("SYSDBA"), QString());
    k7::db::Connection db(path);
    db.open();
    db.execSql(QStringLiteral(
        "CREATE TABLE LINIE (ID INTEGER NOT NULL PRIMARY KEY, NR_FAKTURY VARCHAR(30), LP INTEGER, "
        "NAZWA VARCHAR(100), ILOSC NUMERIC(18,4), VAT VARCHAR(5), JM VARCHAR(10), NETTO NUMERIC(18,2), "
        "NETTO_JEDN NUMERIC(18,4), KWOTAVAT NUMERIC(18,2), BRUTTO NUMERIC(18,2), RABATPR NUMERIC(18,2), "
        "WYDANO SMALLINT, PKWIU VARCHAR(20))"));
    db.startTransaction(k7::db::Connection::Isolation::Snapshot);
    QSqlQuery q(db.sqlDatabase());
    if (!q.prepare(
            QStringLiteral("INSERT INTO LINIE VALUES (?, ?, ?, ?, 3, '23', 'szt.', 30, 10, 6.9, 36.9, 0, "
                           "0, '62.01')")))
        bench::fail(q.lastError().text());
    for (int i = 0; i < n; ++i) {
        q.bindValue(0, i);
        q.bindValue(1, QStringLiteral("%1/%2/2025").arg(i / 10 + 1).arg(i % 12 + 1));
        q.bindValue(2, i % 10 + 1);
        q.bindValue(3, QStringLiteral("Usługa programistyczna nr %1").arg(i));
        if (!q.exec())
            bench::fail(q.lastError().text());
    }
    q.finish();
    db.commit();
    db.close();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(100000, 1);
    const int n = args.n;
    const QString path = args.dir + QStringLiteral("bench_open.fdb");
    QFile::remove(path);
    QElapsedTimer t;
    t.start();
    fill(path, n);
    std::printf("rows %d\n", n);
    report("fill_ms", t.elapsed());

    try {
        k7::db::Connection db(path);
        db.open();
        k7::db::Table table(&db, QStringLiteral("LINIE"));
        table.setIndexFieldNames(QStringLiteral("ID"));
        table.open(); // warm the engine's cache and the statement; not counted
        table.close();

        // Open and show the first rows in a grid.
        k7::db::DataSource source(&table);
        k7::DataGrid view;
        view.resize(900, 600);
        view.setDataSource(&source);
        view.show();
        QAbstractItemModel& model = *view.model();
        app.processEvents();
        t.restart();
        table.open();
        app.processEvents();
        QString shown;
        for (int row = 0; row < 30 && row < model.rowCount(); ++row)
            shown += model.data(model.index(row, 3)).toString();
        report("open_show_ms", t.elapsed());
        if (shown.isEmpty())
            bench::fail(QStringLiteral("no rows shown"));

        // The last row from a fresh open.
        t.restart();
        table.last();
        app.processEvents();
        report("last_ms", t.elapsed());
        if (table.fieldByName(QStringLiteral("ID"))->asInteger() != n - 1 || model.rowCount() != n)
            bench::fail(QStringLiteral("last() did not reach the last row"));
        table.close();
        app.processEvents();

        // Scroll through every row from a fresh open (views detached, as the program's loops do).
        source.setDataSet(nullptr);
        t.restart();
        table.open();
        int rows = 0;
        double sum = 0;
        for (table.first(); !table.eof(); table.next()) {
            sum += table.fieldByName(QStringLiteral("BRUTTO"))->asFloat();
            ++rows;
        }
        report("open_scroll_all_ms", t.elapsed());
        if (rows != n || sum <= 0)
            bench::fail(QStringLiteral("scrolled %1 rows of %2").arg(rows).arg(n));
        t.restart();
        for (table.first(); !table.eof(); table.next())
            sum += table.fieldByName(QStringLiteral("BRUTTO"))->asFloat();
        report("scroll_fetched_ms", t.elapsed());
        table.close();

        // Every row read by the layer, then by the raw driver.
        t.restart();
        table.open();
        const int count = table.recordCount();
        const double layer = t.elapsed();
        report("open_read_all_ms", layer);
        table.close();
        if (count != n)
            bench::fail(QStringLiteral("recordCount %1 of %2").arg(count).arg(n));
        t.restart();
        {
            QSqlQuery q(db.sqlDatabase());
            q.setForwardOnly(true);
            if (!q.exec(QStringLiteral("SELECT * FROM LINIE ORDER BY ID")))
                bench::fail(q.lastError().text());
            int raw = 0;
            while (q.next()) {
                for (int i = 0; i < 14; ++i)
                    (void)q.value(i);
                ++raw;
            }
            if (raw != n)
                bench::fail(QStringLiteral("raw read %1 of %2").arg(raw).arg(n));
        }
        const double raw = t.elapsed();
        report("raw_read_all_ms", raw);
        report("ratio", raw > 0 ? layer / raw : 0);
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
