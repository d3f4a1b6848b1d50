#include "help/Help.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Failure.h"
#include "console/Console.h"
#include "console/Replies.h"
#include "files/Channels.h"
#include "help/HelpPaging.h"
#include "help/HelpTopics.h"

namespace mibo {

namespace {

// A text of the help menu and where it stands on the screen.
struct MenuText {
  int row;
  int column;
  std::string_view text;
};

constexpr int topicColumn = 5;
constexpr int firstTopicRow = 5;

constexpr std::array<MenuText, 3> menuFrame{{
    {1, 10, "***** Mibo  -  Help Utility *****"},
    {3, topicColumn, "Help is available for the following:"},
    {12, topicColumn, "Q.   Quit"},
}};
constexpr MenuText menuPrompt{14, topicColumn, "Choice: Q// "};

void drawHelpMenu(Console& console) {
  clearScreen(console);
  for (const MenuText& item : menuFrame) {
    moveCursor(console, item.row, item.column);
    printLine(console, item.text);
  }
  for (std::size_t i = 0; i < helpTopics.size(); ++i) {
    moveCursor(console, firstTopicRow + static_cast<int>(i), topicColumn);
    printLine(console, helpTopics[i].menuLine);
  }
  moveCursor(console, menuPrompt.row, menuPrompt.column);
  printText(console, menuPrompt.text);
}

// The topic a help-menu reply picks, or none when the reply leaves help: empty (the
// default Q), Q or q, a value outside 1 to 6, or one beyond 16 bits.
std::optional<std::size_t> chosenTopic(std::string_view reply) {
  if (reply.empty() || reply == "Q" || reply == "q") return std::nullopt;
  std::int16_t value = 0;
  try {
    value = numericReply(reply);
  } catch (const Failure&) {
    return std::nullopt;
  }
  if (value < 1 || value > static_cast<std::int16_t>(helpTopics.size())) return std::nullopt;
  return static_cast<std::size_t>(value - 1);
}

// The help file from the current folder; when it is not there, the installed copy. When
// neither opens, the failure goes on to the handler in force.
void openHelpFile(ShellState& state, std::string_view fileName) {
  try {
    openForReading(state.channels, fileName, helpChannel);
  } catch (const Failure&) {
    const std::string installed = state.installedHelp ? state.installedHelp() : std::string();
    if (installed.empty()) throw;
    openForReading(state.channels, installed + "/" + std::string(fileName), helpChannel);
  }
}

}  // namespace

// Every way out goes back to the main menu on a cleared screen; a help file that cannot be
// opened is reported through `reportFileNotInDirectory` with its name in `replyText`.
Outcome showHelp(ShellState& state) {
  drawHelpMenu(state.console);
  state.replyText = readReply(state.console);
  const std::optional<std::size_t> topic = chosenTopic(state.replyText);
  if (!topic) return Outcome::backToMenu;

  const std::string_view fileName = helpTopics[*topic].fileName;
  state.replyText = fileName;
  selectFailurePath(state, FailurePath::reportFileNotInDirectory);
  clearScreen(state.console);
  printLine(state.console, "");
  printLine(state.console, "");
  openHelpFile(state, fileName);
  const Outcome outcome = pageHelpFile(state, fileName);
  selectFailurePath(state, FailurePath::startScreen);
  return outcome;
}

}  // namespace mibo
