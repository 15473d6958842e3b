/*
 * Stores a grid's column list as tagged JSON and reads it back. save writes the columns in list
 * order, leaving out some optional keys, and load fills in a default for each missing key. Both
 * sides share formatName and the alignment words, so a change to either must keep the files
 * already written readable.
 */
#include "platform/widgets/GridColumns.h"

#include "platform/system/ProgramIdentity.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace k7 {

namespace {
QString formatName()
{
    return programIdentity().fileTag + QStringLiteral("-columns");
}

// Only the horizontal alignment is kept. No horizontal flag gives an empty string, which
// alignmentFrom turns back into empty flags, so "the field's own" survives a round trip.
QString alignmentText(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignLeft)
        return QStringLiteral("left");
    return QString();
}

Qt::Alignment alignmentFrom(const QString& s)
{
    if (s == QLatin1String("right"))
        return Qt::AlignRight;
    if (s == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (s == QLatin1String("left"))
        return Qt::AlignLeft;
    return {};
}
} // namespace

bool GridColumnsFile::save(const QString& fileName, const QList<GridColumn>& columns)
{
    QJsonArray list;
    for (const GridColumn& c : columns) {
        QJsonObject o;
        o[QStringLiteral("field")] = c.fieldName;
        o[QStringLiteral("title")] = c.title;
        o[QStringLiteral("width")] = c.width;
        o[QStringLiteral("alignment")] = alignmentText(c.alignment);
        o[QStringLiteral("visible")] = c.visible;
        // Written only when set: load reads a missing list as empty, a missing readOnly as false
        // and missing check values as no check box.
        if (!c.pickList.isEmpty())
            o[QStringLiteral("pickList")] = QJsonArray::fromStringList(c.pickList);
        if (c.readOnly)
            o[QStringLiteral("readOnly")] = true;
        if (c.isCheckBox()) {
            o[QStringLiteral("checked")] = c.checkedValue;
            o[QStringLiteral("unchecked")] = c.uncheckedValue;
        }
        list.append(o);
    }
    QJsonObject root;
    root[QStringLiteral("format")] = formatName();
    root[QStringLiteral("version")] = 1;
    root[QStringLiteral("columns")] = list;

    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // save leaves the earlier layout intact.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    // commit also returns false when the write before it failed, which is why that result is not
    // tested.
    return file.commit();
}

std::optional<QList<GridColumn>> GridColumnsFile::load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    // Reads at most 1 MiB (1 << 20 bytes); JSON cut off there no longer parses and ends as
    // nullopt.
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(1 << 20), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != formatName() ||
        !root.value(QStringLiteral("columns")).isArray())
        return std::nullopt;
    QList<GridColumn> columns;
    for (const QJsonValue& v : root.value(QStringLiteral("columns")).toArray()) {
        // An entry that is no object becomes an empty one, and so a column with default values
        // rather than a failed load.
        const QJsonObject o = v.toObject();
        GridColumn c;
        c.fieldName = o.value(QStringLiteral("field")).toString();
        c.title = o.value(QStringLiteral("title")).toString();
        // -1 leaves the width to the field when the key is missing or no integer.
        c.width = o.value(QStringLiteral("width")).toInt(-1);
        c.alignment = alignmentFrom(o.value(QStringLiteral("alignment")).toString());
        c.visible = o.value(QStringLiteral("visible")).toBool(true);
        for (const QJsonValue& item : o.value(QStringLiteral("pickList")).toArray())
            c.pickList << item.toString();
        c.readOnly = o.value(QStringLiteral("readOnly")).toBool(false);
        c.checkedValue = o.value(QStringLiteral("checked")).toString();
        c.uncheckedValue = o.value(QStringLiteral("unchecked")).toString();
        columns.append(c);
    }
    return columns;
}

} // namespace k7
