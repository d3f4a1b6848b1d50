#include "review/Review.h"

#include "console/Console.h"
#include "console/Replies.h"
#include "files/Channels.h"
#include "handoff/HandOffBlock.h"
#include "review/ReviewSteps.h"

namespace mibo {

namespace {

// Output that went to a device (any name with a colon, drive letters included) is neither
// shown nor printed.
bool isDevice(std::string_view outputName) {
  return outputName.find(':') != std::string_view::npos;
}

// The display and printing questions; false when a failure ended review.
bool offerDisplayAndPrint(ShellState& state) {
  Console& console = state.console;
  clearScreen(console);
  if (askYes(console, "Display the output? Y//", "Y") && !displayOutput(state)) return false;
  closeChannels(state.channels, {reviewChannel});
  printLine(console, "");
  if (askYes(console, "Print the output? N// ", "N") && !printOutput(state)) return false;
  return true;
}

}  // namespace

bool askYes(Console& console, std::string_view prompt, std::string_view defaultLetter) {
  std::string letter = firstLetter(readReply(console, prompt));
  if (letter.empty()) letter = defaultLetter;
  return letter == "Y" || letter == "y";
}

void reportReviewFailure(ShellState& state, std::string_view message) {
  Console& console = state.console;
  printLine(console, "");
  printLine(console, message);
  printLine(console, "");
  printLine(console, "Press any key to continue");
  closeChannels(state.channels, {reviewChannel});
  waitForKey(console);
}

void reviewOutput(ShellState& state) {
  if (!isDevice(state.block.outputName) && !offerDisplayAndPrint(state)) return;
  if (state.block.dataName != plotMarker) return;
  printLine(state.console, "");
  if (!askYes(state.console, "Plot the means: Y// ", "Y")) return;
  plotMeans(state);
}

}  // namespace mibo
