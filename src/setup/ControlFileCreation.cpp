#include "setup/ControlFileCreation.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Failure.h"
#include "console/Replies.h"
#include "handoff/PackagePrograms.h"
#include "session/HandOff.h"
#include "session/HeaderSlices.h"
#include "setup/DesignDialog.h"

namespace mibo {

namespace {

using handoff::dataStorageChannel;
using handoff::newControlFileChannel;
constexpr std::string_view controlFilePrompt = "     Control File name desired: ";

// The store-data screen: two entries, each followed by an empty line. Everything below 1
// stores for an analysis of variance, everything above 1 for a regression.
constexpr std::array<std::string_view, 5> storeDataScreen = {
    "", "    1.  Store data for ANOVA/ANCOVA", "", "    2.  Store data for Regression Analysis", "",
};
constexpr std::string_view storeChoicePrompt = "     Choice: 1// ";
constexpr std::string_view dataFilePrompt = "     Name of file where data are to be stored: ";
constexpr std::int16_t storeForVariance = 1;
constexpr std::int16_t storeForRegression = 2;

// Hands off with the new file open on `channel`. When the program cannot be started the
// channel is released, so that the next attempt of the action finds it free; the file stays
// on disk, empty, and the failure goes on to the handler in force.
[[noreturn]] void handOffWith(ShellState& state, std::string_view program, int channel) {
  try {
    handOff(state, program);
  } catch (const Failure&) {
    closeChannels(state.channels, {channel});
    throw;
  }
}

// Whether the number a reply begins with (after its leading blanks) has a minus sign.
bool startsNegative(std::string_view reply) {
  const std::size_t first = reply.find_first_not_of(' ');
  return first != std::string_view::npos && reply[first] == '-';
}

// A value below 1 (an empty reply and letters included) is taken as 1; a value that does
// not fit 16 bits counts by its sign: a negative one is below 1, a positive one a choice
// above 1, like any other large number.
std::int16_t storeChoiceOf(std::string_view reply) {
  try {
    const std::int16_t choice = numericReply(reply);
    return choice < storeForVariance ? storeForVariance : choice;
  } catch (const Failure&) {
    return startsNegative(reply) ? storeForVariance : storeForRegression;
  }
}

}  // namespace

Outcome createControlFile(ShellState& state) {
  clearScreen(state.console);
  moveCursor(state.console, 1, 1);
  printLine(state.console, screenHeader(state));
  state.block.controlName = readReply(state.console, controlFilePrompt);
  selectFailurePath(state, FailurePath::reportInvalidFileName);
  openForWriting(state.channels, state.block.controlName, newControlFileChannel);
  state.block.outputName.clear();
  handOffWith(state, prepareProgram, newControlFileChannel);
}

Outcome storeData(ShellState& state) {
  selectFailurePath(state, FailurePath::reportInvalidFileName);
  clearScreen(state.console);
  for (std::string_view line : storeDataScreen) printLine(state.console, line);
  state.replyText = readReply(state.console, storeChoicePrompt);
  if (storeChoiceOf(state.replyText) == storeForVariance) {
    designDialog(state);
    printLine(state.console, "");
    printLine(state.console, "");
  }
  state.block.dataName = readReply(state.console, dataFilePrompt);
  openForWriting(state.channels, state.block.dataName, dataStorageChannel);
  handOffWith(state, entryProgram, dataStorageChannel);
}

}  // namespace mibo
