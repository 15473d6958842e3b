#pragma once

// A lost link to the database server as the user hears of it: one Polish box for the action that met
// it, the engine's own text in the log. The connections open the link again by themselves at the next
// statement (k7::db::Connection); what reaches here is a link that could not be opened again, or a
// transaction it took with it.

#include <QString>

#include <exception>

class QObject;

// The box's text for a failure that is a lost link to the database server; empty for any other failure.
QString KomunikatBleduPolaczenia(const std::exception& blad);

// Reports a failure a handler caught. A lost link: the engine's text in the log under the origin, and
// the box of KomunikatBleduPolaczenia once per action (the same action's further reports of it are
// logged only). Any other failure: as ObslugaWyjatku(nadawca, origin, blad, true).
void ZglosBlad(const QObject* nadawca, const QString& origin, const std::exception& blad);
