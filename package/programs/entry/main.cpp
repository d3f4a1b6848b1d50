// ENTRY.EXE: stores data in the file the shell created (channel 21), typed row by row or
// transferred from another file, then hands back with nothing to review.

#include "console/Console.h"
#include "entry/EntryDialogs.h"
#include "kit/FileError.h"
#include "kit/Frame.h"
#include "kit/Prompts.h"

namespace {

namespace kit = mibo::kit;
namespace entry = mibo::entry;

void storeData(kit::Session& session) {
  session.block.outputName.clear();
  const mibo::Channel& data =
      session.channels.channels[static_cast<std::size_t>(entry::dataChannel)];
  if (data.mode != mibo::ChannelMode::writing) {
    throw kit::FileError(session.block.dataName, 0, 0,
                         "No data file was handed over: store data through choice 7 of the "
                         "Mibo menu.");
  }
  if (data.device != mibo::ChannelDevice::file) {
    throw kit::FileError(session.block.dataName, 0, 0,
                         "This is a device, not a file: give the name of a file to hold the "
                         "data at choice 7.");
  }
  mibo::printLine(session.console, "");
  kit::say(session, "Data for " + session.block.dataName);
  mibo::printLine(session.console, "");
  mibo::printLine(session.console, "    1.  Type the data");
  mibo::printLine(session.console, "");
  mibo::printLine(session.console, "    2.  Transfer from another file (CSV, tabs or blanks)");
  mibo::printLine(session.console, "");
  for (;;) {
    const int choice = kit::askNumber(session, "     Choice: ", "1");
    if (choice <= 1) return entry::typeDialog(session, data.fd);
    if (choice == 2) return entry::transferDialog(session, data.fd);
    kit::say(session, "Choose 1 or 2.");
  }
}

}  // namespace

int main() {
  return kit::runProgram({"ENTRY.EXE", storeData});
}
