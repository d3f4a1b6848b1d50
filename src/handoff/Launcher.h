#pragma once

#include <string>
#include <string_view>

#include "base/Failure.h"
#include "handoff/BlockFormat.h"
#include "handoff/HandOffBlock.h"

namespace mibo {

struct ChannelTable;

// The program could not be started at all; `told` is the one line that says which and why.
struct ProgramNotStarted : Failure {
  explicit ProgramNotStarted(std::string line) : Failure(line), told(std::move(line)) {}
  std::string told;
};

// Replaces the shell by a package program: every open channel n on descriptor 100 + n at
// its position, the block on descriptor 100. Returns only by throwing: ProgramNotStarted when
// the program cannot be found or started, Failure when the hand-off cannot be laid out (the shell
// goes on, channels as they were). A test's launcher records the hand-off and throws its own
// exception to end the run.
class Launcher {
 public:
  virtual ~Launcher() = default;
  [[noreturn]] virtual void launch(std::string_view program, const HandOffBlock& block,
                                   const ConsoleLine& console, ChannelTable& channels) = 0;
};

}  // namespace mibo
