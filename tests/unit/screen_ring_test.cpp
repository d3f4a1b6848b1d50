#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"

namespace mibo {
namespace {

std::string trimmedRow(const Screen& screen, int row) {
  std::string text = rowText(screen, row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Rows 1-24 are a ring: however often it has turned, and from wherever it starts, row 1 is the
// top row, row 24 the one that came in last, and row 25 stays apart from it.
TEST(ScreenRing, KeepsRowOrderHoweverOftenTheScreenScrolled) {
  for (const int lines : {23, 24, 25, 47, 48, 49, 24 * 3 + 7, 1000}) {
    Console console;
    moveCursor(console, 25, 1);
    printText(console, "notice");
    moveCursor(console, 1, 1);
    for (int i = 1; i <= lines; ++i) printLine(console, "line " + std::to_string(i));
    const Screen& screen = console.screen;
    // The last line ended on row 24 and scrolled: it shows on row 23, row 24 is blank.
    for (int row = 1; row <= 23; ++row) {
      const int shown = lines > 23 ? lines - 23 + row : row;
      EXPECT_EQ(trimmedRow(screen, row), "line " + std::to_string(shown))
          << lines << " lines, row " << row;
    }
    EXPECT_EQ(trimmedRow(screen, 24), "") << lines;
    EXPECT_EQ(trimmedRow(screen, 25), "notice") << lines;
  }
}

// A cleared screen, cells written through `at` and a fresh round of scrolling all take the
// ring where it stands.
TEST(ScreenRing, ClearsAndWritesWhereverTheRingStands) {
  Console console;
  setColours(console, 14, 1, 0);
  for (int i = 0; i < 30; ++i) printLine(console, "x");  // turned by seven rows
  clearScreen(console);
  for (int row = 1; row <= scrollingRows; ++row) {
    EXPECT_EQ(trimmedRow(console.screen, row), "") << row;
    EXPECT_EQ(console.screen.at(row, 80), (Cell{U' ', 14, 1})) << row;
  }
  console.screen.at(1, 1).ch = U'A';
  console.screen.at(24, 80).ch = U'Z';
  EXPECT_EQ(rowText(console.screen, 1).front(), 'A');
  EXPECT_EQ(rowText(console.screen, 24).back(), 'Z');
  moveCursor(console, 24, 1);
  setColours(console, 7, 0, 0);
  printLine(console, "bottom");
  EXPECT_EQ(rowText(console.screen, 23).back(), 'Z');
  EXPECT_EQ(trimmedRow(console.screen, 23).substr(0, 6), "bottom");
  EXPECT_EQ(console.screen.at(24, 1), (Cell{U' ', 7, 0}));  // blank in the colours of then
  EXPECT_EQ(console.screen.at(1, 1), (Cell{U' ', 14, 1}));  // row 2 of before
}

}  // namespace
}  // namespace mibo
