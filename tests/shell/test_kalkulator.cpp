// The quick calculator, driven key by key.

#include "platform/system/Launcher.h"
#include "shell/WyliczIlosc.h"
#include "tests/support/ProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives the dialog through simulated keys and clicks and compares the text of its boxes. SetUp
// gives each test a freshly shown, active dialog; pisz types into a box, opusc leaves it and
// stawka retypes the VAT rate. Typing recalculates the other box at once, while rounding to two
// decimals waits until the typed box loses focus, so a test must call opusc to see it. The last
// test also replaces the program launcher and the PATH variable, which it restores at its end.
class Kalkulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dlg.show();
        // Keyboard focus needs an active window; without it hasFocus() is false and leaving a box
        // cannot be simulated.
        QApplication::setActiveWindow(&dlg);
    }
    void pisz(QLineEdit* pole, const QString& tekst)
    {
        pole->setFocus();
        // Clearing first lets the keys replace the old text. The box is empty for a moment, which
        // must leave the result box as it was.
        pole->clear();
        QTest::keyClicks(pole, tekst);
    }
    // Leaves the box as Tab would.
    void opusc(QLineEdit* pole)
    {
        // A box without focus would get no focus-out event, so no rounding. A failed ASSERT ends
        // this helper, not the calling test.
        ASSERT_TRUE(pole->hasFocus());
        dlg.cbbStawkaVat->setFocus();
    }
    void stawka(const QString& s)
    {
        dlg.cbbStawkaVat->setFocus();
        // The selection makes the first key replace the whole rate. Typing 23 passes through 2, so
        // results are compared after the last key.
        dlg.cbbStawkaVat->lineEdit()->selectAll();
        QTest::keyClicks(dlg.cbbStawkaVat->lineEdit(), s);
    }

    TDlg_WyliczIlosc dlg;
};

} // namespace

TEST_F(Kalkulator, NetAndGrossPrices)
{
    EXPECT_TRUE(dlg.rbNetto->isChecked());
    EXPECT_FALSE(dlg.edtBrutto->isEnabled());
    EXPECT_EQ(dlg.cbbStawkaVat->currentText(), QStringLiteral("23"));

    pisz(dlg.edtNetto, QStringLiteral("100"));
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("123"));

    // The rate changed from 23 to 8: the gross follows.
    dlg.cbbStawkaVat->setCurrentText(QStringLiteral("8"));
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("108"));
    // The same change by keyboard instead of setCurrentText; both ways must recalculate.
    stawka(QStringLiteral("23"));
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("123"));

    // Typed with three decimals and left: two decimals, and the gross of the rounded value.
    pisz(dlg.edtNetto, QStringLiteral("12,345"));
    opusc(dlg.edtNetto);
    EXPECT_EQ(dlg.edtNetto->text(), QStringLiteral("12,35"));
    // 12,35 × 1,23 = 15,1905; the unrounded 12,345 would have given 15,18435. The computed gross
    // is not cut to two decimals.
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("15,1905"));

    // Gross mode: the net box gets every significant digit; leaving the gross box rewrites it.
    QTest::mouseClick(dlg.rbBrutto, Qt::LeftButton);
    EXPECT_TRUE(dlg.edtBrutto->isEnabled());
    EXPECT_FALSE(dlg.edtNetto->isEnabled());
    EXPECT_TRUE(dlg.edtBrutto->hasFocus());
    pisz(dlg.edtBrutto, QStringLiteral("100"));
    // 100 / 1,23 written to 15 significant digits.
    EXPECT_EQ(dlg.edtNetto->text(), QStringLiteral("81,3008130081301"));
    opusc(dlg.edtBrutto);
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("100,00"));
}

TEST_F(Kalkulator, WhatIsNotANumberStartsNothing)
{
    pisz(dlg.edtNetto, QStringLiteral("100"));
    ASSERT_EQ(dlg.edtBrutto->text(), QStringLiteral("123"));
    stawka(QStringLiteral("x"));
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("123"));
    // A valid rate again, so the next step depends on the net text alone.
    stawka(QStringLiteral("23"));

    pisz(dlg.edtNetto, QStringLiteral("-"));
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("123"));
    opusc(dlg.edtNetto);
    EXPECT_EQ(dlg.edtNetto->text(), QStringLiteral("-")); // left as typed

    // An empty input box: a rate change does nothing.
    dlg.edtNetto->clear();
    dlg.cbbStawkaVat->setCurrentText(QStringLiteral("5"));
    // Recalculating from the earlier 100 at 5 % would have shown 105.
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("123"));
}

TEST_F(Kalkulator, QuantityOfGoods)
{
    EXPECT_FALSE(dlg.edtWyl3->isEnabled());
    pisz(dlg.edtWyl1, QStringLiteral("100"));
    EXPECT_EQ(dlg.edtWyl3->text(), QString()); // one box alone computes nothing
    pisz(dlg.edtWyl2, QStringLiteral("8"));
    EXPECT_EQ(dlg.edtWyl3->text(), QStringLiteral("12,5"));
    pisz(dlg.edtWyl2, QStringLiteral("0"));
    EXPECT_EQ(dlg.edtWyl3->text(), QStringLiteral("12,5")); // unit 0: unchanged
    opusc(dlg.edtWyl2);
    EXPECT_EQ(dlg.edtWyl2->text(), QStringLiteral("0,00"));
    pisz(dlg.edtWyl2, QStringLiteral("3"));
    EXPECT_EQ(dlg.edtWyl3->text(), QStringLiteral("33,3333333333333"));
}

TEST_F(Kalkulator, EscClosesAndTheValuesStay)
{
    pisz(dlg.edtNetto, QStringLiteral("100"));
    QTest::keyClick(dlg.edtNetto, Qt::Key_Escape);
    // Esc hides the dialog without destroying it, so its boxes can be shown again with their text.
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    EXPECT_EQ(dlg.edtNetto->text(), QStringLiteral("100"));
    EXPECT_EQ(dlg.edtBrutto->text(), QStringLiteral("123"));
}

TEST_F(Kalkulator, StartsTheDesktopCalculatorFoundOnThePath)
{
    k7::RecordingLauncher launcher;
    k7::ScopedLauncher scoped(&launcher);
    // The environment belongs to the whole test program, so the old value is kept for the last
    // line.
    const QByteArray sciezka = qgetenv("PATH");

    QTemporaryDir bin;
    k7test::ProgramFolder tmp;
    const QString kcalc = bin.filePath(QStringLiteral("kcalc"));
    {
        QFile f(kcalc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    // A program search accepts only files with the execute permission. The script itself is not
    // run: the recording launcher just notes the call.
    QFile(kcalc).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", bin.path().toLocal8Bit());
    QTest::mouseClick(dlg.SpeedButton13, Qt::LeftButton);
    ASSERT_EQ(launcher.calls().size(), 1);
    EXPECT_EQ(launcher.calls()[0].kind, k7::RecordingLauncher::Call::Kind::StartDetached);
    EXPECT_EQ(launcher.calls()[0].program, kcalc);
    EXPECT_TRUE(launcher.calls()[0].arguments.isEmpty());

    // No calculator at all: nothing started, nothing shown.
    launcher.clear();
    // The temporary folder is deleted at the end of this statement, so PATH names a folder that no
    // longer exists.
    qputenv("PATH", QTemporaryDir().path().toLocal8Bit());
    QTest::mouseClick(dlg.SpeedButton13, Qt::LeftButton);
    EXPECT_TRUE(launcher.calls().isEmpty());
    qputenv("PATH", sciezka);
}
