// Choices 6 and 7 on a real terminal: the new control file and the data storage file reach
// the stand-in package programs open, empty, and at their start.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

// A fresh folder for the shell, with the stand-ins' log in it.
class StoreWorkspace : public TemporaryFolder {
 public:
  StoreWorkspace() : TemporaryFolder("mibo-store") {}
  TerminalOptions options() const { return loggingStandinOptions(path, path / "standin.log"); }
  // Reads the log afresh at each call, so call it after waitForExit, as both tests do.
  std::map<std::string, std::string> logged() const {
    return firstLoggedFields(read("standin.log"));
  }
};

// Waits for the prompt, then types the reply.
bool answer(TerminalHarness& run, std::string_view prompt, std::string_view reply) {
  // Typing only once the prompt shows keeps each reply with its own question. On a timeout nothing
  // is typed and the caller's assertion prints the screen. The reply must bring its own "\r".
  if (!run.waitForText(prompt)) return false;
  run.type(reply);
  return true;
}

TEST(StoreTerminal, ChoiceSixHandsTheEmptiedControlFileToPrepare) {
  StoreWorkspace workspace;
  // The file starts with content, so finding it empty at the end proves that it was emptied and
  // not just created.
  workspace.write("NEW.CTL", "OLD.OUT\r\nEND\r\n");
  TerminalHarness run(workspace.options());
  ASSERT_TRUE(answer(run, "Choice: 1//", "6\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Control File name desired:", "NEW.CTL\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Mibo stand-in: PREPARE.EXE")) << run.screenText();
  EXPECT_EQ(run.waitForExit(), 0);

  const auto logged = workspace.logged();
  EXPECT_EQ(logged.at("program"), "PREPARE.EXE");
  EXPECT_EQ(logged.at("block"), "received");
  EXPECT_EQ(logged.at("controlName"), "NEW.CTL");
  EXPECT_EQ(logged.at("outputName"), "");
  // The 0 is the position: the file arrives open at its start. The next two checks show that no
  // other channel and no stray descriptor came with it.
  EXPECT_EQ(logged.at("channel2"), "0:" + (workspace.path / "NEW.CTL").string());
  EXPECT_EQ(logged.count("channel1") + logged.count("channel3") + logged.count("channel21"), 0u);
  EXPECT_EQ(logged.at("otherDescriptors"), "");
  EXPECT_EQ(workspace.read("NEW.CTL"), "");
}

TEST(StoreTerminal, ChoiceSevenShowsTheDesignAndHandsTheDataFileToEntry) {
  StoreWorkspace workspace;
  // An existing file again, so that the check for an empty one at the end means something.
  workspace.write("DATA.DAT", "1 2 3\r\n");
  TerminalHarness run(workspace.options());
  ASSERT_TRUE(answer(run, "Choice: 1//", "7\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "2.  Store data for Regression Analysis", "1\r")) << run.screenText();
  // The design's letters decide which levels are asked for next: G, S and W, in that order. A
  // different design here needs different answers below.
  ASSERT_TRUE(answer(run, "Design: ", "GSW\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Level of factor G: ", "2\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Level of factor S: (# of Subjects per cell): ", "5\r"))
      << run.screenText();
  ASSERT_TRUE(answer(run, "Level of factor W: ", "3\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Number of Covariates: ", "0\r")) << run.screenText();
  ASSERT_TRUE(answer(run, "Number of Continuous factors: ", "1\r")) << run.screenText();
  ASSERT_TRUE(run.waitForText("Press RETURN to continue")) << run.screenText();
  // 2 levels of G * 5 subjects * 3 levels of W = 30 rows. Each row holds the value for its cell
  // and the one continuous factor, which makes 2 columns.
  EXPECT_EQ(run.rowTrimmed(2),
            "     You need to store  2 variables (Columns) and  30   data (Rows)");
  EXPECT_EQ(run.rowTrimmed(5), "     Store data as:        G 1 S 1 W 1  Continuous Factor");
  // Here the subject has become n, the general form of the row above, and "Etc." closes the list.
  EXPECT_EQ(run.rowTrimmed(11), "                               S n W 1  Continuous Factor");
  EXPECT_EQ(run.rowTrimmed(12), "                               Etc.");
  // The pair is row and column, counted from 1, so this fixes where the cursor waits for RETURN.
  EXPECT_EQ(run.cursor(), std::make_pair(16, 30));
  run.type("\r");
  ASSERT_TRUE(answer(run, "Name of file where data are to be stored: ", "DATA.DAT\r"))
      << run.screenText();
  ASSERT_TRUE(run.waitForText("Mibo stand-in: ENTRY.EXE")) << run.screenText();
  EXPECT_EQ(run.waitForExit(), 0);

  const auto logged = workspace.logged();
  EXPECT_EQ(logged.at("program"), "ENTRY.EXE");
  // For this choice controlName carries the number of the choice and not a file name; the file
  // travels as dataName and as channel21.
  EXPECT_EQ(logged.at("controlName"), "7");
  EXPECT_EQ(logged.at("dataName"), "DATA.DAT");
  EXPECT_EQ(logged.at("outputName"), "");
  EXPECT_EQ(logged.at("channel21"), "0:" + (workspace.path / "DATA.DAT").string());
  EXPECT_EQ(logged.count("channel1") + logged.count("channel2") + logged.count("channel3"), 0u);
  EXPECT_EQ(logged.at("otherDescriptors"), "");
  EXPECT_EQ(workspace.read("DATA.DAT"), "");
}

}  // namespace
}  // namespace mibo::test
