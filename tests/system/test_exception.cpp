#include "platform/system/Exception.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace k7;

namespace {

// The reporter prints "class:message"; the class names must be the framework's ones.
TEST(Exception, ClassNamesAsTheReporterPrintsThem)
{
    const std::pair<std::exception_ptr, const char*> cases[] = {
        {std::make_exception_ptr(EConvertError(QStringLiteral("m"))), "EConvertError"},
        {std::make_exception_ptr(EDatabaseError(QStringLiteral("m"))), "EDatabaseError"},
        {std::make_exception_ptr(EIniFileException(QStringLiteral("m"))), "EIniFileException"},
        {std::make_exception_ptr(EInvalidGraphic(QStringLiteral("m"))), "EInvalidGraphic"},
        {std::make_exception_ptr(EFCreateError(QStringLiteral("m"))), "EFCreateError"},
        {std::make_exception_ptr(Exception(QStringLiteral("m"))), "Exception"},
        {std::make_exception_ptr(std::bad_alloc()), "EOutOfMemory"},
        {std::make_exception_ptr(std::out_of_range("m")), "ERangeError"},
        {std::make_exception_ptr(std::runtime_error("m")), "Exception"},
    };
    for (const auto& [ptr, name] : cases) {
        try {
            std::rethrow_exception(ptr);
        } catch (const std::exception& e) {
            EXPECT_EQ(exceptionClassName(e), QString::fromLatin1(name));
        }
    }
}

TEST(Exception, MessageKeepsPolishLetters)
{
    const EDatabaseError e(QStringLiteral("Błąd zapisu"));
    EXPECT_EQ(e.message(), QStringLiteral("Błąd zapisu"));
    EXPECT_STREQ(e.what(), "Błąd zapisu");
}

} // namespace
