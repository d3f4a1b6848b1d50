#pragma once

#include <string>
#include <string_view>

namespace mibo {

// The one case fold of typed names: ASCII letters only, to upper case; every other byte, a
// UTF-8 sequence's included, stays as it is.
constexpr char foldCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string foldCase(std::string_view text);
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace mibo
