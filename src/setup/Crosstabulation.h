#pragma once

#include "session/ShellState.h"

namespace mibo {

Outcome crosstabSetup(ShellState& state);  // choice 4

}  // namespace mibo
