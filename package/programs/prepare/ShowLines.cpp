/*
 * Prints lines and waits for a key before each line that would go past a screenful of 20, so a
 * list of exactly 20 ends without a pause.
 */
#include "console/Console.h"
#include "prepare/PrepareDialogs.h"

namespace mibo::prepare {

namespace {

constexpr std::size_t screenful = 20;

}  // namespace

void showLines(kit::Session& session, const std::vector<std::string>& lines) {
  std::size_t shown = 0;
  for (const std::string& line : lines) {
    if (shown == screenful) {
      printLine(session.console, "");
      printLine(session.console, "Press any key for more");
      waitForKey(session.console);
      shown = 0;
    }
    printLine(session.console, line);
    ++shown;
  }
}

}  // namespace mibo::prepare
