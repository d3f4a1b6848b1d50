#include "session/HandOff.h"

#include "base/Failure.h"
#include "files/Channels.h"

namespace mibo {

void handOff(ShellState& state, std::string_view program) {
  // Every channel's descriptor must stand at the channel's position before it is handed on.
  settleChannels(state.channels);
  const Screen& screen = state.console.screen;
  const ConsoleLine console{screen.fg, screen.bg, screen.border, screen.row, screen.column};
  state.platform.launcher->launch(program, state.block, console, state.channels);
  throw Failure("the launcher came back from a hand-off");  // a launcher never returns
}

}  // namespace mibo
