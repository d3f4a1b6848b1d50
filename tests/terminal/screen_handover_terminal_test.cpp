// What the shell leaves on the terminal and takes from it around a hand-off: the colours and
// cursor it starts from, the notice row, the scrolling region and the keys typed ahead.

#include <unistd.h>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "handoff/BlockFormat.h"
#include "handoff/HandOffBlock.h"
#include "shell/StartScreen.h"
#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

constexpr std::string_view choicePrompt = "     Choice: 1// ";
constexpr std::string_view cursorQuery = "\x1b[6n";
constexpr std::string_view wholeRegionKeepingCursor =
    "\x1b"
    "7\x1b[r\x1b"
    "8";

// A pipe holding `text`, its reading end handed to the shell as the block's descriptor.
class BlockPipe {
 public:
  explicit BlockPipe(std::string_view text) {
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
    if (::write(fds_[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      throw std::runtime_error("write");
    ::close(fds_[1]);
  }
  ~BlockPipe() { ::close(fds_[0]); }
  std::pair<int, int> asBlock() const { return {fds_[0], 100}; }

 private:
  int fds_[2] = {-1, -1};
};

// Whether the bytes hold a colour or attribute setting: ESC [, digits and ";", then "m".
bool setsColours(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end != std::string::npos && bytes[end] == 'm') return true;
  }
  return false;
}

TEST(ScreenAtStart, AFreshStartAsksNothingAndBlanksTheWholeNoticeRow) {
  TemporaryFolder folder("mibo-start");
  TerminalOptions options;
  options.workingDirectory = folder.path;
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  EXPECT_EQ(run.output().find(cursorQuery), std::string::npos);
  EXPECT_TRUE(setsColours(run.output()));  // its own colours, 15 on 9
  EXPECT_EQ(run.rowTrimmed(25), runTimeNotice);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(run.background(25, column), 9) << "column " << column;
  }
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(ScreenAtStart, AHandBackWithoutAConsoleLineKeepsTheTerminalsColours) {
  TemporaryFolder folder("mibo-start");
  HandOffBlock block;
  block.outputName = "NUL";  // a device: nothing to show, no plot: review shows nothing
  BlockPipe pipe(encodeBlock(block, std::nullopt));
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.inheritedFds = {pipe.asBlock()};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.settle(50ms);
  // The cursor is asked for; no colour and no attribute reset is sent, so that writing and
  // clearing take the colours the terminal has.
  EXPECT_NE(run.output().find(cursorQuery), std::string::npos);
  EXPECT_FALSE(setsColours(run.output())) << run.output();
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(ScreenAtStart, AConsoleLineOnRowTwentyFiveIsTakenAsRowTwentyFour) {
  TemporaryFolder folder("mibo-start");
  HandOffBlock block;
  block.outputName = "LPT1:";
  block.dataName = std::string(plotMarker);
  BlockPipe pipe(encodeBlock(block, ConsoleLine{7, 0, 0, 25, 1}));
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.inheritedFds = {pipe.asBlock()};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText("Plot the means: Y// ")) << run.screenText();
  // The empty line before the question scrolls rows 1-24; row 25 is not written on.
  EXPECT_EQ(run.rowTrimmed(24), "Plot the means: Y//");
  EXPECT_EQ(run.rowTrimmed(25), "");
  run.type("N\r");
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(ScreenAtHandOff, TheWholeWindowScrollsForTheProgramStarted) {
  TemporaryFolder folder("mibo-handoff");
  TerminalHarness run(loggingStandinOptions(folder.path, folder.path / "standin.log"));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  const std::size_t before = run.output().size();
  run.type("5\r");
  ASSERT_EQ(run.waitForExit(), 0) << run.screenText();
  const std::string atHandOff = run.output().substr(before);
  // The stand-in's first bytes clear its screen; the region was reset before them.
  const std::size_t standin = atHandOff.find("\x1b[0m\x1b[H\x1b[2J");
  ASSERT_NE(standin, std::string::npos);
  const std::size_t reset = atHandOff.rfind(wholeRegionKeepingCursor, standin);
  ASSERT_NE(reset, std::string::npos) << "no reset before the hand-off";
  EXPECT_EQ(atHandOff.substr(reset, standin - reset).find("\x1b[1;24r"), std::string::npos);
}

TEST(KeysAtHandOff, KeysTypedAheadReachTheShellAfterTheHandBack) {
  TemporaryFolder folder("mibo-handoff");
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.environment = {{"MIBO_STANDIN_NOWAIT", "1"}};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  // In one burst: choice 5 hands off to MISCSTAT.EXE, which hands back at once; the Q
  // typed meanwhile ends the shell that it started.
  run.type("5\rq\r");
  EXPECT_EQ(run.waitForExit(), 0) << run.screenText();
}

// Keys typed ahead through the pages of a help file: each page is drawn, but the screen
// need only go out where the shell waits for the user, and no key is read past those that
// the shell takes before a hand-off.
TEST(KeysAtHandOff, KeysTypedAheadThroughPagesStopAtTheHandOff) {
  TemporaryFolder folder("mibo-handoff");
  constexpr int pages = 40;
  std::string help;
  for (int page = 1; page <= pages; ++page) {
    for (int line = 1; line <= 22; ++line)
      help += "page " + std::to_string(page) + " line " + std::to_string(line) + "\r\n";
    help += "%%%%%\r\n";
  }
  folder.write("AOVHELP.HLP", help);
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.environment = {{"MIBO_STANDIN_NOWAIT", "1"}};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  // A key for every page mark but the last: the last page shows whole with its prompt.
  run.type("H\r1\r" + std::string(pages - 1, 'x'));
  ASSERT_TRUE(run.waitForText("page 40 line 22")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press '^' (shift 6)")) << run.screenText();
  EXPECT_NE(run.screenText().find("page 40 line 1\n"), std::string::npos) << run.screenText();
  // In one burst: the last page's key, choice 5 (MISCSTAT.EXE hands back at once), and the
  // Q that the shell started again must still find.
  run.type("x5\rq\r");
  EXPECT_EQ(run.waitForExit(), 0) << run.screenText();
}

}  // namespace
}  // namespace mibo::test
