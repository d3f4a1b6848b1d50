#pragma once

#include "kit/Session.h"

namespace mibo::entry {

// The data file the shell left open and empty.
inline constexpr int dataChannel = 21;
// A file read for a transfer.
inline constexpr int sourceChannel = 1;

// Rows typed at the keyboard, each checked and stored as soon as it is accepted.
void typeDialog(kit::Session& session, int dataFd);
// Rows transferred from a delimited file, after a preview.
void transferDialog(kit::Session& session, int dataFd);

}  // namespace mibo::entry
