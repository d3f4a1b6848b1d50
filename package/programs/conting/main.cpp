// CONTING.EXE: the crosstabulation of choice 4. The shell leaves the data file on channel 2,
// past the lines to skip, and the output on channel 3 after its header; the tables are
// counted from where the data file stands and written on after the header.

#include <string>

#include "ChannelSink.h"
#include "CrossCounts.h"
#include "CrossLayout.h"
#include "CrossReport.h"
#include "DataPosition.h"
#include "FormatFileError.h"
#include "files/Channels.h"
#include "kit/FileError.h"
#include "kit/Frame.h"
#include "kit/Output.h"
#include "kit/Progress.h"
#include "kit/Prompts.h"

namespace {

namespace kit = mibo::kit;
namespace conting = mibo::conting;

constexpr int dataChannel = 2;

void tell(kit::Session& session, const std::string& problem) {
  mibo::printLine(session.console, "     " + problem);
}

int askColumn(kit::Session& session, const std::string& prompt, const std::string& defaultReply,
              int values, bool noneAllowed) {
  for (;;) {
    const int column = kit::askNumber(session, prompt, defaultReply);
    // Zero means no variable and must be accepted here, since columnProblem refuses columns below
    // 1.
    if (noneAllowed && column == 0) return 0;
    const std::string problem = conting::columnProblem(column, values);
    if (problem.empty()) return column;
    tell(session, problem);
  }
}

// Asks for both ends again when they are out of order, since either may be the wrong one. On
// return lowest is not above highest, which the counting and the table sizes rely on.
void askRange(kit::Session& session, conting::CrossVariable& variable) {
  for (;;) {
    variable.lowest = kit::askNumber(session, "          Lowest category: ", "");
    variable.highest = kit::askNumber(session, "          Highest category: ", "");
    const std::string problem = conting::rangeProblem(variable.lowest, variable.highest);
    if (problem.empty()) return;
    tell(session, problem);
  }
}

// Collects a layout whose answers have passed their checks. The number of values comes first
// because each column is checked against it. When the tables would be too large, the questions
// restart at the row variable and the number of values is kept.
conting::CrossLayout askLayout(kit::Session& session) {
  conting::CrossLayout layout;
  for (;;) {
    layout.values = kit::askNumber(session, "     Number of values in each row: ", "");
    const std::string problem = conting::valuesProblem(layout.values);
    if (problem.empty()) break;
    tell(session, problem);
  }
  for (;;) {
    mibo::printLine(session.console, "");
    layout.row.column =
        askColumn(session, "     Row variable, column number: ", "", layout.values, false);
    askRange(session, layout.row);
    layout.column.column =
        askColumn(session, "     Column variable, column number: ", "", layout.values, false);
    askRange(session, layout.column);
    const int layer = askColumn(session, "     Layer (control) variable, column number: ", "0",
                                layout.values, true);
    // A refused round may have left a layer behind; without this, answering 0 now would keep it.
    layout.layer.reset();
    if (layer != 0) {
      layout.layer = conting::CrossVariable{layer, 0, 0};
      askRange(session, *layout.layer);
    }
    const std::string problem = conting::sizeProblem(layout);
    if (problem.empty()) return layout;
    tell(session, problem);
  }
}

conting::CrossCounts countData(kit::Session& session, const conting::CrossLayout& layout) {
  const std::string& name = session.block.dataName;
  if (!mibo::isOpen(session.channels, dataChannel)) {
    throw kit::FileError(name, 0, 0, "The data file was not left open to be read.");
  }
  const int fd = session.channels.channels[dataChannel].fd;
  // The lines already passed are counted before reading starts, so that a problem in a row can
  // name its line in the whole file.
  const mibo::formats::PieceInput input{fd, name, conting::linesBeforePosition(fd), 0};
  kit::Progress progress = kit::startProgress(session, kit::channelSize(session, dataChannel));
  conting::CrossCounts counts;
  try {
    counts = conting::countFile(input, layout, mibo::formats::PieceSettings{},
                                [&](const mibo::formats::PieceProgress& read) {
                                  kit::showProgress(session, progress, read.rows, read.bytes);
                                });
  } catch (const mibo::formats::FormatError& error) {
    // Cleared here as well as after a normal count, so that the progress display is gone before
    // the error is reported.
    kit::clearProgress(session);
    throw mibo::programs::fileErrorOf(error);
  }
  kit::clearProgress(session);
  const std::string problem = conting::nothingToCountProblem(counts);
  // Thrown before the report is begun, so a run without usable rows adds no tables to the output.
  if (!problem.empty()) throw kit::FileError(name, 0, 0, problem);
  return counts;
}

void crosstabulate(kit::Session& session) {
  // Checked before the first question, so that nobody answers them all for a run that has nowhere
  // to write.
  if (!session.output.open) {
    throw kit::FileError(session.block.outputName, 0, 0,
                         "The output was not left open to be written.");
  }
  mibo::printLine(session.console, "");
  const conting::CrossLayout layout = askLayout(session);
  mibo::printLine(session.console, "");
  mibo::printLine(session.console, "     Counting the rows of " + session.block.dataName);
  // All counting ends before the report starts, so a bad row leaves no half-written tables.
  const conting::CrossCounts counts = countData(session, layout);
  conting::ChannelSink sink(session);
  mibo::formats::ReportWriter report(sink);
  conting::writeCrossReport(report, counts);
  // The sink keeps a last line without CR LF until it is flushed, so this must come before the
  // closing message. A write that fails throws, and then that message is not printed.
  sink.flush();
  mibo::printLine(session.console, "     " + std::to_string(counts.rowsUsed) + " of " +
                                       std::to_string(counts.rowsRead) +
                                       " rows counted; the tables are in " +
                                       session.block.outputName + ".");
}

}  // namespace

int main() {
  return kit::runProgram({"CONTING.EXE", crosstabulate});
}
