#include "ReplacedFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace mibo::indvars {

namespace {

// The signals that end a process by their usual action and can be caught.
constexpr std::array<int, 12> endingSignals{SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGALRM,
                                            SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2, SIGXCPU, SIGTRAP};

// The temporary file's name, where a signal handler can reach it: a handler can reach
// nothing but process-wide state, so this is the one such record.
struct PendingTemporary {
  std::array<char, PATH_MAX> path{};
  std::array<struct sigaction, endingSignals.size()> previous{};
  std::array<bool, endingSignals.size()> replaced{};
};

PendingTemporary& pendingTemporary() {
  static PendingTemporary pending;
  return pending;
}

// Only async-signal-safe calls: the temporary file removed, then the signal again with its
// usual action (the handler was installed to reset itself), taken once this returns.
void removeTemporaryOnSignal(int signal) {
  const int savedErrno = errno;
  ::unlink(pendingTemporary().path.data());
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  errno = savedErrno;
}

// While it lives, a signal that would end the process removes the temporary file first, so
// that an interrupted writing leaves nothing beside the target (only SIGKILL, which cannot
// be caught, leaves it). Signals that are ignored or handled by someone else are left so.
class TemporaryRemovedOnSignal {
 public:
  explicit TemporaryRemovedOnSignal(const std::string& temporary) {
    PendingTemporary& pending = pendingTemporary();
    if (temporary.size() >= pending.path.size()) return;
    std::memcpy(pending.path.data(), temporary.c_str(), temporary.size() + 1);
    struct sigaction action {};
    action.sa_handler = removeTemporaryOnSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : endingSignals) sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
      if (::sigaction(endingSignals[i], nullptr, &pending.previous[i]) != 0 ||
          pending.previous[i].sa_handler != SIG_DFL)
        continue;
      pending.replaced[i] = ::sigaction(endingSignals[i], &action, nullptr) == 0;
    }
  }
  ~TemporaryRemovedOnSignal() {
    PendingTemporary& pending = pendingTemporary();
    for (std::size_t i = 0; i < endingSignals.size(); ++i) {
      if (pending.replaced[i]) ::sigaction(endingSignals[i], &pending.previous[i], nullptr);
      pending.replaced[i] = false;
    }
    pending.path[0] = '\0';
  }
  TemporaryRemovedOnSignal(const TemporaryRemovedOnSignal&) = delete;
  TemporaryRemovedOnSignal& operator=(const TemporaryRemovedOnSignal&) = delete;
};

}  // namespace

void writeReplacing(const std::string& target,
                    const std::function<void(formats::ByteSink&)>& write) {
  std::string pattern = target + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    throw formats::WriteError(target + " cannot be written: " + std::strerror(errno));
  }
  const std::string temporary(name.data());
  const TemporaryRemovedOnSignal removedOnSignal(temporary);
  bool closed = false;
  try {
    {
      formats::FdSink sink(fd, target);
      write(sink);
      sink.flush();
    }
    if (fsync(fd) != 0) throw formats::WriteError(target + ": " + std::strerror(errno));
    // mkstemp's file is for its owner alone; a data file is as any new file would be.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    closed = true;
    if (close(fd) != 0) throw formats::WriteError(target + ": " + std::strerror(errno));
  } catch (...) {
    if (!closed) close(fd);
    unlink(temporary.c_str());
    throw;
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    throw formats::WriteError(target + " cannot be written: " + std::strerror(error));
  }
}

bool namesOpenFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  if (fd < 0 || stat(path.c_str(), &named) != 0 || fstat(fd, &open) != 0) return false;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace mibo::indvars
