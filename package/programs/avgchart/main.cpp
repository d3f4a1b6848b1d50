// AVGCHART.EXE: reads the analysis section of the control file from where the shell left it,
// takes the cell means of the dependent variable, asks which factor runs across and which
// gives the lines, and draws the chart on the console and into NAME.SVG beside the control
// file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CellMeans.h"
#include "ChartInput.h"
#include "ChartSeries.h"
#include "ConsoleChart.h"
#include "SvgChart.h"
#include "console/Replies.h"
#include "files/Channels.h"
#include "formats/ByteSink.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"
#include "kit/FileError.h"
#include "kit/Frame.h"
#include "kit/Progress.h"
#include "kit/Prompts.h"

namespace {

namespace kit = mibo::kit;
namespace avgchart = mibo::avgchart;

// The place among the session's channels where the open control file is expected.
constexpr int controlChannel = 1;
// Leaves row 22 free below the 21 rows of the chart.
constexpr int messageRow = 23;

// Carries the file, line, column and message of a reading problem over unchanged into the error
// type this program throws.
kit::FileError fileErrorOf(const mibo::formats::Problem& problem) {
  return kit::FileError(problem.file, problem.line, problem.column, problem.message);
}

// Reads on from where the control file's descriptor stands. Passing the result of linesBefore to
// the source makes line numbers in errors count from the start of the file and not from the
// section.
avgchart::CellMeans readMeans(kit::Session& session) {
  const std::string& controlName = session.block.controlName;
  // Checked before the descriptor is taken from the channel below.
  if (!mibo::isOpen(session.channels, controlChannel)) {
    throw kit::FileError(controlName, 0, 0, "The control file was not handed over.");
  }
  const int fd = session.channels.channels[controlChannel].fd;
  mibo::formats::FdLineSource control(fd, controlName, avgchart::linesBefore(fd));
  kit::Progress progress = kit::startProgress(session);
  try {
    avgchart::CellMeans cells = avgchart::loadCellMeans(
        control, controlName, [&](std::int64_t rows, long long bytes, long long totalBytes) {
          // The total is known only once loadCellMeans has found where the rows are, so it arrives
          // with each call; it is -1 for rows in the control file.
          progress.totalBytes = totalBytes;
          kit::showProgress(session, progress, rows, bytes);
        });
    kit::clearProgress(session);
    return cells;
  } catch (const mibo::formats::FormatError& error) {
    // The progress display is cleared here as well as after success, so that it is gone before the
    // error is told.
    kit::clearProgress(session);
    throw fileErrorOf(error.problem());
  }
}

// Joins the letters with spaces, leaving out the factor at `except`: for A, B and C with `except`
// 1 the text is "A C".
std::string lettersOf(const std::vector<avgchart::Factor>& factors,
                      std::optional<std::size_t> except) {
  std::string letters;
  for (std::size_t k = 0; k < factors.size(); ++k) {
    if (except && k == *except) continue;
    if (!letters.empty()) letters += ' ';
    letters += factors[k].letter;
  }
  return letters;
}

// Asks for one of the factors (not `except`) by its letter until the reply names one.
std::size_t askFactor(kit::Session& session, const std::string& question,
                      const std::vector<avgchart::Factor>& factors, std::size_t defaultFactor,
                      std::optional<std::size_t> except) {
  // The same list serves the question and the reminder, so both name just the letters the loop
  // accepts. The default must be a valid index other than `except`, or its letter would be turned
  // down.
  const std::string letters = lettersOf(factors, except);
  const std::string prompt = "     " + question + " (" + letters + "): ";
  for (;;) {
    const std::string reply =
        mibo::firstLetter(kit::ask(session, prompt, std::string(1, factors[defaultFactor].letter)));
    for (std::size_t k = 0; k < factors.size(); ++k) {
      // Only the reply is raised to upper case, so a factor is matched by an upper-case letter of
      // the design. The cast is needed because toupper is not defined for negative char values.
      if (reply.size() == 1 && (except == std::nullopt || k != *except) &&
          std::toupper(static_cast<unsigned char>(reply[0])) == factors[k].letter) {
        return k;
      }
    }
    mibo::printLine(session.console, "     Give one of the letters " + letters + ".");
  }
}

void showChart(kit::Session& session, const avgchart::ConsoleChart& chart) {
  mibo::Console& console = session.console;
  // Kept from before the first change of colour, both to paint text that has no colour of its own
  // and to put the screen back at the end.
  const int foreground = console.screen.fg;
  const int background = console.screen.bg;
  const int border = console.screen.border;
  mibo::clearScreen(console);
  for (int row = 0; row < avgchart::chartRows; ++row) {
    const std::string& text = chart.rows[row];
    // Trailing blanks are not printed, since the screen has just been cleared; a row of blanks is
    // skipped altogether.
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    std::size_t start = 0;
    while (start <= end) {
      const int colour = chart.colours[row][start];
      // Characters of one colour are printed in one go. If the text ends at index 9, with colour
      // -1 up to index 3 and 14 from there on, the row takes two prints, at columns 1 and 5.
      // Blanks inside the text count with the colour they hold.
      std::size_t stop = start;
      while (stop <= end && chart.colours[row][stop] == colour) ++stop;
      mibo::moveCursor(console, row + 1, static_cast<int>(start) + 1);
      mibo::setColours(console, colour == avgchart::ownColour ? foreground : colour, background,
                       border);
      mibo::printText(console, std::string_view(text).substr(start, stop - start));
      start = stop;
    }
  }
  // Without this, the messages under the chart would take the colour of the last run printed.
  mibo::setColours(console, foreground, background, border);
}

// Compares device and inode instead of names, so a link or another spelling of the path is
// recognised too. If either file cannot be looked up, as when the picture does not exist yet, the
// answer is no.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void writeSvg(const std::string& svgName, const std::string& controlName,
              const avgchart::ChartSeries& series) {
  // The control file itself may end in .SVG: it is never written over.
  if (sameFile(svgName, controlName)) {
    throw kit::FileError(svgName, 0, 0,
                         "The chart is not written: its name is that of the control file.");
  }
  // Opening already empties an existing file, which is why the comparison with the control file
  // has to come first. The mode 0666 is narrowed by the user's umask.
  const int fd = ::open(svgName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    throw kit::FileError(svgName, 0, 0,
                         "The chart cannot be written: " + std::string(std::strerror(errno)) + ".");
  }
  try {
    mibo::formats::FdSink sink(fd, svgName);
    avgchart::writeSvgChart(sink, series);
    // Flushed inside the try, so that a failure to write the last bytes is reported like an
    // earlier one. The sink's scope ends before the descriptor is closed on either path.
    sink.flush();
  } catch (const mibo::formats::WriteError& error) {
    ::close(fd);
    throw kit::FileError(svgName, 0, 0,
                         "The chart cannot be written: " + std::string(error.what()));
  }
  // Some file systems report a failed write only at close, so the picture counts as written only
  // when this succeeds.
  if (::close(fd) != 0) {
    throw kit::FileError(svgName, 0, 0,
                         "The chart cannot be written: " + std::string(std::strerror(errno)) + ".");
  }
}

// Runs the program in order: the data are read in full before the first question, so a problem in
// them is told before the user has chosen anything. The chart is on the screen before the picture
// is tried.
void chartMeans(kit::Session& session) {
  mibo::printLine(session.console, "     Chart of the means");
  const avgchart::CellMeans cells = readMeans(session);
  // A design with one factor leaves nothing to choose. It goes across, defaultLines then finds no
  // other, and the second question is skipped too.
  const std::size_t across = cells.factors.size() == 1
                                 ? 0
                                 : askFactor(session, "Factor across the chart", cells.factors,
                                             avgchart::defaultAcross(cells), std::nullopt);
  std::optional<std::size_t> lines = avgchart::defaultLines(cells, across);
  // Passing `across` as the exception keeps the two choices different, which chartSeries demands.
  if (lines) lines = askFactor(session, "Factor for the lines", cells.factors, *lines, across);
  const avgchart::ChartSeries series = avgchart::chartSeries(cells, across, lines);
  showChart(session, avgchart::consoleChart(series, session.console.screen.bg));
  const std::string& controlName = session.block.controlName;
  const std::string svgName = avgchart::svgNameFor(controlName);
  // Only a failure of the picture is caught here; an error from readMeans leaves this function, as
  // there is no chart to show.
  try {
    writeSvg(svgName, controlName, series);
    mibo::moveCursor(session.console, messageRow, 1);
    mibo::printLine(session.console, "     The chart is also written to " + svgName + ".");
  } catch (const kit::FileError& error) {
    // Told under the chart, which stays on the screen; there is no output to tell it in.
    mibo::moveCursor(session.console, messageRow - 1, 1);
    // Starts in row 22, one row higher than the success message, to give an error of several lines
    // more room.
    for (const std::string& line : kit::errorLines(error)) mibo::printLine(session.console, line);
  }
  mibo::printText(session.console, "Press any key to continue");
  // Holds the chart on the screen until the user has seen it.
  mibo::waitForKey(session.console);
}

}  // namespace

int main() {
  return kit::runProgram({"AVGCHART.EXE", chartMeans});
}
