/*
 * Checks the wording of a FileError and where it is told: errorLines turns the error into lines of
 * at most 79 characters, and reportFileError puts them on the screen and in the open output, then
 * waits for a key, where Ctrl+C throws Abandoned.
 */
#include "kit/FileError.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitSession.h"
#include "TemporaryFolder.h"
#include "kit/Output.h"
#include "kit/WatchedKeyboard.h"

namespace mibo::test {
namespace {

using Lines = std::vector<std::string>;

TEST(KitFileError, PlainWordsWithTheFileLineAndColumnInLinesThatFit) {
  struct Case {
    kit::FileError error;
    Lines lines;
  };
  const std::string longWord(90, 'x');
  // A line or column of 0 and an empty file name are left out of the heading. The indent of 5
  // leaves room for 74 characters: 15 + 1 + 60 make 76, so that text breaks at its blank, and the
  // word of 90 is cut into 74 and 16.
  const Case cases[] = {
      {{"SURVEY.DAT", 12, 5, "\"abc\" is not a number."},
       {"     Error in SURVEY.DAT, line 12, column 5:", "     \"abc\" is not a number."}},
      {{"EMPTY.DAT", 0, 0, "The file holds no data."},
       {"     Error in EMPTY.DAT:", "     The file holds no data."}},
      {{"A.DAT", 3, 0, "The row has 2 values, not 3."},
       {"     Error in A.DAT, line 3:", "     The row has 2 values, not 3."}},
      {{"", 0, 0, "Disk full."}, {"     Error:", "     Disk full."}},
      {{"B.DAT", 1, 1, std::string(15, 'w') + " " + std::string(60, 'v')},
       {"     Error in B.DAT, line 1, column 1:", "     " + std::string(15, 'w'),
        "     " + std::string(60, 'v')}},
      {{"C.DAT", 1, 1, longWord},
       {"     Error in C.DAT, line 1, column 1:", "     " + longWord.substr(0, 74),
        "     " + longWord.substr(74)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kit::errorLines(c.error), c.lines);
    for (const std::string& line : kit::errorLines(c.error)) EXPECT_LE(line.size(), 79u);
  }
}

TEST(KitFileError, ToldOnTheScreenThenAKeyAndAtTheEndOfTheOutput) {
  WorkingFolder folder;
  KitSession run("z");
  kit::Session& session = run.session;
  ASSERT_TRUE(kit::openOutput(session, "sums.out"));
  kit::outputLine(session, "Report");
  kit::reportFileError(session, kit::FileError("DATA.TXT", 2, 3, "\"x1\" is not a number."));
  kit::closeOutput(session);

  EXPECT_TRUE(run.script.keys.empty()) << "the key was waited for";
  // The file gets a blank line and the message, but not the request for a key, which is only on
  // row 5 of the screen.
  EXPECT_EQ(folder.read("sums.out"),
            "Report\r\n\r\n     Error in DATA.TXT, line 2, column 3:\r\n"
            "     \"x1\" is not a number.\r\n");
  const Screen& screen = session.console.screen;
  EXPECT_EQ(rowText(screen, 2).substr(0, 41), "     Error in DATA.TXT, line 2, column 3:");
  EXPECT_EQ(rowText(screen, 3).substr(0, 27), "     \"x1\" is not a number. ");
  EXPECT_EQ(rowText(screen, 5).substr(0, 26), "Press any key to continue ");
}

TEST(KitFileError, CtrlCAtTheKeyAbandons) {
  KitSession run("\x03");
  EXPECT_THROW(kit::reportFileError(run.session, kit::FileError("A", 1, 1, "Bad.")),
               kit::Abandoned);
}

}  // namespace
}  // namespace mibo::test
