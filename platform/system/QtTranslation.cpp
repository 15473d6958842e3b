#include "platform/system/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace k7 {

QString qtTranslationsPath()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installQtTranslation(const QString& language)
{
    auto* app = QCoreApplication::instance();
    if (!app)
        return false;
    // qtbase holds the texts of the widgets the program uses; the other modules add none it shows.
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          qtTranslationsPath()) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace k7
