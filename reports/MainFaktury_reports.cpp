// Handlers of the "PKPiR" tab that the rest of the main window uses.

#include "shell/MainFaktury.h"

void TForm_MainFaktury::btn3Click(QObject*) {}
void TForm_MainFaktury::SpeedButton53Click(QObject*) {}
void TForm_MainFaktury::SpeedButton55Click(QObject*) {}
