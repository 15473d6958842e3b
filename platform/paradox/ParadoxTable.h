#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace k7::paradox {

// Kinds of column of a Paradox table, as the file names them.
enum class FieldType {
    Alpha,
    Date,
    Short,
    Long,
    Currency,
    Number,
    Logical,
    Memo, // plain and formatted memos
    Blob, // binary, graphic and OLE objects
    Time,
    Timestamp,
    AutoInc,
    Bcd,
    Bytes,
    Unknown
};

struct Field
{
    QString name;
    FieldType type = FieldType::Unknown;
    int length = 0; // bytes in the record
};

// A memo or binary field read with a loss: its .mb file is missing or damaged, so the field holds
// only the part the record keeps.
struct BlobProblem
{
    enum class Reason { NoBlobFile, Damaged };
    int record = 0; // in the order the table gives its records
    int field = 0;
    int read = 0;    // bytes taken from the record itself
    qint64 size = 0; // bytes the field holds
    Reason reason = Reason::Damaged;
    QString blobFile; // the .mb file's name (empty when there is none)
};

// One Paradox table (.db file, file levels 3.0 to 7.x) read whole into memory. Values come as
// QVariant: texts as QString (decoded from the table's code page, Windows-1250 when the file names
// none), whole numbers as int, money and numbers as double, dates as QDate, times as QTime,
// timestamps as QDateTime, logical fields as bool, BCD as its decimal text; an empty field is a null
// QVariant. Records of a keyed table come in primary-key order, as the old database engine walked
// them; other tables in the order of the file.
//
// Memo and binary fields whose value goes on beyond the record's part are read whole from the table's
// .mb file (same name, any capitals). That file is read by this class, bounded and checked like the
// table itself: a missing or damaged .mb file never stops the read; the field then keeps the part the
// record holds and the loss is listed in blobProblems().
class Table
{
public:
    Table() = default;

    // Reads the file; false (and error()) when it is missing, not a Paradox table, or damaged.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_open; }

    QString path() const { return m_path; }
    QString error() const { return m_error; }
    // Memo and binary fields read with a loss.
    const QList<BlobProblem>& blobProblems() const { return m_blobProblems; }

    int fileVersion() const { return m_fileVersion; } // 30, 35, 40, 50, 70 ...
    int codePage() const { return m_codePage; }       // 0 when the file names none
    int primaryKeyFields() const { return m_keyFields; }

    const QList<Field>& fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString& name) const; // exact name; -1 when missing

    int recordCount() const { return int(m_records.size()); }
    const QVariant& value(int record, int field) const { return m_records[size_t(record)][size_t(field)]; }
    // The value as the old engine gave it as text: empty for null, "True"/"False" for logical fields,
    // dates as dd.MM.yyyy, numbers without trailing zeros.
    QString text(int record, int field) const;
    static QString textOf(const QVariant& v);

private:
    bool fail(const QString& message);

    QString m_path;
    QString m_error;
    QList<BlobProblem> m_blobProblems;
    bool m_open = false;
    int m_fileVersion = 0;
    int m_codePage = 0;
    int m_keyFields = 0;
    QList<Field> m_fields;
    std::vector<std::vector<QVariant>> m_records;
    QStringList m_ignored; // decoder complaints; a value that cannot be decoded reads as empty
};

} // namespace k7::paradox
