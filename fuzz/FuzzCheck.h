#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace mibo::fuzz {

// A broken invariant is a finding: said on standard error, then the process aborts so that
// the fuzzer keeps the input.
inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Text for a person: not empty, and no control characters (a user's bytes shown as they
// came could move the cursor or end a line on the screen).
inline bool plainWords(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

}  // namespace mibo::fuzz
