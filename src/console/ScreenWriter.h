#pragma once

#include <array>
#include <string_view>

#include "console/Console.h"

namespace mibo {

// Writes characters into the screen model by its rules and tells the display of every
// change in the order it happens. Cells written one after another on one row are told as
// one run; `finish` tells the last run and must end every use.
//
// Wrapping is deferred: a character written into column 80 leaves the cursor past the end,
// and only the next character moves to column 1 of the next row first; a line end there
// moves down once, so an 80-character line and its line end take one row. Going on past
// row 24 moves rows 1-24 up by one. Row 25 never moves: text on it past column 80 is
// dropped, and a line end on it leaves the cursor on row 25 at column 1.
class ScreenWriter {
 public:
  explicit ScreenWriter(Console& console) : console_(console) {}
  ScreenWriter(const ScreenWriter&) = delete;
  ScreenWriter& operator=(const ScreenWriter&) = delete;

  // One cell in the current colours at the cursor.
  void put(char32_t ch);
  void lineEnd();
  // Spaces up to the next column 8k+1 (or to the end of the row).
  void tab();
  // The text by the rules of printed text: only "\r" ends the row, a tab moves to the next
  // tab column, every other character (a line feed too) takes one cell, control characters
  // as their code page 437 glyphs. A text that is not valid UTF-8 as a whole shows every
  // byte as its code page 437 character.
  void text(std::string_view text);
  void finish();

 private:
  // The printable ASCII characters of `text` from `pos` on, each one cell, written a row's
  // stretch at a time; gives the position after them.
  std::size_t putPrintable(std::string_view text, std::size_t pos);
  void scroll();
  // Cells first..last of `row` were written: they join the run when they follow it.
  // `chars`: their characters when they are printable ASCII, empty otherwise.
  void noteCells(int row, int first, int last, std::string_view chars);

  Console& console_;
  int runRow_ = 0;
  int runFirst_ = 0;
  int runLast_ = 0;
  // Every cell of the run is printable ASCII (in the writer's colours, which stay the same
  // while it writes), its characters kept in `runChars_` at their columns.
  bool runAscii_ = false;
  std::array<char, screenColumns> runChars_{};
};

}  // namespace mibo
