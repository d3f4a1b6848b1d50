#pragma once

#include <functional>

#include "handoff/Launcher.h"
#include "mibo/handoff.h"

namespace mibo {

class SystemCalls;

// The real hand-off: looks the program up, lays the descriptors out, puts the terminal back
// in its normal mode (`releaseTerminal`) and execs. When the exec fails, the descriptors
// laid out are closed, the terminal is taken again (`retakeTerminal`) and Failure thrown.
class ExecLauncher : public Launcher {
 public:
  ExecLauncher(SystemCalls& system, std::function<void()> releaseTerminal,
               std::function<void()> retakeTerminal);
  [[noreturn]] void launch(std::string_view program, const HandOffBlock& block,
                           const ConsoleLine& console, ChannelTable& channels) override;

 private:
  SystemCalls& system_;
  std::function<void()> releaseTerminal_;
  std::function<void()> retakeTerminal_;
};

using handoff::blockDescriptor;
using handoff::channelDescriptor;

enum class InheritedKind { fresh, block, invalid };
struct Inherited {
  InheritedKind kind = InheritedKind::fresh;
  DecodedBlock decoded;
};

// At start: reads descriptor 100 if open (and closes it).
Inherited readInheritedBlock(SystemCalls& system);

}  // namespace mibo
