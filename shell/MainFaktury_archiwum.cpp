// Archiving started by the main window.

#include "shell/MainFaktury.h"

// At shutdown: the dated archive of the database when it is due.
void TForm_MainFaktury::ArchiwizacjaAutomatyczna() {}
