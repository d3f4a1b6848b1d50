/*
 * Leads from an open control file to the cell means, and works out the file names and line numbers
 * that go with it. loadCellMeans reads the analysis section, then takes the rows either from the
 * same source or from the data file the section names. Both ways end in readCellMeans, whose row
 * count is passed on together with the bytes read.
 */
#include "ChartInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "formats/ControlSection.h"
#include "formats/DataReader.h"
#include "formats/Problem.h"

namespace mibo::avgchart {

namespace {

// A descriptor closed at the end of its scope.
struct OpenFile {
  int fd = -1;
  explicit OpenFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
  // A copy would close the same descriptor a second time.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
};

[[noreturn]] void refuse(const std::string& file, long line, std::string message) {
  throw formats::FormatError(formats::Problem{file, line, 0, std::move(message)});
}

}  // namespace

std::string besideControl(const std::string& controlName, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  // The slash is kept with the folder: control file "runs/a.ctl" and name "a.dat" give
  // "runs/a.dat".
  const std::size_t slash = controlName.rfind('/');
  return slash == std::string::npos ? name : controlName.substr(0, slash + 1) + name;
}

std::string svgNameFor(const std::string& controlName) {
  const std::size_t slash = controlName.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // The last dot may belong to a folder: in "runs.old/data" it stands at 4, before the name's
  // start at 9, so the result is "runs.old/data.SVG".
  const std::size_t dot = controlName.rfind('.');
  // A leading dot starts a hidden file's name, not an extension.
  const bool extension = dot != std::string::npos && dot > nameStart;
  return (extension ? controlName.substr(0, dot) : controlName) + ".SVG";
}

long linesBefore(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  // A seek of 0 from the current place moves nothing and only reports the offset.
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  if (position <= 0) return 0;
  std::array<char, 64 * 1024> block;
  long lines = 0;
  for (off_t at = 0; at < position;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<off_t>(position - at, static_cast<off_t>(block.size())));
    // pread leaves the descriptor's offset alone, so the section can still be read from where it
    // stands. A short read is no failure, as the loop goes on from what it got.
    const ssize_t got = ::pread(fd, block.data(), want, at);
    if (got < 0 && errno == EINTR) continue;
    // An error or an early end gives 0 rather than a partial count, which would make later line
    // numbers wrong.
    if (got <= 0) return 0;
    lines += std::count(block.data(), block.data() + got, '\n');
    at += got;
  }
  return lines;
}

CellMeans loadCellMeans(formats::LineSource& control, const std::string& controlName,
                        const DataProgress& progress) {
  // Taken before the section is read, so that a refusal points to its start and not its end.
  const long sectionStart = control.lineNumber() + 1;
  formats::SectionReading reading = formats::readControlSection(control);
  if (!reading.problems.empty()) throw formats::FormatError(reading.problems.front());
  const formats::ControlSection& section = reading.section;
  if (section.kind != formats::AnalysisKind::anova) {
    refuse(controlName, sectionStart,
           "the control file describes no analysis of variance (ANALYSIS ANOVA): there are no "
           "cell means to chart");
  }
  const formats::DataLayout layout = formats::dataLayoutOf(section);
  auto rowsOf = [&](formats::LineSource& source, long long totalBytes) -> RowProgress {
    // An empty function makes readCellMeans skip the call after each row.
    if (!progress) return {};
    // The callback holds references to progress and to the source, so it must not outlive this
    // call of loadCellMeans.
    return [&progress, &source, totalBytes](std::int64_t rows) {
      progress(rows, static_cast<long long>(source.bytesConsumed()), totalBytes);
    };
  };
  if (section.dataFollows) {
    formats::DataReader reader(control, layout);
    return readCellMeans(reader, section, controlName, rowsOf(control, -1));
  }
  const std::string path = besideControl(controlName, section.dataName);
  // Declared before the source that reads from it, so the descriptor is closed only after that
  // source is gone.
  OpenFile file(path);
  if (file.fd < 0) {
    refuse(section.dataName, 0,
           "the data file cannot be read: " + std::string(std::strerror(errno)));
  }
  formats::FdLineSource source(file.fd, section.dataName);
  struct stat status {};
  const long long size =
      ::fstat(file.fd, &status) == 0 && S_ISREG(status.st_mode) ? status.st_size : -1;
  formats::DataReader reader(source, layout);
  return readCellMeans(reader, section, section.dataName, rowsOf(source, size));
}

}  // namespace mibo::avgchart
