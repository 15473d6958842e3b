#pragma once

// The forms' names for the platform's controls that the tabs declare.

#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RadioGroup.h"

using TRadioGroup = k7::RadioGroup;
using TDBGrid = k7::DataGrid;
