#pragma once

#include "session/ShellState.h"

namespace mibo {

Outcome createControlFile(ShellState& state);  // choice 6
Outcome storeData(ShellState& state);          // choice 7

}  // namespace mibo
