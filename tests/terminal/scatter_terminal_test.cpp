// The scattergram from the real menu: choice 2, sub-choice 2 starts the real SCATTER.EXE,
// which asks for the data and the columns, shows the picture with r and the line on the
// console, writes the SVG picture (read back here with an XML parser: well-formed, one mark
// per point) and hands back to the menu with nothing to review.

#include <expat.h>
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

int rowShowing(const TerminalHarness& run, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (run.rowTrimmed(row).find(text) != std::string::npos) return row;
  }
  return 0;
}

// The main menu's prompt alone on its row (the plotting menu's shows the reply after it).
bool atMainMenu(const TerminalHarness& run) {
  for (int row = 1; row <= 25; ++row) {
    if (run.rowTrimmed(row) == mainPrompt) return true;
  }
  return false;
}

class ScatterFolder : public TemporaryFolder {
 public:
  ScatterFolder() : TemporaryFolder("mibo-scatter") {
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    fs::copy_file(MIBO_PACKAGE_BIN_DIR "/SCATTER.EXE", path / "SCATTER.EXE");
    fs::copy_file(fs::path(MIBO_SOURCE_DIR) / "demo/STUDY.DAT", path / "STUDY.DAT");
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    return options;
  }
};

void answer(TerminalHarness& run, std::string_view question, std::string_view reply) {
  ASSERT_TRUE(run.waitForText(question)) << question << "\n" << run.screenText();
  run.type(std::string(reply) + "\r");
}

// From the menu through the questions: the demo's study hours (column 2, -9 missing) across,
// the score (column 3, 999 missing) up, the picture by its default name.
void askForTheStudy(TerminalHarness& run, std::string_view xLowest) {
  ASSERT_TRUE(run.waitUntil([&] { return atMainMenu(run); })) << run.screenText();
  run.type("2\r");
  ASSERT_TRUE(run.waitForText("   2.  Make Scattergram")) << run.screenText();
  run.type("2\r");
  answer(run, "Name of data file:", "STUDY.DAT");
  answer(run, "lines to be skipped: 0//", "2");
  answer(run, "Number of values in each row:", "3");
  answer(run, "X variable (across), column number:", "2");
  answer(run, "Lowest valid X value: none//", xLowest);
  answer(run, "Highest valid X value: none//", "");
  answer(run, "Y variable (up), column number:", "3");
  answer(run, "Lowest valid Y value: none//", "0");
  answer(run, "Highest valid Y value: none//", "100");
  answer(run, "Picture file: STUDY.SVG//", "");
}

struct SvgCount {
  int circles = 0;
  int texts = 0;
};

TEST(ScatterTerminal, ShowsTheScattergramWritesAValidPictureAndHandsBackToTheMenu) {
  ScatterFolder folder;
  const InputFiles inputs(folder.path, {"STUDY.DAT"});
  TerminalHarness run(folder.options());
  askForTheStudy(run, "0");
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  // The figures of R's cor and lm on these rows, to the digits shown.
  EXPECT_NE(rowShowing(run,
                       "n = 55   r = 0.8038380   r squared = 0.6461556   (5 of 60 rows "
                       "missing)"),
            0)
      << run.screenText();
  const int equation = rowShowing(run, "Y = 31.88811 + 1.331271 X");
  ASSERT_NE(equation, 0) << run.screenText();
  EXPECT_NE(run.foreground(equation, 1), run.foreground(equation - 1, 1));
  // The plotting area: 18 rows of 64 cells between the Y axis and its right edge, the X axis
  // under them; the four rows at (20, 58) share a cell.
  int axis = 0;
  for (int row = 1; row <= 25; ++row) {
    if (run.row(row).rfind("         +-", 0) == 0) axis = row;
  }
  ASSERT_GE(axis, 19) << run.screenText();
  int marks = 0;
  bool four = false;
  bool lineShown = false;
  for (int row = axis - 18; row < axis; ++row) {
    const std::string text = run.row(row);
    EXPECT_TRUE(text[9] == '|' || text[9] == '+') << row << ": " << text;
    for (int column = 11; column <= 74; ++column) {
      const char c = text[static_cast<std::size_t>(column - 1)];
      if (c >= '1' && c <= '9') marks += c - '0';
      four = four || c == '4';
      if (c == '.') {
        lineShown = true;
        EXPECT_NE(run.foreground(row, column), run.foreground(row, 10));
      }
    }
  }
  EXPECT_EQ(marks, 55);
  EXPECT_TRUE(four);
  EXPECT_TRUE(lineShown);
  run.type("k");
  ASSERT_TRUE(run.waitUntil([&] { return atMainMenu(run); })) << run.screenText();
  EXPECT_EQ(rowShowing(run, "Display the output?"), 0);
  EXPECT_NE(rowShowing(run, "   5.  Miscellaneous Statistics"), 0) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);

  const std::string svg = folder.read("STUDY.SVG");
  SvgCount count;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &count);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char**) {
    auto& c = *static_cast<SvgCount*>(data);
    if (std::string_view(name) == "circle") ++c.circles;
    if (std::string_view(name) == "text") ++c.texts;
  });
  const bool wellFormed =
      XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  EXPECT_TRUE(wellFormed) << svg;
  EXPECT_EQ(count.circles, 55);
  EXPECT_NE(svg.find("Y = 31.88811 + 1.331271 X"), std::string::npos);
  // The run only read them.
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

TEST(ScatterTerminal, NoPointToDrawIsToldAndNoPictureIsWritten) {
  ScatterFolder folder;
  TerminalHarness run(folder.options());
  askForTheStudy(run, "50");  // every X is below 50
  ASSERT_TRUE(run.waitForText("Every row has a value outside its valid range")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  run.type("k");
  ASSERT_TRUE(run.waitUntil([&] { return atMainMenu(run); })) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_FALSE(folder.exists("STUDY.SVG"));
}

}  // namespace
}  // namespace mibo::test
