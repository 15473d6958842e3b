#pragma once

// Writes Paradox tables for tests and benchmarks with pxlib's writer. pxlib writes file level 7.x
// only; older levels are made by rewriting the header as those levels lay it out.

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
    rewriteHeader(path, int(cols.size()), o);
}

} // namespace k7test::px
