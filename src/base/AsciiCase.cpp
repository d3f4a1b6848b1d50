/*
 * Applies the one-character fold byte by byte, so folding keeps a text's length and unequal sizes
 * settle a comparison at once.
 */
#include "base/AsciiCase.h"

namespace mibo {

std::string foldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = foldCase(c);
  return folded;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (foldCase(a[i]) != foldCase(b[i])) return false;
  }
  return true;
}

}  // namespace mibo
