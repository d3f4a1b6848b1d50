// mibo on a real pseudo-terminal: what it shows, and that the terminal is given back as it
// was found, however the shell ends.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "handoff/BlockFormat.h"
#include "shell/CommandLine.h"
#include "shell/StartScreen.h"
#include "terminal/AnsiWriter.h"
#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

// POSIX leaves it to the program to declare this. The tests that spawn mibo without the harness
// pass it on, so that mibo gets the environment of the test itself.
extern char** environ;

namespace mibo::test {
namespace {

constexpr std::string_view menuLastLine = "   Q.  Exit Mibo";
// The blank at the end is part of the prompt: a reply starts right after it, so the prompt with
// "Q" added finds a Q that was typed.
constexpr std::string_view choicePrompt = "     Choice: 1// ";

// The default is the smallest size used here that has a row 25 for the notice. Tests of other
// window sizes pass their own.
TerminalOptions shellIn(const TemporaryFolder& folder, int rows = 25, int columns = 80) {
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.rows = rows;
  options.columns = columns;
  return options;
}

// Compares field by field and goes on after a difference, so one run shows each part of the mode
// that was not restored. The line speeds are left out.
void expectSameMode(const termios& now, const termios& before) {
  EXPECT_EQ(now.c_iflag, before.c_iflag);
  EXPECT_EQ(now.c_oflag, before.c_oflag);
  EXPECT_EQ(now.c_cflag, before.c_cflag);
  EXPECT_EQ(now.c_lflag, before.c_lflag);
  EXPECT_EQ(std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc), 0);
}

TEST(MiboOnTerminal, ShowsTheMainMenuAndGivesTheTerminalBackAfterQ) {
  TemporaryFolder folder;
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(menuLastLine)) << run.screenText();
  ASSERT_TRUE(run.waitForText(choicePrompt));
  EXPECT_EQ(run.rowTrimmed(25), runTimeNotice);
  // ICANON off means keys arrive without waiting for Enter, ECHO off that the terminal does not
  // show them itself.
  EXPECT_EQ(run.mode().c_lflag & (ICANON | ECHO), 0u) << "raw while the shell runs";

  run.type("Q\r");
  // Wait for the end before looking at the mode, the cursor and the notice row, since the shell
  // puts them back on its way out.
  EXPECT_EQ(run.waitForExit(), 0);
  expectSameMode(run.mode(), run.initialMode());
  EXPECT_TRUE(run.cursorVisible());
  // Nothing in the shell's colours stays behind on the notice line.
  EXPECT_EQ(run.rowTrimmed(25), "");
  // A row of coloured blanks reads as empty text, so the background is checked cell by cell.
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(run.background(25, column), 0) << "column " << column;
  }
}

TEST(MiboOnTerminal, LeavesRowTwentyFiveOutOnTwentyFourRows) {
  TemporaryFolder folder;
  TerminalHarness run(shellIn(folder, 24, 80));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  // The prompt is waited for first, because a notice is also missing from a screen on which
  // nothing has been drawn yet.
  EXPECT_EQ(run.screenText().find(runTimeNotice), std::string::npos);
  EXPECT_TRUE(run.waitForText(menuLastLine));
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(MiboOnTerminal, ArrowsFunctionKeysAndALoneEscapeAreOneKeyEach) {
  // Each is one key without a character, which line input ignores: were a sequence taken
  // apart, its "[A" or "OP" would land in the reply and Q would not end the shell.
  TemporaryFolder folder;
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  // Sent in one burst, so the shell has to find where each sequence ends. The last one is five
  // bytes long and ends at its tilde, unlike the three-byte forms.
  run.type(std::string(upKey) + std::string(leftKey) + std::string(f1Key) + "\x1b[15~");
  // Escape also begins the sequences above. Without the pause after it, the Q could be taken as
  // the rest of a sequence and not as a reply.
  run.type(escapeKey);
  run.settle(150ms);  // longer than the wait that makes Escape a key of its own
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0) << run.screenText();
}

TEST(MiboOnTerminal, HandsTheTerminalOverInItsOwnModeAndTakesItBackAfter) {
  TemporaryFolder folder;
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("5\r");  // straight to a package program, which waits for a line in normal mode
  ASSERT_TRUE(run.waitForText("Press Enter to return to Mibo")) << run.screenText();
  // The shell has to restore the mode before the package program starts: a program that waits for
  // a line needs the terminal to collect and echo it.
  expectSameMode(run.mode(), run.initialMode());

  run.type("\r");
  ASSERT_TRUE(run.waitForText(menuLastLine)) << run.screenText();
  ASSERT_TRUE(run.waitForText(choicePrompt));
  EXPECT_EQ(run.mode().c_lflag & (ICANON | ECHO), 0u) << "raw again in the new shell";
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  // The second shell must give back the mode of the very start. Had it found the terminal still
  // raw when it took over, it would leave it raw here.
  expectSameMode(run.mode(), run.initialMode());
}

TEST(MiboOnTerminal, KeysTypedBeforeTheScreenAppearsAreKept) {
  // The keys come before the shell has drawn anything.
  TemporaryFolder folder;
  TerminalHarness run(shellIn(folder));
  // There is deliberately no wait before this. A change to raw mode that throws away unread input,
  // as TCSAFLUSH does, would lose these keys and the shell would wait on at its menu.
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0) << run.screenText();
}

TEST(MiboOnTerminal, WaitsForALargerWindowKeepingTheKeysTyped) {
  TemporaryFolder folder;
  // Too small both ways, with 20 rows and 70 columns.
  TerminalHarness run(shellIn(folder, 20, 70));
  ASSERT_TRUE(run.waitForText(windowTooSmallText)) << run.screenText();
  // Without the return, so that the Q has to be held until there is a prompt to show it at.
  run.type("Q");
  run.settle(100ms);
  EXPECT_TRUE(run.running());
  EXPECT_EQ(run.screenText().find("Exit Mibo"), std::string::npos);

  run.resize(25, 80);
  // The Q must appear as the start of a reply once the window is large enough. The return sent
  // below then completes it and ends the shell.
  ASSERT_TRUE(run.waitForText(std::string(choicePrompt) + "Q")) << run.screenText();
  EXPECT_TRUE(run.waitForText(menuLastLine));
  EXPECT_EQ(run.rowTrimmed(25), runTimeNotice);
  run.type("\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

// A pipe holding `text`, its reading end handed to the shell as the block's descriptor.
class BlockPipe {
 public:
  // The text is written before there is a reader, so it must fit in the pipe's buffer or the write
  // would block. Closing the writing end afterwards lets the reader find the end of the block.
  explicit BlockPipe(std::string_view text) {
    if (::pipe(fds_) != 0) throw std::runtime_error("pipe");
    if (::write(fds_[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      throw std::runtime_error("write");
    ::close(fds_[1]);
  }
  // Closes the test's copy of the reading end. Declare the pipe before the harness, as the tests
  // do, so that it is still open when the shell is started.
  ~BlockPipe() { ::close(fds_[0]); }
  std::pair<int, int> asBlock() const { return {fds_[0], 100}; }

 private:
  int fds_[2] = {-1, -1};
};

TEST(MiboOnTerminal, GoesOnInTheColoursAndAtTheCursorThatTheBlockTells) {
  TemporaryFolder folder;
  HandOffBlock block;
  block.outputName = "LPT1:";
  // The marker stands where a data file's name would, and brings up the offer to plot the means.
  block.dataName = std::string(plotMarker);
  // The 14 and the 1 come back below as the colours of the text and its background. The 10 leads
  // to row 11, because the offer begins on a new line.
  BlockPipe pipe(encodeBlock(block, ConsoleLine{14, 1, 0, 10, 5}));
  TerminalOptions options = shellIn(folder);
  options.inheritedFds = {pipe.asBlock()};
  TerminalHarness run(options);
  // Output to a device is not shown; the plot offer comes after a line end.
  ASSERT_TRUE(run.waitForText("Plot the means: Y// ")) << run.screenText();
  EXPECT_EQ(run.rowTrimmed(11), "Plot the means: Y//");
  EXPECT_EQ(run.foreground(11, 1), 14);
  EXPECT_EQ(run.background(11, 1), 1);
  run.type("N\r");
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(MiboOnTerminal, SaysSoWhenTheBlockIsNotValidAndStartsAfresh) {
  TemporaryFolder folder;
  BlockPipe pipe("not a block at all\n");
  TerminalOptions options = shellIn(folder);
  options.inheritedFds = {pipe.asBlock()};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitForText(
      "The hand-off block is not valid: starting afresh. Press any key to continue"))
      << run.screenText();
  run.type(" ");
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  // The notice shows that the whole start screen was drawn again, and not just a prompt below the
  // message.
  EXPECT_EQ(run.rowTrimmed(25), runTimeNotice);
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

// The parameter is the number of the signal sent to the running shell.
class EndedBySignal : public testing::TestWithParam<int> {};

TEST_P(EndedBySignal, GivesTheTerminalBack) {
  // SIGSEGV and SIGABRT would otherwise leave core files behind. The shell inherits the limit, so
  // it is set before the harness starts; it then holds for the rest of the test process as well.
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
  TemporaryFolder folder;
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.kill(GetParam());
  // The usual convention for an end by signal: SIGTERM is 15, so the status is 143.
  EXPECT_EQ(run.waitForExit(), 128 + GetParam());
  // The system does not reset a terminal's mode when a process dies, so the shell has to do it
  // while it is being ended.
  expectSameMode(run.mode(), run.initialMode());
  EXPECT_TRUE(run.cursorVisible());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal,
                         testing::Values(SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGABRT),
                         [](const auto& caseInfo) {
                           // Gives names such as TERM for SIGTERM, which say more in a failure
                           // than an index. GoogleTest allows just letters, digits and underscores
                           // in them.
                           return std::string(sigabbrev_np(caseInfo.param));
                         });

TEST(MiboOnTerminal, EndsWhenTheTerminalHangsUp) {
  TemporaryFolder folder;
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt));
  run.hangUp();
  const int status = run.waitForExit();
  // A hang-up reaches the shell both as SIGHUP and as a terminal that can no longer be read. Which
  // it meets first is not fixed, so either status will do.
  EXPECT_TRUE(status == 1 || status == 128 + SIGHUP) << status;
}

TEST(MiboWithoutTerminal, SaysSoAndExitsWithStatusTwo) {
  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input becomes /dev/null, which opens well but is no terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  std::string program = MIBO_BIN_DIR "/mibo";
  char* argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);

  std::string said;
  char buffer[256];
  // Reads to the end of the pipe, which comes once no process holds the writing end. That is why
  // the test closed its own copy first; with it open this loop would wait forever.
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(errors[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(said, "mibo: standard input is not a terminal\n" + std::string(usageText));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST(MiboCommandLine, HelpVersionAndRefusalsOnATerminal) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    // Names to take out of the environment. A TERM that is not set is a case of its own, with
    // other words in the message than one set to "dumb".
    std::vector<std::string> unset;
    int status;
    std::string shownFirst;  // the first row the terminal shows
  };
  const std::vector<Case> cases = {
      {{"--help"}, {}, {}, 0, "Usage: mibo [--help | --version]"},
      {{"--version"}, {}, {}, 0, "mibo " MIBO_VERSION},
      {{"--bogus"}, {}, {}, 2, "mibo: unknown argument: --bogus"},
      {{},
       {{"TERM", "dumb"}},
       {},
       2,
       "mibo: the terminal cannot address the cursor (TERM is \"dumb\")"},
      {{}, {}, {"TERM"}, 2, "mibo: the terminal cannot address the cursor (TERM is not set)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shownFirst);
    TemporaryFolder folder;
    TerminalOptions options = shellIn(folder);
    options.arguments = c.arguments;
    options.environment = c.environment;
    options.unset = c.unset;
    TerminalHarness run(options);
    EXPECT_EQ(run.waitForExit(), c.status);
    EXPECT_EQ(run.rowTrimmed(1), c.shownFirst);
    // A refusal is followed by the usage line; the answers to --help and --version, with status 0,
    // are not checked for a second row.
    if (c.status == 2) {
      EXPECT_EQ(run.rowTrimmed(2), "Usage: mibo [--help | --version]");
    }
    // Nothing of the screen was drawn: the terminal was never taken.
    EXPECT_EQ(run.output().find("\x1b["), std::string::npos);
    expectSameMode(run.mode(), run.initialMode());
  }
}

TEST(MiboCommandLine, RefusesAStandardOutputThatIsNotATerminal) {
  // The terminal is made by hand because standard input must be one while standard output is not.
  // O_NOCTTY keeps it from becoming the test's own controlling terminal.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // The other side can be opened only after grantpt and unlockpt.
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, ::ptsname(master), O_RDWR | O_NOCTTY, 0);
  // Output and errors go into the same pipe, so the comparison below also fails if anything was
  // drawn on standard output before the refusal.
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_adddup2(&actions, output[1], 2);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  std::string program = MIBO_BIN_DIR "/mibo";
  char* argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(n));
  ::close(output[0]);
  ::close(master);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_EQ(said, "mibo: standard output is not a terminal\n" + std::string(usageText));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace mibo::test
