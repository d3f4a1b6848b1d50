/*
 * Reports a failure and returns the shell to a state where the main menu can be drawn.
 * runFailurePath picks the handler from the path in force, and each report ends in recoverToMenu,
 * which waits for a key, closes channels and puts the start-screen path back. abandonAction gets
 * there without a message or a key.
 */
#include "shell/FailureReports.h"

#include <string>
#include <vector>

#include "console/Console.h"
#include "files/Channels.h"
#include "shell/StartScreen.h"

namespace mibo {

void reportMissingControlFile(ShellState& state) {
  printLine(state.console, "");
  printLine(state.console, "Error.  The control file is not in the current directory.");
  recoverToMenu(state);
}

void reportIncompleteControlFile(ShellState& state) {
  printLine(state.console, "");
  printLine(state.console, "Error.  The Control File seems to be incomplete.");
  printLine(state.console, "        Use the PREPARE program to check it.");
  recoverToMenu(state);
}

void reportInvalidFileName(ShellState& state) {
  printLine(state.console, "");
  printLine(state.console, std::string("    ") + "That" + " is not a valid file name.");
  recoverToMenu(state);
}

void reportFileNotInDirectory(ShellState& state) {
  // With no name to show, the general report stands in. It already recovers, so going on would ask
  // for a second key.
  if (state.replyText.empty()) {
    reportInvalidFileName(state);
    return;
  }
  printLine(state.console, "     " + state.replyText + " is not in the current directory.");
  recoverToMenu(state);
}

void recoverToMenu(ShellState& state) {
  printLine(state.console, "");
  printLine(state.console, "Press any key to continue");
  // The key replaces the reply, so a report that names the reply must print it first.
  state.replyText = waitForKey(state.console).text;
  // The analyses' channels, and those of a new control file or the crosstabulation's data
  // file, a help file and a data storage file, so that the next attempt of the same action
  // can open them again.
  closeChannels(state.channels, handoff::abandonedChannels);
  // Without this reset, a later failure that selects no path of its own would repeat the old
  // report.
  selectFailurePath(state, FailurePath::startScreen);
  clearScreen(state.console);
}

void abandonAction(ShellState& state) {
  // Unlike the fixed set in recoverToMenu, this covers whichever channels from 1 to highestChannel
  // are open.
  std::vector<int> open;
  for (int channel = 1; channel <= highestChannel; ++channel) {
    if (isOpen(state.channels, channel)) open.push_back(channel);
  }
  for (int channel : open) closeChannels(state.channels, {channel});
  selectFailurePath(state, FailurePath::startScreen);
  clearScreen(state.console);
}

void runFailurePath(ShellState& state) {
  switch (state.failurePath) {
    case FailurePath::startScreen:
      showStartScreen(state);
      return;
    case FailurePath::reportMissingControlFile:
      reportMissingControlFile(state);
      return;
    case FailurePath::reportIncompleteControlFile:
      reportIncompleteControlFile(state);
      return;
    case FailurePath::reportInvalidFileName:
      reportInvalidFileName(state);
      return;
    case FailurePath::reportFileNotInDirectory:
      reportFileNotInDirectory(state);
      return;
  }
  // Reached only by a path value with no case above, since each case returns.
  showStartScreen(state);
}

}  // namespace mibo
