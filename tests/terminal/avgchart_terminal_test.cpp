// AVGCHART.EXE on a real terminal from the real menu: through the plotting choice and through
// the plot offer after an analysis it draws the means and writes NAME.SVG beside the control
// file, then hands back to a fresh main menu; a control file it cannot chart is told on the
// screen, and the menu comes back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "package/XmlCheck.h"
#include "support/TemporaryFolder.h"
#include "terminal/InputFiles.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view mainPrompt = "     Choice: 1//";
constexpr std::string_view notice =
    "Mibo menu shell.  Type a choice and press ENTER; H gives help, Q ends Mibo.";
constexpr std::string_view pressAnyKey = "Press any key to continue";

// GSW with two groups of two subjects and three occasions: group 1 rises, group 2 falls.
constexpr std::string_view chartControl =
    "ANOVA.OUT\r\nTwo groups over three occasions\r\nEND\r\n"
    "ANALYSIS ANOVA\r\nDESIGN GSW\r\nLEVELS 2 2 3\r\nDATA ANOVA.DAT\r\n";
constexpr std::string_view chartData =
    "10\r\n20\r\n30\r\n12\r\n22\r\n32\r\n30\r\n20\r\n10\r\n32\r\n22\r\n12\r\n";

int rowShowing(const TerminalHarness& run, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (run.rowTrimmed(row) == text) return row;
  }
  return 0;
}

bool showsMainPrompt(const TerminalHarness& run) {
  return rowShowing(run, mainPrompt) != 0;
}

// A workspace with mibo, the real AVGCHART.EXE and the stand-in AOVCALC.EXE beside it.
class ChartFolder : public TemporaryFolder {
 public:
  ChartFolder(std::string_view control, std::string_view data,
              const std::string& controlName = "ANOVA.CTL")
      : TemporaryFolder("mibo-chart") {
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    fs::copy_file(MIBO_PACKAGE_BIN_DIR "/AVGCHART.EXE", path / "AVGCHART.EXE");
    fs::copy_file(MIBO_BIN_DIR "/AOVCALC.EXE", path / "AOVCALC.EXE");
    write(controlName, control);
    if (!data.empty()) write("ANOVA.DAT", data);
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    return options;
  }
};

void plotFromTheMenu(TerminalHarness& run, std::string_view controlName = "ANOVA.CTL") {
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  run.type("2\r");
  ASSERT_TRUE(run.waitForText("   1.  Plot ANOVA means")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type(controlName);
  run.type(enterKey);
}

// The chart of chartControl with the default factors, then back to a fresh main menu.
void drawsTheChartAndHandsBack(TerminalHarness& run, const ChartFolder& folder) {
  ASSERT_TRUE(run.waitForText("Factor across the chart (G W): W//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Factor for the lines (G): G//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText(pressAnyKey)) << run.screenText();
  EXPECT_EQ(run.rowTrimmed(1),
            "        Means of the dependent variable by W, a line for each level of G");
  EXPECT_EQ(run.rowTrimmed(21), "G:  * 1  o 2");
  EXPECT_EQ(run.rowTrimmed(23), "     The chart is also written to ANOVA.SVG.");
  // Each line's mark in its own colour, neither that of the screen's background.
  const int star = run.foreground(21, 5);
  const int circle = run.foreground(21, 10);
  EXPECT_NE(star, circle);
  EXPECT_NE(star, run.background(21, 5));
  EXPECT_NE(circle, run.background(21, 10));
  // Group 1 from 11 to 31 and group 2 back: the first row of the plot that shows a mark
  // holds G1's last mark on the right and G2's first on the left.
  int top = 0;
  for (int row = 3; row <= 18 && top == 0; ++row) {
    if (run.row(row).find_first_of("*o", 10) != std::string::npos) top = row;
  }
  ASSERT_NE(top, 0) << run.screenText();
  const std::string topRow = run.rowTrimmed(top);
  EXPECT_EQ(topRow.find('o'), topRow.find_first_of("*o"));
  EXPECT_EQ(topRow.back(), '*');

  std::vector<Element> elements;
  ASSERT_NO_THROW(elements = XmlCheck(folder.read("ANOVA.SVG")).elements());
  EXPECT_EQ(named(elements, "polyline").size(), 2u);
  EXPECT_EQ(named(elements, "circle").size(), 6u);

  run.type("k");
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  EXPECT_EQ(run.rowTrimmed(25), notice);
  EXPECT_EQ(run.screenText().find("Display the output?"), std::string::npos);
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(AvgChart, PlottingChoiceDrawsTheMeansWritesTheSvgAndHandsBack) {
  ChartFolder folder(chartControl, chartData);
  const InputFiles inputs(folder.path, {"ANOVA.CTL", "ANOVA.DAT"});
  TerminalHarness run(folder.options());
  ASSERT_NO_FATAL_FAILURE(plotFromTheMenu(run));
  // A letter that is not a factor's is told, and the question asked again.
  ASSERT_TRUE(run.waitForText("Factor across the chart (G W): W//")) << run.screenText();
  run.type("z\r");
  ASSERT_TRUE(run.waitForText("     Give one of the letters G W.")) << run.screenText();
  drawsTheChartAndHandsBack(run, folder);
  // The run only read them.
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

TEST(AvgChart, ThePlotOfferAfterAnAnalysisDrawsTheSameChartFromRowsInTheControlFile) {
  std::string control(chartControl);
  control.replace(control.find("DATA ANOVA.DAT"), 14, "DATA");
  ChartFolder folder(control + std::string(chartData), "");
  TerminalHarness run(folder.options());
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  run.type("1\r");
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type("ANOVA.CTL\r");
  ASSERT_TRUE(run.waitForText("Press Enter to return to Mibo")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  run.type("n\r");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Plot the means: Y//")) << run.screenText();
  run.type(enterKey);
  drawsTheChartAndHandsBack(run, folder);
}

TEST(AvgChart, AControlFileThatCannotBeChartedIsToldAndTheMenuComesBack) {
  struct Case {
    const char* name;
    std::string control;
    std::string data;
    std::string firstLine;
  };
  const Case cases[] = {
      {"rows straight after END", "ANOVA.OUT\r\nTitle\r\nEND\r\n12.0\r\n14.5\r\n", "",
       "     Error in ANOVA.CTL, line 4, column 1:"},
      {"a regression",
       "REGR.OUT\r\nTitle\r\nEND\r\nANALYSIS REGRESSION\r\nVARIABLES 2\r\nDEPENDENT 1\r\n"
       "STEP 2\r\nDATA\r\n1 2\r\n",
       "", "     Error in ANOVA.CTL, line 4:"},
      {"too few rows", std::string(chartControl), std::string(chartData.substr(4)),
       "     Error in ANOVA.DAT:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChartFolder folder(c.control, c.data);
    TerminalHarness run(folder.options());
    ASSERT_NO_FATAL_FAILURE(plotFromTheMenu(run));
    ASSERT_TRUE(run.waitForText(pressAnyKey)) << run.screenText();
    EXPECT_NE(rowShowing(run, c.firstLine), 0) << run.screenText();
    EXPECT_FALSE(folder.exists("ANOVA.SVG"));
    run.type("k");
    ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
    EXPECT_EQ(run.rowTrimmed(25), notice);
    run.type("q\r");
    EXPECT_EQ(run.waitForExit(), 0);
  }
}

TEST(AvgChart, AControlFileNamedAsThePictureIsNeverWrittenOver) {
  ChartFolder folder(chartControl, chartData, "MEANS.SVG");
  TerminalHarness run(folder.options());
  ASSERT_NO_FATAL_FAILURE(plotFromTheMenu(run, "MEANS.SVG"));
  ASSERT_TRUE(run.waitForText("Factor across the chart (G W): W//")) << run.screenText();
  run.type("\r\r");
  ASSERT_TRUE(run.waitForText(pressAnyKey)) << run.screenText();
  // Told under the chart, which stays.
  EXPECT_EQ(run.rowTrimmed(22), "     Error in MEANS.SVG:");
  EXPECT_EQ(run.rowTrimmed(23),
            "     The chart is not written: its name is that of the control file.");
  EXPECT_EQ(run.rowTrimmed(21), "G:  * 1  o 2");
  EXPECT_EQ(folder.read("MEANS.SVG"), chartControl);
  run.type("k");
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
