#pragma once

// A handler run from an event: a failure is reported instead of leaving through Qt's event loop.

#include "common/Util.h"

#include <QObject>
#include <QString>

#include <exception>

template <typename F> auto Strzez(const QObject* w, const char* origin, F f)
{
    return [w, origin, f]() {
        try {
            f();
        } catch (const std::exception& blad) {
            ObslugaWyjatku(w, QString::fromLatin1(origin), blad, true);
        }
    };
}
