#pragma once

#include <mibo/handoff.h>

namespace mibo {

// The shell's own long-lived descriptors lie above those that a hand-off lays out (the block's
// and the channels' above it), so that laying them out, or closing them after a failed exec,
// never touches one of them.
inline constexpr int firstOwnDescriptor = handoff::channelDescriptor(handoff::highestChannel) + 1;

// `fd` moved to the first free descriptor from `firstOwnDescriptor`, close-on-exec, the
// original closed; where it cannot be moved it stays as it is. -1 stays -1.
int ownDescriptor(int fd);

}  // namespace mibo
