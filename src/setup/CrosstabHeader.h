#pragma once

#include "session/ShellState.h"

namespace mibo {

// The six header lines of a crosstabulation output, on the output channel.
void writeCrosstabHeader(ShellState& state);

}  // namespace mibo
