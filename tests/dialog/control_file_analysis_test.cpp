// Choices 1, 2, 3, 8 and 9: the control-file screen, the output header, the pass-through of
// the header part up to the END line, and the hand-off with both channels in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dialog/launch_helpers.h"
#include "files/Channels.h"
#include "setup/ControlFileAnalysis.h"
#include "support/DialogRun.h"
#include "support/ScriptedSystemCalls.h"

namespace mibo::test {
namespace {

// Compared character for character with the first line of the output header, so the leading blanks
// and the spacing inside count as much as the words.
const std::string bannerLine =
    "         *****    Mibo: Methods for Inquiry by Behavioural Observers    *****";

// Choice 1 has its own text. Choice 3 gives "Single" and any other number gives "Double", so call
// it with 1, 3 or 9 only; 2 or 8 would get the text of choice 9.
std::string analysisLine(int choice) {
  if (choice == 1) return "         *****    Variance/Covariance/Trend  ******";
  return std::string("         *****  Hierarchical Multiple Regression, ") +
         (choice == 3 ? "Single" : "Double") + " precision *****";
}

// Cuts or pads the title to exactly 60 characters, then adds one blank and the fixed 19-character
// date and time, which makes 60 + 1 + 19 = 80 columns. A title of 75 characters loses its last 15;
// an empty one becomes 60 blanks.
std::string titleLine(const std::string& packageTitle) {
  std::string title = packageTitle.substr(0, 60);
  title.resize(60, ' ');
  return title + " " + std::string(fixedDateTime);
}

// The six header lines for choices 1, 3 and 9.
std::vector<std::string> outputHeader(int choice, const std::string& packageTitle,
                                      const std::string& controlName) {
  // Tests below pick these lines by index: 3 is the title line, 5 names the control file, and the
  // first copied title line follows at 6. Adding or moving a line here means changing those
  // indexes too.
  return {bannerLine, analysisLine(choice),          "", titleLine(packageTitle),
          "",         "Control File: " + controlName};
}

// `first` is taken by value, so it can be extended here without changing the caller's vector.
std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Lists the regular files at every depth and leaves folders out, so an empty result means that no
// file was created even if a subfolder exists. A set is used because the directory iterator
// promises no order.
std::set<std::string> folderEntries(const DialogRun& run) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(run.folder)) {
    if (entry.is_regular_file()) {
      // Names are relative to the run's folder, so a nested file appears as "sub/SELF.CTL" and the
      // expected sets do not depend on where the folder lies.
      names.insert(std::filesystem::relative(entry.path(), run.folder).string());
    }
  }
  return names;
}

// The whole key sequence from the main menu to the answered name prompt. For choice 2 the second
// return is an empty reply that accepts the sub-menu's default. An empty `controlName` leaves just
// the return at the prompt.
std::string keysFor(int choice, const std::string& controlName) {
  // Choice 2 goes through its sub-menu, whose default is the plot of means.
  const std::string menu = choice == 2 ? "2\r\r" : std::to_string(choice) + "\r";
  return menu + controlName + "\r";
}

// The screen rows shared by the tests that expect the control file to be refused, from the
// answered prompt down to the request for a key. The blank rows are part of the comparison.
const std::vector<std::string> incompleteRows(const std::string& controlName) {
  return {"     Control file name: " + controlName,
          "",
          "Error.  The Control File seems to be incomplete.",
          "        Use the PREPARE program to check it.",
          "",
          "Press any key to continue"};
}

// --- The END line ---------------------------------------------------------------------

struct EndLineCase {
  std::string line;
  // True when `line` must stop the copy, false when it must be copied like any other title line.
  bool endsHeaderPart;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter. The
// quotes make the leading blank of " END" visible.
void PrintTo(const EndLineCase& c, std::ostream* out) {
  *out << '"' << c.line << '"';
}

class ControlFileEndLineTest : public testing::TestWithParam<EndLineCase> {};

TEST_P(ControlFileEndLineTest, OnlyUpperCaseEndInTheFirstThreeCharactersEndsTheHeaderPart) {
  const EndLineCase& c = GetParam();
  // The line under test stands third, and a real END follows as the fifth. A line that does not
  // end the header part is therefore still followed by one that does, and both kinds of case reach
  // the hand-off.
  const std::vector<std::string> control{"OUT.TXT", "first", c.line, "second", "END", "rest"};
  // Counts the output name and the ending line itself: 3 stops after `c.line`, 5 after the real
  // END. For "EN", five lines are read and "first", "EN" and "second" are copied.
  const std::size_t linesRead = c.endsHeaderPart ? 3 : 5;
  const std::vector<std::string> copied = c.endsHeaderPart
                                              ? std::vector<std::string>{"first"}
                                              : std::vector<std::string>{"first", c.line, "second"};
  for (const auto& [choice, program] :
       {std::pair{1, "AOVCALC.EXE"}, std::pair{3, "REGR4.EXE"}, std::pair{9, "REGR8.EXE"}}) {
    SCOPED_TRACE("choice " + std::to_string(choice));
    // A new run for each choice gives it a fresh folder and state, so an OUT.TXT from the choice
    // before cannot make the comparison pass.
    DialogRun run;
    run.writeFile("A.CTL", crlfLines(control));
    // The checks below read the hand-off record, so the test stops here when there is none; the
    // screen text then shows where the dialog got stuck.
    ASSERT_EQ(run.run(keysFor(choice, "A.CTL")), DialogRun::End::handedOff) << run.screenText();

    const std::string output = run.readFile("OUT.TXT");
    EXPECT_EQ(fileLines(output),
              joined(outputHeader(choice, run.state.block.packageTitle, "A.CTL"), copied));
    const HandOffRecord& record = run.handOff();
    EXPECT_EQ(record.program, program);
    EXPECT_EQ(record.block.controlName, "A.CTL");
    EXPECT_EQ(record.block.outputName, "OUT.TXT");
    // The exact bytes the dialog may have used up, line ends included. For "END" that is 9 + 7 + 5
    // = 21, so the started program finds "second" as its next line.
    const std::string consumed =
        crlfLines(std::vector<std::string>(control.begin(), control.begin() + linesRead));
    // Channel 1 is the control file, open for reading just behind the ending line. Channel 3 is
    // the output, open for writing, with its position at the end of what has been written.
    EXPECT_EQ(record.channels,
              (std::vector<ChannelRecord>{{1, "A.CTL", false, static_cast<long>(consumed.size())},
                                          {3, "OUT.TXT", true, static_cast<long>(output.size())}}));
  }
}

// "ENDING" and "END OF TITLES" count because the first three characters decide. " END" does not,
// since its blank shifts the word, and "EN" is too short to match.
INSTANTIATE_TEST_SUITE_P(Lines, ControlFileEndLineTest,
                         testing::Values(EndLineCase{"END", true}, EndLineCase{"ENDING", true},
                                         EndLineCase{"END OF TITLES", true},
                                         EndLineCase{"End", false}, EndLineCase{"end", false},
                                         EndLineCase{"EN", false}, EndLineCase{" END", false}));

// The output name itself begins with END here, yet it must be taken as a name and reading must go
// on to the third line. The old content of END.OUT has to be gone, as the comparison covers the
// whole file.
TEST(ControlFileAnalysis, LineOneIsNeverTheEndLine) {
  DialogRun run;
  run.writeFile("END.OUT", "old\r\n");
  run.writeFile("A.CTL", crlfLines({"END.OUT", "kept", "END", "rest"}));
  ASSERT_EQ(run.run(keysFor(1, "A.CTL")), DialogRun::End::handedOff);
  EXPECT_EQ(fileLines(run.readFile("END.OUT")),
            joined(outputHeader(1, run.state.block.packageTitle, "A.CTL"), {"kept"}));
  EXPECT_EQ(run.handOff().block.outputName, "END.OUT");
}

// --- What each choice does with the output and the header part --------------------------

struct ChoiceCase {
  int choice;
  std::string program;
  std::optional<bool> headerWritten;  // none: no output at all; false: created empty
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << "choice " << c.choice;
}

class ControlFileChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ControlFileChoiceTest, CreatesTheOutputAsTheChoiceRequiresAndHandsOver) {
  const ChoiceCase& c = GetParam();
  DialogRun run;
  // Content from before the run tells three outcomes apart: replaced by a header, emptied, or left
  // untouched.
  const std::string previous = "what an earlier analysis wrote\r\n";
  run.writeFile("OUT.TXT", previous);
  const std::vector<std::string> control{"OUT.TXT", "title one", "title two", "END", "data"};
  run.writeFile("A.CTL", crlfLines(control));
  ASSERT_EQ(run.run(keysFor(c.choice, "A.CTL")), DialogRun::End::handedOff) << run.screenText();

  const HandOffRecord& record = run.handOff();
  EXPECT_EQ(record.program, c.program);
  EXPECT_EQ(record.block.controlName, "A.CTL");
  EXPECT_EQ(record.block.outputName, "OUT.TXT");
  // The position expected for all five choices, 9 + 11 + 11 + 5 = 36 bytes, with "data" still
  // unread. Choices 2 and 8 also read past the titles, although they copy none of them.
  const long afterEnd =
      static_cast<long>(crlfLines({"OUT.TXT", "title one", "title two", "END"}).size());
  const std::string output = run.readFile("OUT.TXT");
  std::vector<ChannelRecord> channels{{1, "A.CTL", false, afterEnd}};
  // This asks whether the optional holds a value, not whether that value is false. Choice 8 holds
  // false and so goes to the other branch, where an output must exist but be empty.
  if (!c.headerWritten) {
    EXPECT_EQ(output, previous);  // choice 2 neither creates nor touches the output
  } else {
    // Added only when an output is expected, so for choice 2 the comparison at the end also proves
    // that channel 3 was not handed over.
    channels.push_back({3, "OUT.TXT", true, static_cast<long>(output.size())});
    if (*c.headerWritten) {
      EXPECT_EQ(fileLines(output),
                joined(outputHeader(c.choice, run.state.block.packageTitle, "A.CTL"),
                       {"title one", "title two"}));
    } else {
      EXPECT_EQ(output, "");
    }
  }
  EXPECT_EQ(record.channels, channels);
}

INSTANTIATE_TEST_SUITE_P(Choices, ControlFileChoiceTest,
                         testing::Values(ChoiceCase{1, "AOVCALC.EXE", true},
                                         ChoiceCase{2, "AVGCHART.EXE", std::nullopt},
                                         ChoiceCase{3, "REGR4.EXE", true},
                                         ChoiceCase{8, "INDVARS.EXE", false},
                                         ChoiceCase{9, "REGR8.EXE", true}));

TEST(ControlFileAnalysis, LineTwoEndGivesExactlyTheSixHeaderLines) {
  for (int choice : {1, 3, 9}) {
    SCOPED_TRACE("choice " + std::to_string(choice));
    DialogRun run;
    run.writeFile("A.CTL", crlfLines({"OUT.TXT", "END", "rest"}));
    ASSERT_EQ(run.run(keysFor(choice, "A.CTL")), DialogRun::End::handedOff);
    const std::string output = run.readFile("OUT.TXT");
    // Compares the raw bytes instead of split lines, so a missing or extra line end at the end of
    // the file would show.
    EXPECT_EQ(output, crlfLines(outputHeader(choice, run.state.block.packageTitle, "A.CTL")));
    EXPECT_EQ(channelOf(run.handOff(), 3)->offset, static_cast<long>(output.size()));
    // "OUT.TXT" and "END" with their two-byte line ends: 9 + 5 = 14.
    EXPECT_EQ(channelOf(run.handOff(), 1)->offset, 14);
  }
}

// Title lines longer than the pieces the copy reads them in arrive whole, line ends where
// they were; an END line that long still ends the header part, and one that only holds
// "END" further on does not.
TEST(ControlFileAnalysis, LongTitleLinesAreCopiedWhole) {
  // The lone carriage return is character 65536 of the line and no line feed follows it. It must
  // be copied as part of the title and not be taken for the start of a line end.
  const std::string longTitle = std::string(65535, 't') + "\r" + std::string(70000, 'u');
  // END comes right after 65536 other characters. A check made on each piece, and not just at the
  // start of the line, could wrongly end the header part here.
  const std::string notEnd = std::string(65536, 'n') + "END";
  // After the first three characters have decided, the other 200000 must still be read over, or
  // channel 1 would be left in the middle of this line.
  const std::string longEnd = "END" + std::string(200000, 'e');
  DialogRun run;
  run.writeFile("A.CTL", crlfLines({"OUT.TXT", longTitle, notEnd, longEnd, "data"}));
  ASSERT_EQ(run.run(keysFor(1, "A.CTL")), DialogRun::End::handedOff);
  const std::vector<std::string> lines = fileLines(run.readFile("OUT.TXT"));
  // Six header lines and two copied titles. The test stops on another count, because indexes 6 and
  // 7 are read next.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], longTitle);
  EXPECT_EQ(lines[7], notEnd);
  const auto controlSize = static_cast<long>(run.readFile("A.CTL").size());
  EXPECT_EQ(channelOf(run.handOff(), 1)->offset, controlSize - 6);  // at "data"
}

TEST(ControlFileAnalysis, ControlFileWithLfLineEndsIsReadToTheLineAfterEnd) {
  DialogRun run;
  // With one-byte line ends the position after END is 8 + 6 + 4 = 18. Assuming two bytes for each
  // line end would give 21, inside "data".
  run.writeFile("A.CTL", "OUT.TXT\ntitle\nEND\ndata\n");
  ASSERT_EQ(run.run(keysFor(1, "A.CTL")), DialogRun::End::handedOff);
  EXPECT_EQ(channelOf(run.handOff(), 1)->offset, 18);
  EXPECT_EQ(fileLines(run.readFile("OUT.TXT")).back(), "title");
}

TEST(ControlFileAnalysis, ShowsTheScreenHeaderAndThePromptAndKeepsTheNameAsTyped) {
  DialogRun run;
  std::filesystem::create_directory(run.folder / "sub");
  run.writeFile("sub/ANOVA.CTL", crlfLines({"OUT.TXT", "END"}));
  // The typed name differs from the file on disk in its drive prefix, backslash and letter case.
  // It must still lead to sub/ANOVA.CTL, while the screen, the block and the header keep the typed
  // spelling.
  ASSERT_EQ(run.run(keysFor(1, "C:SUB\\anova.ctl")), DialogRun::End::handedOff);

  EXPECT_TRUE(showsRows(run, {"     Control file name: C:SUB\\anova.ctl"}));
  const HandOffRecord& record = run.handOff();
  EXPECT_EQ(record.block.controlName, "C:SUB\\anova.ctl");
  EXPECT_EQ(channelOf(record, 1)->path, "sub/ANOVA.CTL");
  EXPECT_EQ(fileLines(run.readFile("OUT.TXT")).at(5), "Control File: C:SUB\\anova.ctl");
}

TEST(ControlFileAnalysis, TitleLineIsEightyColumnsWhateverTheTitleLength) {
  // Lengths on both sides of the 60-character limit: 59 needs one blank of padding, 60 fits
  // exactly, and 61 loses one character.
  for (std::size_t length : {0, 1, 59, 60, 61, 75}) {
    SCOPED_TRACE("title of " + std::to_string(length));
    DialogRun run;  // the shell is not started: the header is written on its own
    // No dialog has run, so the title, the control name and the choice that the header is made
    // from are set by hand, and channel 3 must be open before it is written.
    run.state.block.packageTitle = std::string(length, 'T');
    run.state.block.controlName = "X.CTL";
    run.state.mainChoice = 1;
    openForWriting(run.state.channels, "H.OUT", 3);
    writeOutputHeader(run.state);
    closeChannels(run.state.channels, {3});
    const std::vector<std::string> lines = fileLines(run.readFile("H.OUT"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[3].size(), 80u);
    EXPECT_EQ(lines[3], titleLine(run.state.block.packageTitle));
  }
}

// The six lines go to the file in one write, and whole when that write is interrupted or
// cut short.
TEST(ControlFileAnalysis, TheOutputHeaderGoesOutInOneWriteWholeAfterInterruptions) {
  for (const int choice : {1, 3, 9}) {
    // 0 stands for no limit on the size of a write; 7 forces the header out in many short pieces.
    for (const std::size_t most : {std::size_t{0}, std::size_t{7}}) {
      SCOPED_TRACE("choice " + std::to_string(choice) + ", writes of at most " +
                   std::to_string(most));
      DialogRun run;
      test::ScriptedSystemCalls calls;
      // Set before the file is opened, so that the channel's system calls go through the scripted
      // ones from the start.
      run.state.channels.system = &calls;
      run.state.block.controlName = "X.CTL";
      run.state.mainChoice = static_cast<std::int16_t>(choice);
      openForWriting(run.state.channels, "H.OUT", 3);
      calls.shortenWrites(most);
      calls.fail("write", EINTR);
      // Taken after opening, so that only the writes made for the header are counted.
      const long before = calls.count("write");
      writeOutputHeader(run.state);
      // Counted before the channel is closed: the header must already have gone out by then, and a
      // write made at closing would not be included.
      const long writes = calls.count("write") - before;
      closeChannels(run.state.channels, {3});
      const std::string expected = bannerLine + "\r\n" + analysisLine(choice) + "\r\n\r\n" +
                                   titleLine(run.state.block.packageTitle) +
                                   "\r\n\r\nControl File: X.CTL\r\n";
      EXPECT_EQ(run.readFile("H.OUT"), expected);
      // Division rounded up: 15 bytes in writes of at most 7 would take (15 + 6) / 7 = 3 pieces.
      // The interrupted call is counted as well, so 4 calls would be expected.
      const long pieces = most == 0 ? 1 : static_cast<long>((expected.size() + most - 1) / most);
      EXPECT_EQ(writes, pieces + 1);  // and the one interrupted
    }
  }
}

TEST(ControlFileAnalysis, TitleLineOfTheShellsOwnTitleIsEightyColumns) {
  DialogRun run;
  run.writeFile("A.CTL", crlfLines({"OUT.TXT", "END"}));
  ASSERT_EQ(run.run(keysFor(3, "A.CTL")), DialogRun::End::handedOff);
  const std::string line = fileLines(run.readFile("OUT.TXT")).at(3);
  EXPECT_EQ(line.size(), 80u);
  // The part from column 61 on: the separating blank and the 19 characters of date and time.
  EXPECT_EQ(line.substr(60), " 03-07-1994 14:05:09");
  // Holds only if the shell's own title has at least 60 characters; a shorter one would be padded
  // in the line but not in the block.
  EXPECT_EQ(run.handOff().block.packageTitle.substr(0, 60), line.substr(0, 60));
}

// --- The plotting sub-menu --------------------------------------------------------------

struct SubMenuCase {
  std::string reply;
  bool scattergram;
};

void PrintTo(const SubMenuCase& c, std::ostream* out) {
  *out << '"' << c.reply << '"';
}

class PlottingMenuReplyTest : public testing::TestWithParam<SubMenuCase> {};

TEST_P(PlottingMenuReplyTest, RepliesAboveOneMakeTheScattergramOthersAskForTheControlFile) {
  const SubMenuCase& c = GetParam();
  DialogRun run;
  run.writeFile("A.CTL", crlfLines({"OUT.TXT", "END"}));
  // The control name is typed in all cases. For a scattergram the hand-off comes before it is
  // needed, and for the other replies it answers the name prompt.
  ASSERT_EQ(run.run("2\r" + c.reply + "\rA.CTL\r"), DialogRun::End::handedOff) << run.screenText();
  const HandOffRecord& record = run.handOff();
  if (c.scattergram) {
    EXPECT_EQ(record.program, "SCATTER.EXE");
    // For a scattergram the block carries the first character of the reply in place of a file
    // name: "25" gives "2" and "1.5" gives "1".
    EXPECT_EQ(record.block.controlName, c.reply.substr(0, 1));
    EXPECT_EQ(record.block.outputName, "");
    EXPECT_TRUE(record.channels.empty());
    // Printed from row 23 below the menu, the sub-menu scrolls up to end above row 24.
    std::string prompt = "     Choice: 1// " + c.reply;
    EXPECT_TRUE(showsRows(run, {"   1.  Plot ANOVA means", "   2.  Make Scattergram", "",
                                prompt.substr(0, prompt.find_last_not_of(' ') + 1), ""}));
    EXPECT_EQ(run.rowTrimmed(23), prompt.substr(0, prompt.find_last_not_of(' ') + 1));
  } else {
    EXPECT_EQ(record.program, "AVGCHART.EXE");
    EXPECT_EQ(record.block.controlName, "A.CTL");
    // Only the control file is handed over, 9 + 5 = 14 bytes in, and the OUT.TXT it names is not
    // created.
    EXPECT_EQ(record.channels, (std::vector<ChannelRecord>{{1, "A.CTL", false, 14}}));
    EXPECT_FALSE(run.exists("OUT.TXT"));
  }
}

// "1.5" makes the scattergram and "1.4" does not, which fits rounding to a whole number rather
// than a plain comparison with 1. An empty reply, zero, a negative number and letters all lead to
// the control-file prompt.
INSTANTIATE_TEST_SUITE_P(Replies, PlottingMenuReplyTest,
                         testing::Values(SubMenuCase{"2", true}, SubMenuCase{"9", true},
                                         SubMenuCase{"25", true}, SubMenuCase{"1.5", true},
                                         SubMenuCase{"", false}, SubMenuCase{"1", false},
                                         SubMenuCase{"1.4", false}, SubMenuCase{"0", false},
                                         SubMenuCase{"-4", false}, SubMenuCase{"ab", false}));

TEST(PlottingMenu, ItsFailuresGoToTheStartScreen) {
  for (const bool scatterMissing : {false, true}) {
    SCOPED_TRACE(scatterMissing ? "SCATTER.EXE cannot start" : "a reply beyond 16 bits");
    DialogRun run;
    if (scatterMissing) run.launcher.missing = {"SCATTER.EXE"};
    // 40000 is above 32767, the largest signed 16-bit number. In both cases the dialog must be
    // back at a screen waiting for input when the keys run out, without having asked for a further
    // key on the way.
    EXPECT_EQ(run.run(scatterMissing ? "2\r2\r" : "2\r40000\r"), DialogRun::End::keysRanOut);
    EXPECT_FALSE(showsAnywhere(run, "Control file name"));
    EXPECT_FALSE(showsAnywhere(run, "Press any key"));
    EXPECT_FALSE(showsAnywhere(run, "Make Scattergram"));
    EXPECT_TRUE(showsAnywhere(run, "   9.  Hierarchical Regression, Double Precision"));
    EXPECT_NE(run.rowTrimmed(25), "");  // the start screen's notice
    EXPECT_FALSE(run.handedOff());
  }
}

// --- Returning and failing ----------------------------------------------------------------

TEST(ControlFileAnalysis, EmptyNameGoesBackToTheMenuWithNothingOpened) {
  for (int choice : {1, 2, 3, 8, 9}) {
    SCOPED_TRACE("choice " + std::to_string(choice));
    DialogRun run;
    EXPECT_EQ(run.run(keysFor(choice, "")), DialogRun::End::keysRanOut);
    EXPECT_FALSE(showsAnywhere(run, "Control file name"));
    EXPECT_TRUE(showsAnywhere(run, "   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis"));
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
    // Checks all channels, not just 1 and 3, so that a file left open under another number is
    // noticed too.
    for (int channel = 1; channel <= highestChannel; ++channel) {
      EXPECT_FALSE(isOpen(run.state.channels, channel)) << channel;
    }
    EXPECT_TRUE(folderEntries(run).empty());
  }
}

TEST(ControlFileAnalysis, MissingControlFileIsReportedAndNoOutputCreated) {
  DialogRun run;
  run.writeFile("OTHER.CTL", crlfLines({"OUT.TXT", "END"}));
  EXPECT_EQ(run.run(keysFor(1, "NOPE.CTL")), DialogRun::End::keysRanOut);
  EXPECT_TRUE(showsRows(run, {"     Control file name: NOPE.CTL", "",
                              "Error.  The control file is not in the current directory.", "",
                              "Press any key to continue"}));
  // The file that was there before must be the only one left: a missing control file gives no
  // output name, so nothing may be created.
  EXPECT_EQ(folderEntries(run), std::set<std::string>{"OTHER.CTL"});
}

// The cases below fill these fields by position, so their order matters. The last two may be left
// out: no header is expected then, and every program can be started.
struct IncompleteCase {
  std::string name;
  int choice;
  std::string control;                      // the control file A.CTL
  std::optional<std::string> output;        // OUT.TXT afterwards; none: not there
  bool withHeader = false;                  // `output` follows the six header lines
  std::set<std::string> missingPrograms{};  // cannot be started
};

void PrintTo(const IncompleteCase& c, std::ostream* out) {
  *out << c.name;
}

class ControlFileIncompleteTest : public testing::TestWithParam<IncompleteCase> {};

TEST_P(ControlFileIncompleteTest, ReportsTheControlFileAsIncomplete) {
  const IncompleteCase& c = GetParam();
  DialogRun run;
  run.launcher.missing = c.missingPrograms;
  run.writeFile("A.CTL", c.control);
  // No key is typed after the name, so the run ends with the error rows still on the screen,
  // waiting for a key.
  EXPECT_EQ(run.run(keysFor(c.choice, "A.CTL")), DialogRun::End::keysRanOut);
  EXPECT_FALSE(run.handedOff());
  EXPECT_TRUE(showsRows(run, incompleteRows("A.CTL")));
  EXPECT_EQ(run.readFile("A.CTL"), c.control);
  if (!c.output) {
    EXPECT_FALSE(run.exists("OUT.TXT"));
  } else if (c.withHeader) {
    // What was written before the failure stays in the file: the header first, then the lines
    // given in `output`. For "NoEndLine" these are "a" and "b", copied before the end of the file
    // was found.
    EXPECT_EQ(run.readFile("OUT.TXT"),
              crlfLines(outputHeader(c.choice, run.state.block.packageTitle, "A.CTL")) + *c.output);
  } else {
    EXPECT_EQ(run.readFile("OUT.TXT"), *c.output);
  }
}

// A control file of one line still gets its header, because the output is created before the
// second line is missed. A program that cannot start is reported with the same rows, although its
// control file is complete. GoogleTest accepts only letters, digits and underscores in the names.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlFileIncompleteTest,
    testing::Values(IncompleteCase{"EmptyFile", 1, "", std::nullopt},
                    IncompleteCase{"OneLineChoice1", 1, "OUT.TXT\r\n", "", true},
                    IncompleteCase{"OneLineChoice3", 3, "OUT.TXT\r\n", "", true},
                    IncompleteCase{"OneLineChoice9", 9, "OUT.TXT\r\n", "", true},
                    IncompleteCase{"OneLineChoice8", 8, "OUT.TXT\r\n", "", false},
                    IncompleteCase{"OneLineChoice2", 2, "OUT.TXT\r\n", std::nullopt},
                    IncompleteCase{"NoEndLine", 1, crlfLines({"OUT.TXT", "a", "b"}),
                                   crlfLines({"a", "b"}), true},
                    IncompleteCase{"OutputCannotBeCreated", 1, crlfLines({"NODIR/OUT.TXT", "END"}),
                                   std::nullopt},
                    IncompleteCase{"ProgramCannotStart",
                                   1,
                                   crlfLines({"OUT.TXT", "a", "END"}),
                                   crlfLines({"a"}),
                                   true,
                                   {"AOVCALC.EXE"}},
                    IncompleteCase{"PlotProgramCannotStart",
                                   2,
                                   crlfLines({"OUT.TXT", "END"}),
                                   std::nullopt,
                                   false,
                                   {"AVGCHART.EXE"}}),
    [](const testing::TestParamInfo<IncompleteCase>& caseInfo) { return caseInfo.param.name; });

// An output target that names the control file itself would empty it before it is read.
class ControlFileSelfOutputTest : public testing::TestWithParam<std::string> {};

TEST_P(ControlFileSelfOutputTest, OutputNamingTheControlFileIsRefusedAndTheFileKept) {
  // Choice 1 writes a header and choice 8 creates an empty output; either would destroy the
  // control file if the name were not refused first.
  for (int choice : {1, 8}) {
    SCOPED_TRACE("choice " + std::to_string(choice));
    DialogRun run;
    std::filesystem::create_directory(run.folder / "sub");
    const std::string control = crlfLines({GetParam(), "title", "END", "data"});
    run.writeFile("sub/SELF.CTL", control);
    EXPECT_EQ(run.run(keysFor(choice, "sub/SELF.CTL")), DialogRun::End::keysRanOut);
    EXPECT_FALSE(run.handedOff());
    EXPECT_TRUE(showsRows(run, incompleteRows("sub/SELF.CTL")));
    EXPECT_EQ(run.readFile("sub/SELF.CTL"), control);
    // No second file may appear either, such as one created under the literal spelling
    // "C:sub\SELF.CTL".
    EXPECT_EQ(folderEntries(run), std::set<std::string>{"sub/SELF.CTL"});
  }
}

// The same file as typed, in other letter case with a backslash, with a drive prefix, and by way
// of a parent folder. Comparing the two names as text would catch only the first.
INSTANTIATE_TEST_SUITE_P(Spellings, ControlFileSelfOutputTest,
                         testing::Values("sub/SELF.CTL", "SUB\\self.ctl", "C:sub\\SELF.CTL",
                                         "./sub/../sub/SELF.CTL"));

TEST(ControlFileAnalysis, OutputThroughALinkToTheControlFileIsRefused) {
  DialogRun run;
  const std::string control = crlfLines({"LINK.OUT", "END"});
  run.writeFile("A.CTL", control);
  // The link's target is relative and is resolved from the link's own folder, so it leads to this
  // run's A.CTL. The two names have nothing in common, so the files themselves must be compared.
  std::filesystem::create_symlink("A.CTL", run.folder / "LINK.OUT");
  EXPECT_EQ(run.run(keysFor(1, "A.CTL")), DialogRun::End::keysRanOut);
  EXPECT_TRUE(showsRows(run, incompleteRows("A.CTL")));
  EXPECT_EQ(run.readFile("A.CTL"), control);
}

TEST(ControlFileAnalysis, AfterAFailureTheNextAttemptOpensBothChannelsAgain) {
  DialogRun run;
  run.writeFile("A.CTL", crlfLines({"A.OUT", "no end line"}));
  run.writeFile("B.CTL", crlfLines({"B.OUT", "END"}));
  // The first attempt fails after A.OUT has been opened, and "x" answers the request for a key.
  // The second attempt then starts from the main menu and must get channels 1 and 3 for its own
  // files.
  ASSERT_EQ(run.run(keysFor(1, "A.CTL") + "x" + keysFor(1, "B.CTL")), DialogRun::End::handedOff);
  EXPECT_EQ(run.handOff().program, "AOVCALC.EXE");
  EXPECT_EQ(channelOf(run.handOff(), 1)->path, "B.CTL");
  EXPECT_EQ(channelOf(run.handOff(), 3)->path, "B.OUT");
}

}  // namespace
}  // namespace mibo::test
