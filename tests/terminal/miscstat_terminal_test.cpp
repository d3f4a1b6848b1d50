// MISCSTAT.EXE on real execs from the real menu: choice 5 goes through its menu and
// questions, writes the output, hands back, and the shell's review displays it; a fault in
// the data is told on its screen and at the end of the output; its choice 6 goes back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"
#include "terminal/InputFiles.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

// Without the blank at the end, because it is compared with rows whose trailing blanks have been
// cut.
constexpr std::string_view mainPrompt = "     Choice: 1//";
constexpr std::string_view banner = "***** Mibo  -  Miscellaneous Statistics  ******************";

// A row must equal the text in full, leading blanks included, whereas waitForText also finds it
// inside a longer row. Rows count from 1.
bool showing(const TerminalHarness& run, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (run.rowTrimmed(row) == text) return true;
  }
  return false;
}

// A workspace with mibo, the real MISCSTAT.EXE beside it and the demo's data file.
class MiscstatFolder : public TemporaryFolder {
 public:
  MiscstatFolder() : TemporaryFolder("mibo-miscstat") {
    // copy_file takes the permissions along, so the copied programs can still be executed.
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    fs::copy_file(MIBO_PACKAGE_BIN_DIR "/MISCSTAT.EXE", path / "MISCSTAT.EXE");
    fs::copy_file(fs::path(MIBO_SOURCE_DIR) / "demo/SCORES.DAT", path / "SCORES.DAT");
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    // A fixed PATH keeps the tester's own search path, and programs of the same name on it, out of
    // the run.
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    return options;
  }
};

// Waits for `prompt` and answers it.
void answer(TerminalHarness& run, std::string_view prompt, std::string_view reply) {
  // A failed ASSERT leaves just this function, and the test goes on with its next step. Helpers
  // called within ASSERT_NO_FATAL_FAILURE stop the test as well.
  ASSERT_TRUE(run.waitForText(prompt)) << prompt << "\n" << run.screenText();
  // An empty reply sends Enter alone, which takes the value offered before the "//" or ends a list
  // of entries.
  run.type(reply);
  run.type(enterKey);
}

// From the shell's menu into MISCSTAT's, with `choice` there.
void startMiscstat(TerminalHarness& run, std::string_view choice) {
  ASSERT_TRUE(run.waitUntil([&] { return showing(run, mainPrompt); })) << run.screenText();
  run.type("5\r");
  // Both menus use the same prompt. Without this wait, the answer below could find the shell's
  // prompt and send the choice before MISCSTAT is there to read it.
  ASSERT_TRUE(run.waitForText("   6.  Return to the Mibo menu")) << run.screenText();
  EXPECT_TRUE(showing(run, "   1.  Descriptive Statistics")) << run.screenText();
  answer(run, "     Choice: 1//", choice);
}

// The shell's own menu (its prompt reads as the program's).
void backToTheMenuAndOut(TerminalHarness& run) {
  // The prompt alone could be MISCSTAT's, so the first line of the shell's own menu must be on the
  // screen too.
  ASSERT_TRUE(run.waitUntil([&] {
    return showing(run, mainPrompt) &&
           showing(run, "   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis");
  })) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(MiscstatTerminal, DescriptivesOfTheDemoAreWrittenHandedBackAndReviewed) {
  MiscstatFolder folder;
  // Made before the run starts, so that changed() at the end can compare the data file with its
  // state at this point.
  const InputFiles inputs(folder.path, {"SCORES.DAT"});
  TerminalHarness run(folder.options());
  ASSERT_NO_FATAL_FAILURE(startMiscstat(run, "1"));
  answer(run, "Name of data file:", "SCORES.DAT");
  answer(run, "Lines to skip: 0//", "2");
  answer(run, "Values per row: 4//", "");  // the first row's count offered
  answer(run, "Columns (such as 2 4-6): all//", "2-4");
  answer(run, "Valid range (column lowest highest): none//", "2 0 100");
  // Commas separate the three numbers as well as blanks do. The question comes back after each
  // range until an empty reply ends it.
  answer(run, "Valid range (column lowest highest): none//", "3, 0, 100");
  answer(run, "Valid range (column lowest highest): none//", "4 1 5");
  answer(run, "Valid range (column lowest highest): none//", "");
  answer(run, "Output file/device:", "SCORES.OUT");

  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText(banner)) << run.screenText();
  EXPECT_TRUE(run.waitForText("Data File: SCORES.DAT")) << run.screenText();
  EXPECT_TRUE(run.waitForText("Descriptive Statistics")) << run.screenText();
  // More than a screenful: the pause, then the rest.
  ASSERT_TRUE(run.waitForText("Press '^' (Shift 6) to stop")) << run.screenText();
  // Any key but the one named goes on to the rest of the output.
  run.type(" ");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type(enterKey);
  ASSERT_NO_FATAL_FAILURE(backToTheMenuAndOut(run));

  const std::string output = folder.read("SCORES.OUT");
  // With a start position of 0, rfind can match just at the very beginning, so 0 means that the
  // file starts with the banner.
  EXPECT_EQ(output.rfind(std::string(banner) + "\r\n\r\n", 0), 0u) << output;
  // Three means for the three columns chosen, 2 to 4. The line ends in the pattern also rule out a
  // fourth value.
  EXPECT_NE(output.find("\r\nMean                        53.30000000      56.93214286      "
                        "3.428571429\r\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\r\nMissing                               3                2"),
            std::string::npos)
      << output;
  // The run only read them.
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

TEST(MiscstatTerminal, AWordInTheDataIsToldOnTheScreenAndAtTheEndOfTheOutput) {
  MiscstatFolder folder;
  folder.write("BAD.DAT", "1 2\r\n3 4\r\n5 x\r\n");
  TerminalHarness run(folder.options());
  ASSERT_NO_FATAL_FAILURE(startMiscstat(run, "2"));
  answer(run, "Name of data file:", "NOFILE.DAT");
  EXPECT_TRUE(run.waitForText("NOFILE.DAT cannot be read: give another name.")) << run.screenText();
  answer(run, "Name of data file:", "BAD.DAT");
  answer(run, "Lines to skip: 0//", "");
  answer(run, "Values per row: 2//", "");
  // Column 3 does not exist in rows of two values. The question is put again, and the empty reply
  // below then takes both columns.
  answer(run, "Columns (such as 2 4-6): all//", "1 3");
  EXPECT_TRUE(run.waitForText("There is no column 3: a row has 2 values.")) << run.screenText();
  answer(run, "Columns (such as 2 4-6): all//", "");
  answer(run, "Valid range (column lowest highest): none//", "");
  answer(run, "Output file/device:", "BAD.OUT");
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  EXPECT_TRUE(showing(run, "     Error in BAD.DAT, line 3, column 3:")) << run.screenText();
  EXPECT_TRUE(showing(run, "     \"x\" is not a number (value 2).")) << run.screenText();
  run.type("k");
  answer(run, "Display the output? Y//", "n");
  answer(run, "Print the output? N//", "");
  ASSERT_NO_FATAL_FAILURE(backToTheMenuAndOut(run));
  const std::string output = folder.read("BAD.OUT");
  EXPECT_EQ(output.rfind(std::string(banner), 0), 0u) << output;
  // The message follows the heading in the output file, where the results would have stood. The
  // part already written is kept.
  EXPECT_NE(output.find("Data File: BAD.DAT\r\n\r\n\r\n\r\n     Error in BAD.DAT, line 3, column 3:"
                        "\r\n     \"x\" is not a number (value 2).\r\n"),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("Correlation Matrix"), std::string::npos);
}

TEST(MiscstatTerminal, TheTwoGroupTestAsksForItsGroupsAndWritesBothForms) {
  MiscstatFolder folder;
  TerminalHarness run(folder.options());
  ASSERT_NO_FATAL_FAILURE(startMiscstat(run, "3"));
  answer(run, "Name of data file:", "SCORES.DAT");
  answer(run, "Lines to skip: 0//", "2");
  answer(run, "Values per row: 4//", "");
  answer(run, "Grouping column:", "1");
  answer(run, "First group's value:", "1");
  // Differs from "1" as text but is the same number, so it must be refused as a second group.
  answer(run, "Second group's value:", "1.0");
  EXPECT_TRUE(run.waitForText("The two groups need two different values.")) << run.screenText();
  answer(run, "Second group's value:", "2");
  answer(run, "Columns to compare (such as 2 4-6): all//", "1 2");
  answer(run, "Valid range (column lowest highest): none//", "2 0 100");
  answer(run, "Valid range (column lowest highest): none//", "");
  // Taking the data file as output would overwrite the input, so the name is refused and asked for
  // again.
  answer(run, "Output file/device:", "SCORES.DAT");
  EXPECT_TRUE(run.waitForText("SCORES.DAT is the data file: give another name."))
      << run.screenText();
  answer(run, "Output file/device:", "TTEST.OUT");
  answer(run, "Display the output? Y//", "n");
  answer(run, "Print the output? N//", "");
  ASSERT_NO_FATAL_FAILURE(backToTheMenuAndOut(run));
  const std::string output = folder.read("TTEST.OUT");
  // The grouping column is not compared with itself.
  EXPECT_EQ(output.find("\r\nColumn 1\r\n"), std::string::npos) << output;
  EXPECT_NE(output.find("\r\nColumn 2\r\n"), std::string::npos) << output;
  // The test with pooled variance has n1 + n2 - 2 degrees of freedom, so 25 means 27 cases. The
  // one with separate variances has a fraction, here about 11.36.
  EXPECT_NE(output.find("\r\ndf                                           25      11.35710324\r\n"),
            std::string::npos)
      << output;
}

TEST(MiscstatTerminal, ChoiceSixGoesBackToTheMenuWithNothingToReview) {
  MiscstatFolder folder;
  TerminalHarness run(folder.options());
  ASSERT_NO_FATAL_FAILURE(startMiscstat(run, "6"));
  ASSERT_NO_FATAL_FAILURE(backToTheMenuAndOut(run));
  // Had the review come up, its question would have kept the menu away and the step before would
  // have failed. This looks at the last screen as well.
  EXPECT_EQ(run.screenText().find("Display the output?"), std::string::npos);
}

}  // namespace
}  // namespace mibo::test
