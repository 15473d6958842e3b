#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace k7 {

// One value of a batch write.
struct IniValue
{
    QString section;
    QString key;
    QString value;
};

// A settings file of the INI kind, read and written one key at a time straight on the file, as the
// Windows private-profile calls do:
// - section and key names match without regard to case; a section keeps the header of its first writer;
// - a read trims the value and removes one pair of enclosing quotes ('...' or "..."), 2047 characters at
// most;
// - a write reaches the file at once: an existing key is replaced in place, a new key goes to the end of
//   its section, a new section to the end of the file;
// - text is Windows-1250 on disk, lines end with CR LF, written files get mode 0600;
// - a refused write throws EIniFileException "Unable to write to <file>".
// The process keeps each file's parsed lines and checks the file's identity, size and times at every
// call, so a read costs no pass over the file, and two objects, programs or processes on one file
// always see each other's writes.
class IniFile
{
public:
    explicit IniFile(const QString& fileName);

    const QString& fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer; any value other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // A number in the process formats (strToFloat); an empty or unreadable value gives the default.
    double readFloat(const QString& section, const QString& key, double defaultValue) const;
    // A date in the process short date format; an empty or unreadable value gives the default.
    QDate readDate(const QString& section, const QString& key, const QDate& defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);         // "1" or "0"
    void writeFloat(const QString& section, const QString& key, double value);      // floatToStr
    void writeDate(const QString& section, const QString& key, const QDate& value); // dateToStr
    // Several values with one read and one write of the file, as if written one after the other.
    void writeStrings(const QList<IniValue>& values);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Key names of a section, in file order.
    QStringList readSection(const QString& section) const;
    // Section names, in file order.
    QStringList readSections() const;

    // Removes the section header and all of its keys; a missing section or file is no error, a refused
    // write throws.
    void eraseSection(const QString& section);
    // Removes one key; a missing key or file, or a refused write, is no error.
    void deleteKey(const QString& section, const QString& key);

    // Longest value text a read returns.
    static constexpr int maxValueLength = 2047;

private:
    QStringList loadLines() const;
    void saveLines(const QStringList& lines);

    QString m_fileName;
};

} // namespace k7
