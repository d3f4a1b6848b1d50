/*
 * Keeps the program's output on one channel, with session.output telling whether it is open, its
 * name and whether it can be reviewed. adoptChannels takes over what was inherited, openOutput and
 * askOutput put a named one in its place, and outputLine writes to it or, at a refused write,
 * closes it and throws. closeOutput clears only the open mark, so the name and the review mark are
 * still there for the hand-back.
 */
#include "kit/Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

#include "base/Failure.h"
#include "files/HostNames.h"
#include "files/SameFile.h"
#include "kit/FileError.h"
#include "kit/Prompts.h"

namespace mibo::kit {

namespace {

// What an inherited descriptor is: a file, a pipe (to the printer), /dev/null or a terminal.
ChannelDevice deviceOf(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return ChannelDevice::file;
  if (S_ISFIFO(status.st_mode)) return ChannelDevice::printer;
  // A terminal is a character device too, so it must be told apart before the S_ISCHR test.
  if (::isatty(fd) != 0) return ChannelDevice::console;
  if (S_ISCHR(status.st_mode)) return ChannelDevice::null;
  return ChannelDevice::file;
}

std::string fileOf(int fd) {
  std::array<char, 4096> target{};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
  return length > 0 ? std::string(target.data(), static_cast<std::size_t>(length)) : "";
}

}  // namespace

void adoptChannels(Session& session) {
  for (int number = 1; number <= highestChannel; ++number) {
    const int fd = package::channelDescriptor(number);
    // Reading the flags fails for a descriptor that is not open; that channel's entry is then left
    // alone.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) continue;
    Channel& channel = session.channels.channels[static_cast<std::size_t>(number)];
    channel = Channel{};
    // Only O_RDONLY counts as reading: a descriptor opened for both ways becomes a writing one.
    channel.mode = (flags & O_ACCMODE) == O_RDONLY ? ChannelMode::reading : ChannelMode::writing;
    channel.device = deviceOf(fd);
    channel.fd = fd;
    channel.hostPath = fileOf(fd);
    // Nothing the program starts (lp) inherits them; the hand-back closes them.
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
  }
  const Channel& output = session.channels.channels[outputChannel];
  if (output.mode == ChannelMode::writing) {
    session.output = Output{true, session.block.outputName, output.device == ChannelDevice::file};
  }
}

bool openOutput(Session& session, std::string_view name, std::string_view keep) {
  if (name.empty()) return false;
  // Compared before closing and opening: opening would empty the kept file, and a name refused
  // here leaves the present output open.
  if (!keep.empty() && sameFile(session.channels, name, keep)) return false;
  closeOutput(session);
  try {
    openForWriting(session.channels, name, outputChannel);
  } catch (const Failure&) {
    // The former output is already closed, so its name must not remain to be handed back.
    session.output = Output{};
    return false;
  }
  session.output = Output{true, std::string(name), deviceName(name) == DeviceName::none};
  return true;
}

void askOutput(Session& session, std::string_view prompt, std::string_view keep) {
  for (;;) {
    const std::string name = ask(session, prompt);
    if (openOutput(session, name, keep)) return;
    if (name.empty()) continue;
    // openOutput gives the same false for both refusals, so the comparison is made again to choose
    // the message.
    if (!keep.empty() && sameFile(session.channels, name, keep)) {
      printLine(session.console, "     " + name + " is the data file: give another name.");
    } else {
      printLine(session.console, "     " + name + " cannot be written: give another name.");
    }
  }
}

void outputLine(Session& session, std::string_view text) {
  if (!session.output.open) return;
  try {
    writeLine(session.channels, outputChannel, text);
  } catch (const Failure& failure) {
    // Nothing more goes to an output that refused a write, and what it holds is cut short:
    // not one to review.
    closeOutput(session);
    session.output.reviewable = false;
    std::string reason = failure.what();
    const std::string_view lead = "write failed: ";
    if (reason.starts_with(lead)) reason.erase(0, lead.size());
    throw FileError(
        session.output.name, 0, 0,
        "The output could not be written: " + reason + ". It stops after what was written before.");
  }
}

void closeOutput(Session& session) {
  closeChannels(session.channels, {outputChannel});
  session.output.open = false;
}

}  // namespace mibo::kit
