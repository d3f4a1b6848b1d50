#include "kit/Ending.h"

#include <exception>
#include <string>

#include "base/Failure.h"
#include "kit/FileError.h"
#include "kit/Output.h"
#include "kit/WatchedKeyboard.h"

namespace mibo::kit {

namespace {

// Ctrl+C: an output begun says so in its last line.
void abandonOutput(Session& session) {
  if (!session.output.open) return;
  try {
    outputLine(session, abandonedLine);
  } catch (const FileError&) {
    // Nothing more can be written to it.
  }
}

}  // namespace

Ending runReported(Session& session, const std::function<void(Session&)>& part) {
  try {
    try {
      part(session);
    } catch (const FileError& error) {
      reportFileError(session, error);
    } catch (const Failure& failure) {
      reportFileError(
          session,
          FileError("", 0, 0, "The work could not go on: " + std::string(failure.what()) + "."));
    } catch (const Abandoned&) {
      throw;
    } catch (const EndOfInput&) {
      throw;
    } catch (const std::exception& fault) {
      // A fault of the program itself still ends in words on the screen and in the output,
      // and in the hand-back, never in a process gone without the shell.
      reportFileError(session, FileError("", 0, 0,
                                         "The work could not go on: a fault in the program (" +
                                             std::string(fault.what()) + ")."));
    }
    return Ending::done;
  } catch (const Abandoned&) {
    abandonOutput(session);
    return Ending::abandoned;
  } catch (const EndOfInput&) {
    return Ending::noKeyboard;
  }
}

package::Block handBackBlock(const Session& session, Ending ending) {
  package::Block back = session.block;
  const bool review = ending == Ending::done && session.output.reviewable;
  back.outputName = review ? session.output.name : std::string();
  const Screen& screen = session.console.screen;
  back.console = package::Console{screen.fg, screen.bg, screen.border, screen.row, screen.column};
  return back;
}

}  // namespace mibo::kit
