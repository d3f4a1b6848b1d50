/*
 * Runs each scripted session twice against a fresh Console and AnsiWriter and compares the bytes
 * that reach the sink. In one run the writer is the console's display itself; in the other
 * CellsOnly stands between them and passes on cell ranges. The steps change the model, the model
 * tells the display, and the writer turns that into output for CaptureSink. Equal bytes show only
 * that the two paths agree, not that a terminal would show the right picture.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/Console.h"
#include "terminal/AnsiWriter.h"

namespace mibo {
namespace {

struct CaptureSink : ByteSink {
  std::string bytes;
  void write(std::string_view more) override { bytes += more; }
};

// Passes every change on to a writer, but tells runs of ASCII as cells alone, so that the
// writer reads them from the model.
class CellsOnly : public Display {
 public:
  explicit CellsOnly(AnsiWriter& writer) : writer_(writer) {}
  // A Display hook that has no override here keeps the base class's behaviour. Forwarding the
  // characters of a run to the writer as well would make both runs take the same path, and the
  // comparison would prove nothing.
  void cellsWritten(const Screen& screen, int row, int first, int last) override {
    writer_.cellsWritten(screen, row, first, last);
  }
  void scrolled(const Screen& screen) override { writer_.scrolled(screen); }
  void cleared(const Screen& screen) override { writer_.cleared(screen); }
  void borderChanged(const Screen& screen) override { writer_.borderChanged(screen); }
  void flush(const Screen& screen) override { writer_.flush(screen); }

 private:
  AnsiWriter& writer_;
};

using Steps = std::function<void(Console&)>;

std::string blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// A line of words with gaps of `gap` blanks, `length` characters long.
std::string gappedLine(int gap, int length) {
  std::string line;
  // Each word adds at least one letter, so the loop ends even when gap is 0, and the resize below
  // cuts what overshoots. With gap 1 and length 8 it builds "a bb  ccc   " and keeps "a bb  cc".
  for (int word = 0; static_cast<int>(line.size()) < length; ++word) {
    line += std::string(static_cast<std::size_t>(1 + word % 5), static_cast<char>('a' + word));
    line += blanks(gap + word % 3);
  }
  line.resize(static_cast<std::size_t>(length));
  return line;
}

struct Case {
  const char* what;
  Steps steps;
};

// Each case twice from the same start: once with runs of ASCII told with their characters,
// once as cells only; the terminal must receive the same bytes.
const std::vector<Case>& cases() {
  static const std::vector<Case> table{
      {"lines scrolled in over blank rows, gaps of every length",
       [](Console& console) {
         setColours(console, 7, 0, 0);
         clearScreen(console);
         for (int gap = 0; gap <= 12; ++gap) {
           // The lengths sit on both sides of 64 characters and of the 80 columns of a row; 160
           // and 161 do the same for two full rows.
           for (int length : {1, 8, 9, 63, 64, 65, 79, 80, 81, 100, 160, 161}) {
             printLine(console, gappedLine(gap, length));
             printLine(console, blanks(gap) + gappedLine(gap, length));
           }
         }
       }},
      {"text placed at every column of blank rows",
       [](Console& console) {
         setColours(console, 7, 0, 0);
         for (int pass = 0; pass < 2; ++pass) {
           clearScreen(console);
           for (int column = 1; column <= 24; ++column) {
             // Row and column advance together, so each start has its own row: columns 1 to 24 in
             // the first pass, 57 to 80 in the second. In the first pass the text reaches nine
             // characters past column 80, as 89 characters from column 1 do.
             moveCursor(console, column, column + pass * 56);
             printText(console, gappedLine(column % 4, 90 - column));
           }
         }
       }},
      {"a word after a long gap, from every start to every column around the 64th",
       [](Console& console) {
         setColours(console, 7, 0, 0);
         for (int start = 1; start <= 16; ++start) {
           clearScreen(console);
           for (int word = 56; word <= 73; ++word) {
             moveCursor(console, word - 55, start);
             // The blanks put "w" exactly in column `word`. From start 16 to word 64 they are 48
             // blanks in columns 16 to 63 of row 9.
             printText(console, blanks(word - start) + "w" + blanks(word % 3) + "v");
           }
         }
       }},
      {"text over rows that show other text",
       [](Console& console) {
         setColours(console, 15, 1, 1);
         clearScreen(console);
         for (int gap = 0; gap <= 12; ++gap) {
           moveCursor(console, 3, 1);
           printLine(console, gappedLine(gap, 80));
           moveCursor(console, 3, 1);
           printLine(console, gappedLine(gap + 1, 80));
           moveCursor(console, 3, 1 + gap);
           printText(console, gappedLine(12 - gap, 40));
         }
       }},
      {"the pause prompt and its erasure",
       [](Console& console) {
         setColours(console, 7, 0, 0);
         clearScreen(console);
         for (int page = 0; page < 3; ++page) {
           for (int line = 0; line < 22; ++line) printLine(console, gappedLine(line % 9, 100));
           moveCursor(console, 24, 1);
           printText(console, "Press '^' (Shift 6) to stop, any other key to continue");
           // Sends the prompt out before it is erased, so the erasure has to work on text the
           // terminal already shows. Going through console.display keeps CellsOnly in the path.
           console.display->flush(console.screen);
           erasePausePrompt(console);
         }
       }},
      {"colours changed, and rows blanked in other colours",
       [](Console& console) {
         setColours(console, 7, 0, 0);
         clearScreen(console);
         for (int i = 0; i < 30; ++i) {
           setColours(console, i % 16, i % 3, 0);
           printLine(console, gappedLine(i % 7, 70 + i));
           // The background of the lines is 0, 1 or 2, so after a clear in background 4 the text
           // falls on rows blanked in another colour.
           if (i % 4 == 0) {
             setColours(console, 14, 4, 0);
             clearScreen(console);
           }
         }
       }},
      {"text before any colours are set",
       [](Console& console) {
         for (int i = 0; i < 30; ++i) printLine(console, gappedLine(i % 6, 90));
         setColours(console, 7, 0, 0);
         for (int i = 0; i < 30; ++i) printLine(console, gappedLine(i % 6, 90));
       }},
      {"tabs, controls and characters outside ASCII inside the runs",
       [](Console& console) {
         setColours(console, 7, 0, 0);
         clearScreen(console);
         for (int i = 0; i < 30; ++i) {
           printLine(console, "a\tb\tcc  d" + blanks(i % 9) + "\xc3\xa9t\xc3\xa9 x");
           // The blank before "end" also closes the hex escape, which would otherwise take in the
           // "e". The bytes FF and FE occur in no valid UTF-8.
           printLine(console, "ctl\x01\x02 end" + blanks(i % 5) + "\xff\xfe" + gappedLine(2, 60));
           printLine(console, gappedLine(3, 40) + "\tz\t" + gappedLine(1, 30));
         }
       }},
      {"row 25, and the text that does not fit on it",
       [](Console& console) {
         setColours(console, 7, 0, 0);
         clearScreen(console);
         for (int i = 0; i < 4; ++i) {
           moveCursor(console, 25, 1 + i * 3);
           printText(console, gappedLine(i, 95));
           clearNoticeRow(console);
         }
       }},
  };
  return table;
}

std::string bytesOf(const Case& item, int rows, int columns, bool withCharacters) {
  CaptureSink sink;
  AnsiWriter writer(sink, rows, columns);
  CellsOnly cellsOnly(writer);
  Console console;
  // The cast gives both branches one type, since pointers to the two classes do not convert to
  // each other.
  console.display = withCharacters ? static_cast<Display*>(&writer) : &cellsOnly;
  writer.take();
  item.steps(console);
  // Output still pending in the writer would be missing from the result without this flush.
  writer.flush(console.screen);
  return sink.bytes;
}

TEST(WriterAsciiRuns, SameBytesAsTheCellsOfTheModel) {
  const std::vector<std::pair<int, int>> sizes{{25, 80}, {24, 80}, {30, 100}, {25, 81}, {24, 79}};
  for (const Case& item : cases()) {
    for (const auto& [rows, columns] : sizes) {
      const std::string told = bytesOf(item, rows, columns, true);
      const std::string cells = bytesOf(item, rows, columns, false);
      EXPECT_EQ(told, cells) << item.what << " at " << columns << " x " << rows;
      // Two runs that both wrote next to nothing would also be equal, so a minimum size is asked
      // for.
      EXPECT_GT(cells.size(), 16u) << item.what;
    }
  }
}

}  // namespace
}  // namespace mibo
