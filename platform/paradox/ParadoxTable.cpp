#include "platform/paradox/ParadoxTable.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QSet>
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

// The layout of a table file as its header gives it. The header and the chain of data blocks are read
// here and checked against the file's size, so that a damaged or foreign file is refused instead of
// being handed to pxlib, which trusts both (it loops for ever on some broken chains).
struct Layout
{
    int recordSize = 0;
    int headerSize = 0;
    int fileType = 0;
    int blockSize = 0;
    quint32 numRecords = 0;
    int version = 0; // the header's version byte
    int keyFields = 0;
    int codePage = 0;
    struct RawField
    {
        QByteArray name;
        char type = 0;
        int length = 0;
    };
    QList<RawField> fields;
    // (offset of the block's first record, number of records) in chain order
    QList<QPair<qint64, int>> blocks;
};

QString readLayout(const QString& path, Layout& l, QByteArray& file)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot open %1").arg(path);
    if (f.size() > (qint64(1) << 31))
        return QStringLiteral("%1 is too large").arg(path);
    file = f.readAll();
    const QByteArray& h = file;
    const qint64 size = file.size();
    if (size < 0x58)
        return QStringLiteral("%1 is not a Paradox table (too short)").arg(path);
    l.recordSize = u16(h, 0);
    l.headerSize = u16(h, 2);
    l.fileType = quint8(h[4]);
    const int maxTableSize = quint8(h[5]);
    l.numRecords = u32(h, 6);
    const int firstBlock = u16(h, 0x0e);
    const int numFields = u16(h, 0x21);
    l.keyFields = u16(h, 0x23);
    l.version = quint8(h[0x39]);
    if ((l.fileType != pxfFileTypIndexDB && l.fileType != pxfFileTypNonIndexDB) || l.version < 3 ||
        l.version > 12 || maxTableSize < 1 || maxTableSize > 32 || numFields < 1 || numFields > 255 ||
        l.recordSize < 1 || l.headerSize < 0x58 || l.keyFields > numFields)
        return QStringLiteral("%1 is not a Paradox table (wrong header)").arg(path);
    l.blockSize = maxTableSize * 0x400;
    if (l.recordSize > l.blockSize - 6 || l.headerSize > size)
        return QStringLiteral("%1 is damaged (header does not fit the file)").arg(path);
    if (l.version >= 5)
        l.codePage = u16(h, 0x6a);

    // Field types and lengths, then the name pointers, the table name and the field names.
    int at = l.version >= 5 ? 0x78 : 0x58;
    if (at + numFields * 2 > l.headerSize)
        return QStringLiteral("%1 is damaged (field list)").arg(path);
    int total = 0;
    for (int i = 0; i < numFields; ++i) {
        Layout::RawField fld;
        fld.type = h[at + 2 * i];
        fld.length = quint8(h[at + 2 * i + 1]);
        total += fld.length;
        l.fields.append(fld);
    }
    if (total != l.recordSize)
        return QStringLiteral("%1 is damaged (fields do not make up the record)").arg(path);
    at += numFields * 2 + 4 + numFields * 4 + (l.version >= 12 ? 261 : 79);
    for (int i = 0; i < numFields; ++i) {
        const int end = int(h.indexOf('\0', at));
        if (end < 0 || end >= l.headerSize)
            return QStringLiteral("%1 is damaged (field names)").arg(path);
        l.fields[i].name = h.mid(at, end - at);
        at = end + 1;
    }

    // The data blocks, in chain order; each is visited once.
    const qint64 blocksInFile = (size - l.headerSize) / l.blockSize;
    QSet<int> seen;
    qint64 records = 0;
    for (int b = firstBlock; b != 0 && l.numRecords > 0;) {
        if (b < 1 || b > blocksInFile || seen.contains(b))
            return QStringLiteral("%1 is damaged (block chain)").arg(path);
        seen.insert(b);
        const qint64 start = l.headerSize + qint64(b - 1) * l.blockSize;
        const int next = u16(h, int(start));
        const int addDataSize = qint16(u16(h, int(start + 4)));
        const int count = addDataSize < 0 ? 0 : addDataSize / l.recordSize + 1;
        if (qint64(count) * l.recordSize > l.blockSize - 6)
            return QStringLiteral("%1 is damaged (block %2)").arg(path).arg(b);
        if (count > 0)
            l.blocks.append({start + 6, count});
        records += count;
        b = next;
    }
    if (records != qint64(l.numRecords))
        return QStringLiteral("%1 is damaged (the file ends before its %2 records)")
            .arg(path)
            .arg(l.numRecords);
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

// The .mb file of a table, read whole on first use. Every pointer that a record holds is checked
// against the file before a byte is taken, so that no file can make the reader leave it.
class BlobFile
{
public:
    explicit BlobFile(const QString& tablePath) : m_tablePath(tablePath) {}

    QString name() const { return m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName(); }

    // The `size` bytes that the record's pointer (block offset, low byte the index in a shared block)
    // names; false, with the reason, when they cannot be read.
    bool read(quint32 pointer, quint32 size, QByteArray& out, BlobProblem::Reason& why)
    {
        load();
        why = BlobProblem::Reason::NoBlobFile;
        if (m_path.isEmpty())
            return false;
        why = BlobProblem::Reason::Damaged;
        if (!m_valid)
            return false;
        const qint64 n = m_data.size();
        const qint64 block = pointer & 0xffffff00u;
        const int index = int(pointer & 0xffu);
        if (block < kBlobBlock || block + 12 > n)
            return false;
        const auto byte = [&](qint64 at) { return int(quint8(m_data[at])); };
        const auto word = [&](qint64 at) { return byte(at) | byte(at + 1) << 8; };
        const int type = byte(block);
        const qint64 end = block + qint64(word(block + 1)) * kBlobBlock;
        if (end <= block || end > n)
            return false;
        qint64 start = 0;
        if (index == 0xff) {
            // A block of its own: type 2, the length, a modification number, the data.
            const quint32 length = quint32(word(block + 3)) | quint32(word(block + 5)) << 16;
            start = block + 9;
            if (type != 2 || length != size)
                return false;
        } else {
            // A block shared by up to 64 small blobs, each found through a five-byte entry: offset and
            // length in 16-byte units, a modification number, the bytes used in the last unit.
            if (type != 3 || index >= 64)
                return false;
            const qint64 entry = block + 12 + 5 * index;
            const int at16 = byte(entry), units = byte(entry + 1), last = byte(entry + 4);
            if (at16 == 0 || units == 0 || last < 1 || last > 16 || qint64(units - 1) * 16 + last != size)
                return false;
            start = block + qint64(at16) * 16;
            if (start < block + 12 + 64 * 5)
                return false;
        }
        if (start + qint64(size) > end)
            return false;
        out = m_data.mid(start, size);
        return true;
    }

private:
    static constexpr qint64 kBlobBlock = 0x1000;

    void load()
    {
        if (m_loaded)
            return;
        m_loaded = true;
        const QFileInfo table(m_tablePath);
        const QString wanted = table.completeBaseName() + QStringLiteral(".mb");
        const QStringList files = table.dir().entryList(QDir::Files | QDir::Hidden);
        for (const QString& f : files)
            if (f == wanted || (m_path.isEmpty() && f.compare(wanted, Qt::CaseInsensitive) == 0))
                m_path = table.dir().filePath(f);
        if (m_path.isEmpty())
            return;
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(1) << 31))
            return;
        m_data = f.readAll();
        // The first block is the header: type 0, at least one 4 KB unit long.
        m_valid = m_data.size() >= kBlobBlock && m_data[0] == 0 &&
                  (quint8(m_data[1]) | quint8(m_data[2]) << 8) >= 1;
    }

    QString m_tablePath;
    QString m_path;
    QByteArray m_data;
    bool m_loaded = false;
    bool m_valid = false;
};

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
    m_blobProblems.clear();
    m_error.clear();
    m_fileVersion = m_codePage = m_keyFields = 0;
}

bool Table::open(const QString& path)
{
    close();
    m_path = path;
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("Table %1 does not exist").arg(path));
    Layout layout;
    QByteArray file;
    const QString bad = readLayout(path, layout, file);
    if (!bad.isEmpty())
        return fail(bad);

    // pxlib decodes the field values; the file itself is not given to it.
    Doc doc;
    doc.d = PX_new3(collectError, nullptr, nullptr, nullptr, &m_ignored);
    if (!doc.d)
        return fail(QStringLiteral("Cannot read %1").arg(path));
    static const int versions[] = {0, 0, 0, 30, 35, 40, 40, 40, 40, 40, 50, 50, 70};
    m_fileVersion = versions[layout.version];
    m_codePage = layout.codePage;
    m_keyFields = layout.fileType == pxfFileTypIndexDB ? layout.keyFields : 0;

    const char* codec = "windows-1250";
    if (m_codePage == 852)
        codec = "IBM852";
    else if (m_codePage == 1252)
        codec = "windows-1252";
    QStringDecoder decode(codec);
    if (!decode.isValid())
        decode = QStringDecoder("windows-1250");

    const int n = int(layout.fields.size());
    std::vector<int> offsets;
    int offset = 0;
    for (const auto& raw : layout.fields) {
        Field f;
        f.name = decode(raw.name);
        f.type = typeOf(raw.type);
        f.length = raw.length;
        offsets.push_back(offset);
        offset += f.length;
        m_fields.append(f);
    }
    const int recordSize = layout.recordSize;

    BlobFile blobs(path);
    QByteArray buffer(recordSize, '\0');
    m_records.reserve(layout.numRecords);
    int r = -1;
    for (const auto& block : layout.blocks)
        for (int inBlock = 0; inBlock < block.second; ++inBlock) {
            ++r;
            // pxlib's decoders may write into the field (they flip sign bits in place).
            std::memcpy(buffer.data(), file.constData() + block.first + qint64(inBlock) * recordSize,
                        size_t(recordSize));
            std::vector<QVariant> row(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                char* data = buffer.data() + offsets[size_t(i)];
                const int len = m_fields[i].length;
                QVariant& v = row[size_t(i)];
                // An empty field of any kind is stored as zero bytes.
                if (std::all_of(data, data + len, [](char c) { return c == 0; }))
                    continue;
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
                    if (PX_get_data_bcd(doc.get(), reinterpret_cast<unsigned char*>(data), len, &s) > 0 &&
                        s) {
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
                    if (len < 10)
                        break;
                    const QByteArray tail(data + len - 10, 10);
                    const quint32 size = u32(tail, 4);
                    if (size == 0)
                        break;
                    const int inRecord = len - 10;
                    QByteArray bytes;
                    BlobProblem::Reason why{};
                    if (size <= quint32(inRecord)) {
                        bytes = QByteArray(data, int(size));
                    } else if (!blobs.read(u32(tail, 0), size, bytes, why)) {
                        bytes = QByteArray(data, inRecord);
                        m_blobProblems.append({r, i, inRecord, qint64(size), why, blobs.name()});
                    }
                    if (m_fields[i].type == FieldType::Memo) {
                        const int end = int(bytes.indexOf('\0'));
                        if (end >= 0)
                            bytes.truncate(end);
                        if (!bytes.isEmpty())
                            v = QString(decode(bytes));
                    } else if (!bytes.isEmpty()) {
                        v = bytes;
                    }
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
        std::vector<int> order(m_records.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (int i = 0; i < k; ++i) {
                const int c = compareValues(m_records[size_t(a)][size_t(i)], m_records[size_t(b)][size_t(i)]);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        std::vector<std::vector<QVariant>> sorted;
        sorted.reserve(m_records.size());
        std::vector<int> position(m_records.size());
        for (size_t at = 0; at < order.size(); ++at) {
            position[size_t(order[at])] = int(at);
            sorted.push_back(std::move(m_records[size_t(order[at])]));
        }
        m_records = std::move(sorted);
        for (BlobProblem& p : m_blobProblems)
            p.record = position[size_t(p.record)];
        std::stable_sort(m_blobProblems.begin(), m_blobProblems.end(),
                         [](const BlobProblem& a, const BlobProblem& b) { return a.record < b.record; });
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
