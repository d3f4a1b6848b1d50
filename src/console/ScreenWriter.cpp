#include "console/ScreenWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/Utf8.h"

namespace mibo {

namespace {

// A character that shows as itself in either decoding of a text.
bool isPrintableAscii(char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

// No byte of `text` has its top bit set; eight bytes at a time.
bool isAscii(std::string_view text) {
  std::uint64_t bits = 0;
  std::size_t pos = 0;
  for (; pos + 8 <= text.size(); pos += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, 8);
    bits |= word;
  }
  for (; pos < text.size(); ++pos) bits |= static_cast<unsigned char>(text[pos]);
  return (bits & 0x8080808080808080u) == 0;
}

// Where the printable ASCII from `pos` on ends, looked for up to `end`: eight bytes at a time
// while all eight are.
std::size_t printableEnd(std::string_view text, std::size_t pos, std::size_t end) {
  constexpr std::uint64_t ones = 0x0101010101010101u;
  constexpr std::uint64_t tops = 0x8080808080808080u;
  for (; pos + 8 <= end; pos += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, sizeof word);
    const std::uint64_t deletes = word ^ (ones * 0x7F);  // a zero byte where DEL was
    // A byte with its top bit set, one below a space, or DEL.
    const std::uint64_t outside =
        (word | ((word - ones * 0x20) & ~word) | ((deletes - ones) & ~deletes)) & tops;
    if (outside != 0) break;
  }
  while (pos < end && isPrintableAscii(text[pos])) ++pos;
  return pos;
}

// The cells for the printable ASCII `text`, one a byte, each the byte with `colours` above it.
void storeCells(Cell* cells, std::string_view text, std::uint64_t colours) {
  std::size_t at = 0;
#if defined(__SSE2__)
  // Sixteen at a time: the bytes widened to words, the colours put in.
  const __m128i zero = _mm_setzero_si128();
  const __m128i above = _mm_set1_epi64x(static_cast<long long>(colours));
  const auto store = [&](void* where, __m128i twoBytes) {
    _mm_storeu_si128(static_cast<__m128i*>(where), _mm_or_si128(twoBytes, above));
  };
  for (; at + 16 <= text.size(); at += 16) {
    const __m128i bytes =
        _mm_loadu_si128(static_cast<const __m128i*>(static_cast<const void*>(text.data() + at)));
    const __m128i halves[2] = {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
    Cell* out = cells + at;
    for (const __m128i half : halves) {
      const __m128i low = _mm_unpacklo_epi16(half, zero);
      const __m128i high = _mm_unpackhi_epi16(half, zero);
      store(out, _mm_unpacklo_epi32(low, zero));
      store(out + 2, _mm_unpackhi_epi32(low, zero));
      store(out + 4, _mm_unpacklo_epi32(high, zero));
      store(out + 6, _mm_unpackhi_epi32(high, zero));
      out += 8;
    }
  }
#endif
  for (; at < text.size(); ++at) {
    const std::uint64_t word = colours | static_cast<unsigned char>(text[at]);
    std::memcpy(static_cast<void*>(cells + at), &word, sizeof word);
  }
}

}  // namespace

void ScreenWriter::put(char32_t ch) {
  Screen& screen = console_.screen;
  if (screen.pastEnd) {
    if (screen.row == screenRows) return;
    lineEnd();
  }
  screen.at(screen.row, screen.column) = Cell{ch, screen.fg, screen.bg};
  const char byte = static_cast<char>(ch);
  const bool ascii = ch >= 0x20 && ch < 0x7F;
  noteCells(screen.row, screen.column, screen.column,
            ascii ? std::string_view(&byte, 1) : std::string_view());
  if (screen.column == screenColumns) {
    screen.pastEnd = true;
  } else {
    ++screen.column;
  }
}

std::size_t ScreenWriter::putPrintable(std::string_view text, std::size_t pos) {
  Screen& screen = console_.screen;
  while (pos < text.size() && isPrintableAscii(text[pos])) {
    if (screen.pastEnd) {
      // Row 25 keeps what fits: the rest of the stretch is dropped.
      if (screen.row == screenRows) return printableEnd(text, pos, text.size());
      lineEnd();
    }
    const int room = screenColumns - screen.column + 1;
    const std::size_t end =
        printableEnd(text, pos, std::min(text.size(), pos + static_cast<std::size_t>(room)));
    // Each cell stored whole: the character with the colours in the word above it.
    const Cell blank{0, screen.fg, screen.bg};
    std::uint64_t colours = 0;
    std::memcpy(&colours, static_cast<const void*>(&blank), sizeof colours);
    storeCells(&screen.at(screen.row, screen.column), text.substr(pos, end - pos), colours);
    const int last = screen.column + static_cast<int>(end - pos) - 1;
    noteCells(screen.row, screen.column, last, text.substr(pos, end - pos));
    // Column 80 written: the cursor stays there, past the end.
    screen.pastEnd = last == screenColumns;
    screen.column = screen.pastEnd ? last : last + 1;
    pos = end;
  }
  return pos;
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
  // Writes at least one blank, so a tab at column 1 goes on to column 9; from column 73 it stops
  // once column 80 is filled.
  do {
    put(U' ');
  } while (!screen.pastEnd && (screen.column - 1) % 8 != 0);
}

void ScreenWriter::text(std::string_view text) {
  // The text is decoded as a whole: valid UTF-8 as UTF-8, any other text byte by byte. Both
  // show a printable ASCII character as itself, so a text of ASCII alone needs no check.
  const bool asUtf8 = isAscii(text) || isUtf8(text);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char byte = text[pos];
    if (isPrintableAscii(byte)) {
      pos = putPrintable(text, pos);
    } else if (byte == '\r') {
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
    if (runAscii_) {
      const std::string_view chars(runChars_.data() + runFirst_ - 1,
                                   static_cast<std::size_t>(runLast_ - runFirst_ + 1));
      console_.display->asciiCellsWritten(console_.screen, runRow_, runFirst_, runLast_, chars);
    } else {
      console_.display->cellsWritten(console_.screen, runRow_, runFirst_, runLast_);
    }
  }
  runRow_ = 0;
}

void ScreenWriter::scroll() {
  finish();
  Screen& screen = console_.screen;
  screen.scrollUp(Cell{U' ', screen.fg, screen.bg});
  if (console_.display != nullptr) console_.display->scrolled(screen);
}

void ScreenWriter::noteCells(int row, int first, int last, std::string_view chars) {
  if (runRow_ == row && first == runLast_ + 1) {
    runLast_ = last;
  } else {
    finish();
    runRow_ = row;
    runFirst_ = first;
    runLast_ = last;
    runAscii_ = true;
  }
  if (chars.empty()) {
    runAscii_ = false;
  } else if (runAscii_) {
    std::memcpy(runChars_.data() + first - 1, chars.data(), chars.size());
  }
}

}  // namespace mibo
