/*
 * Tests the questions a kit program asks: free text, a number, and yes or no. A KitSession is
 * given its keystrokes in advance, with \r as Enter, and the tests compare the reply returned and
 * the rows left on the screen. An empty reply takes the default. Ctrl+C leaves a prompt by the
 * exception kit::Abandoned, whether typed there or ahead of it.
 */
#include "kit/Prompts.h"

#include <gtest/gtest.h>

#include "KitSession.h"
#include "kit/WatchedKeyboard.h"

namespace mibo::test {
namespace {

TEST(KitPrompts, ReplyOrDefaultShownBeforeTheSlashes) {
  struct Case {
    const char* prompt;
    const char* defaultReply;
    const char* typed;
    const char* reply;
    const char* shown;
  };
  for (const Case c : {
           Case{"     Data file: ", "", "A.DAT\r", "A.DAT", "     Data file: A.DAT"},
           Case{"     Data file: ", "DATA.TXT", "\r", "DATA.TXT", "     Data file: DATA.TXT//"},
           Case{"     Skip: ", "0", "3\r", "3", "     Skip: 0// 3"},
           Case{"     Skip: ", "0", "x\x7f\r", "0", "     Skip: 0//"},
       }) {
    SCOPED_TRACE(c.typed);
    KitSession run(c.typed);
    EXPECT_EQ(kit::ask(run.session, c.prompt, c.defaultReply), c.reply);
    // Measures the row up to its last nonblank, so leftovers behind the expected text fail here;
    // the prefix comparison below would miss them.
    EXPECT_EQ(rowText(run.session.console.screen, 1).find_last_not_of(' ') + 1,
              std::string(c.shown).size());
    EXPECT_EQ(rowText(run.session.console.screen, 1).substr(0, std::string(c.shown).size()),
              c.shown);
    EXPECT_EQ(run.session.console.screen.row, 2);  // Enter ended the row
  }
}

TEST(KitPrompts, NumbersRoundAndOneBeyondSixteenBitsIsAskedAgain) {
  // 40000 is above 32767, the largest signed 16-bit number, so the prompt comes back on row 3.
  // There 2.5 becomes 2: this half is not rounded up.
  KitSession run("40000\r2.5\r");
  EXPECT_EQ(kit::askNumber(run.session, "     Skip: ", "0"), 2);
  EXPECT_EQ(rowText(run.session.console.screen, 2).substr(0, 35),
            "     That number is too large: give");
  EXPECT_EQ(rowText(run.session.console.screen, 3).substr(0, 19), "     Skip: 0// 2.5 ");

  KitSession empty("\r");
  EXPECT_EQ(kit::askNumber(empty.session, "     Skip: ", "7"), 7);
}

TEST(KitPrompts, YesOrNoByTheFirstLetterWithTheDefaultOtherwise) {
  struct Case {
    const char* typed;
    bool defaultYes;
    bool yes;
  };
  // An x is neither yes nor no and falls back to the default, which is why it is tried with both
  // defaults.
  for (const Case c : {Case{"\r", true, true}, Case{"\r", false, false}, Case{"n\r", true, false},
                       Case{"No\r", true, false}, Case{"x\r", true, true}, Case{"y\r", false, true},
                       Case{"Yes\r", false, true}, Case{"x\r", false, false}}) {
    SCOPED_TRACE(c.typed);
    KitSession run(c.typed);
    EXPECT_EQ(kit::askYes(run.session, "     Again? ", c.defaultYes), c.yes);
  }
}

TEST(KitPrompts, CtrlCAtAPromptAbandonsAlsoWhenTypedAhead) {
  KitSession atPrompt("AB\x03\r");
  EXPECT_THROW(kit::ask(atPrompt.session, "     Data file: "), kit::Abandoned);

  // Keys typed during long work are kept for the prompts, unless Ctrl+C is among them.
  KitSession ahead("5\r");
  // watch takes the waiting keys out of the script, and ask must then be answered from what it
  // kept.
  ahead.watched.watch();
  EXPECT_TRUE(ahead.script.keys.empty());
  EXPECT_EQ(kit::ask(ahead.session, "     Skip: ", "0"), "5");
  // The Ctrl+C stands behind another key, so watch has to look past the first one.
  KitSession interrupted("5\x03");
  EXPECT_THROW(interrupted.watched.watch(), kit::Abandoned);
}

}  // namespace
}  // namespace mibo::test
