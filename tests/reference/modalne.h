#pragma once

// Acting on the modal dialog that a handler is about to open: the action runs once the dialog's own
// event loop is running, on the dialog found as the active modal widget.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace k7test {

template <class Dialog> void wDialogu(std::function<void(Dialog*)> akcja)
{
    QTimer::singleShot(0, [akcja] {
        auto* d = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no dialog of the expected kind is open";
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        akcja(d);
    });
}

} // namespace k7test
