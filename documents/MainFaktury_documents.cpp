// Handlers of the supplementary documents started from the main window.

#include "shell/MainFaktury.h"

void TForm_MainFaktury::btnKopertaClick(QObject*) {}
