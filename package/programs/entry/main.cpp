// ENTRY.EXE: stores data in the file the shell created (channel 21), typed row by row or
// transferred from another file, then hands back with nothing to review.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "entry/EntryDialogs.h"
#include "kit/FileError.h"
#include "kit/Frame.h"
#include "kit/Prompts.h"

namespace {

namespace kit = mibo::kit;
namespace entry = mibo::entry;

// The table drives both the printed menu and the call made for a choice.
struct MenuEntry {
  std::string_view label;
  void (*run)(kit::Session&, int dataFd);
};

// The position is the number typed: the first entry is choice 1. A new entry is listed and run
// without other changes, but the reply "Choose 1 or 2." is fixed text and has to be changed with
// it.
constexpr MenuEntry menu[] = {
    {"Type the data", entry::typeDialog},
    {"Transfer from another file (CSV, tabs or blanks)", entry::transferDialog},
};

void storeData(kit::Session& session) {
  // Cleared ahead of the checks, so the block holds no output name even when one of them throws.
  session.block.outputName.clear();
  const mibo::Channel& data =
      session.channels.channels[static_cast<std::size_t>(entry::dataChannel)];
  // Both channel checks come before the menu, so the user is not asked anything when there is no
  // file to write to.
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
  for (std::size_t i = 0; i < std::size(menu); ++i) {
    mibo::printLine(session.console,
                    "    " + std::to_string(i + 1) + ".  " + std::string(menu[i].label));
    mibo::printLine(session.console, "");
  }
  for (;;) {
    // Anything below 1 counts as 1, so 0 runs the first entry and choice - 1 cannot go negative.
    const int choice = std::max(kit::askNumber(session, "     Choice: ", "1"), std::int16_t{1});
    if (static_cast<std::size_t>(choice) <= std::size(menu)) {
      // The chosen dialog runs once and its return ends storeData; only a number past the table
      // repeats the question.
      return menu[static_cast<std::size_t>(choice - 1)].run(session, data.fd);
    }
    kit::say(session, "Choose 1 or 2.");
  }
}

}  // namespace

int main() {
  return kit::runProgram({"ENTRY.EXE", storeData});
}
