#include "terminal/CursorMoves.h"

#include <gtest/gtest.h>

#include <string>

namespace mibo {
namespace {

struct MoveCase {
  CursorPlace from;
  int row, column;
  std::string bytes;
};

TEST(CursorMoves, TakeTheShortestMove) {
  const MoveCase cases[] = {
      {{0, 0, false}, 1, 1, "\x1b[H"},           // cursor not known: absolute
      {{0, 0, false}, 5, 1, "\x1b[5H"},          // column 1 left out
      {{0, 0, false}, 1, 7, "\x1b[1;7H"},        // row 1 kept before a column
      {{3, 9, false}, 3, 9, ""},                 // there already
      {{3, 9, true}, 3, 9, "\x1b[3;9H"},         // the wrap held back: moved again
      {{3, 9, false}, 3, 1, "\r"},               // carriage return
      {{3, 9, true}, 3, 1, "\r"},                // also past a held wrap
      {{3, 9, false}, 3, 10, "\x1b[C"},          // one forward
      {{3, 9, false}, 3, 20, "\x1b[11C"},        // forward by a number
      {{3, 9, true}, 3, 20, "\x1b[3;20H"},       // no step forward past a held wrap
      {{3, 9, false}, 3, 8, "\b"},               // one back
      {{3, 9, false}, 3, 2, "\x1b[3;2H"},        // further back
      {{3, 9, false}, 4, 1, "\r\n"},             // the next row
      {{3, 9, false}, 4, 2, "\r\n\x1b[C"},       // the next row, a step in
      {{3, 9, false}, 4, 40, "\r\n\x1b[39C"},    // as short as the absolute move
      {{24, 9, false}, 25, 1, "\x1b[25H"},       // no line feed below the scrolling region
      {{23, 80, true}, 24, 1, "\r\n"},           // a held wrap before a line end
      {{100, 120, false}, 100, 125, "\x1b[5C"},  // a large window
      {{99, 120, false}, 120, 130, "\x1b[120;130H"},
  };
  for (const MoveCase& c : cases) {
    const std::string where = std::to_string(c.from.row) + "," + std::to_string(c.from.column) +
                              (c.from.pendingWrap ? " held" : "") + " to " + std::to_string(c.row) +
                              "," + std::to_string(c.column);
    EXPECT_EQ(std::string(cursorMove(c.from, c.row, c.column).view()), c.bytes) << where;
  }
}

// The size that the writer's choices rest on is that of the bytes it sends, from every place
// of the cursor to every cell of a screen.
TEST(CursorMoves, SizeIsThatOfTheMove) {
  for (int fromRow = 0; fromRow <= 25; ++fromRow) {
    for (int fromColumn = 1; fromColumn <= 80; ++fromColumn) {
      for (const bool held : {false, true}) {
        const CursorPlace from{fromRow, fromRow == 0 ? 0 : fromColumn, held};
        for (int row = 1; row <= 25; ++row) {
          for (int column = 1; column <= 80; ++column) {
            ASSERT_EQ(cursorMoveSize(from, row, column), cursorMove(from, row, column).size)
                << fromRow << "," << fromColumn << (held ? " held" : "") << " to " << row << ","
                << column;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace mibo
