#include "platform/widgets/WheelKeyFilter.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using k7::WheelKeyFilter;

namespace {

// A window with a list (the focus) and, beside it, a scroll area standing for a report preview.
class WheelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        list = new QListWidget(&window);
        for (int i = 0; i < 20; ++i)
            list->addItem(QStringLiteral("wiersz %1").arg(i));
        layout->addWidget(list);
        preview = new QScrollArea(&window);
        auto* page = new QWidget;
        page->setMinimumSize(400, 3000);
        preview->setWidget(page);
        layout->addWidget(preview);
        window.resize(400, 400);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus();
        list->setCurrentRow(5);
        ASSERT_EQ(QApplication::focusWidget(), list);
        filter.install();
    }

    // One wheel event at the list, as the mouse sends it; delta > 0 is a turn away from the user.
    void wheel(int delta, QWidget* target = nullptr)
    {
        QWidget* w = target ? target : list->viewport();
        const QPointF pos(10, 10);
        QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }

    QWidget window;
    QListWidget* list = nullptr;
    QScrollArea* preview = nullptr;
    WheelKeyFilter filter;
};

} // namespace

TEST_F(WheelTest, WheelMovesTheFocusListRowByRowWhileEnabled)
{
    filter.setArrowKeysEnabled(true);
    wheel(-120); // toward the user: one row down
    EXPECT_EQ(list->currentRow(), 6);
    wheel(-120);
    EXPECT_EQ(list->currentRow(), 7);
    wheel(120); // away: one row up
    EXPECT_EQ(list->currentRow(), 6);

    // a fine-grained wheel: two half steps make one row
    wheel(-60);
    EXPECT_EQ(list->currentRow(), 6);
    wheel(-60);
    EXPECT_EQ(list->currentRow(), 7);

    // the wheel over another widget still moves the focus list
    wheel(-120, preview->viewport());
    EXPECT_EQ(list->currentRow(), 8);
}

TEST_F(WheelTest, WheelArrivingAtTheWindowMovesOneRowOnly)
{
    // The platform hands the wheel to the window, which passes it on to the widget under the mouse:
    // the filter sees both deliveries and must act once.
    filter.setArrowKeysEnabled(true);
    const QPointF pos = list->viewport()->mapTo(&window, QPointF(10, 10));
    QWheelEvent e(pos, window.mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.windowHandle(), &e);
    EXPECT_EQ(list->currentRow(), 6);
}

TEST_F(WheelTest, DisabledLeavesTheWheelAlone)
{
    filter.setArrowKeysEnabled(false);
    list->scrollToTop();
    wheel(-120);
    EXPECT_EQ(list->currentRow(), 5);
    // the list scrolls itself as usual
    EXPECT_GT(list->verticalScrollBar()->value(), 0);
}

TEST_F(WheelTest, OpenPreviewScrollsInsteadOfMovingTheList)
{
    filter.setArrowKeysEnabled(true);
    filter.setPreviewScrollArea(preview);
    QScrollBar* bar = preview->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    bar->setValue(100);

    wheel(-120); // toward the user: 25 pixels down
    EXPECT_EQ(bar->value(), 125);
    wheel(120); // away: 30 pixels up
    EXPECT_EQ(bar->value(), 95);
    EXPECT_EQ(list->currentRow(), 5);

    // also while the list tabs would not turn the wheel into keys
    filter.setArrowKeysEnabled(false);
    wheel(-120, preview->viewport());
    EXPECT_EQ(bar->value(), 120);

    // preview closed: back to arrow keys
    filter.setArrowKeysEnabled(true);
    filter.setPreviewScrollArea(nullptr);
    wheel(-120);
    EXPECT_EQ(list->currentRow(), 6);
    EXPECT_EQ(bar->value(), 120);
}

TEST_F(WheelTest, PreviewDestroyedWhileSetIsForgotten)
{
    filter.setArrowKeysEnabled(true);
    auto* area = new QScrollArea(&window);
    filter.setPreviewScrollArea(area);
    delete area;
    wheel(-120);
    EXPECT_EQ(list->currentRow(), 6);
}
