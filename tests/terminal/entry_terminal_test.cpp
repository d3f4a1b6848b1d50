// ENTRY.EXE from choice 7 of the real menu: a small data set typed row by row, and the demo's
// CSV file transferred.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "terminal/InputFiles.h"
#include "terminal/PackageWorkspace.h"

namespace mibo::test {
namespace {

// From the main menu through choice 7 (for a regression: no design dialog) to ENTRY's menu.
void startEntry(TerminalHarness& run, std::string_view dataName) {
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("7\r");
  // The reply is empty because the choice itself is typed below, once the prompt with its default
  // is on the screen.
  ASSERT_TRUE(answer(run, "Store data for Regression Analysis", "")) << run.screenText();
  ASSERT_TRUE(run.waitForText("     Choice: 1//")) << run.screenText();
  run.type("2\r");
  ASSERT_TRUE(
      answer(run, "Name of file where data are to be stored:", std::string(dataName) + "\r"))
      << run.screenText();
  // The callers type their menu choice straight after this, without a wait of their own, so
  // ENTRY's menu must be showing first.
  ASSERT_TRUE(run.waitForText("Transfer from another file")) << run.screenText();
}

// Mixes accepted rows with refused ones and checks the file between steps as well as at the end: a
// refused row leaves the row number as it was, "-" removes the last stored row, and an empty row
// ends the entry.
TEST(EntryTerminal, ChoiceSevenTypesASmallDataSetRowByRow) {
  PackageWorkspace workspace({"ENTRY.EXE"});
  TerminalHarness run(workspace.options());
  startEntry(run, "SMALL.DAT");
  // Enter alone takes the menu's default, which is typing rows; the transfer test answers 2 here.
  run.type("\r");
  ASSERT_TRUE(answer(run, "Values in each row:", "2\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Row 1:", "1 2\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Row 2:", "3 x\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("\"x\" is not a number (value 2): type the row again."))
      << run.screenText();
  // The first row is in the file as soon as it is accepted.
  EXPECT_EQ(workspace.read("SMALL.DAT"), "1 2\r\n");
  // Typed without waiting for "Row 2:", which the refused attempt has already put on the screen.
  // The comma separates values as a blank does, and the row is stored as "3 4".
  run.type("3,4\r");
  ASSERT_TRUE(answer(run, "Row 3:", "5\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("The row has 1 value where 2 are expected: type the row again."))
      << run.screenText();
  run.type("5 6\r");
  // Row 3 was "5 6". Taking it back shortens the file to two rows at once, and the next row typed
  // is row 3 again, so "Row 4:" is asked a second time below.
  ASSERT_TRUE(answer(run, "Row 4:", "-\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Row 3 taken back.")) << run.screenText();
  EXPECT_EQ(workspace.read("SMALL.DAT"), "1 2\r\n3 4\r\n");
  run.type("7 8\r");
  ASSERT_TRUE(answer(run, "Row 4:", "\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("3 rows of 2 values stored in SMALL.DAT.")) << run.screenText();
  ASSERT_TRUE(answer(run, "Press any key to continue", "k")) << run.screenText();
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(workspace.read("SMALL.DAT"), "1 2\r\n3 4\r\n7 8\r\n");
}

// Follows the transfer through a changed separator, a refused column list and a chosen missing
// value, with the preview checked before anything is stored.
TEST(EntryTerminal, ChoiceSevenTransfersTheDemosCsvFile) {
  PackageWorkspace workspace({"ENTRY.EXE"});
  std::filesystem::copy_file(std::filesystem::path(MIBO_SOURCE_DIR) / "demo/SURVEY.CSV",
                             workspace.path / "SURVEY.CSV");
  // Set up after the copy and before mibo starts, so that changed() at the end covers the whole
  // run.
  const InputFiles inputs(workspace.path, {"SURVEY.CSV"});
  TerminalHarness run(workspace.options());
  startEntry(run, "READING.DAT");
  run.type("2\r");
  ASSERT_TRUE(answer(run, "File to transfer from:", "SURVEY.CSV\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("The cells are separated by commas; the first line holds 4 cells:"))
      << run.screenText();
  EXPECT_TRUE(run.waitForText("school | sex | books per month | remark")) << run.screenText();
  // Taken as blanks the first line has other cells; commas again, as found.
  ASSERT_TRUE(answer(run, "Separator (C commas, T tabs, B blanks): C//", "b\r"))
      << run.screenText();
  ASSERT_TRUE(run.waitForText("separated by blanks; the first line holds 3 cells:"))
      << run.screenText();
  ASSERT_TRUE(answer(run, "Separator (C commas, T tabs, B blanks): B//", "c\r"))
      << run.screenText();
  // This question was already on the screen before the blanks were tried, so finding its text
  // somewhere would prove nothing. The row with the cursor is the one being asked now.
  ASSERT_TRUE(run.waitUntil([&] {
    return run.rowTrimmed(run.cursor().first) == "     Separator (C commas, T tabs, B blanks): C//";
  })) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitUntil([&] {
    return run.rowTrimmed(run.cursor().first) == "     Does the first line name the columns? Y//";
  })) << run.screenText();
  ASSERT_TRUE(answer(run, "Does the first line name the columns? Y//", "\r")) << run.screenText();
  // A name range such as this is refused, and the question stays open for the number range typed
  // next.
  ASSERT_TRUE(answer(run, "Columns to store: all//", "school-books\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("is neither a column number nor a name")) << run.screenText();
  // Columns 1 to 3 of the 4 leave out the remark, hence 10 rows of 3 give the 30 values counted
  // below.
  run.type("1-3\r");
  ASSERT_TRUE(answer(run, "(none for none): NA .//", "\r")) << run.screenText();
  // Replaces the default -9999, so the two missing cells show up as the 9 ending the third and the
  // eighth stored row.
  ASSERT_TRUE(answer(run, "Value stored for a missing cell: -9999//", "9\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Cells that are not numbers: 1//", "\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("The first rows as they will be stored:")) << run.screenText();
  EXPECT_TRUE(run.waitForText("1 1 9")) << run.screenText();
  EXPECT_TRUE(run.waitForText("10 rows, 30 values (2 missing); 0 cells were not numbers."))
      << run.screenText();
  EXPECT_EQ(workspace.read("READING.DAT"), "");  // nothing before the yes
  ASSERT_TRUE(answer(run, "Store these rows? Y//", "\r")) << run.screenText();
  ASSERT_TRUE(
      run.waitForText("10 rows of 3 values stored in READING.DAT, 2 of the values missing."))
      << run.screenText();
  ASSERT_TRUE(answer(run, "Press any key to continue", "k")) << run.screenText();
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(workspace.read("READING.DAT"),
            "1 1 3\r\n1 2 5\r\n1 1 9\r\n2 1 2\r\n2 2 4\r\n2 2 6\r\n3 1 1\r\n3 2 9\r\n3 1 2\r\n"
            "3 2 7\r\n");
  // The run only read them.
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

// Ctrl-C ends ENTRY but not mibo: the main menu returns and still takes q.
TEST(EntryTerminal, CtrlCKeepsTheRowsTypedSoFar) {
  PackageWorkspace workspace({"ENTRY.EXE"});
  TerminalHarness run(workspace.options());
  startEntry(run, "PART.DAT");
  run.type("\r");
  ASSERT_TRUE(answer(run, "Values in each row:", "3\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Row 1:", "1 2 3\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Row 2:", "4 5 6\r")) << run.screenText();
  // The control character comes in place of Enter, so "7 8" is never a finished row and must not
  // reach the file.
  ASSERT_TRUE(answer(run, "Row 3:", "7 8\x03")) << run.screenText();
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(workspace.read("PART.DAT"), "1 2 3\r\n4 5 6\r\n");
}

// Killed or cut off from its terminal while a row is being typed, ENTRY leaves every row it
// accepted in the file, each whole.
struct Interruption {
  const char* name;
  // Zero is free for this, as no signal has that number.
  int signal;  // 0: the terminal hangs up
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of
// Interruption. Without it a parameter would be printed as raw bytes.
void PrintTo(const Interruption& interruption, std::ostream* out) {
  *out << interruption.name;
}

class EntryInterrupted : public testing::TestWithParam<Interruption> {};

// Three rows are accepted and a fourth is left half typed when the run is cut off. SIGKILL can't
// be caught, so that case passes only if the rows have left the program before the signal comes.
TEST_P(EntryInterrupted, KeepsEveryAcceptedRow) {
  PackageWorkspace workspace({"ENTRY.EXE"});
  TerminalHarness run(workspace.options());
  startEntry(run, "KEPT.DAT");
  run.type("\r");
  ASSERT_TRUE(answer(run, "Values in each row:", "2\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Row 1:", "1 2\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Row 2:", "3 4\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Row 3:", "5 6\r")) << run.screenText();
  // No Enter here, which leaves row 4 open.
  ASSERT_TRUE(answer(run, "Row 4:", "7")) << run.screenText();
  // Waiting for the echoed 7 makes sure that the interruption falls within row 4 and not before
  // row 3 is taken.
  ASSERT_TRUE(run.waitForText("Row 4: 7")) << run.screenText();
  if (GetParam().signal != 0) {
    run.kill(GetParam().signal);
  } else {
    run.hangUp();
  }
  // The exact status is left open because the ways of ending differ; the file is read only after
  // this wait.
  EXPECT_NE(run.waitForExit(), -1);
  EXPECT_EQ(workspace.read("KEPT.DAT"), "1 2\r\n3 4\r\n5 6\r\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, EntryInterrupted,
                         testing::Values(Interruption{"SIGKILL", SIGKILL},
                                         Interruption{"SIGHUP", SIGHUP},
                                         Interruption{"SIGTERM", SIGTERM},
                                         Interruption{"hangUp", 0}),
                         [](const testing::TestParamInfo<Interruption>& param) {
                           // The name becomes the end of the test's name, as in
                           // KeepsEveryAcceptedRow/SIGKILL. GoogleTest wants these unique and made
                           // of letters, digits and underscores, so a new case's name can't hold
                           // blanks or hyphens.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace mibo::test
