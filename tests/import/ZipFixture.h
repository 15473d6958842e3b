#pragma once

// Writes small ZIP archives byte by byte (stored, not compressed), so that tests can make the
// archives a careful tool would never write: entries leaving the folder, symbolic links.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <array>

namespace k7test::zip {

struct Entry
{
    QByteArray name;
    QByteArray data;
    bool symlink = false;    // data is the link's target
    bool windows = false;    // made on Windows: the archive says FAT, names may use "\\"
    quint64 claimedSize = 0; // > 0: the central directory states this size (Zip64), whatever data holds
};

inline quint32 crc32(const QByteArray& d)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char ch : d)
        c = table[(c ^ quint8(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline void le16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}
inline void le32(QByteArray& b, quint32 v)
{
    le16(b, quint16(v & 0xFFFF));
    le16(b, quint16(v >> 16));
}

inline bool write(const QString& path, const QList<Entry>& entries)
{
    QByteArray out, central;
    for (const Entry& e : entries) {
        const quint32 offset = quint32(out.size());
        const quint32 crc = crc32(e.data);
        out.append("PK\x03\x04", 4);
        le16(out, 10); // version needed
        le16(out, 0);  // flags
        le16(out, 0);  // stored
        le16(out, 0);
        le16(out, 0x21); // time, date
        le32(out, crc);
        le32(out, quint32(e.data.size()));
        le32(out, quint32(e.data.size()));
        le16(out, quint16(e.name.size()));
        le16(out, 0);
        out.append(e.name).append(e.data);

        central.append("PK\x01\x02", 4);
        le16(central, e.windows ? 0x0014 : 0x031E); // made by: FAT or Unix
        le16(central, e.claimedSize ? 45 : 10);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0x21);
        le32(central, crc);
        le32(central, e.claimedSize ? 0xFFFFFFFFu : quint32(e.data.size()));
        le32(central, e.claimedSize ? 0xFFFFFFFFu : quint32(e.data.size()));
        le16(central, quint16(e.name.size()));
        le16(central, e.claimedSize ? 20 : 0);
        le16(central, 0);
        le16(central, 0);
        le16(central, 0);
        le32(central, e.windows ? 0x20u : (e.symlink ? 0120777u : 0100644u) << 16);
        le32(central, offset);
        central.append(e.name);
        if (e.claimedSize) {
            le16(central, 0x0001); // Zip64: original, then compressed size
            le16(central, 16);
            le32(central, quint32(e.claimedSize & 0xFFFFFFFFu));
            le32(central, quint32(e.claimedSize >> 32));
            le32(central, quint32(e.data.size()));
            le32(central, 0);
        }
    }
    const quint32 at = quint32(out.size());
    out.append(central);
    out.append("PK\x05\x06", 4);
    le16(out, 0);
    le16(out, 0);
    le16(out, quint16(entries.size()));
    le16(out, quint16(entries.size()));
    le32(out, quint32(central.size()));
    le32(out, at);
    le16(out, 0);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(out) == out.size();
}

} // namespace k7test::zip
