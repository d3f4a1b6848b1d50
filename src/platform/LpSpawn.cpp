/*
 * Starts `lp` on the reading end of a new pipe and gives the caller the writing end, which must be
 * closed before waitForExit or `lp` may wait for more input.
 */
#include "platform/LpSpawn.h"

#include "base/Failure.h"
#include "platform/Descriptor.h"
#include "platform/Retry.h"
#include "platform/SystemCalls.h"

namespace mibo {

LpJob startLp(SystemCalls& system, int errorFd) {
  int fds[2];
  if (system.pipe(fds) != 0) throw Failure("cannot make a pipe for the printer");
  Descriptor reading(system, fds[0]);
  Descriptor writing(system, fds[1]);
  char program[] = "lp";
  char* argv[] = {program, nullptr};
  const pid_t pid = system.spawn("lp", argv, reading.get(), errorFd);
  // With this copy still open, writes after `lp` exits would not fail with EPIPE.
  reading.reset();
  if (pid <= 0) throw Failure("cannot start lp");
  return {writing.release(), pid};
}

int waitForExit(SystemCalls& system, pid_t pid) {
  int status = -1;
  const pid_t waited = retryOnInterrupt([&] { return system.waitpid(pid, &status, 0); });
  return waited == -1 ? -1 : status;
}

}  // namespace mibo
