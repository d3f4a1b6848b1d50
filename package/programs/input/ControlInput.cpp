/*
 * Reads a program's control section and data through the session's channels and passes report text
 * to its output. readControlInput starts where channel 1 stands and leaves `source` at the rows
 * behind the section. For a second pass, rowsPlace is called before a row is taken from `source`,
 * and rowsAgain later returns there. Both sources share one descriptor and its offset, so the
 * first must not be read on once the second is made.
 */
#include "ControlInput.h"

#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <string>

#include "base/Failure.h"
#include "files/Channels.h"
#include "kit/FileError.h"
#include "kit/Output.h"

namespace mibo::programs {

kit::FileError fileErrorOf(const formats::Problem& problem) {
  return kit::FileError(problem.file, problem.line, problem.column, problem.message);
}

std::string printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared unsigned: where char is signed, bytes from 0x80 up would be negative and become "?"
    // too.
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return out;
}

long linesBefore(int fd) {
  const off_t end = lseek(fd, 0, SEEK_CUR);
  if (end <= 0) return 0;
  std::array<char, 64 * 1024> block{};
  long lines = 0;
  off_t at = 0;
  while (at < end) {
    const auto want = static_cast<std::size_t>(std::min<off_t>(end - at, block.size()));
    // pread leaves the descriptor's offset alone, so the section can still be read from where the
    // shell left it.
    const ssize_t got = pread(fd, block.data(), want, at);
    if (got <= 0) return 0;
    for (ssize_t i = 0; i < got; ++i) lines += block[static_cast<std::size_t>(i)] == '\n';
    at += got;
  }
  return lines;
}

ControlInput readControlInput(kit::Session& session) {
  ControlInput input;
  input.controlName = session.block.controlName;
  if (!isOpen(session.channels, controlChannel)) {
    throw kit::FileError(input.controlName, 0, 0,
                         "The control file was not left open: start the analysis from the menu.");
  }
  const int fd = session.channels.channels[controlChannel].fd;
  input.fd = fd;
  // Taken before the source is read, since reading moves the offset.
  input.sectionAt = lseek(fd, 0, SEEK_CUR);
  input.source = std::make_unique<formats::FdLineSource>(fd, input.controlName, linesBefore(fd));
  formats::SectionReading reading = formats::readControlSection(*input.source);
  if (!reading.problems.empty()) throw fileErrorOf(reading.problems.front());
  input.section = std::move(reading.section);
  return input;
}

RowsPlace rowsPlace(const ControlInput& input) {
  // A section at offset 200 of which 150 bytes were consumed puts the rows at 350.
  return {input.sectionAt + static_cast<long long>(input.source->bytesConsumed()),
          input.source->lineNumber()};
}

std::unique_ptr<formats::LineSource> rowsAgain(const ControlInput& input, const RowsPlace& place) {
  if (lseek(input.fd, static_cast<off_t>(place.offset), SEEK_SET) < 0) {
    throw kit::FileError(input.controlName, 0, 0, "The control file cannot be read a second time.");
  }
  return std::make_unique<formats::FdLineSource>(input.fd, input.controlName, place.lines);
}

std::string besideControlFile(std::string_view controlName, std::string_view name) {
  // A name from the root or with a drive is taken as it is; "\" separates as "/" does.
  if (name.empty() || name.front() == '/' || name.front() == '\\' ||
      (name.size() > 1 && name[1] == ':'))
    return std::string(name);
  // "runs/a.ctl" and "x.dat" give "runs/x.dat": the part kept includes the separator.
  const std::size_t slash = controlName.find_last_of("/\\");
  if (slash == std::string_view::npos) return std::string(name);
  return std::string(controlName.substr(0, slash + 1)) + std::string(name);
}

int openDataChannel(kit::Session& session, const std::string& path) {
  try {
    // A file still on the channel is closed first, so that one data file can follow another.
    if (isOpen(session.channels, dataChannel)) closeChannels(session.channels, {dataChannel});
    openForReading(session.channels, path, dataChannel);
  } catch (const Failure& failure) {
    throw kit::FileError(path, 0, 0,
                         "The data file cannot be read: " + kit::whyUnreadable(failure) + ".");
  }
  return session.channels.channels[dataChannel].fd;
}

std::unique_ptr<formats::LineSource> openDataFile(kit::Session& session, const std::string& path) {
  return std::make_unique<formats::FdLineSource>(openDataChannel(session, path), path);
}

void SessionSink::write(std::string_view bytes) {
  pending_ += bytes;
  std::size_t end = 0;
  // A line end may be split over two calls: "ab\r" then "\ncd" puts out "ab" and keeps "cd"
  // waiting.
  while ((end = pending_.find("\r\n")) != std::string::npos) {
    kit::outputLine(session_, std::string_view(pending_).substr(0, end));
    pending_.erase(0, end + 2);
  }
}

void SessionSink::flush() {
  // A last line without its line end is still waiting here and would otherwise be lost.
  if (!pending_.empty()) kit::outputLine(session_, pending_);
  pending_.clear();
}

}  // namespace mibo::programs
