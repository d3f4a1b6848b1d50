#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mibo {

// The length of the valid UTF-8 sequence that starts at `pos` (1 to 4), or 0 when the bytes
// there are not one (a stray continuation byte, an overlong form, a surrogate, a cut-off
// sequence, a value past U+10FFFF).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

// One character as the screen shows it, and the bytes of the text it took.
struct ShownCharacter {
  char32_t ch = U' ';
  std::size_t length = 1;
};

// The character that the bytes at `pos` show as: a valid UTF-8 sequence is its character;
// any other byte, an ASCII control character and a C1 control character (byte by byte) show
// as their code page 437 characters. Every shown character takes one screen cell.
ShownCharacter shownCharacterAt(std::string_view text, std::size_t pos);

// True when every byte of `text` belongs to a valid UTF-8 sequence.
bool isUtf8(std::string_view text);

// The character that the byte or sequence at `pos` of a text decoded as a whole shows as:
// in a text that is valid UTF-8 (`asUtf8`) as `shownCharacterAt` tells; in any other text
// every byte is its code page 437 character, so that bytes which happen to form a UTF-8
// sequence in the middle of code page 437 text are not taken for one.
ShownCharacter shownCharacterIn(std::string_view text, std::size_t pos, bool asUtf8);

// A name or other text as the screen shows it, in UTF-8: decoded as a whole, and every
// control character (carriage return, line feed and tab included) its code page 437 glyph,
// so that it takes one cell per character wherever it is printed.
std::string shownText(std::string_view text);

// The number of screen cells that `text` takes when printed without tabs or line ends.
std::size_t shownWidth(std::string_view text);

// The byte position where the last shown character of `text` begins (0 for empty text).
std::size_t lastShownCharacterStart(std::string_view text);

void appendUtf8(std::string& out, char32_t ch);

}  // namespace mibo
