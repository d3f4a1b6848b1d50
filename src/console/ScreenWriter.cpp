#include "console/ScreenWriter.h"

#include "base/Utf8.h"

namespace mibo {

void ScreenWriter::put(char32_t ch) {
  Screen& screen = console_.screen;
  if (screen.pastEnd) {
    if (screen.row == screenRows) return;
    lineEnd();
  }
  screen.at(screen.row, screen.column) = Cell{ch, screen.fg, screen.bg};
  noteCell(screen.row, screen.column);
  if (screen.column == screenColumns) {
    screen.pastEnd = true;
  } else {
    ++screen.column;
  }
}

void ScreenWriter::lineEnd() {
  Screen& screen = console_.screen;
  screen.pastEnd = false;
  screen.column = 1;
  if (screen.row == screenRows) return;
  if (screen.row >= scrollingRows) {
    scroll();
  } else {
    ++screen.row;
  }
}

void ScreenWriter::tab() {
  const Screen& screen = console_.screen;
  do {
    put(U' ');
  } while (!screen.pastEnd && (screen.column - 1) % 8 != 0);
}

void ScreenWriter::text(std::string_view text) {
  // The text is decoded as a whole: valid UTF-8 as UTF-8, any other text byte by byte.
  const bool asUtf8 = isUtf8(text);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char byte = text[pos];
    if (byte == '\r') {
      lineEnd();
      ++pos;
    } else if (byte == '\t') {
      tab();
      ++pos;
    } else {
      const ShownCharacter shown = shownCharacterIn(text, pos, asUtf8);
      put(shown.ch);
      pos += shown.length;
    }
  }
}

void ScreenWriter::finish() {
  if (runRow_ != 0 && console_.display != nullptr) {
    console_.display->cellsWritten(console_.screen, runRow_, runFirst_, runLast_);
  }
  runRow_ = 0;
}

void ScreenWriter::scroll() {
  finish();
  Screen& screen = console_.screen;
  for (int row = 1; row < scrollingRows; ++row) screen.cells[row - 1] = screen.cells[row];
  for (Cell& cell : screen.cells[scrollingRows - 1]) cell = Cell{U' ', screen.fg, screen.bg};
  if (console_.display != nullptr) console_.display->scrolled(screen);
}

void ScreenWriter::noteCell(int row, int column) {
  if (runRow_ == row && column == runLast_ + 1) {
    runLast_ = column;
    return;
  }
  finish();
  runRow_ = row;
  runFirst_ = column;
  runLast_ = column;
}

}  // namespace mibo
