#include "shell/ListDirectory.h"

#include "console/Console.h"
#include "shell/FileColumns.h"
#include "shell/MainMenu.h"

namespace mibo {

// Lists from row 23, below the menu. A pattern that matches nothing fails, and the failure
// path in force (the start screen) takes over.
Outcome listDirectory(ShellState& state) {
  Console& console = state.console;
  std::string& pattern = state.block.controlName;
  pattern = readReply(console, "Display Files (e.g., \\Mibo\\*.CTL): ");
  // An extension alone, such as .CTL, lists every file with that extension.
  if (!pattern.empty() && pattern.front() == '.') pattern = "*" + pattern;
  listFiles(console, pattern);
  printLine(console, "");
  pattern = readReply(console, "Press ENTER to continue ");
  return Outcome::backToMenu;
}

}  // namespace mibo
