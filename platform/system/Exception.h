#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace k7 {

// The program's failures. Each class knows its printable name, which the exception reporter
// writes as "class:message", so the names follow the framework the program was written for.
class Exception : public std::exception
{
public:
    explicit Exception(const QString& message) : m_message(message), m_utf8(message.toUtf8()) {}
    ~Exception() override = default;

    const QString& message() const { return m_message; }
    virtual QString className() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Makes a class known by its printed name to exceptionFromLog; K7_DECLARE_EXCEPTION does it for every class
// it declares, so a class declared once is told the same from a logged text as from the exception itself.
bool registerExceptionClass(const char* name, std::exception_ptr (*make)(const QString& message));

#define K7_DECLARE_EXCEPTION(Name, Base)                                                                     \
    class Name : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        QString className() const override { return QStringLiteral(#Name); }                                 \
    };                                                                                                       \
    [[maybe_unused]] static const bool k7Registered##Name = ::k7::registerExceptionClass(                    \
        #Name, [](const QString& message) { return std::make_exception_ptr(Name(message)); });

K7_DECLARE_EXCEPTION(EConvertError, Exception)
K7_DECLARE_EXCEPTION(EDatabaseError, Exception)
// The link to a database server is gone (the server stopped or restarted, the network dropped).
K7_DECLARE_EXCEPTION(EConnectionLost, EDatabaseError)
K7_DECLARE_EXCEPTION(EIniFileException, Exception)
K7_DECLARE_EXCEPTION(EInOutError, Exception)
K7_DECLARE_EXCEPTION(EAbort, Exception)
K7_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
K7_DECLARE_EXCEPTION(EFOpenError, Exception)
K7_DECLARE_EXCEPTION(EFCreateError, Exception)

// Name of any exception as the reporter prints it; std exceptions keep their own text.
QString exceptionClassName(const std::exception& e);

// The failure a text logged as "<class>:<message>" stands for (alone, or after lines of context), made again
// from the first line that starts with a class name exceptionClassName prints: the message is the rest of the
// text. Null when no line does. A standard exception ("Exception", "ERangeError") comes back as one of the
// standard library's, since its text is a library's, not the program's.
std::exception_ptr exceptionFromLog(const QString& logged);

} // namespace k7
