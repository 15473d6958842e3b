#pragma once

// The editor's room in the main window: the "Wystaw" tab.

#include "shell/Pokoj.h"

#include <memory>

std::unique_ptr<TPokoj> UtworzPokojEdytora();
