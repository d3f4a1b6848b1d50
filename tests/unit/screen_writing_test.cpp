/*
 * Writes text to a Console without a keyboard and checks the cells, the cursor and, in one test,
 * the events sent to a Display. The rules covered are wrapping after column 80, scrolling of rows
 * 1 to 24, row 25 standing apart, and the way bytes become characters. Text goes in through
 * printText, printLine, tabTo or printNumber at the place moveCursor or earlier output left the
 * cursor, so the order of the calls decides what each test sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utf8.h"
#include "console/Console.h"

namespace mibo {
namespace {

std::string trimmedRow(const Console& console, int row) {
  std::string text = rowText(console.screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct Cursor {
  int row;
  int column;
  bool operator==(const Cursor&) const = default;
};

Cursor cursorOf(const Console& console) {
  return {console.screen.row, console.screen.column};
}

// Numbers rows 1-25 with their own row number, for following what scrolls.
void labelRows(Console& console) {
  // Each row is reached by moveCursor and never by a line end, so labelling rows 24 and 25 scrolls
  // nothing.
  for (int row = 1; row <= screenRows; ++row) {
    moveCursor(console, row, 1);
    printText(console, "row " + std::to_string(row));
  }
}

// Filling column 80 does not move to the next row at once. The line end therefore takes the cursor
// from row 1 to row 2, not to row 3.
TEST(ScreenWriting, AnEightyCharacterLineAndItsLineEndTakeOneRow) {
  Console console;
  printLine(console, std::string(80, 'a'));
  EXPECT_EQ(cursorOf(console), (Cursor{2, 1}));
  printText(console, "b");
  EXPECT_EQ(trimmedRow(console, 1), std::string(80, 'a'));
  EXPECT_EQ(trimmedRow(console, 2), "b");
}

TEST(ScreenWriting, TheCharacterAfterColumnEightyWrapsToTheNextRow) {
  Console console;
  printText(console, std::string(80, 'a'));
  EXPECT_EQ(cursorOf(console), (Cursor{1, 80}));
  // The cursor still reports column 80, the same as before that cell was written; `pastEnd` is
  // what tells the two states apart and makes the next character wrap.
  EXPECT_TRUE(console.screen.pastEnd);
  printText(console, "bc");
  EXPECT_EQ(trimmedRow(console, 2), "bc");
  EXPECT_EQ(cursorOf(console), (Cursor{2, 3}));
}

TEST(ScreenWriting, OutputPastRowTwentyFourScrollsRowsOneToTwentyFourOnly) {
  Console console;
  labelRows(console);
  moveCursor(console, 24, 1);
  printLine(console, "");
  EXPECT_EQ(trimmedRow(console, 1), "row 2");
  EXPECT_EQ(trimmedRow(console, 23), "row 24");
  EXPECT_EQ(trimmedRow(console, 24), "");
  EXPECT_EQ(trimmedRow(console, 25), "row 25");
  EXPECT_EQ(cursorOf(console), (Cursor{24, 1}));

  // Text running past column 80 of row 24 scrolls too; a full row 24 and its line end once.
  printText(console, std::string(80, 'x') + "y");
  // The 80 x's fill row 24 and the "y" no longer fits, so one scroll lifts them to row 23.
  EXPECT_EQ(trimmedRow(console, 23), std::string(80, 'x'));
  EXPECT_EQ(trimmedRow(console, 24), "y");
  // With the "y" already there, 79 more characters fill row 24 exactly, and the line end scrolls
  // once, not twice.
  printLine(console, std::string(79, 'z'));
  EXPECT_EQ(trimmedRow(console, 23), "y" + std::string(79, 'z'));
  EXPECT_EQ(trimmedRow(console, 24), "");
  EXPECT_EQ(trimmedRow(console, 25), "row 25");
}

TEST(ScreenWriting, RowTwentyFiveNeverMovesTheScreen) {
  Console console;
  labelRows(console);
  moveCursor(console, 25, 75);
  printText(console, "0123456789");
  // Only six digits fit from column 75 to 80; "6789" is dropped instead of wrapping. The 68 blanks
  // lie between the six characters of "row 25" and column 75.
  EXPECT_EQ(trimmedRow(console, 25), "row 25" + std::string(68, ' ') + "012345");
  printLine(console, "");
  // A line end on row 25 only goes back to column 1 of that row, and it erases nothing: the next
  // line overwrites "row 25" and leaves the digits standing.
  EXPECT_EQ(cursorOf(console), (Cursor{25, 1}));
  printLine(console, "notice");
  EXPECT_EQ(trimmedRow(console, 25), "notice" + std::string(68, ' ') + "012345");
  EXPECT_EQ(trimmedRow(console, 1), "row 1");
  EXPECT_EQ(trimmedRow(console, 24), "row 24");
}

// A line feed takes a cell and shows as a glyph, even right after a carriage return, where it
// becomes the first character of the new row.
TEST(ScreenWriting, OnlyCarriageReturnEndsTheRow) {
  const struct {
    const char* text;
    const char* firstRow;
    int rowOfEnd;
    const char* lastRow;
  } cases[] = {{"ab\rcd", "ab", 2, "cd"},
               {"ab\ncd", "ab\u25D9cd", 1, "ab\u25D9cd"},
               {"ab\r\ncd", "ab", 2, "\u25D9cd"},
               {"ab\n\rcd", "ab\u25D9", 2, "cd"},
               {"ab\r\rcd", "ab", 3, "cd"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Console console;
    printText(console, c.text);
    EXPECT_EQ(trimmedRow(console, 1), c.firstRow);
    EXPECT_EQ(trimmedRow(console, c.rowOfEnd), c.lastRow);
    EXPECT_EQ(cursorOf(console).row, c.rowOfEnd);
  }
}

// The stops are columns 1, 9, 17, 25 and 33, so the two tabs after "c" in column 17 put "d" in
// column 33. From column 77 there is no stop left on the row, and "x" lands on the next one.
TEST(ScreenWriting, TabMovesToTheNextColumnAfterAMultipleOfEight) {
  Console console;
  printText(console, "a\tb\tc\t\td");
  EXPECT_EQ(trimmedRow(console, 1), "a       b       c               d");
  moveCursor(console, 2, 77);
  printText(console, "\tx");
  EXPECT_EQ(trimmedRow(console, 3), "x");
}

TEST(ScreenWriting, EveryOtherCharacterTakesOneCell) {
  // A text is decoded as a whole: valid UTF-8 as characters (control characters, C1 ones
  // byte by byte, as their glyphs); any other text every byte as its code page 437 character,
  // also where a few bytes of it happen to form UTF-8.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"\x01\x07\x1b\x7f|\xc3\xa9|\xe2\x82\xac|\xc2\x85",
       "\u263A\u2022\u2190\u2302|\u00E9|\u20AC|\u252C\u00E0"},
      {"\xc3\xa9|\xff\x82|\xed\xa0\x80", "\u251C\u2310|\u00A0\u00E9|\u03C6\u00E1\u00C7"},
      {"\xc4\xc4\xb3", "\u2500\u2500\u2502"},
      {"\xda\xc4\xc4\xc4\xbf", "\u250C\u2500\u2500\u2500\u2510"},
      {"\xc4\xb3\x0a\xc4", "\u2500\u2502\u25D9\u2500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Console console;
    printText(console, c.text);
    EXPECT_EQ(trimmedRow(console, 1), c.shown);
    // With one cell for each character, the cursor ends one column after the shown text.
    EXPECT_EQ(console.screen.column, static_cast<int>(shownWidth(c.shown)) + 1);
  }
}

// Printable ASCII is looked through eight bytes at a time: a byte outside it at every place
// of a text must still end the stretch there, as it does one byte at a time.
TEST(ScreenWriting, ABreakInThePrintableTextTakesEffectWhereverItFalls) {
  const std::vector<std::string> breaks{
      "\t", "\r", std::string(1, '\0'), "\x1f", "\x7f", "\x80", "\xff", "\xc3\xa9"};
  for (const std::string& stop : breaks) {
    // Positions 0 to 24 put the break at every offset within a group of eight, and after up to
    // three whole groups.
    for (std::size_t at = 0; at <= 24; ++at) {
      std::string text;
      // Stepping by three gives changing characters from '!' upwards, none of them a space or a
      // break, so text shifted by a cell would show.
      for (std::size_t i = 0; i < at; ++i) text += static_cast<char>('!' + i * 3 % 94);
      // The tail holds '~' and the space, the last and first printable ASCII characters, which
      // must not end a stretch. The break comes a second time 19 characters on, and so at another
      // offset.
      text += stop + std::string(17, '~') + " }" + stop + "x";
      Console whole;
      whole.screen.row = 25 - static_cast<int>(at % 3);  // rows 23-25, and row 25's end too
      whole.screen.column = static_cast<int>(at * 3 % 40) + 1;
      Console bytewise;
      bytewise.screen.row = whole.screen.row;
      bytewise.screen.column = whole.screen.column;
      printText(whole, text);
      // The same text a character at a time: each piece decoded as the whole text is.
      const bool asUtf8 = isUtf8(text);
      for (std::size_t pos = 0; pos < text.size();) {
        // The lower bound of 1 keeps the loop moving. In text that is not UTF-8 each byte is
        // printed alone, so that no few bytes of it are taken for a UTF-8 character.
        const std::size_t length =
            asUtf8 ? std::max<std::size_t>(utf8SequenceLength(text, pos), 1) : 1;
        printText(bytewise, text.substr(pos, length));
        pos += length;
      }
      for (int row = 1; row <= screenRows; ++row) {
        ASSERT_EQ(rowText(whole.screen, row), rowText(bytewise.screen, row))
            << "break " << static_cast<int>(static_cast<unsigned char>(stop[0])) << " after " << at
            << ", row " << row;
      }
      EXPECT_EQ(cursorOf(whole), cursorOf(bytewise));
    }
  }
}

// Colours belong to the cell from the moment it is written: clearing fills rows 1 to 24 with
// blanks in the new 15 on 1, while the notice on row 25 keeps the 7 on 0 it was printed in.
TEST(ScreenWriting, TextTakesTheCurrentColoursAndClearingKeepsRowTwentyFive) {
  Console console;
  moveCursor(console, 25, 1);
  printText(console, "notice");
  setColours(console, 15, 1, 11);
  clearScreen(console);
  EXPECT_EQ(console.screen.at(24, 80), (Cell{U' ', 15, 1}));
  EXPECT_EQ(console.screen.at(25, 1), (Cell{U'n', 7, 0}));
  EXPECT_EQ(cursorOf(console), (Cursor{1, 1}));
  printText(console, "A");
  EXPECT_EQ(console.screen.at(1, 1), (Cell{U'A', 15, 1}));
  EXPECT_EQ(console.screen.border, 11);
}

TEST(TabTo, FillsUpToTheColumnOrGoesOnOnTheNextLine) {
  Console console;
  tabTo(console, 10);
  EXPECT_EQ(cursorOf(console), (Cursor{1, 10}));

  moveCursor(console, 2, 1);
  printText(console, std::string(60, 'a'));
  // After 60 characters the cursor is already on column 61, so nothing moves.
  tabTo(console, 61);
  EXPECT_EQ(cursorOf(console), (Cursor{2, 61}));

  moveCursor(console, 3, 21);
  // Column 20 lies behind the cursor on column 21, so the tab ends the row and fills the next one
  // up to column 20.
  tabTo(console, 20);
  EXPECT_EQ(cursorOf(console), (Cursor{4, 20}));
  printText(console, "x");
  EXPECT_EQ(trimmedRow(console, 4), std::string(19, ' ') + "x");

  // Past the end of a full row counts as past every column.
  moveCursor(console, 5, 1);
  printText(console, std::string(80, 'b'));
  // The cursor shows column 80 here, yet that cell is taken, so the tab goes to column 80 of row
  // 6.
  tabTo(console, 80);
  EXPECT_EQ(cursorOf(console), (Cursor{6, 80}));
}

TEST(PrintNumber, PrintsTheFrameAtTheCursor) {
  Console console;
  printNumber(console, 12L);
  printNumber(console, -3L);
  printNumber(console, 30.0f);
  // The frames " 12 ", "-3 " and " 30 " take 4, 3 and 4 cells, which leaves the cursor on column
  // 12.
  EXPECT_EQ(trimmedRow(console, 1), " 12 -3  30");
  EXPECT_EQ(console.screen.column, 12);
}

// Keeps each notice as a line of text in the order it came, so a whole run can be compared with
// one list.
class RecordingDisplay : public Display {
 public:
  std::vector<std::string> events;
  void cellsWritten(const Screen&, int row, int first, int last) override {
    events.push_back("cells " + std::to_string(row) + " " + std::to_string(first) + "-" +
                     std::to_string(last));
  }
  void scrolled(const Screen&) override { events.push_back("scrolled"); }
  void cleared(const Screen&) override { events.push_back("cleared"); }
  void borderChanged(const Screen& screen) override {
    events.push_back("border " + std::to_string(screen.border));
  }
  void flush(const Screen&) override { events.push_back("flush"); }
};

TEST(ScreenWriting, TellsTheDisplayOfEveryChangeInOrder) {
  Console console;
  RecordingDisplay display;
  console.display = &display;
  setColours(console, 15, 1, 1);
  // The border stays 1, so this call must give no event although the text colours change.
  setColours(console, 7, 0, 1);
  clearScreen(console);
  printText(console, "ab");
  moveCursor(console, 23, 79);
  // From column 79 of row 23, "cd" ends that row and "ef" starts row 24. Each carriage return on
  // row 24 then scrolls, so "g" is written on row 24 again.
  printText(console, "cdef\rg\r");
  printLine(console, std::string(80, 'h'));
  moveCursor(console, 1, 1);
  // The cells a tab passes over are written as blanks, here columns 1 to 3. Cursor moves give no
  // event, and none of these calls flushes.
  tabTo(console, 4);
  const std::vector<std::string> expected{
      "border 1",     "cleared",  "cells 1 1-2",   "cells 23 79-80", "cells 24 1-2", "scrolled",
      "cells 24 1-1", "scrolled", "cells 24 1-80", "scrolled",       "cells 1 1-3"};
  EXPECT_EQ(display.events, expected);
}

}  // namespace
}  // namespace mibo
