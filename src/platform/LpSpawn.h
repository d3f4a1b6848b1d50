#pragma once

#include <sys/types.h>

namespace mibo {

class SystemCalls;

// A running `lp` and the writing end of the pipe it reads its job from.
struct LpJob {
  int fd = -1;
  pid_t pid = -1;
};

// Starts `lp` (found in the absolute folders of PATH, no shell) reading a new close-on-exec
// pipe, its standard error into `errorFd` (-1: discarded). Throws Failure, with nothing left
// open, when the pipe cannot be made or `lp` cannot be started.
LpJob startLp(SystemCalls& system, int errorFd = -1);

// Waits for the program to end, through interruptions; its wait status, -1 when unknown.
int waitForExit(SystemCalls& system, pid_t pid);

}  // namespace mibo
