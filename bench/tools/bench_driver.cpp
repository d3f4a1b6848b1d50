// The shell's own code on the paths that bench/run times, one path per run of this program:
// the whole shell at dialog level (scripted keys, a launcher that stops at the hand-off, the
// real printer), or one console or channel operation on its own.
//
//   bench_driver control FOLDER NAME    choice 1 on control file NAME, up to the hand-off
//   bench_driver crosstab FOLDER DATA SKIP   choice 4 skipping SKIP lines of DATA
//   bench_driver skip FILE LINES        LINES lines skipped on channel 2
//   bench_driver print FOLDER OUTPUT    review of OUTPUT: not shown, printed through lp
//   bench_driver list FOLDER            the listing of "*" drawn on /dev/null
//   bench_driver bytes FOLDER           bytes written against characters shown (a table)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"
#include "console/Console.h"
#include "console/Screen.h"
#include "files/Channels.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/SystemCalls.h"
#include "session/ShellState.h"
#include "shell/FileColumns.h"
#include "shell/Shell.h"
#include "terminal/AnsiWriter.h"

namespace {

using namespace mibo;

// Keys from a script; each read first notes how many bytes had gone to the terminal and
// what the screen showed, so that a run can be cut into the stretches between two keys.
class ScriptedKeys : public Keyboard {
 public:
  struct Mark {
    std::size_t bytes;
    std::size_t shown;
  };
  std::deque<Key> keys;
  std::vector<Mark> marks;
  const std::string* written = nullptr;
  const Screen* screen = nullptr;

  explicit ScriptedKeys(std::string_view text) {
    for (char c : text) keys.push_back(Key{std::string(1, c), std::string(1, c)});
  }
  std::optional<Key> pollKey() override {
    if (keys.empty()) return std::nullopt;
    return next();
  }
  Key waitKey() override {
    if (keys.empty()) throw EndOfInput();
    return next();
  }

 private:
  Key next();
};

// The bytes of the characters the screen shows: each row up to its last character that is
// not a blank, as UTF-8.
std::size_t shownBytes(const Screen& screen, int rows) {
  std::size_t total = 0;
  for (int row = 1; row <= rows; ++row) {
    std::string text = rowText(screen, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    total += text.size();
  }
  return total;
}

Key ScriptedKeys::next() {
  if (written != nullptr && screen != nullptr)
    marks.push_back({written->size(), shownBytes(*screen, screenRows)});
  Key key = keys.front();
  keys.pop_front();
  return key;
}

// At the hand-off the real shell is replaced by the package program; here the run ends there,
// as promptly: the channels settled (every byte written is in its file), then exit.
class StopLauncher : public Launcher {
 public:
  [[noreturn]] void launch(std::string_view, const HandOffBlock&, const ConsoleLine&,
                           ChannelTable& channels) override {
    settleChannels(channels);
    std::fflush(nullptr);
    ::_exit(0);
  }
};

class CaptureSink : public ByteSink {
 public:
  std::string bytes;
  void write(std::string_view more) override { bytes += more; }
};

// The shell at dialog level in FOLDER, with the real printer and clock.
int runShellOn(const char* folder, std::string_view keys, const HandOffBlock& block) {
  if (::chdir(folder) != 0) throw std::runtime_error("no folder");
  ShellState state;
  ScriptedKeys keyboard(keys);
  StopLauncher launcher;
  const auto printer = makeLpPrinter(realSystemCalls());
  state.console.keyboard = &keyboard;
  state.channels.system = &realSystemCalls();
  state.channels.consoleWriter = [&state](std::string_view text) {
    printText(state.console, text);
  };
  state.platform = Platform{&launcher, printer.get(), &localClock()};
  state.block = block;
  try {
    return runShell(state) == exitQuit ? 0 : 1;
  } catch (const EndOfInput&) {
    std::fputs("bench_driver: the keys ran out before the end\n", stderr);
    return 1;
  }
}

int skipLines(const char* file, long lines) {
  ChannelTable table;
  table.system = &realSystemCalls();
  openForReading(table, file, handoff::crosstabDataChannel);
  for (long i = 0; i < lines; ++i)
    skipLine(table, handoff::crosstabDataChannel);  // as the crosstabulation skips
  settleChannels(table);
  return 0;
}

int listFolder(const char* folder) {
  if (::chdir(folder) != 0) throw std::runtime_error("no folder");
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  FdSink sink(fd);
  AnsiWriter writer(sink, screenRows, screenColumns);
  Console console;
  console.display = &writer;
  writer.take();
  listFiles(console, "*");
  writer.flush(console.screen);
  return 0;
}

// One stretch of output: the bytes written and the characters shown, as a table row.
void printFigure(const char* what, std::size_t bytes, std::size_t shown) {
  const double goal = 1.1 * static_cast<double>(shown) + 64;
  std::printf("%s\t%zu\t%zu\t%.3f\t%s\n", what, bytes, shown,
              static_cast<double>(bytes) / static_cast<double>(shown),
              static_cast<double>(bytes) <= goal ? "met" : "missed");
}

// The shell from start-up with every byte captured through the terminal writer.
struct CapturedRun {
  CaptureSink sink;
  AnsiWriter writer{sink, screenRows, screenColumns};
  ShellState state;
  ScriptedKeys keyboard;
  StopLauncher launcher;
  std::unique_ptr<Printer> printer = makeLpPrinter(realSystemCalls());

  explicit CapturedRun(std::string_view keys) : keyboard(keys) {
    keyboard.written = &sink.bytes;
    keyboard.screen = &state.console.screen;
    state.console.keyboard = &keyboard;
    state.console.display = &writer;
    state.channels.system = &realSystemCalls();
    state.channels.consoleWriter = [this](std::string_view text) {
      printText(state.console, text);
    };
    state.platform = Platform{&launcher, printer.get(), &localClock()};
    writer.take();
  }
  void run() {
    try {
      runShell(state);
    } catch (const EndOfInput&) {
    }
  }
};

int bytesTable(const char* folder) {
  if (::chdir(folder) != 0) throw std::runtime_error("no folder");
  std::printf("stretch\tbytes\tshown\tratio\tgoal\n");
  {
    // Start-up to the main menu's prompt: everything before the first key is read.
    CapturedRun run("Q\r");
    run.run();
    const auto& first = run.keyboard.marks.at(0);
    printFigure("main menu", first.bytes, first.shown);
  }
  {
    // Review of a 44-line output: the page after the display question (cleared screen, 22
    // lines, the pause prompt), then the next 22 lines scrolling rows 1-24.
    std::ofstream out("PAGE.OUT", std::ios::binary | std::ios::trunc);
    for (int i = 1; i <= 44; ++i) {
      std::string line = "  Line " + std::to_string(i) + ":";
      while (line.size() < static_cast<std::size_t>(40 + (i * 7) % 40)) line += " 12.345";
      out << line << "\r\n";
    }
    out.close();
    CapturedRun run("\rxxn\rQ\r");
    run.state.block.outputName = "PAGE.OUT";
    run.run();
    const auto& marks = run.keyboard.marks;
    // Keys: Enter at the display question (mark 0), the first pause (1), the second (2).
    printFigure("review page", marks.at(1).bytes - marks.at(0).bytes, marks.at(1).shown);
    std::remove("PAGE.OUT");
  }
  {
    // 24 lines of 80 characters printed at the bottom: rows 1-24 scrolled 24 times.
    CaptureSink sink;
    AnsiWriter writer(sink, screenRows, screenColumns);
    Console console;
    console.display = &writer;
    writer.take();
    moveCursor(console, 24, 1);
    writer.flush(console.screen);
    const std::size_t before = sink.bytes.size();
    const std::string line(80, 'x');
    for (int i = 0; i < 24; ++i) printLine(console, line);
    writer.flush(console.screen);
    printFigure("scroll rows 1-24", sink.bytes.size() - before, 24 * 80);
  }
  return 0;
}

int usage() {
  std::fputs("usage: bench_driver control|crosstab|skip|print|list|bytes ...\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string_view mode = argv[1];
  try {
    if (mode == "control" && argc == 4)
      return runShellOn(argv[2], "1\r" + std::string(argv[3]) + "\r", {});
    if (mode == "crosstab" && argc == 5)
      return runShellOn(argv[2], "4\rTABLE.OUT\r" + std::string(argv[3]) + "\r" + argv[4] + "\rn\r",
                        {});
    if (mode == "skip" && argc == 4) return skipLines(argv[2], std::atol(argv[3]));
    if (mode == "print" && argc == 4) {
      HandOffBlock block;
      block.outputName = argv[3];
      return runShellOn(argv[2], "n\ry\rQ\r", block);
    }
    if (mode == "list" && argc == 3) return listFolder(argv[2]);
    if (mode == "bytes" && argc == 3) return bytesTable(argv[2]);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "bench_driver: %s\n", failure.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_driver: %s\n", error.what());
    return 1;
  }
  return usage();
}
