// A stand-in for the package programs of Mibo. One executable under the ten names of the
// package: by the name it was started under it knows which program it plays. It shows what
// the shell handed it, does no statistics, and hands back to mibo. Under any other name it
// shows what it got and ends.
//
// MIBO_STANDIN_NOWAIT: set, it does not wait for Enter before handing back.
// MIBO_STANDIN_LOG: a file to which one line per run is appended, tab separated:
//   program=NAME pid=PID block=received|absent|invalid controlName=... dataName=... outputName=...
//   reservedSlot=... packageTitle=... console=FG,BG,BORDER,ROW,COLUMN|none, one
//   channelN=OFFSET:FILE per open channel, otherDescriptors=FD,FD... (other descriptors above
//   2 that were open on arrival, the block's excepted)
//   (values with backslash escapes for \ TAB LF CR and \xHH for other control bytes).
// MIBO_STANDIN_NOHANDBACK: set, it ends after showing what it got instead of handing back.
// MIBO_STANDIN_FILLDESCRIPTORS: set, every descriptor below 100 is taken before handing back.

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mibo/package.h"

namespace {

namespace package = mibo::package;
namespace handoff = mibo::handoff;

// What a program does with its hand-off.
enum class Role {
  analysis,  // writes its own lines to channel 3 and hands back with outputName kept
  chart,     // draws what it reads from channel 1, hands back with outputName empty
  crosstab,  // counts channel 2's lines into channel 3, outputName kept
  utility,   // shows what it got; nothing to review afterwards
};

struct Program {
  std::string_view name;
  std::string_view work;  // what the real program does
  Role role;
  bool setsPlotMarker;
};

constexpr std::array<Program, 10> programTable{{
    {"AOVCALC.EXE", "analysis of covariance and trend analysis", Role::analysis, true},
    {"AVGCHART.EXE", "plotting of means", Role::chart, false},
    {"SCATTER.EXE", "scattergrams", Role::utility, false},
    {"REGR4.EXE", "hierarchical regression, single precision", Role::analysis, false},
    {"REGR8.EXE", "hierarchical regression, double precision", Role::analysis, false},
    {"INDVARS.EXE", "dummy variables", Role::analysis, false},
    {"CONTING.EXE", "crosstabulation", Role::crosstab, false},
    {"MISCSTAT.EXE", "miscellaneous statistics", Role::utility, false},
    {"PREPARE.EXE", "setting up control files", Role::utility, false},
    {"ENTRY.EXE", "storing and transferring data", Role::utility, false},
}};

constexpr Program unknownProgram{"", "no program of the package", Role::utility, false};

const Program& programNamed(std::string_view name) {
  for (const Program& program : programTable) {
    if (program.name == name) return program;
  }
  return unknownProgram;
}

constexpr int screenWidth = 79;  // stay off column 80 so that no line wraps
constexpr int barWidth = 50;
constexpr std::size_t barsShown = 5;  // the whole screen stays within 24 rows

// What the screen shows, counted so that the hand-back can tell where the cursor is.
class Screen {
 public:
  void line(std::string_view text = {}) {
    std::string shown(text.substr(0, screenWidth));
    std::cout << shown << "\r\n";
    ++rows_;
  }
  void text(std::string_view text) { std::cout << text; }
  void rowEndedByTerminal() { ++rows_; }
  int rowsUsed() const { return rows_; }

 private:
  int rows_ = 0;
};

// Control characters made visible, so that a value always shows on one row. The C1 control
// characters U+0080-U+009F (two bytes in UTF-8) command a terminal as well: "\uHHHH".
std::string visible(std::string_view value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    const auto next = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0;
    if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      shown += "\\u00";
      shown += digits[next >> 4];
      shown += digits[next & 15];
      ++i;
    } else if (c == '\\') {
      shown += "\\\\";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      shown += "\\x";
      shown += digits[c >> 4];
      shown += digits[c & 15];
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string shortened(const std::string& text, std::size_t room) {
  if (text.size() <= room) return text;
  return "..." + text.substr(text.size() - (room - 3));
}

struct Arrival {
  std::string program;
  package::Received received;
  std::vector<package::OpenChannel> channels;
  std::vector<int> otherDescriptors;  // open above 2 and not the block's or a channel's
};

std::vector<int> otherOpenDescriptors() {
  std::vector<int> found;
  DIR* folder = ::opendir("/proc/self/fd");
  if (folder == nullptr) return found;
  const int own = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    const int fd = std::atoi(entry->d_name);
    const bool channel =
        fd > package::blockDescriptor && fd <= package::channelDescriptor(package::highestChannel);
    if (fd > 2 && fd != own && !channel) found.push_back(fd);
  }
  ::closedir(folder);
  std::sort(found.begin(), found.end());
  return found;
}

void appendLog(const Arrival& arrival) {
  const char* logName = std::getenv("MIBO_STANDIN_LOG");
  if (logName == nullptr || *logName == '\0') return;
  const package::Block& block = arrival.received.block;
  std::string entry = "program=" + visible(arrival.program);
  entry += "\tpid=" + std::to_string(::getpid());
  constexpr std::array<std::string_view, 3> states{"absent", "received", "invalid"};
  entry += "\tblock=" + std::string(states[static_cast<std::size_t>(arrival.received.state)]);
  entry += "\tcontrolName=" + visible(block.controlName);
  entry += "\tdataName=" + visible(block.dataName);
  entry += "\toutputName=" + visible(block.outputName);
  entry += "\treservedSlot=" + visible(block.reservedSlot);
  entry += "\tpackageTitle=" + visible(block.packageTitle);
  entry += "\tconsole=";
  if (const auto& c = block.console) {
    entry += std::to_string(c->foreground) + ',' + std::to_string(c->background) + ',' +
             std::to_string(c->border) + ',' + std::to_string(c->row) + ',' +
             std::to_string(c->column);
  } else {
    entry += "none";
  }
  for (const package::OpenChannel& channel : arrival.channels) {
    entry += "\tchannel" + std::to_string(channel.channel) + '=' + std::to_string(channel.offset) +
             ':' + visible(channel.file);
  }
  entry += "\totherDescriptors=";
  for (std::size_t i = 0; i < arrival.otherDescriptors.size(); ++i) {
    entry += (i > 0 ? "," : "") + std::to_string(arrival.otherDescriptors[i]);
  }
  entry += '\n';
  const int fd = ::open(logName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  package::detail::writeAll(fd, entry);
  ::close(fd);
}

void showArrival(Screen& screen, const Arrival& arrival, const Program& program) {
  screen.line(" Mibo stand-in: " + arrival.program + " (" + std::string(program.work) + ")");
  screen.line(" A stand-in package program: it does no statistics.");
  screen.line();
  switch (arrival.received.state) {
    case package::BlockState::received:
      screen.line(" Hand-off block received:");
      break;
    case package::BlockState::absent:
      screen.line(" No hand-off block was received; the slots are empty:");
      break;
    case package::BlockState::invalid:
      screen.line(" The hand-off block received was not valid; the slots are empty:");
      break;
  }
  const package::Block& block = arrival.received.block;
  const std::array<std::pair<std::string_view, const std::string*>, 5> slots{{
      {"controlName ", &block.controlName},
      {"dataName    ", &block.dataName},
      {"outputName  ", &block.outputName},
      {"reservedSlot", &block.reservedSlot},
      {"packageTitle", &block.packageTitle},
  }};
  for (const auto& [name, value] : slots) {
    std::string shown = visible(*value);
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    screen.line("   " + std::string(name) + "  \"" + shown + "\"");
  }
  screen.line();
  if (!arrival.otherDescriptors.empty()) {
    std::string list;
    for (int fd : arrival.otherDescriptors) list += ' ' + std::to_string(fd);
    screen.line(" Other descriptors open:" + list);
  }
  if (arrival.channels.empty()) {
    screen.line(" Open channels: none");
    return;
  }
  screen.line(" Open channels:");
  for (const package::OpenChannel& channel : arrival.channels) {
    const std::string number = std::to_string(channel.channel);
    const std::string offset =
        channel.offset >= 0 ? "  at byte " + std::to_string(channel.offset) : "";
    const std::size_t room = screenWidth - 6 - offset.size();
    screen.line("   " + std::string(3 - std::min<std::size_t>(number.size(), 2), ' ') + number +
                "  " + shortened(visible(channel.file), room) + offset);
  }
}

// The rest of a channel from where it stands, as lines without their ends.
std::vector<std::string> readLines(int channel) {
  const std::string text = package::readChannel(channel);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool writeOutput(const std::vector<std::string>& lines) {
  if (!package::channelOpen(handoff::outputChannel)) return false;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  const bool written = package::writeChannel(handoff::outputChannel, text);
  package::closeChannel(handoff::outputChannel);
  return written;
}

void runAnalysis(Screen& screen, const Arrival& arrival, const Program& program,
                 package::Block& back) {
  const std::size_t dataLines = readLines(handoff::controlChannel).size();
  const std::vector<std::string> output{
      "",
      " Output of the stand-in for " + arrival.program + ": no statistics were computed.",
      " Control file: " + back.controlName,
      " Lines of data after the END line: " + std::to_string(dataLines),
      "\f",
      " End of the stand-in's output.",
  };
  screen.line();
  if (writeOutput(output)) {
    screen.line(" Wrote " + std::to_string(output.size()) + " lines to the output (channel 3).");
  } else {
    screen.line(" Channel 3 is not open: no output was written.");
  }
  if (program.setsPlotMarker) {
    back.dataName = std::string(package::plotMarker);
    screen.line(" The means can be plotted: dataName is set to the plot marker.");
  }
}

// The leading number of a line, when it has one.
std::optional<double> leadingNumber(const std::string& line) {
  const char* start = line.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  if (end == start || !std::isfinite(value)) return std::nullopt;
  if (*end != '\0' && *end != ' ' && *end != '\t' && *end != ',') return std::nullopt;
  return value;
}

void runChart(Screen& screen, package::Block& back) {
  screen.line();
  if (!package::channelOpen(handoff::controlChannel)) {
    screen.line(" Channel 1 is not open: nothing to chart.");
  } else {
    std::vector<double> values;
    for (const std::string& line : readLines(handoff::controlChannel)) {
      if (const auto value = leadingNumber(line)) values.push_back(*value);
    }
    package::closeChannel(handoff::controlChannel);
    if (values.empty()) {
      screen.line(" No numbers after the END line: nothing to chart.");
    } else {
      screen.line(" Chart of the first number of each line after the END line:");
      double largest = 0;
      for (double value : values) largest = std::max(largest, std::fabs(value));
      for (std::size_t i = 0; i < values.size() && i < barsShown; ++i) {
        const int length =
            largest > 0 ? static_cast<int>(std::lround(std::fabs(values[i]) / largest * barWidth))
                        : 0;
        char label[32];
        std::snprintf(label, sizeof label, " %10.3g |", values[i]);
        screen.line(label +
                    std::string(static_cast<std::size_t>(length), values[i] < 0 ? '-' : '#'));
      }
      if (values.size() > barsShown) {
        screen.line(" ... and " + std::to_string(values.size() - barsShown) + " more");
      }
    }
  }
  back.outputName.clear();
}

void runCrosstab(Screen& screen, package::Block& back) {
  const std::size_t dataLines = readLines(handoff::crosstabDataChannel).size();
  package::closeChannel(handoff::crosstabDataChannel);
  const std::vector<std::string> output{
      "",
      " Output of the stand-in for CONTING.EXE: no table was computed.",
      " Data file: " + back.dataName,
      " Lines of data after the title lines: " + std::to_string(dataLines),
  };
  screen.line();
  if (writeOutput(output)) {
    screen.line(" Wrote " + std::to_string(output.size()) + " lines to the output (channel 3).");
  } else {
    screen.line(" Channel 3 is not open: no output was written.");
  }
}

// In the terminal's normal mode: the line typed, echoed by the terminal.
void waitForEnter(Screen& screen) {
  screen.line();
  const char* noWait = std::getenv("MIBO_STANDIN_NOWAIT");
  screen.text(" Press Enter to return to Mibo ");
  std::cout.flush();
  if (noWait != nullptr) {
    screen.line();
    return;
  }
  char c = 0;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') break;
  }
  screen.rowEndedByTerminal();  // the echoed Enter took the cursor to the next row
}

// Every free descriptor below the block's taken, so that whatever the hand-back opens next
// lands on the block's own descriptor.
void fillDescriptors() {
  for (int fd = 3; fd < package::blockDescriptor; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", O_RDONLY);  // the lowest free: fd
  }
}

}  // namespace

int main(int, char** argv) {
  Arrival arrival;
  const std::string_view invoked = argv[0] != nullptr ? argv[0] : "";
  const std::size_t slash = invoked.rfind('/');
  arrival.program =
      std::string(slash == std::string_view::npos ? invoked : invoked.substr(slash + 1));
  arrival.received = package::readBlock();
  arrival.channels = package::openChannels();
  arrival.otherDescriptors = otherOpenDescriptors();
  appendLog(arrival);
  const Program& program = programNamed(arrival.program);

  std::cout << "\x1b[0m\x1b[H\x1b[2J";
  Screen screen;
  showArrival(screen, arrival, program);

  package::Block back = arrival.received.block;
  switch (program.role) {
    case Role::analysis:
      runAnalysis(screen, arrival, program, back);
      break;
    case Role::chart:
      runChart(screen, back);
      break;
    case Role::crosstab:
      runCrosstab(screen, back);
      break;
    case Role::utility:
      back.outputName.clear();  // it made no output: nothing to review
      break;
  }
  const bool known = &program != &unknownProgram;
  if (!known) {
    screen.line(" Not a name of the package's programs: it ends without handing back.");
    return 0;
  }
  waitForEnter(screen);
  if (std::getenv("MIBO_STANDIN_NOHANDBACK") != nullptr) return 0;

  // The screen now shows the terminal's own colours, which the shell takes as 7 on 0.
  const int border = arrival.received.block.console ? arrival.received.block.console->border : 0;
  back.console = package::Console{7, 0, border, std::min(screen.rowsUsed() + 1, 25), 1};
  if (std::getenv("MIBO_STANDIN_FILLDESCRIPTORS") != nullptr) fillDescriptors();
  const std::string reason = package::handBack(back);
  std::cout << " Mibo could not be started again: " << reason << "\r\n";
  return 1;
}
