/*
 * Opens a control file and the output named on its first line, then passes control to the analysis
 * program that `mainChoice` selects. The plotting menu either hands off to the scattergram program
 * or goes on to the same control file prompt. The name line must be read before launchAnalysis
 * runs, since that goes on from there to the END line.
 */
#include "setup/ControlFileAnalysis.h"

#include "base/Failure.h"
#include "console/Console.h"
#include "console/Replies.h"
#include "files/Channels.h"
#include "files/SameFile.h"
#include "handoff/PackagePrograms.h"
#include "session/HandOff.h"
#include "session/HeaderSlices.h"

namespace mibo {

namespace {
using handoff::controlChannel;
using handoff::outputChannel;
}  // namespace

// Choice 2, printed below the main menu. Anything that fails here goes to the start screen.
Outcome plottingMenu(ShellState& state) {
  Console& console = state.console;
  for (int i = 0; i < 3; ++i) printLine(console, "");
  printLine(console, "   1.  Plot ANOVA means");
  printLine(console, "   2.  Make Scattergram");
  printLine(console, "");
  state.replyText = readReply(console, "     Choice: 1// ");
  state.block.controlName = firstLetter(state.replyText);
  // An empty reply counts as below 1, so it goes on to the means like "1".
  if (numericReply(state.replyText) > 1) handOff(state, scatterProgram);
  return controlFileAnalysis(state);
}

Outcome controlFileAnalysis(ShellState& state) {
  Console& console = state.console;
  clearScreen(console);
  moveCursor(console, 1, 1);
  printLine(console, screenHeader(state));
  state.block.controlName = readReply(console, "     Control file name: ");
  if (state.block.controlName.empty()) return Outcome::backToMenu;

  selectFailurePath(state, FailurePath::reportMissingControlFile);
  openForReading(state.channels, state.block.controlName, controlChannel);
  // Stays in force through launchAnalysis, so a control file without an END line is reported as
  // incomplete too.
  selectFailurePath(state, FailurePath::reportIncompleteControlFile);
  state.block.outputName = readNameLine(state.channels, controlChannel);
  // Does not return, so for plotting the named output is never opened for writing and keeps its
  // contents.
  if (state.mainChoice == 2) launchAnalysis(state);

  // Creating the output would empty the control file before the analysis reads it.
  if (sameFile(state.channels, state.block.outputName, state.block.controlName)) {
    throw Failure("the output target is the control file itself");
  }
  openForWriting(state.channels, state.block.outputName, outputChannel);
  if (state.mainChoice != 8) writeOutputHeader(state);
  launchAnalysis(state);
}

}  // namespace mibo
