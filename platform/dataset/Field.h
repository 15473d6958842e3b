#pragma once

#include "platform/dataset/Connection.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace k7::db {

class DataSet;

// v rounded half away from zero to `scale` decimals, as a NUMERIC column of that scale stores it.
double roundScale(double v, int scale);

// One column of a data set, reading and writing the current row (the edit buffer while the data set
// is in edit or insert state, the candidate row while a filter runs).
//
// Field objects belong to their data set and live as long as it does: a pointer taken once stays
// valid across close/open (properties set on it, such as displayFormat, are kept), as long as the
// column keeps its name.
//
// Conversions follow the process-wide formats (platform/system/Formats.h): asString of a float
// uses the decimal separator ","; setAsString("12,5") on a float field reads 12.5; dates use the
// short date form "yyyy-mm-dd". Setting a value outside edit/insert state raises EDatabaseError.
class Field
{
public:
    Field(DataSet* owner, const QString& name);

    DataSet* dataSet() const { return m_owner; }
    QString fieldName() const { return m_name; } // upper case, as the engine names the column
    int index() const { return m_index; }        // position among the data set's fields
    FieldType dataType() const { return m_type; }
    bool isNumeric() const { return isNumericType(m_type); }
    static bool isNumericType(FieldType t);
    bool isText() const { return m_type == FieldType::String || m_type == FieldType::Memo; }
    int size() const { return m_size; } // characters of a text column (0: no limit known)
    int scale() const { return m_scale; }

    // ---- reading ----
    QVariant value() const; // null QVariant when NULL
    // The value as read, before the edit under way (a row being inserted: null; browsing: value()).
    QVariant oldValue() const;
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    bool asBoolean() const;
    QByteArray asBytes() const; // BLOB contents
    // The text a grid or data-aware edit shows: displayFormat ("#0.00") when set, else the
    // currency form when `currency` is on (currency string read at the moment of display), else asString.
    QString displayText() const;

    // ---- writing (edit/insert state) ----
    void setValue(const QVariant& v); // converted to the column's type; texts cut to size()
    void clear();                     // NULL
    void setAsString(const QString& v);
    void setAsFloat(double v);
    void setAsInteger(int v);
    void setAsLargeInt(qint64 v);
    void setAsDateTime(const QDateTime& v);
    void setAsDate(const QDate& v);
    void setAsBoolean(bool v);
    void setAsBytes(const QByteArray& v);

    // ---- presentation and checks (kept across close/open) ----
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& f) { m_displayFormat = f; }
    bool currency() const { return m_currency; }
    void setCurrency(bool on) { m_currency = on; }
    // The symbol of this field's currency form; empty (the default): the process-wide one.
    QString currencySymbol() const { return m_currencySymbol; }
    void setCurrencySymbol(const QString& s) { m_currencySymbol = s; }
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& l) { m_displayLabel = l; }
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int chars) { m_displayWidth = chars; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool v) { m_readOnly = v; }
    // Post raises EDatabaseError "Field 'X' must have a value" when a required field is NULL
    // (after beforePost ran). Set from the catalogue (NOT NULL without default) and settable.
    bool isRequired() const { return m_required; }
    void setRequired(bool r)
    {
        m_required = r;
        m_requiredSetByUser = true;
    }
    Qt::Alignment alignment() const; // numbers right, the rest left

    // Same value as another variant, as display/locate compare them.
    static QString variantToString(const QVariant& v, FieldType t);

private:
    friend class DataSet;
    QVariant convertIn(const QVariant& v) const;

    DataSet* m_owner;
    QString m_name;
    int m_index = -1;
    int m_column = -1; // position in the data set's row values
    FieldType m_type = FieldType::Unknown;
    int m_size = 0;
    int m_scale = 0;
    bool m_fixedChar = false;
    QString m_displayFormat;
    bool m_currency = false;
    QString m_currencySymbol;
    QString m_displayLabel;
    int m_displayWidth = 0;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_requiredSetByUser = false;
};

} // namespace k7::db
