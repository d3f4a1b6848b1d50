// Every character of Unicode, drawn through the terminal writer into a terminal emulator,
// takes exactly the one cell that the screen model gives it.

#include <string>

#include <gtest/gtest.h>

#include "base/Utf8.h"
#include "console/Console.h"
#include "terminal/AnsiWriter.h"
#include "terminal/EmulatedScreen.h"

namespace mibo {
namespace {

using test::EmulatedScreen;

struct CaptureSink : ByteSink {
  std::string bytes;
  void write(std::string_view more) override { bytes += more; }
};

constexpr char32_t replacement = U'\uFFFD';

bool isSurrogate(char32_t ch) {
  return ch >= 0xD800 && ch <= 0xDFFF;
}

// Draws the characters from `first` on, 80 to a row over rows 1-24, and gives back the one
// after the last drawn; `check` sees each character and what the terminal shows in its cell.
template <typename Check>
char32_t drawScreenful(char32_t first, AnsiWriter& writer, CaptureSink& sink,
                       EmulatedScreen& terminal, Screen& screen, const Check& check) {
  char32_t next = first;
  for (int row = 1; row <= scrollingRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column) {
      while (isSurrogate(next)) ++next;
      screen.at(row, column).ch = next <= 0x10FFFF ? next : U' ';
      if (next <= 0x10FFFF) ++next;
    }
  }
  writer.redraw(screen);
  terminal.feed(sink.bytes);
  sink.bytes.clear();
  for (int row = 1; row <= scrollingRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column) {
      check(screen.at(row, column).ch, terminal.character(row, column));
    }
  }
  return next;
}

TEST(CharacterWidths, EveryCharacterTakesOneCellOnTheTerminal) {
  CaptureSink sink;
  AnsiWriter writer(sink, screenRows, screenColumns);
  EmulatedScreen terminal(screenRows, screenColumns);
  Screen screen;
  writer.take();
  long misplaced = 0;
  long replaced = 0;
  long kept = 0;
  char32_t firstMisplaced = 0;
  const auto check = [&](char32_t drawn, char32_t shown) {
    if (shown == replacement && drawn != replacement) {
      ++replaced;
    } else if (shown == drawn) {
      ++kept;
    } else if (shown != drawn) {
      if (misplaced++ == 0) firstMisplaced = drawn;
    }
  };
  for (char32_t next = 0xA0; next <= 0x10FFFF;)
    next = drawScreenful(next, writer, sink, terminal, screen, check);
  EXPECT_EQ(misplaced, 0) << "first at U+" << std::hex
                          << static_cast<unsigned long>(firstMisplaced);
  // Most of the range is unassigned, and the CJK ideographs are wide; the scripts, symbols
  // and private-use characters of one cell show as themselves.
  EXPECT_GT(kept, 150000) << replaced << " replaced";
}

TEST(CharacterWidths, WideAndZeroWidthCharactersShowAsAReplacement) {
  struct Case {
    char32_t ch;
    bool oneCell;
  };
  const Case cases[] = {
      {U'\u00E9', true},      {U'\u0416', true},      {U'\u2500', true},
      {U'\u2211', true},      {U'\u03C0', true},      {U'\u263A', true},
      {U'\U0001F680', false}, {U'\u2B50', false},     {U'\u231A', false},
      {U'\u1DC0', false},     {U'\u0301', false},     {U'\u200B', false},
      {U'\u4E2D', false},     {U'\uFF21', false},     {U'\U0001F9FF', false},
      {U'\U00020000', false}, {U'\U000E0001', false}, {U'\U00050000', false},
  };
  CaptureSink sink;
  AnsiWriter writer(sink, screenRows, screenColumns);
  EmulatedScreen terminal(screenRows, screenColumns);
  Console console;
  console.display = &writer;
  writer.take();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned long>(c.ch));
    moveCursor(console, 1, 1);
    std::string text = "AB";
    appendUtf8(text, c.ch);
    printText(console, text + "CD");
    writer.flush(console.screen);
    terminal.feed(sink.bytes);
    sink.bytes.clear();
    EXPECT_EQ(terminal.character(1, 3), c.oneCell ? c.ch : replacement);
    // Whatever the character, the cells after it stay in their columns.
    EXPECT_EQ(terminal.character(1, 4), U'C');
    EXPECT_EQ(terminal.character(1, 5), U'D');
    EXPECT_EQ(terminal.cursor(), (std::pair<int, int>{1, 6}));
  }
}

}  // namespace
}  // namespace mibo
