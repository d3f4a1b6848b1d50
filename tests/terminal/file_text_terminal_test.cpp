// Text taken from files and names, as the user sees it: a line decoded as a whole, and
// every control character but the carriage return one cell with its glyph.

#include <string>

#include <gtest/gtest.h>

#include "terminal/StandinLog.h"
#include "terminal/TerminalHarness.h"

namespace mibo::test {
namespace {

constexpr std::string_view choicePrompt = "     Choice: 1// ";

TerminalOptions shellIn(const TemporaryFolder& folder) {
  TerminalOptions options;
  options.workingDirectory = folder.path;
  return options;
}

TEST(FileTextOnTerminal, AHelpLineIsDecodedAsAWhole) {
  TemporaryFolder folder("mibo-text");
  // Code page 437 box drawing, whose bytes C4 B3 and C4 C4 happen to form UTF-8 sequences;
  // then a line that is UTF-8; then control characters, each one cell with its glyph.
  folder.write("AOVHELP.HLP",
               "\xda\xc4\xc4\xc4\xbf\r\n"
               "\xc4\xc4\xb3 and \xb3\r\n"
               "caf\xc3\xa9 \xe2\x94\x80\r\n"
               "esc\x1b[2J bell\a\r\n"
               "%%%%%\r\n");
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("H\r1\r");
  ASSERT_TRUE(run.waitForText("Press '^' (shift 6)")) << run.screenText();
  EXPECT_EQ(run.rowTrimmed(3), "\u250C\u2500\u2500\u2500\u2510");
  EXPECT_EQ(run.rowTrimmed(4), "\u2500\u2500\u2502 and \u2502");
  EXPECT_EQ(run.rowTrimmed(5), "caf\u00E9 \u2500");
  EXPECT_EQ(run.rowTrimmed(6), "esc\u2190[2J bell\u2022");
  EXPECT_EQ(run.rowTrimmed(7), "");
  run.type("^");
  ASSERT_TRUE(run.waitForText(choicePrompt));
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

TEST(FileTextOnTerminal, ANameWithControlCharactersListsAsOneName) {
  TemporaryFolder folder("mibo-text");
  folder.write("LINE\nFEED.CTL", "");
  folder.write("CR\rNAME.CTL", "");
  folder.write("TAB\tBELL\a.CTL", "");
  folder.write("BOX\xc4\xc4\xb3.CTL", "");
  TerminalHarness run(shellIn(folder));
  ASSERT_TRUE(run.waitForText(choicePrompt)) << run.screenText();
  run.type("D\r*.CTL\r");
  ASSERT_TRUE(run.waitForText("Press ENTER to continue")) << run.screenText();
  // Sorted, 16 columns to a name, all on the row below the prompt.
  const std::string names = std::string("BOX\u2500\u2500\u2502.CTL") + std::string(6, ' ') +
                            "CR\u266ANAME.CTL" + std::string(5, ' ') + "LINE\u25D9FEED.CTL" +
                            std::string(3, ' ') + "TAB\u25CBBELL\u2022.CTL";
  int row = 0;
  for (int r = 1; r <= 25; ++r) {
    if (run.rowTrimmed(r).starts_with("Display Files")) row = r;
  }
  ASSERT_GT(row, 0) << run.screenText();
  EXPECT_EQ(run.rowTrimmed(row + 1), names) << run.screenText();
  EXPECT_TRUE(run.rowTrimmed(row + 2).ends_with("Bytes free")) << run.screenText();
  run.type("\r");
  ASSERT_TRUE(run.waitForText(choicePrompt));
  run.type("Q\r");
  EXPECT_EQ(run.waitForExit(), 0);
}

}  // namespace
}  // namespace mibo::test
