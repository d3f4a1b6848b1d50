#pragma once

#include <string>

namespace mibo {

// One keypress. `text` is the character it produces (UTF-8; a control character such as
// Enter "\r" or Backspace "\x7f" stands for itself), empty for a key that produces none
// (arrows, function keys, a lone Escape is "\x1b"). `sequence` is the bytes as received.
struct Key {
  std::string text;
  std::string sequence;
  bool operator==(const Key&) const = default;
};

}  // namespace mibo
