#include "review/Review.h"

#include <string>

#include "console/Console.h"
#include "console/Replies.h"
#include "files/Channels.h"
#include "files/HostNames.h"
#include "handoff/HandOffBlock.h"
#include "review/ReviewSteps.h"

namespace mibo {

namespace {

// Output that went to a device is neither shown nor printed: a name with a colon (drive
// letters included), and every name that the channels open as a device (PRN, NUL, CON ...).
bool isDevice(std::string_view outputName) {
  return outputName.find(':') != std::string_view::npos ||
         deviceName(outputName) != DeviceName::none;
}

// The display and printing questions. A display or a printing that failed has been
// reported; review goes on to the plotting question, which needs only the control file.
void offerDisplayAndPrint(ShellState& state) {
  Console& console = state.console;
  clearScreen(console);
  if (askYes(console, "Display the output? Y//", "Y") && !displayOutput(state)) return;
  closeChannels(state.channels, {reviewChannel});
  printLine(console, "");
  if (askYes(console, "Print the output? N// ", "N")) printOutput(state);
}

}  // namespace

bool askYes(Console& console, std::string_view prompt, std::string_view defaultLetter) {
  std::string letter = firstLetter(readReply(console, prompt));
  if (letter.empty()) letter = defaultLetter;
  return letter == "Y" || letter == "y";
}

void reportReviewFailure(ShellState& state, std::string_view message, std::string_view detail) {
  Console& console = state.console;
  printLine(console, "");
  printLine(console, message);
  if (!detail.empty()) printLine(console, "     " + std::string(detail));
  printLine(console, "");
  printLine(console, "Press any key to continue");
  closeChannels(state.channels, {reviewChannel});
  waitForKey(console);
}

void reviewOutput(ShellState& state) {
  if (!isDevice(state.block.outputName)) offerDisplayAndPrint(state);
  if (state.block.dataName != plotMarker) return;
  printLine(state.console, "");
  if (!askYes(state.console, "Plot the means: Y// ", "Y")) return;
  plotMeans(state);
}

}  // namespace mibo
