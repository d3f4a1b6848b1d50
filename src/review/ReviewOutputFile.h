#pragma once

namespace mibo {

struct ShellState;

// The output on a cleared screen, 22 file lines at a time. False when it failed (reported).
bool displayOutput(ShellState& state);
// Every line of the output to the printer, as one print job. False when it failed (reported).
bool printOutput(ShellState& state);

}  // namespace mibo
