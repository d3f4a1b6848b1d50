/*
 * Drives the shell's review of a package program's output, from the question whether to display
 * it, through printing, to handing over to the plotting program. Each test sets up a fresh
 * ReviewRun, with its block, files, printer and launcher, before calling run with all its keys in
 * one string. The run stops where the keys end or at a hand-off, so the row of the cursor tells
 * which question was reached. The trace also finds text that has since been cleared, while the row
 * checks look at the screen as it stands at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/Console.h"
#include "dialog/failing_reads.h"
#include "dialog/launch_helpers.h"
#include "dialog/screen_trace.h"
#include "files/Channels.h"
#include "handoff/HandOffBlock.h"
#include "support/DialogRun.h"

namespace mibo::test {
namespace {

constexpr std::string_view pauseText = "Press '^' (Shift 6) to stop, any other key to continue";
constexpr std::string_view displayQuestion = "Display the output? Y//";
constexpr std::string_view printQuestion = "Print the output? N//";
constexpr std::string_view plotQuestion = "Plot the means: Y//";
constexpr std::string_view anyKey = "Press any key to continue";

// A start of the shell after a package program handed back ANOVA.OUT for the control file
// ANOVA.CTL, with a trace of everything shown.
struct ReviewRun : DialogRun {
  ScreenTrace trace;
  explicit ReviewRun(std::string outputName = "ANOVA.OUT") {
    state.console.display = &trace;
    state.block.outputName = std::move(outputName);
    state.block.controlName = "ANOVA.CTL";
  }
  // The plotting question is asked only when the data name equals this marker exactly, so a run
  // without this call goes from printing straight to the main menu.
  void plottable() { state.block.dataName = std::string(plotMarker); }
  // The question whose reply the keys ran out in.
  std::string asked() const { return rowTrimmed(state.console.screen.row); }
};

std::string numbered(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "output line %02d", i);
  return text;
}

std::vector<std::string> numberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(numbered(i));
  return lines;
}

// Names an output other than the block's ANOVA.OUT, so that a test can tell which of the two names
// is handed on, and has an END line, without which plotting fails.
const std::string controlFile =
    crlfLines({"OTHER.OUT", "Reading speed of three groups", "END OF TITLES", "12.0", "14.5"});

testing::AssertionResult showsMainMenu(const DialogRun& run) {
  return showsRows(
      run, {"   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis", "   2.  Plotting Utility"});
}

TEST(ReviewDisplay, PausesAfterEvery22FileLines) {
  struct Case {
    int lines;
    int pauses;
  };
  // The pause count is lines / 22 rounded down: 21 lines give none, 22 give one even though
  // nothing follows, and 45 give two with one line left over.
  for (const Case c :
       {Case{0, 0}, Case{1, 0}, Case{21, 0}, Case{22, 1}, Case{23, 1}, Case{44, 2}, Case{45, 2}}) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines");
    ReviewRun run;
    run.writeFile("ANOVA.OUT", crlfLines(numberedLines(c.lines)));
    // The first key accepts the display by its default, then one x answers each expected pause. A
    // pause too many would leave the run waiting at it, and one too few would type an x into the
    // printing question, so the check of asked() catches both.
    run.run("\r" + std::string(static_cast<std::size_t>(c.pauses), 'x'));
    EXPECT_EQ(run.trace.count(pauseText), c.pauses);
    for (int i = 1; i <= c.lines; ++i) EXPECT_EQ(run.trace.count(numbered(i)), 1) << i;
    EXPECT_EQ(run.asked(), printQuestion);
    EXPECT_FALSE(isOpen(run.state.channels, 1));
  }
}

// A line of three screenfuls (22 rows of 80 characters each): 3519 letters, a two-byte
// character across the second screenful's end, then 79 more letters.
const std::string longLine = std::string(3519, 'a') + "\xC3\xA9" + std::string(79, 'z');

// A line counts once among the 22 lines of a screenful; the pause comes inside it after
// each screenful of it too.
TEST(ReviewDisplay, ALongLinePausesAfterEachScreenfulOfIt) {
  ReviewRun run;
  std::vector<std::string> lines = numberedLines(21);
  // With the long line in front the file has 22 lines, so the third pause comes after the last
  // numbered one; the first two come inside the long line.
  lines.insert(lines.begin(), longLine);
  run.writeFile("ANOVA.OUT", crlfLines(lines));
  run.run("\rxxx");
  EXPECT_EQ(run.trace.count(pauseText), 3);
  // The 3519 letters fill 43 rows of 80 and leave 79 for the 44th. The two-byte character would
  // end at byte 3521, past the 3520 of two screenfuls, so it moves to the next screenful whole.
  EXPECT_EQ(run.trace.count(std::string(80, 'a')), 43);
  EXPECT_EQ(run.trace.count("\xC3\xA9" + std::string(79, 'z')), 1);  // the character whole
  EXPECT_EQ(run.trace.count(numbered(21)), 1);
  EXPECT_EQ(run.asked(), printQuestion);
}

TEST(ReviewDisplay, ACaretInsideALongLineStopsTheDisplay) {
  ReviewRun run;
  run.writeFile("ANOVA.OUT", crlfLines({longLine, "after the long line"}));
  run.run("\rx^");
  EXPECT_EQ(run.trace.count(pauseText), 2);
  EXPECT_EQ(run.trace.count("\xC3\xA9" + std::string(79, 'z')), 0);
  EXPECT_EQ(run.trace.count("after the long line"), 0);
  EXPECT_EQ(run.asked(), printQuestion);
  EXPECT_FALSE(isOpen(run.state.channels, 1));
}

// Longer than the pieces that printing reads.
const std::string printedLine = std::string(200000, 'p') + "\r" + std::string(70000, 'q');

TEST(ReviewPrint, ALongLineIsPrintedWhole) {
  ReviewRun run;
  // The line is 270001 bytes long with a lone carriage return inside, which is text and not a line
  // end. It comes first, after a short line and unended at the end of the file, and must reach the
  // printer as one entry each time.
  const std::vector<std::string> lines{printedLine, "short", printedLine};
  run.writeFile("ANOVA.OUT", crlfLines(lines) + printedLine);  // the last without a line end
  run.run("n\ry\r");
  EXPECT_EQ(
      run.printer.jobs,
      (std::vector<std::vector<std::string>>{{printedLine, "short", printedLine, printedLine}}));
}

TEST(ReviewDisplay, TheScreenfulAndThePrintingQuestionBelowIt) {
  {
    ReviewRun run;
    run.writeFile("ANOVA.OUT", "");
    run.run("\r");
    EXPECT_EQ(run.rowTrimmed(1), "");
    EXPECT_EQ(run.rowTrimmed(2), printQuestion);
  }
  {
    ReviewRun run;
    run.writeFile("ANOVA.OUT", crlfLines(numberedLines(21)));
    run.run("\r");
    for (int row = 1; row <= 21; ++row) EXPECT_EQ(run.rowTrimmed(row), numbered(row));
    EXPECT_EQ(run.rowTrimmed(22), "");
    EXPECT_EQ(run.rowTrimmed(23), printQuestion);
  }
  {
    // At the pause: 22 lines from row 1 on a cleared screen, the prompt on row 24.
    ReviewRun run;
    run.writeFile("ANOVA.OUT", crlfLines(numberedLines(23)));
    run.run("\r");
    for (int row = 1; row <= 22; ++row) EXPECT_EQ(run.rowTrimmed(row), numbered(row));
    EXPECT_EQ(run.rowTrimmed(24), pauseText);
    EXPECT_FALSE(run.trace.shown(numbered(23)));
  }
}

TEST(ReviewDisplay, FormFeedLinesAreCountedButNotShown) {
  std::vector<std::string> lines = numberedLines(21);
  // The lone form feed is the 22nd line: it brings on the pause although row 22 stays empty, and
  // the text after it waits behind the pause.
  lines.push_back("\f");
  lines.push_back("after the page break");
  ReviewRun run;
  run.writeFile("ANOVA.OUT", crlfLines(lines));
  run.run("\r");
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(run.rowTrimmed(row), numbered(row));
  EXPECT_EQ(run.rowTrimmed(22), "");
  EXPECT_EQ(run.rowTrimmed(24), pauseText);
  EXPECT_FALSE(run.trace.shown("after the page break"));
}

TEST(ReviewDisplay, AFormFeedWithTextIsShownUnchanged) {
  ReviewRun run;
  // A form feed is hidden when it is the whole line. With text or a second form feed beside it, it
  // is drawn as the character U+2640.
  run.writeFile("ANOVA.OUT", crlfLines({"\fpage two", "\f\f", "page\f"}));
  run.run("\r");
  EXPECT_EQ(run.rowTrimmed(1), "\u2640page two");
  EXPECT_EQ(run.rowTrimmed(2), "\u2640\u2640");
  EXPECT_EQ(run.rowTrimmed(3), "page\u2640");
  EXPECT_EQ(run.asked(), printQuestion);
}

TEST(ReviewDisplay, AWideLineTakesTwoRowsButCountsAsOne) {
  std::vector<std::string> lines = {std::string(100, 'w')};
  for (int i = 2; i <= 23; ++i) lines.push_back(numbered(i));
  ReviewRun run;
  run.writeFile("ANOVA.OUT", crlfLines(lines));
  run.run("\r");
  EXPECT_EQ(run.rowTrimmed(1), std::string(80, 'w'));
  EXPECT_EQ(run.rowTrimmed(2), std::string(20, 'w'));
  EXPECT_EQ(run.rowTrimmed(23), numbered(22));
  EXPECT_EQ(run.rowTrimmed(24), pauseText);
  EXPECT_FALSE(run.trace.shown(numbered(23)));
}

TEST(ReviewDisplay, CaretAtThePauseStopsWithoutReadingOn) {
  ReviewRun run;
  run.writeFile("ANOVA.OUT", crlfLines(numberedLines(30)));
  run.run("\r^");
  EXPECT_EQ(run.trace.count(pauseText), 1);
  EXPECT_TRUE(run.trace.shown(numbered(22)));
  EXPECT_FALSE(run.trace.shown(numbered(23)));
  EXPECT_EQ(run.asked(), printQuestion);
  EXPECT_FALSE(isOpen(run.state.channels, 1));
}

TEST(ReviewQuestions, DisplayRepliesLookAtTheFirstCharacterAndDefaultToYes) {
  struct Case {
    std::string reply;
    bool shows;
  };
  // An empty reply takes the default. The blank in " y" counts as the first character, so that
  // reply is a no, as are the other replies here that do not start with y or Y.
  const std::vector<Case> cases = {
      {"", true},   {"y", true},   {"Y", true},  {"yes", true}, {"N", false},
      {"n", false}, {"no", false}, {"x", false}, {" y", false}, {"1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reply [" + c.reply + "]");
    ReviewRun run;
    run.writeFile("ANOVA.OUT", crlfLines({"the only output line"}));
    run.run(c.reply + "\r");
    EXPECT_EQ(run.trace.shown("the only output line"), c.shows);
    EXPECT_EQ(run.asked(), printQuestion);
  }
}

TEST(ReviewQuestions, PrintRepliesDefaultToNo) {
  struct Case {
    std::string reply;
    bool prints;
  };
  const std::vector<Case> cases = {
      {"", false},  {"y", true},  {"Y", true},   {"Yes", true},
      {"N", false}, {"n", false}, {" y", false}, {"x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reply [" + c.reply + "]");
    ReviewRun run;
    run.writeFile("ANOVA.OUT", crlfLines({"first", "second"}));
    run.run("n\r" + c.reply + "\r");
    if (c.prints) {
      EXPECT_EQ(run.printer.jobs, (std::vector<std::vector<std::string>>{{"first", "second"}}));
    } else {
      EXPECT_TRUE(run.printer.jobs.empty());
    }
    EXPECT_FALSE(run.trace.shown(plotQuestion));
    EXPECT_TRUE(showsMainMenu(run));
    EXPECT_FALSE(isOpen(run.state.channels, 1));
  }
}

TEST(ReviewQuestions, PlotRepliesDefaultToYes) {
  struct Case {
    std::string reply;
    bool plots;
  };
  const std::vector<Case> cases = {
      {"", true},   {"y", true},  {"Y", true},   {"yes", true},
      {"n", false}, {"N", false}, {" y", false}, {"x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reply [" + c.reply + "]");
    ReviewRun run;
    run.plottable();
    run.writeFile("ANOVA.OUT", crlfLines({"output"}));
    // A yes hands over only if the control file can be read up to its END line, so the file has to
    // be there for the plotting cases.
    run.writeFile("ANOVA.CTL", controlFile);
    run.run("n\rn\r" + c.reply + "\r");
    EXPECT_EQ(run.handedOff(), c.plots);
    if (!c.plots) {
      EXPECT_TRUE(showsMainMenu(run));
    }
  }
}

TEST(ReviewQuestions, TheQuestionsFollowEachOtherAfterOneEmptyLine) {
  ReviewRun run("MISSING.OUT");
  run.plottable();
  run.run("n\rn\r");
  EXPECT_TRUE(showsRows(run, {std::string(displayQuestion) + "n", "",
                              std::string(printQuestion) + " n", "", std::string(plotQuestion)}));
  EXPECT_EQ(run.rowTrimmed(1), std::string(displayQuestion) + "n");
  // Declining both never opens the output, which is not there at all.
  EXPECT_FALSE(run.trace.shown("could not be read"));
}

TEST(ReviewDevices, ADeviceOutputIsNeitherShownNorPrinted) {
  // Names with a colon, and the names that the channels open as devices.
  for (const std::string name :
       {"LPT1:", "C:OUT.LST", "prn:", "A:", "PRN", "LPT1", "lpt3", "NUL", "con", " NUL "}) {
    SCOPED_TRACE(name);
    {
      ReviewRun run(name);
      run.plottable();
      printLine(run.state.console, "what the program left");
      // No key is given: with a device for output, the plotting question is the first to need one.
      // It comes one empty row below what the program left, so review must not clear the screen
      // first.
      run.run("");
      EXPECT_EQ(run.rowTrimmed(1), "what the program left");
      EXPECT_EQ(run.rowTrimmed(2), "");
      EXPECT_EQ(run.rowTrimmed(3), plotQuestion);
      EXPECT_FALSE(run.trace.shown(displayQuestion));
      EXPECT_FALSE(run.trace.shown(printQuestion));
    }
    ReviewRun run(name);
    run.run("");
    EXPECT_FALSE(run.trace.shown(displayQuestion));
    EXPECT_FALSE(run.trace.shown(printQuestion));
    EXPECT_FALSE(run.trace.shown(plotQuestion));
    EXPECT_TRUE(showsMainMenu(run));
  }
}

TEST(ReviewPlot, OnlyTheExactMarkerOffersThePlot) {
  // Each name is a near miss: nothing, one sign too few or too many, a blank on either side, or an
  // ordinary data file. A comparison that trimmed the name or matched only its beginning would
  // fail here.
  const std::vector<std::string> dataNames = {
      "",
      std::string(9, '%'),
      std::string(11, '%'),
      std::string(10, '%') + " ",
      " " + std::string(10, '%'),
      "SURVEY.DAT",
  };
  for (const std::string& dataName : dataNames) {
    SCOPED_TRACE("dataName [" + dataName + "]");
    ReviewRun run;
    run.state.block.dataName = dataName;
    run.run("n\rn\r");
    EXPECT_FALSE(run.trace.shown(plotQuestion));
    EXPECT_TRUE(showsMainMenu(run));
    EXPECT_EQ(run.state.block.dataName, dataName);
  }
}

TEST(ReviewPlot, HandsOverWithTheOutputNameAsHandedBack) {
  ReviewRun run;
  run.plottable();
  run.state.block.packageTitle = "Title as the program left it";
  run.state.block.reservedSlot = "kept";
  run.writeFile("ANOVA.OUT", crlfLines({"output"}));
  run.writeFile("ANOVA.CTL", controlFile);
  run.run("n\rn\r\r");
  ASSERT_TRUE(run.handedOff());
  const HandOffRecord& record = run.handOff();
  EXPECT_EQ(record.program, "AVGCHART.EXE");
  EXPECT_EQ(record.block.outputName, "ANOVA.OUT");
  EXPECT_EQ(record.block.controlName, "ANOVA.CTL");
  EXPECT_EQ(record.block.dataName, plotMarker);
  EXPECT_EQ(record.block.packageTitle, "Title as the program left it");
  EXPECT_EQ(record.block.reservedSlot, "kept");
  EXPECT_EQ(run.state.mainChoice, 2);
  // Channel 1 must be left open just past the END line, at the first number. The three lines take
  // 11, 31 and 15 bytes with their line ends, so the position is 57.
  const std::string upToEnd =
      crlfLines({"OTHER.OUT", "Reading speed of three groups", "END OF TITLES"});
  EXPECT_EQ(
      record.channels,
      (std::vector<ChannelRecord>{{1, "ANOVA.CTL", false, static_cast<long>(upToEnd.size())}}));
  EXPECT_FALSE(run.exists("OTHER.OUT"));
}

TEST(ReviewPrinting, EveryLineGoesToThePrinterAsOneJob) {
  ReviewRun run;
  // 30 lines and two lone form feeds make 32, so the display pauses once, which the x among the
  // keys answers. The display hides the form feeds, but the printer must get them as lines.
  std::vector<std::string> lines = numberedLines(30);
  lines.insert(lines.begin() + 5, "\f");
  lines.push_back("\f");
  run.writeFile("ANOVA.OUT", crlfLines(lines));
  run.run("\rx" + std::string("y\r"));
  EXPECT_EQ(run.printer.jobs, std::vector<std::vector<std::string>>{lines});
  EXPECT_FALSE(run.printer.jobOpen);
  EXPECT_TRUE(showsMainMenu(run));
  EXPECT_FALSE(isOpen(run.state.channels, 1));
}

TEST(ReviewFailures, AFailedDisplayStillPlotsTheMeans) {
  ReviewRun run("MISSING.OUT");
  run.plottable();
  run.writeFile("ANOVA.CTL", controlFile);
  // The failed display skips the printing question: after the x at the message, the last key
  // already answers the plotting question with its default.
  run.run("\rx\r");
  ASSERT_TRUE(run.handedOff());
  EXPECT_EQ(run.handOff().program, "AVGCHART.EXE");
  EXPECT_EQ(run.handOff().block.outputName, "MISSING.OUT");
}

// A failure of review: its message below what the screen shows, then a key, then the main
// menu, with nothing left open.
struct FailureCase {
  std::string name;
  std::string keys;
  std::vector<std::string> shown;  // rows, the message among them
  // Called after the marker and the failing reads are in place and before the run starts, once for
  // each of the three runs of a case.
  std::function<void(ReviewRun&)> prepare;
};

// Each case runs three times with longer keys, because a run can be looked at only where its keys
// end: at the message, after the key that leaves it, and at the main menu.
TEST(ReviewFailures, AreReportedThenTheMainMenuFollowsAKey) {
  const std::string outputLines = crlfLines(numberedLines(3));
  const std::vector<FailureCase> cases = {
      {"display of a missing output",
       "\r",
       {"", "     MISSING.OUT could not be read.", "", std::string(anyKey)},
       [](ReviewRun& run) { run.state.block.outputName = "MISSING.OUT"; }},
      {"display of an output that fails half-way",
       "\r",
       {numbered(1), "", "     ANOVA.OUT could not be read.", "", std::string(anyKey)},
       [&](ReviewRun& run) { run.writeFile("ANOVA.OUT", outputLines); }},
      {"printing of a missing output",
       "n\ry\r",
       {std::string(printQuestion) + " y", "", "     MISSING.OUT could not be read.", "",
        std::string(anyKey)},
       [](ReviewRun& run) { run.state.block.outputName = "MISSING.OUT"; }},
      {"a printer that fails",
       "n\ry\r",
       {std::string(printQuestion) + " y", "", "     The printer could not print the output.", "",
        std::string(anyKey)},
       [&](ReviewRun& run) {
         run.writeFile("ANOVA.OUT", outputLines);
         run.printer.failing = true;
       }},
      {"a printer that fails and says why",
       "n\ry\r",
       {std::string(printQuestion) + " y", "", "     The printer could not print the output.",
        "     lp: The printer or class does not exist.", "", std::string(anyKey)},
       [&](ReviewRun& run) {
         run.writeFile("ANOVA.OUT", outputLines);
         run.printer.failing = true;
         run.printer.saying = "lp: The printer or class does not exist.";
       }},
      {"a missing control file",
       "n\rn\r\r",
       {std::string(plotQuestion), "", "     The means could not be plotted.", "",
        std::string(anyKey)},
       [](ReviewRun&) {}},
      {"an empty control file",
       "n\rn\r\r",
       {std::string(plotQuestion), "", "     The means could not be plotted.", "",
        std::string(anyKey)},
       [](ReviewRun& run) { run.writeFile("ANOVA.CTL", ""); }},
      {"a control file without an END line",
       "n\rn\r\r",
       {std::string(plotQuestion), "", "     The means could not be plotted.", "",
        std::string(anyKey)},
       [](ReviewRun& run) {
         run.writeFile("ANOVA.CTL", crlfLines({"ANOVA.OUT", "title"}));
       }},
      {"a plotting program that cannot start",
       "n\rn\r\r",
       {std::string(plotQuestion), "", "     The means could not be plotted.", "",
        std::string(anyKey)},
       [](ReviewRun& run) {
         run.writeFile("ANOVA.CTL", controlFile);
         run.launcher.missing.insert("AVGCHART.EXE");
       }},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Line 1 and three bytes of line 2 of ANOVA.OUT come through, then an I/O error.
    FailingReads failing(c.name.find("half-way") != std::string::npos ? "ANOVA.OUT" : "-", 19);
    {
      ReviewRun run;
      run.plottable();
      run.state.channels.system = &failing;
      c.prepare(run);
      run.run(c.keys);
      EXPECT_TRUE(showsRows(run, c.shown));
      EXPECT_EQ(run.asked(), "");
      EXPECT_FALSE(run.handedOff());
    }
    // After a failed display or printing, review goes on to the plotting question, which
    // needs only the control file; a failed plot ends review.
    const bool plotFailed = c.keys == "n\rn\r\r";
    {
      ReviewRun run;
      run.plottable();
      run.state.channels.system = &failing;
      c.prepare(run);
      run.run(c.keys + "x");
      // Plot cases are recognised by their keys alone, so a new case of a failing plot has to use
      // the same ones.
      if (!plotFailed) {
        EXPECT_EQ(run.asked(), plotQuestion);
        // A failed display leaves out the printing question; a failed printing has already asked
        // it once.
        EXPECT_EQ(run.trace.count(printQuestion), c.keys == "\r" ? 0 : 1);
        EXPECT_FALSE(isOpen(run.state.channels, 1));
        EXPECT_FALSE(run.printer.jobOpen);
      }
    }
    ReviewRun run;
    run.plottable();
    run.state.channels.system = &failing;
    c.prepare(run);
    // After a failed display or printing the plotting question still has to be declined before the
    // menu comes; after a failed plot the x alone leads there.
    run.run(c.keys + "x" + (plotFailed ? "" : "n\r"));
    EXPECT_TRUE(showsMainMenu(run));
    EXPECT_FALSE(run.handedOff());
    EXPECT_FALSE(isOpen(run.state.channels, 1));
    EXPECT_FALSE(run.printer.jobOpen);
    EXPECT_EQ(run.trace.count(plotQuestion), 1);
  }
}

}  // namespace
}  // namespace mibo::test
