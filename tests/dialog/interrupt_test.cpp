// Ctrl+C: at the main menu it ends the shell as Q does; at any prompt inside an action it
// gives the action up, releasing its channels, and the main menu follows without a message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/launch_helpers.h"
#include "files/Channels.h"
#include "handoff/HandOffBlock.h"
#include "support/DialogRun.h"

namespace mibo::test {
namespace {

constexpr std::string_view ctrlC = "\x03";

bool showsMainMenu(const DialogRun& run) {
  return showsRows(run, {"   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis"});
}

TEST(CtrlC, AtTheMainMenuEndsTheShellAsQDoes) {
  DialogRun run;
  run.run(std::string("12") + std::string(ctrlC));
  EXPECT_EQ(run.end, DialogRun::End::quit);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.screenText(), std::string(24, '\n'));
  EXPECT_EQ(run.state.console.screen.at(1, 1), (Cell{U' ', 7, 0}));
  EXPECT_EQ(run.state.console.screen.border, 11);
}

TEST(CtrlC, AtAPromptInsideAnActionGoesBackToTheMainMenu) {
  struct Case {
    std::string name;
    std::string keys;  // up to the prompt where Ctrl+C is typed
  };
  const std::vector<Case> cases = {
      {"control file name", "1\r"},
      {"control file name, typed half", "1\rANO"},
      {"plotting sub-menu", "2\r"},
      {"crosstabulation data file, output open", "4\rTABLE.OUT\r"},
      {"new control file", "6\r"},
      {"store-data menu", "7\r"},
      {"design dialog", "7\r1\r"},
      {"directory pattern", "D\r"},
      {"after the listing", "D\r*.CTL\r"},
      {"help menu", "H\r"},
      {"help page, file open", "H\r1\r"},
      {"a failure report's key", "1\rMISSING.CTL\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    run.writeFile("ANOVA.CTL", crlfLines({"ANOVA.OUT", "title", "END", "1"}));
    run.writeFile("AOVHELP.HLP", crlfLines({"first line", "%%%%%", "second line"}));
    run.run(c.keys + std::string(ctrlC));
    EXPECT_EQ(run.end, DialogRun::End::keysRanOut);
    EXPECT_FALSE(run.handedOff());
    for (int channel = 1; channel <= highestChannel; ++channel)
      EXPECT_FALSE(isOpen(run.state.channels, channel)) << channel;
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
    // The main menu on a cleared screen, nothing below its prompt: no message, no notice.
    EXPECT_TRUE(showsMainMenu(run)) << run.screenText();
    const int prompt = run.state.console.screen.row;
    EXPECT_EQ(run.rowTrimmed(prompt), "     Choice: 1//");
    for (int row = prompt + 1; row <= 25; ++row) EXPECT_EQ(run.rowTrimmed(row), "") << row;
  }
}

TEST(CtrlC, InReviewGivesReviewUpForTheMainMenu) {
  DialogRun run;
  run.state.block.outputName = "ANOVA.OUT";
  run.state.block.controlName = "ANOVA.CTL";
  run.state.block.dataName = std::string(plotMarker);
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("line " + std::to_string(i));
  run.writeFile("ANOVA.OUT", crlfLines(lines));
  // At the first pause, with the output open on channel 1.
  run.run("\r" + std::string(ctrlC));
  EXPECT_FALSE(run.handedOff());
  EXPECT_FALSE(isOpen(run.state.channels, 1));
  EXPECT_TRUE(showsMainMenu(run)) << run.screenText();
}

}  // namespace
}  // namespace mibo::test
