#pragma once

// The printer an output mode prints on, as chosen on the "Administracja" tab.

#include <QString>

class QComboBox;

// The entry chosen in the list, by name (letter case ignored) among the system's printers; empty for
// the system's default printer (no choice, or a name the system no longer has).
QString DrukarkaTrybu(const QComboBox* lista);
// The same for a name as the options hold it (UstawieniaWydruku::drukarka, drukarkaPDF).
QString DrukarkaTrybu(const QString& nazwa);
