#pragma once

#include <string_view>

#include "session/ShellState.h"

namespace mibo {

// Hands the machine to a package program with the block and every open channel. Never
// returns normally: Failure when the program cannot be started.
[[noreturn]] void handOff(ShellState& state, std::string_view program);

}  // namespace mibo
