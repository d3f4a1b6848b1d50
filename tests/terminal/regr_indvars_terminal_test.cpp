// Choices 3, 9 and 8 on the demo workspace with the real programs: the control files' sections
// are read, the analyses computed, and the shell reviews the reports they hand back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/TemporaryFolder.h"
#include "terminal/InputFiles.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view mainPrompt = "     Choice: 1//";
constexpr std::string_view pauseText = "Press '^' (Shift 6) to stop, any other key to continue";

bool showsRow(const TerminalHarness& run, std::string_view text) {
  for (int row = 1; row <= 25; ++row)
    if (run.rowTrimmed(row) == text) return true;
  return false;
}

// The demo workspace with mibo and the real programs beside it.
class DemoFolder : public TemporaryFolder {
 public:
  DemoFolder() : TemporaryFolder("mibo-regr") {
    for (const auto& entry : fs::directory_iterator(fs::path(MIBO_SOURCE_DIR) / "demo"))
      fs::copy_file(entry.path(), path / entry.path().filename());
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    for (const char* program : {"REGR4.EXE", "REGR8.EXE", "INDVARS.EXE"})
      fs::copy_file(fs::path(MIBO_PACKAGE_BIN_DIR) / program, path / program);
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    return options;
  }
};

// From the main menu through the choice to the review of its output: the first screenful is
// shown, '^' stops the display, no printing; back at the menu, then quit.
void runChoice(TerminalHarness& run, std::string_view keys, std::string_view firstScreenText) {
  ASSERT_TRUE(run.waitUntil([&] { return showsRow(run, mainPrompt); })) << run.screenText();
  run.type(keys);
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText(firstScreenText)) << run.screenText();
  ASSERT_TRUE(run.waitForText(pauseText)) << run.screenText();
  run.type("^");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitUntil([&] { return showsRow(run, mainPrompt); })) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(RegressionTerminal, ChoicesThreeAndNineReportEveryStepInTheirPrecision) {
  struct Case {
    const char* keys;
    const char* precision;
    std::size_t digits;  // significant digits of the figures printed
  };
  for (const Case& c : {Case{"3\rREGR.CTL\r", "Single", 7}, Case{"9\rREGR.CTL\r", "Double", 10}}) {
    SCOPED_TRACE(c.keys);
    DemoFolder folder;
    const InputFiles inputs(folder.path, {"REGR.CTL", "REGR.DAT"});
    TerminalHarness run(folder.options());
    runChoice(run, c.keys, "Hierarchical Multiple Regression, " + std::string(c.precision));
    const std::string report = folder.read("REGR.OUT");
    for (const char* text :
         {"Data File: REGR.DAT", "Rows read: 20   used: 19   left out for a missing value: 1",
          "Dependent variable: score", "Step 1", "Entered: age", "Step 2", "Entered: hours, motiv",
          "Summary of the steps"}) {
      EXPECT_NE(report.find(text), std::string::npos) << text << "\n" << report;
    }
    // R squared of step 1, "R squared" and the figure right-aligned after it.
    const std::size_t line = report.find("\r\nR squared ");
    ASSERT_NE(line, std::string::npos) << report;
    const std::size_t end = report.find("\r\n", line + 2);
    const std::size_t blank = report.find_last_of(' ', end);
    const std::string figure = report.substr(blank + 1, end - blank - 1);
    const std::size_t first = figure.find_first_of("123456789");
    ASSERT_NE(first, std::string::npos) << figure;
    std::size_t digits = 0;
    for (std::size_t i = first; i < figure.size(); ++i)
      digits += figure[i] >= '0' && figure[i] <= '9';
    EXPECT_EQ(digits, c.digits) << figure;
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    // The run only read them.
    EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
  }
}

TEST(DummyTerminal, ChoiceEightWritesTheCodedFileAndItsReport) {
  DemoFolder folder;
  const InputFiles inputs(folder.path, {"DUMMY.CTL", "DUMMY.DAT"});
  TerminalHarness run(folder.options());
  runChoice(run, "8\rDUMMY.CTL\r", "***** Mibo  -  Dummy Variables");
  const std::string report = folder.read("DUMMY.OUT");
  for (const char* text : {"Data File: DUMMY.DAT", "group (column 1): DUMMY coding of 3 categories",
                           "     3 group_1  DUMMY code 1 of group"}) {
    EXPECT_NE(report.find(text), std::string::npos) << text << "\n" << report;
  }
  const std::string coded = folder.read("DUMMY.NEW");
  EXPECT_EQ(coded.substr(0, coded.find("\r\n")), "1 45.1 1 0");
  EXPECT_NE(coded.find("\r\n0 44.7 -9 -9\r\n"), std::string::npos) << coded;
  // The run only read them.
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

// An error in a control file: told on the screen with the line of the file it is on (the
// section's lines counted from the top of the file), then at the end of the output to review.
void runToError(TerminalHarness& run, std::string_view keys, std::string_view where,
                std::string_view problem) {
  ASSERT_TRUE(run.waitUntil([&] { return showsRow(run, mainPrompt); })) << run.screenText();
  run.type(keys);
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  EXPECT_TRUE(showsRow(run, "     " + std::string(where))) << run.screenText();
  EXPECT_TRUE(showsRow(run, "     " + std::string(problem))) << run.screenText();
  run.type("k");
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  run.type("n\r");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitUntil([&] { return showsRow(run, mainPrompt); })) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(RegressionTerminal, AProblemInTheSectionIsToldWithItsLineInTheFile) {
  DemoFolder folder;
  std::string control = folder.read("REGR.CTL");
  control.replace(control.find("STEP age"), 8, "STEP agee");
  folder.write("REGR.CTL", control);
  TerminalHarness run(folder.options());
  runToError(run, "9\rREGR.CTL\r", "Error in REGR.CTL, line 9, column 6:",
             "\"agee\" is neither a column number nor a name given in NAMES");
  const std::string report = folder.read("REGR.OUT");
  EXPECT_NE(report.find("Hierarchical entry: age first"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\n\r\n     Error in REGR.CTL, line 9, column 6:\r\n"), std::string::npos)
      << report;
}

// Rows that follow DATA in the control file are read twice from the same place: once for the
// categories, once for the coded file.
TEST(DummyTerminal, RowsInTheControlFileAreCodedToo) {
  DemoFolder folder;
  folder.write("INLINE.CTL",
               "INLINE.OUT\r\nTitle\r\nEND\r\nANALYSIS DUMMY\r\nVARIABLES 2\r\n"
               "CODE 2 EFFECT\r\nWRITE INLINE.NEW\r\nSKIP 1\r\nDATA\r\nnot a row\r\n"
               "1.5 7\r\n2.5 3\r\n3.5 5\r\n4.5 3\r\n");
  TerminalHarness run(folder.options());
  ASSERT_TRUE(run.waitUntil([&] { return showsRow(run, mainPrompt); })) << run.screenText();
  run.type("8\rINLINE.CTL\r");
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  run.type("n\r");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitUntil([&] { return showsRow(run, mainPrompt); })) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(folder.read("INLINE.NEW"), "1.5 7 -1 -1\r\n2.5 3 1 0\r\n3.5 5 0 1\r\n4.5 3 1 0\r\n");
  EXPECT_NE(folder.read("INLINE.OUT").find("Data File: INLINE.CTL"), std::string::npos);
}

TEST(DummyTerminal, WriteNamingTheDataFileByAnotherSpellingIsRefused) {
  DemoFolder folder;
  std::string control = folder.read("DUMMY.CTL");
  control.replace(control.find("WRITE DUMMY.NEW"), 15, "WRITE dummy.dat");
  folder.write("DUMMY.CTL", control);
  const std::string data = folder.read("DUMMY.DAT");
  TerminalHarness run(folder.options());
  runToError(run, "8\rDUMMY.CTL\r", "Error in DUMMY.CTL:",
             "WRITE names the data file that is read (dummy.dat): the new data file must");
  EXPECT_EQ(folder.read("DUMMY.DAT"), data);
  EXPECT_FALSE(folder.exists("dummy.dat"));
}

}  // namespace
}  // namespace mibo::test
