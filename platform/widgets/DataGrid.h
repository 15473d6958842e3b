#pragma once

#include "platform/dataset/DataSource.h"
#include "platform/widgets/GridColumns.h"

#include <QColor>
#include <QPointer>
#include <QTableView>

#include <functional>

namespace k7 {

class DataGridModel;

// A grid over the rows of a data source. The grid's current row is the data set's current row:
// moving in the grid moves the data set (its after-scroll handler runs), and moving the data set
// moves the grid. Rows are read when painted, so a grid over a large set opens at once.
//
// Columns come from a column list (field, title verbatim, width, alignment, visibility); without
// one the grid shows every visible field of the data set, titled with the field's display label.
// A shown column is never narrower than its title when a column list is applied.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    // One row of the data set, for callbacks that decide how a row is drawn.
    struct RowView
    {
        const db::DataSet* dataSet = nullptr;
        int row = -1; // 0-based visible row
        QVariant value(const QString& fieldName) const;
        QString text(const QString& fieldName) const; // the field's display text
    };
    using RowColorFn = std::function<QColor(const RowView&)>;
    // Key down with a Windows virtual-key code (Delete 46, Enter 13, Escape 27 ...); set key to 0 to
    // stop the grid's own handling.
    using KeyDownFn = std::function<void(int& key, Qt::KeyboardModifiers modifiers)>;
    // A typed character, control characters included (Enter 13, Escape 27, Backspace 8); set it to
    // the null character to stop the grid's own handling.
    using KeyPressFn = std::function<void(QChar& key)>;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    db::DataSet* dataSet() const;

    // ---- columns ----
    void setColumns(const QList<GridColumn>& columns);
    // Back to every field of the data set.
    void clearColumns();
    bool hasColumnList() const;
    // The columns in their shown order, with their current widths and visibility.
    QList<GridColumn> columns() const;
    int columnCount() const;
    GridColumn column(int index) const;                // by position in the column list
    int columnOfField(const QString& fieldName) const; // -1 when not shown
    void setColumnTitle(int index, const QString& title);
    void setColumnVisible(int index, bool visible);
    bool saveColumns(const QString& fileName) const;
    bool loadColumns(const QString& fileName); // false when the file is missing or unreadable

    // ---- drawing ----
    void setBoldTitleColumn(int index); // -1: every title plain
    int boldTitleColumn() const;
    void setTitleColor(const QColor& color);
    void setRowColor(RowColorFn fn);
    // Height of every row in pixels (taller rows for multi-line cells; pair with setWordWrap(true)).
    void setDefaultRowHeight(int pixels);
    int defaultRowHeight() const;

    // ---- selection of several rows ----
    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multiSelect; }
    void setCurrentRowSelected(bool on);
    bool isRowSelected(int row) const;
    int selectedCount() const;
    // Bookmarks of the selected rows, in the order of the rows in the data set.
    QList<db::Bookmark> selectedBookmarks() const;
    void clearSelectedRows();

    // ---- editing in place ----
    // Read-only by default. An editable grid edits the cells of writable fields (typing, F2, double
    // click, a click on the current cell); a column with a pick list edits through a combo box. Enter
    // or Tab confirms a cell, Escape drops what was typed. Tab and Shift+Tab move over the editable
    // cells of a row in the order shown and on to the next or previous row (an open editor moves
    // along); past the last or first cell they leave the grid.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    // A cell editor is open.
    bool editorOpen() const { return state() == QAbstractItemView::EditingState; }
    // The grid's own row keys of an editable grid: Insert inserts a row, Down on the last row appends
    // one, Ctrl+Delete deletes the current row after a question, Escape cancels the row's changes,
    // Enter posts the row (after confirming an open cell). Off by default; a key-down handler that
    // zeroes a key keeps the grid from acting on it. Switching them on puts editKeysHint() into the
    // grid's tooltip.
    void setEditKeys(bool on);
    static QString editKeysHint();
    bool editKeys() const { return m_editKeys; }

    // ---- keys ----
    void setOnKeyDown(KeyDownFn fn) { m_onKeyDown = std::move(fn); }
    void setOnKeyPress(KeyPressFn fn) { m_onKeyPress = std::move(fn); }
    static int virtualKey(int qtKey);

    DataGridModel* gridModel() const { return m_model; }

    // No search by typed letters: typing belongs to the program's handlers.
    void keyboardSearch(const QString&) override {}

signals:
    void titleClicked(const QString& fieldName, const QString& title);
    void cellClicked(const QString& fieldName);
    void dblClicked();
    void exited();
    // The current cell moved to another column.
    void colExit();
    // A cell editor closed after handing its text to the field (Enter, Tab, moving away, the focus
    // leaving); not after Escape.
    void cellCommitted();
    // A mouse button went down in the grid (position in grid coordinates), before the grid acts on it.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& pos);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class DataGridDelegate;
    // Keys typed into a cell editor reach the key handlers first, as keys of the grid do; true when a
    // handler took the key.
    bool editorKey(QKeyEvent* event, QWidget* editor);
    bool runKeyHandlers(QKeyEvent* event);
    bool runEditKeys(QKeyEvent* event);
    // The editable cell after (or before) a cell in the order shown, rows following each other;
    // invalid past the last (first) one.
    QModelIndex nextEditableCell(const QModelIndex& from, bool forward) const;
    // Tab from the grid or from its cell editor; false when the move leaves the grid.
    bool tabToCell(bool forward, QWidget* editor);
    void focusLeft();
    void modelReset();
    void followDataSet(int row);
    void applyColumnLayout();
    int defaultWidth(int modelColumn) const;

    DataGridModel* m_model;
    // The header forgets widths, order and hidden columns on a model reset: they are kept across
    // reopening the data set, and given anew only when the column list changes.
    struct Layout
    {
        QStringList fields;
        QList<int> widths;
        QList<bool> hidden;
        QList<int> order; // logical index at each visual position
    };
    void keepLayout();
    Layout m_kept;
    bool m_layoutKept = false;
    bool m_titlesToFit = false; // the listed widths are checked against the titles at the next show
    bool m_newColumns = true;
    bool m_multiSelect = false;
    bool m_readOnly = true;
    bool m_editKeys = false;
    bool m_following = false;
    bool m_cellCommitted = false;
    // The current column, kept across a reload of the rows (a handler's post or recount).
    int m_lastColumn = -1;
    KeyDownFn m_onKeyDown;
    KeyPressFn m_onKeyPress;
};

} // namespace k7
