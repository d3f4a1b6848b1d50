/*
 * Forms the bytes that bring the terminal's cursor to a cell, or only counts them. Both entry
 * points decide alike: nothing when the cursor is already there, the absolute move when its place
 * is not known, otherwise the relative move unless it is longer. The size helpers follow the byte
 * builders branch by branch, so a change to one side needs the same change on the other, or the
 * counts no longer match the bytes.
 */
#include "terminal/CursorMoves.h"

#include "console/Screen.h"

namespace mibo {

namespace {

// ESC [ row ; column H, leaving out what the defaults give (row 1, column 1).
MoveBytes absoluteMove(int row, int column) {
  MoveBytes absolute;
  absolute.add("\x1b[");
  if (row != 1 || column != 1) absolute.addNumber(row);
  if (column != 1) {
    absolute.add(';');
    absolute.addNumber(column);
  }
  absolute.add('H');
  return absolute;
}

// ESC [ n C: forward by `n` (1 left out).
void addForward(MoveBytes& move, int n) {
  move.add("\x1b[");
  if (n > 1) move.addNumber(n);
  move.add('C');
}

// A move relative to the cursor, or none where none serves.
MoveBytes relativeMove(const CursorPlace& from, int row, int column) {
  MoveBytes relative;
  if (row == from.row) {
    if (column == 1) {
      // Serves with a wrap held back too, unlike the steps below.
      relative.add('\r');
    } else if (!from.pendingWrap && column > from.column) {
      addForward(relative, column - from.column);
    } else if (!from.pendingWrap && column == from.column - 1) {
      relative.add('\b');
    }
  } else if (row == from.row + 1 && from.row < scrollingRows) {
    relative.add("\r\n");
    if (column > 1) addForward(relative, column - 1);
  }
  return relative;
}

std::size_t digitsOf(int n) {
  // Right for 0 to 999, the numbers `addNumber` writes in full.
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

std::size_t absoluteSize(int row, int column) {
  std::size_t size = 3;  // ESC [ and H
  if (row != 1 || column != 1) size += digitsOf(row);
  if (column != 1) size += 1 + digitsOf(column);
  return size;
}

std::size_t forwardSize(int n) {
  return n > 1 ? 3 + digitsOf(n) : 3;
}

// The size of `relativeMove`, 0 where none serves.
std::size_t relativeSize(const CursorPlace& from, int row, int column) {
  if (row == from.row) {
    if (column == 1) return 1;
    if (!from.pendingWrap && column > from.column) return forwardSize(column - from.column);
    if (!from.pendingWrap && column == from.column - 1) return 1;
    return 0;
  }
  if (row == from.row + 1 && from.row < scrollingRows) {
    return column > 1 ? 2 + forwardSize(column - 1) : 2;
  }
  return 0;
}

}  // namespace

std::size_t cursorMoveSize(const CursorPlace& from, int row, int column) {
  const bool known = from.row != 0;
  // With a wrap held back even the same cell needs a move: in column 80 no relative one serves, so
  // the absolute one goes out.
  if (known && row == from.row && column == from.column && !from.pendingWrap) return 0;
  const std::size_t absolute = absoluteSize(row, column);
  if (!known) return absolute;
  const std::size_t relative = relativeSize(from, row, column);
  return relative != 0 && relative <= absolute ? relative : absolute;
}

MoveBytes cursorMove(const CursorPlace& from, int row, int column) {
  const bool known = from.row != 0;
  if (known && row == from.row && column == from.column && !from.pendingWrap) return {};
  const MoveBytes absolute = absoluteMove(row, column);
  if (!known) return absolute;
  const MoveBytes relative = relativeMove(from, row, column);
  // Size 0 means no relative move, so it must not win as the shortest. A tie goes to the relative
  // move: row 5 to row 6, column 3 takes 6 bytes either way.
  return relative.size != 0 && relative.size <= absolute.size ? relative : absolute;
}

}  // namespace mibo
