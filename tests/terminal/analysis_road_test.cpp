// The road of a typical analysis on a real terminal with real execs: the main menu, choice 1
// with a control file, AOVCALC.EXE, its hand-back to review (display with a pause, printing
// through lp, the plot offer), AVGCHART.EXE, and its hand-back to a fresh start. And the same
// road with every review question declined, which ends at the main menu as it stands.

#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view mainPrompt = "     Choice: 1//";
constexpr std::string_view firstMenuLine = "   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis";
constexpr std::string_view notice =
    "Mibo menu shell.  Type a choice and press ENTER; H gives help, Q ends Mibo.";
constexpr std::string_view pauseText = "Press '^' (Shift 6) to stop, any other key to continue";
constexpr int headerLines = 25;  // with the six lines mibo writes, more than one screenful

std::string numbered(const char* text, int i) {
  char line[64];
  std::snprintf(line, sizeof line, "%s %02d", text, i);
  return line;
}

// A workspace with a control file whose output takes two screenfuls, and an `lp` that keeps
// what it is given in the file "printed".
class RoadFolder : public TemporaryFolder {
 public:
  RoadFolder() : TemporaryFolder("mibo-road") {
    fs::create_directory(path / "work");
    fs::create_directory(path / "printer");
    std::string control = "ANOVA.OUT\r\n";
    for (int i = 1; i <= headerLines; ++i) control += numbered("Header line", i) + "\r\n";
    write("work/ANOVA.CTL", control + "END\r\n12.0\r\n14.5\r\n17.5\r\n");
    write("printer/lp", "#!/bin/sh\nexec cat > '" + (path / "printed").string() + "'\n");
    fs::permissions(path / "printer/lp", fs::perms::owner_all, fs::perm_options::add);
  }

  TerminalOptions options() const {
    TerminalOptions options;
    options.workingDirectory = path / "work";
    const char* oldPath = std::getenv("PATH");
    options.environment = {
        {"PATH", (path / "printer").string() + ":" + (oldPath != nullptr ? oldPath : "/usr/bin")},
        {"MIBO_STANDIN_LOG", (path / "log").string()}};
    return options;
  }
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

int rowShowing(const TerminalHarness& run, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (run.rowTrimmed(row) == text) return row;
  }
  return 0;
}

bool showsMainPrompt(const TerminalHarness& run) {
  return rowShowing(run, mainPrompt) != 0;
}

// The main menu is on the screen in these colours.
testing::AssertionResult menuInColours(const TerminalHarness& run, int foreground, int background) {
  const int row = rowShowing(run, firstMenuLine);
  if (row == 0) return testing::AssertionFailure() << "no main menu:\n" << run.screenText();
  if (run.foreground(row, 4) != foreground || run.background(row, 4) != background) {
    return testing::AssertionFailure()
           << "menu in " << run.foreground(row, 4) << " on " << run.background(row, 4);
  }
  return testing::AssertionSuccess();
}

// From the main menu through choice 1 to the stand-in AOVCALC.EXE and back with Enter.
void analyse(TerminalHarness& run) {
  run.type("1");
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Control file name:")) << run.screenText();
  run.type("ANOVA.CTL");
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Mibo stand-in: AOVCALC.EXE")) << run.screenText();
  EXPECT_TRUE(run.waitForText("dataName is set to the plot marker"));
  ASSERT_TRUE(run.waitForText("Press Enter to return to Mibo")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Display the output? Y//")) << run.screenText();
}

TEST(AnalysisRoad, AnalysisReviewPrintingAndPlottingBackToAFreshStart) {
  RoadFolder folder;
  TerminalHarness run(folder.options());
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  EXPECT_TRUE(menuInColours(run, 15, 9));
  EXPECT_EQ(run.rowTrimmed(25), notice);

  ASSERT_NO_FATAL_FAILURE(analyse(run));
  EXPECT_EQ(run.rowTrimmed(1), "Display the output? Y//");  // on a cleared screen
  const std::vector<std::string> output = linesOf(folder.read("work/ANOVA.OUT"));
  ASSERT_GT(output.size(), 22u);
  ASSERT_LT(output.size(), 44u);
  EXPECT_EQ(output.back(), " End of the stand-in's output.");

  // The first screenful: 22 lines of the file, then the pause.
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText(pauseText)) << run.screenText();
  for (int row = 1; row <= 22; ++row) {
    std::string line = output[static_cast<std::size_t>(row - 1)];
    line.erase(line.find_last_not_of(' ') + 1);  // the screen's rows are read trimmed
    EXPECT_EQ(run.rowTrimmed(row), line) << row;
  }
  EXPECT_EQ(run.screenText().find(numbered("Header line", 17)), std::string::npos);

  // The rest, with the form-feed line hidden, and no second pause.
  run.type(" ");
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  EXPECT_NE(run.screenText().find(numbered("Header line", headerLines)), std::string::npos);
  EXPECT_NE(run.screenText().find(output.back()), std::string::npos);
  EXPECT_EQ(run.screenText().find(pauseText), std::string::npos);
  EXPECT_EQ(run.screenText().find('\f'), std::string::npos);

  // Printing: every line, the form feed included, through lp.
  run.type("y");
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Plot the means: Y//")) << run.screenText();
  EXPECT_EQ(linesOf(folder.read("printed")), output);

  // Plotting: AVGCHART.EXE charts the data after the END line and hands back with no output.
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Mibo stand-in: AVGCHART.EXE")) << run.screenText();
  EXPECT_TRUE(run.waitForText("Chart of the first number of each line after the END line:"));
  EXPECT_TRUE(run.waitForText("17.5 |" + std::string(50, '#'))) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press Enter to return to Mibo")) << run.screenText();
  run.type(enterKey);

  // A fresh start: no review, the start-up colours and the notice again.
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  EXPECT_TRUE(menuInColours(run, 15, 9));
  EXPECT_EQ(run.rowTrimmed(25), notice);
  EXPECT_EQ(run.screenText().find("Display the output?"), std::string::npos);

  // One process throughout: each program replaced the one before it.
  const std::vector<std::string> log = linesOf(folder.read("log"));
  ASSERT_EQ(log.size(), 2u);
  const std::map<std::string, std::string> analysis = firstLoggedFields(log[0]);
  const std::map<std::string, std::string> chart = firstLoggedFields(log[1]);
  EXPECT_EQ(analysis.at("program"), "AOVCALC.EXE");
  EXPECT_EQ(chart.at("program"), "AVGCHART.EXE");
  EXPECT_EQ(analysis.at("pid"), std::to_string(run.pid()));
  EXPECT_EQ(chart.at("pid"), std::to_string(run.pid()));
  EXPECT_EQ(chart.at("controlName"), "ANOVA.CTL");
  EXPECT_EQ(chart.at("dataName"), std::string(10, '%'));
  EXPECT_EQ(chart.at("outputName"), "ANOVA.OUT");
  EXPECT_EQ(chart.at("channel1"), analysis.at("channel1"));  // after the END line again
  EXPECT_EQ(chart.count("channel3"), 0u);

  run.type("q");
  run.type(enterKey);
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(AnalysisRoad, ReviewDeclinedThroughoutEndsAtTheMenuAsTheScreenStands) {
  RoadFolder folder;
  TerminalHarness run(folder.options());
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  ASSERT_NO_FATAL_FAILURE(analyse(run));

  run.type("n");
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Print the output? N//")) << run.screenText();
  run.type(enterKey);
  ASSERT_TRUE(run.waitForText("Plot the means: Y//")) << run.screenText();
  run.type("n");
  run.type(enterKey);

  // The main menu after a hand-back: no notice, and the colours the stand-in left.
  ASSERT_TRUE(run.waitUntil([&] { return showsMainPrompt(run); })) << run.screenText();
  EXPECT_TRUE(menuInColours(run, 7, 0));
  EXPECT_EQ(run.rowTrimmed(25), "");
  EXPECT_EQ(run.screenText().find(pauseText), std::string::npos);
  EXPECT_FALSE(folder.exists("printed"));
  EXPECT_EQ(linesOf(folder.read("log")).size(), 1u);  // AVGCHART.EXE never ran

  run.type("q");
  run.type(enterKey);
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
