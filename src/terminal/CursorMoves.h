#pragma once

#include <array>
#include <cstddef>
#include <string_view>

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

// The shortest bytes that bring the cursor from `from` to `row`, `column` (none when it is
// there): an absolute move, or where it is no longer a carriage return, a step forward or
// back on the row, or a line end to the next row of the scrolling region (rows 1-24: below
// its last row a line feed would move the screen).
MoveBytes cursorMove(const CursorPlace& from, int row, int column);
// The number of bytes of that move, counted without forming them.
std::size_t cursorMoveSize(const CursorPlace& from, int row, int column);

}  // namespace mibo
