// AOVCALC.EXE: the factorial analysis of variance and covariance of a control file's
// section, written after the header the shell put into the output.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "AovReport.h"
#include "AovRows.h"
#include "AovSetup.h"
#include "base/Failure.h"
#include "files/Channels.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "formats/ReportWriter.h"
#include "kit/FileError.h"
#include "kit/Frame.h"
#include "kit/Output.h"
#include "kit/Progress.h"
#include "mibo/package.h"

namespace {

namespace kit = mibo::kit;
namespace formats = mibo::formats;

// Both index the session's channel table, where channel 3 is the output.
constexpr int controlChannel = 1;
constexpr int dataChannel = 2;

// The lines before where a descriptor stands (read without moving it), so that the section's
// lines are numbered as in the file; 0 where it cannot be told.
long linesBefore(int fd) {
  const off_t position = ::lseek(fd, 0, SEEK_CUR);
  // lseek gives -1 on a descriptor that cannot seek, such as a pipe; that and the start of the
  // file both mean 0.
  if (position <= 0) return 0;
  std::array<char, 64 * 1024> block{};
  long lines = 0;
  off_t at = 0;
  while (at < position) {
    // The last block is cut at the position, so that line ends beyond it are not counted.
    const auto wanted =
        static_cast<std::size_t>(std::min<off_t>(position - at, static_cast<off_t>(block.size())));
    const ssize_t got = ::pread(fd, block.data(), wanted, at);
    if (got <= 0) return 0;
    for (ssize_t i = 0; i < got; ++i) lines += block[static_cast<std::size_t>(i)] == '\n';
    at += got;
  }
  return lines;
}

// Report lines handed to the output channel one at a time, with the channel's own line end.
class OutputSink : public formats::ByteSink {
 public:
  explicit OutputSink(kit::Session& session) : session_(session) {}
  void write(std::string_view bytes) override {
    // Bytes may arrive in pieces of any size. What has no "\r\n" yet waits in pending_, so a line
    // end split between two writes is still found.
    pending_ += bytes;
    std::size_t end = 0;
    std::size_t start = 0;
    while ((end = pending_.find("\r\n", start)) != std::string::npos) {
      kit::outputLine(session_, std::string_view(pending_).substr(start, end - start));
      start = end + 2;
    }
    // Drops the lines handed over and keeps the unfinished rest for the next write.
    pending_.erase(0, start);
  }
  void flush() override {}

 private:
  kit::Session& session_;
  std::string pending_;
};

// Makes a message a sentence: "value 2 is missing" becomes "Value 2 is missing."
std::string sentence(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

kit::FileError fileErrorOf(const formats::Problem& problem) {
  return kit::FileError(problem.file, problem.line, problem.column, sentence(problem.message));
}

// Returns a reference into the session's table, so changes to the channel are seen by both.
mibo::Channel& controlChannelOf(kit::Session& session) {
  mibo::Channel& control = session.channels.channels[controlChannel];
  if (control.mode != mibo::ChannelMode::reading) {
    throw kit::FileError(session.block.controlName, 0, 0,
                         "The control file is not open: start the analysis from the Mibo menu "
                         "(choice 1).");
  }
  return control;
}

void analyse(kit::Session& session) {
  // A marker left in the block is cleared first and set again only after the report is written, so
  // a run that fails does not hand back an old one.
  if (session.block.dataName == mibo::package::plotMarker) session.block.dataName.clear();
  const std::string& controlName = session.block.controlName;
  mibo::Channel& control = controlChannelOf(session);
  mibo::printLine(session.console, "     AOVCALC: analysis of variance and covariance");
  try {
    formats::FdLineSource section(control.fd, controlName, linesBefore(control.fd));
    // The section is read before the output is asked for, so a faulty section is refused without
    // troubling the user for a name.
    const mibo::aovcalc::AovSetup setup = mibo::aovcalc::readAovSetup(section);
    if (!session.output.open) kit::askOutput(session, "     Output file/device: ");
    mibo::printLine(session.console, "     Design " + setup.section.design + ": reading the data");

    kit::Progress progress;
    // Captures progress by reference: each branch below assigns it before analyseRows makes the
    // first call.
    const auto show = [&](long rows, std::uint64_t bytes) {
      kit::showProgress(session, progress, rows, static_cast<long long>(bytes));
    };
    mibo::stats::FactorialResult result;
    if (setup.section.dataFollows) {
      progress = kit::startProgress(session, kit::channelSize(session, controlChannel));
      // The same source goes on from the end of the section, so the rows keep their line numbers
      // in the control file.
      result = mibo::aovcalc::analyseRows(setup, section, show);
    } else {
      const std::string path = mibo::aovcalc::dataPathOf(setup);
      // Only the opening is guarded here: a Failure becomes a FileError that shows the name as
      // written after DATA, not the path built from it.
      try {
        mibo::openForReading(session.channels, path, dataChannel);
      } catch (const mibo::Failure& failure) {
        throw kit::FileError(setup.section.dataName, 0, 0,
                             "The data file cannot be read (named by DATA in " + controlName +
                                 "): " + kit::whyUnreadable(failure) + ".");
      }
      const int fd = session.channels.channels[dataChannel].fd;
      formats::FdLineSource data(fd, setup.section.dataName);
      progress = kit::startProgress(session, kit::channelSize(session, dataChannel));
      result = mibo::aovcalc::analyseRows(setup, data, show);
    }
    kit::clearProgress(session);

    // All rows are read and the analysis is finished before the first report line, so refused data
    // leave no partial report in the output.
    OutputSink sink(session);
    formats::ReportWriter report(sink);
    mibo::aovcalc::writeAovReport(setup, result, report);
    if (mibo::aovcalc::meansCanBePlotted(setup)) {
      session.block.dataName = std::string(mibo::package::plotMarker);
    }
    mibo::printLine(session.console,
                    "     The analysis is written to " + session.output.name + ".");
  } catch (const formats::FormatError& error) {
    // The progress display is cleared on this path too, before the error is passed on as a
    // FileError.
    kit::clearProgress(session);
    throw fileErrorOf(error.problem());
  }
}

}  // namespace

int main() {
  return kit::runProgram({"AOVCALC.EXE", analyse});
}
