#pragma once

#include <string_view>

#include "kit/Session.h"

namespace mibo::kit {

// Takes the channels the shell left open (descriptors 101 to 121) into the session's table,
// each for reading or writing as it was opened, at the position where it stands. Channel 3
// open for writing is the output, named by the block's outputName.
void adoptChannels(Session& session);

// Opens the output by a typed name on channel 3, in place of any output open: a file (created
// or emptied), or a device: PRN and LPT1-3 go to the printer through `lp`, NUL discards, CON
// shows on the console. False when it cannot be opened, or when it is the same file as
// `keep` (the data file, say, which it would empty).
bool openOutput(Session& session, std::string_view name, std::string_view keep = {});
// Asks for the output until a name opens; an empty reply asks again.
void askOutput(Session& session, std::string_view prompt, std::string_view keep = {});

// A line of the output (CR LF added); nothing when no output is open. A write the system
// refuses (a full disk) closes the output, no longer to review, and throws FileError naming
// it with the reason.
void outputLine(Session& session, std::string_view text);
// The output closed (a printer job ends); the name stays for the hand-back.
void closeOutput(Session& session);

}  // namespace mibo::kit
