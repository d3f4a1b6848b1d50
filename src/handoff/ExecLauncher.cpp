#include "handoff/ExecLauncher.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "files/Channels.h"
#include "handoff/PackagePrograms.h"
#include "platform/SystemCalls.h"
#include "platform/WriteAll.h"

extern char** environ;

namespace mibo {

namespace {

constexpr int firstLaidOut = blockDescriptor;
constexpr int lastLaidOut = channelDescriptor(highestChannel);

bool insideLayout(int fd) {
  return fd >= firstLaidOut && fd <= lastLaidOut;
}

// A close-on-exec copy of `fd` above the descriptors that a hand-off lays out, the original
// closed. Keeps the layout from overwriting a descriptor that the shell still needs.
void moveAboveLayout(int& fd) {
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, lastLaidOut + 1);
  if (moved < 0) throw Failure("cannot move descriptor " + std::to_string(fd));
  ::close(fd);
  fd = moved;
}

// An anonymous file holding the block, positioned at its start.
int makeBlockFile(SystemCalls& system, std::string_view text) {
  int fd = ::memfd_create("mibo-handoff", MFD_CLOEXEC);
  if (fd < 0) {
    const char* folder = std::getenv("TMPDIR");
    fd = ::open(folder != nullptr && *folder != '\0' ? folder : "/tmp",
                O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  }
  if (fd < 0) throw Failure("cannot make a file for the hand-off block");
  try {
    if (insideLayout(fd)) moveAboveLayout(fd);
    writeAll(system, fd, text);
    if (system.lseek(fd, 0, SEEK_SET) != 0) throw Failure("cannot rewind the hand-off block");
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

// Every descriptor above 2 is closed by the exec unless it is laid out afterwards (dup2
// leaves the copy without close-on-exec). Marking, not closing, leaves the shell whole when
// the exec fails.
void markCloseOnExec() {
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
      const int fd = std::atoi(entry->d_name);
      if (fd > 2 && fd != own) ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    ::closedir(folder);
    return;
  }
  const long highest = ::sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (highest > 0 ? highest : 1024); ++fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

// The program starts with no signal blocked and SIGPIPE in its default state, whatever the
// shell does with them; kept here to be put back when the exec fails.
class SignalsForExec {
 public:
  SignalsForExec() {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, &mask_);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(SIGPIPE, &byDefault, &pipe_);
  }
  ~SignalsForExec() {
    ::sigaction(SIGPIPE, &pipe_, nullptr);
    ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  SignalsForExec(const SignalsForExec&) = delete;
  SignalsForExec& operator=(const SignalsForExec&) = delete;

 private:
  sigset_t mask_{};
  struct sigaction pipe_ {};
};

void closeLaidOut(SystemCalls& system, const std::vector<int>& laidOut) {
  for (int fd : laidOut) system.close(fd);
}

}  // namespace

ExecLauncher::ExecLauncher(SystemCalls& system, std::function<void()> releaseTerminal,
                           std::function<void()> retakeTerminal)
    : system_(system),
      releaseTerminal_(std::move(releaseTerminal)),
      retakeTerminal_(std::move(retakeTerminal)) {}

void ExecLauncher::launch(std::string_view program, const HandOffBlock& block,
                          const ConsoleLine& console, ChannelTable& channels) {
  const std::optional<std::string> path = findPackageProgram(program);
  if (!path) throw Failure("no package program " + std::string(program));
  const std::string text = encodeBlock(block, console);
  if (text.size() > largestBlock) throw Failure("the hand-off block is too large");

  // The channels' own descriptors stay where the laying out cannot reach them.
  for (Channel& channel : channels.channels) {
    if (channel.mode != ChannelMode::closed && insideLayout(channel.fd)) {
      moveAboveLayout(channel.fd);
    }
  }
  const int blockFile = makeBlockFile(system_, text);

  markCloseOnExec();
  std::vector<int> laidOut;
  auto layOut = [&](int from, int to) {
    if (system_.dup2(from, to) != to) {
      closeLaidOut(system_, laidOut);
      ::close(blockFile);
      throw Failure("cannot lay out descriptor " + std::to_string(to));
    }
    laidOut.push_back(to);
  };
  layOut(blockFile, blockDescriptor);
  for (int number = 1; number <= highestChannel; ++number) {
    const Channel& channel = channels.channels[static_cast<std::size_t>(number)];
    if (channel.mode != ChannelMode::closed && channel.fd >= 0) {
      layOut(channel.fd, channelDescriptor(number));
    }
  }

  std::string name(program);
  char* argv[] = {name.data(), nullptr};
  int error = 0;
  if (releaseTerminal_) releaseTerminal_();
  {
    SignalsForExec signals;
    system_.execve(path->c_str(), argv, environ);
    error = errno;
  }
  closeLaidOut(system_, laidOut);
  ::close(blockFile);
  if (retakeTerminal_) retakeTerminal_();
  throw Failure("cannot start " + *path + ": " + std::strerror(error));
}

Inherited readInheritedBlock(SystemCalls& system) {
  Inherited inherited;
  if (::fcntl(blockDescriptor, F_GETFD) < 0) return inherited;  // a fresh start

  std::string text;
  bool readable = true;
  char chunk[8192];
  while (text.size() <= largestBlock) {
    const ssize_t got = system.read(blockDescriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) readable = false;
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  system.close(blockDescriptor);

  std::optional<DecodedBlock> decoded;
  if (readable) decoded = decodeBlock(text);
  if (!decoded) {
    inherited.kind = InheritedKind::invalid;
    return inherited;
  }
  inherited.kind = InheritedKind::block;
  inherited.decoded = std::move(*decoded);
  return inherited;
}

}  // namespace mibo
