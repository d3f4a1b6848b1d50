#pragma once

namespace mibo {

struct ShellState;

// Copies or drops the header part up to the END line and hands off; never returns.
[[noreturn]] void launchAnalysis(ShellState& state);

}  // namespace mibo
