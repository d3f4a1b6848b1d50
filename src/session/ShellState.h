#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "console/Console.h"
#include "files/Channels.h"
#include "handoff/HandOffBlock.h"
#include "handoff/Launcher.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/SystemCalls.h"

namespace mibo {

// The failure path in force: what a Failure leads to.
enum class FailurePath {
  startScreen,
  reportMissingControlFile,
  reportIncompleteControlFile,
  reportInvalidFileName,
  reportFileNotInDirectory,
};

// How an action ends when it does not hand off.
enum class Outcome {
  backToMenu,     // the screen is cleared and the main menu drawn
  recoverToMenu,  // the recovery's "Press any key to continue" step, then the main menu
  endShell,       // the shell ends
};

// The platform the shell runs on: real, or recording in tests.
struct Platform {
  Launcher* launcher = nullptr;
  Printer* printer = nullptr;
  Clock* clock = nullptr;
};

// The module-wide values of one run of the shell.
struct ShellState {
  Console console;
  ChannelTable channels;
  HandOffBlock block;
  std::string replyText;
  std::int16_t mainChoice = 0;
  FailurePath failurePath = FailurePath::startScreen;
  std::string headerText;
  Platform platform;
  // Where the installed copies of the help files are, for a folder that has none: asked
  // only when a help file is not in the folder (none: no installed copies).
  std::function<std::string()> installedHelp;
};

// Selecting a handler is one call.
inline void selectFailurePath(ShellState& state, FailurePath path) {
  state.failurePath = path;
}

}  // namespace mibo
