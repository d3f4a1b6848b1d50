// Where the shell looks for the package's programs, and what it tells when one cannot be
// started: the working folder holds the user's files, so PATH entries that name it (empty,
// "." or relative) are never searched.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view choicePrompt = "     Choice: 1// ";

// mibo alone in bin/, the user's files in work/, a logging stand-in among them.
class LookupFolder : public TemporaryFolder {
 public:
  // Nothing but mibo goes into bin/, and no libexec/ is made, so a lookup beside mibo or in
  // ../libexec/mibo finds a program only if the test puts one there.
  LookupFolder() : TemporaryFolder("mibo-lookup") {
    fs::create_directories(path / "bin");
    fs::create_directories(path / "work/sub");
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "bin/mibo");
  }
  // The place is relative to the temporary folder and its parent folder must exist already;
  // copy_file throws if the file is there from an earlier call.
  void plantProgram(const fs::path& where) const {
    fs::copy_file(MIBO_BIN_DIR "/mibo_standin", path / where);
  }
  TerminalOptions options(const std::string& pathVariable) const {
    TerminalOptions options = programOn((path / "bin/mibo").string());
    options.workingDirectory = path / "work";
    options.environment = {{"PATH", pathVariable},
                           {"MIBO_STANDIN_LOG", (path / "log").string()},
                           {"MIBO_STANDIN_NOWAIT", "1"},
                           {"MIBO_STANDIN_NOHANDBACK", "1"}};
    return options;
  }
};

TEST(ProgramLookup, PathEntriesNamingTheWorkingFolderAreNotSearched) {
  // In turn: an empty entry in front, an empty one in the middle, the dot, and a relative folder.
  // Both work/ and work/sub get a program, so a wrongly searched entry would find one.
  for (const char* pathVariable : {":/usr/bin", "/usr/bin::/bin", ".:/usr/bin", "sub:/usr/bin"}) {
    SCOPED_TRACE(pathVariable);
    // A new folder for each PATH keeps a log left by one case from deciding the next.
    LookupFolder folder;
    folder.plantProgram("work/MISCSTAT.EXE");
    folder.plantProgram("work/sub/MISCSTAT.EXE");
    TerminalHarness run(folder.options(pathVariable));
    ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
    run.type("5\r");
    ASSERT_TRUE(run.waitForText(
        "     MISCSTAT.EXE was not found beside mibo, in ../libexec/mibo or on PATH"))
        << run.screenText();
    run.type(" ");
    ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
    run.type("Q\r");
    EXPECT_EQ(run.waitForExit(), 0);
    EXPECT_FALSE(folder.exists("log"));  // the planted program never ran
  }
}

TEST(ProgramLookup, AnAbsolutePathEntryIsSearched) {
  LookupFolder folder;
  fs::create_directories(folder.path / "programs");
  folder.plantProgram("programs/MISCSTAT.EXE");
  // The leading colon puts an empty entry before the absolute one, so skipping an entry must not
  // end the search.
  TerminalHarness run(folder.options(":" + (folder.path / "programs").string()));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("5\r");
  EXPECT_TRUE(run.waitForText("Mibo stand-in: MISCSTAT.EXE")) << run.screenText();
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_TRUE(folder.exists("log"));
}

// The line that tells why comes before the failure's own report.
TEST(ProgramLookup, AProgramThatCannotBeStartedIsToldBeforeTheReport) {
  LookupFolder folder;
  // The name is found beside mibo, so the message differs from the one for a missing program.
  folder.write("bin/MISCSTAT.EXE", "not a program");
  folder.write("work/ANOVA.CTL", "ANOVA.OUT\r\nTitle\r\nEND\r\n12\r\n");
  TerminalHarness run(folder.options("/usr/bin:/bin"));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();

  run.type("5\r");
  ASSERT_TRUE(run.waitForText("     MISCSTAT.EXE is not executable")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press any key to continue"));
  run.type(" ");
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();

  run.type("1\r");
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type("ANOVA.CTL\r");
  // Waiting for the later of the two lines lets one pass over the screen find both.
  ASSERT_TRUE(run.waitForText("Error.  The Control File seems to be incomplete."))
      << run.screenText();
  // Rows count from 1, so 0 means not seen.
  int told = 0;
  int report = 0;
  for (int row = 1; row <= 24; ++row) {
    if (run.rowTrimmed(row) ==
        "     AOVCALC.EXE was not found beside mibo, in ../libexec/mibo or on PATH")
      told = row;
    if (run.rowTrimmed(row) == "Error.  The Control File seems to be incomplete.") report = row;
  }
  EXPECT_GT(told, 0) << run.screenText();
  // One row lies between them: told on row 10 puts the report on row 12.
  EXPECT_EQ(report, told + 2) << run.screenText();
  run.type(" ");
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
