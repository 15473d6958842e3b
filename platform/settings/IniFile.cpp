#include "platform/settings/IniFile.h"

#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace k7 {

namespace {

struct Section
{
    int header = -1; // line of "[name]", -1 when missing
    int end = -1;    // first line after the section
};

bool isHeader(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    if (name) {
        const int close = int(t.indexOf(QLatin1Char(']')));
        *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    }
    return true;
}

// Key of a "key=value" line; false for blank lines, comments and lines without "=".
bool keyOf(const QString& line, QString& key)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const int eq = int(line.indexOf(QLatin1Char('=')));
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Section findSection(const QStringList& lines, const QString& section)
{
    Section s;
    QString name;
    for (int i = 0; i < lines.size(); ++i) {
        if (!isHeader(lines[i], &name))
            continue;
        if (s.header >= 0) {
            s.end = i;
            return s;
        }
        if (sameName(name, section))
            s.header = i;
    }
    if (s.header >= 0)
        s.end = int(lines.size());
    return s;
}

int findKey(const QStringList& lines, const Section& s, const QString& key)
{
    QString k;
    for (int i = s.header + 1; i < s.end; ++i)
        if (keyOf(lines[i], k) && sameName(k, key))
            return i;
    return -1;
}

// A file without any write permission bit counts as read-only, as the read-only attribute of the
// system the files come from does, also for a user whom the file system would let through.
bool readOnlyFile(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.exists() || !fi.isFile())
        return false;
    // Mode bits only: the "user" flags say what this process may do, which for root is everything.
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(fi.permissions() & write);
}

// Line breaks inside a value would start new keys or sections in the file.
QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {}

QStringList IniFile::loadLines() const
{
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder("windows-1250");
    QString text = decoder(f.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void IniFile::saveLines(const QStringList& lines)
{
    const QString error = QStringLiteral("Unable to write to %1").arg(m_fileName);
    if (readOnlyFile(m_fileName))
        throw EIniFileException(error);
    QString text;
    for (const QString& l : lines)
        text += l + QLatin1String("\r\n");
    QStringEncoder encoder("windows-1250");
    const QByteArray bytes = encoder(text);

    QSaveFile f(m_fileName);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EIniFileException(error);
    // The file may hold connection settings: owner only.
    QFile::setPermissions(m_fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const QStringList lines = loadLines();
    const Section s = findSection(lines, section);
    if (s.header < 0)
        return defaultValue;
    const int i = findKey(lines, s, key);
    if (i < 0)
        return defaultValue;
    const QString& line = lines[i];
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    value.truncate(maxValueLength);
    return value;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return strToIntDef(readString(section, key, QString()), defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const
{
    const QString text = readString(section, key, QString());
    double v = 0;
    return !text.isEmpty() && tryStrToFloat(text, v) ? v : defaultValue;
}

QDate IniFile::readDate(const QString& section, const QString& key, const QDate& defaultValue) const
{
    const QString text = readString(section, key, QString());
    QDate d;
    return !text.isEmpty() && tryStrToDate(text, d) ? d : defaultValue;
}

void IniFile::writeString(const QString& section, const QString& keyIn, const QString& value)
{
    // A line break in a key would start lines of its own in the file.
    const QString key = oneLine(keyIn);
    QStringList lines = loadLines();
    const QString entry = key + QLatin1Char('=') + oneLine(value);
    const Section s = findSection(lines, section);
    if (s.header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else if (const int i = findKey(lines, s, key); i >= 0) {
        // Keep the key as the file spells it.
        const QString& line = lines[i];
        lines[i] = line.left(line.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + oneLine(value);
    } else {
        // After the section's last non-blank line.
        int at = s.end;
        while (at > s.header + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, entry);
    }
    saveLines(lines);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value)
{
    writeString(section, key, floatToStr(value));
}

void IniFile::writeDate(const QString& section, const QString& key, const QDate& value)
{
    writeString(section, key, dateToStr(value));
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(loadLines(), section).header >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const QStringList lines = loadLines();
    const Section s = findSection(lines, section);
    return s.header >= 0 && findKey(lines, s, key) >= 0;
}

QStringList IniFile::readSection(const QString& section) const
{
    const QStringList lines = loadLines();
    const Section s = findSection(lines, section);
    QStringList keys;
    QString k;
    if (s.header >= 0)
        for (int i = s.header + 1; i < s.end; ++i)
            if (keyOf(lines[i], k))
                keys << k;
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    QString name;
    for (const QString& l : loadLines())
        if (isHeader(l, &name))
            names << name;
    return names;
}

void IniFile::eraseSection(const QString& section)
{
    QStringList lines = loadLines();
    const Section s = findSection(lines, section);
    if (s.header < 0)
        return;
    lines.erase(lines.begin() + s.header, lines.begin() + s.end);
    saveLines(lines);
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    QStringList lines = loadLines();
    const Section s = findSection(lines, section);
    if (s.header < 0)
        return;
    const int i = findKey(lines, s, key);
    if (i < 0)
        return;
    lines.removeAt(i);
    try {
        saveLines(lines);
    } catch (const EIniFileException&) {
        // A key that cannot be removed stays; callers never learn of it.
    }
}

} // namespace k7
