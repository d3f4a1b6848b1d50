#pragma once

#include <string>
#include <string_view>

namespace mibo {

struct Console;

// Prints the prompt, then reads a typed line with echo (at most 255 characters; Backspace
// edits; Enter ends and is echoed as a line end). Throws EndOfInput when the keyboard goes.
std::string readReply(Console& console, std::string_view prompt = {});

}  // namespace mibo
