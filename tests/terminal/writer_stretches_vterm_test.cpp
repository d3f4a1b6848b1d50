#include <algorithm>
#include <string>

#include <gtest/gtest.h>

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

// Every cell of rows 1-25, character and colours, and the cursor, as the terminal shows them.
void expectShowsModel(const Console& console, EmulatedScreen& terminal, CaptureSink& sink,
                      const std::string& what) {
  terminal.feed(sink.bytes);
  sink.bytes.clear();
  const Screen& screen = console.screen;
  for (int row = 1; row <= screenRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      ASSERT_EQ(terminal.character(row, column), cell.ch) << what << ", " << row << "," << column;
      ASSERT_EQ(terminal.foreground(row, column), cell.fg) << what << ", " << row << "," << column;
      ASSERT_EQ(terminal.background(row, column), cell.bg) << what << ", " << row << "," << column;
    }
  }
  EXPECT_EQ(terminal.cursor(), std::make_pair(screen.row, screen.column)) << what;
}

// Text written over cells that the terminal shows already: stretches of them of every length
// between changed cells (written again or stepped over), broken by a change of colours inside
// a stretch, by characters outside ASCII and by the end of the row, on rows that the screen
// scrolled into view, on rows drawn over in place and on a screen drawn again whole.
TEST(WriterStretches, EveryStretchShowsAsTheModel) {
  CaptureSink sink;
  AnsiWriter writer(sink, screenRows, screenColumns);
  EmulatedScreen terminal(screenRows, screenColumns);
  Console console;
  console.display = &writer;
  writer.take();
  setColours(console, 15, 1, 1);
  clearScreen(console);
  for (int gap = 0; gap <= 12; ++gap) {
    const std::string blanks(static_cast<std::size_t>(gap), ' ');
    const std::string line = "a" + blanks + "b" + blanks + "c\xc3\xa9" + blanks + "d";
    moveCursor(console, 24, 1);
    printLine(console, line + blanks + line);  // scrolls in, over a blank row
    moveCursor(console, 5, 1);
    printText(console, line);  // over what row 5 showed
    moveCursor(console, 5, 1);
    printText(console, "A" + blanks + "b");  // the same row again, one cell changed
    setColours(console, 15, gap % 2 == 0 ? 1 : 4, 1);
    printText(console, blanks + "x");  // blanks in other colours
    setColours(console, 15, 1, 1);
    moveCursor(console, 7, 80 - gap);
    printText(console, blanks + "wrap" + blanks + "\x01\xff");  // past column 80
    writer.flush(console.screen);
    expectShowsModel(console, terminal, sink, "gap of " + std::to_string(gap));
    // A stretch that ends in column 80: the terminal holds the wrap back, as the model does.
    moveCursor(console, 9, 1);
    printText(console, std::string(80, static_cast<char>('A' + gap)));
    writer.flush(console.screen);
    expectShowsModel(console, terminal, sink, "column 80 after a gap of " + std::to_string(gap));
    printText(console, "z");
    writer.flush(console.screen);
    expectShowsModel(console, terminal, sink, "wrapped after a gap of " + std::to_string(gap));
  }
  // Drawn again from the model: rows of many colours, each in one stretch.
  writer.redraw(console.screen);
  expectShowsModel(console, terminal, sink, "drawn again");
  // A long stretch without a key read crosses the writer's bound inside a row.
  for (int i = 0; i < 200; ++i) {
    setColours(console, i % 16, 1, 1);
    printLine(console, std::string(37, static_cast<char>('a' + i % 26)) + "  " +
                           std::string(41, static_cast<char>('A' + i % 26)));
  }
  writer.flush(console.screen);
  expectShowsModel(console, terminal, sink, "a long stretch");
}

// On a window wider than the screen, text over known rows: stretches up to column 79, 80 and
// on past the end of the row, with gaps of every length before them.
TEST(WriterStretches, TextOverKnownRowsOfAWiderWindowShowsAsTheModel) {
  CaptureSink sink;
  AnsiWriter writer(sink, 30, 100);
  EmulatedScreen terminal(30, 100);
  Console console;
  console.display = &writer;
  writer.take();
  setColours(console, 7, 0, 0);
  clearScreen(console);
  for (int gap = 0; gap <= 12; ++gap) {
    const std::string blanks(static_cast<std::size_t>(gap), ' ');
    for (int end = 78; end <= 81; ++end) {
      const std::string head = "1.5" + blanks + "x" + blanks;
      const std::size_t fill = static_cast<std::size_t>(end) -
                               std::min<std::size_t>(head.size(), static_cast<std::size_t>(end));
      printLine(console, head + std::string(fill, static_cast<char>('a' + gap)));
      moveCursor(console, 3, 1);
      printText(console, blanks + head);
      writer.flush(console.screen);
      expectShowsModel(console, terminal, sink,
                       "gap of " + std::to_string(gap) + " to column " + std::to_string(end));
      moveCursor(console, 24, 1);
    }
  }
}

}  // namespace
}  // namespace mibo
