#include "help/HelpPaging.h"

#include <string>

#include "base/Failure.h"
#include "console/Console.h"
#include "files/Channels.h"
#include "help/HelpTopics.h"

namespace mibo {

namespace {

constexpr std::string_view pageMarkStart = "%%%%%";
constexpr std::string_view pagePrompt = "Press '^' (shift 6) to stop, any other key to continue";
constexpr std::string_view stopKey = "^";
constexpr std::string_view unreadableTail = " could not be read.";

// A help line is read in pieces of at most this many bytes: a line of any length costs no
// more memory than that.
constexpr std::size_t linePiece = std::size_t{64} * 1024;

// The next line of the help file into `piece`, or false at its end: a line too long for one
// piece is only its first piece here, and `whole` is false. Throws Failure when it cannot be
// read.
bool nextHelpLine(ChannelTable& channels, std::string& piece, bool& whole) {
  if (atEnd(channels, helpChannel)) return false;
  whole = readLinePiece(channels, helpChannel, piece, linePiece);
  return true;
}

// Shows a help line that begins with `piece`, with the rest of it when it is not `whole`.
// `piece` is the caller's buffer, used up.
void showHelpLine(Console& console, ChannelTable& channels, std::string& piece, bool whole) {
  while (!whole) {
    printText(console, piece);
    whole = readLinePiece(channels, helpChannel, piece, linePiece);
  }
  printLine(console, piece);
}

// The page prompt on row 24 and the key that answers it.
Key askAtPageMark(Console& console) {
  moveCursor(console, 24, 1);
  printText(console, pagePrompt);
  return waitForKey(console);
}

}  // namespace

HelpLineKind helpLineKind(std::string_view line) {
  if (!line.starts_with(pageMarkStart)) return HelpLineKind::text;
  if (line.size() > pageMarkStart.size() && line[pageMarkStart.size()] == '*') {
    return HelpLineKind::clearingPageMark;
  }
  return HelpLineKind::pageMark;
}

Outcome pageHelpFile(ShellState& state, std::string_view fileName) {
  Console& console = state.console;
  try {
    bool whole = true;
    std::string line;  // one buffer for every line of the file
    while (nextHelpLine(state.channels, line, whole)) {
      const HelpLineKind kind = helpLineKind(line);
      if (kind == HelpLineKind::text) {
        showHelpLine(console, state.channels, line, whole);
        continue;
      }
      if (!whole) skipLine(state.channels, helpChannel);
      if (askAtPageMark(console).text == stopKey) {
        clearScreen(console);
        closeChannels(state.channels, {helpChannel});
        return Outcome::backToMenu;
      }
      if (kind == HelpLineKind::clearingPageMark) {
        clearScreen(console);
      } else {
        erasePausePrompt(console);
      }
    }
  } catch (const Failure&) {
    // The file opened but a line of it could not be read (it vanished, an I/O error).
    printLine(console, "     " + std::string(fileName) + std::string(unreadableTail));
    closeChannels(state.channels, {helpChannel});
    return Outcome::recoverToMenu;
  }
  closeChannels(state.channels, {helpChannel});
  return Outcome::backToMenu;
}

}  // namespace mibo
