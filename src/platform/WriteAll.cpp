#include "platform/WriteAll.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>

#include <cstring>
#include <ctime>
#include <string>

#include "base/Failure.h"
#include "platform/Retry.h"
#include "platform/SystemCalls.h"

namespace mibo {

namespace {

// Blocks SIGPIPE for its lifetime; a SIGPIPE raised meanwhile is taken off the pending set
// before the old mask comes back, unless one was already pending before.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipeOnly_);
    sigaddset(&pipeOnly_, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeOnly_, &previous_);
  }
  ~SigpipeHeld() {
    if (raised_ && !alreadyPending_) {
      const timespec noWait{0, 0};
      while (sigtimedwait(&pipeOnly_, nullptr, &noWait) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;
  void raised() { raised_ = true; }

 private:
  sigset_t pipeOnly_;
  sigset_t previous_;
  bool alreadyPending_ = false;
  bool raised_ = false;
};

// Every byte written, after short writes and interruptions; false when a write failed (errno
// tells why).
bool writeEach(SystemCalls& system, int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written =
        retryOnInterrupt([&] { return system.write(fd, bytes.data(), bytes.size()); });
    if (written < 0) return false;
    if (written == 0) throw Failure("write wrote nothing");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

void writeAll(SystemCalls& system, int fd, std::string_view bytes) {
  if (bytes.empty()) return;
  SigpipeHeld held;
  if (!writeEach(system, fd, bytes)) {
    const int error = errno;
    if (error == EPIPE) held.raised();
    throw Failure(std::string("write failed: ") + std::strerror(error));
  }
}

void writeAllToFile(SystemCalls& system, int fd, std::string_view bytes) {
  if (!writeEach(system, fd, bytes)) {
    throw Failure(std::string("write failed: ") + std::strerror(errno));
  }
}

}  // namespace mibo
