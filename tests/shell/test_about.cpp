// The about box: its version, its links, its place over the main window.

#include "common/Util.h"
#include "platform/system/Launcher.h"
#include "shell/About.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(About, ShowsTheVersionAndOpensTheLinksItShows)
{
    // The version is program-wide state and is set before the dialog is built, as the label is
    // read straight after.
    UstawWersjeProgramu(QStringLiteral("7.40"));
    k7::RecordingLauncher launcher;
    // Puts the recorder in place of the real launcher for this scope, so clicks open nothing on
    // the desktop.
    k7::ScopedLauncher scoped(&launcher);
    TDlg_About dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(dlg.Label6->text(), QStringLiteral("Kalvento 7.40"));
    dlg.show();

    struct Klik
    {
        QWidget* w;
        QString url;
    };
    // The expected addresses are taken from the labels, so each click must open exactly what the
    // box shows.
    const QString www = dlg.Label3->text();
    const QString mail = QStringLiteral("mailto:") + dlg.Label4->text();
    const QString fb = dlg.Label2->text();
    const Klik kliki[] = {{dlg.Label3, www},     {dlg.logo, www},          {dlg.SpeedButton3, www},
                          {dlg.Label4, mail},    {dlg.SpeedButton1, mail}, {dlg.Label2, fb},
                          {dlg.SpeedButton2, fb}};
    for (const auto& k : kliki) {
        // Cleared for each click, so the comparison also fails if one click opens two addresses.
        launcher.clear();
        QTest::mouseClick(k.w, Qt::LeftButton);
        EXPECT_EQ(launcher.openedUrls(), QStringList{k.url}) << k.w->objectName().toStdString();
    }
    EXPECT_TRUE(www.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(mail.contains(QLatin1Char('@')));
}

TEST(About, CentredOverTheMainWindowAndClosedByOkOrEsc)
{
    QMainWindow okno;
    // Odd sizes make the halving below round when the dialog's size is even.
    okno.setGeometry(100, 80, 1001, 701);
    okno.show();
    {
        TDlg_About dlg(&okno);
        dlg.show();
        const QRect o = okno.frameGeometry(), d = dlg.frameGeometry();
        EXPECT_EQ(d.left(), o.left() + (o.width() - d.width()) / 2);
        EXPECT_EQ(d.top(), o.top() + (o.height() - d.height()) / 2);
        QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    TDlg_About dlg(&okno);
    dlg.show();
    // Esc needs a second dialog, since OK has already closed the first.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}
