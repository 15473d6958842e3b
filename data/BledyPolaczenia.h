#pragma once

// A lost link to the database server as the user hears of it: one Polish box for the action that met
// it, the engine's own text in the log. The connections open the link again by themselves at the next
// statement (k7::db::Connection); what reaches here is a link that could not be opened again, or a
// transaction it took with it.

#include <QString>

#include <exception>
#include <functional>

class QObject;

// The box's text for a failure that is a lost link to the database server; empty for any other failure.
QString KomunikatBleduPolaczenia(const std::exception& blad);

// Reports a failure a handler caught. A lost link: the engine's text in the log under the origin, and
// the box of KomunikatBleduPolaczenia once per action (the same action's further reports of it are
// logged only). Any other failure: as ObslugaWyjatku(nadawca, origin, blad, true).
void ZglosBlad(const QObject* nadawca, const QString& origin, const std::exception& blad);

// What the user reads when the work after a stored document failed: the document is stored, the lists
// could not be read again.
inline constexpr const char* NaglowekPoZapisie =
    "Dokument został zapisany, ale nie udało się odświeżyć listy dokumentów.";

// Runs what follows a stored document (the lists and panes read again, the editor's next state). A
// failure of it, and of any pane that reports its own failure meanwhile, is told once as
// NaglowekPoZapisie and its Polish cause, never as a failed save; the engine's text goes to the log
// under the origin. False when it failed.
bool PoZapisie(const QObject* nadawca, const QString& origin, const std::function<void()>& krok);
