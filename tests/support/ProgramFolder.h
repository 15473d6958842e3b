#pragma once

// A temporary program folder for one test: the program's side files (settings, error log, db folder,
// column layouts) land in it, and the previous program folder comes back at the end.

#include "common/Util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace k7test {

class ProgramFolder
{
public:
    ProgramFolder() : m_previous(KatalogProgramu())
    {
        EXPECT_TRUE(m_dir.isValid());
        UstawKatalogProgramu(m_dir.path());
    }
    ~ProgramFolder() { UstawKatalogProgramu(m_previous); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The folder with a trailing "/", as KatalogProgramu gives it.
    QString path() const { return KatalogProgramu(); }
    QString filePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    QByteArray readFile(const QString& name) const
    {
        QFile f(filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QDir(m_dir.path()).mkpath(QFileInfo(filePath(name)).path());
        QFile f(filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A test fixture with its own program folder.
class ProgramFolderTest : public ::testing::Test
{
protected:
    ProgramFolder folder;
};

} // namespace k7test
