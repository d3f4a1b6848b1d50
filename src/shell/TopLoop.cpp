#include "shell/TopLoop.h"

#include <new>

#include "base/Failure.h"
#include "console/Console.h"
#include "shell/FailureReports.h"
#include "shell/MainMenu.h"
#include "shell/StartScreen.h"

namespace mibo {

namespace {

// One round: the pending action if there is one, else whatever `entry` asks for, then the
// main menu and the action chosen there.
Outcome runRound(ShellState& state, LoopEntry entry, MenuAction& pending) {
  if (pending != nullptr) {
    const MenuAction action = pending;
    // Cleared before the call, so an action that throws Failure does not run a second time.
    pending = nullptr;
    return action(state);
  }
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

int runLoop(ShellState& state, LoopEntry entry, MenuAction pending) {
  for (;;) {
    Outcome outcome = Outcome::backToMenu;
    try {
      try {
        outcome = runRound(state, entry, pending);
      } catch (const Failure&) {
        runFailurePath(state);
        entry = LoopEntry::mainMenu;
        continue;
      }
    } catch (const Interrupted&) {
      // Ctrl+C inside an action, its failure report included.
      abandonAction(state);
      entry = LoopEntry::mainMenu;
      continue;
    } catch (const std::bad_alloc&) {
      // Running out of memory abandons the action as any failure does.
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

}  // namespace

int runTopLoop(ShellState& state, LoopEntry entry) {
  return runLoop(state, entry, nullptr);
}

int runTopLoop(ShellState& state, MenuAction action) {
  return runLoop(state, LoopEntry::mainMenu, action);
}

}  // namespace mibo
