#pragma once

#include "session/ShellState.h"

namespace mibo {

// The six header lines of a crosstabulation output, on channel 3.
void writeCrosstabHeader(ShellState& state);

}  // namespace mibo
