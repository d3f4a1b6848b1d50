// mibo: the menu shell on the user's terminal, wired to the real platform.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/Failure.h"
#include "console/Console.h"
#include "handoff/ExecLauncher.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/SystemCalls.h"
#include "platform/WriteAll.h"
#include "session/ShellState.h"
#include "shell/CommandLine.h"
#include "shell/Shell.h"
#include "terminal/Terminal.h"

namespace {

constexpr std::string_view invalidBlockText =
    "The hand-off block is not valid: starting afresh. Press any key to continue";

// Where the screen starts after a hand-back: the colours and cursor that the previous
// program told (row 25 taken as row 24: the shell writes there only after moving there),
// or else the cursor where the terminal has it and the terminal's own colours. What the
// terminal shows is kept, not cleared. A fresh start asks the terminal nothing.
void startWhereTheTerminalIs(mibo::Console& console, mibo::Terminal& terminal,
                             const mibo::Inherited& inherited) {
  if (inherited.kind == mibo::InheritedKind::fresh) return;
  const auto& line = inherited.decoded.console;
  if (inherited.kind == mibo::InheritedKind::block && line) {
    mibo::setColours(console, line->foreground, line->background, line->border);
    mibo::moveCursor(console, std::min(line->row, mibo::scrollingRows), line->column);
  } else if (auto at = terminal.cursorPosition()) {
    mibo::moveCursor(console, std::min(at->first, mibo::scrollingRows), at->second);
  }
}

// What the command line asks to be told; nothing more can be done when that fails.
void writeOut(mibo::SystemCalls& system, int fd, std::string_view text) {
  try {
    mibo::writeAll(system, fd, text);
  } catch (const mibo::Failure&) {
  }
}

// The installed help files: PREFIX/share/mibo/help beside PREFIX/bin/mibo.
std::string installedHelpFolder(mibo::SystemCalls& system) {
  std::array<char, 4096> buffer{};
  const ssize_t length = system.readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  const std::string path(buffer.data(), static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash) + "/../share/mibo/help";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mibo;
  SystemCalls& system = realSystemCalls();
  const StartCheck start =
      checkStart(std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc),
                 StartEnvironment{system.isTerminal(STDIN_FILENO) != 0,
                                  system.isTerminal(STDOUT_FILENO) != 0, std::getenv("TERM")},
                 MIBO_VERSION);
  if (!start.run) {
    writeOut(system, STDOUT_FILENO, start.output);
    writeOut(system, STDERR_FILENO, start.errors);
    return start.status;
  }
  const Inherited inherited = readInheritedBlock(system);

  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  terminal.take();
  ShellState state;
  startWhereTheTerminalIs(state.console, terminal, inherited);
  terminal.attach(state.console);
  if (inherited.kind == InheritedKind::block) state.block = inherited.decoded.block;
  state.installedHelp = [&system] { return installedHelpFolder(system); };

  state.channels.system = &system;
  state.channels.consoleWriter = [&console = state.console](std::string_view text) {
    printText(console, text);
  };
  const auto printer = makeLpPrinter(system);
  ExecLauncher launcher(
      system, [&terminal] { terminal.release(); }, [&terminal] { terminal.retake(); });
  state.platform = Platform{&launcher, printer.get(), &localClock()};

  int status = exitEndOfInput;
  try {
    if (inherited.kind == InheritedKind::invalid) {
      printText(state.console, invalidBlockText);
      try {
        waitForKey(state.console);
      } catch (const Interrupted&) {
        // as any other key: the shell starts afresh
      }
      printLine(state.console, "");
    }
    status = runShell(state);
  } catch (const EndOfInput&) {
    status = exitEndOfInput;
  }
  terminal.restore();
  return status;
}
