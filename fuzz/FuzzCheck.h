#pragma once

#include <cstdio>
#include <cstdlib>

namespace mibo::fuzz {

// A broken invariant is a finding: said on standard error, then the process aborts so that
// the fuzzer keeps the input.
inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace mibo::fuzz
