#pragma once

#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace k7 {

// One column of a data grid.
struct GridColumn
{
    QString fieldName;
    QString title;             // shown and matched verbatim, trailing blanks included
    int width = -1;            // pixels; -1: from the field's display width
    Qt::Alignment alignment{}; // empty: the field's own (numbers right, the rest left)
    bool visible = true;

    bool operator==(const GridColumn&) const = default;
};

// Column layout files (the "Columns" folder): the whole column list of a grid in column order.
// A small JSON text of our own.
class GridColumnsFile
{
public:
    // False when the file cannot be written.
    static bool save(const QString& fileName, const QList<GridColumn>& columns);
    // nullopt when the file is missing or not a column layout.
    static std::optional<QList<GridColumn>> load(const QString& fileName);
};

} // namespace k7
