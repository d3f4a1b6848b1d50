// The whole way a researcher goes inside Mibo, on a fresh copy of the demo with the ten real
// package programs beside mibo: choice 7 types a small data set, choice 6 writes a control
// file for it, choice 1 analyses it, review pages the real table and the plot is drawn. And
// a second road: the demo's CSV file imported through choice 7 and crosstabulated with
// choice 4.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "terminal/PackageWorkspace.h"

namespace mibo::test {
namespace {

namespace fs = std::filesystem;

// Matched as part of the whole screen text, so its spelling counts: help's own pause writes "shift
// 6" with a small s and would not match. A space is an "any other key"; '^' would cut the paging
// short.
constexpr std::string_view pauseText = "Press '^' (Shift 6) to stop, any other key to continue";

// The demo workspace as a new user copies it, with every real program.
class DemoWorkspace : public PackageWorkspace {
 public:
  // The base class is built first, so by the time the body copies the demo the folder at `path`
  // already exists.
  DemoWorkspace()
      : PackageWorkspace({"AOVCALC.EXE", "AVGCHART.EXE", "SCATTER.EXE", "REGR4.EXE", "REGR8.EXE",
                          "INDVARS.EXE", "CONTING.EXE", "MISCSTAT.EXE", "PREPARE.EXE",
                          "ENTRY.EXE"}) {
    // The iterator does not go into subfolders, and copy_file without options throws when the
    // target exists or the source is not a regular file. A demo file named like one already in the
    // folder therefore ends the test instead of replacing that file.
    for (const fs::directory_entry& file :
         fs::directory_iterator(fs::path(MIBO_SOURCE_DIR) / "demo")) {
      fs::copy_file(file.path(), path / file.path().filename());
    }
  }
};

// Adds Enter to the text, so an empty text sends Enter alone and takes the default or ends a list.
// Prompts for any key go through answer() with "k" instead: the key alone satisfies them, and an
// added Enter would go on to the next prompt.
bool reply(TerminalHarness& run, std::string_view question, std::string_view text) {
  return answer(run, question, std::string(text) + "\r");
}

// Pages the output a key at a time up to the printing question; true when `text` showed on
// one of its screens.
bool pageThrough(TerminalHarness& run, std::string_view text) {
  // Remembers a match across screens, because a page is gone once the next is drawn. With three
  // screens and the text on the second, it goes false, true, true, and true is returned at the
  // printing question. That question is left unanswered for the caller.
  bool seen = false;
  for (;;) {
    // Waits for either prompt, since the number of pages is not known beforehand. Either one also
    // means that the page above it has been drawn and can be searched.
    const bool waiting = run.waitUntil([&] {
      return run.screenText().find(pauseText) != std::string::npos ||
             run.screenText().find("Print the output? N//") != std::string::npos;
    });
    // Neither prompt came in time: the result is false even when the text was seen, as the paging
    // never reached its end.
    if (!waiting) return false;
    // Searched before the test for the printing question, so that the last screen counts too.
    seen = seen || run.screenText().find(text) != std::string::npos;
    if (run.screenText().find("Print the output? N//") != std::string::npos) return seen;
    // Taken before the key is sent. Without waiting for a change, the next turn could find the old
    // pause still on the screen and send a second space for the same page.
    const std::string before = run.screenText();
    run.type(" ");
    if (!run.waitUntil([&] { return run.screenText() != before; })) return false;
  }
}

// Two groups of two pupils over three sessions: group 1 rises, group 2 falls.
constexpr const char* typedRows[] = {"10", "20", "30", "12", "22", "32",
                                     "30", "20", "10", "32", "22", "12"};

// Each step feeds the next: choice 7 stores MY.DAT, choice 6 names it in MY.CTL, and choice 1
// turns that into MY.OUT and MY.SVG. Prompts are asserted, because after a missed one the later
// replies would land at the wrong questions; most checks of content only expect, so the dialog can
// go on.
TEST(WholeWay, TypedDataAControlFileWrittenForItTheAnalysisReviewedAndPlotted) {
  DemoWorkspace workspace;
  // Declared after the workspace and so destroyed before it: the folder outlives the terminal that
  // works in it.
  TerminalHarness run(workspace.options());

  // 7: the design dialog tells what to store, then ENTRY.EXE takes the rows as typed.
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("7\r");
  // The text waited for is the menu's second entry, but the reply picks the first, the one that
  // asks for a design.
  ASSERT_TRUE(reply(run, "2.  Store data for Regression Analysis", "1")) << run.screenText();
  ASSERT_TRUE(reply(run, "Design: ", "GSW")) << run.screenText();
  ASSERT_TRUE(reply(run, "Level of factor G: ", "2")) << run.screenText();
  ASSERT_TRUE(reply(run, "Level of factor S: (# of Subjects per cell): ", "2")) << run.screenText();
  ASSERT_TRUE(reply(run, "Level of factor W: ", "3")) << run.screenText();
  ASSERT_TRUE(reply(run, "Number of Covariates: ", "0")) << run.screenText();
  ASSERT_TRUE(reply(run, "Number of Continuous factors: ", "0")) << run.screenText();
  // 2 groups x 2 subjects x 3 sessions make 12 rows; with no covariates and no continuous factors,
  // one column is left.
  ASSERT_TRUE(run.waitForText("     You need to store  1 variable (Columns) and  12   data (Rows)"))
      << run.screenText();
  ASSERT_TRUE(reply(run, "Press RETURN to continue", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Name of file where data are to be stored: ", "MY.DAT"))
      << run.screenText();
  // Enter alone keeps to typing the rows; the other test replies 2 here to read a CSV file.
  ASSERT_TRUE(reply(run, "Transfer from another file", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Values in each row:", "1")) << run.screenText();
  // Raised before use, so the prompts run from "Row 1:" to "Row 12:". The colon keeps "Row 1:"
  // from matching "Row 12:". W changes fastest, then S, then G, so row 7 opens group 2.
  int number = 0;
  for (const char* row : typedRows) {
    ASSERT_TRUE(reply(run, "Row " + std::to_string(++number) + ":", row)) << run.screenText();
  }
  // An empty row ends the entry and is not stored: the count stays at 12.
  ASSERT_TRUE(reply(run, "Row 13:", "")) << run.screenText();
  ASSERT_TRUE(run.waitForText("12 rows of 1 value stored in MY.DAT.")) << run.screenText();
  ASSERT_TRUE(answer(run, "Press any key to continue", "k")) << run.screenText();

  // 6: PREPARE.EXE writes the control file and finds that the data fit the design.
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("6\r");
  ASSERT_TRUE(reply(run, "Control File name desired:", "MY.CTL")) << run.screenText();
  ASSERT_TRUE(reply(run, "Check a control file", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Kind: 1//", "")) << run.screenText();
  // The default offered is made from the control file's name, MY.CTL giving MY.OUT.
  ASSERT_TRUE(reply(run, "Output file/device: MY.OUT//", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Title:", "Two groups over three sessions")) << run.screenText();
  // The first "Title:" may still be on the screen, so the search starts at the title just typed
  // and finds only a prompt after it. While that title is not yet shown, the inner find gives
  // npos, the outer one then finds nothing, and the wait goes on. The Enter that follows ends the
  // titles.
  ASSERT_TRUE(run.waitUntil([&] {
    const std::string screen = run.screenText();
    return screen.find("Title:", screen.find("Two groups over three sessions")) !=
           std::string::npos;
  })) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(reply(run, "Design:", "GSW")) << run.screenText();
  ASSERT_TRUE(reply(run, "     Level of factor G:", "2")) << run.screenText();
  ASSERT_TRUE(reply(run, "     Level of factor S: (# of Subjects per cell):", "2"))
      << run.screenText();
  ASSERT_TRUE(reply(run, "     Level of factor W:", "3")) << run.screenText();
  ASSERT_TRUE(reply(run, "Number of Covariates: 0//", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Number of Continuous factors: 0//", "")) << run.screenText();
  // This reply becomes the TREND W line of the control file, and later the "W linear" row of the
  // output.
  ASSERT_TRUE(reply(run, "for trend (none):", "W")) << run.screenText();
  ASSERT_TRUE(reply(run, "that are not data: 0//", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Valid range (none to end):", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Data file:", "MY.DAT")) << run.screenText();
  ASSERT_TRUE(run.waitForText("MY.DAT holds 12 rows of 1 value, as the design needs."))
      << run.screenText();
  ASSERT_TRUE(answer(run, "Press any key to continue", "k")) << run.screenText();
  // Compared whole, so a line too many fails as well. LEVELS follows the letters of GSW, and the
  // questions left at 0 or none add no line.
  EXPECT_EQ(workspace.read("MY.CTL"),
            "MY.OUT\r\nTwo groups over three sessions\r\nEND OF TITLES\r\nANALYSIS ANOVA\r\n"
            "DESIGN GSW\r\nLEVELS 2 2 3\r\nTREND W\r\nDATA MY.DAT\r\n");

  // 1: AOVCALC.EXE analyses it; review pages the real table.
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("1\r");
  ASSERT_TRUE(reply(run, "Control file name:", "MY.CTL")) << run.screenText();
  ASSERT_TRUE(reply(run, "Display the output? Y//", "")) << run.screenText();
  EXPECT_TRUE(pageThrough(run, "Analysis of variance (sequential sums of squares)"))
      << run.screenText();
  const std::string output = workspace.read("MY.OUT");
  EXPECT_NE(output.find("Control File: MY.CTL\r\nTwo groups over three sessions\r\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("\r\nAnalysis of variance, design GSW, 12 rows\r\n"), std::string::npos)
      << output;
  EXPECT_NE(output.find("\r\n  W linear "), std::string::npos) << output;

  // The plot: AVGCHART.EXE draws the means by session, a line for each group.
  ASSERT_TRUE(reply(run, "Print the output? N//", "n")) << run.screenText();
  ASSERT_TRUE(reply(run, "Plot the means: Y//", "")) << run.screenText();
  // Only G and W are offered, not the subjects S. With W across the chart, G alone remains for the
  // lines.
  ASSERT_TRUE(reply(run, "Factor across the chart (G W): W//", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Factor for the lines (G): G//", "")) << run.screenText();
  // The key prompt shows that the chart is complete; only then are its rows read.
  ASSERT_TRUE(run.waitForText("Press any key to continue")) << run.screenText();
  EXPECT_EQ(run.rowTrimmed(1),
            "        Means of the dependent variable by W, a line for each level of G");
  EXPECT_EQ(run.rowTrimmed(23), "     The chart is also written to MY.SVG.");
  EXPECT_NE(workspace.read("MY.SVG").find("<svg"), std::string::npos);
  run.type("k");
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

// The files link the two halves: SURVEY.CSV becomes READING.DAT, which is counted into TABLE.OUT.
TEST(WholeWay, TheDemosCsvImportedThroughEntryAndCrosstabulated) {
  DemoWorkspace workspace;
  TerminalHarness run(workspace.options());

  // 7, for a regression (no design): ENTRY.EXE transfers school, sex and books per month.
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("7\r");
  ASSERT_TRUE(reply(run, "2.  Store data for Regression Analysis", "2")) << run.screenText();
  ASSERT_TRUE(reply(run, "Name of file where data are to be stored:", "READING.DAT"))
      << run.screenText();
  ASSERT_TRUE(reply(run, "Transfer from another file", "2")) << run.screenText();
  ASSERT_TRUE(reply(run, "File to transfer from:", "SURVEY.CSV")) << run.screenText();
  ASSERT_TRUE(reply(run, "Separator (C commas, T tabs, B blanks): C//", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Does the first line name the columns? Y//", "")) << run.screenText();
  // Three columns are stored, which must agree with the 3 values in each row told to choice 4
  // below.
  ASSERT_TRUE(reply(run, "Columns to store: all//", "1-3")) << run.screenText();
  ASSERT_TRUE(reply(run, "(none for none): NA .//", "")) << run.screenText();
  // 9 lies outside the categories given later, 1 to 3 and 1 to 2, so it cannot pass for a school
  // or a sex.
  ASSERT_TRUE(reply(run, "Value stored for a missing cell: -9999//", "9")) << run.screenText();
  ASSERT_TRUE(reply(run, "Cells that are not numbers: 1//", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Store these rows? Y//", "")) << run.screenText();
  ASSERT_TRUE(
      run.waitForText("10 rows of 3 values stored in READING.DAT, 2 of the values missing."))
      << run.screenText();
  ASSERT_TRUE(answer(run, "Press any key to continue", "k")) << run.screenText();

  // 4: CONTING.EXE counts school by sex; review shows the table.
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("4\r");
  ASSERT_TRUE(reply(run, "Output file/device:", "TABLE.OUT")) << run.screenText();
  ASSERT_TRUE(reply(run, "Name of data file:", "READING.DAT")) << run.screenText();
  ASSERT_TRUE(reply(run, "lines to be skipped: 0//", "")) << run.screenText();
  ASSERT_TRUE(reply(run, "Store any title lines in file/device: TABLE.OUT?  N//", ""))
      << run.screenText();
  ASSERT_TRUE(reply(run, "Number of values in each row:", "3")) << run.screenText();
  // A list in the order of the questions, not a map, because "Lowest category:" and "Highest
  // category:" come twice with different replies. The first entry spells out std::pair, since the
  // bare braces after it give no type to deduce.
  for (const auto& [question, value] : {std::pair{"Row variable, column number:", "1"},
                                        {"Lowest category:", "1"},
                                        {"Highest category:", "3"},
                                        {"Column variable, column number:", "2"},
                                        {"Lowest category:", "1"},
                                        {"Highest category:", "2"},
                                        {"Layer (control) variable, column number: 0//", ""}}) {
    ASSERT_TRUE(reply(run, question, value)) << run.screenText();
  }
  ASSERT_TRUE(reply(run, "Display the output? Y//", "")) << run.screenText();
  EXPECT_TRUE(pageThrough(run, "Crosstabulation")) << run.screenText();
  const std::string table = workspace.read("TABLE.OUT");
  EXPECT_NE(table.find("\r\nData File: READING.DAT\r\n"), std::string::npos) << table;
  // School 1 has 2 of one sex and 1 of the other, 3 in all. The totals below, 5 and 5, add up to
  // the 10 rows imported.
  EXPECT_NE(table.find("       1 Count             2          1          3\r\n"), std::string::npos)
      << table;
  EXPECT_NE(table.find("   Total Count             5          5         10\r\n"), std::string::npos)
      << table;
  // Enter takes the N offered; unlike after the analysis, no plot is asked for and the main menu
  // comes next.
  ASSERT_TRUE(reply(run, "Print the output? N//", "")) << run.screenText();
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
