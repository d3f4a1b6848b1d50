/*
 * Drives whole runs of the shell from typed keys and checks what they leave behind: the screen,
 * the colours, the shell's state, the exit status and the hand-off record. Block fields, files and
 * missing programs are set on a DialogRun before run(), and the results are read from the same
 * object afterwards. When the keys run out the run ends, so the screen checked is the one still
 * waiting for input. menuScreen() and startScreenText() differ just in the notice on row 25, which
 * tells a plain redraw from a return along the failure path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Screen.h"
#include "handoff/HandOffBlock.h"
#include "menu_screens.h"
#include "shell/Shell.h"
#include "shell/StartScreen.h"
#include "support/DialogRun.h"

namespace mibo::test {
namespace {

// Columns 79 and 80 are left out, so whatever stands there does not matter.
bool row25BlankUpTo78(const DialogRun& run) {
  return run.row(25).substr(0, 78) == std::string(78, ' ');
}

TEST(MainMenuTest, FreshStartShowsTheMenuWithTheNoticeInItsColours) {
  DialogRun run;
  run.run("");
  EXPECT_EQ(run.screenText(), startScreenText());
  // The prompt is 17 characters long, so 63 blanks fill the 80 columns and the cursor waits in
  // column 18.
  EXPECT_EQ(run.row(21), "     Choice: 1// " + std::string(63, ' '));
  const Screen& screen = run.state.console.screen;
  EXPECT_EQ(screen.row, 21);
  EXPECT_EQ(screen.column, 18);
  EXPECT_EQ(screen.fg, 15);
  EXPECT_EQ(screen.bg, 9);
  EXPECT_EQ(screen.border, 11);
  EXPECT_EQ(screen.at(8, 4).fg, 15);
  EXPECT_EQ(screen.at(8, 4).bg, 9);
  EXPECT_EQ(screen.at(24, 80).bg, 9);  // cleared in the new background
  EXPECT_EQ(run.exitStatus, exitEndOfInput);
  EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
}

TEST(MainMenuTest, StartUpSetsThePackageTitleWhateverWasHandedBack) {
  DialogRun run;
  run.state.block.packageTitle = "a title left by a package program";
  run.run("");
  EXPECT_EQ(run.state.block.packageTitle,
            "  Mibo: Statistical Analysis for the Behavioural Sciences   ");
}

TEST(MainMenuTest, AHandBackWithAnOutputShowsTheMenuWithoutNoticeOrNewColours) {
  DialogRun run;
  // Output sent to a device is not reviewed, and without the plot marker nothing is asked.
  run.state.block.outputName = "LPT1:";
  // Set before the run and different from the 15, 9 and 11 of a fresh start, so the checks below
  // show that a hand-back keeps the colours it finds.
  setColours(run.state.console, 14, 1, 3);
  run.run("");
  EXPECT_EQ(run.screenText(), menuScreen()) << run.screenText();
  EXPECT_EQ(run.state.console.screen.fg, 14);
  EXPECT_EQ(run.state.console.screen.bg, 1);
  EXPECT_EQ(run.state.console.screen.border, 3);
  EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
}

enum class Then { redraw, choice, quit, help, directory };

struct ReplyCase {
  std::string reply;
  Then then;
  int mainChoice;  // for Then::choice, and where a redraw sets it
};

std::vector<ReplyCase> replyCases() {
  return {
      {"", Then::choice, 1},       {"1", Then::choice, 1},
      {"1.5", Then::choice, 2},    {"2.5", Then::choice, 2},
      {"3", Then::choice, 3},      {"9.4", Then::choice, 9},
      {"8", Then::choice, 8},      {"9.5", Then::redraw, 10},
      {"0", Then::redraw, 0},      {"10", Then::redraw, 10},
      {"-3", Then::redraw, -3},    {"x", Then::redraw, 0},
      {"Exit", Then::redraw, 0},   {std::string(300, '9'), Then::redraw, -1},
      {"32768", Then::redraw, -1}, {"q", Then::quit, 0},
      {"Q", Then::quit, 0},        {"quit", Then::quit, 0},
      {"h", Then::help, 0},        {"H", Then::help, 0},
      {"help", Then::help, 0},     {"d", Then::directory, 0},
      {"D", Then::directory, 0},   {"dir", Then::directory, 0},
  };
}

TEST(MainMenuTest, RepliesAndWhatFollows) {
  for (const ReplyCase& c : replyCases()) {
    SCOPED_TRACE("reply [" + c.reply + "]");
    DialogRun run;
    run.state.mainChoice = -1;  // a redraw beyond 16 bits leaves it so
    run.run(c.reply + "\r");
    // The run began on the start screen, so this shows that a reply wipes the notice, whatever
    // follows it.
    EXPECT_TRUE(row25BlankUpTo78(run)) << run.row(25);
    switch (c.then) {
      case Then::redraw:
        EXPECT_EQ(run.end, DialogRun::End::keysRanOut);
        EXPECT_EQ(run.screenText(), menuScreen());
        EXPECT_EQ(run.state.mainChoice, c.mainChoice);
        EXPECT_EQ(run.state.replyText, "");
        break;
      case Then::choice:
        // The action of the choice has begun: whatever it shows, it found the choice, the
        // first character of the reply and an empty reply text.
        EXPECT_EQ(run.end, DialogRun::End::keysRanOut);
        EXPECT_EQ(run.state.mainChoice, c.mainChoice);
        // The first character is kept as typed, not the rounded choice: "1.5" runs choice 2 with
        // "1" here, and an empty reply runs choice 1 with an empty name.
        EXPECT_EQ(run.state.block.controlName, c.reply.substr(0, 1));
        EXPECT_EQ(run.state.replyText, "");
        break;
      case Then::quit: {
        EXPECT_EQ(run.end, DialogRun::End::quit);
        EXPECT_EQ(run.exitStatus, exitQuit);
        const Screen& screen = run.state.console.screen;
        EXPECT_EQ(screen.fg, 7);
        EXPECT_EQ(screen.bg, 0);
        EXPECT_EQ(screen.border, 11);
        // 25 empty rows joined by 24 line ends: the screen was cleared, and the cells below show
        // it was done in the new background. The border keeps its colour.
        EXPECT_EQ(run.screenText(), std::string(24, '\n'));
        EXPECT_EQ(screen.at(1, 1).bg, 0);
        EXPECT_EQ(screen.at(24, 80).bg, 0);
        break;
      }
      case Then::help:
        EXPECT_EQ(run.state.block.controlName, "H");
        EXPECT_NE(run.screenText(), startScreenText());
        break;
      case Then::directory:
        EXPECT_EQ(run.state.block.controlName, "D");
        EXPECT_EQ(run.row(23), "Display Files (e.g., \\Mibo\\*.CTL): " + std::string(45, ' '));
        EXPECT_EQ(run.rowTrimmed(22), "");
        break;
    }
  }
}

struct HandOffCase {
  std::string reply;
  std::string controlName;
};

// The number and the control name come from the same reply in different ways: " 5" is choice 5 but
// leaves a blank as the name, and "4.6" rounds to 5 but leaves "4".
TEST(MainMenuTest, ChoiceFiveHandsOffAtOnceFromRow23) {
  const HandOffCase cases[] = {{"5", "5"}, {" 5", " "}, {"5.4", "5"}, {"4.6", "4"}};
  for (const HandOffCase& c : cases) {
    SCOPED_TRACE("reply [" + c.reply + "]");
    DialogRun run;
    run.run(c.reply + "\r");
    ASSERT_EQ(run.end, DialogRun::End::handedOff);
    const HandOffRecord& record = run.handOff();
    EXPECT_EQ(record.program, "MISCSTAT.EXE");
    EXPECT_EQ(record.block.controlName, c.controlName);
    EXPECT_EQ(record.block.packageTitle,
              "  Mibo: Statistical Analysis for the Behavioural Sciences   ");
    EXPECT_EQ(record.console.row, 23);
    EXPECT_EQ(record.console.column, 1);
    EXPECT_EQ(record.console.foreground, 15);
    EXPECT_EQ(record.console.background, 9);
    EXPECT_EQ(record.console.border, 11);
    EXPECT_TRUE(record.channels.empty());
    EXPECT_EQ(run.state.mainChoice, 5);
    EXPECT_EQ(run.state.replyText, "");
    EXPECT_TRUE(row25BlankUpTo78(run));
    // The menu stays on the screen: nothing is cleared before the hand-off.
    EXPECT_EQ(run.rowTrimmed(8), "   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis");
  }
}

// A launch that fails does not end the shell: it falls back to the start screen, notice included,
// and waits there until the keys run out.
TEST(MainMenuTest, AMissingMiscellaneousProgramEndsAtTheStartScreen) {
  DialogRun run;
  run.launcher.missing = {"MISCSTAT.EXE"};
  run.run("5\r");
  EXPECT_FALSE(run.handedOff());
  EXPECT_EQ(run.end, DialogRun::End::keysRanOut);
  EXPECT_EQ(run.screenText(), startScreenText());
  EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
}

// No Enter follows the two digits, so input ends in the middle of a reply.
TEST(MainMenuTest, TheKeyboardGoingAwayEndsTheRun) {
  DialogRun run;
  EXPECT_EQ(run.run("12"), DialogRun::End::keysRanOut);
  EXPECT_EQ(run.exitStatus, exitEndOfInput);
}

TEST(DirectoryActionTest, AnExtensionAloneListsEveryFileWithIt) {
  DialogRun run;
  run.writeFile("ANOVA.CTL", "x\r\n");
  run.writeFile("REGR.CTL", "x\r\n");
  run.writeFile("SURVEY.DAT", "x\r\n");
  run.run("d\r.CTL\r");
  EXPECT_EQ(run.state.block.controlName, "*.CTL");
  const std::string screen = run.screenText();
  EXPECT_NE(screen.find("ANOVA.CTL"), std::string::npos) << screen;
  EXPECT_NE(screen.find("REGR.CTL"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("SURVEY.DAT"), std::string::npos) << screen;
  // The listing, an empty line, then the prompt that the run waits at.
  const int promptRow = run.state.console.screen.row;
  // The row is taken from the cursor, as it depends on the length of the listing. The prompt has
  // 24 characters, which puts the cursor in column 25.
  EXPECT_EQ(run.row(promptRow).substr(0, 24), "Press ENTER to continue ");
  EXPECT_EQ(run.rowTrimmed(promptRow - 1), "");
  EXPECT_EQ(run.state.console.screen.column, 25);
}

TEST(DirectoryActionTest, APatternIsUsedAsTypedAndEnterGoesBackToTheMenu) {
  DialogRun run;
  run.writeFile("SURVEY.DAT", "x\r\n");
  run.run("D\r*.DAT\r");
  EXPECT_EQ(run.state.block.controlName, "*.DAT");
  EXPECT_NE(run.screenText().find("SURVEY.DAT"), std::string::npos);

  DialogRun back;
  back.writeFile("SURVEY.DAT", "x\r\n");
  // The reply at the ENTER prompt lands in the control name too, so the pattern is gone once the
  // menu is back.
  back.run("D\r*.DAT\ranything\r");
  EXPECT_EQ(back.state.block.controlName, "anything");
  EXPECT_EQ(back.screenText(), menuScreen());
}

TEST(DirectoryActionTest, APatternThatMatchesNothingShowsTheStartScreen) {
  for (const std::string pattern : {"*.XYZ", ".XYZ", "NOSUCHDIR\\*.*"}) {
    SCOPED_TRACE(pattern);
    DialogRun run;
    run.writeFile("SURVEY.DAT", "x\r\n");
    run.run("D\r" + pattern + "\r");
    EXPECT_EQ(run.screenText(), startScreenText());
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
  }
}

TEST(MainMenuTest, AfterAReviewTheStartScreenIsTheFailurePathAsInAnyRun) {
  // In the second case y accepts the plot, k answers the any-key prompt after it fails because
  // NOSUCH.CTL was not written, and D with *.XYZ then fails from the menu. The failed listing must
  // end at the start screen, not back in the review.
  struct Case {
    std::string name;
    std::string dataName;
    std::string keys;  // the review's replies, then a listing that matches nothing
  };
  const Case cases[] = {
      {"a review that returned", "", "D\r*.XYZ\r"},
      {"a plot that could not be made", std::string(plotMarker), "y\rkD\r*.XYZ\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    run.state.block.outputName = "LPT1:";
    run.state.block.dataName = c.dataName;
    run.state.block.controlName = "NOSUCH.CTL";
    run.run(c.keys);
    EXPECT_FALSE(run.handedOff());
    EXPECT_EQ(run.screenText(), startScreenText()) << run.screenText();
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
  }
}

}  // namespace
}  // namespace mibo::test
