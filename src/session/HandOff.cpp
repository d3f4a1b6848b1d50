#include "session/HandOff.h"

#include "base/Failure.h"
#include "console/Console.h"
#include "files/Channels.h"

namespace mibo {

namespace {

// The line that names the program and why it did not start, below what the screen shows.
// The failure path's own report follows; where that path reports nothing, the line stays
// until a key is pressed.
void tellNotStarted(ShellState& state, const ProgramNotStarted& notStarted) {
  printLine(state.console, "");
  printLine(state.console, "     " + notStarted.told);
  if (state.failurePath != FailurePath::startScreen) return;
  printLine(state.console, "");
  printLine(state.console, "Press any key to continue");
  waitForKey(state.console);
}

}  // namespace

void handOff(ShellState& state, std::string_view program) {
  // Every channel's descriptor must stand at the channel's position before it is handed on.
  settleChannels(state.channels);
  const Screen& screen = state.console.screen;
  const ConsoleLine console{screen.fg, screen.bg, screen.border, screen.row, screen.column};
  try {
    state.platform.launcher->launch(program, state.block, console, state.channels);
  } catch (const ProgramNotStarted& notStarted) {
    tellNotStarted(state, notStarted);
    throw;
  }
  throw Failure("the launcher came back from a hand-off");  // a launcher never returns
}

}  // namespace mibo
