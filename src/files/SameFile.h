#pragma once

#include <string_view>

#include "files/Channels.h"

namespace mibo {

// Whether two typed names denote the same file on this machine, however they are spelled
// (case, drive, "\" or "/", links): the same device and inode when both exist; when neither
// exists yet, the same path with case ignored (creating one makes the other resolve to it). A
// device name (PRN, NUL, CON, ...) or a name that is not valid is never the same file as anything.
bool sameFile(const ChannelTable& table, std::string_view nameA, std::string_view nameB);

}  // namespace mibo
