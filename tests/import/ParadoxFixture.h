#pragma once

// Writes Paradox tables for tests and benchmarks with pxlib's writer. pxlib writes file level 7.x
// only; older levels are made by rewriting the header as those levels lay it out. Memos longer than
// the record's part go into a .mb file written here (pxlib cannot write one safely): blobs over 2 KB
// in blocks of their own, smaller ones shared, up to 64 to a block, as the format lays them out.

#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QVariant>

extern "C" {
#include <paradox.h>
}

#include <cstring>
#include <stdexcept>
#include <vector>

namespace k7test::px {

struct Col
{
    QString name;
    char type =
        pxfAlpha;   // pxfAlpha, pxfShort, pxfLong, pxfNumber, pxfCurrency, pxfDate, pxfLogical, pxfMemoBLOb
    int length = 0; // alpha and memo: bytes; others: taken from the type
};

inline Col A(const QString& name, int length = 40)
{
    return {name, pxfAlpha, length};
}
inline Col L(const QString& name)
{
    return {name, pxfLong, 4};
}
inline Col S(const QString& name)
{
    return {name, pxfShort, 2};
}
inline Col N(const QString& name)
{
    return {name, pxfNumber, 8};
}
inline Col C(const QString& name)
{
    return {name, pxfCurrency, 8};
}
inline Col D(const QString& name)
{
    return {name, pxfDate, 4};
}
inline Col B(const QString& name)
{
    return {name, pxfLogical, 1};
}
inline Col M(const QString& name, int length = 30)
{
    return {name, pxfMemoBLOb, length};
}

// File levels as the header's version byte gives them.
enum class Level { V30 = 0x03, V40 = 0x09, V50 = 0x0B, V70 = 0x0C };

struct Options
{
    Level level = Level::V70;
    int keyFields = 0; // > 0: a keyed table whose first fields are the primary key
};

inline void rewriteHeader(const QString& path, int numFields, const Options& o)
{
    if (o.level == Level::V70 && o.keyFields == 0)
        return;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot reopen fixture");
    QByteArray all = f.readAll();
    const int headerSize = quint8(all[2]) | quint8(all[3]) << 8;
    QByteArray head = all.left(headerSize);
    const QByteArray rest = all.mid(headerSize);
    if (o.keyFields > 0) {
        head[4] = char(pxfFileTypIndexDB);
        head[0x23] = char(o.keyFields);
        head[0x24] = 0;
    }
    if (o.level != Level::V70) {
        head[0x39] = char(int(o.level));
        // The table name takes 79 bytes before level 7 instead of 261.
        const int nameAt = 0x78 + numFields * 2 + 4 + numFields * 4;
        head.remove(nameAt + 79, 261 - 79);
        if (o.level == Level::V30)
            head.remove(0x58, 0x78 - 0x58);
        head.append(QByteArray(headerSize - head.size(), '\0'));
    }
    f.seek(0);
    f.write(head + rest);
    f.resize(head.size() + rest.size());
}

inline void put16(QByteArray& b, qint64 at, quint32 v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}
inline void put32(QByteArray& b, qint64 at, quint32 v)
{
    put16(b, at, v & 0xffff);
    put16(b, at + 2, v >> 16);
}

struct LongMemo
{
    int row = 0, col = 0;
    QByteArray bytes;
};

// The .mb file beside the table, and each long memo's pointer, length and modification number put
// into the last ten bytes of its field.
inline void writeBlobs(const QString& path, const QList<Col>& cols, const QList<LongMemo>& memos)
{
    QByteArray mb(0x1000, '\0');
    put16(mb, 1, 1); // the header is one 4 KB block
    put16(mb, 3, 1); // modification count
    put16(mb, 0x0b, 0x1000);
    put16(mb, 0x0d, 0x1000);
    mb[0x10] = 0x10;
    put16(mb, 0x11, 0x40);
    put16(mb, 0x13, 0x800);
    qint64 shared = -1;
    int entry = -1, free16 = 0;
    std::vector<quint32> pointers;
    for (const LongMemo& m : memos) {
        const quint32 size = quint32(m.bytes.size());
        if (size > 0x800) {
            const qint64 at = mb.size();
            const int units = int((size + 9 + 0xfff) / 0x1000);
            mb.append(QByteArray(units * 0x1000, '\0'));
            mb[at] = 2;
            put16(mb, at + 1, quint32(units));
            put32(mb, at + 3, size);
            put16(mb, at + 7, 1);
            std::memcpy(mb.data() + at + 9, m.bytes.constData(), size);
            pointers.push_back(quint32(at) | 0xff);
            continue;
        }
        const int units = int((size + 15) / 16);
        if (shared < 0 || entry < 0 || free16 + units > 0x100) {
            shared = mb.size();
            mb.append(QByteArray(0x1000, '\0'));
            mb[shared] = 3;
            put16(mb, shared + 1, 1);
            entry = 63;
            free16 = 0x150 / 16;
        }
        const qint64 e = shared + 12 + 5 * entry;
        mb[e] = char(free16);
        mb[e + 1] = char(units);
        put16(mb, e + 2, 1);
        mb[e + 4] = char(size - quint32(units - 1) * 16);
        std::memcpy(mb.data() + shared + free16 * 16, m.bytes.constData(), size);
        pointers.push_back(quint32(shared) | quint32(entry));
        --entry;
        free16 += units;
    }
    QFile blob(path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".mb"));
    if (!blob.open(QIODevice::WriteOnly | QIODevice::Truncate) || blob.write(mb) != mb.size())
        throw std::runtime_error("cannot write the .mb fixture");

    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot reopen fixture");
    QByteArray all = f.readAll();
    const int recordSize = quint8(all[0]) | quint8(all[1]) << 8;
    const int headerSize = quint8(all[2]) | quint8(all[3]) << 8;
    const int blockSize = quint8(all[5]) * 0x400;
    // Records of the blocks in chain order, as pxlib wrote them.
    std::vector<qint64> records;
    for (int b = quint8(all[0x0e]) | quint8(all[0x0f]) << 8; b != 0;) {
        const qint64 start = headerSize + qint64(b - 1) * blockSize;
        const int last = qint16(quint16(quint8(all[start + 4]) | quint8(all[start + 5]) << 8));
        for (int k = 0; last >= 0 && k <= last / recordSize; ++k)
            records.push_back(start + 6 + qint64(k) * recordSize);
        b = quint8(all[start]) | quint8(all[start + 1]) << 8;
    }
    for (int i = 0; i < memos.size(); ++i) {
        int at = 0;
        for (int c = 0; c <= memos[i].col; ++c)
            at += cols[c].length;
        const qint64 tail = records.at(size_t(memos[i].row)) + at - 10;
        put32(all, tail, pointers[size_t(i)]);
        put32(all, tail + 4, quint32(memos[i].bytes.size()));
        put16(all, tail + 8, 1);
    }
    f.seek(0);
    f.write(all);
}

// Writes a table; each row holds one value per column (null QVariant: empty field). Texts are
// stored in Windows-1250, as the old program stored them.
inline void write(const QString& path, const QList<Col>& cols, const QList<QList<QVariant>>& rows,
                  const Options& o = {})
{
    QFile::remove(path);
    pxdoc_t* doc = PX_new();
    std::vector<pxfield_t> fields(size_t(cols.size()));
    std::vector<QByteArray> names;
    for (const Col& c : cols)
        names.push_back(c.name.toLatin1());
    for (int i = 0; i < cols.size(); ++i) {
        fields[size_t(i)].px_fname = strdup(names[size_t(i)].constData());
        fields[size_t(i)].px_ftype = cols[i].type;
        fields[size_t(i)].px_flen = cols[i].length;
        fields[size_t(i)].px_fdc = 0;
    }
    // pxlib owns the field array after PX_create_file.
    auto* owned = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * fields.size(), "fields"));
    std::memcpy(owned, fields.data(), sizeof(pxfield_t) * fields.size());
    if (PX_create_file(doc, owned, int(cols.size()), QFile::encodeName(path).constData(),
                       pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("PX_create_file failed");
    PX_set_value(doc, "codepage", 1250);
    QStringEncoder cp1250("windows-1250");
    std::vector<QByteArray> keep;
    QList<LongMemo> memos;
    for (const QList<QVariant>& row : rows) {
        std::vector<pxval_t> vals(size_t(cols.size()));
        std::vector<pxval_t*> ptrs(size_t(cols.size()));
        keep.clear();
        for (int i = 0; i < cols.size(); ++i) {
            pxval_t& v = vals[size_t(i)];
            std::memset(&v, 0, sizeof v);
            v.type = cols[i].type;
            ptrs[size_t(i)] = &v;
            const QVariant x = i < row.size() ? row[i] : QVariant();
            if (x.isNull()) {
                v.isnull = 1;
                continue;
            }
            switch (cols[i].type) {
            case pxfAlpha:
            case pxfMemoBLOb: {
                keep.push_back(cp1250(x.toString()));
                // The record holds what fits; the whole memo goes to the .mb file.
                if (cols[i].type == pxfMemoBLOb && keep.back().size() > cols[i].length - 10) {
                    memos.append({int(&row - rows.constData()), i, keep.back()});
                    keep.back().truncate(cols[i].length - 10);
                }
                v.value.str.val = keep.back().data();
                v.value.str.len = int(keep.back().size());
                break;
            }
            case pxfDate:
                v.value.lval =
                    PX_GregorianToSdn(x.toDate().year(), x.toDate().month(), x.toDate().day()) - 1721425;
                break;
            case pxfLogical:
                v.value.lval = x.toBool() ? 1 : 0;
                break;
            case pxfNumber:
            case pxfCurrency:
                v.value.dval = x.toDouble();
                break;
            default:
                v.value.lval = x.toInt();
                break;
            }
        }
        if (PX_insert_record(doc, ptrs.data()) < 0)
            throw std::runtime_error("PX_insert_record failed");
    }
    PX_close(doc);
    PX_delete(doc);
    if (!memos.isEmpty())
        writeBlobs(path, cols, memos);
    rewriteHeader(path, int(cols.size()), o);
}

} // namespace k7test::px
