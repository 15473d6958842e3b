#pragma once

// The main window with its rooms: the one place that knows every subsystem's tab.

class TForm_MainFaktury;

// Creates the window with the rooms in the order the frame hands over to
// them: the editor, the reports, the reference data, the register.
TForm_MainFaktury* UtworzOknoGlowne();
