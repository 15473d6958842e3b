#pragma once

// A test suite on one private server: started once for the suite, stopped after it.

#include "workstations/SerwerFirebird.h"

#include "common/Util.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <exception>

namespace k7test {

class ZestawSerwera : public ::testing::Test
{
protected:
    // False, the suite failed with the reason, when the server cannot start.
    static bool uruchomSerwer()
    {
        try {
            serwer = new SerwerFirebird;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        return serwer != nullptr;
    }
    static void zatrzymajSerwer()
    {
        delete serwer;
        serwer = nullptr;
    }

    // The log of a program folder (this process's own: KatalogProgramu()).
    static QString log(const QString& katalog)
    {
        QFile plik(QDir(katalog).filePath(QLatin1String(PlikLogu)));
        if (!plik.open(QIODevice::ReadOnly))
            return QString();
        QStringDecoder cp1250("windows-1250");
        return cp1250(plik.readAll());
    }

    static inline SerwerFirebird* serwer = nullptr;
};

} // namespace k7test
