// Qt's own texts in Polish: the standard buttons, the edit context menu and the file dialog.

#include "platform/system/QtTranslation.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The order matters: the English text is checked first, because the Polish translation stays
// installed once it has been loaded.
TEST(QtTranslation, StandardDialogsAndMenusSpeakPolish)
{
    const QString plik = QDir(k7::qtTranslationsPath()).filePath(QStringLiteral("qtbase_pl.qm"));
    if (!QFile::exists(plik))
        GTEST_SKIP() << "Qt's Polish translation is not installed: " << plik.toStdString();

    EXPECT_FALSE(k7::installQtTranslation(QStringLiteral("xx"))) << "no such language: texts stay English";
    // Made after the failed call, to show that an unknown language leaves the texts as they were.
    QDialogButtonBox przed(QDialogButtonBox::Cancel);
    EXPECT_EQ(przed.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

    ASSERT_TRUE(k7::installQtTranslation());
    // A new box, whose buttons get their texts with the translation already in place.
    QDialogButtonBox przyciski(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Close);
    EXPECT_EQ(przyciski.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    EXPECT_EQ(przyciski.button(QDialogButtonBox::Save)->text(), QStringLiteral("Zachowaj"));
    EXPECT_EQ(przyciski.button(QDialogButtonBox::Close)->text(), QStringLiteral("Zamknij"));

    QLineEdit pole;
    // The caller owns the menu that createStandardContextMenu() returns.
    const std::unique_ptr<QMenu> menu(pole.createStandardContextMenu());
    QStringList pozycje;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            pozycje << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(pozycje.contains(QStringLiteral("&Cofnij"))) << pozycje.join(", ").toStdString();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("&Wklej"))) << pozycje.join(", ").toStdString();

    QFileDialog dialog;
    // A native dialog would bring the desktop's own texts and lacks Qt's inner widgets, such as
    // the label looked up below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto* szukaj = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(szukaj, nullptr);
    EXPECT_EQ(szukaj->text(), QStringLiteral("Szukaj w:"));
}

} // namespace
