#pragma once

// The long-lived forms of the corrections: the corrective invoice editor and the corrective printouts,
// created at start-up and kept for the whole run.

#include "common/UstawieniaWydruku.h"

#include <functional>

// Creates them in order, calling krok after each one (the splash gauge).
void UtworzFormyKorekt(const UstawieniaWydruku& ustawienia, const std::function<void()>& krok);
void ZwolnijFormyKorekt();
