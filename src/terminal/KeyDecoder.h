#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "console/Keys.h"

namespace mibo {

// Turns the bytes a terminal sends into keypresses, one key per press:
// - a UTF-8 character is one key, its text the character;
// - a control character (Enter "\r", Backspace "\x7f", Tab, Ctrl+letter) is one key whose
//   text is that character;
// - an escape sequence (CSI parameters and final byte, SS3 and one byte, Escape followed by
//   a character, as Alt sends it) is one key with an empty text;
// - Escape alone becomes a key, text "\x1b", once no byte has followed it for
//   `escapeTimeout`; a sequence left unfinished that long becomes a key as it stands;
// - a byte that is not part of valid UTF-8 is a key of its own, its text that byte, so that
//   nothing typed is lost.
// Every key's `sequence` holds the bytes it was made of. The decoder is fed bytes and the
// time they came; it never reads a clock itself.
class KeyDecoder {
 public:
  using Time = std::chrono::steady_clock::time_point;
  static constexpr std::chrono::milliseconds escapeTimeout{50};

  void feed(std::string_view bytes, Time now);
  // The next whole key, or none while the bytes so far may still grow into one.
  std::optional<Key> next(Time now);
  // When the bytes held back become a key by themselves (none when nothing is held back).
  std::optional<Time> deadline() const;
  bool empty() const { return pending_.empty(); }

 private:
  std::string pending_;
  Time lastByte_{};
  std::size_t cut_ = 0;  // the bytes before it came before a pause of the timeout
};

}  // namespace mibo
