/*
 * Leaves the notice on row 25; mainMenu then draws from row 1.
 */
#include "shell/StartScreen.h"

#include "console/Console.h"

namespace mibo {

void showStartScreen(ShellState& state) {
  clearScreen(state.console);
  moveCursor(state.console, 25, 1);
  printLine(state.console, runTimeNotice);
}

}  // namespace mibo
