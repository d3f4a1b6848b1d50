#pragma once

#include "session/ShellState.h"

namespace mibo {

// Where the top loop goes in: the start screen (cleared, the notice, the main menu), the main
// menu on the screen as it is (already cleared), or the recovery's "Press any key to
// continue" step and then the main menu.
enum class LoopEntry { startScreen, mainMenu, recoverToMenu };

// The one loop of the shell: the main menu and its actions, each action returning an Outcome;
// a Failure anywhere inside is caught here and the failure path in force runs, and the loop
// goes round again. Nothing calls the main menu recursively, so any number of failures and
// returns in a row leave the stack as it was. Returns the exit status when the shell ends;
// EndOfInput goes through to the caller; a hand-off does not return.
int runTopLoop(ShellState& state, LoopEntry entry);

// The same loop, entered as if `action` had just been chosen from the main menu (with the
// cursor where the menu leaves it): its Outcome or its Failure is taken as any action's.
using MenuAction = Outcome (*)(ShellState&);
int runTopLoop(ShellState& state, MenuAction action);

}  // namespace mibo
