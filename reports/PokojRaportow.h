#pragma once

// The room of the "PKPiR" tab in the main window.

#include "shell/Pokoj.h"

#include <memory>

std::unique_ptr<TPokoj> UtworzPokojRaportow();
