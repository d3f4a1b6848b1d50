#include "help/Help.h"

namespace mibo {

// Not built yet: back to the main menu.
Outcome showHelp(ShellState&) { return Outcome::backToMenu; }

}  // namespace mibo
