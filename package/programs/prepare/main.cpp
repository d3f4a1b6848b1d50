// PREPARE.EXE: writes a new control file into the one the shell created (channel 2), or
// checks control files, then hands back with nothing to review. A new file that is never
// written is removed again, so that nothing empty is left behind.

#include "console/Console.h"
#include "kit/Frame.h"
#include "kit/Prompts.h"
#include "prepare/EmptyControlFile.h"
#include "prepare/PrepareDialogs.h"

namespace {

namespace kit = mibo::kit;
namespace prepare = mibo::prepare;

// The new control file removed at the end of the run, whatever ends it, when it is still empty.
struct NewControlFile {
  int fd = -1;
  std::string path;
  ~NewControlFile() { prepare::removeIfStillEmpty(fd, path); }
};

void prepareControlFile(kit::Session& session) {
  session.block.outputName.clear();
  const mibo::Channel& channel =
      session.channels.channels[static_cast<std::size_t>(prepare::controlChannel)];
  const bool handedOver =
      channel.mode == mibo::ChannelMode::writing && channel.device == mibo::ChannelDevice::file;
  NewControlFile created{handedOver ? channel.fd : -1, handedOver ? channel.hostPath : ""};
  mibo::printLine(session.console, "");
  kit::say(session, "Control files");
  mibo::printLine(session.console, "");
  if (handedOver) {
    mibo::printLine(session.console,
                    "    1.  Write the new control file " + session.block.controlName);
  } else {
    mibo::printLine(session.console, "    1.  Write a new control file (start it from choice 6)");
  }
  mibo::printLine(session.console, "");
  mibo::printLine(session.console, "    2.  Check a control file");
  mibo::printLine(session.console, "");
  for (;;) {
    const int choice = kit::askNumber(session, "     Choice: ", "1");
    if (choice <= 1 && handedOver) {
      prepare::writeDialog(session, channel.fd);
      return;
    }
    if (choice <= 1) {
      kit::say(session, "No new control file was handed over: give it a name at choice 6.");
      continue;
    }
    if (choice == 2) return prepare::checkDialog(session);
    kit::say(session, "Choose 1 or 2.");
  }
}

}  // namespace

int main() {
  return kit::runProgram({"PREPARE.EXE", prepareControlFile});
}
