#include "setup/Crosstabulation.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Failure.h"
#include "console/Console.h"
#include "console/Replies.h"
#include "files/Channels.h"
#include "files/SameFile.h"
#include "handoff/PackagePrograms.h"
#include "session/HandOff.h"
#include "setup/CrosstabHeader.h"

namespace mibo {

namespace {

constexpr int dataChannel = handoff::crosstabDataChannel;
using handoff::outputChannel;

constexpr std::array<std::string_view, 4> explanation{
    "Data are assumed to form a rectangular matrix where each column",
    "represents one variable and each row represents one line of",
    "data for the variables.  In the data matrix, missing data are",
    "identified with any out-of-range value.",
};

void showExplanation(Console& console) {
  clearScreen(console);
  for (const std::string_view line : explanation) printLine(console, line);
  printLine(console, "");
  printLine(console, "");
}

// A prompt and the reply typed behind it, then an empty line.
std::string replyThenSpace(Console& console, std::string_view prompt) {
  std::string reply = readReply(console, prompt);
  printLine(console, "");
  return reply;
}

// The whole reply decides, not its first letter: "Y", "y" or nothing stops.
bool wantsToStop(std::string_view reply) {
  return reply.empty() || reply == "Y" || reply == "y";
}

bool isYes(std::string_view reply) {
  const std::string letter = firstLetter(reply);
  return letter == "y" || letter == "Y";
}

// Title lines typed at the keyboard, up to the first empty one, then the closing lines.
void storeTitleLines(ShellState& state) {
  for (;;) {
    const std::string title = readReply(state.console, "Title: ");
    if (title.empty()) break;
    writeLine(state.channels, outputChannel, title);
  }
  writeLine(state.channels, outputChannel, "");
  writeText(state.channels, outputChannel, "Data File: ");
  writeLine(state.channels, outputChannel, state.block.dataName);
  writeLine(state.channels, outputChannel, "");
}

}  // namespace

// Choice 4. Ends in the hand-off to CONTING.EXE, or in the recovery when the user stops.
Outcome crosstabSetup(ShellState& state) {
  Console& console = state.console;
  for (;;) {
    showExplanation(console);
    state.block.outputName = replyThenSpace(console, "     Output file/device: ");
    if (!state.block.outputName.empty()) break;
    printLine(console, "");
    if (wantsToStop(readReply(console, "     Sure you would like to stop? Y// "))) {
      return Outcome::recoverToMenu;
    }
  }
  state.block.dataName = replyThenSpace(console, "     Name of data file: ");
  const std::int16_t skipCount =
      numericReply(readReply(console, "     Number of title (text) lines to be skipped: 0// "));
  printLine(console, "");
  printLine(console, "");

  selectFailurePath(state, FailurePath::reportFileNotInDirectory);
  // Creating the output would empty the data before they are read.
  if (sameFile(state.channels, state.block.outputName, state.block.dataName)) {
    throw Failure("the output is the data file itself");
  }
  openForWriting(state.channels, state.block.outputName, outputChannel);
  writeCrosstabHeader(state);
  openForReading(state.channels, state.block.dataName, dataChannel);
  for (int line = 0; line < skipCount; ++line) skipLine(state.channels, dataChannel);

  printText(console, "     Store any title lines in file/device: ");
  printText(console, state.block.outputName);
  printText(console, "?  N//");
  if (isYes(readReply(console))) storeTitleLines(state);
  handOff(state, contingProgram);
}

}  // namespace mibo
