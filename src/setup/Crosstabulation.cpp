#include "setup/Crosstabulation.h"

namespace mibo {

// Not built yet: back to the main menu.
Outcome crosstabSetup(ShellState&) { return Outcome::backToMenu; }

}  // namespace mibo
