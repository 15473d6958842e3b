#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

#include <optional>

namespace k7 {

// One column of a data grid.
struct GridColumn
{
    GridColumn() = default;
    GridColumn(const QString& field, const QString& caption, int widthPx = -1, Qt::Alignment align = {},
               bool isVisible = true, const QStringList& picks = {}, bool isReadOnly = false)
        : fieldName(field), title(caption), width(widthPx), alignment(align), visible(isVisible),
          pickList(picks), readOnly(isReadOnly)
    {
    }

    QString fieldName;
    QString title;             // shown and matched verbatim, trailing blanks included
    int width = -1;            // pixels; -1: from the field's display width
    Qt::Alignment alignment{}; // empty: the field's own (numbers right, the rest left)
    bool visible = true;
    QStringList pickList; // values offered by the cell editor (editable grids)
    bool readOnly = false;
    // A check-box column: ticked when the field's text is one of the checked values (";" between several,
    // without regard to case); clicking writes the first checked or unchecked value. Works in read-only
    // grids too, unless the column is read-only.
    QString checkedValue;
    QString uncheckedValue;
    bool isCheckBox() const { return !checkedValue.isEmpty(); }

    bool operator==(const GridColumn&) const = default;
};

// Column layout files (the "Columns" folder): the whole column list of a grid in column order.
// A small JSON text of our own, tagged "<fileTag>-columns" after the program (ProgramIdentity): a file
// with another tag is not read.
class GridColumnsFile
{
public:
    // False when the file cannot be written.
    static bool save(const QString& fileName, const QList<GridColumn>& columns);
    // nullopt when the file is missing or not a column layout.
    static std::optional<QList<GridColumn>> load(const QString& fileName);
};

} // namespace k7
