#pragma once

#include "session/ShellState.h"

namespace mibo {

// The four report handlers: each prints its lines below whatever the screen shows, then
// recovers (`recoverToMenu`). Afterwards the main menu is to be drawn on the cleared screen.
void reportMissingControlFile(ShellState& state);
void reportIncompleteControlFile(ShellState& state);
void reportInvalidFileName(ShellState& state);
void reportFileNotInDirectory(ShellState& state);  // names `replyText`; "That" when empty

// The common recovery: an empty line, "Press any key to continue", the key (kept in
// `replyText`), the channels of the abandoned action closed, `startScreen` in force again and
// the screen cleared. The caller draws the main menu next, without the run-time notice.
void recoverToMenu(ShellState& state);

// Ctrl+C inside an action: the action is given up as a failure recovery would, without a
// message or a key: every channel released, `startScreen` in force again, the screen
// cleared. The caller draws the main menu next.
void abandonAction(ShellState& state);

// What a Failure leads to, by the failure path in force: the report and the recovery, or for
// `startScreen` the cleared screen with the run-time notice. The main menu is drawn next.
void runFailurePath(ShellState& state);

}  // namespace mibo
