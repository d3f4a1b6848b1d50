#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mibo {

// The characters of a typed design, one factor each: whole UTF-8 characters, in the order
// typed. A byte that continues no character stands alone.
std::vector<std::string> designCharacters(std::string_view designString);

}  // namespace mibo
