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
// A line of the output is shown a screenful at most at a time: 22 rows of 80 characters.
constexpr std::size_t screenfulOfLine = std::size_t{linesPerScreenful} * 80;
// A line of the output is printed in pieces of at most this many bytes.
constexpr std::size_t linePiece = std::size_t{64} * 1024;
constexpr std::string_view formFeedLine = "\f";
constexpr std::string_view pauseText = "Press '^' (Shift 6) to stop, any other key to continue";
constexpr std::string_view stopKey = "^";
constexpr std::string_view printerFailed = "     The printer could not print the output.";

std::string unreadableMessage(const ShellState& state) {
  return "     " + state.block.outputName + " could not be read.";
}

// The printer failed: the message, then what the printer said about it, if anything.
void reportPrinterFailure(ShellState& state) {
  reportReviewFailure(state, printerFailed, state.platform.printer->complaint());
}

// Ends the print job after a failure; the failure is reported already.
void abandonPrintJob(Printer& printer) {
  // A second failure is swallowed, so the first one is what the user sees reported.
  try {
    printer.endJob();
  } catch (const Failure&) {
  }
}

// Where a UTF-8 sequence that `text` ends before it is complete begins; its size if none.
std::size_t unfinishedCharacterStart(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? text.size() - back : text.size();
  }
  return text.size();
}

// Shows one line of the output that begins with `piece`, reading its further pieces until
// `whole`. Each piece is a screenful at most: when more of the line follows, the row is ended
// and the pause asked for inside the line, where '^' stops the display (false). A character
// cut between two pieces is shown whole with the later one. `piece` is the caller's buffer,
// used up.
bool showLine(ShellState& state, std::string& piece, bool whole) {
  Console& console = state.console;
  std::string next;
  while (!whole) {
    whole = readLinePiece(state.channels, reviewChannel, next, screenfulOfLine);
    const std::size_t cut = unfinishedCharacterStart(piece);
    next.insert(0, piece, cut);  // the start of a character that `next` may end
    piece.resize(cut);
    printLine(console, piece);
    if (pausePrompt(console, pauseText).text == stopKey) return false;
    piece.swap(next);
  }
  printLine(console, piece);
  return true;
}

}  // namespace

bool displayOutput(ShellState& state) {
  Console& console = state.console;
  int lineCount = 0;
  clearScreen(console);
  try {
    openForReading(state.channels, state.block.outputName, reviewChannel);
    std::string piece;
    while (!atEnd(state.channels, reviewChannel)) {
      const bool whole = readLinePiece(state.channels, reviewChannel, piece, screenfulOfLine);
      // A page break of the output is not shown, but it takes its place in the count.
      if ((!whole || piece != formFeedLine) && !showLine(state, piece, whole)) break;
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
  std::string piece;     // one buffer for every piece of every line of the output
  std::string_view run;  // whole lines as the read-ahead holds them
  bool whole = true;     // the last piece ended its line
  while (!whole || !atEnd(state.channels, reviewChannel)) {
    bool asRun = false;
    try {
      // Runs of whole lines go to the printer as they are read; a line too long for one read
      // (or the last one without a line end) goes in pieces.
      asRun = whole && readLineRun(state.channels, reviewChannel, run);
      if (!asRun) whole = readLinePiece(state.channels, reviewChannel, piece, linePiece);
    } catch (const Failure&) {
      abandonPrintJob(printer);
      reportReviewFailure(state, unreadableMessage(state));
      return false;
    }
    try {
      if (asRun) {
        printer.lines(run);
      } else if (whole) {
        printer.line(piece);
      } else {
        printer.part(piece);
      }
    } catch (const Failure&) {
      abandonPrintJob(printer);
      reportPrinterFailure(state);
      return false;
    }
  }
  closeChannels(state.channels, {reviewChannel});
  try {
    printer.endJob();
  } catch (const Failure&) {
    reportPrinterFailure(state);
    return false;
  }
  return true;
}

}  // namespace mibo
