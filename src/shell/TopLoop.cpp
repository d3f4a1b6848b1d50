#include "shell/TopLoop.h"

#include "console/Console.h"
#include "console/Failure.h"
#include "shell/FailureReports.h"
#include "shell/MainMenu.h"
#include "shell/StartScreen.h"

namespace mibo {

namespace {

// One round: whatever `entry` asks for, then the main menu and the action chosen there.
Outcome runRound(ShellState& state, LoopEntry entry) {
  switch (entry) {
    case LoopEntry::startScreen:
      showStartScreen(state);
      break;
    case LoopEntry::recoverToMenu:
      recoverToMenu(state);
      break;
    case LoopEntry::mainMenu:
      break;
  }
  return mainMenu(state);
}

}  // namespace

int runTopLoop(ShellState& state, LoopEntry entry) {
  for (;;) {
    Outcome outcome = Outcome::backToMenu;
    try {
      outcome = runRound(state, entry);
    } catch (const Failure&) {
      runFailurePath(state);
      entry = LoopEntry::mainMenu;
      continue;
    }
    switch (outcome) {
      case Outcome::endShell:
        return endShell(state);
      case Outcome::recoverToMenu:
        entry = LoopEntry::recoverToMenu;
        break;
      case Outcome::backToMenu:
        selectFailurePath(state, FailurePath::startScreen);
        clearScreen(state.console);
        entry = LoopEntry::mainMenu;
        break;
    }
  }
}

}  // namespace mibo
