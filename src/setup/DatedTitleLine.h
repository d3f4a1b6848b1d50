#pragma once

#include <cstddef>

#include "session/ShellState.h"

namespace mibo {

// One line of an output header on the output channel: the first `titleWidth` characters of
// `packageTitle` from column 1, a column move to `spaceColumn`, a space, the date, a space
// and the time, then a line end.
void writeDatedTitleLine(ShellState& state, std::size_t titleWidth, int spaceColumn);

}  // namespace mibo
