// mibo/package.h: what a package program of Mibo needs to take a hand-off and to hand back.
//
// Header-only, C++17, Linux. A package program is started by `mibo` with
//   - descriptor 100 open for reading, holding the hand-off block (readBlock),
//   - channel n open on descriptor 100 + n, at the position where the shell left it
//     (channelFd, channelOpen, openChannels, readChannel, writeChannel, closeChannel),
// and ends by starting `mibo` again with its own block on descriptor 100 (handBack).
// docs/handoff.md describes the protocol byte by byte.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mibo/handoff.h"

extern char** environ;

namespace mibo::package {

using handoff::blockDescriptor;
using handoff::channelDescriptor;
using handoff::highestChannel;
using handoff::largestBlock;
// `dataName` holding this after an analysis: the shell offers to plot the means.
using handoff::plotMarker;

// What the screen shows: IBM text colours (0-15) and the cursor (row 1-25, column 1-80).
struct Console {
  int foreground = 7, background = 0, border = 0, row = 1, column = 1;
};

// The five texts shared with the shell, and the optional console line.
struct Block {
  std::string controlName;
  std::string dataName;
  std::string outputName;
  std::string reservedSlot;
  std::string packageTitle;
  std::optional<Console> console;
};

namespace detail {

struct Slot {
  std::string_view name;
  std::string Block::*value;
};

inline constexpr std::array<Slot, 5> slots{{
    {handoff::slotNames[0], &Block::controlName},
    {handoff::slotNames[1], &Block::dataName},
    {handoff::slotNames[2], &Block::outputName},
    {handoff::slotNames[3], &Block::reservedSlot},
    {handoff::slotNames[4], &Block::packageTitle},
}};

using handoff::firstLine;

inline std::optional<std::size_t> number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::size_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc{}) return std::nullopt;
  return value;
}

inline std::optional<Console> console(std::string_view rest) {
  std::array<int, 5> values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t space = rest.find(' ');
    const bool last = i + 1 == values.size();
    if (last != (space == std::string_view::npos)) return std::nullopt;
    const auto value = number(rest.substr(0, space));
    const handoff::ConsoleRange range = handoff::consoleRanges[i];
    if (!value || *value < static_cast<std::size_t>(range.lowest) ||
        *value > static_cast<std::size_t>(range.highest)) {
      return std::nullopt;
    }
    values[i] = static_cast<int>(*value);
    if (!last) rest.remove_prefix(space + 1);
  }
  return Console{values[0], values[1], values[2], values[3], values[4]};
}

inline bool isOpen(int fd) {
  return ::fcntl(fd, F_GETFD) >= 0;
}

inline bool isExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

inline bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

// Marks every descriptor above 2 close-on-exec.
inline void closeOthersAtExec() {
#ifdef CLOSE_RANGE_CLOEXEC
  if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
  if (DIR* folder = ::opendir("/proc/self/fd")) {
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
      const int fd = std::atoi(entry->d_name);
      if (fd > 2 && fd != own) ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    }
    ::closedir(folder);
  }
}

}  // namespace detail

// The block as it travels: "MIBO HANDOFF 1" LF; for each slot "NAME LENGTH" LF, the value's
// bytes, LF; then, when there is one, "console FG BG BORDER ROW COLUMN" LF.
inline std::string encodeBlock(const Block& block) {
  std::string text(detail::firstLine);
  text += '\n';
  for (const detail::Slot& slot : detail::slots) {
    const std::string& value = block.*slot.value;
    text += std::string(slot.name) + ' ' + std::to_string(value.size()) + '\n';
    text += value;
    text += '\n';
  }
  if (block.console) {
    const Console& c = *block.console;
    text += std::string(handoff::consoleWord) + ' ' + std::to_string(c.foreground) + ' ' +
            std::to_string(c.background) + ' ' + std::to_string(c.border) + ' ' +
            std::to_string(c.row) + ' ' + std::to_string(c.column) + '\n';
  }
  return text;
}

// Empty optional when the text is not a valid block: a wrong first line, a slot missing,
// given twice or cut short, a bad console line, more than 64 KiB. Unknown lines are skipped.
inline std::optional<Block> decodeBlock(std::string_view text) {
  if (text.size() > largestBlock) return std::nullopt;
  std::size_t at = 0;
  auto line = [&]() -> std::optional<std::string_view> {
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view result = text.substr(at, end - at);
    at = end + 1;
    if (!result.empty() && result.back() == '\r') result.remove_suffix(1);
    return result;
  };
  if (line() != detail::firstLine) return std::nullopt;
  Block block;
  std::array<bool, 5> seen{};
  while (at < text.size()) {
    const auto current = line();
    if (!current) return std::nullopt;
    const std::size_t space = current->find(' ');
    const std::string_view word = current->substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : current->substr(space + 1);
    if (word == handoff::consoleWord) {
      if (block.console) return std::nullopt;
      block.console = detail::console(rest);
      if (!block.console) return std::nullopt;
      continue;
    }
    for (std::size_t i = 0; i < detail::slots.size(); ++i) {
      if (detail::slots[i].name != word) continue;
      const auto length = detail::number(rest);
      if (!length || seen[i] || text.size() - at < *length) return std::nullopt;
      std::size_t next = at + *length;
      if (next < text.size() && text[next] == '\r') ++next;
      if (next >= text.size() || text[next] != '\n') return std::nullopt;
      block.*detail::slots[i].value = std::string(text.substr(at, *length));
      at = next + 1;
      seen[i] = true;
      break;
    }
  }
  for (bool found : seen) {
    if (!found) return std::nullopt;
  }
  return block;
}

enum class BlockState { absent, received, invalid };

struct Received {
  BlockState state = BlockState::absent;
  Block block;  // all empty unless received
};

// Reads descriptor 100 to its end and closes it. Absent when it is not open.
inline Received readBlock() {
  Received received;
  if (!detail::isOpen(blockDescriptor)) return received;
  std::string text;
  char chunk[8192];
  bool failed = false;
  while (text.size() <= largestBlock) {
    const ssize_t got = ::read(blockDescriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(blockDescriptor);
  std::optional<Block> block;
  if (!failed) block = decodeBlock(text);
  received.state = block ? BlockState::received : BlockState::invalid;
  if (block) received.block = std::move(*block);
  return received;
}

// Channel n's descriptor when the shell left it open, -1 otherwise.
inline int channelFd(int channel) {
  if (channel < 1 || channel > highestChannel) return -1;
  const int fd = channelDescriptor(channel);
  return detail::isOpen(fd) ? fd : -1;
}

inline bool channelOpen(int channel) {
  return channelFd(channel) >= 0;
}

// The rest of a channel open for reading, from where it stands to its end; empty when the
// channel is not open.
inline std::string readChannel(int channel) {
  std::string text;
  const int fd = channelFd(channel);
  if (fd < 0) return text;
  char chunk[8192];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

// Appends `text` to a channel open for writing (lines end in CR LF in the package's files).
// False when the channel is not open or the write fails.
inline bool writeChannel(int channel, std::string_view text) {
  const int fd = channelFd(channel);
  return fd >= 0 && detail::writeAll(fd, text);
}

inline void closeChannel(int channel) {
  if (channelOpen(channel)) ::close(channelDescriptor(channel));
}

struct OpenChannel {
  int channel = 0;
  int fd = -1;
  std::string file;       // what the descriptor names on this machine
  long long offset = -1;  // its position; -1 for a pipe or a device without one
};

// Every channel the shell left open, by number.
inline std::vector<OpenChannel> openChannels() {
  std::vector<OpenChannel> found;
  for (int channel = 1; channel <= highestChannel; ++channel) {
    const int fd = channelFd(channel);
    if (fd < 0) continue;
    OpenChannel entry;
    entry.channel = channel;
    entry.fd = fd;
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    if (length > 0) entry.file.assign(target.data(), static_cast<std::size_t>(length));
    entry.offset = static_cast<long long>(::lseek(fd, 0, SEEK_CUR));
    found.push_back(entry);
  }
  return found;
}

// A program of the package, or `mibo`: first beside the running program, then in the
// `bin` folder of an installation (../../bin from PREFIX/libexec/mibo), then on PATH.
inline std::optional<std::string> findProgram(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> folders;
  std::array<char, 4096> self{};
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (length > 0) {
    std::string path(self.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
      const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
      folders.push_back(folder);
      // Installed, the package's programs lie in PREFIX/libexec/mibo and mibo in PREFIX/bin.
      folders.push_back(folder + '/' + std::string(handoff::shellFolderFromPackage));
    }
  }
  if (const char* path = std::getenv("PATH")) {
    const std::string_view text(path);
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find(':', start);
      if (end == std::string_view::npos) end = text.size();
      // Only absolute entries: an empty or relative one would name the working folder,
      // which holds the user's files, not the package.
      if (end > start && text[start] == '/') folders.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  for (std::string folder : folders) {
    if (folder.back() != '/') folder += '/';
    const std::string candidate = folder + std::string(name);
    if (detail::isExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

// Starts `mibo` with `block` on descriptor 100 (whatever it held is replaced); every other
// descriptor above 2, the channels included, is closed by the exec. Returns only when mibo
// cannot be started, with the reason; the channels are then still open.
inline std::string handBack(const Block& block) {
  const std::optional<std::string> shell = findProgram(handoff::shellProgram);
  if (!shell) return "mibo was not found beside this program, in its installation or on PATH";
  const std::string text = encodeBlock(block);
  if (text.size() > largestBlock) return "the block is larger than 64 KiB";

  int file = ::memfd_create("mibo-handoff", MFD_CLOEXEC);
  if (file < 0) return std::string("cannot make the block's file: ") + std::strerror(errno);
  if (!detail::writeAll(file, text) || ::lseek(file, 0, SEEK_SET) != 0) {
    ::close(file);
    return std::string("cannot write the block: ") + std::strerror(errno);
  }
  std::cout.flush();
  std::fflush(nullptr);

  detail::closeOthersAtExec();
  if (::dup2(file, blockDescriptor) != blockDescriptor) {
    const std::string reason =
        std::string("cannot lay out descriptor 100: ") + std::strerror(errno);
    ::close(file);
    return reason;
  }
  // The file may have landed on descriptor 100 itself: dup2 then changes nothing and the
  // descriptor would stay close-on-exec.
  if (file == blockDescriptor && ::fcntl(file, F_SETFD, 0) != 0) {
    const std::string reason =
        std::string("cannot lay out descriptor 100: ") + std::strerror(errno);
    ::close(file);
    return reason;
  }
  std::string name("mibo");
  char* argv[] = {name.data(), nullptr};
  ::execve(shell->c_str(), argv, environ);
  const std::string reason = "cannot start " + *shell + ": " + std::strerror(errno);
  ::close(blockDescriptor);
  if (file != blockDescriptor) ::close(file);
  return reason;
}

}  // namespace mibo::package
