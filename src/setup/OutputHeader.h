#pragma once

namespace mibo {

struct ShellState;

// Lines 1 to 6 of the analysis output header on the output channel (choices 1, 3 and 9).
void writeOutputHeader(ShellState& state);

}  // namespace mibo
