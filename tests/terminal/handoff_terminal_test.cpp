/*
 * Starts mibo in a terminal harness and picks menu choice 5, once with a program that answers and
 * once with none to be found. The main menu's bare prompt tells both tests when to type and when
 * the round trip has ended. One test compares the process id taken before the choice with the one
 * the program logs; the other copies mibo into an otherwise empty folder and follows the message
 * back to the menu.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view mainPrompt = "     Choice: 1//";

class Folder : public TemporaryFolder {
 public:
  Folder() : TemporaryFolder("mibo-handoff") {}
};

// The row that holds the main menu's prompt, with nothing typed behind it.
bool showsMainPrompt(const TerminalHarness& run) {
  for (int row = 1; row <= 25; ++row) {
    // Equality rather than a search: a row reading "Choice: 1// 5" does not count as the prompt.
    if (run.rowTrimmed(row) == mainPrompt) return true;
  }
  return false;
}

TEST(HandOffOnTerminal, ChoiceFiveExecsTheProgramWhichHandsBackToANewMibo) {
  Folder folder;
  TerminalOptions options;
  options.workingDirectory = folder.path;
  options.environment = {{"MIBO_STANDIN_LOG", (folder.path / "log").string()}};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); }));
  // Taken before the choice, as the log is compared with it later.
  const pid_t shell = run.pid();

  run.type("5");
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Mibo stand-in: MISCSTAT.EXE"));
  EXPECT_TRUE(run.waitForText("controlName   \"5\""));
  EXPECT_TRUE(run.waitForText("Open channels: none"));
  ASSERT_TRUE(run.waitForText("Press Enter to return to Mibo"));
  EXPECT_TRUE(run.running());

  run.type(enterKey);
  EXPECT_TRUE(run.waitForText("5.  Miscellaneous Statistics"));
  EXPECT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); }));
  // The program ran in the shell's own process: the shell was replaced, not spawned.
  const std::string log = folder.read("log");
  EXPECT_EQ(log.substr(0, log.find("\tblock=")),
            "program=MISCSTAT.EXE\tpid=" + std::to_string(shell));
  EXPECT_NE(log.find("\tblock=received\tcontrolName=5\t"), std::string::npos);
  // The line break right after the equals sign makes this an empty list: no further descriptor
  // reached the program.
  EXPECT_NE(log.find("\totherDescriptors=\n"), std::string::npos);

  run.type("q");
  run.type(enterKey);
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(HandOffOnTerminal, MissingProgramIsToldAndEndsAtTheMainMenu) {
  Folder folder;
  // The copy has no MISCSTAT.EXE beside it, and PATH below holds only system folders, so the
  // search must fail.
  fs::copy_file(MIBO_BIN_DIR "/mibo", folder.path / "mibo");
  TerminalOptions options = programOn((folder.path / "mibo").string());
  options.workingDirectory = folder.path;
  options.environment = {{"PATH", "/usr/bin:/bin"}};
  TerminalHarness run(options);
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); }));

  run.type("5");
  run.type(enterKey);
  ASSERT_TRUE(
      run.waitForText("     MISCSTAT.EXE was not found beside mibo, in ../libexec/mibo or on PATH"))
      << run.screenText();
  ASSERT_TRUE(run.waitForText("Press any key to continue"));
  run.type(" ");
  // The reply is gone from the prompt row again: the menu was drawn anew.
  EXPECT_TRUE(run.waitUntil([&] {
    return showsMainPrompt(run) && run.screenText().find("Choice: 1// 5") == std::string::npos;
  }));
  EXPECT_TRUE(run.running());
  run.type("q");
  run.type(enterKey);
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
