#include "grid_fixture.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using k7::DataGrid;
using k7::GridColumn;

namespace {

class GridTest : public k7test::GridDatabase
{
protected:
    void SetUp() override
    {
        GridDatabase::SetUp();
        grid = std::make_unique<DataGrid>();
        grid->resize(600, 300);
        grid->setDataSource(source.get());
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override
    {
        grid.reset();
        GridDatabase::TearDown();
    }

    QList<GridColumn> invoiceColumns() const
    {
        return {{QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 150, {}, true},
                {QStringLiteral("KWOTA"), QStringLiteral("Netto "), 77, Qt::AlignRight, true},
                {QStringLiteral("ID"), QStringLiteral("Nr"), 40, {}, false}};
    }
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    QPoint cellCentre(int row, int column) const
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }

    std::unique_ptr<DataGrid> grid;
};

} // namespace

TEST_F(GridTest, EveryVisibleFieldWithoutAColumnListTitlesVerbatimWithOne)
{
    EXPECT_FALSE(grid->hasColumnList());
    QStringList fields;
    for (const GridColumn& c : grid->columns())
        fields << c.fieldName;
    EXPECT_EQ(fields, table->fieldNames());
    EXPECT_EQ(cell(0, 1), QStringLiteral("Firma 1"));

    grid->setColumns(invoiceColumns());
    ASSERT_EQ(grid->model()->columnCount(), 3);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Netto "));
    EXPECT_EQ(cell(2, 0), QStringLiteral("Firma 3"));
    EXPECT_EQ(grid->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));
    EXPECT_EQ(grid->columnWidth(1), 77);
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_EQ(grid->columnOfField(QStringLiteral("kwota")), 1);

    // one title bold, the others plain
    grid->setBoldTitleColumn(1);
    EXPECT_TRUE(grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    grid->setBoldTitleColumn(0);
    EXPECT_FALSE(grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

    // widths and order survive reopening the data set
    grid->setColumnWidth(0, 123);
    table->close();
    table->open();
    EXPECT_EQ(grid->columnWidth(0), 123);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Firma 1"));
}

TEST_F(GridTest, CurrentRowFollowsTheDataSetBothWays)
{
    int scrolls = 0;
    table->setAfterScroll([&](k7::db::DataSet&) { ++scrolls; });

    grid->setCurrentIndex(grid->model()->index(3, 0));
    EXPECT_EQ(table->recNo(), 4);
    EXPECT_EQ(scrolls, 1);

    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(currentId(), 5);
    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(currentId(), 10);

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_EQ(currentId(), 2);

    table->last();
    EXPECT_EQ(grid->currentIndex().row(), 9);
    ASSERT_TRUE(table->locate(QStringLiteral("NAZWA"), QStringLiteral("Firma 7")));
    EXPECT_EQ(grid->currentIndex().row(), 6);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(6, {}));
}

TEST_F(GridTest, SelectedRowsComeInDataSetOrder)
{
    grid->setMultiSelect(true);
    // picked with Ctrl+click in the order 8, 2, 5
    for (int row : {7, 1, 4})
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(row, 1));
    EXPECT_EQ(grid->selectedCount(), 3);
    QList<int> ids;
    for (const k7::db::Bookmark& b : grid->selectedBookmarks()) {
        table->gotoBookmark(b);
        ids << currentId();
    }
    EXPECT_EQ(ids, (QList<int>{2, 5, 8}));

    // marked from code, the current row of the data set
    grid->clearSelectedRows();
    EXPECT_EQ(grid->selectedCount(), 0);
    table->setRecNo(9);
    grid->setCurrentRowSelected(true);
    table->setRecNo(3);
    grid->setCurrentRowSelected(true);
    ids.clear();
    for (const k7::db::Bookmark& b : grid->selectedBookmarks())
        ids << table->valueAt(table->rowOfBookmark(b), table->fieldByName(QStringLiteral("ID"))->index())
                   .toInt();
    EXPECT_EQ(ids, (QList<int>{3, 9}));
    // moving the data set from code keeps the marks
    table->first();
    EXPECT_EQ(grid->selectedCount(), 2);
}

TEST_F(GridTest, TitleClickCellClickAndDoubleClick)
{
    grid->setColumns(invoiceColumns());
    QSignalSpy titles(grid.get(), &DataGrid::titleClicked);
    QSignalSpy cells(grid.get(), &DataGrid::cellClicked);
    QSignalSpy doubles(grid.get(), &DataGrid::dblClicked);

    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, 5));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][0].toString(), QStringLiteral("KWOTA"));
    EXPECT_EQ(titles[0][1].toString(), QStringLiteral("Netto "));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells[0][0].toString(), QStringLiteral("NAZWA"));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(currentId(), 3);
}

TEST_F(GridTest, KeysReachTheHandlersWithControlCharactersAndCodes)
{
    QList<int> downs;
    QString typed;
    grid->setOnKeyDown([&](int& key, Qt::KeyboardModifiers mods) {
        downs << key;
        if (key == 46 && !(mods & Qt::ShiftModifier))
            key = 0; // the handler takes Delete
    });
    grid->setOnKeyPress([&](QChar& c) {
        typed += c;
        if (c == QLatin1Char('x'))
            c = QChar(); // swallowed
    });
    grid->setFocus();
    table->first();
    QTest::keyClick(grid.get(), Qt::Key_Return);
    QTest::keyClick(grid.get(), Qt::Key_Escape);
    QTest::keyClick(grid.get(), Qt::Key_Backspace);
    QTest::keyClicks(grid.get(), QStringLiteral("ab"));
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(typed, QString(QChar(13)) + QChar(27) + QChar(8) + QStringLiteral("ab"));
    EXPECT_EQ(downs, (QList<int>{13, 27, 8, 'A', 'B', 46, 40}));
    EXPECT_EQ(currentId(), 2); // typing does not search, Down moves

    // a handler that zeroes an arrow key stops the move
    grid->setOnKeyDown([](int& key, Qt::KeyboardModifiers) {
        if (key == 40)
            key = 0;
    });
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(currentId(), 2);
}

TEST_F(GridTest, RowColoursComeFromTheCallback)
{
    grid->setColumns(invoiceColumns());
    grid->setRowColor([](const DataGrid::RowView& r) {
        return r.value(QStringLiteral("ZAPLACONA")).toInt() == 1 ? QColor(Qt::red) : QColor(Qt::black);
    });
    EXPECT_EQ(grid->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));   // ID 1
    EXPECT_EQ(grid->model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black)); // ID 2

    // the colour follows a changed row
    table->setRecNo(2);
    table->edit();
    table->fieldByName(QStringLiteral("ZAPLACONA"))->setAsInteger(1);
    table->post();
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    table->edit();
    table->fieldByName(QStringLiteral("ZAPLACONA"))->setAsInteger(0);
    table->post();
}

TEST_F(GridTest, ColumnLayoutFileRoundTrip)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("Columns/MainPozycje.col"));
    QDir().mkpath(tmp.filePath(QStringLiteral("Columns")));

    grid->setColumns(invoiceColumns());
    grid->horizontalHeader()->moveSection(1, 0); // the user drags "Netto " first
    grid->setColumnWidth(0, 211);
    grid->setColumnVisible(2, true);
    grid->setColumnWidth(2, 33);
    const QList<GridColumn> expected = {
        {QStringLiteral("KWOTA"), QStringLiteral("Netto "), 77, Qt::AlignRight, true},
        {QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 211, {}, true},
        {QStringLiteral("ID"), QStringLiteral("Nr"), 33, {}, true}};
    EXPECT_EQ(grid->columns(), expected);
    ASSERT_TRUE(grid->saveColumns(file));

    DataGrid other;
    other.setDataSource(source.get());
    ASSERT_TRUE(other.loadColumns(file));
    EXPECT_EQ(other.columns(), expected);
    EXPECT_EQ(other.model()->index(0, 0).data().toString(), grid->model()->index(0, 1).data().toString());

    // a hidden column stays hidden
    other.setColumnVisible(0, false);
    ASSERT_TRUE(other.saveColumns(file));
    DataGrid third;
    third.setDataSource(source.get());
    ASSERT_TRUE(third.loadColumns(file));
    EXPECT_FALSE(third.columns()[0].visible);
    EXPECT_TRUE(third.isColumnHidden(0));

    // missing or foreign files leave the columns as they were
    EXPECT_FALSE(third.loadColumns(tmp.filePath(QStringLiteral("Columns/none.col"))));
    QFile junk(tmp.filePath(QStringLiteral("junk.col")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("TPF0\x0eTDBGridColumns");
    junk.close();
    EXPECT_FALSE(third.loadColumns(junk.fileName()));
    EXPECT_EQ(third.columnCount(), 3);
}

TEST_F(GridTest, DetachedGridShowsNothingAndSwappedDataSetIsFollowed)
{
    grid->setDataSource(nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    grid->setDataSource(source.get());
    EXPECT_EQ(grid->model()->rowCount(), 10);

    k7::db::Query q(db.get(), QStringLiteral("SELECT ID, NAZWA FROM T WHERE ID <= 3 ORDER BY ID DESC"));
    q.open();
    source->setDataSet(&q);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), QStringLiteral("3"));
    source->setDataSet(table.get());
    EXPECT_EQ(grid->model()->rowCount(), 10);
}

TEST(GridLarge, HundredThousandRowsOpenAndScrollWithoutAStall)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.fdb"));
    k7::db::Connection::createDatabase(path, QStringLiteral("SYSDBA"), QString());
    k7::db::Connection db(path);
    db.open();
    db.execSql(QStringLiteral(
        "CREATE TABLE DUZA (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KWOTA NUMERIC(18,4))"));
    // 10^5 rows in one statement: five copies of a table of the ten digits, crossed.
    db.execSql(QStringLiteral("CREATE TABLE CYFRY (N INTEGER)"));
    for (int i = 0; i < 10; ++i)
        db.execSql(QStringLiteral("INSERT INTO CYFRY VALUES (:N)"), {{QStringLiteral("N"), i}});
    db.execSql(QStringLiteral("INSERT INTO DUZA SELECT X, 'Towar ' || X, X * 1.25 FROM (SELECT "
                              "A.N + B.N * 10 + C.N * 100 + D.N * 1000 + E.N * 10000 + 1 AS X "
                              "FROM CYFRY A, CYFRY B, CYFRY C, CYFRY D, CYFRY E)"));
    k7::db::Query q(&db, QStringLiteral("SELECT ID, NAZWA, KWOTA FROM DUZA ORDER BY ID"));
    q.open();
    ASSERT_EQ(q.recordCount(), 100000);
    k7::db::DataSource ds(&q);

    QElapsedTimer t;
    t.start();
    DataGrid grid;
    grid.resize(600, 400);
    grid.setDataSource(&ds);
    grid.show();
    QCoreApplication::processEvents();
    const qint64 openMs = t.elapsed();

    t.restart();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&grid, Qt::Key_PageUp);
    q.setRecNo(50000);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 3);
    QCoreApplication::processEvents();
    const qint64 scrollMs = t.elapsed();

    EXPECT_EQ(grid.model()->rowCount(), 100000);
    EXPECT_EQ(grid.currentIndex().row(), 49999);
    EXPECT_LT(openMs, 1000) << "opening the grid took " << openMs << " ms";
    EXPECT_LT(scrollMs, 1000) << "scrolling took " << scrollMs << " ms";
    std::printf("grid over 100000 rows: open %lld ms, scroll %lld ms\n", openMs, scrollMs);
}
