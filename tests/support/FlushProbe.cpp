#include "FlushProbe.h"

#include "console/Screen.h"

namespace mibo::test {

void FlushProbe::flush(const Screen& screen) {
  // The frame address, not a local's: a sanitizer may keep locals off the real stack.
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (reads == 0 || frame < deepest) deepest = frame;
  if (reads == 0 || frame > shallowest) shallowest = frame;
  ++reads;
  if (!keepScreens) return;
  std::string text;
  for (int row = 1; row <= screenRows; ++row) {
    std::string line = rowText(screen, row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (row > 1) text += '\n';
    text += line;
  }
  screens.push_back(std::move(text));
}

}  // namespace mibo::test
