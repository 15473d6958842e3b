/*
 * Turns the untyped values of a data set's current row into the type a caller asks for, and what
 * callers assign into the column's own type. A field holds no value itself: reads go through
 * value() to the owner by column position, while the setters and clear() end in setValue(), which
 * converts with convertIn() and hands the result back. NULL reads as a neutral value (zero, false,
 * empty text, invalid date), so a caller who must tell it apart asks isNull(). Text is parsed by
 * two helpers that try several written forms in turn.
 */
#include "platform/dataset/Field.h"

#include "platform/dataset/DataSet.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

#include <cmath>

namespace k7::db {

double roundScale(double v, int scale)
{
    // Infinities and NaN come back as they are, and so does any value when scale is not positive.
    if (scale <= 0 || !std::isfinite(v))
        return v;
    const double p = std::pow(10.0, scale);
    // With scale 2, 12.125 becomes 1212.5, rounds to 1213 and gives 12.13; -12.125 gives -12.13.
    return std::round(v * p) / p;
}

namespace {

// Texts typed with the program's decimal comma, and texts written with a point by code.
double textToFloat(const QString& text)
{
    double v = 0;
    if (tryStrToFloat(text, v))
        return v;
    bool ok = false;
    v = text.trimmed().toDouble(&ok);
    if (ok)
        return v;
    return strToFloat(text); // raises EConvertError with the framework's message
}

QDateTime textToDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // Forms are tried in turn until one gives a valid result. A date alone, such as "2024-03-05",
    // already passes as ISO and gets midnight as its time.
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return dt;
    dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid())
        return dt;
    dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (dt.isValid())
        return dt;
    // Last comes a date alone in the program's own form. startOfDay() gives the first moment that
    // exists on that day, which is later than 00:00 where a clock change skips midnight.
    return strToDate(t).startOfDay();
}

} // namespace

// The name is normalised once, so " id " and "ID" give the same fieldName(). Type and positions
// keep their defaults here; only DataSet, as a friend, can set them.
Field::Field(DataSet* owner, const QString& name) : m_owner(owner), m_name(name.trimmed().toUpper()) {}

bool Field::isNumericType(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Bcd:
        return true;
    default:
        return false;
    }
}

Qt::Alignment Field::alignment() const
{
    return (isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant Field::value() const
{
    return m_owner->currentValue(m_column);
}

QVariant Field::oldValue() const
{
    return m_owner->storedValue(m_column);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::variantToString(const QVariant& v, FieldType t)
{
    if (v.isNull())
        return QString();
    switch (t) {
    case FieldType::Float:
    case FieldType::Bcd:
        return floatToStr(v.toDouble());
    case FieldType::Date:
        return dateToStr(v.toDate());
    case FieldType::DateTime:
        return dateTimeToStr(v.toDateTime());
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray());
    // Integers, texts and unknown types go by what the variant really holds. convertIn() passes
    // Unknown to get this branch, so a double 12.5 put into a text column becomes "12,5", not a
    // form with a point.
    default:
        switch (v.metaType().id()) {
        case QMetaType::Double:
            return floatToStr(v.toDouble());
        case QMetaType::QDate:
            return dateToStr(v.toDate());
        case QMetaType::QDateTime:
            return dateTimeToStr(v.toDateTime());
        default:
            return v.toString();
        }
    }
}

QString Field::asString() const
{
    return variantToString(value(), m_type);
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().trimmed().isEmpty() ? 0.0 : textToFloat(v.toString());
    return v.toDouble();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Double:
        return qRound64(v.toDouble());
    case QMetaType::QString:
        return v.toString().trimmed().isEmpty() ? 0 : strToInt64(v.toString());
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v.toLongLong();
    }
}

int Field::asInteger() const
{
    const QVariant v = value();
    // Text is parsed directly as an int; the other kinds go through asLargeInt() and are narrowed,
    // so their value must fit in an int.
    if (v.metaType().id() == QMetaType::QString && !v.isNull())
        return v.toString().trimmed().isEmpty() ? 0 : strToInt(v.toString());
    return int(asLargeInt());
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return textToDateTime(v.toString());
    default:
        return v.toDateTime();
    }
}

QDate Field::asDate() const
{
    // Going through asDateTime() gives dates, timestamps and texts one set of rules; NULL ends as
    // an invalid date.
    return asDateTime().date();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        // Case and outer spaces do not matter, but only these four words mean true: "yes" reads as
        // false. convertIn() uses the same list, so writing and reading agree.
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1") ||
               s == QLatin1String("Y");
    }
    // Tested before the integer conversion, which would turn 0.3 into 0 and so into false.
    if (v.metaType().id() == QMetaType::Double)
        return v.toDouble() != 0.0;
    return v.toLongLong() != 0;
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QString Field::displayText() const
{
    const QVariant v = value();
    if (v.isNull())
        return QString();
    if (isNumeric()) {
        // The display format wins over the currency form, and the currency form over the plain
        // text.
        if (!m_displayFormat.isEmpty())
            return formatFloat(m_displayFormat, v.toDouble());
        if (m_currency && !m_currencySymbol.isEmpty()) {
            // A private copy, so the field's symbol affects this text alone and not the
            // process-wide formats.
            FormatSettings fs = formats();
            fs.currencyString = m_currencySymbol;
            return floatToStrF(v.toDouble(), FloatFormat::Currency, 15, fs.currencyDecimals, fs);
        }
        if (m_currency)
            return floatToStrF(v.toDouble(), FloatFormat::Currency, 15, formats().currencyDecimals);
        return variantToString(v, m_type);
    }
    // Only dates and timestamps use the format here; for times, texts and booleans it has no
    // effect.
    if (!m_displayFormat.isEmpty()) {
        if (m_type == FieldType::Date)
            return formatDateTime(m_displayFormat, v.toDate());
        if (m_type == FieldType::DateTime)
            return formatDateTime(m_displayFormat, v.toDateTime());
    }
    return variantToString(v, m_type);
}

QVariant Field::convertIn(const QVariant& v) const
{
    // NULL is settled before the types, so it stays NULL for each of them. Blank text is a
    // different matter: it becomes NULL for numbers, dates and timestamps, stays a text in String
    // and Memo, and reads as false in a Boolean.
    if (v.isNull())
        return QVariant();
    const int id = v.metaType().id();
    const bool text = id == QMetaType::QString;
    const QString s = text ? v.toString() : QString();
    switch (m_type) {
    case FieldType::String: {
        QString out = text ? s : variantToString(v, FieldType::Unknown);
        // The original framework cut texts to the column's length; the engine would refuse them.
        if (m_size > 0 && out.size() > m_size)
            out.truncate(m_size);
        return out;
    }
    case FieldType::Memo:
        return text ? s : (id == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString());
    case FieldType::SmallInt:
    case FieldType::Integer:
        if (text)
            return s.trimmed().isEmpty() ? QVariant() : QVariant(strToInt(s));
        // Rounds rather than cuts: 12.6 is stored as 13.
        if (id == QMetaType::Double)
            return int(qRound64(v.toDouble()));
        return v.toInt();
    case FieldType::LargeInt:
        if (text)
            return s.trimmed().isEmpty() ? QVariant() : QVariant(strToInt64(s));
        if (id == QMetaType::Double)
            return qRound64(v.toDouble());
        return v.toLongLong();
    case FieldType::Float:
    case FieldType::Bcd: {
        double d;
        if (text) {
            if (s.trimmed().isEmpty())
                return QVariant();
            d = textToFloat(s);
        } else {
            d = v.toDouble();
        }
        // Rounded on the way in, so the row already shows what the column will hold: 12.125 with
        // scale 2 is kept as 12.13.
        return m_type == FieldType::Bcd ? roundScale(d, m_scale) : d;
    }
    case FieldType::Boolean:
        if (text) {
            const QString u = s.trimmed().toUpper();
            return u == QLatin1String("TRUE") || u == QLatin1String("T") || u == QLatin1String("1") ||
                   u == QLatin1String("Y");
        }
        return v.toBool();
    case FieldType::Date:
        if (text)
            return s.trimmed().isEmpty() ? QVariant() : QVariant(textToDateTime(s).date());
        if (id == QMetaType::QDateTime)
            return v.toDateTime().date();
        return v.toDate();
    case FieldType::DateTime:
        if (text)
            return s.trimmed().isEmpty() ? QVariant() : QVariant(textToDateTime(s));
        if (id == QMetaType::QDate)
            return v.toDate().startOfDay();
        return v.toDateTime();
    case FieldType::Time:
        if (text)
            return QTime::fromString(s.trimmed(), Qt::ISODate);
        if (id == QMetaType::QDateTime)
            return v.toDateTime().time();
        return v.toTime();
    case FieldType::Blob:
        if (text)
            return s.toUtf8();
        return v.toByteArray();
    default:
        return v;
    }
}

void Field::setValue(const QVariant& v)
{
    // Stops clear() as well. A text that cannot be converted throws before the owner is called, so
    // the row keeps its former value.
    if (m_readOnly)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_name));
    m_owner->setCurrentValue(m_column, convertIn(v));
}

void Field::clear()
{
    setValue(QVariant());
}

void Field::setAsString(const QString& v)
{
    setValue(v);
}

void Field::setAsFloat(double v)
{
    setValue(v);
}

void Field::setAsInteger(int v)
{
    setValue(v);
}

void Field::setAsLargeInt(qint64 v)
{
    setValue(v);
}

void Field::setAsDateTime(const QDateTime& v)
{
    // A variant holding an invalid QDateTime does not count as null, so an empty one is passed to
    // store NULL. setAsDate() does the same.
    setValue(v.isValid() ? QVariant(v) : QVariant());
}

void Field::setAsDate(const QDate& v)
{
    setValue(v.isValid() ? QVariant(v) : QVariant());
}

void Field::setAsBoolean(bool v)
{
    setValue(v);
}

void Field::setAsBytes(const QByteArray& v)
{
    setValue(v);
}

} // namespace k7::db
