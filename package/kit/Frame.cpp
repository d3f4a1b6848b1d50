/*
 * Runs a package program from the block it receives to the exec of the shell. runProgram checks
 * that it can start before it touches channels or terminal, fills one Session that the later steps
 * share, lets runReported carry out the program's part, then closes the channels and hands back.
 * The order matters: channels are adopted before that part may use them, and the block to return
 * is built only after the work has ended.
 */
#include "kit/Frame.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "kit/Ending.h"
#include "kit/HandBack.h"
#include "kit/Output.h"
#include "kit/Progress.h"
#include "kit/WatchedKeyboard.h"
#include "platform/SystemCalls.h"
#include "terminal/Terminal.h"

namespace mibo::kit {

namespace {

void tell(std::string_view text) {
  [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

// Where the screen goes on from: the colours and cursor the shell told, or else the cursor
// where the terminal has it. What the terminal shows is kept.
void startWhereTheShellLeft(Session& session, Terminal& terminal) {
  if (const auto& line = session.block.console) {
    setColours(session.console, line->foreground, line->background, line->border);
    moveCursor(session.console, line->row, line->column);
  } else if (const auto at = terminal.cursorPosition()) {
    // A row greater than scrollingRows is lowered to it; the column is kept.
    moveCursor(session.console, std::min(at->first, scrollingRows), at->second);
  }
}

void closeAllChannels(Session& session) {
  for (int channel = 1; channel <= highestChannel; ++channel) {
    closeChannels(session.channels, {channel});
  }
  session.output.open = false;
}

}  // namespace

std::string startedByHandText(std::string_view name) {
  return std::string(name) + " is a Mibo package program: start it from the Mibo menu.\n";
}

int runProgram(const Program& program) {
  const package::Received received = package::readBlock();
  if (received.state == package::BlockState::absent) {
    tell(startedByHandText(program.name));
    return exitNotStarted;
  }
  if (received.state == package::BlockState::invalid) {
    tell(std::string(program.name) +
         ": what Mibo handed over is not a valid block: start it from the Mibo menu.\n");
    return exitNotStarted;
  }
  if (::isatty(STDIN_FILENO) == 0) {
    tell(std::string(program.name) + ": standard input is not a terminal.\n");
    return exitNotStarted;
  }

  Session session;
  session.program = std::string(program.name);
  session.block = received.block;
  session.channels.system = &realSystemCalls();
  // The writer refers to this session's console, so it is valid only while session stays in place;
  // a copy of the session would still print to this one.
  session.channels.consoleWriter = [&console = session.console](std::string_view text) {
    printText(console, text);
  };
  adoptChannels(session);

  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  terminal.take();
  startWhereTheShellLeft(session, terminal);
  terminal.attach(session.console);
  WatchedKeyboard keys(terminal);
  session.console.keyboard = &keys;
  session.keys = &keys;

  const Ending ending = runReported(session, program.run);
  // A part that ended by an exception may have left its progress on row 25.
  clearProgress(session);
  closeAllChannels(session);
  if (ending == Ending::noKeyboard) {
    terminal.restore();
    return exitNotHandedBack;
  }

  const package::Block back = handBackBlock(session, ending);
  terminal.release();
  // execShell returns only on failure, so the lines below take the terminal again to show why.
  const std::string reason = execShell(back);

  terminal.retake();
  printLine(session.console, "");
  printLine(session.console, "     Mibo could not be started again: " + reason + ".");
  terminal.restore();
  return exitNotHandedBack;
}

}  // namespace mibo::kit
