/*
 * Feeds key strings to choices 6 and 7 of the main menu through a DialogRun, then checks the
 * screen, the folder and the hand-off record. In both choices the reply to a file-name prompt
 * creates or empties that file, leaves it open on a channel (2 for choice 6, 21 for choice 7) and
 * hands over to another program. An empty name, or a program that cannot start, shows the
 * invalid-name report instead. A key string holds the replies in prompt order, so one reply too
 * many or too few shifts the rest onto the wrong prompts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "DialogRun.h"
#include "files/Channels.h"

namespace mibo::test {
namespace {

// The trailing blank counts: it puts the cursor, and so the reply, one column further right.
constexpr std::string_view controlFilePrompt = "     Control File name desired: ";
constexpr std::string_view dataFilePrompt = "     Name of file where data are to be stored: ";
const std::vector<std::string> invalidNameReport = {
    "",
    "    That is not a valid file name.",
    "",
    "Press any key to continue",
};

// The first row that begins with `text`, or 0.
int rowStartingWith(const DialogRun& run, std::string_view text) {
  // Rows count from 1, which leaves 0 free to mean not found. The untrimmed row is searched
  // because the prompts end in a blank that trimming would remove after an empty reply.
  for (int r = 1; r <= 25; ++r) {
    if (run.row(r).starts_with(text)) return r;
  }
  return 0;
}

// Rows come back without trailing blanks, so expected texts must have none either; rowsFrom(run,
// 8, 4) gives rows 8 to 11.
std::vector<std::string> rowsFrom(const DialogRun& run, int first, int count) {
  std::vector<std::string> rows;
  for (int r = first; r < first + count; ++r) rows.push_back(run.rowTrimmed(r));
  return rows;
}

// A set, because directory iteration has no defined order and the tests compare the folder before
// and after a run.
std::set<std::string> filesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Choice 1 with a control file that has no end line fails once its output is created:
// afterwards `outputName` names that output, as after an analysis that handed back.
constexpr std::string_view setOutputName = "1\rBAD.CTL\r ";
void writeIncompleteControlFile(const DialogRun& run) {
  run.writeFile("BAD.CTL", "A.OUT\r\nA title line\r\n");
}

// Choice 6 -------------------------------------------------------------------------------

TEST(CreateControlFile, AnEmptyNameIsReportedAndCreatesNothing) {
  DialogRun run;
  const std::set<std::string> before = filesIn(run.folder);
  run.run("6\r\r");
  const int prompt = rowStartingWith(run, controlFilePrompt);
  ASSERT_GT(prompt, 0);
  EXPECT_EQ(run.rowTrimmed(prompt), "     Control File name desired:");
  EXPECT_EQ(rowsFrom(run, prompt + 1, 4), invalidNameReport);
  EXPECT_EQ(filesIn(run.folder), before);
  EXPECT_FALSE(run.handedOff());
}

TEST(CreateControlFile, ScreenShowsTheHeaderFromRowOne) {
  DialogRun run;
  run.run("6\r");
  EXPECT_NE(run.rowTrimmed(1), "");
  const int prompt = rowStartingWith(run, controlFilePrompt);
  ASSERT_GT(prompt, 1);
  EXPECT_EQ(run.state.console.screen.row, prompt);
  // The prompt is 32 characters long with its trailing blank, so the reply starts in column 33.
  EXPECT_EQ(run.state.console.screen.column, static_cast<int>(controlFilePrompt.size()) + 1);
}

TEST(CreateControlFile, AnExistingFileIsEmptiedAndLeftOpenOnChannel2) {
  DialogRun run;
  run.writeFile("OLD.CTL", "OLD.OUT\r\nEND\r\n");
  run.run("6\rOLD.CTL\r");
  ASSERT_TRUE(run.handedOff());
  EXPECT_EQ(run.handOff().program, "PREPARE.EXE");
  EXPECT_EQ(run.handOff().block.controlName, "OLD.CTL");
  EXPECT_EQ(run.handOff().block.outputName, "");
  // Comparing the whole list also proves that no other channel is open. The flag is true for a
  // file open for writing, and the offset is 0 because the old text is gone.
  EXPECT_EQ(run.handOff().channels, (std::vector<ChannelRecord>{{2, "OLD.CTL", true, 0}}));
  EXPECT_EQ(run.readFile("OLD.CTL"), "");
}

TEST(CreateControlFile, HandsOverWithAnEmptyOutputNameWhateverItHeld) {
  DialogRun run;
  writeIncompleteControlFile(run);
  // Choice 1 fails and leaves A.OUT as the output name, then choice 6 must clear it. The file name
  // keeps its inner blank and its mixed case.
  run.run(std::string(setOutputName) + "6\rNew File.ctl\r");
  ASSERT_TRUE(run.handedOff());
  EXPECT_EQ(run.handOff().block.outputName, "");
  EXPECT_EQ(run.handOff().block.controlName, "New File.ctl");
  EXPECT_EQ(run.handOff().channels, (std::vector<ChannelRecord>{{2, "New File.ctl", true, 0}}));
}

TEST(CreateControlFile, AProgramThatCannotStartIsReportedAsAnInvalidName) {
  DialogRun run;
  run.launcher.missing = {"PREPARE.EXE"};
  run.run("6\rNEW.CTL\r");
  const int prompt = rowStartingWith(run, controlFilePrompt);
  ASSERT_GT(prompt, 0);
  EXPECT_EQ(rowsFrom(run, prompt + 1, 4), invalidNameReport);
  // The file is created before the program is started, so a failed start leaves it behind, empty.
  EXPECT_TRUE(run.exists("NEW.CTL"));
  EXPECT_EQ(run.readFile("NEW.CTL"), "");
  // Released, so that the next attempt finds the channel free.
  EXPECT_FALSE(isOpen(run.state.channels, 2));
}

TEST(CreateControlFile, BlanksAroundTheNameAreNotPartOfIt) {
  struct Case {
    std::string typed;
    std::string created;  // empty: not a valid file name
  };
  // "C: NEW.CTL" loses its drive prefix as well as the blank after it, while the blank inside "New
  // File.ctl " stays and only the one at the end goes.
  for (const Case& c : {Case{"   ", ""}, Case{" ", ""}, Case{"  NEW.CTL  ", "NEW.CTL"},
                        Case{"C: NEW.CTL", "NEW.CTL"}, Case{"New File.ctl ", "New File.ctl"}}) {
    SCOPED_TRACE("[" + c.typed + "]");
    DialogRun run;
    const std::set<std::string> before = filesIn(run.folder);
    run.run("6\r" + c.typed + "\r");
    if (c.created.empty()) {
      const int prompt = rowStartingWith(run, controlFilePrompt);
      ASSERT_GT(prompt, 0);
      EXPECT_EQ(rowsFrom(run, prompt + 1, 4), invalidNameReport);
      EXPECT_EQ(filesIn(run.folder), before);
      EXPECT_FALSE(run.handedOff());
      // No hand-off record exists for a refused name, so the checks below must not be reached.
      continue;
    }
    ASSERT_TRUE(run.handedOff());
    // The block keeps the reply as typed; the file has the name without the blanks.
    EXPECT_EQ(run.handOff().block.controlName, c.typed);
    EXPECT_EQ(run.handOff().channels, (std::vector<ChannelRecord>{{2, c.created, true, 0}}));
    // Exactly one new entry is allowed: a file created under the name with its blanks would show
    // up here as a difference.
    std::set<std::string> after = before;
    after.insert(c.created);
    EXPECT_EQ(filesIn(run.folder), after);
  }
}

// Choice 7 -------------------------------------------------------------------------------

struct StoreChoiceCase {
  // Typed at the "Choice: 1//" prompt; an empty reply takes the default 1.
  const char* reply;
  bool runsDesignDialog;
};

class StoreChoice : public testing::TestWithParam<StoreChoiceCase> {};

TEST_P(StoreChoice, OneAndBelowRunTheDesignDialog) {
  const StoreChoiceCase& c = GetParam();
  DialogRun run;
  // An empty design, no covariates, no continuous factors, RETURN: the dialog's replies.
  const std::string dialog = c.runsDesignDialog ? "\r\r\r\r" : "";
  // The four Enter keys must match the design dialog's questions exactly, or "D.DAT" would be
  // taken as a reply to one of them. For the reply "2" the keys are just 7, 2 and D.DAT, with
  // Enter after each.
  run.run("7\r" + std::string(c.reply) + "\r" + dialog + "D.DAT\r");
  ASSERT_TRUE(run.handedOff());
  EXPECT_EQ(run.handOff().program, "ENTRY.EXE");
  EXPECT_EQ(run.handOff().block.dataName, "D.DAT");
  EXPECT_EQ(run.handOff().channels, (std::vector<ChannelRecord>{{21, "D.DAT", true, 0}}));
  const std::string dataPrompt = std::string(dataFilePrompt) + "D.DAT";
  if (c.runsDesignDialog) {
    // The dialog's summary and picture, then two empty lines and the prompt below them.
    EXPECT_EQ(run.rowTrimmed(2),
              "     You need to store  1 variable (Columns) and  1   data (Rows)");
    EXPECT_EQ(rowsFrom(run, 10, 4),
              (std::vector<std::string>{"     Press RETURN to continue", "", "", dataPrompt}));
  } else {
    // The prompt follows on the line below the reply.
    EXPECT_EQ(rowsFrom(run, 6, 2),
              (std::vector<std::string>{"     Choice: 1// " + std::string(c.reply), dataPrompt}));
  }
}

// "1.6" counts as above 1, so a fraction is not simply cut off. Text that is no number runs the
// dialog, and numbers too long for an integer still fall on the side their sign gives.
INSTANTIATE_TEST_SUITE_P(
    Replies, StoreChoice,
    testing::Values(StoreChoiceCase{"", true}, StoreChoiceCase{"1", true},
                    StoreChoiceCase{"0", true}, StoreChoiceCase{"-3", true},
                    StoreChoiceCase{"abc", true}, StoreChoiceCase{"0.6", true},
                    StoreChoiceCase{"2", false}, StoreChoiceCase{"3", false},
                    StoreChoiceCase{"17", false}, StoreChoiceCase{"1.6", false},
                    StoreChoiceCase{"1234567890123456789012345678901234567890", false},
                    StoreChoiceCase{"-99999", true}, StoreChoiceCase{"  -40000", true},
                    StoreChoiceCase{"-1234567890123456789012345678901234567890", true}));

TEST(StoreData, ScreenHasTwoEntriesAndThePromptWithoutHeader) {
  DialogRun run;
  run.run("7\r");
  EXPECT_EQ(rowsFrom(run, 1, 6), (std::vector<std::string>{
                                     "",
                                     "    1.  Store data for ANOVA/ANCOVA",
                                     "",
                                     "    2.  Store data for Regression Analysis",
                                     "",
                                     "     Choice: 1//",
                                 }));
  EXPECT_EQ(run.state.console.screen.row, 6);
  // "     Choice: 1// " is 17 characters long, so the reply starts in column 18.
  EXPECT_EQ(run.state.console.screen.column, 18);
}

TEST(StoreData, AnEmptyFileNameIsReportedAlikeForEitherChoice) {
  DialogRun withDialog;
  // Of the six Enter keys after the 1, the first ends that reply, four answer the design dialog
  // and the last is the empty file name.
  withDialog.run("7\r1\r\r\r\r\r\r");
  EXPECT_EQ(withDialog.rowTrimmed(13), "     Name of file where data are to be stored:");
  EXPECT_EQ(rowsFrom(withDialog, 14, 4), invalidNameReport);

  DialogRun withoutDialog;
  withoutDialog.run("7\r2\r\r");
  EXPECT_EQ(withoutDialog.rowTrimmed(7), "     Name of file where data are to be stored:");
  EXPECT_EQ(rowsFrom(withoutDialog, 8, 4), invalidNameReport);
  EXPECT_FALSE(withoutDialog.handedOff());
}

TEST(StoreData, HandsOverWithOutputNameAndMenuLetterKept) {
  DialogRun run;
  writeIncompleteControlFile(run);
  run.writeFile("OLD.DAT", "1 2 3\r\n");
  run.run(std::string(setOutputName) + "7\r2\rOLD.DAT\r");
  ASSERT_TRUE(run.handedOff());
  EXPECT_EQ(run.handOff().block.outputName, "A.OUT");
  // Choice 7 asks for no control file, so the field holds the main menu reply. The output name
  // from the failed choice 1 stays, whereas choice 6 clears it.
  EXPECT_EQ(run.handOff().block.controlName, "7");
  EXPECT_EQ(run.handOff().block.dataName, "OLD.DAT");
  EXPECT_EQ(run.handOff().channels, (std::vector<ChannelRecord>{{21, "OLD.DAT", true, 0}}));
  EXPECT_EQ(run.readFile("OLD.DAT"), "");
}

TEST(StoreData, AProgramThatCannotStartIsReportedAsAnInvalidName) {
  DialogRun run;
  run.launcher.missing = {"ENTRY.EXE"};
  run.run("7\r2\rD.DAT\r");
  EXPECT_EQ(run.rowTrimmed(7), std::string(dataFilePrompt) + "D.DAT");
  EXPECT_EQ(rowsFrom(run, 8, 4), invalidNameReport);
  EXPECT_EQ(run.readFile("D.DAT"), "");
  // A channel left open here would stand in the way of the next try at choice 7.
  EXPECT_FALSE(isOpen(run.state.channels, 21));
}

TEST(StoreData, AfterAFailureTheMenuComesBackAndChoice7WorksAgain) {
  DialogRun run;
  // The first round ends in an empty file name, the blank dismisses the report, and the second
  // round starts again from the main menu.
  run.run("7\r2\r\r 7\r2\rD.DAT\r");
  ASSERT_TRUE(run.handedOff());
  EXPECT_EQ(run.handOff().block.dataName, "D.DAT");
  EXPECT_EQ(run.handOff().channels, (std::vector<ChannelRecord>{{21, "D.DAT", true, 0}}));
}

}  // namespace
}  // namespace mibo::test
