/*
 * Runs the shell's top loop as if a menu action had just been chosen, with actions that fail, stop
 * or return in a chosen way. An action selects a failure path in the shell state and throws; the
 * loop then runs the recovery for that path, waits for a key and draws the main menu. A probe
 * stands in as the display and keeps the screen at each key read, so the tests compare what the
 * user saw at the wait with what came after it. The last test repeats real failures thousands of
 * times to check that the loop's stack use stays bounded.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"
#include "console/Console.h"
#include "files/Channels.h"
#include "menu_screens.h"
#include "shell/FailureReports.h"
#include "shell/HeaderText.h"
#include "shell/Shell.h"
#include "shell/TopLoop.h"
#include "support/DialogRun.h"
#include "support/FlushProbe.h"

namespace mibo::test {
namespace {

constexpr int promptRow = 10;  // where the actions below leave their prompt

// A started shell (header loaded, `startScreen` in force) whose loop goes on as if `action`
// had just been chosen from the main menu; every key read is watched by `probe`.
DialogRun::End runAction(DialogRun& run, FlushProbe& probe, MenuAction action,
                         std::string_view keys) {
  run.state.console.display = &probe;
  loadHeaderText(run.state);
  selectFailurePath(run.state, FailurePath::startScreen);
  // Drops keys left from an earlier call, since a test may run two actions on the same run.
  run.keyboard.keys.clear();
  for (const Key& key : keysOf(keys)) run.keyboard.keys.push_back(key);
  try {
    run.exitStatus = runTopLoop(run.state, action);
    run.end = DialogRun::End::quit;
  } catch (const HandedOff&) {
    // A hand-off sets no exit status here; the other two endings do.
    run.end = DialogRun::End::handedOff;
  } catch (const EndOfInput&) {
    run.exitStatus = exitEndOfInput;
    run.end = DialogRun::End::keysRanOut;
  }
  return run.end;
}

// An action that asks for a file, selects `path` and fails.
template <FailurePath path>
Outcome failingAction(ShellState& state) {
  // The prompt takes row 10, so whatever the recovery prints starts on row 11, where the tests
  // look for it.
  moveCursor(state.console, promptRow, 1);
  printLine(state.console, "     Control file name: NOSUCH.CTL");
  // Must come before the throw: the failure carries only a text, and the recovery is chosen by the
  // path held in the state.
  selectFailurePath(state, path);
  throw Failure("the file cannot be opened");
}

// Asks for the recovery by its return value, with no exception and no path of its own, so only the
// key prompt is expected and no error message.
Outcome stoppedAction(ShellState& state) {
  moveCursor(state.console, promptRow, 1);
  printLine(state.console, "     Stopped here");
  return Outcome::recoverToMenu;
}

// Returns normally with a handler still selected, to show that the loop does not leave it in force
// for a later failure.
Outcome selectsAndReturns(ShellState& state) {
  selectFailurePath(state, FailurePath::reportInvalidFileName);
  return Outcome::backToMenu;
}

constexpr int actionChannels[] = {1, 2, 3, 5, 21};

// Throws with all its channels open and closes none, which leaves the closing to the recovery. It
// clears the screen first because it runs a second time over the menu of the first.
Outcome opensChannelsAndFails(ShellState& state) {
  clearScreen(state.console);
  moveCursor(state.console, promptRow, 1);
  printLine(state.console, "     Control file name: ANOVA.CTL");
  selectFailurePath(state, FailurePath::reportIncompleteControlFile);
  for (const int channel : actionChannels)
    openForWriting(state.channels, "CHANNEL" + std::to_string(channel) + ".TXT", channel);
  throw Failure("a write failed");
}

// Rows `first` onwards of a screen text, as many as `count`.
std::vector<std::string> rowsOf(const std::string& screen, int first, std::size_t count) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  // `start <= size` lets an empty last row count: "a\n" gives "a" and "". After the last row
  // `start` is size + 1, which ends the loop.
  for (int row = 1; start <= screen.size(); ++row) {
    std::size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    if (row >= first && rows.size() < count) rows.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// `replyText` is put in the state before the action runs; the file-not-in-directory handler names
// that file, or reports an invalid name when it is empty.
struct HandlerCase {
  std::string name;
  MenuAction action;
  std::string replyText;
  std::vector<std::string> lines;  // printed below the prompt, the recovery's included
};

std::vector<HandlerCase> handlerCases() {
  const std::string press = "Press any key to continue";
  return {
      {"missing control file",
       failingAction<FailurePath::reportMissingControlFile>,
       "",
       {"", "Error.  The control file is not in the current directory.", "", press}},
      {"incomplete control file",
       failingAction<FailurePath::reportIncompleteControlFile>,
       "",
       {"", "Error.  The Control File seems to be incomplete.",
        "        Use the PREPARE program to check it.", "", press}},
      {"invalid file name",
       failingAction<FailurePath::reportInvalidFileName>,
       "",
       {"", "    That is not a valid file name.", "", press}},
      {"file not in directory, named",
       failingAction<FailurePath::reportFileNotInDirectory>,
       "AOVHELP.HLP",
       {"     AOVHELP.HLP is not in the current directory.", "", press}},
      {"file not in directory, no name",
       failingAction<FailurePath::reportFileNotInDirectory>,
       "",
       {"", "    That is not a valid file name.", "", press}},
      {"stopped by the action", stoppedAction, "", {"", press}},
  };
}

TEST(FailureRecoveryTest, EachHandlerPrintsItsLinesThenWaitsAndDrawsTheMenu) {
  for (const HandlerCase& c : handlerCases()) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    FlushProbe probe;
    run.state.replyText = c.replyText;
    // The single key answers the wait; the menu's own read then finds no key and ends the loop,
    // hence exactly two screens.
    runAction(run, probe, c.action, "k");
    ASSERT_EQ(probe.screens.size(), 2u);
    // At the wait: the lines right below the prompt, nothing after them.
    const std::string& atWait = probe.screens[0];
    EXPECT_EQ(rowsOf(atWait, promptRow + 1, c.lines.size()), c.lines) << atWait;
    // With four expected lines this covers rows 15 to 25, so 25 - 10 - 4 = 11 empty rows; the
    // count of 25 is only an upper limit.
    EXPECT_EQ(rowsOf(atWait, promptRow + 1 + static_cast<int>(c.lines.size()), 25),
              std::vector<std::string>(25 - promptRow - c.lines.size(), ""));
    // After the key: the menu on a cleared screen, without the notice.
    EXPECT_EQ(probe.screens[1], menuScreen());
    EXPECT_EQ(run.state.replyText, "k");
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
  }
}

TEST(FailureRecoveryTest, TheHandlersCanBeCalledOnTheirOwn) {
  DialogRun run;
  FlushProbe probe;
  run.state.console.display = &probe;
  run.keyboard.keys.push_back(arrowUpKey());
  moveCursor(run.state.console, 5, 1);
  selectFailurePath(run.state, FailurePath::reportMissingControlFile);
  reportMissingControlFile(run.state);
  // The cursor was on row 5, so the handler's leading empty line is row 5 itself and the message
  // is on row 6.
  EXPECT_EQ(
      rowsOf(probe.screens.at(0), 5, 5),
      (std::vector<std::string>{"", "Error.  The control file is not in the current directory.", "",
                                "Press any key to continue", ""}));
  EXPECT_EQ(run.state.replyText, "");  // a key with no character
  EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
  // 24 line ends separate 25 empty rows: the handler leaves a cleared screen and draws no menu
  // itself.
  EXPECT_EQ(run.screenText(), std::string(24, '\n'));
}

TEST(FailureRecoveryTest, TheRecoveryKeyIsNotAMenuReply) {
  {
    DialogRun run;
    FlushProbe probe;
    // The wait takes `q`, and the menu gets only the Enter. Had `q` reached the menu, the run
    // would have quit.
    EXPECT_EQ(runAction(run, probe, failingAction<FailurePath::reportInvalidFileName>, "q\r"),
              DialogRun::End::keysRanOut);
    EXPECT_EQ(run.state.replyText, "");  // the menu read an empty reply: choice 1
    EXPECT_EQ(run.state.mainChoice, 1);
  }
  {
    DialogRun run;
    FlushProbe probe;
    EXPECT_EQ(runAction(run, probe, failingAction<FailurePath::reportInvalidFileName>, "5q\r"),
              DialogRun::End::quit);
    EXPECT_FALSE(run.handedOff());
  }
}

TEST(FailureRecoveryTest, TheKeyboardGoingAwayDuringTheWaitEndsTheRun) {
  DialogRun run;
  FlushProbe probe;
  EXPECT_EQ(runAction(run, probe, failingAction<FailurePath::reportMissingControlFile>, ""),
            DialogRun::End::keysRanOut);
  EXPECT_EQ(run.exitStatus, exitEndOfInput);
}

TEST(FailureRecoveryTest, TheAbandonedActionsChannelsAreReleased) {
  DialogRun run;
  FlushProbe probe;
  runAction(run, probe, opensChannelsAndFails, "k");
  for (const int channel : actionChannels) {
    EXPECT_FALSE(isOpen(run.state.channels, channel)) << channel;
    // The file shows that the channel really was opened, so finding it closed means it was
    // released.
    EXPECT_TRUE(run.exists("CHANNEL" + std::to_string(channel) + ".TXT"));
  }
  // The next attempt opens them again.
  FlushProbe again;
  runAction(run, again, opensChannelsAndFails, "k");
  ASSERT_EQ(again.screens.size(), 2u);
  EXPECT_EQ(rowsOf(again.screens[0], promptRow + 1, 2),
            (std::vector<std::string>{"", "Error.  The Control File seems to be incomplete."}));
}

TEST(FailureRecoveryTest, ALaterFailureOutsideAnyActionShowsTheStartScreen) {
  struct Case {
    std::string name;
    MenuAction action;
    std::string keys;
  };
  // `k` answers the wait after a recovery or a stop. The action that returned has no wait, so its
  // keys begin at the menu with `D`.
  const Case cases[] = {
      {"after a recovery", failingAction<FailurePath::reportInvalidFileName>, "kD\r*.XYZ\r"},
      {"after an action that returned", selectsAndReturns, "D\r*.XYZ\r"},
      {"after a stop", stoppedAction, "kD\r*.XYZ\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    FlushProbe probe;
    runAction(run, probe, c.action, c.keys);
    ASSERT_FALSE(probe.screens.empty());
    EXPECT_EQ(probe.screens.back(), startScreenText());
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
  }
}

// Ten thousand failures in a row, each caught by the one loop: the run completes and the
// stack is as deep at the last menu as at the first.
TEST(FailureRecoveryTest, TenThousandFailuresInARowDoNotGrowTheStack) {
  struct Case {
    std::string name;
    std::string round;  // keys of one failing round
  };
  const Case cases[] = {
      {"directory listings that match nothing", "D\r*.XYZ\r"},
      {"a package program that cannot be started", "5\r"},
      {"control files that cannot be created", "6\r\rk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogRun run;
    run.launcher.missing = {"MISCSTAT.EXE"};
    FlushProbe probe;
    // Only the read count and stack depth are needed; keeping a screen for each read would cost
    // much memory over ten thousand rounds.
    probe.keepScreens = false;
    run.state.console.display = &probe;
    std::string keys;
    for (int round = 0; round < 10000; ++round) keys += c.round;
    keys += "q\r";
    EXPECT_EQ(run.run(keys), DialogRun::End::quit);
    // Shows that no round left keys unread, so the final `q` was reached by playing every round.
    EXPECT_EQ(run.keyboard.keysRead, keys.size());
    EXPECT_GE(probe.reads, 10000u);
    // 65536 bytes over 10000 rounds is under 7 bytes a round, so even one small stack frame kept
    // per failure would exceed it.
    EXPECT_LT(probe.stackSpread(), 64u * 1024u);
  }
}

}  // namespace
}  // namespace mibo::test
