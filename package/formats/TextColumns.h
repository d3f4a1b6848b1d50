#pragma once

#include <string_view>

namespace mibo::formats {

// The columns a text takes on a line: its characters, counted as UTF-8.
int columnsOf(std::string_view text);

}  // namespace mibo::formats
