#pragma once

#include <string_view>

#include "console/Screen.h"

namespace mibo {

// What shows the screen: told of every change of the model as it happens, so that it can
// mirror it (the terminal writer), or ignore it (tests at dialog level use none).
class Display {
 public:
  virtual ~Display() = default;
  // Cells first..last of `row` were written (characters and colours are in the model).
  virtual void cellsWritten(const Screen& screen, int row, int first, int last) = 0;
  // The same change, of cells that all hold printable ASCII in the colours of the first:
  // `chars` are their characters, one a cell, so that they need not be read from the cells.
  virtual void asciiCellsWritten(const Screen& screen, int row, int first, int last,
                                 std::string_view chars) {
    static_cast<void>(chars);
    cellsWritten(screen, row, first, last);
  }
  // Rows 1-24 moved up by one; row 24 is blank in the screen's current background.
  virtual void scrolled(const Screen& screen) = 0;
  // Rows 1-24 were blanked in the screen's current background.
  virtual void cleared(const Screen& screen) = 0;
  // The border colour changed.
  virtual void borderChanged(const Screen& screen) = 0;
  // Before every key read: bring the cursor to the model's and write out what is buffered.
  virtual void flush(const Screen& screen) = 0;
  // Before a key read that keys typed ahead answer at once: the cursor brought to the
  // model's as `flush` brings it, what is buffered left for a later flush.
  virtual void placeCursor(const Screen& screen) { flush(screen); }
};

}  // namespace mibo
