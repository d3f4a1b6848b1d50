#pragma once

#include <string>
#include <vector>

#include "kit/Session.h"

namespace mibo::prepare {

// The new control file the shell left open and empty.
inline constexpr int controlChannel = 2;
// A control file being checked, and the data file it names.
inline constexpr int checkedChannel = 1;
inline constexpr int checkedDataChannel = 4;

// Writes a new control file into the one on channel 2 (`fd`), asking for it statement by
// statement, then shows it. True when it was written.
bool writeDialog(kit::Session& session, int fd);
// Checks control files by name until the user has done.
void checkDialog(kit::Session& session);

// Lines on the screen, a screenful at a time.
void showLines(kit::Session& session, const std::vector<std::string>& lines);

}  // namespace mibo::prepare
