// The folder picker of the automatic archive.

#include "shell/OknoLokalizator.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

// Opens the folder picker on a line edit holding a path, and checks that the edit changes only
// when OK is clicked, while the picker's own panel follows the chosen folder at once.
TEST(Lokalizator, ShowsTheArchiveFolderAndOkCopiesTheChosenOne)
{
    QTemporaryDir dir;
    // Resolves symbolic links in the temporary path, so it can be compared as text with what the
    // picker shows.
    const QString baza = QDir(dir.path()).canonicalPath();
    QDir(baza).mkpath(QStringLiteral("archiwa/2014"));
    QLineEdit edit3(baza + QStringLiteral("/archiwa/"));

    TOknoLokalizator okno(&edit3);
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Lokalizacja"));
    okno.show();
    EXPECT_EQ(okno.Panel100->text(), baza + QStringLiteral("/archiwa/"));

    okno.UstawFolder(baza + QStringLiteral("/archiwa/2014"));
    EXPECT_EQ(okno.Panel100->text(), baza + QStringLiteral("/archiwa/2014/"));
    EXPECT_EQ(edit3.text(), baza + QStringLiteral("/archiwa/")); // not before OK
    okno.btnOK->click();
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(edit3.text(), baza + QStringLiteral("/archiwa/2014/"));
}

TEST(Lokalizator, MissingFolderOpensItsNearestParentAndTheCloseBoxChangesNothing)
{
    QTemporaryDir dir;
    const QString baza = QDir(dir.path()).canonicalPath();
    QLineEdit edit3(baza + QStringLiteral("/nie/ma/"));
    TOknoLokalizator okno(&edit3);
    okno.show();
    // Neither nie nor nie/ma exists, so the picker climbs two levels to baza.
    EXPECT_EQ(okno.Panel100->text(), baza + QStringLiteral("/"));
    okno.reject();
    // The edit keeps even a path that doesn't exist.
    EXPECT_EQ(edit3.text(), baza + QStringLiteral("/nie/ma/"));
}
