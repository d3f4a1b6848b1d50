#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mibo {

// The reply's leading number, rounded half to even, as a 16-bit value: leading blanks
// skipped, an optional sign, digits with at most one point; 0 when no digit comes.
// Throws Failure when the rounded value does not fit -32768..32767.
std::int16_t numericReply(std::string_view reply);

// The reply's first character (a whole UTF-8 character), or empty for an empty reply.
std::string firstLetter(std::string_view reply);

// The number frame as text: " 1 ", "-3 ", " 30 ". Single precision: at most seven
// significant digits, whole values of up to seven digits without a point.
std::string numberFrame(long value);
std::string numberFrame(float value);

}  // namespace mibo
