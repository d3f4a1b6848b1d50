#pragma once

#include <functional>

#include "kit/Session.h"
#include "mibo/package.h"

namespace mibo::kit {

enum class Ending {
  done,        // the program's part ran to its end, or to an error that was reported
  abandoned,   // Ctrl+C
  noKeyboard,  // the terminal hung up
};

inline constexpr std::string_view abandonedLine = "Analysis abandoned at the user's request.";

// Runs the program's part: a FileError (or a Failure of the console library) that comes out
// of it is reported with reportFileError; at Ctrl+C an output that is open gets
// `abandonedLine` as its last line. Tells how it ended.
Ending runReported(Session& session, const std::function<void(Session&)>& part);

// The block to hand back: the one received with dataName and the rest as the program left
// them; outputName the output to review (none after Ctrl+C, or for a device); the console
// line of the screen.
package::Block handBackBlock(const Session& session, Ending ending);

}  // namespace mibo::kit
