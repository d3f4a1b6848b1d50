#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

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

using ScreenRow = std::array<Cell, screenColumns>;

// Every cell of `row` becomes `blank`, eight bytes a store.
inline void fillRow(ScreenRow& row, const Cell& blank) {
  static_assert(sizeof(Cell) == sizeof(std::uint64_t) && std::is_trivially_copyable_v<Cell>);
  std::uint64_t pattern = 0;
  std::memcpy(&pattern, &blank, sizeof pattern);
  for (Cell& cell : row) std::memcpy(static_cast<void*>(&cell), &pattern, sizeof pattern);
}

// The 80 x 25 text screen: the truth that the terminal mirrors. Rows and columns count from 1.
// Rows 1-24 are kept as a ring, so that moving them up by one moves no cell: only the row
// that the ring starts at changes, and the row that comes in at the bottom is blanked.
struct Screen {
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

  ScreenRow& cellsOf(int r) { return rows_[storedRow(r)]; }
  const ScreenRow& cellsOf(int r) const { return rows_[storedRow(r)]; }
  Cell& at(int r, int c) { return cellsOf(r)[static_cast<std::size_t>(c - 1)]; }
  const Cell& at(int r, int c) const { return cellsOf(r)[static_cast<std::size_t>(c - 1)]; }

  // Rows 1-24 move up by one; row 24 becomes `blank` throughout. Row 25 stays.
  void scrollUp(const Cell& blank) {
    ScreenRow& leaving = rows_[static_cast<std::size_t>(top_)];
    top_ = top_ + 1 == scrollingRows ? 0 : top_ + 1;
    fillRow(leaving, blank);
  }

 private:
  // Where row `r` (1-25) is kept: rows 1-24 from `top_` on round the ring, row 25 last.
  std::size_t storedRow(int r) const {
    if (r == screenRows) return scrollingRows;
    const int stored = top_ + r - 1;
    return static_cast<std::size_t>(stored >= scrollingRows ? stored - scrollingRows : stored);
  }

  std::array<ScreenRow, screenRows> rows_{};
  int top_ = 0;  // the ring's place of row 1
};

// The text of one row (80 characters, UTF-8), for tests and diagnostics.
std::string rowText(const Screen& screen, int row);

}  // namespace mibo
