// REGR4.EXE and REGR8.EXE: hierarchical regression as the control file's section describes
// it, in single or double precision.

#include <string>

#include "ControlInput.h"
#include "RegressionReport.h"
#include "RegressionRun.h"
#include "console/Console.h"
#include "formats/ReportWriter.h"
#include "kit/Frame.h"
#include "kit/Output.h"
#include "kit/Progress.h"

namespace {

namespace kit = mibo::kit;
namespace programs = mibo::programs;
namespace regr = mibo::regr;

#ifdef MIBO_REGR_SINGLE
using Number = float;
constexpr const char* programName = "REGR4.EXE";
#else
using Number = double;
constexpr const char* programName = "REGR8.EXE";
#endif

// Reads the control input, makes sure there is an output, computes the regression, then writes the
// report. The rows come either from the source the control input holds or from a data file opened
// on a channel.
void hierarchicalRegression(kit::Session& session) {
  programs::ControlInput input = programs::readControlInput(session);
  const mibo::formats::ControlSection& section = input.section;
  if (!session.output.open) kit::askOutput(session, "     Output file/device: ");
  mibo::printLine(session.console, "     Hierarchical regression: reading the data.");

  std::string dataText = "Data: the rows that follow DATA in the control file " + input.controlName;
  // Rows inside the control file have no size or byte count of their own, so -1 goes to both
  // startProgress and showProgress for them.
  long long size = -1;
  int fd = -1;
  std::string path;
  if (!section.dataFollows) {
    path = programs::besideControlFile(input.controlName, section.dataName);
    fd = programs::openDataChannel(session, path);
    // The report names the file as the section gives it, while reading uses the path built above.
    dataText = "Data File: " + section.dataName;
    size = kit::channelSize(session, programs::dataChannel);
  }
  kit::Progress progress = kit::startProgress(session, size);
  regr::RegressionResult<Number> result;
  try {
    if (section.dataFollows) {
      mibo::formats::LineSource& data = *input.source;
      result = regr::regressionOf<Number>(
          section, data, [&](long rows) { kit::showProgress(session, progress, rows, -1); });
    } else {
      result = regr::regressionOfFile<Number>(
          section, mibo::formats::PieceInput{fd, path, 0, 0}, mibo::formats::PieceSettings{},
          [&](const mibo::formats::PieceProgress& read) {
            kit::showProgress(session, progress, read.rows, read.bytes);
          });
    }
  } catch (const mibo::formats::FormatError& error) {
    // The progress display is cleared on every way out of the reading handled here, before the
    // error goes on to the caller.
    kit::clearProgress(session);
    throw programs::fileErrorOf(error.problem());
  } catch (const regr::RegressionError& error) {
    kit::clearProgress(session);
    // A RegressionError concerns the data as a whole and has no line, so it is reported against
    // the control file with zeros for the place.
    throw kit::FileError(input.controlName, 0, 0, error.what());
  }
  kit::clearProgress(session);

  // The report begins only after the regression has succeeded, so a failure above leaves no
  // half-written report.
  programs::SessionSink sink(session);
  mibo::formats::ReportWriter out(sink);
  regr::writeRegressionReport(out, result, dataText);
  // Must come before the closing message, which tells the user that the report is done.
  sink.flush();
  // The rows told here are those used, without the ones left out for missing values.
  mibo::printLine(session.console, "     Done: " + std::to_string(result.steps.size()) +
                                       (result.steps.size() == 1 ? " step" : " steps") + " on " +
                                       std::to_string(result.descriptives.rows) + " rows.");
}

}  // namespace

int main() {
  return kit::runProgram({programName, hierarchicalRegression});
}
