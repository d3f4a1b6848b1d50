/*
 * Checks how a program's part that finishes, throws, is abandoned or loses its keyboard is turned
 * into an Ending, and what that leaves behind. runReported calls the part and settles the message,
 * the key and the last lines of the output; handBackBlock then takes the Ending and fills the
 * block for the shell. The output name in it is empty unless there is a file to review.
 */
#include "kit/Ending.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include <string>

#include "KitSession.h"
#include "TemporaryFolder.h"
#include "base/Failure.h"
#include "kit/FileError.h"
#include "kit/Output.h"
#include "kit/Prompts.h"

namespace mibo::test {
namespace {

// A program's part that opens its output, writes a line, then asks for a name.
void writeThenAsk(kit::Session& session) {
  ASSERT_TRUE(kit::openOutput(session, "report.out"));
  kit::outputLine(session, "Report");
  kit::ask(session, "     Name: ");
}

TEST(KitEnding, HowTheProgramEndedDecidesWhatIsLeftInTheOutputAndWhatIsToReview) {
  struct Case {
    const char* name;
    const char* keys;
    void (*part)(kit::Session&);
    kit::Ending ending;
    const char* output;      // the file's content at the end
    const char* outputName;  // handed back
  };
  const Case cases[] = {
      {"ran to its end", "x\r", writeThenAsk, kit::Ending::done, "Report\r\n", "report.out"},
      {"Ctrl+C at a prompt", "ab\x03", writeThenAsk, kit::Ending::abandoned,
       "Report\r\nAnalysis abandoned at the user's request.\r\n", ""},
      {"the terminal went", "ab", writeThenAsk, kit::Ending::noKeyboard, "Report\r\n", ""},
      {"an error in a file, then a key", "k",
       [](kit::Session& session) {
         ASSERT_TRUE(kit::openOutput(session, "report.out"));
         // The output is still empty here, yet the message begins with a blank line. The run
         // counts as done, so the file with the message in it is offered for review.
         throw kit::FileError("A.DAT", 4, 2, "\"q\" is not a number.");
       },
       kit::Ending::done,
       "\r\n     Error in A.DAT, line 4, column 2:\r\n     \"q\" is not a number.\r\n",
       "report.out"},
      {"a failure of the library, then a key", "k",
       [](kit::Session& session) {
         ASSERT_TRUE(kit::openOutput(session, "report.out"));
         throw Failure("cannot open /x");
       },
       kit::Ending::done, "\r\n     Error:\r\n     The work could not go on: cannot open /x.\r\n",
       "report.out"},
      {"a fault of the program itself, then a key", "k",
       [](kit::Session& session) {
         ASSERT_TRUE(kit::openOutput(session, "report.out"));
         // Unlike a Failure, whose text is given as it is, this exception is told as a fault of
         // the program with its text in brackets. The message breaks before "its", which would
         // take the line from 78 characters to 82.
         throw std::invalid_argument("a table cell wider than its column");
       },
       kit::Ending::done,
       "\r\n     Error:\r\n     The work could not go on: a fault in the program (a table cell "
       "wider than\r\n     its column).\r\n",
       "report.out"},
      {"Ctrl+C at the error's key", "\x03",
       [](kit::Session& session) {
         ASSERT_TRUE(kit::openOutput(session, "report.out"));
         throw kit::FileError("A.DAT", 1, 1, "Bad.");
       },
       kit::Ending::abandoned,
       "\r\n     Error in A.DAT, line 1, column 1:\r\n     Bad.\r\n"
       "Analysis abandoned at the user's request.\r\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkingFolder folder;
    KitSession run(c.keys);
    // A name from before the run, which must not be in the block handed back, whatever the ending.
    run.session.block.outputName = "OLD.OUT";
    EXPECT_EQ(kit::runReported(run.session, c.part), c.ending);
    kit::closeOutput(run.session);
    EXPECT_EQ(folder.read("report.out"), c.output);
    EXPECT_EQ(kit::handBackBlock(run.session, c.ending).outputName, c.outputName);
  }
}

TEST(KitEnding, HandedBackWithTheSlotsAsLeftAndTheScreensColoursAndCursor) {
  WorkingFolder folder;
  KitSession run;
  run.session.block = package::Block{"5", "SURVEY.DAT", "OLD.OUT", "r", "Title", std::nullopt};
  const auto part = [](kit::Session& session) {
    ASSERT_TRUE(kit::openOutput(session, "NUL"));
    // Changed by the part and kept, unlike the output name, which is emptied because NUL is a
    // device.
    session.block.dataName = std::string(package::plotMarker);
    setColours(session.console, 14, 1, 3);
    moveCursor(session.console, 17, 9);
  };
  ASSERT_EQ(kit::runReported(run.session, part), kit::Ending::done);
  const package::Block back = kit::handBackBlock(run.session, kit::Ending::done);
  EXPECT_EQ(back.controlName, "5");
  EXPECT_EQ(back.dataName, package::plotMarker);
  EXPECT_EQ(back.outputName, "") << "a device is nothing to review";
  EXPECT_EQ(back.reservedSlot, "r");
  EXPECT_EQ(back.packageTitle, "Title");
  ASSERT_TRUE(back.console.has_value());
  // Compares everything from the last "console" to the end, so this line, with the colours 14 1 3
  // and the cursor's 17 9, must also be the last of the encoded block.
  EXPECT_EQ(package::encodeBlock(back).substr(package::encodeBlock(back).rfind("console")),
            "console 14 1 3 17 9\n");
  kit::closeOutput(run.session);
}

}  // namespace
}  // namespace mibo::test
