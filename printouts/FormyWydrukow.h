#pragma once

// The long-lived printout forms, created at start-up and kept for the whole run.

#include "common/UstawieniaWydruku.h"

#include <functional>

// Creates them in order, calling krok after each one (the splash gauge).
void UtworzFormyWydrukow(const UstawieniaWydruku& ustawienia, const std::function<void()>& krok);
void ZwolnijFormyWydrukow();
