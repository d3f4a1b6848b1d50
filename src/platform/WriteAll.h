#pragma once

#include <string_view>

namespace mibo {

class SystemCalls;

// Writes every byte of `bytes` to `fd`, going on after short writes and interruptions.
// Throws Failure when a write fails. A pipe whose reader has gone fails with EPIPE: the
// SIGPIPE that the write raises is held back and discarded, so it never ends the shell.
void writeAll(SystemCalls& system, int fd, std::string_view bytes);

}  // namespace mibo
