#pragma once

#include <string>
#include <string_view>

#include "console/Console.h"

namespace mibo {

// True when `name` matches `pattern` ("*" any run, "?" any one character), case-blind.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Prints, from the cursor, the names of the files that match the pattern (which may carry
// a drive and a directory with "\" or "/"), sorted, in columns that fit 80, then a line of
// the free space. Throws Failure when nothing matches or the directory does not exist.
void listFiles(Console& console, std::string_view pattern);

}  // namespace mibo
