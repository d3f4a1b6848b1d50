/*
 * Validates, decodes and encodes UTF-8, and settles which character each part of a text shows as.
 * utf8SequenceLength is the judge of validity; shownCharacterAt builds on it and falls back to a
 * single code page 437 byte. The loops over a text advance by the length they are given, which is
 * at least one byte in each of them, so they come to an end on malformed input too.
 */
#include "base/Utf8.h"

#include "base/Cp437.h"

namespace mibo {

namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Joins the payload bits and checks nothing: the caller must know that `length` bytes are there
// and that their lead and continuation marks are right. E2 82 AC gives 0x2000 + 0x80 + 0x2C, which
// is U+20AC.
char32_t decodeSequence(std::string_view text, std::size_t pos, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      return (static_cast<char32_t>(byte(0) & 0x1Fu) << 6) | static_cast<char32_t>(byte(1) & 0x3Fu);
    case 3:
      return (static_cast<char32_t>(byte(0) & 0x0Fu) << 12) |
             (static_cast<char32_t>(byte(1) & 0x3Fu) << 6) | static_cast<char32_t>(byte(2) & 0x3Fu);
    default:
      return (static_cast<char32_t>(byte(0) & 0x07u) << 18) |
             (static_cast<char32_t>(byte(1) & 0x3Fu) << 12) |
             (static_cast<char32_t>(byte(2) & 0x3Fu) << 6) | static_cast<char32_t>(byte(3) & 0x3Fu);
  }
}

}  // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms of ASCII, and F5 and above would pass U+10FFFF, so
  // these leads end in 0 along with stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[pos + i]))) return 0;
  }
  const char32_t ch = decodeSequence(text, pos, length);
  // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, an overlong form, and ED A0
  // 80 to the surrogate U+D800.
  if (length == 3 && (ch < 0x800 || (ch >= 0xD800 && ch <= 0xDFFF))) return 0;
  if (length == 4 && (ch < 0x10000 || ch > 0x10FFFF)) return 0;
  return length;
}

ShownCharacter shownCharacterAt(std::string_view text, std::size_t pos) {
  const std::size_t length = utf8SequenceLength(text, pos);
  // `pos` must lie inside the text, since its byte is read even when the length is 0. An invalid
  // byte takes one step, so that decoding resumes at the very next byte.
  if (length <= 1) return {cp437Character(static_cast<unsigned char>(text[pos])), 1};
  const char32_t ch = decodeSequence(text, pos, length);
  // A C1 control character would be acted on by a terminal, not shown: its bytes show.
  if (ch < 0xA0) return {cp437Character(static_cast<unsigned char>(text[pos])), 1};
  return {ch, length};
}

bool isUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = utf8SequenceLength(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

ShownCharacter shownCharacterIn(std::string_view text, std::size_t pos, bool asUtf8) {
  if (asUtf8) return shownCharacterAt(text, pos);
  return {cp437Character(static_cast<unsigned char>(text[pos])), 1};
}

std::string shownText(std::string_view text) {
  // One bad byte decides for the whole text: in C3 A9 FF the FF makes C3 and A9 show as two
  // separate glyphs instead of one letter.
  const bool asUtf8 = isUtf8(text);
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const ShownCharacter character = shownCharacterIn(text, pos, asUtf8);
    appendUtf8(shown, character.ch);
    pos += character.length;
  }
  return shown;
}

// Counts steps of shownCharacterAt, so validity is judged sequence by sequence and not for the
// text as a whole.
std::size_t shownWidth(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += shownCharacterAt(text, pos).length) {
    ++width;
  }
  return width;
}

// Walks from the front, because where a character starts depends on how the bytes before it were
// taken.
std::size_t lastShownCharacterStart(std::string_view text) {
  std::size_t last = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += shownCharacterAt(text, pos).length) {
    last = pos;
  }
  return last;
}

// Picks the shortest form for the value: U+00E9 falls in the two-byte range and becomes C3 A9.
void appendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace mibo
