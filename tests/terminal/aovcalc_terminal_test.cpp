// The road of an analysis with the real AOVCALC.EXE beside mibo: choice 1 with the demo's
// ANOVA.CTL, the analysis written after the shell's header, review paging the real table,
// and the means plotted by the real AVGCHART.EXE. And a control file whose data hold a word: the
// message on the screen, and at the end of the output that review shows.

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

bool showing(const TerminalHarness& run, std::string_view text) {
  return run.screenText().find(text) != std::string::npos;
}

// A workspace with mibo, the real AOVCALC.EXE and the demo's analysis of variance.
class AovcalcFolder : public TemporaryFolder {
 public:
  AovcalcFolder() : TemporaryFolder("mibo-aovcalc") {
    fs::copy_file(MIBO_BIN_DIR "/mibo", path / "mibo");
    fs::copy_file(MIBO_PACKAGE_BIN_DIR "/AOVCALC.EXE", path / "AOVCALC.EXE");
    fs::copy_file(MIBO_PACKAGE_BIN_DIR "/AVGCHART.EXE", path / "AVGCHART.EXE");
    for (const char* file : {"ANOVA.CTL", "ANOVA.DAT"}) {
      fs::copy_file(fs::path(MIBO_SOURCE_DIR) / "demo" / file, path / file);
    }
  }
  TerminalOptions options() const {
    TerminalOptions options = programOn((path / "mibo").string());
    options.workingDirectory = path;
    options.environment = {{"PATH", "/usr/bin:/bin"}};
    return options;
  }
};

// Choice 1 with a control file, up to review's first question.
void analyse(TerminalHarness& run, std::string_view control) {
  ASSERT_TRUE(run.waitUntil([&] { return showing(run, mainPrompt); })) << run.screenText();
  run.type("1\r");
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type(control);
  run.type("\r");
}

// Pages the whole output, a space at each pause, up to the printing question; true when
// `text` was on one of its screens.
bool pageThrough(TerminalHarness& run, std::string_view text) {
  bool seen = false;
  for (;;) {
    const bool waiting = run.waitUntil(
        [&] { return showing(run, pauseText) || showing(run, "Print the output? N//"); });
    if (!waiting) return false;
    seen = seen || showing(run, text);
    if (showing(run, "Print the output? N//")) return seen;
    const std::string before = run.screenText();
    run.type(" ");
    if (!run.waitUntil([&] { return run.screenText() != before; })) return false;
  }
}

TEST(AovcalcTerminal, AnalysesTheDemoReviewShowsTheTableAndTheMeansArePlotted) {
  AovcalcFolder folder;
  const InputFiles inputs(folder.path, {"ANOVA.CTL", "ANOVA.DAT"});
  TerminalHarness run(folder.options());
  ASSERT_NO_FATAL_FAILURE(analyse(run, "ANOVA.CTL"));
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();

  const std::string output = folder.read("ANOVA.OUT");
  EXPECT_TRUE(output.starts_with(
      "         *****    Mibo: Methods for Inquiry by Behavioural Observers    *****\r\n"
      "         *****    Variance/Covariance/Trend  ******\r\n"));
  EXPECT_NE(output.find("Control File: ANOVA.CTL\r\nReading speed of three groups"),
            std::string::npos);
  EXPECT_NE(output.find("\r\nAnalysis of variance, design GSW, 60 rows\r\n"), std::string::npos);
  EXPECT_NE(output.find("\r\n  W linear "), std::string::npos);
  EXPECT_EQ(output.find("END OF TITLES"), std::string::npos);

  run.type("\r");
  EXPECT_TRUE(pageThrough(run, "Analysis of variance (sequential sums of squares)"))
      << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText("Plot the means: Y//")) << run.screenText();
  run.type("\r");
  // AVGCHART.EXE draws the means of the sessions, a line for each group, and hands back to
  // a fresh start.
  ASSERT_TRUE(run.waitForText("Factor across the chart (G W): W//")) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText("Factor for the lines (G): G//")) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  EXPECT_TRUE(showing(run, "The chart is also written to ANOVA.SVG.")) << run.screenText();
  EXPECT_NE(folder.read("ANOVA.SVG").find("<svg"), std::string::npos);
  run.type("k");
  ASSERT_TRUE(run.waitUntil([&] { return showing(run, mainPrompt); })) << run.screenText();
  EXPECT_FALSE(showing(run, "Display the output?"));
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  // The run only read them.
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

TEST(AovcalcTerminal, AWordAmongTheValuesIsToldOnTheScreenAndInTheOutput) {
  AovcalcFolder folder;
  folder.write("BAD.CTL",
               "BAD.OUT\r\nA word among the values\r\nEND\r\nANALYSIS ANOVA\r\nDESIGN GS\r\n"
               "LEVELS 2 2\r\nDATA BAD.DAT\r\n");
  folder.write("BAD.DAT", "1\r\n2\r\nthree\r\n4\r\n");
  TerminalHarness run(folder.options());
  ASSERT_NO_FATAL_FAILURE(analyse(run, "BAD.CTL"));
  ASSERT_TRUE(run.waitForText("Error in BAD.DAT, line 3, column 1:")) << run.screenText();
  EXPECT_TRUE(run.waitForText("\"three\" is not a number (value 1).")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  run.type("x");
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
  const std::string output = folder.read("BAD.OUT");
  EXPECT_TRUE(
      output.ends_with("Error in BAD.DAT, line 3, column 1:\r\n"
                       "     \"three\" is not a number (value 1).\r\n"))
      << output;
  run.type("n\r");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type("\r");
  // No means to plot: straight back to the main menu.
  ASSERT_TRUE(run.waitUntil([&] { return showing(run, mainPrompt); })) << run.screenText();
  EXPECT_FALSE(showing(run, "Plot the means"));
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
