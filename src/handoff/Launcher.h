#pragma once

#include <string_view>

#include "handoff/BlockFormat.h"
#include "handoff/HandOffBlock.h"

namespace mibo {

struct ChannelTable;

// Replaces the shell by a package program: every open channel n on descriptor 100 + n at
// its position, the block on descriptor 100. Returns only by throwing: Failure when the
// program cannot be found or started (the shell goes on, channels as they were). A test's
// launcher records the hand-off and throws its own exception to end the run.
class Launcher {
 public:
  virtual ~Launcher() = default;
  [[noreturn]] virtual void launch(std::string_view program, const HandOffBlock& block,
                                   const ConsoleLine& console, ChannelTable& channels) = 0;
};

}  // namespace mibo
