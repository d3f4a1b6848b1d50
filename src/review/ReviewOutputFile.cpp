#include "review/ReviewOutputFile.h"

#include <string>

#include "base/Failure.h"
#include "console/Console.h"
#include "files/Channels.h"
#include "platform/Printer.h"
#include "review/ReviewSteps.h"

namespace mibo {

namespace {

constexpr int linesPerScreenful = 22;
constexpr std::string_view formFeedLine = "\f";
constexpr std::string_view pauseText = "Press '^' (Shift 6) to stop, any other key to continue";
constexpr std::string_view stopKey = "^";
constexpr std::string_view printerFailed = "     The printer could not print the output.";

std::string unreadableMessage(const ShellState& state) {
  return "     " + state.block.outputName + " could not be read.";
}

// Ends the print job after a failure; the failure is reported already.
void abandonPrintJob(Printer& printer) {
  try {
    printer.endJob();
  } catch (const Failure&) {
  }
}

}  // namespace

bool displayOutput(ShellState& state) {
  Console& console = state.console;
  int lineCount = 0;
  clearScreen(console);
  try {
    openForReading(state.channels, state.block.outputName, reviewChannel);
    while (!atEnd(state.channels, reviewChannel)) {
      const std::string line = readLine(state.channels, reviewChannel);
      // A page break of the output is not shown, but it takes its place in the count.
      if (line != formFeedLine) printLine(console, line);
      if (++lineCount == linesPerScreenful) {
        lineCount = 0;
        if (pausePrompt(console, pauseText).text == stopKey) break;
      }
    }
  } catch (const Failure&) {
    reportReviewFailure(state, unreadableMessage(state));
    return false;
  }
  return true;
}

bool printOutput(ShellState& state) {
  Printer& printer = *state.platform.printer;
  try {
    openForReading(state.channels, state.block.outputName, reviewChannel);
  } catch (const Failure&) {
    reportReviewFailure(state, unreadableMessage(state));
    return false;
  }
  std::string line;  // one buffer for every line of the output
  while (!atEnd(state.channels, reviewChannel)) {
    try {
      readLine(state.channels, reviewChannel, line);
    } catch (const Failure&) {
      abandonPrintJob(printer);
      reportReviewFailure(state, unreadableMessage(state));
      return false;
    }
    try {
      printer.line(line);
    } catch (const Failure&) {
      abandonPrintJob(printer);
      reportReviewFailure(state, printerFailed);
      return false;
    }
  }
  closeChannels(state.channels, {reviewChannel});
  try {
    printer.endJob();
  } catch (const Failure&) {
    reportReviewFailure(state, printerFailed);
    return false;
  }
  return true;
}

}  // namespace mibo
