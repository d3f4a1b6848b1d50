// mibo: the menu shell on the user's terminal, wired to the real platform.

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "base/Failure.h"
#include "console/Console.h"
#include "handoff/ExecLauncher.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/SystemCalls.h"
#include "session/ShellState.h"
#include "shell/Shell.h"
#include "terminal/Terminal.h"

namespace {

constexpr std::string_view noTerminalText = "mibo: standard input is not a terminal\n";
constexpr std::string_view invalidBlockText =
    "The hand-off block is not valid: starting afresh. Press any key to continue";

// Where the screen starts: the colours and cursor that the previous program told, or else
// the cursor where the terminal has it. What the terminal shows is kept, not cleared.
void startWhereTheTerminalIs(mibo::Console& console, mibo::Terminal& terminal,
                             const mibo::Inherited& inherited) {
  const auto& line = inherited.decoded.console;
  if (inherited.kind == mibo::InheritedKind::block && line) {
    mibo::setColours(console, line->foreground, line->background, line->border);
    mibo::moveCursor(console, line->row, line->column);
  } else if (auto at = terminal.cursorPosition()) {
    mibo::moveCursor(console, std::min(at->first, mibo::scrollingRows), at->second);
  }
}

}  // namespace

int main() {
  using namespace mibo;
  SystemCalls& system = realSystemCalls();
  if (system.isTerminal(STDIN_FILENO) == 0) {
    [[maybe_unused]] ssize_t written =
        system.write(STDERR_FILENO, noTerminalText.data(), noTerminalText.size());
    return exitNoTerminal;
  }
  const Inherited inherited = readInheritedBlock(system);

  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  terminal.take();
  ShellState state;
  startWhereTheTerminalIs(state.console, terminal, inherited);
  terminal.attach(state.console);
  if (inherited.kind == InheritedKind::block) state.block = inherited.decoded.block;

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
      waitForKey(state.console);
      printLine(state.console, "");
    }
    status = runShell(state);
  } catch (const EndOfInput&) {
    status = exitEndOfInput;
  }
  terminal.restore();
  return status;
}
