#include "platform/settings/IniFile.h"

#include "platform/system/Exception.h"
#include "platform/system/Formats.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <sys/stat.h>

#include <memory>
#include <mutex>

namespace k7 {

namespace {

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

// Names match without regard to case: the index keys are folded once.
QString folded(const QString& name)
{
    return name.toCaseFolded();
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

struct Section
{
    int header = -1; // line of "[name]"
    int end = -1;    // first line after the section
    // Folded key -> line of its first occurrence; made on the section's first look-up, so that a large
    // file costs one pass over its headers only.
    mutable QHash<QString, int> keys;
    mutable bool keysMade = false;
};

// A header starts, after blanks, with "[": found without making a trimmed copy of every line.
bool startsAsHeader(const QString& line)
{
    for (const QChar c : line) {
        if (c == QLatin1Char('['))
            return true;
        if (!c.isSpace())
            return false;
    }
    return false;
}

// A file's lines with an index of its sections (the first of each name, as the reads find them) and
// their keys, so that a read costs a look-up, not a pass over the file.
struct Document
{
    QStringList lines;
    QHash<QString, Section> sections; // folded name -> first section of that name

    void index()
    {
        sections.clear();
        Section* current = nullptr;
        QString name;
        for (int i = 0; i < lines.size(); ++i) {
            if (!startsAsHeader(lines[i]))
                continue;
            isHeader(lines[i], &name);
            if (current)
                current->end = i;
            current = nullptr;
            const QString f = folded(name);
            if (!sections.contains(f)) {
                current = &sections[f];
                current->header = i;
            }
        }
        if (current)
            current->end = int(lines.size());
    }

    const Section* find(const QString& section) const
    {
        const auto it = sections.constFind(folded(section));
        return it == sections.cend() ? nullptr : &*it;
    }

    const QHash<QString, int>& keys(const Section& s) const
    {
        const std::lock_guard<std::mutex> lock(m_keysMutex);
        if (!s.keysMade) {
            QString key;
            for (int i = s.header + 1; i < s.end; ++i)
                if (keyOf(lines[i], key)) {
                    const QString f = folded(key);
                    if (!s.keys.contains(f))
                        s.keys.insert(f, i);
                }
            s.keysMade = true;
        }
        return s.keys;
    }

private:
    mutable std::mutex m_keysMutex;
};

// What identifies one state of a file: a rename over it changes the inode, a write in place the time
// or the size.
struct Stamp
{
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec mtime{};
    timespec ctime{};

    bool operator==(const Stamp& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

bool stampOf(const QString& fileName, Stamp& s)
{
    struct stat st;
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return true;
}

// Parsed files of the process, checked against the file's stamp at every use: a change by another
// object, program or process is seen at the next read.
class Cache
{
public:
    std::shared_ptr<const Document> get(const QString& fileName)
    {
        Stamp now;
        if (!stampOf(fileName, now))
            return std::make_shared<const Document>();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_entries.constFind(fileName);
            if (it != m_entries.cend() && it->stamp == now)
                return it->doc;
        }
        auto doc = std::make_shared<Document>();
        doc->lines = read(fileName);
        doc->index();
        // The file may have changed while it was read: keep it only when its stamp still holds.
        Stamp after;
        if (stampOf(fileName, after) && after == now)
            put(fileName, after, doc);
        return doc;
    }

    void put(const QString& fileName, const Stamp& stamp, std::shared_ptr<const Document> doc)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Few files are in use at once; a process that touched many starts afresh.
        if (m_entries.size() >= 32 && !m_entries.contains(fileName))
            m_entries.clear();
        m_entries.insert(fileName, Entry{stamp, std::move(doc)});
    }

    void drop(const QString& fileName)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.remove(fileName);
    }

private:
    static QStringList read(const QString& fileName)
    {
        QFile f(fileName);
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

    struct Entry
    {
        Stamp stamp;
        std::shared_ptr<const Document> doc;
    };
    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {}

QStringList IniFile::loadLines() const
{
    return cache().get(m_fileName)->lines;
}

void IniFile::saveLines(const QStringList& lines)
{
    const QString error = QStringLiteral("Nie można zapisać pliku ustawień „%1”.").arg(m_fileName);
    if (readOnlyFile(m_fileName))
        throw EIniFileException(error);
    QString text;
    qsizetype length = 0;
    for (const QString& l : lines)
        length += l.size() + 2;
    text.reserve(length);
    for (const QString& l : lines)
        text += l + QLatin1String("\r\n");
    QStringEncoder encoder("windows-1250");
    const QByteArray bytes = encoder(text);

    QSaveFile f(m_fileName);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        cache().drop(m_fileName);
        throw EIniFileException(error);
    }
    // The file may hold connection settings: owner only.
    QFile::setPermissions(m_fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // What was written is what the next read finds, without reading it back.
    auto doc = std::make_shared<Document>();
    doc->lines = lines;
    doc->index();
    Stamp stamp;
    if (stampOf(m_fileName, stamp))
        cache().put(m_fileName, stamp, std::move(doc));
    else
        cache().drop(m_fileName);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto doc = cache().get(m_fileName);
    const Section* s = doc->find(section);
    if (!s)
        return defaultValue;
    const QHash<QString, int>& keys = doc->keys(*s);
    const auto k = keys.constFind(folded(key));
    if (k == keys.cend())
        return defaultValue;
    const QString& line = doc->lines[*k];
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

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    writeStrings({IniValue{section, key, value}});
}

void IniFile::writeStrings(const QList<IniValue>& values)
{
    const auto doc = cache().get(m_fileName);
    const QStringList& lines = doc->lines;

    // Each section's edits: values of existing keys replaced in place, new keys gathered to go after the
    // section's last non-blank line; sections not in the file go to its end in the order first written.
    struct Added
    {
        int end = -1; // an existing section's first line after it
        QString header;
        QStringList entries;
        QHash<QString, int> keys; // folded key -> index in entries
    };
    QHash<int, QString> replaced;      // line -> new text
    QHash<int, Added> addedToExisting; // header line of an existing section -> its new keys
    QList<Added> newSections;
    QHash<QString, int> newSectionIndex; // folded name -> index in newSections

    for (const IniValue& v : values) {
        // A line break in a key would start lines of its own in the file.
        const QString key = oneLine(v.key);
        const QString fkey = folded(key);
        const QString value = oneLine(v.value);
        Added* target = nullptr;
        if (const Section* s = doc->find(v.section)) {
            const QHash<QString, int>& keys = doc->keys(*s);
            if (const auto k = keys.constFind(fkey); k != keys.cend()) {
                // Keep the key as the file spells it.
                const QString& line = lines[*k];
                replaced[*k] = line.left(line.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
                continue;
            }
            target = &addedToExisting[s->header];
            target->end = s->end;
        } else {
            const QString fname = folded(v.section);
            auto it = newSectionIndex.constFind(fname);
            if (it == newSectionIndex.cend()) {
                newSections.append(Added{-1, QLatin1Char('[') + v.section + QLatin1Char(']'), {}, {}});
                it = newSectionIndex.insert(fname, int(newSections.size() - 1));
            }
            target = &newSections[*it];
        }
        if (const auto k = target->keys.constFind(fkey); k != target->keys.cend()) {
            const QString& entry = target->entries[*k];
            target->entries[*k] = entry.left(entry.indexOf(QLatin1Char('='))) + QLatin1Char('=') + value;
        } else {
            target->keys.insert(fkey, int(target->entries.size()));
            target->entries << key + QLatin1Char('=') + value;
        }
    }

    // Where each existing section takes its new keys: after its last non-blank line.
    QHash<int, int> insertAt; // line -> header line of the section whose keys go before it
    for (auto it = addedToExisting.cbegin(); it != addedToExisting.cend(); ++it) {
        int at = it->end;
        while (at > it.key() + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        insertAt.insert(at, it.key());
    }

    QStringList out;
    out.reserve(lines.size() + values.size() + 2 * newSections.size());
    for (int i = 0; i <= lines.size(); ++i) {
        if (const auto a = insertAt.constFind(i); a != insertAt.cend())
            out << addedToExisting[*a].entries;
        if (i == lines.size())
            break;
        const auto r = replaced.constFind(i);
        out << (r == replaced.cend() ? lines[i] : *r);
    }
    for (const Added& a : newSections) {
        if (!out.isEmpty() && !out.last().trimmed().isEmpty())
            out << QString();
        out << a.header << a.entries;
    }
    saveLines(out);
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
    return cache().get(m_fileName)->find(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const auto doc = cache().get(m_fileName);
    const Section* s = doc->find(section);
    return s && doc->keys(*s).contains(folded(key));
}

QStringList IniFile::readSection(const QString& section) const
{
    const auto doc = cache().get(m_fileName);
    const Section* s = doc->find(section);
    QStringList keys;
    QString k;
    if (s)
        for (int i = s->header + 1; i < s->end; ++i)
            if (keyOf(doc->lines[i], k))
                keys << k;
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    QString name;
    for (const QString& l : cache().get(m_fileName)->lines)
        if (isHeader(l, &name))
            names << name;
    return names;
}

void IniFile::eraseSection(const QString& section)
{
    const auto doc = cache().get(m_fileName);
    const Section* s = doc->find(section);
    if (!s)
        return;
    QStringList lines = doc->lines;
    lines.erase(lines.begin() + s->header, lines.begin() + s->end);
    saveLines(lines);
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const auto doc = cache().get(m_fileName);
    const Section* s = doc->find(section);
    if (!s)
        return;
    const QHash<QString, int>& keys = doc->keys(*s);
    const auto k = keys.constFind(folded(key));
    if (k == keys.cend())
        return;
    QStringList lines = doc->lines;
    lines.removeAt(*k);
    try {
        saveLines(lines);
    } catch (const EIniFileException&) {
        // A key that cannot be removed stays; callers never learn of it.
    }
}

} // namespace k7
