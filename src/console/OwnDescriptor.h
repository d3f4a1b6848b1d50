#pragma once

#include "console/Channels.h"

namespace mibo {

// The shell's own long-lived descriptors lie above those that a hand-off lays out (100 and
// the channels' 101-121), so that laying them out, or closing them after a failed exec,
// never touches one of them.
inline constexpr int firstOwnDescriptor = 100 + highestChannel + 1;

// `fd` moved to the first free descriptor from `firstOwnDescriptor`, close-on-exec, the
// original closed; where it cannot be moved it stays as it is. -1 stays -1.
int ownDescriptor(int fd);

}  // namespace mibo
