#pragma once

// A room's tab in a built main window, as tests reach its controls.

#include <QWidget>

#include <stdexcept>

template <class Tab> Tab& Zakladka(QWidget& okno)
{
    auto* tab = okno.findChild<Tab*>();
    if (!tab)
        throw std::logic_error("the window has no such tab");
    return *tab;
}
