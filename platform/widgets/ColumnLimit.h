#pragma once

#include <QString>

class QWidget;

namespace k7 {

namespace db {
class Connection;
}

// Lets a box take at most length characters, so that over-long text never reaches the database: line
// edits, editable combo boxes and plain-text edits (what the box already holds is cut). A length of 0
// or less leaves the box as it is.
void limitLength(QWidget* box, int length);

// The same with the length of a text column as the database's catalogue describes it; a column that
// is not found, or is no text, leaves the box as it is.
void limitToColumn(QWidget* box, db::Connection& connection, const QString& table, const QString& column);

// Length of a text column from the catalogue; 0 when unknown.
int columnLength(db::Connection& connection, const QString& table, const QString& column);

} // namespace k7
