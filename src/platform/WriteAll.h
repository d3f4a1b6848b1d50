#pragma once

#include <string_view>

namespace mibo {

class SystemCalls;

// Writes every byte of `bytes` to `fd`, going on after short writes and interruptions.
// Throws Failure when a write fails. A pipe whose reader has gone fails with EPIPE: the
// SIGPIPE that the write raises is held back and discarded, so it never ends the shell.
void writeAll(SystemCalls& system, int fd, std::string_view bytes);
// The same for a descriptor that cannot raise SIGPIPE (a file, a device that is no pipe or
// socket, a terminal): no signal mask is touched, so each write is one system call. Short
// writes and interruptions are gone on from as above.
void writeAllToFile(SystemCalls& system, int fd, std::string_view bytes);

}  // namespace mibo
