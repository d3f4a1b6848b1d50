#pragma once

#include <string_view>

#include "console/Console.h"

namespace mibo {

// Prints, from the cursor, the names of the files that match the pattern (which may carry
// a drive and a directory with "\" or "/"), sorted, in columns that fit 80, then a line of
// the free space: " 123456789 Bytes free". Throws Failure when nothing matches or the
// directory does not exist.
void listFiles(Console& console, std::string_view pattern);

}  // namespace mibo
