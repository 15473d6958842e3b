#pragma once

// The printout forms made at start-up; they belong to the window's registry (RejestrWydrukow.h).

#include <functional>

class TForm_MainFaktury;

// Creates them in order, calling krok after each one (the splash gauge).
void UtworzFormyWydrukow(TForm_MainFaktury& okno, const std::function<void()>& krok);
