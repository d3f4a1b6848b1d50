#pragma once

#include "session/ShellState.h"

namespace mibo {

Outcome showHelp(ShellState& state);  // action H

}  // namespace mibo
