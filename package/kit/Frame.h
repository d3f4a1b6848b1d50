#pragma once

#include <functional>
#include <string_view>

#include "kit/Session.h"

namespace mibo::kit {

// A package program: its name as the menu starts it, and its dialog and report. The frame
// runs everything around them.
struct Program {
  std::string_view name;  // "MISCSTAT.EXE"
  std::function<void(Session&)> run;
};

// Exit statuses, for a run that cannot hand back.
inline constexpr int exitNotStarted = 2;     // no hand-off block, or no terminal
inline constexpr int exitNotHandedBack = 1;  // mibo could not be started, or the terminal went

// The whole run of a package program, for its main():
// - the block read from descriptor 100; started by hand without one, one line on standard
//   error and exitNotStarted; the same when standard input is not a terminal;
// - the channels the shell left taken over, the terminal taken (raw mode), the screen going
//   on from the block's colours and cursor, or from where the terminal's cursor is;
// - `program.run`, then the hand-back to mibo with the output to review (its name in
//   outputName; empty for no output or a device), dataName and controlName as the session
//   holds them;
// - a FileError thrown by it (a Failure too) is reported (reportFileError) before the
//   hand-back; Ctrl+C ends it: the output gets one last line, and nothing is to review.
// Returns only when the program cannot start, the terminal hangs up, or mibo cannot be
// started again.
int runProgram(const Program& program);

// The line on standard error for a program started by hand.
std::string startedByHandText(std::string_view name);

}  // namespace mibo::kit
