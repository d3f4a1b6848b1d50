#include "handoff/ExecLauncher.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Failure.h"
#include "files/Channels.h"
#include "handoff/PackagePrograms.h"
#include "platform/ExecSignals.h"
#include "platform/Retry.h"
#include "platform/SystemCalls.h"
#include "platform/WriteAll.h"

extern char** environ;

namespace mibo {

namespace {

constexpr int firstLaidOut = blockDescriptor;
// How long the block's descriptor may stay silent before it is given up.
constexpr int silenceMs = 1000;
constexpr int lastLaidOut = channelDescriptor(highestChannel);

bool insideLayout(int fd) {
  return fd >= firstLaidOut && fd <= lastLaidOut;
}

// A close-on-exec copy of `fd` above the descriptors that a hand-off lays out, the original
// closed. Keeps the layout from overwriting a descriptor that the shell still needs.
void moveAboveLayout(SystemCalls& system, int& fd) {
  const int moved = system.fcntl(fd, F_DUPFD_CLOEXEC, lastLaidOut + 1);
  if (moved < 0) throw Failure("cannot move descriptor " + std::to_string(fd));
  system.close(fd);
  fd = moved;
}

// An anonymous file holding the block, positioned at its start.
int makeBlockFile(SystemCalls& system, std::string_view text) {
  int fd = system.memfdCreate("mibo-handoff");
  if (fd < 0) {
    const char* folder = std::getenv("TMPDIR");
    fd = system.openUnnamed(folder != nullptr && *folder != '\0' ? folder : "/tmp");
  }
  if (fd < 0) throw Failure("cannot make a file for the hand-off block");
  try {
    if (insideLayout(fd)) moveAboveLayout(system, fd);
    writeAllToFile(system, fd, text);
    if (system.lseek(fd, 0, SEEK_SET) != 0) throw Failure("cannot rewind the hand-off block");
  } catch (...) {
    system.close(fd);
    throw;
  }
  return fd;
}

// Every descriptor above 2 is closed by the exec unless it is laid out afterwards (dup2
// leaves the copy without close-on-exec). Marking, not closing, leaves the shell whole when
// the exec fails.
void markCloseOnExec(SystemCalls& system) {
  if (system.closeRangeAtExec(3) == 0) return;
  std::vector<std::string> names;
  if (system.directoryNames("/proc/self/fd", names) == 0) {
    for (const std::string& name : names) {
      const int fd = std::atoi(name.c_str());
      const int flags = fd > 2 ? system.fcntl(fd, F_GETFD, 0) : -1;
      if (flags >= 0) system.fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
    return;
  }
  const long highest = system.openMax();
  for (int fd = 3; fd < (highest > 0 ? highest : 1024); ++fd) {
    const int flags = system.fcntl(fd, F_GETFD, 0);
    if (flags >= 0) system.fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  }
}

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
  if (!path) throw ProgramNotStarted(missingProgramLine(program));
  const std::string text = encodeBlock(block, console);
  if (text.size() > largestBlock) throw Failure("the hand-off block is too large");

  // The channels' own descriptors stay where the laying out cannot reach them.
  for (Channel& channel : channels.channels) {
    if (channel.mode != ChannelMode::closed && insideLayout(channel.fd)) {
      moveAboveLayout(system_, channel.fd);
    }
  }
  const int blockFile = makeBlockFile(system_, text);

  markCloseOnExec(system_);
  std::vector<int> laidOut;
  auto layOut = [&](int from, int to) {
    if (system_.dup2(from, to) != to) {
      closeLaidOut(system_, laidOut);
      system_.close(blockFile);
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
  system_.close(blockFile);
  if (retakeTerminal_) retakeTerminal_();
  throw ProgramNotStarted(std::string(program) + " could not be started: " + std::strerror(error));
}

Inherited readInheritedBlock(SystemCalls& system) {
  Inherited inherited;
  if (system.fcntl(blockDescriptor, F_GETFD, 0) < 0) return inherited;  // a fresh start

  // Read to the end of the file, or to the end of a complete block (the console line is its
  // last): a pipe whose writer stays, or a socket, may never end. A terminal holds no block,
  // and its keys are the user's; a second of silence gives up.
  std::string text;
  bool readable = system.isTerminal(blockDescriptor) == 0;
  char chunk[8192];
  while (readable && text.size() <= largestBlock) {
    pollfd waiting{blockDescriptor, POLLIN, 0};
    const int ready = retryOnInterrupt([&] { return system.poll(&waiting, 1, silenceMs); });
    if (ready <= 0) {
      readable = false;
      break;
    }
    const ssize_t got = system.read(blockDescriptor, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got < 0) readable = false;
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    if (text.back() == '\n') {
      const std::optional<DecodedBlock> whole = decodeBlock(text);
      if (whole && whole->console) break;
    }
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
