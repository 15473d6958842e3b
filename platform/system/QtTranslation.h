#pragma once

#include <QString>

namespace k7 {

// Qt's own texts (standard dialogs, the edit context menu, standard buttons) in the program's
// language, from the translations that the system's Qt packages install. Call once after the
// application object exists; the translator lives as long as the application.
//
// Returns false when the system has no translation for the language: Qt's texts stay English.
bool installQtTranslation(const QString& language = QStringLiteral("pl"));

// The folder that the translations are read from.
QString qtTranslationsPath();

} // namespace k7
