#include "terminal/AnsiWriter.h"

#include <poll.h>
#include <unistd.h>
#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "base/Utf8.h"

namespace mibo {

namespace {

struct Range {
  char32_t first, last;
};

// Characters that one cell wide by the current Unicode data, but that terminals still
// working from older width tables show two cells wide (or join to the character before).
constexpr std::array<Range, 5> disputedWidths{{
    {0x06DE, 0x06DE},    // once an enclosing mark
    {0x3248, 0x324F},    // circled numbers on black squares, wide in East Asian tables
    {0x4DC0, 0x4DFF},    // hexagram symbols, in the range of the wide CJK blocks
    {0x1F93B, 0x1F93B},  // symbols in a block that older tables take as wide throughout
    {0x1F946, 0x1F946},
}};

// A character that a terminal shows in two cells, or in none (combining marks, invisible
// format characters), by the widths and categories of the Unicode library. The screen gives
// every character one cell, so these show as a replacement character instead of pushing
// the rest of the row aside; so do unassigned code points and the few characters above,
// whose width terminals do not agree on.
char32_t shownInOneCell(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return ch;  // the common case, before the library
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return U'?';
  const auto point = static_cast<utf8proc_int32_t>(ch);
  if (utf8proc_charwidth(point) != 1) return U'\uFFFD';
  switch (utf8proc_category(point)) {
    case UTF8PROC_CATEGORY_CN:  // unassigned
    case UTF8PROC_CATEGORY_MN:  // marks that combine with the character before
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_CF:  // format characters
      return U'\uFFFD';
    default:
      break;
  }
  // The vowels and final consonants of conjoining Hangul join the syllable before.
  if ((ch >= 0x1160 && ch <= 0x11FF) || (ch >= 0xD7B0 && ch <= 0xD7FF)) return U'\uFFFD';
  for (const Range& range : disputedWidths) {
    if (ch >= range.first && ch <= range.last) return U'\uFFFD';
  }
  return ch;
}

// A colour code: two or three digits.
void appendNumber(PendingBytes& out, int n) {
  MoveBytes digits;
  digits.addNumber(n);
  out += digits.view();
}

// The UTF-8 bytes of `ch` at `out`; gives their number.
std::size_t encodeUtf8(char32_t ch, char* out) {
  if (ch < 0x80) {
    out[0] = static_cast<char>(ch);
    return 1;
  }
  if (ch < 0x800) {
    out[0] = static_cast<char>(0xC0 | (ch >> 6));
    out[1] = static_cast<char>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (ch >> 12));
    out[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (ch >> 18));
  out[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (ch & 0x3F));
  return 4;
}

Cell lookOfOther(const Cell& cell) {
  return Cell{shownInOneCell(cell.ch), cell.fg, cell.bg};
}

// The cell as the terminal shows it: its character in one cell, and its colours. A printable
// ASCII character, by far the most common, shows as itself.
inline Cell lookOf(const Cell& cell) {
  if (cell.ch >= 0x20 && cell.ch < 0x7F) return cell;
  return lookOfOther(cell);
}

// SGR codes: 30-37 and 90-97 for the foreground, 40-47 and 100-107 for the background.
int foregroundCode(int ibm) {
  int ansi = ansiColour(ibm);
  return ansi < 8 ? 30 + ansi : 90 + ansi - 8;
}
int backgroundCode(int ibm) {
  int ansi = ansiColour(ibm);
  return ansi < 8 ? 40 + ansi : 100 + ansi - 8;
}

constexpr std::string_view scrollingRegion = "\x1b[1;24r";

}  // namespace

void FdSink::write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, -1);
    } else {
      return;
    }
  }
}

int ansiColour(int ibm) {
  static constexpr std::array<int, 8> table{0, 4, 2, 6, 1, 5, 3, 7};
  return table[ibm & 7] + (ibm & 8);
}

AnsiWriter::AnsiWriter(ByteSink& sink, int rows, int columns)
    : sink_(sink), rows_(rows), columns_(columns) {}

bool AnsiWriter::visible(int row) const {
  return fits() && row <= rows_;
}

std::size_t AnsiWriter::moveSize(int row, int column) const {
  return cursorMoveSize(CursorPlace{row_, column_, pendingWrap_}, row, column);
}

void AnsiWriter::moveTo(int row, int column) {
  if (row_ != 0 && row == row_ && column == column_ && !pendingWrap_) return;  // already there
  const MoveBytes move = cursorMove(CursorPlace{row_, column_, pendingWrap_}, row, column);
  std::memcpy(buffer_.room(move.bytes.size()), move.bytes.data(), move.bytes.size());
  buffer_.added(move.size);
  row_ = row;
  column_ = column;
  pendingWrap_ = false;
}

void AnsiWriter::useColours(const Screen& screen, int fg, int bg) {
  if (!screen.ownColours || (fg == fg_ && bg == bg_)) return;
  buffer_ += "\x1b[";
  if (fg != fg_) appendNumber(buffer_, foregroundCode(fg));
  if (fg != fg_ && bg != bg_) buffer_ += ';';
  if (bg != bg_) appendNumber(buffer_, backgroundCode(bg));
  buffer_ += 'm';
  fg_ = fg;
  bg_ = bg;
}

void AnsiWriter::putCell(const Screen& screen, int row, int column, const Cell& look) {
  moveTo(row, column);
  useColours(screen, look.fg, look.bg);
  buffer_.added(encodeUtf8(look.ch, buffer_.room(4)));
  shown_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = look;
  if (column >= columns_) {
    column_ = columns_;
    pendingWrap_ = true;
  } else {
    column_ = column + 1;
  }
}

int AnsiWriter::putStretch(const Screen& screen, int row, int column, int last) {
  const ScreenRow& cells = screen.cellsOf(row);
  ScreenRow& shown = shown_[static_cast<std::size_t>(row - 1)];
  const bool known = shownKnown_[static_cast<std::size_t>(row - 1)];
  putCell(screen, row, column, lookOf(cells[static_cast<std::size_t>(column - 1)]));
  // The cells after it that the terminal does not show yet, that need no move (the cursor is
  // there, short of the last column) and no change of colours go out as their characters.
  // Compared as words: the character and both colours, the padding left out.
  constexpr std::uint64_t lookBits = 0x0000FFFFFFFFFFFFu;
  const auto wordOf = [](const Cell& cell) {
    std::uint64_t word = 0;
    std::memcpy(&word, static_cast<const void*>(&cell), sizeof word);
    return word & lookBits;
  };
  const bool anyColours = !screen.ownColours;
  const std::uint64_t colours = (static_cast<std::uint64_t>(fg_ & 0xFF) << 32) |
                                (static_cast<std::uint64_t>(bg_ & 0xFF) << 40);
  char* bytes = buffer_.room(std::size_t{4} * screenColumns);
  std::size_t size = 0;
  const auto end = static_cast<std::size_t>(std::min(last, columns_ - 1));
  auto index = static_cast<std::size_t>(column);  // the next cell's, counted from 0
  for (; index < end; ++index) {
    const std::uint64_t word = wordOf(cells[index]);
    if (!anyColours && (word & ~std::uint64_t{0xFFFFFFFF}) != colours) break;
    const auto ch = static_cast<std::uint32_t>(word);
    if (ch - 0x20 < 0x5F) {
      if (known && word == wordOf(shown[index])) break;
      bytes[size++] = static_cast<char>(ch);
      shown[index] = cells[index];
    } else {
      const Cell look = lookOf(cells[index]);
      if (known && look == shown[index]) break;
      size += encodeUtf8(look.ch, bytes + size);
      shown[index] = look;
    }
  }
  if (size != 0) {
    buffer_.added(size);
    column_ = static_cast<int>(index) + 1;
  }
  return static_cast<int>(index) + 1;
}

int AnsiWriter::writeAgain(int row, int column, int next, const ScreenRow& cells) {
  // The cursor is at `column` now: each further cell is weighed from there, and once stepping
  // over the rest is the shorter the rest is stepped over.
  char* bytes = buffer_.room(screenColumns);
  std::size_t size = 0;
  ScreenRow& shown = shown_[static_cast<std::size_t>(row - 1)];
  int at = column;
  for (; at < next; ++at) {
    const CursorPlace cursor{row, at, false};
    if (static_cast<std::size_t>(next - at) > cursorMoveSize(cursor, row, next)) break;
    const auto index = static_cast<std::size_t>(at - 1);
    shown[index] = lookOf(cells[index]);
    bytes[size++] = static_cast<char>(shown[index].ch);
  }
  buffer_.added(size);
  column_ = at;
  return next;
}

bool AnsiWriter::asciiInColoursWritten(const Screen& screen, int row, int first, int last) {
  const auto r = static_cast<std::size_t>(row - 1);
  if (!shownKnown_[r] || !screen.ownColours || fg_ < 0 || bg_ < 0) return false;
  const ScreenRow& cells = screen.cellsOf(row);
  ScreenRow& shown = shown_[r];
  constexpr std::uint64_t lookBits = 0x0000FFFFFFFFFFFFu;
  const auto wordOf = [](const Cell& cell) {
    std::uint64_t word = 0;
    std::memcpy(&word, static_cast<const void*>(&cell), sizeof word);
    return word & lookBits;
  };
  const std::uint64_t colours = (static_cast<std::uint64_t>(fg_ & 0xFF) << 32) |
                                (static_cast<std::uint64_t>(bg_ & 0xFF) << 40);
  // Bit i of `differs` (i counted from 0): cell i is not what the terminal shows.
  std::array<std::uint64_t, 2> differs{};
  bool plain = true;
  for (auto i = static_cast<std::size_t>(first - 1); i < static_cast<std::size_t>(last); ++i) {
    const std::uint64_t word = wordOf(cells[i]);
    plain = plain && (word & ~std::uint64_t{0xFFFFFFFF}) == colours &&
            static_cast<std::uint32_t>(word) - 0x20 < 0x5F;
    differs[i / 64] |= static_cast<std::uint64_t>(word != wordOf(shown[i])) << (i % 64);
  }
  if (!plain) return false;
  const auto differsAt = [&](int column) {
    const auto i = static_cast<std::size_t>(column - 1);
    return ((differs[i / 64] >> (i % 64)) & 1) != 0;
  };
  // The first column from `column` on, up to `last` + 1, whose cell differs (`want`) or not.
  const auto nextWhere = [&](int column, bool want) {
    while (column <= last) {
      const auto i = static_cast<std::size_t>(column - 1);
      std::uint64_t bits = differs[i / 64] >> (i % 64);
      if (!want) bits = ~bits;
      const int left = 64 - static_cast<int>(i % 64);
      if (bits != 0) {
        const int step = std::countr_zero(bits);
        if (step < left) return std::min(column + step, last + 1);
      }
      column += left;
    }
    return last + 1;
  };
  const auto put = [&](int column) {
    moveTo(row, column);
    *buffer_.room(1) = static_cast<char>(cells[static_cast<std::size_t>(column - 1)].ch);
    buffer_.added(1);
    if (column >= columns_) {
      column_ = columns_;
      pendingWrap_ = true;
    } else {
      column_ = column + 1;
    }
  };
  // The characters of columns `from` up to `to` (not included), the cursor at `from`.
  const auto putRun = [&](int from, int to) {
    if (to <= from) return;
    char* bytes = buffer_.room(static_cast<std::size_t>(to - from));
    for (int column = from; column < to; ++column)
      *bytes++ = static_cast<char>(cells[static_cast<std::size_t>(column - 1)].ch);
    buffer_.added(static_cast<std::size_t>(to - from));
    column_ = to;
  };
  // As `putStretch`, `writeAgain` and the choice between them in `cellsWritten`.
  constexpr int shortGap = 8;
  const int stretchEnd = std::min(last, columns_ - 1) + 1;  // cells short of the last column
  int column = first;
  while (column <= last) {
    if (differsAt(column)) {
      put(column);
      const int end = std::max(column + 1, std::min(nextWhere(column + 1, false), stretchEnd));
      putRun(column + 1, end);
      column = end;
      continue;
    }
    const int next = nextWhere(column, true);
    if (next > last) break;
    if (next - column > shortGap ||
        moveSize(row, column) + static_cast<std::size_t>(next - column) > moveSize(row, next)) {
      column = next;
      continue;
    }
    put(column);
    int at = column + 1;
    while (at < next && static_cast<std::size_t>(next - at) <=
                            cursorMoveSize(CursorPlace{row, at, false}, row, next))
      ++at;
    putRun(column + 1, at);
    column = next;
  }
  std::memcpy(static_cast<void*>(shown.data() + first - 1), cells.data() + first - 1,
              sizeof(Cell) * static_cast<std::size_t>(last - first + 1));
  return true;
}

void AnsiWriter::cellsWritten(const Screen& screen, int row, int first, int last) {
  if (!visible(row)) return;
  if (asciiInColoursWritten(screen, row, first, last)) {
    sendWhenFull();
    return;
  }
  const ScreenRow& cells = screen.cellsOf(row);
  const ScreenRow& shown = shown_[static_cast<std::size_t>(row - 1)];
  const bool known = shownKnown_[static_cast<std::size_t>(row - 1)];
  const auto showsAlready = [&](int column) {
    const auto index = static_cast<std::size_t>(column - 1);
    return known && lookOf(cells[index]) == shown[index];
  };
  // Cells that the terminal shows already are stepped over: by a cursor move when the next
  // cell to change lies further on, or by writing them again (a few cells) when that is
  // shorter; at the end of the stretch they cost nothing.
  constexpr int shortGap = 8;
  int column = first;
  while (column <= last) {
    if (!showsAlready(column)) {
      column = putStretch(screen, row, column, last);
      continue;
    }
    int next = column;
    while (next <= last && showsAlready(next)) ++next;
    if (next > last) break;
    // Writing the cells again costs the move to the first of them and a byte each (when
    // they need no change of colours); stepping over costs the move past them.
    bool writeThrough = next - column <= shortGap;
    for (int at = column; at < next && writeThrough; ++at) {
      const Cell& cell = cells[static_cast<std::size_t>(at - 1)];
      writeThrough = cell.ch < 0x80 && cell.fg == fg_ && cell.bg == bg_;
    }
    if (!writeThrough ||
        moveSize(row, column) + static_cast<std::size_t>(next - column) > moveSize(row, next)) {
      column = next;
      continue;
    }
    putCell(screen, row, column, lookOf(cells[static_cast<std::size_t>(column - 1)]));
    column = writeAgain(row, column + 1, next, cells);
  }
  sendWhenFull();
}

void AnsiWriter::blankRow(int row) {
  shownKnown_[row - 1] = bg_ >= 0;
  const std::uint8_t fg = static_cast<std::uint8_t>(fg_ < 0 ? 7 : fg_);
  const std::uint8_t bg = static_cast<std::uint8_t>(bg_ < 0 ? 0 : bg_);
  fillRow(shown_[static_cast<std::size_t>(row - 1)], Cell{U' ', fg, bg});
}

void AnsiWriter::scrolled(const Screen& screen) {
  if (!fits()) return;
  // A line feed on the last row of the scrolling region moves rows 1-24 up; the new row is
  // blanked in the colours in use (the terminal's background colour erase).
  moveTo(scrollingRows, row_ == scrollingRows && !pendingWrap_ ? column_ : 1);
  useColours(screen, screen.fg, screen.bg);
  buffer_ += '\n';
  // The rows that moved up are no longer followed (copying them for each line scrolled
  // would cost more than it saves); the new bottom row is known blank.
  std::fill(shownKnown_.begin(), shownKnown_.begin() + scrollingRows - 1, false);
  blankRow(scrollingRows);
  sendWhenFull();
}

void AnsiWriter::cleared(const Screen& screen) {
  if (!fits()) return;
  useColours(screen, screen.fg, screen.bg);
  if (rows_ == scrollingRows) {
    buffer_ += "\x1b[2J";
  } else {
    // Erasing from the top to the cursor at the end of row 24 leaves row 25 alone.
    moveTo(scrollingRows, screenColumns);
    buffer_ += "\x1b[1J";
  }
  for (int row = 1; row <= scrollingRows; ++row) blankRow(row);
}

void AnsiWriter::borderChanged(const Screen&) {}

void AnsiWriter::flush(const Screen& screen) {
  flushWith(screen, {});
}

void AnsiWriter::flushWith(const Screen& screen, std::string_view tail) {
  if (visible(screen.row)) {
    const bool alreadyThere =
        screen.pastEnd && row_ == screen.row && column_ == screenColumns && pendingWrap_;
    if (!alreadyThere) moveTo(screen.row, screen.column);
  }
  if (!tail.empty()) buffer_ += tail;
  send();
}

void AnsiWriter::take() {
  forget();
  if (fits()) {
    buffer_ += scrollingRegion;
  } else {
    showTooSmall();
  }
}

void AnsiWriter::forget() {
  row_ = 0;
  column_ = 0;
  pendingWrap_ = false;
  fg_ = -1;
  bg_ = -1;
  shownKnown_.fill(false);
}

void AnsiWriter::resize(const Screen& screen, int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  if (fits()) {
    redraw(screen);
  } else {
    showTooSmall();
    send();
  }
}

void AnsiWriter::redraw(const Screen& screen) {
  if (!fits()) return;
  if (screen.ownColours) buffer_ += "\x1b[0m";
  buffer_ += scrollingRegion;
  buffer_ += "\x1b[2J";
  forget();
  for (int row = 1; row <= screenRows && visible(row); ++row) {
    cellsWritten(screen, row, 1, screenColumns);
  }
  flush(screen);
}

void AnsiWriter::showTooSmall() {
  buffer_ += "\x1b[0m\x1b[r\x1b[2J\x1b[H";
  buffer_ += windowTooSmallText.substr(
      0, std::min<std::size_t>(windowTooSmallText.size(), static_cast<std::size_t>(columns_)));
  forget();
}

void AnsiWriter::sendWhenFull() {
  if (buffer_.size() >= pendingBound) send();
}

void AnsiWriter::send() {
  buffer_.send();
}

std::string_view AnsiWriter::restoreSequence() {
  // The region's reset homes the cursor: save it around that.
  return "\x1b"
         "7\x1b[r\x1b"
         "8\x1b[0m\x1b[?25h";
}

}  // namespace mibo
