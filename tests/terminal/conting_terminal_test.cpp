// The crosstabulation from the real menu: choice 4 sets up the output and the data file, the
// real CONTING.EXE asks for the table, counts the rows from where the shell left the data
// file and writes on after the shell's header; the shell then reviews the tables. Bad
// answers are told and asked again; a data file with nothing to count, or with a row that is
// not a row, ends in an error and no table.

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

bool showing(const TerminalHarness& run, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (run.rowTrimmed(row) == text) return true;
  }
  return false;
}

// A workspace with mibo and the real crosstabulation program beside it, and the demo's data.
class ContingFolder : public TemporaryFolder {
 public:
  ContingFolder() : TemporaryFolder("mibo-conting") {
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    fs::copy_file(MIBO_PACKAGE_BIN_DIR "/CONTING.EXE", path / "CONTING.EXE");
    fs::copy_file(fs::path(MIBO_SOURCE_DIR) / "demo/SURVEY.DAT", path / "SURVEY.DAT");
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    return options;
  }
};

// Choice 4 up to the program's first question: output, data file, lines to skip, no titles.
void setUp(TerminalHarness& run, std::string_view data, std::string_view skip) {
  ASSERT_TRUE(run.waitUntil([&] { return showing(run, mainPrompt); })) << run.screenText();
  run.type("4\r");
  ASSERT_TRUE(run.waitForText("Output file/device:")) << run.screenText();
  run.type("TABLE.OUT\r");
  ASSERT_TRUE(run.waitForText("Name of data file:")) << run.screenText();
  run.type(std::string(data) + "\r");
  ASSERT_TRUE(run.waitForText("lines to be skipped: 0//")) << run.screenText();
  run.type(std::string(skip) + "\r");
  ASSERT_TRUE(run.waitForText("Store any title lines in file/device: TABLE.OUT?  N//"))
      << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText("Number of values in each row:")) << run.screenText();
}

void answer(TerminalHarness& run, std::string_view question, std::string_view reply) {
  ASSERT_TRUE(run.waitForText(question)) << question << "\n" << run.screenText();
  run.type(std::string(reply) + "\r");
}

void endAtTheMenu(TerminalHarness& run) {
  ASSERT_TRUE(run.waitUntil([&] { return showing(run, mainPrompt); })) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(ContingTerminal, TheDemosSurveyEndsInARealTableThatTheShellReviews) {
  ContingFolder folder;
  const InputFiles inputs(folder.path, {"SURVEY.DAT"});
  TerminalHarness run(folder.options());
  setUp(run, "SURVEY.DAT", "2");
  run.type("3\r");
  // A row variable beyond the values in each row, and a range upside down, are told and
  // asked again.
  answer(run, "Row variable, column number:", "4");
  ASSERT_TRUE(run.waitForText("Column 4 is beyond the 3 values in each row.")) << run.screenText();
  answer(run, "Row variable, column number:", "1");
  answer(run, "Lowest category:", "3");
  answer(run, "Highest category:", "1");
  ASSERT_TRUE(run.waitForText("The lowest category, 3, is above the highest, 1."))
      << run.screenText();
  answer(run, "Lowest category:", "1");
  answer(run, "Highest category:", "3");
  answer(run, "Column variable, column number:", "2");
  answer(run, "Lowest category:", "1");
  answer(run, "Highest category:", "2");
  answer(run, "Layer (control) variable, column number: 0//", "");

  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText("       1 Count             1          1          2"))
      << run.screenText();
  for (int page = 0; page < 6 && !run.waitForText("Print the output? N//", 500ms); ++page) {
    run.type(" ");
  }
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type("\r");
  endAtTheMenu(run);

  const std::string out = folder.read("TABLE.OUT");
  EXPECT_EQ(out.rfind("***** Mibo  -  Crosstabulation  ***", 0), 0u) << out;
  EXPECT_NE(out.find("\r\nData File: SURVEY.DAT\r\n\r\n\r\n\f\r\nCrosstabulation\r\n"),
            std::string::npos)
      << out;
  // One of each school and sex: every cell 1, of 6.
  EXPECT_NE(out.find("       1 Count             1          1          2\r\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("   Total Count             3          3          6\r\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Rows read:    6\r\nRows used:    6\r\nRows missing: 0"), std::string::npos)
      << out;
  // The run only read them.
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

TEST(ContingTerminal, NothingToCountIsAnErrorAndNoTableIsWritten) {
  struct Case {
    const char* name;
    std::string data;
    const char* rowRange[2];
    const char* message;
    const char* where;
  };
  // Ten megabytes: read in pieces on several threads.
  std::string large = "title\r\nsecond\r\n";
  for (int row = 0; row < 2'000'000; ++row) large += "1 2\r\n";
  large += "2 x\r\n1 y\r\n";
  const Case cases[] = {
      {"every value out of range",
       "title\r\n\r\n1 1\r\n2 2\r\n",
       {"5", "9"},
       "Every row has a value outside its variable's range: nothing to count.",
       "Error in ROWS.DAT:"},
      {"the file ends after the skipped lines",
       "title\r\nsecond title\r\n",
       {"1", "2"},
       "The data file holds no rows after the skipped lines.",
       "Error in ROWS.DAT:"},
      // A row that is not a row is told by its line in the whole file, skipped lines counted.
      {"a value that is not a number",
       "title\r\nsecond\r\n1 2\r\n2 x\r\n",
       {"1", "2"},
       "\"x\" is not a number (value 2)",
       "Error in ROWS.DAT, line 4, column 3:"},
      {"a value that is not a number far into a large file",
       large,
       {"1", "2"},
       "\"x\" is not a number (value 2)",
       "Error in ROWS.DAT, line 2000003, column 3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContingFolder folder;
    folder.write("ROWS.DAT", c.data);
    TerminalHarness run(folder.options());
    setUp(run, "ROWS.DAT", "2");
    run.type("2\r");
    answer(run, "Row variable, column number:", "1");
    answer(run, "Lowest category:", c.rowRange[0]);
    answer(run, "Highest category:", c.rowRange[1]);
    answer(run, "Column variable, column number:", "2");
    answer(run, "Lowest category:", "1");
    answer(run, "Highest category:", "2");
    answer(run, "Layer (control) variable, column number: 0//", "");
    ASSERT_TRUE(run.waitForText(c.message)) << run.screenText();
    EXPECT_TRUE(run.waitForText(c.where)) << run.screenText();
    ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
    run.type("k");
    ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
    run.type("n\r");
    ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
    run.type("\r");
    endAtTheMenu(run);
    const std::string out = folder.read("TABLE.OUT");
    EXPECT_EQ(out.find("Crosstabulation\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Count"), std::string::npos) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace mibo::test
