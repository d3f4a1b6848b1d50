#pragma once

#include "session/ShellState.h"
#include "setup/LaunchAnalysis.h"
#include "setup/OutputHeader.h"

namespace mibo {

Outcome plottingMenu(ShellState& state);         // choice 2
Outcome controlFileAnalysis(ShellState& state);  // choices 1, 3, 8, 9 (and 2 from its menu)

}  // namespace mibo
