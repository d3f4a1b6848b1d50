// The keys and signals that users of terminal programs expect: Ctrl+C gives up an action
// or ends the shell, Ctrl+L draws the screen again, Ctrl+Z and a stop from outside give the
// terminal back, and continuing takes it again with the screen drawn anew.

#include <signal.h>
#include <termios.h>

#include <string>

#include <gtest/gtest.h>

#include "terminal/AnsiWriter.h"
#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

constexpr std::string_view choicePrompt = "     Choice: 1// ";
constexpr std::string_view menuLastLine = "   Q.  Exit Mibo";

TerminalOptions shellIn(const TemporaryFolder& folder) {
  TerminalOptions options;
  options.workingDirectory = folder.path;
  return options;
}

bool isRaw(const termios& mode) {
  return (mode.c_lflag & (ICANON | ECHO)) == 0;
}

// The screen drawn whole after `from`: the screen erased, then the menu written again.
bool redrawnAfter(const TerminalHarness& run, std::size_t from) {
  const std::string after = run.output().substr(from);
  const std::size_t erased = after.find("\x1b[2J");
  return erased != std::string::npos && after.find("Exit Mibo", erased) != std::string::npos;
}

TEST(CtrlCOnTerminal, EndsTheShellAtTheMainMenu) {
  TemporaryFolder folder("mibo-keys");
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("\x03");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(run.screenText().find("Exit Mibo"), std::string::npos);
  EXPECT_TRUE(run.cursorVisible());
}

TEST(CtrlCOnTerminal, GivesUpAnActionForTheMainMenu) {
  TemporaryFolder folder("mibo-keys");
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("1\r");
  ASSERT_TRUE(run.waitForText("Control file name: ")) << run.screenText();
  run.type("ANO\x03");
  ASSERT_TRUE(run.waitUntil([&] {
    return run.screenText().find("Control file name") == std::string::npos;
  })) << run.screenText();
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  EXPECT_TRUE(run.waitForText(menuLastLine));
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(CtrlLOnTerminal, DrawsTheWholeScreenAgain) {
  TemporaryFolder folder("mibo-keys");
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("12");
  ASSERT_TRUE(run.waitForText(std::string(choicePrompt) + "12"));
  const std::string before = run.screenText();
  const std::size_t mark = run.output().size();
  run.type("\x0c");
  ASSERT_TRUE(run.waitUntil([&] { return redrawnAfter(run, mark); })) << run.output().substr(mark);
  run.settle(50ms);
  EXPECT_EQ(run.screenText(), before);
  // The reply goes on where it was: Ctrl+L is no key of the reply.
  run.type("\x7f\x7fQ\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(CtrlZOnTerminal, GivesTheTerminalBackAndTakesItAgainWithTheScreenDrawnAnew) {
  TemporaryFolder folder("mibo-keys");
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  const std::string before = run.screenText();
  const std::size_t mark = run.output().size();
  // The test's terminal has no job control, so the stop itself does not take: the shell
  // goes on at once, as after a continue.
  run.type("\x1a");
  ASSERT_TRUE(run.waitUntil([&] { return redrawnAfter(run, mark); })) << run.output().substr(mark);
  const std::string after = run.output().substr(mark);
  EXPECT_LT(after.find(AnsiWriter::restoreSequence()), after.find("\x1b[2J"));
  run.settle(50ms);
  EXPECT_TRUE(isRaw(run.mode()));
  EXPECT_EQ(run.screenText(), before);
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

class StoppedFromOutside : public testing::TestWithParam<int> {};

TEST_P(StoppedFromOutside, TakesTheTerminalAgainOnContinue) {
  TemporaryFolder folder("mibo-keys");
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  const std::string before = run.screenText();
  const std::size_t mark = run.output().size();
  run.kill(GetParam());
  if (GetParam() == SIGTSTP) {
    // The terminal is given back before the stop.
    ASSERT_TRUE(run.waitUntil([&] {
      return run.output().find(AnsiWriter::restoreSequence(), mark) != std::string::npos;
    }));
  }
  run.kill(SIGSTOP);
  // Meanwhile the user's shell puts the terminal in its own mode.
  ::tcsetattr(run.masterFd(), TCSANOW, &run.initialMode());
  ASSERT_FALSE(isRaw(run.mode()));
  run.kill(SIGCONT);
  ASSERT_TRUE(run.waitUntil([&] { return isRaw(run.mode()) && redrawnAfter(run, mark); }))
      << run.output().substr(mark);
  run.settle(50ms);
  EXPECT_EQ(run.screenText(), before);
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedFromOutside, testing::Values(SIGSTOP, SIGTSTP),
                         [](const auto& test) { return std::string(sigabbrev_np(test.param)); });

}  // namespace
}  // namespace mibo::test
