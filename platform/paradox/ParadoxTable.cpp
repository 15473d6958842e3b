#include "platform/paradox/ParadoxTable.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTime>

extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>

namespace k7::paradox {

namespace {

// Day number of 1 January of year 1 in the serial day count pxlib's calendar functions use.
constexpr long kSdnOffset = 1721425;

quint16 u16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at]) | quint16(quint8(b[at + 1])) << 8);
}
quint32 u32(const QByteArray& b, int at)
{
    return quint32(u16(b, at)) | quint32(u16(b, at + 2)) << 16;
}

// The parts of the header that decide whether pxlib may read the file at all. pxlib trusts the
// header; a file cut short or written by something else must be refused before it gets there.
QString checkHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open %1").arg(path);
    const qint64 size = f.size();
    const QByteArray h = f.read(0x78);
    if (h.size() < 0x58)
        return QStringLiteral("%1 is not a Paradox table (too short)").arg(path);
    const int recordSize = u16(h, 0);
    const int headerSize = u16(h, 2);
    const int fileType = quint8(h[4]);
    const int maxTableSize = quint8(h[5]);
    const quint32 numRecords = u32(h, 6);
    const int numFields = u16(h, 0x21);
    const int version = quint8(h[0x39]);
    if ((fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB) || version < 3 || version > 12 ||
        maxTableSize < 1 || maxTableSize > 32 || numFields < 1 || numFields > 1024 || recordSize < 1 ||
        headerSize < 0x58)
        return QStringLiteral("%1 is not a Paradox table (wrong header)").arg(path);
    const int blockSize = maxTableSize * 0x400;
    if (recordSize > blockSize - 6 || headerSize > size)
        return QStringLiteral("%1 is damaged (header does not fit the file)").arg(path);
    const qint64 perBlock = (blockSize - 6) / recordSize;
    const qint64 blocks = (qint64(numRecords) + perBlock - 1) / perBlock;
    if (qint64(headerSize) + blocks * blockSize > size)
        return QStringLiteral("%1 is damaged (the file ends before its %2 records)").arg(path).arg(numRecords);
    return {};
}

struct Doc
{
    pxdoc_t* d = nullptr;
    bool opened = false;
    ~Doc()
    {
        if (d && opened)
            PX_close(d);
        if (d)
            PX_delete(d);
    }
    pxdoc_t* get() const { return d; }
    pxdoc_t* operator->() const { return d; }
};

void collectError(pxdoc_t*, int, const char* msg, void* data)
{
    auto* errors = static_cast<QStringList*>(data);
    if (errors->size() < 20)
        errors->append(QString::fromLocal8Bit(msg).trimmed());
}

FieldType typeOf(char t)
{
    switch (t) {
    case pxfAlpha:
        return FieldType::Alpha;
    case pxfDate:
        return FieldType::Date;
    case pxfShort:
        return FieldType::Short;
    case pxfLong:
        return FieldType::Long;
    case pxfCurrency:
        return FieldType::Currency;
    case pxfNumber:
        return FieldType::Number;
    case pxfLogical:
        return FieldType::Logical;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        return FieldType::Memo;
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic:
        return FieldType::Blob;
    case pxfTime:
        return FieldType::Time;
    case pxfTimestamp:
        return FieldType::Timestamp;
    case pxfAutoInc:
        return FieldType::AutoInc;
    case pxfBCD:
        return FieldType::Bcd;
    case pxfBytes:
        return FieldType::Bytes;
    default:
        return FieldType::Unknown;
    }
}

QDate dateOf(long days)
{
    int y = 0, m = 0, d = 0;
    PX_SdnToGregorian(days + kSdnOffset, &y, &m, &d);
    return QDate(y, m, d);
}

int compareValues(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (a.typeId()) {
    case QMetaType::QString:
        return a.toString().compare(b.toString());
    case QMetaType::Int:
    case QMetaType::Bool:
        return a.toInt() < b.toInt() ? -1 : (a.toInt() > b.toInt() ? 1 : 0);
    case QMetaType::QDate:
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    default: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

} // namespace

bool Table::fail(const QString& message)
{
    close();
    m_error = message;
    return false;
}

void Table::close()
{
    m_open = false;
    m_fields.clear();
    m_records.clear();
    m_warnings.clear();
    m_error.clear();
    m_fileVersion = m_codePage = m_keyFields = 0;
}

bool Table::open(const QString& path)
{
    close();
    m_path = path;
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("Table %1 does not exist").arg(path));
    const QString bad = checkHeader(path);
    if (!bad.isEmpty())
        return fail(bad);

    QStringList errors;
    Doc doc;
    doc.d = PX_new3(collectError, nullptr, nullptr, nullptr, &errors);
    if (!doc.d)
        return fail(QStringLiteral("Cannot read %1").arg(path));
    doc.opened = PX_open_file(doc.get(), QFile::encodeName(path).constData()) >= 0;
    if (!doc.opened)
        return fail(QStringLiteral("%1 is not a Paradox table: %2").arg(path, errors.join(QStringLiteral("; "))));
    const pxhead_t* head = doc->px_head;
    m_fileVersion = head->px_fileversion;
    m_codePage = head->px_doscodepage;
    m_keyFields = head->px_filetype == pxfFileTypIndexDB ? head->px_primarykeyfields : 0;

    const char* codec = "windows-1250";
    if (m_codePage == 852)
        codec = "IBM852";
    else if (m_codePage == 1252)
        codec = "windows-1252";
    QStringDecoder decode(codec);
    if (!decode.isValid())
        decode = QStringDecoder("windows-1250");

    const int n = PX_get_num_fields(doc.get());
    pxfield_t* pf = PX_get_fields(doc.get());
    if (n <= 0 || !pf)
        return fail(QStringLiteral("%1 has no fields").arg(path));
    std::vector<int> offsets;
    int offset = 0;
    for (int i = 0; i < n; ++i) {
        Field f;
        f.name = decode(QByteArray(pf[i].px_fname ? pf[i].px_fname : ""));
        f.type = typeOf(pf[i].px_ftype);
        f.length = pf[i].px_flen;
        offsets.push_back(offset);
        offset += f.length;
        m_fields.append(f);
    }
    const int recordSize = PX_get_recordsize(doc.get());
    if (offset > recordSize)
        return fail(QStringLiteral("%1 is damaged (fields longer than the record)").arg(path));

    const int count = PX_get_num_records(doc.get());
    QByteArray buffer(recordSize, '\0');
    m_records.reserve(size_t(std::max(count, 0)));
    for (int r = 0; r < count; ++r) {
        if (!PX_get_record(doc.get(), r, buffer.data()))
            return fail(QStringLiteral("%1 is damaged (record %2 cannot be read)%3")
                            .arg(path)
                            .arg(r + 1)
                            .arg(errors.isEmpty() ? QString() : QStringLiteral(": ") + errors.last()));
        std::vector<QVariant> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            char* data = buffer.data() + offsets[size_t(i)];
            const int len = m_fields[i].length;
            QVariant& v = row[size_t(i)];
            switch (m_fields[i].type) {
            case FieldType::Alpha: {
                // Alpha fields end at the first zero byte; an all-zero field is empty (null).
                const int end = int(std::find(data, data + len, '\0') - data);
                if (end > 0)
                    v = QString(decode(QByteArrayView(data, end)));
                break;
            }
            case FieldType::Date: {
                long d = 0;
                if (PX_get_data_long(doc.get(), data, len, &d) > 0 && d > 0)
                    v = dateOf(d);
                break;
            }
            case FieldType::Short: {
                short s = 0;
                if (PX_get_data_short(doc.get(), data, len, &s) > 0)
                    v = int(s);
                break;
            }
            case FieldType::Long:
            case FieldType::AutoInc: {
                long l = 0;
                if (PX_get_data_long(doc.get(), data, len, &l) > 0)
                    v = int(l);
                break;
            }
            case FieldType::Time: {
                long ms = 0;
                if (PX_get_data_long(doc.get(), data, len, &ms) > 0)
                    v = QTime::fromMSecsSinceStartOfDay(int(ms % 86400000));
                break;
            }
            case FieldType::Currency:
            case FieldType::Number: {
                double d = 0;
                if (PX_get_data_double(doc.get(), data, len, &d) > 0)
                    v = d;
                break;
            }
            case FieldType::Timestamp: {
                double d = 0;
                if (PX_get_data_double(doc.get(), data, len, &d) > 0) {
                    const double seconds = d / 1000.0;
                    const long days = long(seconds / 86400.0);
                    const int msOfDay = int(std::llround((seconds - double(days) * 86400.0) * 1000.0));
                    v = QDateTime(dateOf(days), QTime::fromMSecsSinceStartOfDay(msOfDay % 86400000));
                }
                break;
            }
            case FieldType::Logical: {
                char b = 0;
                if (PX_get_data_byte(doc.get(), data, len, &b) > 0)
                    v = b != 0;
                break;
            }
            case FieldType::Bcd: {
                char* s = nullptr;
                if (PX_get_data_bcd(doc.get(), reinterpret_cast<unsigned char*>(data), len, &s) > 0 && s) {
                    v = QString::fromLatin1(s);
                    doc->free(doc.get(), s);
                }
                break;
            }
            case FieldType::Bytes:
                if (std::any_of(data, data + len, [](char c) { return c != 0; }))
                    v = QByteArray(data, len);
                break;
            case FieldType::Memo:
            case FieldType::Blob: {
                // The record keeps the first len-10 bytes; the last ten give the place in the .mb
                // file, the whole length and a modification number.
                if (len <= 10)
                    break;
                const QByteArray tail(data + len - 10, 10);
                const quint32 size = u32(tail, 4);
                if (size == 0)
                    break;
                const int inRecord = len - 10;
                const int taken = int(std::min<quint32>(size, quint32(inRecord)));
                QByteArray bytes(data, taken);
                if (m_fields[i].type == FieldType::Memo) {
                    const int end = int(bytes.indexOf('\0'));
                    if (end >= 0)
                        bytes.truncate(end);
                    v = QString(decode(bytes));
                } else {
                    v = bytes;
                }
                if (size > quint32(inRecord))
                    m_warnings.append(QStringLiteral("record %1, field %2: %3 of %4 bytes read, the rest is in the .mb file")
                                          .arg(r + 1)
                                          .arg(m_fields[i].name)
                                          .arg(taken)
                                          .arg(size));
                break;
            }
            case FieldType::Unknown:
                break;
            }
        }
        m_records.push_back(std::move(row));
    }

    if (m_keyFields > 0) {
        const int k = std::min(m_keyFields, n);
        std::stable_sort(m_records.begin(), m_records.end(),
                         [k](const std::vector<QVariant>& a, const std::vector<QVariant>& b) {
                             for (int i = 0; i < k; ++i) {
                                 const int c = compareValues(a[size_t(i)], b[size_t(i)]);
                                 if (c != 0)
                                     return c < 0;
                             }
                             return false;
                         });
    }
    m_open = true;
    return true;
}

int Table::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return i;
    return -1;
}

QString Table::textOf(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::Double: {
        // As the old engine wrote a float: shortest form, decimal comma.
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    default:
        return v.toString();
    }
}

QString Table::text(int record, int field) const
{
    return textOf(value(record, field));
}

} // namespace k7::paradox
