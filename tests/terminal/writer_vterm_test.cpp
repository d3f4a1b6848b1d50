/*
 * Feeds what AnsiWriter writes into an emulated terminal and checks that the terminal shows what
 * the console's model holds. Mirror ties the chain together: a step changes the Console, the
 * writer gathers output, flush moves it to the sink, and deliver plays it into the terminal. The
 * script is one continuous session, so each step starts from the colours, cursor and rows that the
 * steps before it left. Further tests cover when output is sent, resizing and giving the terminal
 * back.
 */
#include <string>
#include <vector>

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

// The console with the writer's bytes going into an emulated terminal of the given size.
struct Mirror {
  // Members are built in the order they are declared, so the sink has to stand before the writer
  // that is constructed on it.
  CaptureSink sink;
  AnsiWriter writer;
  Console console;
  EmulatedScreen terminal;

  Mirror(int rows, int columns) : writer(sink, rows, columns), terminal(rows, columns) {
    // The console points at the writer in this same object, so a copied Mirror would still tell
    // the first one's writer.
    console.display = &writer;
    writer.take();
    // Leaves the sink empty after construction, which the test for nothing written before a flush
    // depends on.
    deliver();
  }
  void deliver() {
    terminal.feed(sink.bytes);
    // Without the clear, the next delivery would play the same bytes into the terminal a second
    // time.
    sink.bytes.clear();
  }
  // What a key read does first.
  void flush() {
    writer.flush(console.screen);
    deliver();
  }
  void resize(int rows, int columns) {
    // The terminal takes its new size before the writer's redrawn output is fed to it, because
    // those bytes are meant for the new size.
    terminal.resize(rows, columns);
    writer.resize(console.screen, rows, columns);
    deliver();
  }
};

// Every cell of the model that the terminal can show, character and colours, and the cursor.
void expectTerminalShowsModel(const Mirror& mirror, const std::string& step) {
  const Screen& screen = mirror.console.screen;
  const EmulatedScreen& terminal = mirror.terminal;
  // A terminal of 24 rows has no row 25 to compare, and one of 30 rows is compared only as far as
  // the model goes.
  const int shownRows = std::min(terminal.rows(), screenRows);
  for (int row = 1; row <= shownRows; ++row) {
    // Compares the row as text first, so that a failure shows all of it before the cell checks
    // stop at the first difference. The terminal's row is cut because it may be wider than the
    // model's.
    EXPECT_EQ(terminal.row(row).substr(0, rowText(screen, row).size()), rowText(screen, row))
        << step << ", row " << row;
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      // A failed ASSERT leaves only this function; the calling test goes on with its next step.
      ASSERT_EQ(terminal.character(row, column), cell.ch)
          << step << ", row " << row << " column " << column;
      ASSERT_EQ(terminal.foreground(row, column), cell.fg)
          << step << ", row " << row << " column " << column;
      ASSERT_EQ(terminal.background(row, column), cell.bg)
          << step << ", row " << row << " column " << column;
    }
  }
  if (screen.row <= shownRows) {
    EXPECT_EQ(terminal.cursor(), std::make_pair(screen.row, screen.column)) << step;
  }
}

// A plain function pointer accepts only lambdas without captures, so a step can keep state nowhere
// but in the Console.
struct Step {
  const char* name;
  void (*run)(Console&);
};

// Clears, colours, text with line ends of both kinds, wrapping, tabs, numbers, scrolling past
// row 24 with row 25 written, and characters outside ASCII.
const Step script[] = {
    {"clear in new colours",
     [](Console& c) {
       setColours(c, 15, 1, 1);
       clearScreen(c);
     }},
    {"menu lines",
     [](Console& c) {
       printLine(c, "                    MAIN MENU");
       setColours(c, 11, 1, 1);
       printText(c, "     1. Analysis\r     2. Crosstabulation\r\n");
       printLine(c, "");
     }},
    {"an 80-character line and its line end take one row",
     [](Console& c) {
       // The 80 characters fill the row exactly. If the terminal wrapped at once and then took the
       // line end too, "after" would stand one row too low.
       printLine(c, std::string(79, '=') + "|");
       printText(c, "after");
     }},
    {"text past column 80 wraps",
     [](Console& c) {
       moveCursor(c, 10, 70);
       // Columns 70 to 80 take the eleven characters up to "A"; "B" starts the next row.
       printText(c, "0123456789ABCDEFGHIJ");
     }},
    {"a line stopping in column 80",
     [](Console& c) {
       moveCursor(c, 12, 75);
       printText(c, "abcdef");
     }},
    {"row 25",
     [](Console& c) {
       moveCursor(c, 25, 1);
       setColours(c, 0, 7, 1);
       printText(c, "Run-time notice on the last row, never moving");
     }},
    {"text on row 25 stops at column 80",
     [](Console& c) {
       moveCursor(c, 25, 76);
       // Only "ABCDE" fits into columns 76 to 80.
       printText(c, "ABCDEFGH");
       printLine(c, "");
       printText(c, "R");
     }},
    {"tabs and numbers",
     [](Console& c) {
       moveCursor(c, 14, 1);
       setColours(c, 14, 4, 1);
       printText(c, "a\tb");
       tabTo(c, 30);
       printNumber(c, -3L);
       printNumber(c, 12L);
       // The numbers began at column 30, so column 20 already lies behind the cursor on this row.
       tabTo(c, 20);
       printText(c, "next row");
     }},
    {"scrolling past row 24",
     [](Console& c) {
       moveCursor(c, 20, 1);
       // Rows 20 to 23 take the first four lines; the other four are each written on row 24 and
       // scroll, while row 25 holds its notice.
       for (int i = 0; i < 8; ++i) printLine(c, "scrolled line " + std::to_string(i));
     }},
    {"wrapping at the end of row 24 scrolls",
     [](Console& c) {
       moveCursor(c, 24, 1);
       setColours(c, 10, 0, 1);
       // Stops with column 80 just filled. The next step prints the single character that brings
       // the wrap, so the states before and after it are both compared.
       printText(c, std::string(80, 'x'));
     }},
    {"the character after it", [](Console& c) { printText(c, "y"); }},
    {"characters outside ASCII",
     [](Console& c) { printText(c, " caf\xc3\xa9 \xe2\x98\xba \x01 \xff end"); }},
    {"backspace echo as line input does it",
     [](Console& c) {
       printText(c, "ab");
       // Steps back onto the "b", covers it with a blank, and then undoes the blank's own advance.
       moveCursor(c, c.screen.row, c.screen.column - 1);
       printText(c, " ");
       moveCursor(c, c.screen.row, c.screen.column - 1);
     }},
    {"clear leaves row 25",
     [](Console& c) {
       setColours(c, 7, 0, 0);
       // The notice on row 25 has to survive this clear, since the resize test looks for it after
       // the whole script.
       clearScreen(c);
       printText(c, "top");
     }},
    {"a bright background",
     [](Console& c) {
       setColours(c, 0, 15, 0);
       printLine(c, " bright ");
       setColours(c, 9, 8, 0);
       printLine(c, " grey ");
     }},
};

class WriterOnTerminal : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(WriterOnTerminal, ShowsExactlyTheModel) {
  const auto [rows, columns] = GetParam();
  Mirror mirror(rows, columns);
  for (const Step& step : script) {
    step.run(mirror.console);
    mirror.flush();
    expectTerminalShowsModel(mirror, step.name);
  }
  if (rows == scrollingRows) {
    EXPECT_EQ(mirror.terminal.screenText().find("Run-time notice"), std::string::npos)
        << "row 25 is left out on a terminal of 24 rows";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WriterOnTerminal,
                         testing::Values(std::make_pair(25, 80), std::make_pair(24, 80),
                                         std::make_pair(30, 100)),
                         [](const auto& caseInfo) {
                           // Puts columns first, so the pair (25, 80) is named 80x25. GoogleTest
                           // needs these names to be unique and made of letters, digits and
                           // underscores.
                           return std::to_string(caseInfo.param.second) + "x" +
                                  std::to_string(caseInfo.param.first);
                         });

TEST(AnsiWriter, WritesNothingUntilFlushAndNothingWhenNothingChanged) {
  Mirror mirror(25, 80);
  printLine(mirror.console, "hello");
  EXPECT_TRUE(mirror.sink.bytes.empty());
  mirror.flush();
  // Calls the writer directly because Mirror::flush would empty the sink and the check below could
  // not fail.
  mirror.writer.flush(mirror.console.screen);
  EXPECT_TRUE(mirror.sink.bytes.empty());
}

// A long stretch of output without a key read goes out as it is made, in writes of about the
// bound, and the terminal shows the model all the same.
TEST(AnsiWriter, WritesPendingOutputOnceItPassesItsBound) {
  struct SizesSink : ByteSink {
    std::vector<std::size_t> sizes;
    std::string bytes;
    void write(std::string_view more) override {
      sizes.push_back(more.size());
      bytes += more;
    }
  } sink;
  AnsiWriter writer(sink, 25, 80);
  Console console;
  console.display = &writer;
  writer.take();
  // Forgets only the sizes written by take; its bytes stay, because the terminal at the end has to
  // be fed from the very beginning.
  sink.sizes.clear();
  for (int i = 0; i < 20000; ++i) {
    setColours(console, i % 16, (i / 16) % 8, 0);
    printLine(console,
              "line " + std::to_string(i) + std::string(60, static_cast<char>('a' + i % 26)));
  }
  ASSERT_GT(sink.sizes.size(), 10u);  // before any flush
  // A write goes out once the bound is passed, so it may be somewhat larger than the bound.
  for (std::size_t size : sink.sizes) EXPECT_LT(size, AnsiWriter::pendingBound + 512);
  writer.flush(console.screen);
  EmulatedScreen terminal(25, 80);
  terminal.feed(sink.bytes);
  for (int row = 1; row <= scrollingRows; ++row) {
    EXPECT_EQ(terminal.row(row).substr(0, rowText(console.screen, row).size()),
              rowText(console.screen, row))
        << row;
  }
}

TEST(AnsiWriter, DrawsTheWholeModelAgainAfterAResize) {
  Mirror mirror(24, 80);
  for (const Step& step : script) step.run(mirror.console);
  mirror.flush();

  // Row 25 had no place on the 24-row terminal, so its text can come only from the model now.
  mirror.resize(25, 80);
  expectTerminalShowsModel(mirror, "grown to 25 rows");
  EXPECT_EQ(mirror.terminal.row(25).find("Run-time notice"), 0u);

  mirror.resize(20, 60);
  EXPECT_EQ(mirror.terminal.rowTrimmed(1), windowTooSmallText);
  EXPECT_FALSE(mirror.writer.fits());
  // The model takes this line although the writer must leave the message on the terminal alone.
  // The last resize then has to bring the line into view.
  printLine(mirror.console, "written while too small");
  mirror.flush();
  EXPECT_EQ(mirror.terminal.rowTrimmed(1), windowTooSmallText);

  mirror.resize(25, 80);
  expectTerminalShowsModel(mirror, "back to 80 x 25");
}

TEST(AnsiWriter, RestoreGivesTheWholeScreenBackAndKeepsTheCursor) {
  Mirror mirror(25, 80);
  printLine(mirror.console, "first row");
  moveCursor(mirror.console, 25, 10);
  mirror.flush();
  mirror.terminal.feed(AnsiWriter::restoreSequence());
  // Resetting the scrolling region sends the cursor of a VT terminal to the top left, so the
  // sequence has to bring it back.
  EXPECT_EQ(mirror.terminal.cursor(), std::make_pair(25, 10));
  // A line feed on the last row scrolls the whole screen again.
  mirror.terminal.feed("\n");
  EXPECT_EQ(mirror.terminal.rowTrimmed(1), "");
  EXPECT_TRUE(mirror.terminal.cursorVisible());
}

}  // namespace
}  // namespace mibo
