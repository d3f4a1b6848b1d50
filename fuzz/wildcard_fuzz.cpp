// The wildcard matcher on arbitrary patterns and names, against a plain dynamic-programming
// match where both are ASCII; any name matches itself and "*".

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "files/DirectoryListing.h"

namespace {

bool ascii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// match[i][j]: the first i pattern characters match the first j name characters.
bool plainMatch(std::string_view pattern, std::string_view name) {
  std::vector<std::vector<char>> match(pattern.size() + 1, std::vector<char>(name.size() + 1, 0));
  match[0][0] = 1;
  for (std::size_t i = 1; i <= pattern.size(); ++i) {
    const char p = pattern[i - 1];
    for (std::size_t j = 0; j <= name.size(); ++j) {
      if (p == '*') {
        match[i][j] = match[i - 1][j] || (j > 0 && match[i][j - 1]);
      } else if (j > 0) {
        const bool same = p == '?' || std::tolower(static_cast<unsigned char>(p)) ==
                                          std::tolower(static_cast<unsigned char>(name[j - 1]));
        match[i][j] = same && match[i - 1][j - 1];
      }
    }
  }
  return match[pattern.size()][name.size()] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  if (size > 512) return 0;  // the reference is quadratic
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = text.find('\n');
  const std::string_view pattern = text.substr(0, cut);
  const std::string_view name = cut == std::string_view::npos ? "" : text.substr(cut + 1);
  const bool matched = wildcardMatch(pattern, name);
  if (ascii(pattern) && ascii(name)) {
    fuzz::require(matched == plainMatch(pattern, name), "differs from the plain match");
  }
  fuzz::require(wildcardMatch(name, name), "a name does not match itself");
  fuzz::require(wildcardMatch("*", name), "a name does not match *");
  return 0;
}
