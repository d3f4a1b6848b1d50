// PREPARE.EXE from choice 6 of the real menu: a control file written for a small design, and
// a broken control file checked, which leaves neither it changed nor an empty file behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/InputFiles.h"
#include "terminal/PackageWorkspace.h"

namespace mibo::test {
namespace {

// Stops at PREPARE's first question with the reply still to be typed: Enter or 1 writes a control
// file, 2 checks one. A failed wait leaves just this function, and the calling test then fails at
// its own next wait.
void startPrepare(TerminalHarness& run, std::string_view controlName) {
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("6\r");
  ASSERT_TRUE(answer(run, "Control File name desired:", std::string(controlName) + "\r"))
      << run.screenText();
  ASSERT_TRUE(run.waitForText("Check a control file")) << run.screenText();
}

TEST(PrepareTerminal, ChoiceSixWritesAControlFileForADesign) {
  PackageWorkspace workspace({"PREPARE.EXE"});
  // Four rows of one value, which is what two groups of two subjects need.
  workspace.write("GS.DAT", "12\r\n15\r\n9\r\n11\r\n");
  TerminalHarness run(workspace.options());
  startPrepare(run, "GS.CTL");
  run.type("\r");
  ASSERT_TRUE(answer(run, "Kind: 1//", "\r")) << run.screenText();
  // The name offered is that of the control file with OUT as its extension; Enter accepts it.
  ASSERT_TRUE(answer(run, "Output file/device: GS.OUT//", "\r")) << run.screenText();
  // The titles end at a line that begins with END, so a title such as this one would cut them
  // short. It is refused and the question stays.
  ASSERT_TRUE(answer(run, "Title:", "ENDURANCE\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("A title line may not begin with END")) << run.screenText();
  run.type("Two groups of two\r");
  // An earlier "Title:" is still on the screen, so the search starts at the title just typed.
  // While that has not appeared, the inner find gives npos, the outer one then finds nothing, and
  // the wait goes on.
  ASSERT_TRUE(run.waitUntil([&] {
    return run.screenText().find("Title:", run.screenText().find("Two groups of two")) !=
           std::string::npos;
  })) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText("Give a one letter string of the design")) << run.screenText();
  // Six letters, one more than the limit of five named in the message.
  ASSERT_TRUE(answer(run, "Design:", "GSWXYZ\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText(" The maximum number of factors is 5.")) << run.screenText();
  // Small letters are accepted. The questions repeat them as typed, but the control file gets
  // DESIGN GS in capitals.
  run.type("gs\r");
  ASSERT_TRUE(answer(run, "     Level of factor g:", "2\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "     Level of factor s: (# of Subjects per cell):", "1\r"))
      << run.screenText();
  ASSERT_TRUE(run.waitForText("Give 2 to 32767 subjects per cell.")) << run.screenText();
  // The first asking of this question still stands higher up, so waiting for its text would
  // succeed at once. The row with the cursor shows that it has been asked again.
  ASSERT_TRUE(run.waitUntil([&] {
    return run.rowTrimmed(run.cursor().first) ==
           "     Level of factor s: (# of Subjects per cell):";
  })) << run.screenText();
  run.type("2\r");
  ASSERT_TRUE(answer(run, "Number of Covariates: 0//", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Number of Continuous factors: 0//", "\r")) << run.screenText();
  // Two groups times two subjects make four rows, each with a single value.
  ASSERT_TRUE(run.waitForText("     You need to store  1 variable (Columns) and  4   data (Rows)"))
      << run.screenText();
  ASSERT_TRUE(answer(run, "for trend (none):", "S\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("S, the subjects, takes no TREND.")) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(answer(run, "that are not data: 0//", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Valid range (none to end):", "1 0 100\r")) << run.screenText();
  ASSERT_TRUE(run.waitUntil([&] {
    return run.screenText().find("Valid range (none to end):", run.screenText().find("1 0 100")) !=
           std::string::npos;
  })) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(answer(run, "Data file:", "GS.DAT\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("GS.DAT holds 4 rows of 1 value, as the design needs."))
      << run.screenText();
  ASSERT_TRUE(run.waitForText("The control file GS.CTL:")) << run.screenText();
  // rowShowing gives 0 when no row matches, as rows count from 1.
  EXPECT_NE(rowShowing(run, "END OF TITLES"), 0) << run.screenText();
  EXPECT_NE(rowShowing(run, "DATA GS.DAT"), 0) << run.screenText();
  ASSERT_TRUE(answer(run, "Press any key to continue", "k")) << run.screenText();
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  // The range typed becomes the MISSING line. The questions left at their offered or empty
  // replies, such as covariates, trend and lines to skip, add no lines.
  EXPECT_EQ(workspace.read("GS.CTL"),
            "GS.OUT\r\nTwo groups of two\r\nEND OF TITLES\r\nANALYSIS ANOVA\r\nDESIGN GS\r\n"
            "LEVELS 2 2\r\nMISSING 1 0 100\r\nDATA GS.DAT\r\n");
}

TEST(PrepareTerminal, ChoiceSixWritesARegressionWithStepsOverADataFileThatDoesNotFit) {
  PackageWorkspace workspace({"PREPARE.EXE"});
  // The second row is one value short for three columns. R3.DAT is the same file with that value
  // filled in.
  workspace.write("R.DAT", "1 2 3\r\n4 5\r\n");
  workspace.write("R3.DAT", "1 2 3\r\n4 5 6\r\n");
  TerminalHarness run(workspace.options());
  startPrepare(run, "R.CTL");
  run.type("1\r");
  ASSERT_TRUE(answer(run, "Kind: 1//", "2\r")) << run.screenText();
  // The control file's own name in small letters: it must be recognised whatever the case, or the
  // output would overwrite the control file.
  ASSERT_TRUE(answer(run, "Output file/device: R.OUT//", "r.ctl\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("r.ctl is this control file: give another name."))
      << run.screenText();
  run.type("PRN\r");
  ASSERT_TRUE(answer(run, "Title:", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Values in each data row:", "1\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("A regression needs at least 2 values in a row")) << run.screenText();
  ASSERT_TRUE(run.waitUntil([&] {
    return run.rowTrimmed(run.cursor().first) == "     Values in each data row:";
  })) << run.screenText();
  run.type("3\r");
  ASSERT_TRUE(answer(run, "8 characters at most (none):", "speed a b\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "(a column's number or name): 1//", "speed\r")) << run.screenText();
  // The offer is the columns left beside the dependent one. Entering just "a" leaves "b" for a
  // second step, and the empty reply at step 3 ends the steps.
  ASSERT_TRUE(answer(run, "Columns entered at step 1: 2 3//", "a\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Columns entered at step 2 (none to end):", "b\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Columns entered at step 3 (none to end):", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "that are not data: 0//", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Valid range (none to end):", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Data file:", "R.DAT\r")) << run.screenText();
  // The row "4 5" has three characters, so column 4 is the place just after it, where the third
  // value is missed.
  ASSERT_TRUE(run.waitForText("R.DAT, line 2, column 4: the row has 2 values where 3 are"))
      << run.screenText();
  // Enter takes the N, and the data file is asked for again.
  ASSERT_TRUE(answer(run, "Keep R.DAT all the same? N//", "\r")) << run.screenText();
  ASSERT_TRUE(run.waitUntil([&] {
    return run.rowTrimmed(run.cursor().first) == "     Data file:";
  })) << run.screenText();
  run.type("R3.DAT\r");
  ASSERT_TRUE(run.waitForText("R3.DAT holds 2 rows of 3 values.")) << run.screenText();
  ASSERT_TRUE(answer(run, "Press any key to continue", "k")) << run.screenText();
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  // With no titles, the END line comes straight after the output name. Each step typed has a STEP
  // line of its own.
  EXPECT_EQ(workspace.read("R.CTL"),
            "PRN\r\nEND OF TITLES\r\nANALYSIS REGRESSION\r\nVARIABLES 3\r\nNAMES speed a b\r\n"
            "DEPENDENT speed\r\nSTEP a\r\nSTEP b\r\nDATA R3.DAT\r\n");
}

TEST(PrepareTerminal, ChoiceSixChecksABrokenFileAndLeavesNoEmptyFileBehind) {
  PackageWorkspace workspace({"PREPARE.EXE"});
  const std::string broken =
      "GS.OUT\r\nEND\r\nANALYSIS ANOVA\r\nDESIGN GSW\r\nLEVELS 2 3\r\nCOLOUR red\r\nDATA\r\n1\r\n";
  workspace.write("BROKEN.CTL", broken);
  const InputFiles inputs(workspace.path, {"BROKEN.CTL"});
  TerminalHarness run(workspace.options());
  startPrepare(run, "NEW.CTL");
  // The file named at the start already exists, still empty, when the menu appears. Choosing to
  // check another file must therefore remove it again.
  EXPECT_TRUE(workspace.exists("NEW.CTL"));
  run.type("2\r");
  // Typed in small letters, it still finds BROKEN.CTL, and the messages repeat the name as it was
  // typed.
  ASSERT_TRUE(answer(run, "Control file to check:", "broken.ctl\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("2 problems found in broken.ctl:")) << run.screenText();
  // The problems are looked up from the heading's row downwards. The first one is too long for a
  // row and goes on in the next, with the same indent.
  const int at = rowShowing(run, "     2 problems found in broken.ctl:");
  ASSERT_NE(at, 0) << run.screenText();
  EXPECT_EQ(run.rowTrimmed(at + 1),
            "     broken.ctl, line 5, column 1: LEVELS gives 2 counts for the 3 letters of");
  EXPECT_EQ(run.rowTrimmed(at + 2), "     the design GSW");
  EXPECT_EQ(run.rowTrimmed(at + 3),
            "     broken.ctl, line 6, column 1: \"COLOUR\" is not a keyword of the analysis");
  ASSERT_TRUE(answer(run, "Check another control file? N//", "y\r")) << run.screenText();
  // Written while PREPARE is running but before its name is typed, so it is there when the program
  // opens it. The 2 by 2 design has its four values after the DATA line.
  workspace.write("GOOD.CTL",
                  "GS.OUT\r\nEND\r\nANALYSIS ANOVA\r\nDESIGN GS\r\nLEVELS 2 2\r\n"
                  "DATA\r\n1\r\n2\r\n3\r\n4\r\n");
  ASSERT_TRUE(run.waitUntil([&] {
    return run.rowTrimmed(run.cursor().first).find("Control file to check:") != std::string::npos;
  })) << run.screenText();
  run.type("GOOD.CTL\r");
  ASSERT_TRUE(run.waitForText("     No problems found.")) << run.screenText();
  ASSERT_TRUE(run.waitUntil([&] {
    return run.rowTrimmed(run.cursor().first).find("Check another control file? N//") !=
           std::string::npos;
  })) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_EQ(workspace.read("BROKEN.CTL"), broken);
  EXPECT_FALSE(workspace.exists("NEW.CTL"));
  // The run only read them.
  EXPECT_EQ(inputs.changed(), std::vector<std::string>{});
}

TEST(PrepareTerminal, CtrlCWhileWritingLeavesNoEmptyFileBehind) {
  PackageWorkspace workspace({"PREPARE.EXE"});
  TerminalHarness run(workspace.options());
  startPrepare(run, "NEW.CTL");
  run.type("\r");
  ASSERT_TRUE(answer(run, "Kind: 1//", "\r")) << run.screenText();
  // The \x03 is Ctrl-C, sent in place of a reply. It must lead back to the main menu and take the
  // still empty NEW.CTL away.
  ASSERT_TRUE(answer(run, "Output file/device: NEW.OUT//", "\x03")) << run.screenText();
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  EXPECT_FALSE(workspace.exists("NEW.CTL"));
}

TEST(PrepareTerminal, ChoiceSixWritesDummyVariablesForAFileStillToBeStored) {
  PackageWorkspace workspace({"PREPARE.EXE"});
  TerminalHarness run(workspace.options());
  startPrepare(run, "CODES.CTL");
  run.type("\r");
  ASSERT_TRUE(answer(run, "Kind: 1//", "3\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Output file/device: CODES.OUT//", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Title:", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Values in each data row:", "2\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "8 characters at most (none):", "\r")) << run.screenText();
  // Rows have two values, so column 3 is refused, but not until the coding has been given too.
  // Both questions then come again.
  ASSERT_TRUE(answer(run, "Column to code:", "3\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Coding: 1//", "2\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Column 3 is beyond the 2 values of a row.")) << run.screenText();
  ASSERT_TRUE(answer(run, "     Column to code: ", "2\r")) << run.screenText();
  ASSERT_TRUE(run.waitUntil([&] {
    return run.rowTrimmed(run.cursor().first) == "     Coding: 1//";
  })) << run.screenText();
  run.type("2\r");
  ASSERT_TRUE(answer(run, "Column to code (none to end):", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Data file to write: CODES.DUM//", "\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "that are not data: 0//", "1\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Valid range (none to end):", "\r")) << run.screenText();
  // This is the file the analysis will write; reading the data from it as well would destroy its
  // own input, so the name is refused.
  ASSERT_TRUE(answer(run, "Data file:", "CODES.DUM\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("WRITE names the data file that is read.")) << run.screenText();
  // No such file exists. The name is accepted all the same, with a notice, because the data may be
  // stored later.
  run.type("GROUPS.DAT\r");
  ASSERT_TRUE(run.waitForText("GROUPS.DAT cannot be read yet: store its data (choice 7)"))
      << run.screenText();
  ASSERT_TRUE(answer(run, "Press any key to continue", "k")) << run.screenText();
  ASSERT_TRUE(atMainMenu(run)) << run.screenText();
  run.type("q\r");
  EXPECT_EQ(run.waitForExit(), 0);
  // The one line to skip gives SKIP 1, where a count of 0 writes no such line. Coding 2 appears as
  // EFFECT.
  EXPECT_EQ(workspace.read("CODES.CTL"),
            "CODES.OUT\r\nEND OF TITLES\r\nANALYSIS DUMMY\r\nVARIABLES 2\r\nCODE 2 EFFECT\r\n"
            "WRITE CODES.DUM\r\nSKIP 1\r\nDATA GROUPS.DAT\r\n");
}

}  // namespace
}  // namespace mibo::test
