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

#define K7_DECLARE_EXCEPTION(Name, Base)                                                                     \
    class Name : public Base                                                                                 \
    {                                                                                                        \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
        QString className() const override { return QStringLiteral(#Name); }                                 \
    };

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

} // namespace k7
