#pragma once

#include "session/ShellState.h"
#include "shell/ListDirectory.h"

namespace mibo {

// Draws the main menu from row 1 (on a screen already cleared), reads one reply and acts on
// it: Q ends the shell, H and D run their actions, a number from 1 to 9 its choice; any
// other reply asks for the screen to be cleared and the menu drawn again.
Outcome mainMenu(ShellState& state);

// Action Q: the colours back to 7 on 0 (the border stays 11), the screen cleared. Returns
// the exit status of the run.
int endShell(ShellState& state);

}  // namespace mibo
