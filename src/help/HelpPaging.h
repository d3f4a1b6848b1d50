#pragma once

#include <string_view>

#include "session/ShellState.h"

namespace mibo {

// What a line of a help file is. Only its first six characters decide.
enum class HelpLineKind {
  text,              // shown as stored
  pageMark,          // a key, then the text goes on below the erased prompt
  clearingPageMark,  // a key, then the text goes on at row 1 of a cleared screen
};

HelpLineKind helpLineKind(std::string_view line);

// Pages the help file open on the help channel until its end or a "^" at a page prompt,
// and closes the channel. A line that cannot be read is reported under the file's name
// and ends in the recovery.
Outcome pageHelpFile(ShellState& state, std::string_view fileName);

}  // namespace mibo
