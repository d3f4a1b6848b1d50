#pragma once

#include <string_view>

namespace mibo {

struct Console;

// Prints at the cursor; "\r" and "\n" end the row, a tab moves to column 8k+1, any other
// character takes one cell. Text past column 80 wraps (deferred); past row 24 it scrolls.
// Bytes that are not valid UTF-8 show as their code page 437 characters.
void printText(Console& console, std::string_view text);
void printLine(Console& console, std::string_view text);
// Spaces up to `column`; nothing when there already; past it: that column of the next row.
void tabTo(Console& console, int column);
// The number frame: a space or minus sign, the digits, one space.
void printNumber(Console& console, long value);
void printNumber(Console& console, float value);

}  // namespace mibo
