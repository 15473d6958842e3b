// The filter of the basic invoice list on a real main window at its opening size: every check box shows
// its whole caption (a squeezed grid used to cut "według sprzedawcy" and "według kontrahenta" short).

#include "register/TabFaktury.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTest>

namespace {

using UkladFiltra = oknotest::PokazaneOkno;

TEST_F(UkladFiltra, EveryCaptionFitsAtTheOpeningAndTheSmallestWindowSize)
{
    okno->PageControl1->setCurrentIndex(1);
    Zakladka<TTabFaktury>(*okno).pgcFaktury->setCurrentIndex(0);
    for (const QSize rozmiar : {okno->size(), okno->minimumSize()}) {
        okno->resize(rozmiar);
        QTest::qWait(50);
        ASSERT_TRUE(Zakladka<TTabFaktury>(*okno).GroupBox11->isVisible());
        const auto pola = Zakladka<TTabFaktury>(*okno).GroupBox11->findChildren<QCheckBox*>();
        ASSERT_GE(pola.size(), 8);
        for (const QCheckBox* c : pola) {
            EXPECT_GE(c->width(), c->sizeHint().width())
                << c->text().toStdString() << " at " << rozmiar.width() << "x" << rozmiar.height();
            EXPECT_LE(c->geometry().right(), Zakladka<TTabFaktury>(*okno).GroupBox11->contentsRect().right())
                << c->text().toStdString() << " leaves the box";
        }
        EXPECT_LE(Zakladka<TTabFaktury>(*okno).ComboBox4->geometry().right(),
                  Zakladka<TTabFaktury>(*okno).GroupBox11->contentsRect().right());
    }
}

} // namespace
