/*
 * Feeds scripted keys to readReply, pollKey, waitForKey and pausePrompt, then compares the text or
 * key they return with the echo left on the console's screen. Keys must be queued before the call
 * that reads them: a line read that runs out of keys before its line end throws EndOfInput, while
 * pollKey gives the empty key.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "DialogRun.h"
#include "base/Failure.h"
#include "console/Console.h"

namespace mibo {
namespace {

using test::ScriptedKeyboard;

// The first string is the text the key gives, empty for a key without a character; the second is
// its byte sequence.
const Key arrowUp{"", "\x1b[A"};
const Key backspace{"\x7f", "\x7f"};

// Drops the blanks that fill a row up to its last column, so trailing spaces in the output do not
// show in these comparisons.
std::string trimmedRow(const Console& console, int row) {
  std::string text = rowText(console.screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct LineInput : ::testing::Test {
  ScriptedKeyboard keyboard;
  Console console;
  // The console only points at the keyboard, which is declared first and so outlives it.
  LineInput() { console.keyboard = &keyboard; }
};

TEST_F(LineInput, GivesTheLineAsTypedAndEchoesItsLineEnd) {
  keyboard.type(" 12, \"a\"\r");
  EXPECT_EQ(readReply(console, "Name: "), " 12, \"a\"");
  EXPECT_EQ(trimmedRow(console, 1), "Name:  12, \"a\"");
  EXPECT_EQ(console.screen.row, 2);
  EXPECT_EQ(console.screen.column, 1);

  keyboard.type("\n");
  EXPECT_EQ(readReply(console), "");
  EXPECT_EQ(console.screen.row, 3);
}

// Both DEL and BS take back a character, leaving "a" of "abc". The euro sign then goes as one
// character although it is three bytes long.
TEST_F(LineInput, BackspaceTakesBackTheLastCharacterAndItsEcho) {
  keyboard.type("abc");
  keyboard.press(backspace);
  keyboard.press(Key{"\b", "\b"});
  keyboard.press(Key{"\xc3\xa9", "\xc3\xa9"});
  keyboard.press(Key{"\xe2\x82\xac", "\xe2\x82\xac"});
  keyboard.press(backspace);
  keyboard.type("d\r");
  EXPECT_EQ(readReply(console, "> "),
            "a\xc3\xa9"
            "d");
  EXPECT_EQ(trimmedRow(console, 1), "> a\u00E9d");
}

TEST_F(LineInput, BackspaceOnAnEmptyLineDoesNothing) {
  keyboard.press(backspace);
  keyboard.type("x\r");
  EXPECT_EQ(readReply(console, "> "), "x");
  EXPECT_EQ(trimmedRow(console, 1), "> x");
}

TEST_F(LineInput, BackspaceGoesBackAcrossTheRowWhereTheEchoWrapped) {
  // The prompt takes 78 columns: the third character lands on row 2.
  const std::string prompt(78, '.');
  keyboard.type("abc");
  keyboard.press(backspace);
  keyboard.press(backspace);
  // No line end was typed, so the read throws and leaves the screen as the second backspace left
  // it: "a" in column 79 and the cursor on column 80, where "b" stood.
  EXPECT_THROW(readReply(console, prompt), EndOfInput);
  EXPECT_EQ(trimmedRow(console, 1), prompt + "a");
  EXPECT_EQ(trimmedRow(console, 2), "");
  EXPECT_EQ(console.screen.row, 1);
  EXPECT_EQ(console.screen.column, 80);

  // The same keys again, now with more typed after the backspaces: "y" fills column 80 of row 3
  // and "z" wraps to row 4.
  moveCursor(console, 3, 1);
  keyboard.type("abc");
  keyboard.press(backspace);
  keyboard.press(backspace);
  keyboard.type("yz\r");
  EXPECT_EQ(readReply(console, prompt), "ayz");
  EXPECT_EQ(trimmedRow(console, 3), prompt + "ay");
  EXPECT_EQ(trimmedRow(console, 4), "z");
}

TEST_F(LineInput, KeysWithoutACharacterAndControlKeysAreIgnored) {
  keyboard.type("a");
  keyboard.press(arrowUp);
  keyboard.press(Key{"\x1b", "\x1b"});
  keyboard.press(Key{"\t", "\t"});
  keyboard.press(Key{"\x01", "\x01"});
  keyboard.type("b\r");
  EXPECT_EQ(readReply(console), "ab");
  EXPECT_EQ(trimmedRow(console, 1), "ab");
}

// The limit counts characters, not bytes: 254 letters and the two-byte é make 255, so "b" and "c"
// are dropped. The backspace then takes the é, not a dropped key, and leaves room for "d".
TEST_F(LineInput, TakesAtMostTwoHundredFiftyFiveCharacters) {
  keyboard.type(std::string(254, 'a'));
  keyboard.press(Key{"\xc3\xa9", "\xc3\xa9"});
  keyboard.type("bc");
  keyboard.press(backspace);
  keyboard.type("d\r");
  const std::string reply = readReply(console);
  EXPECT_EQ(reply, std::string(254, 'a') + "d");
  // The 255 echoed characters fill three rows of 80 and 15 cells of row 4; the line end moves to
  // row 5.
  EXPECT_EQ(console.screen.row, 5);
  EXPECT_EQ(trimmedRow(console, 4), std::string(14, 'a') + "d");
}

TEST_F(LineInput, EndOfInputEndsTheRead) {
  keyboard.type("abc");
  EXPECT_THROW(readReply(console), EndOfInput);
}

TEST_F(LineInput, PollKeyGivesTheEmptyKeyWhenNoneWaits) {
  EXPECT_EQ(pollKey(console), Key{});
  keyboard.press(arrowUp);
  EXPECT_EQ(pollKey(console), arrowUp);
  keyboard.type("q");
  EXPECT_EQ(waitForKey(console).text, "q");
}

TEST_F(LineInput, TheDisplayIsFlushedBeforeEveryKeyRead) {
  // Notes how many cells had been reported when the last flush came, which shows whether the echo
  // was out before the next key was awaited.
  struct FlushCounter : Display {
    int flushes = 0;
    int cellsAtLastFlush = 0;
    int cells = 0;
    void cellsWritten(const Screen&, int, int first, int last) override {
      // Both ends of the range are included, hence the 1 added.
      cells += last - first + 1;
    }
    void scrolled(const Screen&) override {}
    void cleared(const Screen&) override {}
    void borderChanged(const Screen&) override {}
    void flush(const Screen&) override {
      ++flushes;
      cellsAtLastFlush = cells;
    }
  } display;
  console.display = &display;
  keyboard.type("ab\r");
  readReply(console, "? ");
  // One flush for each of the three keys "a", "b" and the line end. By the last one the two cells
  // of the prompt and the two echoed letters were written, 4 in all.
  EXPECT_EQ(display.flushes, 3);
  EXPECT_EQ(display.cellsAtLastFlush, 4);
}

struct PauseCase {
  std::string name;
  Key key;
  bool stops;
};

TEST_F(LineInput, PausePromptWaitsForOneKeyAndErasesRowTwentyFour) {
  const std::string prompt = "Press '^' (Shift 6) to stop, any other key to continue";
  const PauseCase cases[] = {{"caret", Key{"^", "^"}, true},
                             {"letter", Key{"x", "x"}, false},
                             {"arrow", arrowUp, false},
                             {"F1", Key{"", "\x1bOP"}, false}};
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new console for each case, as the pause scrolls the screen: "last line" goes from row 23
    // to row 22.
    Console fresh;
    fresh.keyboard = &keyboard;
    moveCursor(fresh, 23, 1);
    printText(fresh, "last line");
    keyboard.press(c.key);
    const Key key = pausePrompt(fresh, prompt);
    EXPECT_EQ(key, c.key);
    // The prompt only returns the key; whether to stop is told by its text being "^".
    EXPECT_EQ(key.text == "^", c.stops);
    // The prompt is 54 characters long, so these are the cells it would have covered.
    EXPECT_EQ(rowText(fresh.screen, 24).substr(0, 54), std::string(54, ' '));
    EXPECT_EQ(trimmedRow(fresh, 22), "last line");
    EXPECT_EQ(fresh.screen.row, 24);
    EXPECT_EQ(fresh.screen.column, 1);
  }
}

}  // namespace
}  // namespace mibo
