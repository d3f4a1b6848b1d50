#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "RegressionRun.h"
#include "formats/ControlHeader.h"
#include "formats/ControlSection.h"
#include "formats/LineSource.h"
#include "formats/PieceRunner.h"

namespace mibo::test {

// An open file descriptor, closed at the end of its scope.
struct OpenFile {
  int fd = -1;
  explicit OpenFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY)) {
    if (fd < 0) throw std::runtime_error(path + ": cannot be opened");
  }
  ~OpenFile() { close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

// A control file read as the shell and the program read it, up to the data: the header
// part, then the section; the data file's path is the one named beside it.
struct ControlFileRead {
  explicit ControlFileRead(const std::string& controlPath)
      : control(controlPath), source(control.fd, controlPath) {
    formats::readControlHeader(source);
    reading = formats::readControlSection(source);
    if (!reading.problems.empty()) throw formats::FormatError(reading.problems.front());
    dataPath = controlPath.substr(0, controlPath.find_last_of('/') + 1) + section().dataName;
  }
  const formats::ControlSection& section() const { return reading.section; }

  OpenFile control;
  formats::FdLineSource source;
  formats::SectionReading reading;
  std::string dataPath;
};

// The control file's data (named beside it, or following the section) into the program's
// regression.
template <typename T>
regr::RegressionResult<T> regressionOfControlFile(const std::string& controlPath) {
  ControlFileRead read(controlPath);
  if (read.section().dataFollows) return regr::regressionOf<T>(read.section(), read.source);
  OpenFile data(read.dataPath);
  formats::FdLineSource rows(data.fd, read.section().dataName);
  return regr::regressionOf<T>(read.section(), rows);
}

// The same, the data file read by the program's reader of files, in pieces as `settings`
// allow; `watch` is told the progress.
template <typename T>
regr::RegressionResult<T> regressionOfControlFileInPieces(const std::string& controlPath,
                                                          const formats::PieceSettings& settings,
                                                          const formats::PieceWatch& watch = {}) {
  ControlFileRead read(controlPath);
  OpenFile data(read.dataPath);
  return regr::regressionOfFile<T>(read.section(), {data.fd, read.section().dataName, 0, 0},
                                   settings, watch);
}

// Pieces far smaller than the data, so that every file of the tests is read in many: pieces
// of `size` bytes from the first byte on, on up to `threads` threads.
inline formats::PieceSettings tinyPieces(std::uint64_t size, unsigned threads = 3) {
  formats::PieceSettings settings;
  settings.pieceSize = size;
  settings.leastPieced = 0;
  settings.mostThreads = threads;
  return settings;
}

// A folder of its own under the system's temporary folder, removed with what it holds.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    pattern += "/mibo-regr-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream out(file(name), std::ios::binary);
    out << text;
  }
};

}  // namespace mibo::test
