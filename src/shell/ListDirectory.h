#pragma once

#include "session/ShellState.h"

namespace mibo {

// Action D: asks for a pattern and lists the matching files below the menu.
Outcome listDirectory(ShellState& state);

}  // namespace mibo
