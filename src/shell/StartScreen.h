#pragma once

#include <string_view>

#include "session/ShellState.h"

namespace mibo {

// The line shown on row 25 at a fresh start and under the failure path `startScreen`; at
// most 78 characters, so that the main menu's erasure after a reply covers it.
inline constexpr std::string_view runTimeNotice =
    "Mibo menu shell.  Type a choice and press ENTER; H gives help, Q ends Mibo.";
static_assert(runTimeNotice.size() <= 78);

// The screen of `startScreen` before the main menu: cleared, the notice on row 25.
void showStartScreen(ShellState& state);

}  // namespace mibo
