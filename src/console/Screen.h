#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace mibo {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
inline constexpr int scrollingRows = 24;  // rows 1-24 scroll; row 25 never does

// One character cell: a Unicode character and IBM palette colours (0-15).
struct Cell {
  char32_t ch = U' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// The 80 x 25 text screen: the truth that the terminal mirrors. Rows and columns count from 1.
struct Screen {
  std::array<std::array<Cell, screenColumns>, screenRows> cells{};
  int row = 1;
  int column = 1;
  bool pastEnd = false;  // a character went into column 80; the next one wraps first
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  std::uint8_t border = 0;
  // The shell has set colours: before that, text and clearing take whatever colours the
  // terminal has (after a hand-back, those the previous program left), and the model's
  // colours stand for them.
  bool ownColours = false;

  Cell& at(int r, int c) { return cells[r - 1][c - 1]; }
  const Cell& at(int r, int c) const { return cells[r - 1][c - 1]; }
};

// The text of one row (80 characters, UTF-8), for tests and diagnostics.
std::string rowText(const Screen& screen, int row);

}  // namespace mibo
