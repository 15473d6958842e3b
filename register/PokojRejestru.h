#pragma once

// The room of the "Faktury" tab in the main window.

#include "shell/Pokoj.h"

#include <memory>

std::unique_ptr<TPokoj> UtworzPokojRejestru();
