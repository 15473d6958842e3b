/*
 * Runs the grid in a shown window with real key and mouse events and checks it against the data
 * set beneath it. The current row, the edits and the row marks pass between grid and data set in
 * both directions, so tests act on one side and look at the other. Grid rows count from 0 and
 * record numbers from 1, hence the offset of one in many expectations. The groups cover a small
 * read-only table, column layouts kept in files, large lists that are read in parts, and an
 * editable grid with its cell editors. Tests that change rows of the small table restore them.
 */
#include "grid_fixture.h"
#include "platform/system/Exception.h"
#include "platform/system/ProgramIdentity.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/MessageService.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using k7::DataGrid;
using k7::GridColumn;

namespace {

// Sets up a read-only grid of 600 by 300 over the fixture's table, with helpers that read a cell
// through the model and find its place on the screen.
class GridTest : public k7test::GridDatabase
{
protected:
    void SetUp() override
    {
        // The base class comes first, since the grid needs its data source.
        GridDatabase::SetUp();
        grid = std::make_unique<DataGrid>();
        grid->resize(600, 300);
        grid->setDataSource(source.get());
        grid->show();
        // Clicks and cell positions need a window that is laid out and on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    void TearDown() override
    {
        // The grid goes before the base class tears down the source and table it is attached to.
        grid.reset();
        GridDatabase::TearDown();
    }

    // Each column tests something: the trailing space in "Netto " shows that titles are not
    // trimmed, 77 is an unusual width, and ID is listed but hidden. The order differs from that of
    // the table, where ID stands before NAZWA.
    QList<GridColumn> invoiceColumns() const
    {
        return {{QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 150, {}, true},
                {QStringLiteral("KWOTA"), QStringLiteral("Netto "), 77, Qt::AlignRight, true},
                {QStringLiteral("ID"), QStringLiteral("Nr"), 40, {}, false}};
    }
    QString cell(int row, int column) const { return grid->model()->index(row, column).data().toString(); }
    QPoint cellCentre(int row, int column) const
    {
        // The point is in viewport coordinates, so clicks have to go to grid->viewport(), not to
        // the grid.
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
    // The role returns vertical and horizontal flags together, so the mask keeps just the
    // horizontal part.
    EXPECT_EQ(grid->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
              int(Qt::AlignRight));
    EXPECT_EQ(grid->columnWidth(1), 77);
    // A hidden column still counts among the three of the model; hiding happens in the view.
    EXPECT_TRUE(grid->isColumnHidden(2));
    // Field names are found whatever their case.
    EXPECT_EQ(grid->columnOfField(QStringLiteral("kwota")), 1);

    // one title bold, the others plain
    grid->setBoldTitleColumn(1);
    EXPECT_TRUE(grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // Giving the bold title to column 0 takes it away from column 1.
    grid->setBoldTitleColumn(0);
    EXPECT_FALSE(grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

    // widths and order survive reopening the data set
    grid->setColumnWidth(0, 123);
    table->close();
    table->open();
    EXPECT_EQ(grid->columnWidth(0), 123);
    EXPECT_EQ(cell(0, 0), QStringLiteral("Firma 1"));
}

// Listed widths were set for another font: a title never comes out cut, a wider width stays, and a
// width the user sets afterwards is kept even when it is narrower than the title.
TEST_F(GridTest, AListedWidthNeverCutsItsTitle)
{
    const QString dlugi = QStringLiteral("Nazwa kontrahenta na fakturze");
    // 20 pixels are too few for the long title, so that column is widened; 77 has room for "Netto
    // " and is taken as listed.
    grid->setColumns(
        {{QStringLiteral("NAZWA"), dlugi, 20}, {QStringLiteral("KWOTA"), QStringLiteral("Netto "), 77}});
    const QHeaderView* header = grid->horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The room a title needs is the width of its text plus the header margin on both sides.
    EXPECT_GE(grid->columnWidth(0), header->fontMetrics().horizontalAdvance(dlugi) + 2 * margin);
    EXPECT_EQ(grid->columnWidth(1), 77);

    // 40 is narrower than the title on purpose: reopening must not run the widening again over a
    // width set by hand.
    grid->setColumnWidth(0, 40);
    table->close();
    table->open();
    EXPECT_EQ(grid->columnWidth(0), 40);
}

// A grid laid out before it is first shown (a tab not yet opened) gets its header's final font only
// then: the titles are measured again at the show.
TEST_F(GridTest, TitlesAreMeasuredAgainWhenAHiddenGridIsFirstShown)
{
    const QString tytul = QStringLiteral("Aktualny numer");
    grid->hide();
    grid->setColumns({{QStringLiteral("NAZWA"), tytul, 20}});
    // The larger font is set after the columns were measured, which imitates a font that arrives
    // late. The width noted in przed still belongs to the small font.
    QFont wieksza = grid->horizontalHeader()->font();
    wieksza.setPointSizeF(wieksza.pointSizeF() * 2);
    grid->horizontalHeader()->setFont(wieksza);
    const int przed = grid->columnWidth(0);
    grid->show();
    EXPECT_GT(grid->columnWidth(0), przed);
    EXPECT_GE(grid->columnWidth(0), grid->horizontalHeader()->sectionSizeHint(0));
}

TEST_F(GridTest, CurrentRowFollowsTheDataSetBothWays)
{
    int scrolls = 0;
    table->setAfterScroll([&](k7::db::DataSet&) { ++scrolls; });

    // Grid row 3 is record 4. The count of exactly one scroll shows that the move does not echo
    // from the data set back to the grid and out again.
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

    // From here on the data set moves and the grid has to follow; "Firma 7" stands at grid row 6.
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
    // The bookmarks come in the order of the rows, not of the clicks: 2, 5, 8. gotoBookmark()
    // moves the table, so each ID is read from the row reached.
    for (const k7::db::Bookmark& b : grid->selectedBookmarks()) {
        table->gotoBookmark(b);
        ids << currentId();
    }
    EXPECT_EQ(ids, (QList<int>{2, 5, 8}));

    // marked from code, the current row of the data set
    grid->clearSelectedRows();
    EXPECT_EQ(grid->selectedCount(), 0);
    table->setRecNo(9);
    // Marks whichever row the data set stands on, so setRecNo() has to come first each time. Row 9
    // is marked before row 3, to show the sorting again.
    grid->setCurrentRowSelected(true);
    table->setRecNo(3);
    grid->setCurrentRowSelected(true);
    ids.clear();
    // valueAt() reads a row by its number and leaves the data set where it is, unlike the loop
    // above.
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
    // 10 pixels inside the section keeps the click away from the border, where a press would
    // resize the column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, 5));
    // The count is asserted before the arguments are read, since indexing an empty spy would
    // crash.
    ASSERT_EQ(titles.count(), 1);
    // The signal carries the field name and the title exactly as listed, with the space at its
    // end.
    EXPECT_EQ(titles[0][0].toString(), QStringLiteral("KWOTA"));
    EXPECT_EQ(titles[0][1].toString(), QStringLiteral("Netto "));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    ASSERT_EQ(cells.count(), 1);
    EXPECT_EQ(cells[0][0].toString(), QStringLiteral("NAZWA"));
    // The double click is on row 2, so the data set must stand on record 3 afterwards.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(currentId(), 3);
}

TEST_F(GridTest, KeysReachTheHandlersWithControlCharactersAndCodes)
{
    QList<int> downs;
    QString typed;
    // The key comes by reference: setting it to 0 tells the grid that the handler has dealt with
    // it, and any other value lets the grid go on.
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
    // Return, Escape and Backspace reach the key press handler as the characters 13, 27 and 8.
    // Delete and Down produce no character and are missing here.
    EXPECT_EQ(typed, QString(QChar(13)) + QChar(27) + QChar(8) + QStringLiteral("ab"));
    // The key down handler gets codes of keys, not characters, so typing "ab" reports 'A' and 'B'.
    // Delete is listed as well, because the code is noted before the handler sets it to 0.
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
    // The callback reads ZAPLACONA although it is not among the shown columns: the row view gives
    // access to the fields of the data set by name.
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
    // The folder has to exist before the layout is saved into it.
    QDir().mkpath(tmp.filePath(QStringLiteral("Columns")));

    grid->setColumns(invoiceColumns());
    // Moving a section changes where it is shown, not its number. Column 0 is therefore still
    // NAZWA in the next line, although it now stands second.
    grid->horizontalHeader()->moveSection(1, 0); // the user drags "Netto " first
    grid->setColumnWidth(0, 211);
    grid->setColumnVisible(2, true);
    grid->setColumnWidth(2, 33);
    // columns() lists them as they stand on the screen, with the new widths and with ID made
    // visible.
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
    // The loading grid builds its model in the saved order, so KWOTA is column 0 there, while in
    // the first grid it kept number 1 and was just moved.
    EXPECT_EQ(other.model()->index(0, 0).data().toString(), grid->model()->index(0, 1).data().toString());

    // a hidden column stays hidden
    other.setColumnVisible(0, false);
    ASSERT_TRUE(other.saveColumns(file));
    DataGrid third;
    third.setDataSource(source.get());
    ASSERT_TRUE(third.loadColumns(file));
    EXPECT_FALSE(third.columns()[0].visible);
    EXPECT_TRUE(third.isColumnHidden(0));

    // pick lists and read-only columns of editable grids are kept too
    QList<GridColumn> lines = {{QStringLiteral("LP"), QStringLiteral("Lp."), 30, {}, true, {}, true},
                               {QStringLiteral("VAT"),
                                QStringLiteral("VAT"),
                                -1,
                                Qt::AlignHCenter,
                                true,
                                {QStringLiteral("zw."), QStringLiteral("23")}}};
    // Check box values are set by name after construction. The file functions are then called
    // directly, without a grid, so the comparison covers what the file keeps and not what a grid
    // makes of it.
    GridColumn issued(QStringLiteral("WYDANO"), QStringLiteral("Wydaj"));
    issued.checkedValue = QStringLiteral("1");
    issued.uncheckedValue = QStringLiteral("0");
    lines.append(issued);
    ASSERT_TRUE(k7::GridColumnsFile::save(file, lines));
    EXPECT_EQ(k7::GridColumnsFile::load(file), lines);

    // missing or foreign files leave the columns as they were
    EXPECT_FALSE(third.loadColumns(tmp.filePath(QStringLiteral("Columns/none.col"))));
    QFile junk(tmp.filePath(QStringLiteral("junk.col")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("TPF0\x0eTDBGridColumns");
    // Closing writes out what QFile still buffers, so the load sees the whole content.
    junk.close();
    EXPECT_FALSE(third.loadColumns(junk.fileName()));
    EXPECT_EQ(third.columnCount(), 3);
}

TEST(GridColumnsFile, LayoutsOfAnotherProgramAreNotRead)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("a.col"));
    const QList<GridColumn> columns{{QStringLiteral("NAZWA"), QStringLiteral("Nazwa")}};
    // The identity holds for the whole process. Its second string goes into the marker written at
    // the head of the layout, here "sklep-columns".
    k7::setProgramIdentity({QStringLiteral("Sklep2"), QStringLiteral("sklep")});
    ASSERT_TRUE(k7::GridColumnsFile::save(file, columns));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\"sklep-columns\""));
    EXPECT_EQ(k7::GridColumnsFile::load(file), columns);

    // Only the second string changes, and the same file is no longer accepted: load() returns an
    // empty optional instead of columns.
    k7::setProgramIdentity({QStringLiteral("Sklep2"), QStringLiteral("magazyn")});
    EXPECT_FALSE(k7::GridColumnsFile::load(file).has_value());
    // Puts back an empty identity so that later tests do not run under this one.
    k7::setProgramIdentity({});
}

TEST_F(GridTest, DetachedGridShowsNothingAndSwappedDataSetIsFollowed)
{
    // Without a source the grid has no rows. Attaching it again shows all ten without the table
    // being reopened.
    grid->setDataSource(nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    grid->setDataSource(source.get());
    EXPECT_EQ(grid->model()->rowCount(), 10);

    // A different number of rows, in descending order, shows that the grid really reads the new
    // data set: its first cell is 3.
    k7::db::Query q(db.get(), QStringLiteral("SELECT ID, NAZWA FROM T WHERE ID <= 3 ORDER BY ID DESC"));
    q.open();
    // The source stays attached to the grid and just its data set changes, so the grid has to
    // notice this by itself.
    source->setDataSet(&q);
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(cell(0, 0), QStringLiteral("3"));
    // The query is local to this test while the source belongs to the fixture, so the source is
    // turned back before the query is destroyed.
    source->setDataSet(table.get());
    EXPECT_EQ(grid->model()->rowCount(), 10);
}

// How long these take is measured by bench_grid; this test keeps what they must do.
namespace {

// DUZA in a new database at path: 10^cyfry rows, ID 1 upwards, NAZWA "Towar <ID>", KWOTA ID * 1.25.
void DuzaTabela(k7::db::Connection& db, const QString& path, int cyfry)
{
    // The database file has to be created before the connection can open it.
    k7::db::Connection::createDatabase(path, QStringLiteral("SYSDBA"), QString());
    db.open();
    db.execSql(QStringLiteral(
        "CREATE TABLE DUZA (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), KWOTA NUMERIC(18,4))"));
    // A table of the ten digits 0 to 9. Joined with itself once per decimal place, it yields every
    // number of that length, so the server makes the rows in one statement.
    db.execSql(QStringLiteral("CREATE TABLE CYFRY (N INTEGER)"));
    for (int i = 0; i < 10; ++i)
        db.execSql(QStringLiteral("INSERT INTO CYFRY VALUES (:N)"), {{QStringLiteral("N"), i}});
    QStringList liczba, tabele;
    for (int c = 0; c < cyfry; ++c) {
        // The power is computed as a floating-point number; the conversion to an integer puts
        // plain digits into the SQL.
        liczba << QStringLiteral("C%1.N * %2").arg(c).arg(qlonglong(std::pow(10, c)));
        tabele << QStringLiteral("CYFRY C%1").arg(c);
    }
    // With cyfry = 2 the inner select is C0.N * 1 + C1.N * 10 + 1 from CYFRY C0, CYFRY C1. The
    // digits give 0 to 99, and the added 1 makes the IDs 1 to 100.
    db.execSql(
        QStringLiteral("INSERT INTO DUZA SELECT X, 'Towar ' || X, X * 1.25 FROM (SELECT %1 + 1 AS X FROM %2)")
            .arg(liczba.join(QStringLiteral(" + ")), tabele.join(QStringLiteral(", "))));
}

// The grid as the tests look at it, over ds.
void Pokaz(DataGrid& grid, k7::db::DataSource& ds)
{
    grid.resize(600, 400);
    grid.setDataSource(&ds);
    grid.show();
    // Lets the show and layout events run, so that row positions and the scroll bar's range are
    // final when the test goes on.
    QCoreApplication::processEvents();
}

} // namespace

TEST(GridLarge, HundredThousandRowsOpenAndFollowTheKeysAndTheDataSet)
{
    // Declared before the connection, so the directory is removed after the database has been
    // closed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.fdb"));
    k7::db::Connection db(path);
    DuzaTabela(db, path, 5);
    k7::db::Query q(&db, QStringLiteral("SELECT ID, NAZWA, KWOTA FROM DUZA ORDER BY ID"));
    q.open();
    ASSERT_EQ(q.recordCount(), 100000);
    k7::db::DataSource ds(&q);
    DataGrid grid;
    Pokaz(grid, ds);

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(q.recNo(), 100000);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&grid, Qt::Key_PageUp);
    EXPECT_LT(q.recNo(), 100000);
    // The data set moves to record 50000, then the scroll bar shows another part of the list.
    // Scrolling must not change the current row, which stays at 49999 counted from 0.
    q.setRecNo(50000);
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 3);
    QCoreApplication::processEvents();

    EXPECT_EQ(grid.model()->rowCount(), 100000);
    EXPECT_EQ(grid.currentIndex().row(), 49999);
    EXPECT_EQ(grid.model()->data(grid.model()->index(49999, 1)).toString(), QStringLiteral("Towar 50000"));
}

// A large list shown at its end holds rows not read yet: they are read as the grid shows them, the rows
// between are never read (one of them cannot be: a division by zero), and when rows read later disagree
// with the rows beside them (another change in between) the grid shows the list read again.
TEST(GridLarge, RowsNotReadYetAreReadWhenShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("far.fdb"));
    k7::db::Connection db(path);
    DuzaTabela(db, path, 4);
    // The divisor is zero for ID 5000, which is grid row 4999. Reading that row fails, so any code
    // that walked through the list from top to end would be found out.
    k7::db::Query q(&db,
                    QStringLiteral("SELECT ID, NAZWA, 100 / (ID - 5000) AS ILORAZ FROM DUZA ORDER BY ID"));
    q.open();
    k7::db::DataSource ds(&q);
    DataGrid grid;
    Pokaz(grid, ds);
    // Reads NAZWA through the model, as painting does, so a row that is not there yet has to be
    // read at this point.
    auto cell = [&](int row) { return grid.model()->data(grid.model()->index(row, 1)).toString(); };

    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(q.recNo(), 10000);
    EXPECT_EQ(grid.model()->rowCount(), 10000);
    EXPECT_EQ(grid.currentIndex().row(), 9999);
    EXPECT_EQ(cell(9999), QStringLiteral("Towar 10000"));
    // Eight tenths of the way down lies well past the row that cannot be read and before the tail
    // read for the end of the list.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() * 8 / 10);
    QCoreApplication::processEvents();
    const int top = grid.rowAt(0);
    EXPECT_GT(top, 7000);
    // Row n holds ID n + 1 here, so the text proves that the late rows landed in their proper
    // places.
    EXPECT_EQ(cell(top), QStringLiteral("Towar %1").arg(top + 1));
    // Jumps to a row between the failing one and those shown so far.
    q.setRecNo(6000);
    EXPECT_EQ(grid.currentIndex().row(), 5999);
    EXPECT_EQ(cell(5999), QStringLiteral("Towar 6000"));
    EXPECT_THROW(q.valueAt(4999, 0), k7::EDatabaseError); // the row between really cannot be read

    // The second half uses a query without the division, since the whole list will have to be read
    // again.
    k7::db::Query r(&db, QStringLiteral("SELECT ID, NAZWA FROM DUZA ORDER BY ID"));
    r.open();
    k7::db::DataSource rs(&r);
    grid.setDataSource(&rs);
    QCoreApplication::processEvents();
    // Shows the end first, so the tail is in memory before the row is deleted.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Deletes by SQL, without telling the open query. Rows read before this have the old
    // numbering; rows read after it stand one place higher.
    db.execSql(QStringLiteral("DELETE FROM DUZA WHERE ID = 9000"));
    // The rows just above the tail: read now, their last neighbour read before the change disagrees.
    grid.scrollTo(grid.model()->index(9700, 0), QAbstractItemView::PositionAtTop);
    // repaint() paints at once, and painting is what asks for the missing rows.
    grid.viewport()->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.model()->rowCount(), 9999);
    EXPECT_EQ(r.recordCount(), 9999);
    // ID 9000 stood at row 8999. After the list is read again, 9001 has moved up into its place,
    // and the last row is 9998.
    EXPECT_EQ(cell(8999), QStringLiteral("Towar 9001"));
    EXPECT_EQ(cell(9998), QStringLiteral("Towar 10000"));
}

// A row the data set moves to from further down than the next screen (a search, a type-ahead) shows at the
// top of the grid with the rows after it; a row on the next screen is scrolled to as little as it takes.
TEST(GridLarge, RowReachedFromFarBelowShowsAtTheTop)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("top.fdb"));
    k7::db::Connection db(path);
    DuzaTabela(db, path, 4);
    k7::db::Query q(&db, QStringLiteral("SELECT ID, NAZWA FROM DUZA ORDER BY ID"));
    q.open();
    ASSERT_EQ(q.recordCount(), 10000);
    k7::db::DataSource ds(&q);
    DataGrid grid;
    Pokaz(grid, ds);
    // rowAt() at the last pixel gives the lowest visible row; with the first row at 0, adding 1
    // gives the number of rows on the screen, a partly visible one included.
    const int screen = grid.rowAt(grid.viewport()->height() - 1) + 1;
    ASSERT_GT(screen, 5);

    // Row 5999 is many screens below the start, so it has to become the top row, not the bottom
    // one that plain scrolling would give.
    ASSERT_TRUE(q.locate(QStringLiteral("NAZWA"), QStringLiteral("Towar 6000"), {}));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 5999);
    EXPECT_EQ(grid.rowAt(0), 5999);

    // The next screen: the row comes in at the bottom.
    const int below = 5999 + screen + 2;
    q.setRecNo(below + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), below);
    EXPECT_NEAR(grid.rowAt(grid.viewport()->height() - 1), below, 1); // the last row whole, maybe part of one
    // The top has moved on from 5999, so the view did scroll.
    EXPECT_GT(grid.rowAt(0), 5999);
}

namespace {

// An editable lines grid over LINIE (3 rows), as the editors use one.
class EditGridTest : public k7test::EditableLinesGrid
{
protected:
    void SetUp() override
    {
        // The base class comes first because its window is the parent of both widgets and deletes
        // them with itself.
        EditableLinesGrid::SetUp();
        grid = new DataGrid(window.get());
        other = new QLineEdit(window.get());
        // Placed below the grid, which is 300 pixels high, so that neither covers the other.
        other->move(0, 320);
        grid->resize(600, 300);
        // Called after both widgets exist. The columns are LP, which is read-only, a plain text, a
        // right-aligned number, and VAT with a list of three values to pick from.
        showEditable({{QStringLiteral("LP"), QStringLiteral("Lp."), 40, {}, true, {}, true},
                      {QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 150},
                      {QStringLiteral("ILOSC"), QStringLiteral("Ilość"), 80, Qt::AlignRight},
                      {QStringLiteral("VAT"),
                       QStringLiteral("VAT"),
                       60,
                       {},
                       true,
                       {QStringLiteral("zw."), QStringLiteral("8"), QStringLiteral("23")}}});
    }
    // Makes a cell current by its grid row and column; the data set follows to that row.
    void goTo(int row, int column) { grid->setCurrentIndex(grid->model()->index(row, column)); }
    // Reads one value of a line straight from the database by its LP, past the open data set, and
    // so shows what has been posted.
    QVariant stored(int lp, const char* column)
    {
        return db->selectValue(
            QStringLiteral("SELECT %1 FROM LINIE WHERE LP = :LP").arg(QLatin1String(column)),
            {{QStringLiteral("LP"), lp}});
    }

    // A place for the focus outside the grid, needed to see the grid being left.
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(EditGridTest, TypedCellsReachTheFieldBeforeTheEnterHandlerPosts)
{
    QString seenAtEnter;
    // Notes what the field holds when Enter arrives. If the handler ran before the cell editor
    // handed over its text, it would see the old name and post that.
    grid->setOnKeyDown([&](int& key, Qt::KeyboardModifiers) {
        if (key == 13) { // the editor's confirm: post the line
            seenAtEnter = lines->fieldByName(QStringLiteral("NAZWA"))->asString();
            // Enter on an unchanged line leaves the data set alone.
            if (lines->state() != k7::db::DataSetState::Browse)
                lines->post();
        }
    });
    goTo(1, 1);
    QTest::keyClick(grid, 'N'); // typing opens the cell editor with the first letter
    ASSERT_TRUE(grid->editorOpen());
    // The editor has the focus now, so the remaining letters go to it and not to the grid.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("owa"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor closes after the key
    EXPECT_EQ(seenAtEnter, QStringLiteral("Nowa"));
    EXPECT_EQ(stored(2, "NAZWA").toString(), QStringLiteral("Nowa"));
    EXPECT_FALSE(grid->editorOpen());

    // F2 edits the number; moving to another row posts it (process formats: decimal comma)
    goTo(0, 2);
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->editorOpen());
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12,5"));
    // Down inside the editor confirms the cell and moves to the next row; leaving the changed row
    // stores it with no call of post() here.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(lines->recNo(), 2);
    EXPECT_DOUBLE_EQ(stored(1, "ILOSC").toDouble(), 12.5);

    // a pick-list column edits through a combo box with its values
    goTo(2, 3);
    QTest::keyClick(grid, Qt::Key_F2);
    // The focus may be on a child of the combo, such as its line edit, or on the combo itself, so
    // both are tried.
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget());
    if (!combo)
        combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), QStringLiteral("23"));
    // Position 0 is "zw.". Setting it changes just the editor; Return carries the value to the
    // field, and the handler posts it.
    combo->setCurrentIndex(0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(3, "VAT").toString(), QStringLiteral("zw.")); // posted by the handler
}

TEST_F(EditGridTest, ReadOnlyGridsColumnsAndFieldsTakeNoEdits)
{
    goTo(0, 0); // the read-only column
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_FALSE(grid->editorOpen());
    // The column itself allows edits, so here the refusal comes from the field.
    lines->fieldByName(QStringLiteral("NAZWA"))->setReadOnly(true);
    goTo(0, 1);
    QTest::keyClicks(grid, QStringLiteral("x"));
    EXPECT_FALSE(grid->editorOpen());
    // Lifted again, so that the refusals below can come from nothing but the grid's own setting.
    lines->fieldByName(QStringLiteral("NAZWA"))->setReadOnly(false);

    grid->setReadOnly(true);
    QTest::keyClicks(grid, QStringLiteral("x"));
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_FALSE(grid->editorOpen());
    // None of the attempts may have put the data set into edit, even without a visible editor.
    EXPECT_EQ(lines->state(), k7::db::DataSetState::Browse);
}

TEST_F(EditGridTest, DeleteHandlerCanTellAnOpenEditorAndEscapeCancels)
{
    QList<bool> editorAtDelete;
    // Delete in an open editor removes a letter, while on the grid it may mean the whole row. A
    // handler tells the two apart by editorOpen(), so the key has to reach it in both cases.
    grid->setOnKeyDown([&](int& key, Qt::KeyboardModifiers) {
        if (key == 46)
            editorAtDelete << grid->editorOpen();
    });
    goTo(0, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(editorAtDelete, (QList<bool>{false, true}));
    // Escape closes the editor and drops its text, so the name in the database is unchanged.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(grid->editorOpen());
    EXPECT_EQ(lines->state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(stored(1, "NAZWA").toString(), QStringLiteral("Linia 1"));
}

TEST_F(EditGridTest, GridRowKeysInsertAppendDeleteAndCancel)
{
    k7::ScriptedMessageService boxes;
    // Installed by hand here, so the earlier service is kept and put back at the end; boxes lives
    // no longer than this test.
    k7::MessageService* previous = k7::MessageService::install(&boxes);
    grid->setEditKeys(true);

    goTo(1, 1);
    // The new row comes in before the current one: it takes place 1, and the list grows from 3 to
    // 4 until Escape takes it out again.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(lines->state(), k7::db::DataSetState::Insert);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(lines->state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(grid->model()->rowCount(), 3);

    goTo(2, 1);
    QTest::keyClick(grid, Qt::Key_Down); // on the last row: a new row at the end
    EXPECT_EQ(lines->state(), k7::db::DataSetState::Insert);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // The new line gets its LP before it is left, since the check below looks it up by that
    // number.
    lines->fieldByName(QStringLiteral("LP"))->setAsInteger(4);
    lines->fieldByName(QStringLiteral("NAZWA"))->setAsString(QStringLiteral("Dopisana"));
    QTest::keyClick(grid, Qt::Key_Up); // leaving the row posts it
    EXPECT_EQ(stored(4, "NAZWA").toString(), QStringLiteral("Dopisana"));

    goTo(3, 1);
    // The answer is prepared before the key, because the question is asked and answered while the
    // key is being handled.
    boxes.answer(k7::MessageButton::Cancel);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(lines->recordCount(), 4);
    boxes.answer(k7::MessageButton::Ok);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(lines->recordCount(), 3);
    EXPECT_TRUE(stored(4, "NAZWA").isNull());
    // The question came up both times, also when the answer was to cancel.
    EXPECT_EQ(boxes.texts(),
              (QStringList{QStringLiteral("Usunąć rekord?"), QStringLiteral("Usunąć rekord?")}));

    // a handler that takes Insert keeps the grid from inserting a second row
    grid->setOnKeyDown([&](int& key, Qt::KeyboardModifiers) {
        if (key == 45) {
            lines->append();
            key = 0;
        }
    });
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(grid->model()->rowCount(), 4);
    // Drops the appended row, which was never posted.
    lines->cancel();
    k7::MessageService::install(previous);
}

TEST_F(EditGridTest, EnterPostsTheRowThroughItsBeforePostAndEscapeRestoresAnEditedRow)
{
    grid->setEditKeys(true);
    EXPECT_TRUE(grid->toolTip().contains(QStringLiteral("Ctrl+Delete")));
    // The before-post completes the row and refuses a quantity below zero.
    lines->setBeforePost([](k7::db::DataSet& ds) {
        if (ds.fieldByName(QStringLiteral("ILOSC"))->asFloat() < 0)
            throw std::runtime_error("ujemna ilość");
        ds.fieldByName(QStringLiteral("VAT"))->setAsString(QStringLiteral("8"));
    });
    k7test::ScriptedMessages boxes;

    goTo(0, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    // Selects the text in the editor, so that "Nowa" replaces the old name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nowa"));
    // No handler is set in this test: with the edit keys on, the grid does the posting itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // confirms the cell and posts
    EXPECT_FALSE(grid->editorOpen());
    EXPECT_EQ(lines->state(), k7::db::DataSetState::Browse);
    EXPECT_EQ(stored(1, "NAZWA").toString(), QStringLiteral("Nowa"));
    EXPECT_EQ(stored(1, "VAT").toString(), QStringLiteral("8"));

    // A refused post keeps the row being edited; Escape then brings its stored values back.
    lines->edit();
    lines->fieldByName(QStringLiteral("ILOSC"))->setAsFloat(-1);
    // The quantity of -1 makes the before-post throw. The grid shows that as one message, and the
    // row stays in Edit with the refused value.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(lines->state(), k7::db::DataSetState::Edit);
    EXPECT_EQ(boxes->texts().size(), 1);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(lines->state(), k7::db::DataSetState::Browse);
    // The field is compared as well as the database, since the -1 was in the field and never
    // stored.
    EXPECT_DOUBLE_EQ(lines->fieldByName(QStringLiteral("ILOSC"))->asFloat(), 1.0);
    EXPECT_DOUBLE_EQ(stored(1, "ILOSC").toDouble(), 1.0);

    // The hint about the keys belongs to the setting and goes away with it.
    grid->setEditKeys(false);
    EXPECT_FALSE(grid->toolTip().contains(QStringLiteral("Ctrl+Delete")));
}

TEST_F(EditGridTest, ColumnExitAndLeavingTheGrid)
{
    QSignalSpy colExits(grid, &DataGrid::colExit);
    QSignalSpy exits(grid, &DataGrid::exited);
    QSignalSpy downs(grid, &DataGrid::mouseDown);
    goTo(0, 1);
    // Getting to the starting cell may itself have counted as leaving a column, so the count
    // starts here.
    colExits.clear();
    // From column 1 to 2 is an exit. The next move changes the row within column 2 and is not,
    // which leaves a count of one.
    goTo(0, 2);
    goTo(1, 2);
    EXPECT_EQ(colExits.count(), 1);

    QTest::keyClick(grid, Qt::Key_F2); // focus into the cell editor: not an exit
    ASSERT_TRUE(grid->editorOpen());
    EXPECT_EQ(exits.count(), 0);
    // The focus leaves the grid from its open editor, and this has to be reported as leaving the
    // grid.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_GE(exits.count(), 1);

    // The click comes from outside the grid and has to be reported once, with its button.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 1)).center());
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
}

TEST_F(GridTest, CheckBoxColumnTogglesTheFieldEvenInAReadOnlyGrid)
{
    // "paid" ticked for 0, as the register's lists show it
    GridColumn paid(QStringLiteral("ZAPLACONA"), QStringLiteral("Zapłacona"), 80);
    paid.checkedValue = QStringLiteral("0");
    paid.uncheckedValue = QStringLiteral("1");
    grid->setColumns({{QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 150}, paid});
    grid->setDefaultRowHeight(40);
    EXPECT_EQ(grid->defaultRowHeight(), 40);
    ASSERT_TRUE(grid->isReadOnly());
    // Both indexes stay in use through the edits below, so they read the current state each time
    // they are asked.
    const QModelIndex first = grid->model()->index(0, 1), second = grid->model()->index(1, 1);
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Unchecked); // ID 1: 1
    EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Checked);  // ID 2: 0
    EXPECT_EQ(first.data().toString(), QString());                    // no text beside the box

    // Space on the current cell ticks it: the row goes into edit with the checked value
    grid->setFocus();
    grid->setCurrentIndex(first);
    // The cell holds 1, which is clear here, so ticking writes 0. The grid is read-only, but that
    // stops cell editors and not the box.
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(table->state(), k7::db::DataSetState::Edit);
    EXPECT_EQ(table->fieldByName(QStringLiteral("ZAPLACONA"))->asInteger(), 0);
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    table->post();

    // a click on the box of another row moves there first
    const QRect cell = grid->visualRect(second);
    QStyleOptionViewItem option;
    option.initFrom(grid.get());
    option.rect = cell;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        grid->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, grid.get());
    // Row 2 holds 0 and is ticked, so the click clears it and writes 1. Had the grid toggled
    // before moving, the change would have gone to row 1.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(currentId(), 2);
    EXPECT_EQ(table->fieldByName(QStringLiteral("ZAPLACONA"))->asInteger(), 1);
    table->post();
    EXPECT_EQ(db->selectValue(QStringLiteral("SELECT ZAPLACONA FROM T WHERE ID = 2")).toInt(), 1);

    // a read-only column does not toggle; values go back for the other tests
    table->setRecNo(1);
    table->edit();
    table->fieldByName(QStringLiteral("ZAPLACONA"))->setAsInteger(1);
    // Row 1 is not posted by a call of its own; the restore relies on the move to row 2 to store
    // it.
    table->setRecNo(2);
    table->edit();
    table->fieldByName(QStringLiteral("ZAPLACONA"))->setAsInteger(0);
    table->post();
    paid.readOnly = true;
    // The check box column is now the only one, so its index is 0.
    grid->setColumns({paid});
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid.get(), Qt::Key_Space);
    EXPECT_EQ(table->state(), k7::db::DataSetState::Browse);
}
