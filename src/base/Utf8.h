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

// The number of screen cells that `text` takes when printed without tabs or line ends.
std::size_t shownWidth(std::string_view text);

// The byte position where the last shown character of `text` begins (0 for empty text).
std::size_t lastShownCharacterStart(std::string_view text);

void appendUtf8(std::string& out, char32_t ch);

}  // namespace mibo
