#include "setup/ControlFileCreation.h"

namespace mibo {

// Not built yet: back to the main menu.
Outcome createControlFile(ShellState&) { return Outcome::backToMenu; }
Outcome storeData(ShellState&) { return Outcome::backToMenu; }

}  // namespace mibo
