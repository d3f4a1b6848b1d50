#pragma once

#include <string_view>

#include "mibo/handoff.h"
#include "review/ReviewOutputFile.h"
#include "review/ReviewPlot.h"
#include "session/ShellState.h"

namespace mibo {

// The control channel holds the output under review, and the control file for the plotting
// hand-off.
inline constexpr int reviewChannel = handoff::controlChannel;

// The steps of output review. Review runs before the shell has a failure path of its own,
// so each step reports its own failures and tells whether review may go on.

// Reads a yes/no reply behind the prompt: only its first character counts, an empty reply
// takes `defaultLetter`, and only "Y" or "y" is a yes.
bool askYes(Console& console, std::string_view prompt, std::string_view defaultLetter);

// The message below what the screen shows (and `detail` on the next line, indented, when
// there is one), then an empty line, "Press any key to continue" and a key; the review
// channel is closed.
void reportReviewFailure(ShellState& state, std::string_view message, std::string_view detail = {});

}  // namespace mibo
