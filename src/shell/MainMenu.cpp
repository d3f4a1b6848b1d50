#include "shell/MainMenu.h"

#include <array>
#include <string_view>

#include "base/Failure.h"
#include "console/Console.h"
#include "console/Replies.h"
#include "handoff/PackagePrograms.h"
#include "help/Help.h"
#include "session/HandOff.h"
#include "session/HeaderSlices.h"
#include "setup/ControlFileAnalysis.h"
#include "setup/ControlFileCreation.h"
#include "setup/Crosstabulation.h"
#include "shell/Shell.h"

namespace mibo {

namespace {

constexpr std::array<std::string_view, 13> menuLines{
    "   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis",
    "   2.  Plotting Utility",
    "   3.  Hierarchical Regression, Single Precision",
    "   4.  Crosstabulation",
    "   5.  Miscellaneous Statistics",
    "   6.  Set up Control File",
    "   7.  Store/transfer Data",
    "   8.  Dummy Variables",
    "   9.  Hierarchical Regression, Double Precision",
    "   D.  Display directory information",
    "   H.  Help",
    "   Q.  Exit Mibo",
    "",
};

constexpr std::string_view choicePrompt = "     Choice: 1// ";
constexpr int erasureWidth = 78;

// Choice 5 needs no questions: the package program is started at once.
Outcome miscellaneousStatistics(ShellState& state) {
  handOff(state, miscstatProgram);
}

using Action = Outcome (*)(ShellState&);

// The actions of choices 1 to 9, by choice number less one.
constexpr std::array<Action, 9> choiceActions{
    controlFileAnalysis,      // 1: analysis of covariance
    plottingMenu,             // 2
    controlFileAnalysis,      // 3: regression, single precision
    crosstabSetup,            // 4
    miscellaneousStatistics,  // 5
    createControlFile,        // 6
    storeData,                // 7
    controlFileAnalysis,      // 8: dummy variables
    controlFileAnalysis,      // 9: regression, double precision
};

void drawMainMenu(ShellState& state) {
  Console& console = state.console;
  moveCursor(console, 1, 1);
  printLine(console, menuHeader(state));
  for (const std::string_view line : menuLines) printLine(console, line);
  printText(console, choicePrompt);
}

// Sets `mainChoice` from a numeric reply (an empty one is 1); false when the reply is not one
// of the choices 1 to 9, a value beyond 16 bits included.
bool takeChoice(ShellState& state) {
  try {
    state.mainChoice = numericReply(state.replyText.empty() ? "1" : state.replyText);
  } catch (const Failure&) {
    return false;
  }
  return state.mainChoice >= 1 && state.mainChoice <= 9;
}

}  // namespace

Outcome mainMenu(ShellState& state) {
  Console& console = state.console;
  drawMainMenu(state);
  try {
    state.replyText = readReply(console);
  } catch (const Interrupted&) {
    state.replyText = "Q";  // Ctrl+C at the main menu ends the shell as Q does
    printLine(console, "");
  }
  std::string& letter = state.block.controlName;
  letter = firstLetter(state.replyText);

  // The notice on row 25 goes after every reply, shown or not.
  moveCursor(console, 25, 1);
  printText(console, std::string(erasureWidth, ' '));
  moveCursor(console, 23, 1);

  if (letter == "Q" || letter == "q") return Outcome::endShell;
  if (letter == "d") letter = "D";
  if (letter == "h") letter = "H";
  if (letter == "H") return showHelp(state);
  if (letter == "D") return listDirectory(state);

  const bool isChoice = takeChoice(state);
  state.replyText.clear();
  if (!isChoice) return Outcome::backToMenu;
  return choiceActions[static_cast<std::size_t>(state.mainChoice - 1)](state);
}

int endShell(ShellState& state) {
  setColours(state.console, 7, 0, 11);
  clearScreen(state.console);
  return exitQuit;
}

}  // namespace mibo
