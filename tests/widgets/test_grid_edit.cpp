// Editing in an editable grid with the keyboard: Tab over the editable cells, confirming cells, and
// handlers that post and read the rows again while a cell editor moves along.

#include "grid_fixture.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DataGridModel.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using k7::DataGrid;

namespace {

QStringList& warnings()
{
    static QStringList list;
    return list;
}

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // The item view's complaints about cell editors ("commitData called with an editor that does not
    // belong to this view", "edit: editing failed").
    if ((type == QtWarningMsg || type == QtCriticalMsg) && text.contains(QLatin1String("edit")))
        warnings() << text;
}

// A lines grid over LINIE (3 rows): Lp. read-only, then name, quantity and VAT.
class GridEditTest : public k7test::EditableLinesGrid
{
protected:
    void SetUp() override
    {
        EditableLinesGrid::SetUp();
        warnings().clear();
        previousHandler = qInstallMessageHandler(keepWarning);
        before = new QLineEdit(window.get());
        grid = new DataGrid(window.get());
        after = new QLineEdit(window.get());
        grid->move(0, 30);
        grid->resize(600, 280);
        after->move(0, 320);
        showEditable({{QStringLiteral("LP"), QStringLiteral("Lp."), 40, {}, true, {}, true},
                      {QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 150},
                      {QStringLiteral("ILOSC"), QStringLiteral("Ilość"), 80},
                      {QStringLiteral("VAT"), QStringLiteral("VAT"), 60}});
    }
    void TearDown() override
    {
        EditableLinesGrid::TearDown();
        qInstallMessageHandler(previousHandler);
        EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
    }
    void goTo(int row, const char* field)
    {
        grid->setCurrentIndex(grid->model()->index(row, fieldColumn(field)));
    }
    int fieldColumn(const char* field) const
    {
        const auto& columns = grid->gridModel()->columns();
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].fieldName == QLatin1String(field))
                return i;
        return -1;
    }
    // Row and field of the current cell, "2 ILOSC".
    QString cell() const
    {
        const QModelIndex i = grid->currentIndex();
        return QStringLiteral("%1 %2").arg(i.row()).arg(
            grid->gridModel()->columns().value(i.column()).fieldName);
    }
    QString editorText() const
    {
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return grid->editorOpen() && edit ? edit->text() : QStringLiteral("<no editor>");
    }
    static void typeOver(const QString& text)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // Letter by letter with its text: QTest's own typing knows no Polish letters.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
    }
    QVariant stored(int lp, const char* column)
    {
        return db->selectValue(
            QStringLiteral("SELECT %1 FROM LINIE WHERE LP = :LP").arg(QLatin1String(column)),
            {{QStringLiteral("LP"), lp}});
    }

    QtMessageHandler previousHandler = nullptr;
    QLineEdit* before = nullptr;
    QLineEdit* after = nullptr;
};

} // namespace

TEST_F(GridEditTest, TabWalksTheEditableCellsInTheOrderShownFromRowToRow)
{
    // Quantity moved before the name, VAT hidden: the walk follows what is shown.
    grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(fieldColumn("ILOSC")), 1);
    grid->setColumnHidden(fieldColumn("VAT"), true);
    goTo(0, "ILOSC");
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* cell;
    } steps[] = {{Qt::Key_Tab, {}, "0 NAZWA"},
                 {Qt::Key_Tab, {}, "1 ILOSC"}, // over the read-only Lp. of the next row
                 {Qt::Key_Tab, {}, "1 NAZWA"},
                 {Qt::Key_Backtab, Qt::ShiftModifier, "1 ILOSC"},
                 {Qt::Key_Backtab, Qt::ShiftModifier, "0 NAZWA"},
                 {Qt::Key_Tab, Qt::ShiftModifier, "0 ILOSC"}};
    for (const auto& s : steps) {
        QTest::keyClick(grid, s.key, s.modifiers);
        EXPECT_EQ(cell(), QLatin1String(s.cell));
        EXPECT_EQ(lines->recNo(), grid->currentIndex().row() + 1) << s.cell;
        EXPECT_TRUE(grid->hasFocus()) << s.cell;
    }
    // Before the first cell and after the last the focus leaves the grid.
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());
    grid->setFocus();
    goTo(2, "NAZWA");
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
}

TEST_F(GridEditTest, TabFromAnEditorConfirmsTheCellAndEditsTheNextEvenWhenAHandlerRereadsTheRows)
{
    // As the invoice lines do: leaving a column posts the row, and the recount reads the rows again.
    grid->connect(grid, &DataGrid::colExit, grid, [this] {
        if (lines->state() != k7::db::DataSetState::Browse) {
            const int row = lines->recNo();
            lines->post();
            lines->refresh();
            lines->setRecNo(row);
        }
    });
    QSignalSpy committed(grid, &DataGrid::cellCommitted);
    goTo(1, "NAZWA");
    QTest::keyClick(grid, Qt::Key_F2);
    typeOver(QStringLiteral("Usługa"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(cell(), QStringLiteral("1 ILOSC"));
    EXPECT_EQ(editorText(), QStringLiteral("2"));
    EXPECT_EQ(stored(2, "NAZWA").toString(), QStringLiteral("Usługa"));
    typeOver(QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // VAT, then the next row's name
    EXPECT_EQ(cell(), QStringLiteral("2 NAZWA"));
    EXPECT_EQ(editorText(), QStringLiteral("Linia 3"));
    EXPECT_DOUBLE_EQ(stored(2, "ILOSC").toDouble(), 7);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cell(), QStringLiteral("1 VAT"));
    EXPECT_EQ(editorText(), QStringLiteral("23"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editorText(), QStringLiteral("7")) << "the value typed before is kept";
    EXPECT_EQ(committed.count(), 5);

    // Tab past the last cell closes the editor and hands the focus on.
    goTo(2, "VAT");
    QTest::keyClick(grid, Qt::Key_F2);
    typeOver(QStringLiteral("8"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(grid->editorOpen());
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(lines->fieldByName(QStringLiteral("VAT"))->asString(), QStringLiteral("8"));
}

TEST_F(GridEditTest, CellCommittedAfterEnterAndLeavingButNotAfterEscape)
{
    QSignalSpy committed(grid, &DataGrid::cellCommitted);
    goTo(0, "NAZWA");
    QTest::keyClick(grid, Qt::Key_F2);
    typeOver(QStringLiteral("Bez zmian"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(grid->editorOpen());
    EXPECT_EQ(committed.count(), 0);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("NAZWA"))->asString(), QStringLiteral("Linia 1"));

    QTest::keyClick(grid, Qt::Key_F2);
    typeOver(QStringLiteral("Enter"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(committed.count(), 1);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("NAZWA"))->asString(), QStringLiteral("Enter"));

    QTest::keyClick(grid, Qt::Key_F2);
    typeOver(QStringLiteral("Wyjście"));
    after->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(grid->editorOpen());
    EXPECT_EQ(committed.count(), 2);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("NAZWA"))->asString(), QStringLiteral("Wyjście"));
}

TEST_F(GridEditTest, TheCurrentCellKeepsItsColumnWhenTheRowsAreReadAgain)
{
    goTo(1, "ILOSC");
    lines->refresh();
    EXPECT_EQ(cell(), QStringLiteral("1 ILOSC"));
    lines->setRecNo(3);
    EXPECT_EQ(cell(), QStringLiteral("2 ILOSC"));
}

TEST_F(GridEditTest, ANumberCellReadsTypedAmountsAndRefusesAnythingElseKeepingTheText)
{
    k7test::ScriptedMessages boxes;
    const auto postLine = [this] {
        if (lines->state() != k7::db::DataSetState::Browse)
            lines->post();
    };
    // Comma, point and thousands apart (also by a non-breaking blank) are one number.
    for (const char* typed : {"1847,35", "1847.35", "1 847,35", "1\u00a0847,35"}) {
        goTo(0, "ILOSC");
        QTest::keyClick(grid, Qt::Key_F2);
        typeOver(QString::fromUtf8(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        postLine();
        EXPECT_DOUBLE_EQ(stored(1, "ILOSC").toDouble(), 1847.35) << typed;
    }
    EXPECT_TRUE(boxes->texts().isEmpty());

    // Anything else: a Polish box names the column, the field keeps its number, the row is not confirmed,
    // and the cell opens again on what was typed.
    QSignalSpy committed(grid, &DataGrid::cellCommitted);
    goTo(1, "ILOSC");
    QTest::keyClick(grid, Qt::Key_F2);
    typeOver(QStringLiteral("12x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(boxes->records()[0].caption, QStringLiteral("Uwaga"));
    EXPECT_TRUE(boxes->texts()[0].startsWith(QStringLiteral("Pole \"Ilość\": \"12x\" nie jest liczbą.")))
        << boxes->texts()[0].toStdString();
    EXPECT_EQ(committed.count(), 0);
    EXPECT_DOUBLE_EQ(lines->fieldByName(QStringLiteral("ILOSC"))->asFloat(), 2);
    QApplication::processEvents();
    EXPECT_EQ(cell(), QStringLiteral("1 ILOSC"));
    EXPECT_EQ(editorText(), QStringLiteral("12x"));
    // Tab does not carry the refused text on either.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(cell(), QStringLiteral("1 ILOSC"));
    EXPECT_EQ(boxes->texts().size(), 2);
    typeOver(QStringLiteral("3,5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    postLine();
    EXPECT_DOUBLE_EQ(stored(2, "ILOSC").toDouble(), 3.5);
    EXPECT_EQ(committed.count(), 1);
}
