#pragma once

#include <QString>

class QWidget;

// Centres `kontrolka` in `panel`: mode 0 across only, 1 down only, any other both.
void WysrodkujKontrolke(QWidget* panel, QWidget* kontrolka, int tryb);

// The folder picker of the "Wybierz katalog..." buttons: the chosen folder, empty when cancelled.
QString WybierzKatalog(QWidget* wlasciciel);
