#pragma once

// The room of the "Sprzedawcy", "Kontrahenci" and "Towary" tabs in the main window.

#include "shell/Pokoj.h"

#include <memory>

std::unique_ptr<TPokoj> UtworzPokojKartotek();
