#include "platform/widgets/DataGrid.h"

#include "platform/widgets/DataGridModel.h"
#include "platform/widgets/MessageService.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace k7 {

// Cell editors of an editable grid: a line edit, or an editable combo box for a column with a pick list.
class DataGridDelegate : public QStyledItemDelegate
{
public:
    explicit DataGridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        const DataGridModel* model = m_grid->gridModel();
        const QStringList pick = index.column() < model->columns().size()
                                     ? model->columns()[index.column()].pickList
                                     : QStringList();
        if (!pick.isEmpty()) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(true);
            combo->addItems(pick);
            combo->setFrame(false);
            return combo;
        }
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        const int field = model->fieldIndex(index.column());
        if (db::DataSet* ds = model->dataSet();
            ds && field >= 0 && ds->field(field)->isText() && ds->field(field)->size() > 0)
            edit->setMaxLength(ds->field(field)->size());
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // A cell reopened after a refused number shows what was typed, for correction.
        const bool refused = refusedCell.isValid() && refusedCell == index;
        const QString text = refused ? refusedText : m_grid->gridModel()->editText(index);
        if (refused)
            refusedCell = QPersistentModelIndex();
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setEditText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText());
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            model->setData(index, edit->text());
        if (const QString refused = m_grid->gridModel()->takeRefusedText(); !refused.isNull()) {
            refusedCell = index;
            refusedText = refused;
            return;
        }
        m_grid->m_cellCommitted = true;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress &&
            m_grid->editorKey(static_cast<QKeyEvent*>(event), editor))
            return true;
        const bool result = QStyledItemDelegate::eventFilter(object, event);
        if (event->type() == QEvent::FocusOut)
            m_grid->focusLeft();
        return result;
    }

public:
    // A cell whose typed number was refused, and the text its editor shows when it opens again.
    mutable QPersistentModelIndex refusedCell;
    mutable QString refusedText;

private:
    DataGrid* m_grid;
};

namespace {

QPersistentModelIndex& refusedCellOf(const DataGrid* grid)
{
    return static_cast<DataGridDelegate*>(grid->itemDelegate())->refusedCell;
}

// Once the closing of the editor is over, it opens again on the refused text.
void reopenRefusedCell(DataGrid* grid)
{
    QTimer::singleShot(0, grid, [grid] {
        QPersistentModelIndex& refused = refusedCellOf(grid);
        const QModelIndex cell = refused;
        if (!cell.isValid() || grid->editorOpen()) {
            refused = QPersistentModelIndex();
            return;
        }
        grid->setCurrentIndex(cell);
        grid->setFocus();
        grid->edit(cell);
        refused = QPersistentModelIndex(); // taken by the editor, or the cell takes no edits now
    });
}

} // namespace

QVariant DataGrid::RowView::value(const QString& fieldName) const
{
    const db::Field* f = dataSet ? dataSet->findField(fieldName) : nullptr;
    return f ? dataSet->valueAt(row, f->index()) : QVariant();
}

QString DataGrid::RowView::text(const QString& fieldName) const
{
    const db::Field* f = dataSet ? dataSet->findField(fieldName) : nullptr;
    return f ? dataSet->displayTextAt(row, f->index()) : QString();
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_model(new DataGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new DataGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSortingEnabled(false);
    // Fixed row heights: the view never measures rows, so a large set scrolls without a stall.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);

    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::keepLayout);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::modelReset);
    connect(m_model, &DataGridModel::dataSetScrolled, this, &DataGrid::followDataSet);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < 0 || section >= m_model->columns().size())
            return;
        const GridColumn& c = m_model->columns()[section];
        emit titleClicked(c.fieldName, c.title);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && index.column() < m_model->columns().size())
            emit cellClicked(m_model->columns()[index.column()].fieldName);
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataSource(db::DataSource* source)
{
    m_model->setDataSource(source);
}

db::DataSource* DataGrid::dataSource() const
{
    return m_model->dataSource();
}

db::DataSet* DataGrid::dataSet() const
{
    return m_model->dataSet();
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_newColumns = true;
    m_model->setColumns(columns);
}

void DataGrid::clearColumns()
{
    m_newColumns = true;
    m_model->setColumns({});
}

bool DataGrid::hasColumnList() const
{
    return m_model->hasColumnList();
}

int DataGrid::columnCount() const
{
    return int(m_model->columns().size());
}

QList<GridColumn> DataGrid::columns() const
{
    QList<GridColumn> list;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= m_model->columns().size())
            continue;
        GridColumn c = m_model->columns()[logical];
        c.visible = !isColumnHidden(logical);
        if (c.visible)
            c.width = columnWidth(logical);
        list.append(c);
    }
    return list;
}

GridColumn DataGrid::column(int index) const
{
    const QList<GridColumn> list = columns();
    return index >= 0 && index < list.size() ? list[index] : GridColumn();
}

int DataGrid::columnOfField(const QString& fieldName) const
{
    const QList<GridColumn> list = columns();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataGrid::setColumnTitle(int index, const QString& title)
{
    const int logical = horizontalHeader()->logicalIndex(index);
    if (logical < 0)
        return;
    GridColumn c = m_model->columns()[logical];
    c.title = title;
    m_model->setColumn(logical, c);
}

void DataGrid::setColumnVisible(int index, bool visible)
{
    const int logical = horizontalHeader()->logicalIndex(index);
    if (logical >= 0)
        setColumnHidden(logical, !visible);
}

bool DataGrid::saveColumns(const QString& fileName) const
{
    return GridColumnsFile::save(fileName, columns());
}

bool DataGrid::loadColumns(const QString& fileName)
{
    const auto list = GridColumnsFile::load(fileName);
    if (!list)
        return false;
    setColumns(*list);
    return true;
}

void DataGrid::setBoldTitleColumn(int index)
{
    m_model->setBoldTitleColumn(index < 0 ? -1 : horizontalHeader()->logicalIndex(index));
}

int DataGrid::boldTitleColumn() const
{
    const int logical = m_model->boldTitleColumn();
    return logical < 0 ? -1 : horizontalHeader()->visualIndex(logical);
}

void DataGrid::setTitleColor(const QColor& color)
{
    m_model->setTitleColor(color);
}

void DataGrid::setRowColor(RowColorFn fn)
{
    if (!fn) {
        m_model->setRowColor({});
        return;
    }
    m_model->setRowColor([this, fn = std::move(fn)](int row) -> QColor {
        try {
            return fn(RowView{dataSet(), row});
        } catch (...) {
            return QColor(); // drawing never fails because of a colour
        }
    });
}

void DataGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    m_model->setEditable(!on);
    // Tab walks the cells of an editable grid; a read-only grid hands the focus on.
    setTabKeyNavigation(!on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

QString DataGrid::editKeysHint()
{
    return QStringLiteral("Insert – nowa pozycja\n"
                          "Strzałka w dół na ostatniej pozycji – nowa pozycja na końcu\n"
                          "Enter – zatwierdzenie pozycji\n"
                          "Esc – anulowanie zmian pozycji\n"
                          "Ctrl+Delete – usunięcie pozycji");
}

void DataGrid::setEditKeys(bool on)
{
    m_editKeys = on;
    const QString hint = editKeysHint();
    QString tip = toolTip();
    if (on && !tip.contains(hint))
        tip = tip.isEmpty() ? hint : tip + QLatin1Char('\n') + hint;
    else if (!on)
        tip = tip.remove(QLatin1Char('\n') + hint).remove(hint);
    setToolTip(tip);
}

void DataGrid::setDefaultRowHeight(int pixels)
{
    verticalHeader()->setDefaultSectionSize(qMax(pixels, 8));
}

int DataGrid::defaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void DataGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    clearSelection();
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DataGrid::setCurrentRowSelected(bool on)
{
    db::DataSet* ds = dataSet();
    if (!ds || ds->currentRow() < 0 || m_model->columns().isEmpty())
        return;
    const QModelIndex index = m_model->index(ds->currentRow(), 0);
    selectionModel()->select(index, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
}

bool DataGrid::isRowSelected(int row) const
{
    return selectionModel()->isRowSelected(row, QModelIndex());
}

int DataGrid::selectedCount() const
{
    return int(selectionModel()->selectedRows().size());
}

QList<db::Bookmark> DataGrid::selectedBookmarks() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    QList<db::Bookmark> marks;
    if (db::DataSet* ds = dataSet())
        for (int r : rows)
            if (r < ds->fetchedRowCount()) // the grid shows only rows already read
                marks.append(ds->bookmarkAt(r));
    return marks;
}

void DataGrid::clearSelectedRows()
{
    clearSelection();
}

int DataGrid::virtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey; // 'A'..'Z' share their codes
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

namespace {
QChar typedChar(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
        return QChar(9);
    default:
        break;
    }
    const QString text = e->text();
    if (text.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QChar();
    return text.at(0);
}
} // namespace

bool DataGrid::runKeyHandlers(QKeyEvent* event)
{
    try {
        if (m_onKeyDown) {
            int key = virtualKey(event->key());
            if (key != 0) {
                m_onKeyDown(key, event->modifiers());
                if (key == 0)
                    return true;
            }
        }
        if (m_onKeyPress) {
            QChar ch = typedChar(event);
            if (!ch.isNull()) {
                m_onKeyPress(ch);
                if (ch.isNull())
                    return true;
            }
        }
    } catch (const std::exception& e) {
        showException(e);
        return true;
    }
    return false;
}

bool DataGrid::runEditKeys(QKeyEvent* event)
{
    db::DataSet* ds = dataSet();
    if (!m_editKeys || m_readOnly || !ds || !ds->isActive() || !ds->canModify())
        return false;
    const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    try {
        switch (event->key()) {
        case Qt::Key_Insert:
            if (mods != Qt::NoModifier)
                return false;
            ds->insert();
            return true;
        case Qt::Key_Down:
            // On the last row only; asking for the exact count would read every row of a long list.
            if (mods != Qt::NoModifier || ds->currentRow() != ds->fetchedRowCount() - 1 ||
                ds->canFetchMore() || ds->state() == db::DataSetState::Insert)
                return false;
            ds->append();
            return true;
        case Qt::Key_Delete:
            if (mods != Qt::ControlModifier || ds->isEmpty())
                return false;
            if (messageBox(MessageService::applicationTitle(), QStringLiteral("Usunąć rekord?"),
                           MessageIcon::Question, MessageButton::Ok | MessageButton::Cancel,
                           MessageButton::Cancel) == MessageButton::Ok)
                ds->remove();
            return true;
        case Qt::Key_Escape:
            if (ds->state() != db::DataSetState::Edit && ds->state() != db::DataSetState::Insert)
                return false;
            ds->cancel();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Posting runs the row's before-post, which may complete or refuse it.
            if (mods != Qt::NoModifier ||
                (ds->state() != db::DataSetState::Edit && ds->state() != db::DataSetState::Insert))
                return false;
            ds->post();
            return true;
        default:
            return false;
        }
    } catch (const std::exception& e) {
        showException(e);
        return true;
    }
}

namespace {
// Tab or Shift+Tab without Ctrl or Alt: 1 forward, -1 backward, 0 another key.
int tabDirection(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    if (e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier)))
        return -1;
    return e->key() == Qt::Key_Tab ? 1 : 0;
}
} // namespace

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // A key the cell editor let through has met the handlers there already.
    QWidget* focus = QApplication::focusWidget();
    const bool fromEditor = editorOpen() && focus && focus != this && isAncestorOf(focus);
    if ((!fromEditor && runKeyHandlers(event)) || runEditKeys(event)) {
        event->accept();
        return;
    }
    // Ctrl+End goes to the data set's last row, not to the last row read so far; the data set gets
    // there without reading the rows in between.
    if (!editorOpen() && event->key() == Qt::Key_End &&
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
            Qt::ControlModifier) {
        if (db::DataSet* ds = dataSet(); ds && ds->isActive()) {
            try {
                ds->last();
            } catch (const std::exception& e) {
                showException(e);
            }
            event->accept();
            return;
        }
    }
    if (const int direction = tabDirection(event); direction != 0 && !m_readOnly) {
        if (tabToCell(direction > 0, nullptr))
            event->accept();
        else
            event->ignore(); // past the last cell: the focus moves on
        return;
    }
    QTableView::keyPressEvent(event);
}

bool DataGrid::focusNextPrevChild(bool next)
{
    // Tab reaches the grid here, before any key handler: an editable grid turns it into a key press.
    if (!m_readOnly && isVisible() && isEnabled()) {
        QKeyEvent tab(QEvent::KeyPress, next ? Qt::Key_Tab : Qt::Key_Backtab,
                      next ? Qt::NoModifier : Qt::ShiftModifier);
        keyPressEvent(&tab);
        if (tab.isAccepted())
            return true;
    }
    return QWidget::focusNextPrevChild(next);
}

QModelIndex DataGrid::nextEditableCell(const QModelIndex& from, bool forward) const
{
    const QHeaderView* header = horizontalHeader();
    const int columns = header->count();
    if (!from.isValid() || columns == 0)
        return QModelIndex();
    int row = from.row();
    int visual = header->visualIndex(from.column());
    // Whether a cell takes edits depends on its column: a whole row's worth of columns without one
    // means there is none.
    for (int step = 0; step <= columns; ++step) {
        visual += forward ? 1 : -1;
        if (visual >= columns) {
            ++row;
            visual = 0;
        } else if (visual < 0) {
            --row;
            visual = columns - 1;
        }
        if (row < 0 || row >= m_model->rowCount())
            return QModelIndex();
        const int logical = header->logicalIndex(visual);
        if (isColumnHidden(logical))
            continue;
        const QModelIndex index = m_model->index(row, logical);
        if (m_model->flags(index) & Qt::ItemIsEditable)
            return index;
    }
    return QModelIndex();
}

bool DataGrid::tabToCell(bool forward, QWidget* editor)
{
    const QModelIndex to = nextEditableCell(currentIndex(), forward);
    // Plain numbers: the handlers of the move may read the rows again and void every index.
    const int row = to.row();
    const int column = to.column();
    if (editor) {
        commitData(editor);
        const bool refused = refusedCellOf(this).isValid();
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (refused)
            return true; // the refused cell opens again where it was
    }
    if (!to.isValid())
        return false;
    setCurrentIndex(m_model->index(row, column));
    // The data set's row is the one reached, whatever the handlers did to the rows.
    db::DataSet* ds = dataSet();
    const int reached = ds && ds->isActive() ? ds->currentRow() : row;
    if (reached < 0 || reached >= m_model->rowCount() || column >= m_model->columnCount())
        return true;
    const QModelIndex index = m_model->index(reached, column);
    if (currentIndex() != index)
        setCurrentIndex(index);
    if (editor && (m_model->flags(index) & Qt::ItemIsEditable))
        edit(index);
    return true;
}

bool DataGrid::editorKey(QKeyEvent* event, QWidget* editor)
{
    // Enter confirms: the cell's text goes into the field and the editor closes before a handler posts
    // the row. Left to the delegate, the commit would come later, queued, for an editor that a handler
    // reading the rows again has already taken away.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commitData(editor);
        const bool refused = refusedCellOf(this).isValid();
        closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
        // A refused number is corrected first; the row is not confirmed with the old value.
        if (!refused && !runKeyHandlers(event))
            runEditKeys(event);
        return true;
    }
    if (runKeyHandlers(event))
        return true;
    if (event->key() == Qt::Key_Escape && runEditKeys(event))
        return true;
    if (const int direction = tabDirection(event); direction != 0) {
        // Past the last cell the editor closes and the focus moves on.
        if (!tabToCell(direction > 0, editor))
            QWidget::focusNextPrevChild(direction > 0);
        return true;
    }
    return false;
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool committed = m_cellCommitted && hint != QAbstractItemDelegate::RevertModelCache;
    m_cellCommitted = false;
    QTableView::closeEditor(editor, hint);
    if (committed)
        emit cellCommitted();
    if (refusedCellOf(this).isValid())
        reopenRefusedCell(this);
}

void DataGrid::focusLeft()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || (focus != this && !isAncestorOf(focus)))
        emit exited();
}

void DataGrid::mousePressEvent(QMouseEvent* event)
{
    emit mouseDown(event->button(), event->modifiers(), mapFromGlobal(event->globalPosition().toPoint()));
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit dblClicked();
}

void DataGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Focus going to the grid's own cell editor is no exit.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        focusLeft();
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_lastColumn = current.column();
    if (previous.isValid() && current.isValid() && previous.column() != current.column())
        emit colExit();
    if (m_following || !current.isValid())
        return;
    db::DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || current.row() == ds->currentRow())
        return;
    try {
        ds->setRecNo(current.row() + 1);
    } catch (const std::exception& e) {
        // The data set refused to move (a post that failed): the grid goes back to its row.
        showException(e);
        followDataSet(ds->currentRow());
    }
}

void DataGrid::followDataSet(int row)
{
    if (m_following)
        return;
    m_following = true;
    if (row >= 0 && row < m_model->rowCount() && m_model->columnCount() > 0) {
        // After a reload the cell stays in the column it was in.
        int column = currentIndex().isValid() ? currentIndex().column() : m_lastColumn;
        if (column < 0 || column >= m_model->columnCount() || isColumnHidden(column))
            column = horizontalHeader()->logicalIndex(0);
        if (column < 0)
            column = 0;
        const QModelIndex index = m_model->index(row, column);
        // A row reached from further down than the next screen (a search, a type-ahead) shows at the top,
        // followed by the rows after it: those are read with it, where the rows just before it of a long
        // list would take another pass over the list.
        const int last = rowAt(viewport()->height() - 1);
        const bool farBelow = last >= 0 && row > last + verticalScrollBar()->pageStep();
        if (farBelow)
            scrollTo(index, QAbstractItemView::PositionAtTop);
        if (m_multiSelect)
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        else
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
        if (!farBelow)
            scrollTo(index);
    } else {
        selectionModel()->clearCurrentIndex();
    }
    m_following = false;
}

void DataGrid::modelReset()
{
    applyColumnLayout();
    if (db::DataSet* ds = dataSet(); ds && ds->isActive())
        followDataSet(ds->currentRow());
}

int DataGrid::defaultWidth(int modelColumn) const
{
    db::DataSet* ds = dataSet();
    const int field = m_model->fieldIndex(modelColumn);
    const QFontMetrics fm = fontMetrics();
    int chars = field >= 0 && ds ? ds->field(field)->displayWidth() : 0;
    if (chars <= 0 && field >= 0 && ds) {
        const db::Field* f = ds->field(field);
        chars = f->isText() && f->size() > 0 ? qMin(f->size(), 40) : 12;
    }
    if (chars <= 0)
        chars = 10;
    const int titleWidth = fm.horizontalAdvance(m_model->columns()[modelColumn].title) + 8;
    return qMax(fm.averageCharWidth() * chars + 8, titleWidth);
}

void DataGrid::keepLayout()
{
    m_layoutKept = false;
    if (m_newColumns)
        return;
    const QHeaderView* header = horizontalHeader();
    const QList<GridColumn>& cols = m_model->columns();
    if (header->count() != cols.size() || cols.isEmpty())
        return;
    m_kept = Layout();
    for (int i = 0; i < cols.size(); ++i) {
        m_kept.fields << cols[i].fieldName;
        m_kept.widths << columnWidth(i);
        m_kept.hidden << isColumnHidden(i);
        m_kept.order << header->logicalIndex(i);
    }
    m_layoutKept = true;
}

void DataGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (!m_titlesToFit)
        return;
    m_titlesToFit = false;
    QHeaderView* header = horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        if (!isColumnHidden(i) && columnWidth(i) < header->sectionSizeHint(i))
            setColumnWidth(i, header->sectionSizeHint(i));
}

void DataGrid::applyColumnLayout()
{
    QHeaderView* header = horizontalHeader();
    const QList<GridColumn>& cols = m_model->columns();
    QStringList fields;
    for (const GridColumn& c : cols)
        fields << c.fieldName;
    if (m_layoutKept && !m_newColumns && fields == m_kept.fields) {
        for (int i = 0; i < cols.size(); ++i) {
            setColumnHidden(i, m_kept.hidden[i]);
            setColumnWidth(i, m_kept.widths[i]);
        }
        for (int visual = 0; visual < m_kept.order.size(); ++visual) {
            const int from = header->visualIndex(m_kept.order[visual]);
            if (from != visual)
                header->moveSection(from, visual);
        }
    } else {
        for (int i = 0; i < cols.size(); ++i) {
            const int visual = header->visualIndex(i);
            if (visual != i)
                header->moveSection(visual, i);
            setColumnHidden(i, !cols[i].visible);
            // Listed widths were measured in another font: none may cut its title.
            const int width = cols[i].width > 0 ? cols[i].width : defaultWidth(i);
            setColumnWidth(i, cols[i].visible ? qMax(width, header->sectionSizeHint(i)) : width);
        }
        // A hidden grid has not been polished yet: its header's real font and margins come with the
        // first show, so the titles are measured again then.
        m_titlesToFit = !isVisible();
    }
    m_layoutKept = false;
    // An automatic list is built anew when the data set brings other fields.
    m_newColumns = false;
}

} // namespace k7
