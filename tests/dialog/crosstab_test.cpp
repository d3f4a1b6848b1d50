// Choice 4: the crosstabulation dialog, its output header, the skipped lines of the data
// file, the title lines, and the hand-off with both channels in place.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "dialog/launch_helpers.h"
#include "files/Channels.h"
#include "setup/CrosstabHeader.h"
#include "support/DialogRun.h"

namespace mibo::test {
namespace {

// Builds the expected line on its own, without calling the code under test: at most 50 characters
// of the title, padded to 54, one blank, then 19 characters of date and time, 74 in all.
std::string titleLine(const std::string& packageTitle) {
  std::string title = packageTitle.substr(0, 50);
  title.resize(54, ' ');
  return title + " " + std::string(fixedDateTime);
}

// The lines carry no line ends; crlfLines adds them where a test compares the raw file. The data
// file is named as it was typed, even when it does not exist.
std::vector<std::string> crosstabHeader(const std::string& packageTitle,
                                        const std::string& dataName) {
  return {"***** Mibo  -  Crosstabulation  ***************************",
          "",
          titleLine(packageTitle),
          "Data File: " + dataName,
          "",
          ""};
}

// Takes the first list by value, so the caller's header stays as it was.
std::vector<std::string> joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Returned as a set because directory iteration has no defined order.
std::set<std::string> folderEntries(const DialogRun& run) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(run.folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// For an empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the whole text
// is erased. The expected rows need this because an empty reply leaves the prompt's last blank at
// the end of the row.
std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Choice 4 up to the title question.
std::string crosstabKeys(const std::string& output, const std::string& data,
                         const std::string& skip) {
  // The order follows the prompts: output, data file, lines to skip. With "T.OUT", "D.DAT" and "4"
  // the keys are 4, T.OUT, D.DAT and 4, with Enter after each. Tests of failures before the title
  // question stop here, since a further key would dismiss the report they want to see.
  return "4\r" + output + "\r" + data + "\r" + skip + "\r";
}

// Choice 4 through the title question, answered by `titleAnswer`.
std::string answeredKeys(const std::string& output, const std::string& data,
                         const std::string& skip, const std::string& titleAnswer = "") {
  // The default empty answer takes the N offered by the prompt, so no title lines are asked for.
  return crosstabKeys(output, data, skip) + titleAnswer + "\r";
}

const std::vector<std::string> explanation{
    "Data are assumed to form a rectangular matrix where each column",
    "represents one variable and each row represents one line of",
    "data for the variables.  In the data matrix, missing data are",
    "identified with any out-of-range value."};

// The lengths 5, 6, 5, 6, 5 put the line starts at 7, 15, 22, 30 and 37 with CR LF ends, and at 6,
// 13, 19, 26 and 32 with LF alone.
const std::vector<std::string> dataLines{"first", "second", "third", "fourth", "fifth"};

// Holds for failures after the skip reply and before the title question, so the reply is the last
// text above the report.
std::vector<std::string> invalidNameRows(const std::string& skipReply) {
  return {trimmed("     Number of title (text) lines to be skipped: 0// " + skipReply),
          "",
          "",
          "",
          "    That is not a valid file name.",
          "",
          "Press any key to continue"};
}

// --- The stop question --------------------------------------------------------------------

struct StopCase {
  std::string reply;
  bool stops;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as the
// struct; failure messages then show the reply.
void PrintTo(const StopCase& c, std::ostream* out) {
  *out << '"' << c.reply << '"';
}

class CrosstabStopQuestionTest : public testing::TestWithParam<StopCase> {};

// The reply is compared as a whole, without regard to case: "yes", " Y" and "Y " do not stop. The
// title question further down looks at the first letter alone.
TEST_P(CrosstabStopQuestionTest, OnlyTheWholeRepliesYAndEmptyStop) {
  const StopCase& c = GetParam();
  DialogRun run;
  run.writeFile("D.DAT", crlfLines(dataLines));
  // The empty reply to the output prompt is what brings up the stop question.
  const std::string stopKeys = "4\r\r" + c.reply + "\r";
  if (c.stops) {
    EXPECT_EQ(run.run(stopKeys), DialogRun::End::keysRanOut);
    EXPECT_TRUE(showsRows(run, {"     Output file/device:", "", "",
                                trimmed("     Sure you would like to stop? Y// " + c.reply), "",
                                "Press any key to continue"}));
    // Stopping happens before any output is created, so the data file is still alone in the
    // folder.
    EXPECT_TRUE(folderEntries(run) == std::set<std::string>{"D.DAT"});
    EXPECT_FALSE(run.handedOff());
  } else {
    // The dialog starts over on a cleared screen and can be carried through.
    ASSERT_EQ(run.run(stopKeys + "T.OUT\rD.DAT\r\r\r"), DialogRun::End::handedOff)
        << run.screenText();
    // The explanation is back in rows 1 to 4, and the old question must be gone, which shows that
    // the screen was cleared and not just scrolled.
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(run.rowTrimmed(row), explanation[row - 1]);
    EXPECT_EQ(run.rowTrimmed(5), "");
    EXPECT_EQ(run.rowTrimmed(6), "");
    EXPECT_EQ(run.rowTrimmed(7), "     Output file/device: T.OUT");
    EXPECT_FALSE(showsAnywhere(run, "Sure you would like to stop"));
    EXPECT_EQ(run.handOff().program, "CONTING.EXE");
    EXPECT_EQ(run.handOff().block.outputName, "T.OUT");
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, CrosstabStopQuestionTest,
                         testing::Values(StopCase{"", true}, StopCase{"Y", true},
                                         StopCase{"y", true}, StopCase{"N", false},
                                         StopCase{"n", false}, StopCase{"yes", false},
                                         StopCase{" Y", false}, StopCase{"Y ", false}));

TEST(Crosstabulation, StoppingWaitsForAKeyAndShowsTheMainMenu) {
  DialogRun run;
  // The empty output name brings up the question, "y" stops, and "x" is the key the report waits
  // for; the menu then finds no more keys.
  EXPECT_EQ(run.run("4\r\ry\rx"), DialogRun::End::keysRanOut);
  EXPECT_FALSE(showsAnywhere(run, "Data are assumed"));
  EXPECT_TRUE(showsAnywhere(run, "   4.  Crosstabulation"));
  EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
}

TEST(Crosstabulation, ManyRestartsInARowStillReachTheHandOff) {
  DialogRun run;
  run.writeFile("D.DAT", crlfLines(dataLines));
  std::string keys = "4\r";
  // Every round is an empty output name and an N. A restart must leave nothing behind that adds up
  // over 200 rounds.
  for (int i = 0; i < 200; ++i) keys += "\rN\r";
  ASSERT_EQ(run.run(keys + "T.OUT\rD.DAT\r\r\r"), DialogRun::End::handedOff);
  EXPECT_EQ(run.handOff().program, "CONTING.EXE");
}

// --- The dialog as a whole ----------------------------------------------------------------

TEST(Crosstabulation, HandsOverWithBothChannelsAndTheReplies) {
  DialogRun run;
  run.writeFile("SURVEY.DAT", crlfLines(dataLines));
  ASSERT_EQ(run.run(answeredKeys("TABLE.OUT", "SURVEY.DAT", "2")), DialogRun::End::handedOff)
      << run.screenText();

  EXPECT_TRUE(showsRows(
      run, {"     Output file/device: TABLE.OUT", "", "     Name of data file: SURVEY.DAT", "",
            "     Number of title (text) lines to be skipped: 0// 2", "", "",
            "     Store any title lines in file/device: TABLE.OUT?  N//"}));
  const std::string output = run.readFile("TABLE.OUT");
  EXPECT_EQ(output, crlfLines(crosstabHeader(run.state.block.packageTitle, "SURVEY.DAT")));
  const HandOffRecord& record = run.handOff();
  EXPECT_EQ(record.program, "CONTING.EXE");
  EXPECT_EQ(record.block.outputName, "TABLE.OUT");
  EXPECT_EQ(record.block.dataName, "SURVEY.DAT");
  EXPECT_EQ(record.block.controlName, "4");
  // Two skipped lines take 7 + 8 = 15 bytes with their CR LF ends. The output channel stands at
  // the end of the file, so whatever is written next follows the header.
  EXPECT_EQ(record.channels,
            (std::vector<ChannelRecord>{{2, "SURVEY.DAT", false, 15},
                                        {3, "TABLE.OUT", true, static_cast<long>(output.size())}}));
  EXPECT_EQ(run.state.replyText, "");
}

TEST(Crosstabulation, TitleLineIsSeventyFourColumnsWithTheDateFromColumn56) {
  DialogRun run;
  run.writeFile("D.DAT", crlfLines(dataLines));
  ASSERT_EQ(run.run(answeredKeys("T.OUT", "D.DAT", "")), DialogRun::End::handedOff);
  // The title must be longer than 50 characters, or the cut checked below would not be exercised.
  ASSERT_EQ(run.state.block.packageTitle.size(), 60u);
  const std::string line = fileLines(run.readFile("T.OUT")).at(2);
  EXPECT_EQ(line.size(), 74u);
  EXPECT_EQ(line.substr(0, 50), run.state.block.packageTitle.substr(0, 50));
  // Four blanks of padding up to column 54 and the one blank before the date.
  EXPECT_EQ(line.substr(50, 5), "     ");
  EXPECT_EQ(line.substr(55), "03-07-1994 14:05:09");
}

TEST(Crosstabulation, TitleLineIsSeventyFourColumnsWhateverTheTitleLength) {
  // Covers an empty title, both sides of the cut at 50, and the 60 characters the package itself
  // uses.
  for (std::size_t length : {0, 1, 49, 50, 51, 60}) {
    SCOPED_TRACE("title of " + std::to_string(length));
    DialogRun run;  // the shell is not started: the header is written on its own
    run.state.block.packageTitle = std::string(length, 'T');
    run.state.block.dataName = "D.DAT";
    // The header goes to whatever is open on channel 3, so the channel is opened first. It is
    // closed again before the file is read back, so no text can still be waiting in a buffer.
    openForWriting(run.state.channels, "H.OUT", 3);
    writeCrosstabHeader(run.state);
    closeChannels(run.state.channels, {3});
    const std::vector<std::string> lines = fileLines(run.readFile("H.OUT"));
    EXPECT_EQ(lines, crosstabHeader(run.state.block.packageTitle, "D.DAT"));
    EXPECT_EQ(lines.at(2).size(), 74u);
  }
}

// --- Skipped lines ------------------------------------------------------------------------

struct SkipCase {
  std::string reply;
  std::size_t linesSkipped;
};

void PrintTo(const SkipCase& c, std::ostream* out) {
  *out << '"' << c.reply << '"';
}

class CrosstabSkipTest : public testing::TestWithParam<SkipCase> {};

// The position is a byte offset, so it depends on the line ends: the reply " 4" must give 30 with
// CR LF and 26 with LF.
TEST_P(CrosstabSkipTest, ChannelTwoStandsRightAfterTheSkippedLines) {
  const SkipCase& c = GetParam();
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    SCOPED_TRACE(lineEnd == "\n" ? "LF line ends" : "CR LF line ends");
    DialogRun run;
    std::string data;
    long offset = 0;
    for (std::size_t i = 0; i < dataLines.size(); ++i) {
      data += dataLines[i] + lineEnd;
      // Overwritten for each skipped line, so it ends just after the last of them and stays 0 when
      // none is skipped.
      if (i < c.linesSkipped) offset = static_cast<long>(data.size());
    }
    run.writeFile("D.DAT", data);
    ASSERT_EQ(run.run(answeredKeys("T.OUT", "D.DAT", c.reply)), DialogRun::End::handedOff)
        << run.screenText();
    EXPECT_EQ(*channelOf(run.handOff(), 2), (ChannelRecord{2, "D.DAT", false, offset}));
    EXPECT_EQ(run.readFile("D.DAT"), data);
  }
}

// Negative numbers and text skip nothing, and "2.6" rounds to 3. "5" skips the whole file, which
// still hands over with the channel at its end.
INSTANTIATE_TEST_SUITE_P(Replies, CrosstabSkipTest,
                         testing::Values(SkipCase{"", 0}, SkipCase{"0", 0}, SkipCase{"-2", 0},
                                         SkipCase{"abc", 0}, SkipCase{"1", 1}, SkipCase{"2.6", 3},
                                         SkipCase{" 4", 4}, SkipCase{"5", 5}));

TEST(Crosstabulation, SkipReplyBeyondSixteenBitsGoesToTheStartScreen) {
  DialogRun run;
  run.writeFile("D.DAT", crlfLines(dataLines));
  // 40000 is above 32767, the largest signed 16-bit number. Unlike the failures below, this one
  // shows no report and happens before the output is created.
  EXPECT_EQ(run.run("4\rT.OUT\rD.DAT\r40000\r"), DialogRun::End::keysRanOut);
  EXPECT_FALSE(showsAnywhere(run, "Press any key"));
  EXPECT_TRUE(showsAnywhere(run, "   4.  Crosstabulation"));
  EXPECT_FALSE(run.exists("T.OUT"));
}

// --- Failures -----------------------------------------------------------------------------

TEST(Crosstabulation, DataFileShorterThanTheSkipIsReportedAndTheOutputKeepsItsHeader) {
  DialogRun run;
  run.writeFile("D.DAT", crlfLines({"one", "two", "three"}));
  // The file has three lines and the reply asks for four. The header is written before the lines
  // are skipped, so the output already exists when this fails.
  EXPECT_EQ(run.run(crosstabKeys("T.OUT", "D.DAT", "4")), DialogRun::End::keysRanOut);
  EXPECT_TRUE(showsRows(run, invalidNameRows("4")));
  EXPECT_FALSE(showsAnywhere(run, "Store any title lines"));
  EXPECT_EQ(run.readFile("T.OUT"),
            crlfLines(crosstabHeader(run.state.block.packageTitle, "D.DAT")));
}

TEST(Crosstabulation, AfterAFailureWithTheDataFileOpenChoiceFourCanBeTriedAgain) {
  DialogRun run;
  run.writeFile("D.DAT", crlfLines({"one", "two", "three"}));
  // The "x" dismisses the first report. The second try needs channels 2 and 3 free again, and
  // skipping "one" with its CR LF puts the data at byte 5.
  ASSERT_EQ(
      run.run(crosstabKeys("T.OUT", "D.DAT", "4") + "x" + answeredKeys("T.OUT", "D.DAT", "1")),
      DialogRun::End::handedOff)
      << run.screenText();
  EXPECT_EQ(*channelOf(run.handOff(), 2), (ChannelRecord{2, "D.DAT", false, 5}));
}

struct FailureCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // not repeat.
  std::string name;
  std::string output;
  std::string data;
  // True when the failure comes after the title question has been answered, as a program that
  // cannot start does.
  bool reachesTitleQuestion = false;
  std::set<std::string> missingPrograms{};
};

void PrintTo(const FailureCase& c, std::ostream* out) {
  *out << c.name;
}

class CrosstabFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(CrosstabFailureTest, EveryFailureReportsAnInvalidName) {
  const FailureCase& c = GetParam();
  DialogRun run;
  run.launcher.missing = c.missingPrograms;
  run.writeFile("D.DAT", crlfLines(dataLines));
  // The keys must end where the failure occurs: one more Enter after an early failure would
  // dismiss the report before it is checked.
  EXPECT_EQ(run.run(c.reachesTitleQuestion ? answeredKeys(c.output, c.data, "1")
                                           : crosstabKeys(c.output, c.data, "1")),
            DialogRun::End::keysRanOut);
  EXPECT_FALSE(run.handedOff());
  // The leading line break makes the message match from the start of a row.
  EXPECT_TRUE(
      showsAnywhere(run, "\n    That is not a valid file name.\n\nPress any key to continue"))
      << run.screenText();
  EXPECT_EQ(run.readFile("D.DAT"), crlfLines(dataLines));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CrosstabFailureTest,
    testing::Values(FailureCase{"MissingDataFile", "T.OUT", "NONE.DAT"},
                    FailureCase{"OutputCannotBeCreated", "NODIR/T.OUT", "D.DAT"},
                    FailureCase{"ProgramCannotStart", "T.OUT", "D.DAT", true, {"CONTING.EXE"}}),
    [](const testing::TestParamInfo<FailureCase>& caseInfo) { return caseInfo.param.name; });

TEST(Crosstabulation, MissingDataFileLeavesTheOutputWithItsHeader) {
  DialogRun run;
  EXPECT_EQ(run.run(crosstabKeys("T.OUT", "NONE.DAT", "")), DialogRun::End::keysRanOut);
  EXPECT_TRUE(showsRows(run, invalidNameRows("")));
  // The output is created before the data file is opened, so a missing data file leaves a complete
  // header that names it.
  EXPECT_EQ(run.readFile("T.OUT"),
            crlfLines(crosstabHeader(run.state.block.packageTitle, "NONE.DAT")));
}

// An output that names the data file itself would empty the data before they are read.
class CrosstabSelfOutputTest : public testing::TestWithParam<std::string> {};

// The refusal comes after the skip reply, once both names are known, and before the output is
// opened, since opening it would empty the data.
TEST_P(CrosstabSelfOutputTest, OutputNamingTheDataFileIsRefusedBeforeAnythingIsCreated) {
  DialogRun run;
  const std::string data = crlfLines(dataLines);
  run.writeFile("SURVEY.DAT", data);
  EXPECT_EQ(run.run(crosstabKeys(GetParam(), "SURVEY.DAT", "1")), DialogRun::End::keysRanOut);
  EXPECT_FALSE(run.handedOff());
  EXPECT_TRUE(showsRows(run, invalidNameRows("1")));
  EXPECT_EQ(run.readFile("SURVEY.DAT"), data);
  EXPECT_EQ(folderEntries(run), std::set<std::string>{"SURVEY.DAT"});
}

// Letter case, a drive prefix and a leading ".\" must not hide that both names mean the same file.
INSTANTIATE_TEST_SUITE_P(Spellings, CrosstabSelfOutputTest,
                         testing::Values("SURVEY.DAT", "survey.dat", "C:SURVEY.DAT",
                                         ".\\Survey.Dat"));

TEST(Crosstabulation, OutputAndDataNamingOneFileThatIsNotThereIsRefused) {
  DialogRun run;
  // Neither file exists, so the match must come from the names themselves; the folder stays empty.
  EXPECT_EQ(run.run(crosstabKeys("NEW.DAT", "new.dat", "")), DialogRun::End::keysRanOut);
  EXPECT_TRUE(showsRows(run, invalidNameRows("")));
  EXPECT_TRUE(folderEntries(run).empty());
}

// --- Title lines --------------------------------------------------------------------------

struct TitleAnswerCase {
  std::string reply;
  bool storesTitles;
};

void PrintTo(const TitleAnswerCase& c, std::ostream* out) {
  *out << '"' << c.reply << '"';
}

class CrosstabTitleAnswerTest : public testing::TestWithParam<TitleAnswerCase> {};

// The first character decides: "Yes" and "y  " start the loop, while " y" does not because it
// begins with a blank.
TEST_P(CrosstabTitleAnswerTest, OnlyAFirstLetterYStartsTheTitleLoop) {
  const TitleAnswerCase& c = GetParam();
  DialogRun run;
  run.writeFile("D.DAT", crlfLines(dataLines));
  // The title keys are typed in every case. Where the answer is no, the hand-off comes first and
  // they are left unread.
  ASSERT_EQ(run.run(answeredKeys("T.OUT", "D.DAT", "", c.reply) + "Heights by age\r\r"),
            DialogRun::End::handedOff)
      << run.screenText();
  EXPECT_TRUE(showsRows(
      run, {trimmed("     Store any title lines in file/device: T.OUT?  N//" + c.reply)}));
  const std::vector<std::string> header = crosstabHeader(run.state.block.packageTitle, "D.DAT");
  const std::string output = run.readFile("T.OUT");
  // After the titles the loop adds an empty line, the data file line again and another empty line;
  // without the loop the header stands alone.
  EXPECT_EQ(fileLines(output), c.storesTitles
                                   ? joined(header, {"Heights by age", "", "Data File: D.DAT", ""})
                                   : header);
  // The hand-off position must include the title lines, or the next output would overwrite them.
  EXPECT_EQ(channelOf(run.handOff(), 3)->offset, static_cast<long>(output.size()));
}

INSTANTIATE_TEST_SUITE_P(Replies, CrosstabTitleAnswerTest,
                         testing::Values(TitleAnswerCase{"Yes", true}, TitleAnswerCase{"y  ", true},
                                         TitleAnswerCase{"Y", true}, TitleAnswerCase{"N", false},
                                         TitleAnswerCase{"", false}, TitleAnswerCase{" y", false},
                                         TitleAnswerCase{"x", false}));

TEST(Crosstabulation, TitleLinesAreWrittenAsTypedUntilTheFirstEmptyOne) {
  struct Case {
    std::string titles;  // typed at "Title: "
    std::vector<std::string> written;
  };
  // With no title at all the three closing lines are still written. A line of blanks is not empty,
  // so it is stored and the loop goes on; commas and quotes are kept as typed.
  const std::vector<Case> cases{
      {"\r", {}},
      {"   \rsecond\r\r", {"   ", "second"}},
      {"A, \"quoted\" title\r\r", {"A, \"quoted\" title"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titles);
    DialogRun run;
    run.writeFile("D.DAT", crlfLines(dataLines));
    ASSERT_EQ(run.run(answeredKeys("T.OUT", "D.DAT", "", "y") + c.titles),
              DialogRun::End::handedOff);
    EXPECT_EQ(fileLines(run.readFile("T.OUT")),
              joined(joined(crosstabHeader(run.state.block.packageTitle, "D.DAT"), c.written),
                     {"", "Data File: D.DAT", ""}));
    EXPECT_TRUE(showsAnywhere(run, "Title:"));
  }
}

}  // namespace
}  // namespace mibo::test
