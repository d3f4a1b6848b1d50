#include "shell/Shell.h"

#include <new>

#include "base/Failure.h"
#include "console/Console.h"
#include "review/Review.h"
#include "shell/FailureReports.h"
#include "shell/HeaderText.h"
#include "shell/TopLoop.h"

namespace mibo {

namespace {

// A package program handed back with an output: review it before anything else is shown.
// Review selects no failure path of its own; should one of its operations fail all the
// same, the failure is reported by the path it selected (if any) and start-up goes on.
// Ctrl+C gives review up; start-up goes on to the main menu.
void reviewHandedBackOutput(ShellState& state) {
  try {
    try {
      reviewOutput(state);
    } catch (const Failure&) {
      if (state.failurePath != FailurePath::startScreen) runFailurePath(state);
    } catch (const std::bad_alloc&) {
      if (state.failurePath != FailurePath::startScreen) runFailurePath(state);
    }
  } catch (const Interrupted&) {
    abandonAction(state);
  }
}

int startUp(ShellState& state) {
  if (!state.block.outputName.empty()) reviewHandedBackOutput(state);
  clearScreen(state.console);
  loadHeaderText(state);
  selectFailurePath(state, FailurePath::startScreen);
  if (!state.block.outputName.empty()) return runTopLoop(state, LoopEntry::mainMenu);
  setColours(state.console, 15, 9, 11);
  // Nothing that a previous program left on row 25 shows beside the notice.
  clearNoticeRow(state.console);
  return runTopLoop(state, LoopEntry::startScreen);
}

}  // namespace

int runShell(ShellState& state) {
  try {
    return startUp(state);
  } catch (const EndOfInput&) {
    return exitEndOfInput;
  }
}

}  // namespace mibo
