#pragma once

#include <string_view>

namespace mibo {

struct Console;

// Prints at the cursor; "\r" ends the row, a tab moves to column 8k+1, any other character
// (a line feed too) takes one cell. Text past column 80 wraps (deferred); past row 24 it
// scrolls. A text that is valid UTF-8 shows as UTF-8; any other text shows every byte as
// its code page 437 character.
void printText(Console& console, std::string_view text);
void printLine(Console& console, std::string_view text);
// Spaces up to `column`; nothing when there already; past it: that column of the next row.
void tabTo(Console& console, int column);
// The number frame: a space or minus sign, the digits, one space.
void printNumber(Console& console, long value);
void printNumber(Console& console, float value);

}  // namespace mibo
