#include "setup/ControlFileAnalysis.h"

#include "session/HandOff.h"

namespace mibo {

// Not built yet: back to the main menu.
Outcome plottingMenu(ShellState&) { return Outcome::backToMenu; }
Outcome controlFileAnalysis(ShellState&) { return Outcome::backToMenu; }
void writeOutputHeader(ShellState&) {}
void launchAnalysis(ShellState& state) { handOff(state, "AVGCHART.EXE"); }

}  // namespace mibo
