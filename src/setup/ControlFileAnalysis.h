#pragma once

#include "session/ShellState.h"

namespace mibo {

Outcome plottingMenu(ShellState& state);         // choice 2
Outcome controlFileAnalysis(ShellState& state);  // choices 1, 3, 8, 9 (and 2 from its menu)
void writeOutputHeader(ShellState& state);
// Copies or drops the header part up to the END line and hands off; never returns.
[[noreturn]] void launchAnalysis(ShellState& state);

}  // namespace mibo
