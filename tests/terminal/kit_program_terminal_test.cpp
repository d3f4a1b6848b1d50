// A program made of the package programs' frame alone, on real execs: started by hand, and
// in place of MISCSTAT.EXE from the real menu, where it takes the shell's screen as it is,
// reports an error in a data file, is abandoned with Ctrl+C, or hands back for review.

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "handoff/BlockFormat.h"
#include "handoff/HandOffBlock.h"
#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

extern char** environ;

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

// Has no blank at its end, because rowShowing compares it with a trimmed row.
constexpr std::string_view mainPrompt = "     Choice: 1//";
constexpr std::string_view title = "     Frame test: the sum of the first column";
constexpr std::string_view notice =
    "Mibo menu shell.  Type a choice and press ENTER; H gives help, Q ends Mibo.";
// Where a started program looks for its block. The tests put a memory file there, either with a
// spawn action or through inheritedFds.
constexpr int blockDescriptor = 100;
constexpr std::string_view abandoned = "Analysis abandoned at the user's request.\r\n";

// The whole trimmed row must equal `text`, leading blanks included. Rows count from 1, so 0 can
// stand for "not shown".
int rowShowing(const TerminalHarness& run, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (run.rowTrimmed(row) == text) return row;
  }
  return 0;
}

// A workspace with mibo and the frame's program as MISCSTAT.EXE beside it, and a data file.
class KitFolder : public TemporaryFolder {
 public:
  // Without the shell the folder has no mibo, and a test can leave it so or put a file of its own
  // in that place.
  explicit KitFolder(std::string_view data, bool withShell = true) : TemporaryFolder("mibo-kit") {
    if (withShell) fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    // Copied under the name that menu choice 5 looks for, so the real shell starts the test's
    // program.
    fs::copy_file(MIBO_BIN_DIR "/mibo_kit_program", path / "MISCSTAT.EXE");
    write("DATA.TXT", data);
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    return options;
  }
};

// After a reply to the main menu the shell's cursor is on row 23, column 1.
constexpr int rowAfterMenuReply = 23;

// From the main menu to the program, answering its output question.
void startFromMenu(TerminalHarness& run, std::string_view output) {
  // An ASSERT would leave only this function and not the test, so failures are just recorded here
  // and the caller's next ASSERT ends the test.
  EXPECT_TRUE(run.waitUntil([&] { return rowShowing(run, mainPrompt) != 0; })) << run.screenText();
  run.type("5\r");
  EXPECT_TRUE(run.waitForText(title)) << run.screenText();
  EXPECT_TRUE(run.waitForText("Output file/device:")) << run.screenText();
  run.type(output);
  run.type(enterKey);
}

TEST(KitProgram, StartedByHandItSaysSoWithStatusTwo) {
  TerminalHarness run(programOn(MIBO_BIN_DIR "/mibo_kit_program"));
  EXPECT_EQ(run.waitForExit(), 2);
  // The terminal turns the line feed into a carriage return and line feed; the message read from
  // the pipe further down ends in a plain line feed.
  EXPECT_EQ(run.output(),
            "mibo_kit_program is a Mibo package program: start it from the Mibo menu.\r\n");

  // Handed a block but no terminal: one line, status 2, nothing written to the screen.
  const int block = ::memfd_create("block", MFD_CLOEXEC);
  const std::string text = encodeBlock({"5", "", "", "", "T"}, std::nullopt);
  // Writing leaves the file offset at the end, and the child's duplicate shares that offset, so
  // the file must be rewound before the program starts.
  ASSERT_EQ(::write(block, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::lseek(block, 0, SEEK_SET);
  int errors[2];
  ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Duplicates do not carry the close-on-exec flag of their originals: 1, 2 and 100 stay open in
  // the program, while the pipe and memory file descriptors made above close.
  posix_spawn_file_actions_adddup2(&actions, errors[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  posix_spawn_file_actions_adddup2(&actions, block, blockDescriptor);
  // The program is called by a name other than its file's, and the message expected below begins
  // with this one.
  std::string name = "MISCSTAT.EXE";
  char* argv[] = {name.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, MIBO_BIN_DIR "/mibo_kit_program", &actions, nullptr, argv, environ),
            0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(errors[1]);
  ::close(block);
  std::string said;
  char chunk[256];
  // The end of the file comes only when no write end is left, which is why the parent closed its
  // own first. Reading before waiting also keeps a full pipe from blocking the child. The bytes
  // have no terminator, so the count goes with them.
  for (ssize_t got; (got = ::read(errors[0], chunk, sizeof chunk)) > 0;) said.append(chunk, got);
  ::close(errors[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
  EXPECT_EQ(said, "MISCSTAT.EXE: standard input is not a terminal.\n");
}

TEST(KitProgram, FromTheMenuInTheShellsColoursThenHandsBackAndTheShellReviewsTheOutput) {
  // The first line is a heading, skipped by the reply "1" below. The first columns of the rest are
  // 1.5, 2 and 2.5, ended by a blank, the line's end or a comma: three rows with the sum 6.
  KitFolder folder("title line\r\n1.5 x\r\n2\r\n2.5,3\r\n");
  TerminalHarness run(folder.options());
  startFromMenu(run, "sums.out");
  // The program's first line where the shell's cursor was, in the shell's colours; the
  // shell's menu still above it.
  EXPECT_EQ(rowShowing(run, title), rowAfterMenuReply);
  // Column 6 is the title's first letter, after its five blanks.
  EXPECT_EQ(run.foreground(rowAfterMenuReply, 6), 15);
  EXPECT_EQ(run.background(rowAfterMenuReply, 6), 9);
  EXPECT_NE(rowShowing(run, "   5.  Miscellaneous Statistics"), 0) << run.screenText();
  ASSERT_TRUE(run.waitForText("Data file: DATA.TXT//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Lines to skip: 0//")) << run.screenText();
  run.type("1\r");

  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  // Enter alone takes the answer offered in the prompt, here Y, so the file's text comes up on the
  // screen.
  run.type(enterKey);
  EXPECT_TRUE(run.waitForText("Rows: 3   Sum: 6.000000")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitUntil([&] { return rowShowing(run, mainPrompt) != 0; }));
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(folder.read("sums.out"),
            "Sum of the first column\r\nData file: DATA.TXT\r\nRows: 3   Sum: 6.000000\r\n");
}

TEST(KitProgram, AnErrorInTheDataIsToldOnTheScreenAndAtTheEndOfTheOutputToReview) {
  KitFolder folder("1\r\n2 3\r\n  x1 4\r\n5\r\n");
  TerminalHarness run(folder.options());
  startFromMenu(run, "sums.out");
  ASSERT_TRUE(run.waitForText("Data file: DATA.TXT//")) << run.screenText();
  // Two replies at once: the offered file name, then no lines to skip.
  run.type("\r\r");
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  const int at = rowShowing(run, "     Error in DATA.TXT, line 3, column 3:");
  ASSERT_NE(at, 0) << run.screenText();
  EXPECT_EQ(run.rowTrimmed(at + 1), "     \"x1\" is not a number.");
  run.type("k");
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  // The error follows the lines already written, after an empty one. No "Rows" line appears,
  // because the sum was never finished.
  EXPECT_EQ(folder.read("sums.out"),
            "Sum of the first column\r\nData file: DATA.TXT\r\n\r\n"
            "     Error in DATA.TXT, line 3, column 3:\r\n     \"x1\" is not a number.\r\n");
  run.type("n\r");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitUntil([&] { return rowShowing(run, mainPrompt) != 0; }));
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(KitProgram, CtrlCAtAPromptAbandonsAndTheShellStartsAfreshAtItsMenu) {
  KitFolder folder("1\r\n");
  TerminalHarness run(folder.options());
  startFromMenu(run, "sums.out");
  ASSERT_TRUE(run.waitForText("Data file: DATA.TXT//")) << run.screenText();
  // Ctrl+C arrives in the middle of a reply, with two letters already typed.
  run.type("DA\x03");
  // The notice on row 25 belongs to a shell that starts afresh; one that returned for review would
  // ask about the output instead.
  ASSERT_TRUE(run.waitUntil([&] { return run.rowTrimmed(25) == notice; })) << run.screenText();
  ASSERT_TRUE(run.waitUntil([&] { return rowShowing(run, mainPrompt) != 0; })) << run.screenText();
  EXPECT_EQ(run.screenText().find("Display the output?"), std::string::npos);
  // The file holds this line alone: not even the heading of the output comes before it.
  EXPECT_EQ(folder.read("sums.out"), abandoned);
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(KitProgram, WithoutMiboToHandBackToItSaysSoAndGivesTheTerminalBack) {
  struct Case {
    const char* name;
    std::optional<ConsoleLine> console;
    int row, foreground, background;
  };
  // In the first case the block's console line gives colour 15 on 9 and row 5, and the title must
  // appear just so. In the second there is none, and the title comes at row 1 in 7 on 0.
  const Case cases[] = {
      {"the block's colours and cursor", ConsoleLine{15, 9, 11, 5, 1}, 5, 15, 9},
      // Without a console line the terminal is asked where its cursor is.
      {"the terminal's cursor", std::nullopt, 1, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitFolder folder("1\r\n", false);
    const int block = ::memfd_create("block", MFD_CLOEXEC);
    const std::string text = encodeBlock({"5", "", "", "", "T"}, c.console);
    ASSERT_EQ(::write(block, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::lseek(block, 0, SEEK_SET);
    TerminalOptions options = programOn((folder.path / "MISCSTAT.EXE").string());
    options.workingDirectory = folder.path;
    // The first entry does not exist and the others are relative to the working directory. A mibo
    // does lie in "bin" there, so the "not found" message shows that relative entries are passed
    // over.
    options.environment = {{"PATH", (folder.path / "nothing").string() + ":bin:."}};
    options.inheritedFds = {{block, blockDescriptor}};
    fs::create_directory(folder.path / "bin");
    fs::copy_file(MIBO_BIN_DIR "/mibo", folder.path / "bin/mibo");  // relative: not looked at
    TerminalHarness run(options);
    ::close(block);

    ASSERT_TRUE(run.waitForText("Output file/device:")) << run.screenText();
    EXPECT_EQ(rowShowing(run, title), c.row);
    EXPECT_EQ(run.foreground(c.row, 6), c.foreground);
    EXPECT_EQ(run.background(c.row, 6), c.background);
    // ESC [6n asks a terminal for its cursor position. Comparing the two truth values checks both
    // ways: asked without a console line, not asked with one.
    EXPECT_EQ(run.output().find("\x1b[6n") != std::string::npos, !c.console.has_value());
    // The first Enter ends the output name, the next two accept the data file and the lines to
    // skip; the program then runs through to its hand-back.
    run.type("NUL\r\r\r");
    EXPECT_EQ(run.waitForExit(), 1);
    EXPECT_NE(run.screenText().find("Mibo could not be started again: mibo was not found"),
              std::string::npos)
        << run.screenText();
    // Line editing and echo must be as they were before the program started.
    EXPECT_EQ(run.mode().c_lflag & (ICANON | ECHO), run.initialMode().c_lflag & (ICANON | ECHO));
  }
}

// A mibo beside the program that the system cannot start (a file that is no program): the
// hand-back fails with the reason, the terminal is given back, and the status says so.
TEST(KitProgram, AMiboThatCannotBeStartedIsToldWithTheReason) {
  KitFolder folder("1\r\n", false);
  folder.write("mibo", "this is no program\n");
  // With execute permission the system gets as far as reading the file, so the failure is its
  // format and not a missing right.
  fs::permissions(folder.path / "mibo", fs::perms::owner_all);
  const int block = ::memfd_create("block", MFD_CLOEXEC);
  const std::string text = encodeBlock({"5", "", "", "", "T"}, ConsoleLine{15, 9, 11, 5, 1});
  ASSERT_EQ(::write(block, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::lseek(block, 0, SEEK_SET);
  TerminalOptions options = programOn((folder.path / "MISCSTAT.EXE").string());
  options.workingDirectory = folder.path;
  options.environment = {{"PATH", "/nothing"}};
  options.inheritedFds = {{block, blockDescriptor}};
  TerminalHarness run(options);
  ::close(block);
  ASSERT_TRUE(run.waitForText("Output file/device:")) << run.screenText();
  run.type("NUL\r\r\r");
  EXPECT_EQ(run.waitForExit(), 1);
  const std::string told = "Mibo could not be started again: " + (folder.path / "mibo").string() +
                           " cannot be started: Exec format error.";
  // The message runs on over the end of its row.
  std::string joined;
  // Untrimmed rows are joined, so a blank at the edge of a row is kept and the wrapped message can
  // be found in one piece.
  for (int row = 1; row <= 25; ++row) joined += run.row(row);
  EXPECT_NE(joined.find(told), std::string::npos) << run.screenText();
  EXPECT_EQ(run.mode().c_lflag & (ICANON | ECHO), run.initialMode().c_lflag & (ICANON | ECHO));
}

}  // namespace
}  // namespace mibo::test
