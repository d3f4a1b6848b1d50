#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/Display.h"
#include "console/Screen.h"
#include "terminal/ByteSink.h"
#include "terminal/CursorMoves.h"
#include "terminal/PendingBytes.h"

namespace mibo {

// Writes every byte to a descriptor, waiting where it would block; gives up silently when
// the terminal has gone (reading keys tells the shell so).
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

// The ANSI colour (0-15) that shows an IBM palette colour: the two palettes order red and
// blue, and brown (yellow) and cyan, the other way round.
int ansiColour(int ibm);

// The message shown on a window too small for the screen.
inline constexpr std::string_view windowTooSmallText = "Please enlarge the window to 80 x 24";

// Mirrors the screen model on an ANSI terminal: the 80 x 25 screen at the top left; rows
// 1-24 scroll in the terminal's own scrolling region, so that row 25 never moves; row 25
// shows only on a terminal of at least 25 rows. It keeps track of the terminal's cursor
// and colours, and sends a move or a colour change only where the next cells need one.
// What is drawn goes out at `flush`, or as soon as `pendingBound` bytes of it wait, so that a
// long stretch of output shows as it is made and costs no more memory than that.
class AnsiWriter : public Display {
 public:
  AnsiWriter(ByteSink& sink, int rows, int columns);

  // The size of a terminal's own input buffer: a larger write waits for the terminal to
  // take it all, where a smaller one lets the shell go on drawing while the terminal shows.
  static constexpr std::size_t pendingBound = std::size_t{4} * 1024;

  void cellsWritten(const Screen& screen, int row, int first, int last) override;
  void scrolled(const Screen& screen) override;
  void cleared(const Screen& screen) override;
  void borderChanged(const Screen& screen) override;
  void flush(const Screen& screen) override;
  // As `flush`, with `tail` (the caller's own bytes) after the rest, all in one write.
  void flushWith(const Screen& screen, std::string_view tail);

  // The terminal is ours from here: its scrolling region set (sent with the next flush), its
  // cursor and colours not known (the region's setting homes the cursor). Shows the request for a
  // larger window when the terminal is too small.
  void take();
  // Something else may have written to the terminal: the cursor and colours are not known.
  void forget();
  // The window has a new size: everything is drawn again from the model (or the request for
  // a larger window is shown), and written out.
  void resize(const Screen& screen, int rows, int columns);
  // The window's size, before anything is drawn on it.
  void setSize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
  }
  // Draws every visible cell of the model again and writes it out.
  void redraw(const Screen& screen);
  // The window shows at least 80 x 24.
  bool showsRow25() const { return rows_ >= screenRows; }
  bool fits() const { return columns_ >= screenColumns && rows_ >= scrollingRows; }

  // What gives the terminal back in its usual state: the whole screen scrolls again, the
  // cursor stays where it is and shows, the attributes are the terminal's own.
  static std::string_view restoreSequence();

 private:
  bool visible(int row) const;
  // The size of the shortest move that brings the terminal's cursor there from where it is.
  std::size_t moveSize(int row, int column) const;
  void moveTo(int row, int column);
  // One cell as it shows (`look`), with the move and the colours it needs.
  void putCell(const Screen& screen, int row, int column, const Cell& look);
  // The cell at `column` and those after it up to `last` that the terminal does not show yet
  // and that take the same colours; gives the column after them.
  int putStretch(const Screen& screen, int row, int column, int last);
  // Cells from `column` (where the cursor is) up to `next` that the terminal shows already,
  // printable ASCII in the colours in use, written again while that is no longer than
  // stepping over them; gives `next`.
  int writeAgain(int row, int column, int next, const ScreenRow& cells);
  // `cellsWritten` for a row the terminal shows as known, of printable ASCII alone in the
  // colours in use (the common case: a line of text): the same bytes, the cells that differ
  // found as bits first. False, and nothing done, for any other row.
  bool asciiInColoursWritten(const Screen& screen, int row, int first, int last);
  void blankRow(int row);
  // Sends the colours, unless the shell has set none yet (the terminal's own are used).
  void useColours(const Screen& screen, int fg, int bg);
  void showTooSmall();
  void sendWhenFull();
  void send();

  ByteSink& sink_;
  int rows_;
  int columns_;
  PendingBytes buffer_{sink_};
  // The terminal's cursor and colours as far as known (0 / -1: not known). `pendingWrap_`:
  // a character went into the last column and the terminal holds the wrap back.
  int row_ = 0;
  int column_ = 0;
  bool pendingWrap_ = false;
  int fg_ = -1;
  int bg_ = -1;
  // What the terminal shows, as far as known, so that a cell it shows already is not sent
  // again (`shownKnown_` false: row not known, after something else drew on the terminal).
  std::array<ScreenRow, screenRows> shown_{};
  std::array<bool, screenRows> shownKnown_{};
};

}  // namespace mibo
