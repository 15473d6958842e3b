// The program's grid over a large query: N rows of three columns. Measures the query's open (the
// data set's first fetch), showing the grid over it, and moving through it the way a person does
// (Ctrl+End, twenty Page Ups, a jump of the data set to the middle, a drag of the scroll bar).
//
//   bench_grid [--n N] [--dir DIR]
//
// Prints one "key value" line per figure, times in milliseconds.

#include "bench/BenchCommon.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Query.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>

#include <cstdio>

namespace {

void report(const char* key, double value)
{
    std::printf("%s %.1f\n", key, value);
    std::fflush(stdout);
}

// A key pressed and released on the grid, as the keyboard sends it.
void key(QWidget* w, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, modifiers);
    QApplication::sendEvent(w, &release);
}

// n rows in one statement: a table of the ten digits crossed with itself as often as n needs.
void fill(k7::db::Connection& db, int n)
{
    db.execSql(QStringLiteral("CREATE TABLE DUZA (ID INTEGER, NAZWA VARCHAR(40), KWOTA NUMERIC(18,4))"));
    db.execSql(QStringLiteral("CREATE TABLE CYFRY (N INTEGER)"));
    for (int i = 0; i < 10; ++i)
        db.execSql(QStringLiteral("INSERT INTO CYFRY VALUES (:N)"), {{QStringLiteral("N"), i}});
    QString from = QStringLiteral("CYFRY C0");
    QString number = QStringLiteral("C0.N");
    qint64 scale = 10;
    for (int k = 1; scale < n; ++k, scale *= 10) {
        from += QStringLiteral(", CYFRY C%1").arg(k);
        number += QStringLiteral(" + C%1.N * %2").arg(k).arg(scale);
    }
    db.execSql(QStringLiteral("INSERT INTO DUZA SELECT X, 'Towar ' || X, X * 1.25 FROM (SELECT %1 + 1 AS X "
                              "FROM %2) WHERE X <= :N")
                   .arg(number, from),
               {{QStringLiteral("N"), n}});
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(100000, 100);
    const int n = args.n;
    const QString path = args.dir + QStringLiteral("bench_grid.fdb");
    QFile::remove(path);
    try {
        k7::db::Connection::createDatabase(path, QStringLiteral("SYSDBA"), QString());
        k7::db::Connection db(path);
        db.open();
        fill(db, n);
        std::printf("rows %d\n", n);

        QElapsedTimer t;
        t.start();
        k7::db::Query q(&db, QStringLiteral("SELECT ID, NAZWA, KWOTA FROM DUZA ORDER BY ID"));
        q.open();
        report("query_open_ms", t.elapsed());
        if (q.recordCount() != n)
            bench::fail(QStringLiteral("the query has %1 rows of %2").arg(q.recordCount()).arg(n));
        k7::db::DataSource source(&q);

        t.restart();
        k7::DataGrid grid;
        grid.resize(600, 400);
        grid.setDataSource(&source);
        grid.show();
        app.processEvents();
        report("grid_open_ms", t.elapsed());

        t.restart();
        grid.setFocus();
        key(&grid, Qt::Key_End, Qt::ControlModifier);
        app.processEvents();
        for (int i = 0; i < 20; ++i)
            key(&grid, Qt::Key_PageUp);
        q.setRecNo(n / 2);
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 3);
        app.processEvents();
        report("grid_scroll_ms", t.elapsed());
        if (grid.currentIndex().row() != n / 2 - 1)
            bench::fail(QStringLiteral("the grid stands on row %1").arg(grid.currentIndex().row()));
    } catch (const std::exception& e) {
        bench::fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
