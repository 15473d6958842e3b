#include "platform/system/Exception.h"

#include <QHash>

#include <new>
#include <stdexcept>

namespace k7 {

namespace {

using Maker = std::exception_ptr (*)(const QString& message);

QHash<QString, Maker>& registeredClasses()
{
    static QHash<QString, Maker> classes;
    return classes;
}

// The class a logged line starts with ("EDatabaseError" of "EDatabaseError:..."), as long as it is a name
// exceptionClassName prints; empty for a line of any other text.
QString classOfLine(QStringView line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 1)
        return QString();
    const QString name = line.left(colon).toString();
    if (name == QLatin1String("Exception") || name == QLatin1String("EOutOfMemory") ||
        name == QLatin1String("ERangeError") || registeredClasses().contains(name))
        return name;
    return QString();
}

} // namespace

bool registerExceptionClass(const char* name, Maker make)
{
    registeredClasses().insert(QString::fromLatin1(name), make);
    return true;
}

std::exception_ptr exceptionFromLog(const QString& logged)
{
    for (qsizetype from = 0; from >= 0 && from < logged.size();) {
        const qsizetype end = logged.indexOf(QLatin1Char('\n'), from);
        const QString name =
            classOfLine(QStringView(logged).mid(from, end < 0 ? logged.size() - from : end - from));
        if (!name.isEmpty()) {
            const QString message = logged.mid(from + name.size() + 1);
            if (name == QLatin1String("EOutOfMemory"))
                return std::make_exception_ptr(std::bad_alloc());
            if (name == QLatin1String("ERangeError"))
                return std::make_exception_ptr(std::out_of_range(message.toStdString()));
            if (name == QLatin1String("Exception"))
                return std::make_exception_ptr(std::runtime_error(message.toStdString()));
            return registeredClasses().value(name)(message);
        }
        from = end < 0 ? end : end + 1;
    }
    return nullptr;
}

QString exceptionClassName(const std::exception& e)
{
    if (auto k = dynamic_cast<const Exception*>(&e))
        return k->className();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("EOutOfMemory");
    if (dynamic_cast<const std::out_of_range*>(&e))
        return QStringLiteral("ERangeError");
    return QStringLiteral("Exception");
}

} // namespace k7
