#pragma once

namespace mibo {

struct ShellState;

// The control file again and the hand-off to the plotting program; returns only when that
// failed (reported).
void plotMeans(ShellState& state);

}  // namespace mibo
