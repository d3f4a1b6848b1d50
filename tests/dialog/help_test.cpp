/*
 * Types keys into a complete dialog run and checks the help menu, the topic files paged behind it
 * and the way back to the main menu. A test sets up its help files and any replaced state first,
 * because run() plays the whole key script in one call. The script's length decides where the
 * shell is caught: a script ending at a prompt leaves that prompt's screen to be examined, and one
 * more key shows what follows. Text that has since been cleared or scrolled away is looked up in
 * the trace, while the channel and failure path show whether help has let go of its file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/failing_reads.h"
#include "dialog/launch_helpers.h"
#include "dialog/screen_trace.h"
#include "files/Channels.h"
#include "help/HelpTopics.h"
#include "support/DialogRun.h"

namespace mibo::test {
namespace {

constexpr std::string_view pagePrompt = "Press '^' (shift 6) to stop, any other key to continue";

// A dialog run with a trace of everything shown.
struct HelpRun : DialogRun {
  ScreenTrace trace;
  // The console keeps a pointer to this object's own trace, so a HelpRun has to stay where it was
  // constructed.
  HelpRun() { state.console.display = &trace; }
};

// Arrow and function keys have no character to write in a string, so they are appended as Key
// values after the typed part.
std::vector<Key> keysThen(std::string_view typed, const std::vector<Key>& more) {
  std::vector<Key> keys = keysOf(typed);
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// Each topic's file: one line naming it, then a page mark, so that paging stops there.
void writeEveryTopic(const DialogRun& run) {
  for (const HelpTopic& topic : helpTopics) {
    run.writeFile(topic.fileName,
                  crlfLines({std::string(topic.fileName) + " first line", "%%%%%"}));
  }
}

// Leftover help text is ruled out first, with the screen in the failure message. The two menu
// entries must then stand directly below one another.
testing::AssertionResult showsMainMenu(const DialogRun& run) {
  if (showsAnywhere(run, "Help Utility") || showsAnywhere(run, "Press '^'")) {
    return testing::AssertionFailure() << "help is still on the screen:\n" << run.screenText();
  }
  return showsRows(
      run, {"   1.  ANCOVA, Orthogonal Contrasts/Trend Analysis", "   2.  Plotting Utility"});
}

TEST(HelpMenu, IsLaidOutByRowsAndColumnsOnAClearedScreen) {
  HelpRun run;
  run.run("H\r");
  const std::vector<std::string> expected = {
      "         ***** Mibo  -  Help Utility *****",
      "",
      "    Help is available for the following:",
      "",
      "    1.  Variance/Covariance/Trend Analysis",
      "    2.  Plotting",
      "    3.  Hierarchical regression",
      "    4.  On line statistics",
      "    5.  Crosstabulation",
      "    6.  Data Storage.",
      "",
      "    Q.   Quit",
      "",
      "    Choice: Q//",
  };
  // Rows 15 to 24 are expected empty, which is what shows that the main menu was cleared before
  // the help menu was drawn.
  for (int row = 1; row <= 24; ++row) {
    const std::string want = row <= 14 ? expected[static_cast<std::size_t>(row - 1)] : "";
    EXPECT_EQ(run.rowTrimmed(row), want) << "row " << row;
  }
  // rowTrimmed drops the blank after "Q//", so the untrimmed row is compared here. The prompt is
  // 16 characters long, which puts the waiting cursor in column 17.
  EXPECT_EQ(run.row(14).substr(0, 16), "    Choice: Q// ");
  EXPECT_EQ(run.state.console.screen.row, 14);
  EXPECT_EQ(run.state.console.screen.column, 17);
}

TEST(HelpMenu, RepliesOutsideTheTopicsLeaveForTheMainMenu) {
  // The fractions sit just outside the topics once rounded: 0.5 goes to 0 and 6.6 goes to 7. The
  // 300 nines are far beyond what an integer type holds.
  const std::vector<std::string> replies = {
      "", "Q", "q", "0", "7", "-1", "abc", std::string(300, '9'), "0.5", "6.6", "99999",
  };
  for (const std::string& reply : replies) {
    SCOPED_TRACE("reply [" + reply + "]");
    HelpRun run;
    // With every topic's file present, a reply wrongly taken for a topic would put "first line" in
    // the trace instead of passing unnoticed.
    writeEveryTopic(run);
    run.run("H\r" + reply + "\r");
    EXPECT_TRUE(showsMainMenu(run));
    EXPECT_FALSE(run.trace.shown("first line"));
    EXPECT_FALSE(isOpen(run.state.channels, helpChannel));
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
  }
}

TEST(HelpMenu, ARoundedReplyPicksItsTopic) {
  struct Case {
    std::string reply;
    std::string_view file;
  };
  // Halves go to the even neighbour: 1.5 picks topic 2 and 6.5 picks topic 6, just as 0.5 falls to
  // 0 and leaves help. A leading blank and trailing letters do not spoil the number.
  const std::vector<Case> cases = {
      {"1", "AOVHELP.HLP"},    {"2", "CHRTHELP.HLP"},   {"3", "REGRHELP.HLP"},
      {"4", "STATHELP.HLP"},   {"5", "CONTHELP.HLP"},   {"6", "ENTRHELP.HLP"},
      {"2.6", "REGRHELP.HLP"}, {"1.5", "CHRTHELP.HLP"}, {"6.5", "ENTRHELP.HLP"},
      {" 3", "REGRHELP.HLP"},  {"4x", "STATHELP.HLP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("reply [" + c.reply + "]");
    HelpRun run;
    writeEveryTopic(run);
    run.run("H\r" + c.reply + "\r");
    EXPECT_EQ(run.rowTrimmed(1), "");
    EXPECT_EQ(run.rowTrimmed(2), "");
    EXPECT_EQ(run.rowTrimmed(3), std::string(c.file) + " first line");
    EXPECT_EQ(run.rowTrimmed(24), pagePrompt);
    // By the time a page is up, replyText holds the topic's file name and no longer the typed
    // reply.
    EXPECT_EQ(run.state.replyText, c.file);
    EXPECT_EQ(run.state.failurePath, FailurePath::reportFileNotInDirectory);
  }
}

TEST(HelpFile, AMissingFileIsReportedByNameThenTheMainMenuFollowsAKey) {
  // The first and the last topic stand for the rest; their replies are 1 and 6.
  for (const HelpTopic& topic : {helpTopics[0], helpTopics[5]}) {
    const std::string choice = topic.fileName == "AOVHELP.HLP" ? "1" : "6";
    {
      HelpRun run;
      run.run("H\r" + choice + "\r");
      EXPECT_TRUE(showsRows(
          run, {"", "", "     " + std::string(topic.fileName) + " is not in the current directory.",
                "", "Press any key to continue"}));
      EXPECT_EQ(run.rowTrimmed(1), "");
    }
    HelpRun run;
    run.run("H\r" + choice + "\rx");
    EXPECT_TRUE(showsMainMenu(run));
    EXPECT_FALSE(isOpen(run.state.channels, helpChannel));
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
  }
}

TEST(HelpFile, WithoutOneInTheFolderTheInstalledCopyIsRead) {
  const std::vector<std::string> rows = {"", "", "installed first line"};
  struct Case {
    bool inFolder;
    bool installed;
    std::vector<std::string> shown;
  };
  const std::vector<std::string> notThere = {
      "", "", "     AOVHELP.HLP is not in the current directory.", "", "Press any key to continue"};
  // A copy in the working folder wins over the installed one, and the message appears only when
  // both are absent.
  for (const Case& c : {Case{false, true, rows}, Case{true, true, {"", "", "folder first line"}},
                        Case{false, false, notThere}}) {
    SCOPED_TRACE(std::to_string(c.inFolder) + std::to_string(c.installed));
    HelpRun run;
    // The folder is made in every case, so without an installed copy the lookup meets an existing
    // folder that lacks the file.
    std::filesystem::create_directories(run.folder / "share/help");
    run.state.installedHelp = [folder = (run.folder / "share/help").string()] { return folder; };
    if (c.installed)
      run.writeFile("share/help/AOVHELP.HLP", crlfLines({"installed first line", "%%%%%"}));
    if (c.inFolder) run.writeFile("AOVHELP.HLP", crlfLines({"folder first line", "%%%%%"}));
    run.run("H\r1\r");
    EXPECT_TRUE(showsRows(run, c.shown)) << run.screenText();
  }
}

TEST(HelpFile, AnEmptyFileOrOneWithoutMarksEndsHelpAtItsEnd) {
  std::vector<std::string> manyLines;
  for (int i = 1; i <= 30; ++i) manyLines.push_back("text line " + std::to_string(i));
  for (const std::string& content : {std::string(), crlfLines(manyLines)}) {
    HelpRun run;
    run.writeFile("AOVHELP.HLP", content);
    run.run("H\r1\r");
    EXPECT_TRUE(showsMainMenu(run));
    EXPECT_FALSE(run.trace.shown(pagePrompt));
    EXPECT_EQ(run.trace.shown("text line 30"), !content.empty());
    EXPECT_FALSE(isOpen(run.state.channels, helpChannel));
    EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
  }
}

TEST(HelpFile, LinesScrollUpAboveThePagePrompt) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("text line " + std::to_string(i));
  lines.push_back("%%%%%");
  HelpRun run;
  run.writeFile("AOVHELP.HLP", crlfLines(lines));
  run.run("H\r1\r");
  EXPECT_EQ(run.rowTrimmed(1), "text line 8");
  EXPECT_EQ(run.rowTrimmed(23), "text line 30");
  EXPECT_EQ(run.rowTrimmed(24), pagePrompt);
}

TEST(HelpFile, TextAfterTheLastMarkIsShownAndHelpEnds) {
  HelpRun run;
  run.writeFile("AOVHELP.HLP", crlfLines({"before", "%%%%%", "after"}));
  run.run("H\r1\rx");
  EXPECT_TRUE(run.trace.shown("after"));
  EXPECT_TRUE(showsMainMenu(run));
  EXPECT_FALSE(isOpen(run.state.channels, helpChannel));
}

TEST(HelpFile, AMarkOnTheFirstLinePromptsAtOnce) {
  HelpRun run;
  run.writeFile("AOVHELP.HLP", crlfLines({"%%%%%", "later"}));
  run.run("H\r1\r");
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(run.rowTrimmed(row), "") << "row " << row;
  EXPECT_EQ(run.rowTrimmed(24), pagePrompt);
  // The prompt takes 54 of the row's 80 columns, so the remaining 26 must be blank.
  EXPECT_EQ(run.row(24).substr(54), std::string(26, ' '));
  EXPECT_FALSE(run.trace.shown("later"));
}

TEST(HelpFile, OnlyTheSixthCharacterOfAMarkDecidesWhetherTheScreenClears) {
  struct Case {
    std::string mark;
    bool clears;
  };
  // Five percent signs make the mark, and a star directly after them clears the screen. In "%%%%%
  // *" the sixth character is a blank and in "%%%%%%*" it is another percent sign, so neither
  // clears.
  const std::vector<Case> cases = {
      {"%%%%%", false}, {"%%%%%%", false},    {"%%%%% *", false},
      {"%%%%%*", true}, {"%%%%%*more", true}, {"%%%%%%*", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mark [" + c.mark + "]");
    HelpRun run;
    run.writeFile("AOVHELP.HLP", crlfLines({"before", c.mark, "after", "%%%%%"}));
    run.run("H\r1\rx");
    if (c.clears) {
      // After a clearing mark the text starts on row 1, whereas the first page starts on row 3.
      EXPECT_EQ(run.rowTrimmed(1), "after");
      EXPECT_FALSE(showsAnywhere(run, "before"));
    } else {
      // The erased prompt's line end moves the page up; the text goes on below it.
      EXPECT_EQ(run.rowTrimmed(1), "before");
      // "before" was written on row 3. The prompt's line end scrolls it to row 2, and the line end
      // after "after", written on row 24, scrolls it to row 1 and leaves "after" on row 23.
      EXPECT_EQ(run.rowTrimmed(23), "after");
    }
    EXPECT_EQ(run.rowTrimmed(24), pagePrompt);
    EXPECT_FALSE(run.trace.shown("%"));
    EXPECT_FALSE(run.trace.shown("more"));
  }
}

TEST(HelpFile, LinesThatOnlyResembleAMarkAreText) {
  HelpRun run;
  // A mark needs all five percent signs at the very start of the line; four of them, or five after
  // a blank or other text, are printed as they stand.
  run.writeFile("AOVHELP.HLP", crlfLines({"%%%%", " %%%%%", "a %%%%%*", "%", "%%%%%"}));
  run.run("H\r1\r");
  EXPECT_TRUE(showsRows(run, {"", "", "%%%%", " %%%%%", "a %%%%%*", "%"}));
  EXPECT_EQ(run.rowTrimmed(24), pagePrompt);
}

TEST(HelpFile, CaretAtAPromptEndsHelpWithoutReadingOn) {
  HelpRun run;
  run.writeFile("AOVHELP.HLP", crlfLines({"one", "%%%%%", "two", "%%%%%"}));
  run.run("H\r1\r^");
  EXPECT_FALSE(run.trace.shown("two"));
  // Reading on would reach the second mark and prompt again, so a count of one confirms that the
  // caret stopped it.
  EXPECT_EQ(run.trace.count(pagePrompt), 1);
  EXPECT_TRUE(showsMainMenu(run));
  EXPECT_FALSE(isOpen(run.state.channels, helpChannel));
  EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
}

TEST(HelpFile, AnyOtherKeyGoesOnIncludingKeysWithoutACharacter) {
  // The plain 6 is included because the prompt names shift 6: only the caret itself stops.
  const std::vector<std::vector<Key>> answers = {
      {arrowUpKey()}, {functionKey()}, keysOf("x"), keysOf(" "), keysOf("\r"), keysOf("6"),
  };
  for (const std::vector<Key>& answer : answers) {
    HelpRun run;
    run.writeFile("AOVHELP.HLP", crlfLines({"one", "%%%%%*", "two", "%%%%%"}));
    run.run(keysThen("H\r1\r", answer));
    EXPECT_EQ(run.rowTrimmed(1), "two");
    EXPECT_EQ(run.rowTrimmed(24), pagePrompt);
  }
}

TEST(HelpFile, TwoMarksInARowGiveTwoPrompts) {
  const std::string content = crlfLines({"one", "%%%%%", "%%%%%*", "two", "%%%%%"});
  {
    HelpRun run;
    run.writeFile("AOVHELP.HLP", content);
    // The single x answers the first mark, and the second mark prompts at once without any text
    // between.
    run.run("H\r1\rx");
    EXPECT_EQ(run.trace.count(pagePrompt), 2);
    EXPECT_FALSE(run.trace.shown("two"));
    EXPECT_EQ(run.rowTrimmed(24), pagePrompt);
  }
  HelpRun run;
  run.writeFile("AOVHELP.HLP", content);
  run.run("H\r1\rxx");
  // The third prompt comes from the mark after "two", which stands on row 1 because the second
  // mark clears the screen.
  EXPECT_EQ(run.trace.count(pagePrompt), 3);
  EXPECT_EQ(run.rowTrimmed(1), "two");
}

TEST(HelpFile, AReadFailureIsReportedByNameAndClosesTheFile) {
  // "first line" CR LF and three bytes of the next line come through, then an I/O error.
  FailingReads failing("AOVHELP.HLP", 15);
  {
    HelpRun run;
    run.state.channels.system = &failing;
    run.writeFile("AOVHELP.HLP", crlfLines({"first line", "second line", "%%%%%"}));
    run.run("H\r1\r");
    // The three bytes of the unfinished second line are not shown; the report follows directly
    // below the last complete line.
    EXPECT_TRUE(showsRows(run, {"", "", "first line", "     AOVHELP.HLP could not be read.", "",
                                "Press any key to continue"}));
    // The file is already closed while the report still waits for its key.
    EXPECT_FALSE(isOpen(run.state.channels, helpChannel));
  }
  HelpRun run;
  run.state.channels.system = &failing;
  run.writeFile("AOVHELP.HLP", crlfLines({"first line", "second line", "%%%%%"}));
  run.run("H\r1\rx");
  EXPECT_TRUE(showsMainMenu(run));
  EXPECT_FALSE(isOpen(run.state.channels, helpChannel));
  EXPECT_EQ(run.state.failurePath, FailurePath::startScreen);
}

TEST(ShippedHelpFiles, EachTopicPagesThroughItsFileToTheMainMenu) {
  for (std::size_t i = 0; i < helpTopics.size(); ++i) {
    const std::string name(helpTopics[i].fileName);
    SCOPED_TRACE(name);
    std::ifstream in(std::string(MIBO_SOURCE_DIR "/demo/") + name, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    // A file that could not be opened also yields empty content. Without this stop it would count
    // no marks, return straight to the menu and pass.
    ASSERT_FALSE(content.empty());
    std::size_t marks = 0;
    for (std::size_t at = content.find("%%%%%"); at != std::string::npos;
         at = content.find("%%%%%", at + 1)) {
      // The search moves on by one character, so a run of six percent signs is found twice; only
      // the hit at a line start counts as a mark.
      if (at == 0 || content[at - 1] == '\n') ++marks;
    }
    HelpRun run;
    run.writeFile(name, content);
    // The topic's position in helpTopics plus one is its menu number, and one x answers each mark.
    // Three marks in the first topic would give "H\r1\rxxx", seven keys.
    const std::string keys = "H\r" + std::to_string(i + 1) + "\r" + std::string(marks, 'x');
    run.run(keys);
    EXPECT_EQ(run.trace.count(pagePrompt), static_cast<long>(marks));
    // Having read exactly all the keys, the shell neither skipped a prompt nor stopped before the
    // last one.
    EXPECT_EQ(run.keyboard.keysRead, keys.size());
    EXPECT_TRUE(showsMainMenu(run));
  }
}

}  // namespace
}  // namespace mibo::test
