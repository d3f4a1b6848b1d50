#pragma once

#include "session/ShellState.h"

namespace mibo {

// Exit statuses of a run.
inline constexpr int exitQuit = 0;        // the user chose Q
inline constexpr int exitEndOfInput = 1;  // the keyboard went away

// One run of the shell: start-up (review first when `outputName` is set), then the main
// menu until Q or a hand-off. Returns the exit status; a hand-off does not return.
int runShell(ShellState& state);

}  // namespace mibo
