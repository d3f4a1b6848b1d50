#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console/Screen.h"

namespace mibo {

// The bytes of one cursor move, kept in place: room for ESC [ row ; column H and for a
// line end with a step forward, with numbers of up to three digits.
struct MoveBytes {
  std::array<char, 16> bytes{};
  std::size_t size = 0;

  void add(char byte) { bytes[size++] = byte; }
  void add(std::string_view text) {
    for (char byte : text) add(byte);
  }
  void addNumber(int n) {
    if (n >= 100) add(static_cast<char>('0' + n / 100 % 10));
    if (n >= 10) add(static_cast<char>('0' + n / 10 % 10));
    add(static_cast<char>('0' + n % 10));
  }
  std::string_view view() const { return {bytes.data(), size}; }
};

// Where the terminal's cursor is as far as known (row 0: not known), and whether a character
// went into the last column with the terminal holding the wrap back.
struct CursorPlace {
  int row = 0;
  int column = 0;
  bool pendingWrap = false;
};

namespace cursorMoveDetail {

// ESC [ row ; column H, leaving out what the defaults give (row 1, column 1).
inline MoveBytes absoluteMove(int row, int column) {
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
inline void addForward(MoveBytes& move, int n) {
  move.add("\x1b[");
  if (n > 1) move.addNumber(n);
  move.add('C');
}

// A move relative to the cursor, or none where none serves.
inline MoveBytes relativeMove(const CursorPlace& from, int row, int column) {
  MoveBytes relative;
  if (row == from.row) {
    if (column == 1) {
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

inline std::size_t digitsOf(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

inline std::size_t absoluteSize(int row, int column) {
  std::size_t size = 3;  // ESC [ and H
  if (row != 1 || column != 1) size += digitsOf(row);
  if (column != 1) size += 1 + digitsOf(column);
  return size;
}

inline std::size_t forwardSize(int n) {
  return n > 1 ? 3 + digitsOf(n) : 3;
}

// The size of `relativeMove`, 0 where none serves.
inline std::size_t relativeSize(const CursorPlace& from, int row, int column) {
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

}  // namespace cursorMoveDetail

// The shortest bytes that bring the cursor from `from` to `row`, `column` (none when it is
// there): an absolute move, or where it is no longer a carriage return, a step forward or
// back on the row, or a line end to the next row of the scrolling region (rows 1-24: below
// its last row a line feed would move the screen).
inline MoveBytes cursorMove(const CursorPlace& from, int row, int column) {
  const bool known = from.row != 0;
  if (known && row == from.row && column == from.column && !from.pendingWrap) return {};
  if (!known) return cursorMoveDetail::absoluteMove(row, column);
  // Sizes first: only the move taken is formed.
  const std::size_t relative = cursorMoveDetail::relativeSize(from, row, column);
  if (relative != 0 && relative <= cursorMoveDetail::absoluteSize(row, column)) {
    return cursorMoveDetail::relativeMove(from, row, column);
  }
  return cursorMoveDetail::absoluteMove(row, column);
}

// The number of bytes of that move, counted without forming them.
inline std::size_t cursorMoveSize(const CursorPlace& from, int row, int column) {
  const bool known = from.row != 0;
  if (known && row == from.row && column == from.column && !from.pendingWrap) return 0;
  const std::size_t absolute = cursorMoveDetail::absoluteSize(row, column);
  if (!known) return absolute;
  const std::size_t relative = cursorMoveDetail::relativeSize(from, row, column);
  return relative != 0 && relative <= absolute ? relative : absolute;
}

}  // namespace mibo
