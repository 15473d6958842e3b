#pragma once

// One small Firebird database per test program, made once: a table of ten rows for grids and
// data-aware controls.

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/widgets/DataGrid.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace k7test {

class GridDatabase : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath(QStringLiteral("grid.fdb"));
        k7::db::Connection::createDatabase(path, QStringLiteral("SYSDBA"), QString());
        db = std::make_unique<k7::db::Connection>(path);
        db->open();
        db->execSql(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), "
                                   "KWOTA NUMERIC(18,4), ZAPLACONA SMALLINT, UWAGI VARCHAR(250), "
                                   "ID_GRUPY INTEGER, LOGO BLOB SUB_TYPE 0)"));
        db->execSql(QStringLiteral("CREATE TABLE LINIE (LP INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(20), "
                                   "ILOSC NUMERIC(18,4), VAT VARCHAR(5))"));
        db->execSql(
            QStringLiteral("CREATE TABLE GRUPY (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40))"));
        for (int i = 1; i <= 10; ++i)
            db->execSql(QStringLiteral("INSERT INTO T (ID, NAZWA, KWOTA, ZAPLACONA, ID_GRUPY) "
                                       "VALUES (:ID, :NAZWA, :KWOTA, :ZAPLACONA, :GRUPA)"),
                        {{QStringLiteral("ID"), i},
                         {QStringLiteral("NAZWA"), QStringLiteral("Firma %1").arg(i)},
                         {QStringLiteral("KWOTA"), i * 10.5},
                         {QStringLiteral("ZAPLACONA"), i % 2},
                         {QStringLiteral("GRUPA"), 1 + i % 3}});
        for (int i = 1; i <= 3; ++i)
            db->execSql(
                QStringLiteral("INSERT INTO GRUPY (ID, NAZWA) VALUES (:ID, :N)"),
                {{QStringLiteral("ID"), i}, {QStringLiteral("N"), QStringLiteral("Grupa %1").arg(i)}});
    }
    static void TearDownTestSuite()
    {
        db.reset();
        dir.reset();
    }

    void SetUp() override
    {
        table = std::make_unique<k7::db::Table>(db.get(), QStringLiteral("T"));
        table->setIndexFieldNames(QStringLiteral("ID"));
        table->open();
        source = std::make_unique<k7::db::DataSource>(table.get());
    }
    void TearDown() override
    {
        source.reset();
        table.reset();
    }

    int currentId() const { return table->fieldByName(QStringLiteral("ID"))->asInteger(); }

    // Three fresh lines "Linia 1".."Linia 3" in LINIE, open in lines with their source, as the editors'
    // lines grids use them.
    void openThreeLines()
    {
        db->execSql(QStringLiteral("DELETE FROM LINIE"));
        for (int i = 1; i <= 3; ++i)
            db->execSql(QStringLiteral("INSERT INTO LINIE VALUES (:LP, :N, :I, '23')"),
                        {{QStringLiteral("LP"), i},
                         {QStringLiteral("N"), QStringLiteral("Linia %1").arg(i)},
                         {QStringLiteral("I"), i}});
        lines = std::make_unique<k7::db::Table>(db.get(), QStringLiteral("LINIE"));
        lines->setIndexFieldNames(QStringLiteral("LP"));
        lines->open();
        linesSource = std::make_unique<k7::db::DataSource>(lines.get());
    }

    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline std::unique_ptr<k7::db::Connection> db;
    std::unique_ptr<k7::db::Table> table;
    std::unique_ptr<k7::db::DataSource> source;
    std::unique_ptr<k7::db::Table> lines;
    std::unique_ptr<k7::db::DataSource> linesSource;
};

// An editable lines grid over three fresh lines in a window of its own, as the editors use one. The
// test makes the window and its widgets (their order is the focus order), then shows them.
class EditableLinesGrid : public GridDatabase
{
protected:
    void SetUp() override
    {
        GridDatabase::SetUp();
        openThreeLines();
        window = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        window.reset();
        linesSource.reset();
        lines.reset();
        GridDatabase::TearDown();
    }
    // Binds the grid to the lines with these columns, makes it editable and shows the window active
    // with the grid focused.
    void showEditable(const QList<k7::GridColumn>& columns)
    {
        grid->setDataSource(linesSource.get());
        grid->setColumns(columns);
        grid->setReadOnly(false);
        window->resize(600, 360);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
    }

    std::unique_ptr<QWidget> window;
    k7::DataGrid* grid = nullptr;
};

} // namespace k7test
