#include "files/Channels.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "base/Failure.h"
#include "files/HostNames.h"
#include "platform/LpSpawn.h"
#include "platform/Retry.h"
#include "platform/SystemCalls.h"
#include "platform/WriteAll.h"

namespace mibo {

namespace {

constexpr std::size_t readChunk = std::size_t{64} * 1024;
// A channel that gathers its writes sends them once this much waits.
constexpr std::size_t gatherLimit = std::size_t{64} * 1024;
constexpr std::string_view fileLineEnd = "\r\n";
constexpr std::string_view consoleLineEnd = "\r";  // the console ends a row at "\r"

bool validNumber(int channel) {
  return channel >= 1 && channel <= highestChannel;
}

Channel& channelFor(ChannelTable& table, int channel) {
  if (!validNumber(channel)) throw Failure("no such channel");
  return table.channels[static_cast<std::size_t>(channel)];
}

Channel& freeChannel(ChannelTable& table, int channel) {
  Channel& entry = channelFor(table, channel);
  if (entry.mode != ChannelMode::closed) throw Failure("channel already open");
  return entry;
}

Channel& writingChannel(ChannelTable& table, int channel) {
  Channel& entry = channelFor(table, channel);
  if (entry.mode != ChannelMode::writing) throw Failure("channel not open for writing");
  return entry;
}

// Closes the descriptor, retrying nothing: after close the descriptor is gone either way.
void closeDescriptor(SystemCalls& system, int fd) {
  if (fd >= 0) system.close(fd);
}

void waitFor(SystemCalls& system, pid_t pid) {
  if (pid > 0) waitForExit(system, pid);
}

std::string resolvedPath(ChannelTable& table, std::string_view name) {
  std::optional<std::string> resolved = resolvedHostPath(name, *table.system);
  if (!resolved) throw Failure("invalid file name, or one that matches several entries");
  return *resolved;
}

int openDescriptor(ChannelTable& table, const std::string& path, int flags) {
  const int fd =
      retryOnInterrupt([&] { return table.system->open(path.c_str(), flags | O_CLOEXEC, 0666); });
  if (fd < 0) {
    const int error = errno;
    throw Failure("cannot open " + path + ": " + std::strerror(error));
  }
  return fd;
}

// Takes the descriptor out of the mode that opens without waiting.
int waitingAgain(SystemCalls& system, int fd) {
  return system.fcntl(fd, F_SETFL, system.fcntl(fd, F_GETFL, 0) & ~O_NONBLOCK);
}

// What an opened output is written as. A FIFO is refused: a reader that stops would hold the
// shell up for ever. A terminal, whatever its name, is written through the console as CON is,
// so that no byte of the text reaches it raw.
ChannelDevice writtenDevice(ChannelTable& table, int fd, const std::string& path) {
  struct stat info;
  const bool usable = table.system->fstat(fd, &info) == 0 && !S_ISFIFO(info.st_mode) &&
                      waitingAgain(*table.system, fd) == 0;
  if (!usable) {
    closeDescriptor(*table.system, fd);
    throw Failure("not a file to write: " + path);
  }
  return table.system->isTerminal(fd) == 1 ? ChannelDevice::console : ChannelDevice::file;
}

// Reads one more chunk into the channel's buffer, first dropping what was consumed.
// False at the end of the file.
bool fill(ChannelTable& table, Channel& entry) {
  if (entry.endOfFile) return false;
  if (entry.bufferStart > 0) {
    entry.buffer.erase(0, entry.bufferStart);
    entry.bufferStart = 0;
  }
  std::size_t size = entry.buffer.size();
  entry.buffer.resize(size + readChunk);
  const ssize_t got = retryOnInterrupt(
      [&] { return table.system->read(entry.fd, entry.buffer.data() + size, readChunk); });
  entry.buffer.resize(size + (got > 0 ? static_cast<std::size_t>(got) : 0));
  if (got < 0) throw Failure("read failed");
  if (got == 0) entry.endOfFile = true;
  return got > 0;
}

std::size_t unread(const Channel& entry) {
  return entry.buffer.size() - entry.bufferStart;
}

// The column after `text` has been written from `column`: a line end goes back to 1, a tab
// to the next column 8k+1; a UTF-8 character counts once.
int columnAfter(int column, std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\n' || c == '\r') {
      column = 1;
    } else if (c == '\t') {
      column = ((column - 1) / 8 + 1) * 8 + 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++column;
    }
  }
  return column;
}

// Writes bytes to the descriptor. Only the printer's pipe can raise SIGPIPE, so only its
// writes hold that signal back; a file, a device or the terminal never raise it.
void send(ChannelTable& table, const Channel& entry, std::string_view bytes) {
  if (entry.device == ChannelDevice::printer) {
    writeAll(*table.system, entry.fd, bytes);
  } else {
    writeAllToFile(*table.system, entry.fd, bytes);
  }
}

// Sends what the channel gathered; after a failure it is gone, as a failed write's bytes are.
void sendGathered(ChannelTable& table, Channel& entry) {
  if (entry.mode != ChannelMode::writing || entry.buffer.empty()) return;
  std::string bytes;
  bytes.swap(entry.buffer);
  send(table, entry, bytes);
}

// Sends bytes to the channel's file or device as they are, or gathers them; the column is
// the caller's.
void emit(ChannelTable& table, Channel& entry, std::string_view bytes) {
  if (bytes.empty()) return;
  if (entry.device == ChannelDevice::console && table.consoleWriter) {
    table.consoleWriter(bytes);
    return;
  }
  if (entry.gathering) {
    entry.buffer += bytes;
    if (entry.buffer.size() >= gatherLimit) sendGathered(table, entry);
    return;
  }
  send(table, entry, bytes);
}

std::string_view lineEndOf(const ChannelTable& table, const Channel& entry) {
  return entry.device == ChannelDevice::console && table.consoleWriter ? consoleLineEnd
                                                                       : fileLineEnd;
}

void resetChannel(Channel& entry) {
  entry = Channel{};
}

}  // namespace

void openForReading(ChannelTable& table, std::string_view name, int channel) {
  Channel& entry = freeChannel(table, channel);
  DeviceName device = deviceName(name);
  if (device != DeviceName::none && device != DeviceName::null) {
    throw Failure("device cannot be read");
  }
  std::string path = device == DeviceName::null ? "/dev/null" : resolvedPath(table, name);
  // Opened without waiting, so that a FIFO cannot hold the shell up; only a file is read (a
  // FIFO, a terminal or a device such as /dev/zero could keep a line from ever ending).
  int fd = openDescriptor(table, path, O_RDONLY | O_NONBLOCK);
  struct stat info;
  const bool readable = table.system->fstat(fd, &info) == 0 &&
                        (S_ISREG(info.st_mode) || device == DeviceName::null) &&
                        waitingAgain(*table.system, fd) == 0;
  if (!readable) {
    closeDescriptor(*table.system, fd);
    throw Failure("not a file: " + path);
  }
  resetChannel(entry);
  entry.mode = ChannelMode::reading;
  entry.device = device == DeviceName::null ? ChannelDevice::null : ChannelDevice::file;
  entry.fd = fd;
  entry.hostPath = path;
}

void openForWriting(ChannelTable& table, std::string_view name, int channel) {
  Channel& entry = freeChannel(table, channel);
  Channel opened;
  opened.mode = ChannelMode::writing;
  switch (deviceName(name)) {
    case DeviceName::printer: {
      const LpJob job = startLp(*table.system);
      opened.device = ChannelDevice::printer;
      opened.fd = job.fd;
      opened.printerPid = job.pid;
      opened.hostPath = "lp";
      break;
    }
    case DeviceName::null:
      opened.device = ChannelDevice::null;
      opened.fd = openDescriptor(table, "/dev/null", O_WRONLY);
      opened.hostPath = "/dev/null";
      break;
    case DeviceName::console: {
      // Writes go through the console; the descriptor is what a package program receives.
      int fd = table.system->duplicate(STDOUT_FILENO);
      if (fd < 0) throw Failure("cannot reach the console");
      opened.device = ChannelDevice::console;
      opened.fd = fd;
      opened.hostPath = "/dev/stdout";
      break;
    }
    case DeviceName::none: {
      std::string path = resolvedPath(table, name);
      // Without waiting: a FIFO that nothing reads fails here instead of holding the shell up.
      opened.fd = openDescriptor(table, path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK);
      opened.device = writtenDevice(table, opened.fd, path);
      opened.hostPath = path;
      break;
    }
  }
  entry = std::move(opened);
}

namespace {

void readWholeLine(ChannelTable& table, int channel, std::string& line) {
  Channel& entry = channelFor(table, channel);
  if (entry.mode != ChannelMode::reading) throw Failure("channel not open for reading");
  std::size_t searched = 0;  // bytes of the unread part known to hold no line feed
  for (;;) {
    std::string_view rest(entry.buffer.data() + entry.bufferStart, unread(entry));
    std::size_t feed = rest.find('\n', searched);
    if (feed != std::string_view::npos) {
      std::size_t length = feed > 0 && rest[feed - 1] == '\r' ? feed - 1 : feed;
      line.assign(rest.substr(0, length));
      entry.bufferStart += feed + 1;
      if (entry.bufferStart == entry.buffer.size()) {
        entry.buffer.clear();
        entry.bufferStart = 0;
      }
      return;
    }
    searched = rest.size();
    if (!fill(table, entry)) {
      if (unread(entry) == 0) throw Failure("no line left");
      line.assign(entry.buffer, entry.bufferStart);
      entry.buffer.clear();
      entry.bufferStart = 0;
      return;
    }
  }
}

}  // namespace

void readLine(ChannelTable& table, int channel, std::string& line) {
  try {
    readWholeLine(table, channel, line);
  } catch (const std::bad_alloc&) {
    // A line too long for the memory there is: the channel stays open after it.
    std::string().swap(line);
    skipLine(table, channel);
    throw Failure("a line too long to hold");
  }
}

bool readLinePiece(ChannelTable& table, int channel, std::string& piece, std::size_t most) {
  Channel& entry = channelFor(table, channel);
  if (entry.mode != ChannelMode::reading) throw Failure("channel not open for reading");
  most = std::max<std::size_t>(most, 2);
  for (;;) {
    const std::string_view rest(entry.buffer.data() + entry.bufferStart, unread(entry));
    // A line feed right after `most` bytes still ends this piece's line.
    const std::size_t feed = rest.substr(0, most + 1).find('\n');
    if (feed != std::string_view::npos) {
      const std::size_t length = feed > 0 && rest[feed - 1] == '\r' ? feed - 1 : feed;
      if (length <= most) {
        piece.assign(rest.substr(0, length));
        entry.bufferStart += feed + 1;
        entry.midLine = false;
        return true;
      }
    }
    if (rest.size() > most) {
      // A carriage return at the cut may begin the line end: it waits for the next piece.
      const std::size_t length = rest[most - 1] == '\r' ? most - 1 : most;
      piece.assign(rest.substr(0, length));
      entry.bufferStart += length;
      entry.midLine = true;
      return false;
    }
    if (!fill(table, entry)) {
      if (unread(entry) == 0 && !entry.midLine) throw Failure("no line left");
      piece.assign(entry.buffer, entry.bufferStart);
      entry.buffer.clear();
      entry.bufferStart = 0;
      entry.midLine = false;
      return true;
    }
  }
}

bool readLineRun(ChannelTable& table, int channel, std::string_view& run) {
  Channel& entry = channelFor(table, channel);
  if (entry.mode != ChannelMode::reading) throw Failure("channel not open for reading");
  run = {};
  if (entry.midLine) return false;
  for (;;) {
    const std::string_view rest(entry.buffer.data() + entry.bufferStart, unread(entry));
    const std::size_t lastFeed = rest.rfind('\n');
    if (lastFeed != std::string_view::npos) {
      run = rest.substr(0, lastFeed + 1);
      entry.bufferStart += lastFeed + 1;
      return true;
    }
    if (rest.size() >= readChunk || !fill(table, entry)) return false;
  }
}

std::string readNameLine(ChannelTable& table, int channel) {
  std::string name;
  if (!readLinePiece(table, channel, name, longestHostPath + 1)) skipLine(table, channel);
  return name;
}

std::string readLine(ChannelTable& table, int channel) {
  std::string line;
  readLine(table, channel, line);
  return line;
}

void skipLine(ChannelTable& table, int channel) {
  Channel& entry = channelFor(table, channel);
  if (entry.mode != ChannelMode::reading) throw Failure("channel not open for reading");
  bool begun = entry.midLine;  // some of the line was read already
  entry.midLine = false;
  for (;;) {
    const char* rest = entry.buffer.data() + entry.bufferStart;
    const std::size_t size = unread(entry);
    if (const void* feed = std::memchr(rest, '\n', size)) {
      entry.bufferStart += static_cast<std::size_t>(static_cast<const char*>(feed) - rest) + 1;
      if (entry.bufferStart == entry.buffer.size()) {
        entry.buffer.clear();
        entry.bufferStart = 0;
      }
      return;
    }
    begun = begun || size > 0;
    entry.buffer.clear();  // no line end yet: what was read of the line is not needed
    entry.bufferStart = 0;
    if (!fill(table, entry)) {
      if (!begun) throw Failure("no line left");
      return;  // a last line without a line end
    }
  }
}

bool atEnd(ChannelTable& table, int channel) {
  if (!validNumber(channel)) return true;
  Channel& entry = table.channels[static_cast<std::size_t>(channel)];
  if (entry.mode != ChannelMode::reading) return true;
  if (unread(entry) > 0) return false;
  try {
    return !fill(table, entry);
  } catch (const Failure&) {
    // A read error is not the end of the file: the next readLine reads again and fails,
    // so that a file cut short by an error is never taken for a whole one.
    return false;
  }
}

void writeText(ChannelTable& table, int channel, std::string_view text) {
  Channel& entry = writingChannel(table, channel);
  emit(table, entry, text);
  entry.column = columnAfter(entry.column, text);
}

void writeLine(ChannelTable& table, int channel, std::string_view text) {
  Channel& entry = writingChannel(table, channel);
  std::string bytes(text);
  bytes += lineEndOf(table, entry);
  emit(table, entry, bytes);
  entry.column = 1;
}

void tabTo(ChannelTable& table, int channel, int column) {
  Channel& entry = writingChannel(table, channel);
  if (column < 1) column = 1;
  if (column == entry.column) return;
  std::string bytes;
  int from = entry.column;
  if (column < from) {
    bytes = lineEndOf(table, entry);
    from = 1;
  }
  bytes.append(static_cast<std::size_t>(column - from), ' ');
  emit(table, entry, bytes);
  entry.column = column;
}

void gatherWrites(ChannelTable& table, int channel) {
  Channel& entry = writingChannel(table, channel);
  entry.gathering = entry.device != ChannelDevice::console;
}

void flushWrites(ChannelTable& table, int channel) {
  Channel& entry = writingChannel(table, channel);
  entry.gathering = false;
  sendGathered(table, entry);
}

void closeChannels(ChannelTable& table, std::initializer_list<int> channels) {
  closeChannels(table, std::span<const int>(channels.begin(), channels.size()));
}

void closeChannels(ChannelTable& table, std::span<const int> channels) {
  for (int channel : channels) {
    if (!validNumber(channel)) continue;
    Channel& entry = table.channels[static_cast<std::size_t>(channel)];
    if (entry.mode == ChannelMode::closed) continue;
    try {
      sendGathered(table, entry);
    } catch (const Failure&) {
      // Closing never fails: what could not be written is lost, as with a failed write.
    }
    closeDescriptor(*table.system, entry.fd);
    if (entry.device == ChannelDevice::printer) waitFor(*table.system, entry.printerPid);
    resetChannel(entry);
  }
}

void settleChannels(ChannelTable& table) {
  for (Channel& entry : table.channels) {
    if (entry.mode == ChannelMode::writing) {
      entry.gathering = false;
      sendGathered(table, entry);
    }
    if (entry.mode != ChannelMode::reading) continue;
    std::size_t ahead = unread(entry);
    if (ahead > 0 && table.system->lseek(entry.fd, -static_cast<off_t>(ahead), SEEK_CUR) == -1) {
      throw Failure("cannot give back the read-ahead of " + entry.hostPath);
    }
    entry.buffer.clear();
    entry.bufferStart = 0;
    entry.endOfFile = false;
  }
}

bool isOpen(const ChannelTable& table, int channel) {
  return validNumber(channel) &&
         table.channels[static_cast<std::size_t>(channel)].mode != ChannelMode::closed;
}

}  // namespace mibo
