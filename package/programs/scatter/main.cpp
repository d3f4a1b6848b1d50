// SCATTER.EXE: the scattergram of plotting's second sub-choice. It asks for a data file and
// two of its columns, reads the file twice (first for the ranges, r and the line, then for
// the cells of the console picture and the points of the SVG picture, written as they are
// read), shows the picture and hands back with nothing to review.

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "FormatFileError.h"
#include "ScatterCaption.h"
#include "ScatterData.h"
#include "ScatterGrid.h"
#include "ScatterLayout.h"
#include "ScatterSvg.h"
#include "base/Failure.h"
#include "files/Channels.h"
#include "files/SameFile.h"
#include "formats/ByteSink.h"
#include "kit/FileError.h"
#include "kit/Frame.h"
#include "kit/Progress.h"
#include "kit/Prompts.h"

namespace {

namespace kit = mibo::kit;
namespace scatter = mibo::scatter;

// The data file stays open on its own channel through both passes, so the picture needs a
// different channel number.
constexpr int dataChannel = 2;
constexpr int pictureChannel = 4;

void tell(kit::Session& session, const std::string& problem) {
  mibo::printLine(session.console, "     " + problem);
}

// Leaves the accepted file open on dataChannel, where readPass later finds its descriptor. An
// empty reply is simply asked again; a name that fails to open is reported first.
std::string askDataFile(kit::Session& session) {
  for (;;) {
    const std::string name = kit::ask(session, "     Name of data file: ");
    if (name.empty()) continue;
    try {
      mibo::openForReading(session.channels, name, dataChannel);
      return name;
    } catch (const mibo::Failure&) {
      tell(session, name + " cannot be read.");
    }
  }
}

// Needs the number of values in a row to be settled already, since the reply is checked against
// it. An empty problem text means the column is accepted.
int askColumn(kit::Session& session, const std::string& prompt, int values) {
  for (;;) {
    const int column = kit::askNumber(session, prompt, "");
    const std::string problem = scatter::columnProblem(column, values);
    if (problem.empty()) return column;
    tell(session, problem);
  }
}

// The reply carries two optionals. An absent outer one means the reply was not usable and is asked
// again; an absent inner one means no bound, and the caller's `none` value is returned.
double askBound(kit::Session& session, const std::string& prompt, double none) {
  for (;;) {
    const std::optional<std::optional<double>> bound =
        scatter::boundReply(kit::ask(session, prompt, "none"));
    if (bound) return bound->value_or(none);
    tell(session, "Give a number, or none.");
  }
}

scatter::ValidRange askRange(kit::Session& session, const std::string& variable) {
  for (;;) {
    // A fresh range on each turn restores the default limits, so a reply of none after a rejected
    // pair does not pick up the bound that was just refused.
    scatter::ValidRange range;
    range.lowest =
        askBound(session, "          Lowest valid " + variable + " value: ", range.lowest);
    range.highest =
        askBound(session, "          Highest valid " + variable + " value: ", range.highest);
    const std::string problem = scatter::rangeProblem(range);
    if (problem.empty()) return range;
    tell(session, problem);
  }
}

scatter::ScatterLayout askLayout(kit::Session& session) {
  scatter::ScatterLayout layout;
  // A negative count becomes 0, so a reply of -3 skips no lines.
  layout.skip =
      std::max(0, static_cast<int>(kit::askNumber(
                      session, "     Number of title (text) lines to be skipped: ", "0")));
  for (;;) {
    layout.values = kit::askNumber(session, "     Number of values in each row: ", "");
    const std::string problem = scatter::valuesProblem(layout.values);
    if (problem.empty()) break;
    tell(session, problem);
  }
  // The two columns can be checked only now that layout.values has passed valuesProblem.
  layout.xColumn = askColumn(session, "     X variable (across), column number: ", layout.values);
  layout.x = askRange(session, "X");
  layout.yColumn = askColumn(session, "     Y variable (up), column number: ", layout.values);
  layout.y = askRange(session, "Y");
  return layout;
}

std::string askPictureName(kit::Session& session, const std::string& data) {
  for (;;) {
    const std::string name =
        kit::ask(session, "     Picture file: ", scatter::pictureNameFor(data));
    // The data file is read again while the picture is being written, so creating the picture over
    // it would destroy the input of the second pass.
    if (mibo::sameFile(session.channels, name, data)) {
      tell(session, "The picture would overwrite the data file.");
      continue;
    }
    return name;
  }
}

// The picture's file, created for writing; only a file will do, not a device.
int openPicture(kit::Session& session, const std::string& name) {
  try {
    mibo::openForWriting(session.channels, name, pictureChannel);
  } catch (const mibo::Failure&) {
    // The Failure from opening becomes a FileError that carries the name of the picture; the two
    // zeros are given because no place in a file is concerned.
    throw kit::FileError(name, 0, 0, "The picture file cannot be created.");
  }
  // The kind of device is looked up on the channel once it is open, so a refused device has to be
  // closed again before the error is thrown.
  if (session.channels.channels[pictureChannel].device != mibo::ChannelDevice::file) {
    mibo::closeChannels(session.channels, {pictureChannel});
    throw kit::FileError(name, 0, 0, "The picture must go to a file, not to a device.");
  }
  return session.channels.channels[pictureChannel].fd;
}

// One pass over the data file from its start: the first where the file was just opened,
// the second after going back to the start.
template <typename Pass>
auto readPass(kit::Session& session, const std::string& data, bool again, Pass pass) {
  const int fd = session.channels.channels[dataChannel].fd;
  // Only the second pass seeks. Input that cannot be repositioned therefore gets through the first
  // pass and is refused here, where lseek returns -1 instead of 0.
  if (again && ::lseek(fd, 0, SEEK_SET) != 0) {
    throw kit::FileError(data, 0, 0, "The data file cannot be read a second time.");
  }
  // Each pass has its own line source, so nothing the first one had read ahead can reach the
  // second.
  mibo::formats::FdLineSource source(fd, data);
  kit::Progress progress = kit::startProgress(session, kit::channelSize(session, dataChannel));
  // Holds references to the session and to the local progress, so the pass must not keep it after
  // returning.
  const scatter::PairProgress shown = [&](long long rows, std::uint64_t bytes) {
    kit::showProgress(session, progress, rows, static_cast<long long>(bytes));
  };
  try {
    auto result = pass(source, shown);
    kit::clearProgress(session);
    return result;
  } catch (const mibo::formats::FormatError& error) {
    // The progress display is cleared before the error leaves, as on the normal path, so a message
    // does not land on top of it.
    kit::clearProgress(session);
    throw mibo::programs::fileErrorOf(error);
  }
}

// Gives 12 on a background of 14 or 6 and 14 on the others, so the result never equals the
// background it is drawn on.
int lineColourOn(int background) {
  return background == 14 || background == 6 ? 12 : 14;
}

// Draws the rows one character at a time, because the colour can change from cell to cell. The
// marks in `line` are row-major, plotColumns to a row, and must cover plotRows rows.
void showPicture(kit::Session& session, const std::string& heading,
                 const std::vector<std::string>& rows, const std::vector<bool>& line,
                 const std::string& statistics, const std::string& equation,
                 const std::string& pictureName) {
  mibo::Console& console = session.console;
  // The colours in force on entry are kept so that each coloured cell, and the equation, can be
  // followed by a return to them.
  const int foreground = console.screen.fg;
  const int background = console.screen.bg;
  const int border = console.screen.border;
  mibo::clearScreen(console);
  mibo::printText(console, heading.substr(0, 79));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    mibo::moveCursor(console, static_cast<int>(r) + 2, 1);
    const std::string& text = rows[r];
    for (std::size_t c = 0; c < text.size(); ++c) {
      // plotLeft counts screen columns from 1 and c counts from 0, so the character at c =
      // plotLeft - 1 is cell 0. Characters further left get a negative cell.
      const int cell = static_cast<int>(c) - (scatter::plotLeft - 1);
      // The range tests must come before the lookup: rows below the plot and characters beside it
      // have no entry in the marks.
      const bool onLine = r < static_cast<std::size_t>(scatter::plotRows) && cell >= 0 &&
                          cell < scatter::plotColumns &&
                          line[r * scatter::plotColumns + static_cast<std::size_t>(cell)];
      if (onLine) mibo::setColours(console, lineColourOn(background), background, border);
      mibo::printText(console, std::string_view(text).substr(c, 1));
      if (onLine) mibo::setColours(console, foreground, background, border);
    }
  }
  // The heading takes row 1 and the picture starts on row 2, so pictureRows rows end on row
  // pictureRows + 1 and the statistics follow directly.
  mibo::moveCursor(console, scatter::pictureRows + 2, 1);
  mibo::printText(console, statistics.substr(0, 79));
  mibo::moveCursor(console, scatter::pictureRows + 3, 1);
  mibo::setColours(console, lineColourOn(background), background, border);
  mibo::printText(console, equation.substr(0, 79));
  mibo::setColours(console, foreground, background, border);
  mibo::moveCursor(console, 24, 1);
  // The cut applies to the name with its 9-character label, leaving 41 characters for the name.
  // The prompt after it is never cut, and the whole line is at most 80 characters.
  mibo::printText(console,
                  ("Picture: " + pictureName).substr(0, 50) + "     Press any key to continue");
  mibo::waitForKey(console);
  mibo::moveCursor(console, 24, 1);
  mibo::printLine(console, "");
}

void drawScattergram(kit::Session& session) {
  mibo::printLine(session.console, "");
  mibo::printLine(session.console, "     Scattergram");
  mibo::printLine(session.console, "");
  const std::string data = askDataFile(session);
  const scatter::ScatterLayout layout = askLayout(session);
  const std::string pictureName = askPictureName(session, data);
  mibo::printLine(session.console, "");

  // The ranges must be known before any point can be placed, so this pass only gathers the summary
  // and draws nothing.
  const scatter::ScatterSummary summary = readPass(
      session, data, false, [&](mibo::formats::LineSource& source, const scatter::PairProgress& p) {
        return scatter::summarize(source, layout, p);
      });
  const std::string problem = scatter::nothingToDrawProblem(summary);
  // Thrown before the picture is opened, so data with nothing to draw creates no picture file.
  if (!problem.empty()) throw kit::FileError(data, 0, 0, problem);
  const scatter::ScatterLine line = scatter::fitLine(summary.moments);
  std::string statistics = scatter::statisticsText(summary.counts.pairs, line);
  if (summary.counts.missing > 0) {
    statistics += "   (" + std::to_string(summary.counts.missing) + " of " +
                  std::to_string(summary.counts.rowsRead) + " rows missing)";
  }
  const std::string equation = scatter::equationText(line);
  const std::string xTitle = "X: column " + std::to_string(layout.xColumn);
  const std::string yTitle = "Y: column " + std::to_string(layout.yColumn);

  // The second pass: the cells, and the picture's points as they are read.
  scatter::ScatterGrid grid = scatter::emptyGrid(summary);
  // Opened outside the try block: if this throws, the handlers that delete the picture do not run.
  const int pictureFd = openPicture(session, pictureName);
  // Copied while the channel is open, because the handlers close the channel before they remove
  // the file by this path.
  const std::string picturePath = session.channels.channels[pictureChannel].hostPath;
  try {
    // The sink and the writer live inside the try block, so both are destroyed before a handler
    // closes the descriptor they use.
    mibo::formats::FdSink sink(pictureFd, pictureName);
    mibo::formats::SvgWriter svg(sink, scatter::svgWidth, scatter::svgHeight);
    const mibo::formats::PlotArea area = scatter::svgArea(grid);
    scatter::startSvg(svg, area, xTitle, yTitle);
    readPass(session, data, true,
             [&](mibo::formats::LineSource& source, const scatter::PairProgress& p) {
               // Each pair goes to the console grid and to the SVG in the same step, so the points
               // need not be held in memory.
               return scatter::readPairs(
                   source, layout,
                   [&](double x, double y) {
                     scatter::addPoint(grid, x, y);
                     scatter::drawSvgPoint(svg, area, x, y);
                   },
                   p);
             });
    scatter::finishSvg(svg, area, line, statistics, equation);
    // Flushing here makes a late write error surface inside the try block, where the incomplete
    // picture is still removed.
    sink.flush();
  } catch (const mibo::formats::WriteError& error) {
    mibo::closeChannels(session.channels, {pictureChannel});
    ::unlink(picturePath.c_str());
    throw kit::FileError(pictureName, 0, 0,
                         std::string("The picture could not be written: ") + error.what());
  } catch (...) {
    // A picture left unfinished is not left to be taken for a whole one.
    mibo::closeChannels(session.channels, {pictureChannel});
    ::unlink(picturePath.c_str());
    throw;
  }
  // Both files are closed before the picture is shown, so the SVG is complete while the program
  // waits for a key.
  mibo::closeChannels(session.channels, {pictureChannel, dataChannel});

  const std::string heading =
      yTitle + " against " + xTitle + "     1-9: points in a cell, #: ten or more";
  // The same marks go to pictureText and to showPicture, which keeps the coloured cells in step
  // with the line in the text.
  const std::vector<bool> lineMarks = scatter::lineCells(grid, line);
  showPicture(session, heading, scatter::pictureText(grid, lineMarks), lineMarks, statistics,
              equation, pictureName);
}

}  // namespace

int main() {
  return kit::runProgram({"SCATTER.EXE", drawScattergram});
}
