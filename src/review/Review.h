#pragma once

#include "session/ShellState.h"

namespace mibo {

// Offered after a package program handed back with `outputName` set. Returns to start-up,
// or ends in the plotting hand-off.
void reviewOutput(ShellState& state);

}  // namespace mibo
