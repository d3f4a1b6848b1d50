#include "setup/DatedTitleLine.h"

#include <string_view>

#include "console/Channels.h"
#include "console/Clock.h"

namespace mibo {

namespace {
constexpr int outputChannel = 3;
}

void writeDatedTitleLine(ShellState& state, std::size_t titleWidth, int spaceColumn) {
  const std::string_view title = state.block.packageTitle;
  writeText(state.channels, outputChannel, title.substr(0, titleWidth));
  tabTo(state.channels, outputChannel, spaceColumn);
  writeText(state.channels, outputChannel, " ");
  writeText(state.channels, outputChannel, currentDate(*state.platform.clock));
  writeText(state.channels, outputChannel, " ");
  writeLine(state.channels, outputChannel, currentTime(*state.platform.clock));
}

}  // namespace mibo
