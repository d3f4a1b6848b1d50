#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/Display.h"

namespace mibo::test {

// A display that mirrors nothing but looks at every key read: it keeps the screen's text as
// it stood before each read (rows 1-25 trimmed at the right, joined by "\n") and how deep the
// stack was at that moment, so a test can see what was shown at each wait and that a long
// run does not grow the stack.
class FlushProbe : public Display {
 public:
  std::vector<std::string> screens;  // one per key read, when `keepScreens`
  bool keepScreens = true;
  std::size_t reads = 0;
  std::uintptr_t deepest = 0;  // the lowest frame address seen (the stack grows down)
  std::uintptr_t shallowest = 0;

  void cellsWritten(const Screen&, int, int, int) override {}
  void scrolled(const Screen&) override {}
  void cleared(const Screen&) override {}
  void borderChanged(const Screen&) override {}
  void flush(const Screen& screen) override;

  std::uintptr_t stackSpread() const { return shallowest - deepest; }
};

}  // namespace mibo::test
