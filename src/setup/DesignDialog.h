#pragma once

#include "session/ShellState.h"

namespace mibo {

// Describes a factorial design and shows how many columns and rows to store, and in what order.
void designDialog(ShellState& state);

}  // namespace mibo
