#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace k7::db {

// One named parameter of a query or command (":NAME" in the SQL text). The value is bound as a
// parameter, never written into the text. A parameter that was never set binds NULL.
class Param
{
public:
    explicit Param(const QString& name) : m_name(name) {}

    QString name() const { return m_name; }

    void setValue(const QVariant& v) { m_value = v; }
    QVariant value() const { return m_value; }
    void clear() { m_value = QVariant(); }
    bool isNull() const { return m_value.isNull(); }

    void setAsString(const QString& v) { m_value = v; }
    void setAsInteger(int v) { m_value = v; }
    void setAsLargeInt(qint64 v) { m_value = v; }
    void setAsFloat(double v) { m_value = v; }
    void setAsDate(const QDate& v) { m_value = v; }
    void setAsDateTime(const QDateTime& v) { m_value = v; }
    void setAsBoolean(bool v) { m_value = v ? 1 : 0; }
    void setAsBlob(const QByteArray& v) { m_value = v; }

    QString asString() const { return m_value.toString(); }
    int asInteger() const { return m_value.toInt(); }
    double asFloat() const { return m_value.toDouble(); }

private:
    QString m_name;
    QVariant m_value;
};

// The parameters of one SQL text, in order of first appearance, names matched without regard to case.
class Params
{
public:
    // Rebuilds the list from the names of a parsed text; values of names that stay are kept.
    void setNames(const QStringList& placeholderNames);

    int count() const { return int(m_params.size()); }
    Param* at(int i) const { return m_params[i].get(); }
    Param* find(const QString& name) const;        // nullptr when missing
    Param* paramByName(const QString& name) const; // raises EDatabaseError when missing
    // Values in placeholder order (a repeated name gives its value at each place).
    QVariantList bindValues() const;
    const QStringList& placeholderNames() const { return m_placeholders; }
    void clearValues();

private:
    std::vector<std::unique_ptr<Param>> m_params;
    QStringList m_placeholders;
};

} // namespace k7::db
