#include "session/HeaderSlices.h"

namespace mibo {

namespace {

// Characters `first` to `last` (1-based, inclusive) of the header text, as far as they exist.
std::string slice(const ShellState& state, std::size_t first, std::size_t last) {
  const std::string& text = state.headerText;
  if (first > text.size()) return {};
  return text.substr(first - 1, last - first + 1);
}

}  // namespace

std::string menuHeader(const ShellState& state) {
  return slice(state, 1, 420);
}
std::string screenHeader(const ShellState& state) {
  return slice(state, 181, state.headerText.size());
}
std::string packageTitleSlice(const ShellState& state) {
  return slice(state, 263, 322);
}

}  // namespace mibo
