// INDVARS.EXE: codes categorical columns as dummy, effect or orthogonal-polynomial variables
// into a new data file, as the control file's section describes.

#include <optional>
#include <string>

#include "ControlInput.h"
#include "DummyCoding.h"
#include "DummyReport.h"
#include "ReplacedFile.h"
#include "console/Console.h"
#include "files/HostNames.h"
#include "formats/ReportWriter.h"
#include "kit/Frame.h"
#include "kit/Output.h"
#include "kit/Progress.h"
#include "platform/Clock.h"

namespace {

namespace kit = mibo::kit;
namespace programs = mibo::programs;
namespace indvars = mibo::indvars;
namespace formats = mibo::formats;

// The data: the file DATA names on channel 2, or the rows after the section; a second pass
// reads them again from their first line.
struct DataSource {
  // True when the rows stand in the control file after the section; `path` then stays empty and
  // `place` marks where they begin.
  bool follows = false;
  std::string name;
  std::string path;
  programs::RowsPlace place;
  // Owns the source of the current pass. It stays null during a first pass over rows in the
  // control file, which are read through the input's own source.
  std::unique_ptr<formats::LineSource> file;
};

// Gives the source for one pass. A named file is opened anew at each call; rows in the control
// file come from the input's source at first and, with `again`, from a new source at the saved
// place. Assigning data.file destroys the source it held, so a reference from an earlier call must
// not be used after the next one.
formats::LineSource& openPass(kit::Session& session, programs::ControlInput& input,
                              DataSource& data, bool again) {
  if (data.follows) {
    if (again) data.file = programs::rowsAgain(input, data.place);
    return data.file ? *data.file : *input.source;
  }
  data.file = programs::openDataFile(session, data.path);
  return *data.file;
}

// Compares open files, not spellings, so another path to the same file is caught too. A channel
// that is not open gives -1, which matches nothing, and a target that does not exist yet matches
// nothing either.
void refuseOverwritingInput(kit::Session& session, const programs::ControlInput& input,
                            const std::string& target) {
  const int dataFd = mibo::isOpen(session.channels, programs::dataChannel)
                         ? session.channels.channels[programs::dataChannel].fd
                         : -1;
  const int outputFd = mibo::isOpen(session.channels, kit::outputChannel)
                           ? session.channels.channels[kit::outputChannel].fd
                           : -1;
  // The first match decides the wording of the message.
  const char* what = indvars::namesOpenFile(target, dataFd)     ? "the data file that is read"
                     : indvars::namesOpenFile(target, input.fd) ? "the control file"
                     : indvars::namesOpenFile(target, outputFd) ? "the output file"
                                                                : nullptr;
  if (what != nullptr) {
    throw kit::FileError(input.controlName, 0, 0,
                         "WRITE names " + std::string(what) + " (" + input.section.writeName +
                             "): the new data file must have a name of its own.");
  }
}

// The file WRITE names, as the shell's channels would name it: "\\" or "/" between folders, a
// drive letter, the entry of its folder that matches when case is ignored.
std::string writeTarget(const programs::ControlInput& input) {
  const std::string typed = programs::besideControlFile(input.controlName, input.section.writeName);
  // Only builds the error; each caller throws it.
  const auto refuse = [&](const std::string& why) {
    return kit::FileError(input.controlName, 0, 0, "WRITE " + input.section.writeName + ": " + why);
  };
  // Devices are ruled out on the typed name, before it is turned into a host path.
  if (mibo::deviceName(typed) != mibo::DeviceName::none)
    throw refuse("the new data file must be a file, not a device.");
  const std::optional<std::string> host = mibo::hostPath(typed);
  if (!host) throw refuse("this is not a name of a file.");
  const std::optional<std::string> resolved = mibo::resolveCase(*host);
  if (!resolved) throw refuse("more than one file has this name, in different cases.");
  return *resolved;
}

void dummyVariables(kit::Session& session) {
  programs::ControlInput input = programs::readControlInput(session);
  const formats::ControlSection& section = input.section;
  // An output that is already open is used without asking.
  if (!session.output.open) kit::askOutput(session, "     Output file/device: ");
  programs::SessionSink sink(session);
  formats::ReportWriter out(sink);

  DataSource data;
  data.follows = section.dataFollows;
  if (data.follows) {
    data.name = input.controlName;
    // Noted before the first pass reads the rows, since the second pass has to come back to this
    // place.
    data.place = programs::rowsPlace(input);
  } else {
    data.name = section.dataName;
    data.path = programs::besideControlFile(input.controlName, section.dataName);
  }
  mibo::Clock& clock = mibo::localClock();
  indvars::writeDummyHeader(out, {session.block.packageTitle, mibo::currentDate(clock),
                                  mibo::currentTime(clock), data.name});
  sink.flush();
  out.paragraph("Control File: " + programs::printable(input.controlName));
  out.line();

  // Settled before any row is read, so an unusable WRITE name is reported without waiting for a
  // pass.
  const std::string target = writeTarget(input);
  mibo::printLine(session.console, "     Dummy variables: finding the categories.");
  indvars::DummyPlan plan;
  try {
    formats::LineSource& first = openPass(session, input, data, false);
    // Has to follow the first openPass, because the data file is looked up through its channel,
    // and has to come before writeReplacing, which renames over the target.
    refuseOverwritingInput(session, input, target);
    kit::Progress progress = kit::startProgress(session);
    plan = indvars::categoriesOf(section, first,
                                 [&](long rows) { kit::showProgress(session, progress, rows); });
    kit::clearProgress(session);
    mibo::printLine(session.console, "     Writing " + section.writeName + ".");
    // `first` may dangle from here on; the categories are already held in the plan.
    formats::LineSource& second = openPass(session, input, data, true);
    // The rename happens only after this function returns, so a coding or data error thrown in the
    // second pass leaves an existing target as it was.
    indvars::writeReplacing(target, [&](formats::ByteSink& file) {
      kit::Progress writing = kit::startProgress(session);
      indvars::writeCodedRows(section, plan, second, file,
                              [&](long rows) { kit::showProgress(session, writing, rows); });
    });
    kit::clearProgress(session);
  } catch (const formats::FormatError& error) {
    // A throw skips the clearing in the normal path, so each handler does it before the error goes
    // on.
    kit::clearProgress(session);
    // Keeps the place of the bad value that the reader recorded; the two handlers below have no
    // such place and give zeros.
    throw programs::fileErrorOf(error.problem());
  } catch (const indvars::CodingError& error) {
    kit::clearProgress(session);
    // Coding errors are blamed on the data, write errors on the new file.
    throw kit::FileError(data.name, 0, 0, error.what());
  } catch (const formats::WriteError& error) {
    kit::clearProgress(session);
    throw kit::FileError(section.writeName, 0, 0,
                         std::string("The new data file could not be written: ") + error.what());
  }
  // Reached only when the new file is in place, so the report does not describe a file that failed
  // to be written.
  indvars::writeDummyReport(out, plan, section.writeName, section.names);
  sink.flush();
  mibo::printLine(session.console, "     Done: " + section.writeName + " holds " +
                                       std::to_string(plan.rows) + " rows.");
}

}  // namespace

int main() {
  return kit::runProgram({"INDVARS.EXE", dummyVariables});
}
