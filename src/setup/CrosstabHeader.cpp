/*
 * Writes the top of a crosstabulation output; crosstabSetup must have opened the output channel
 * before.
 */
#include "setup/CrosstabHeader.h"

#include "files/Channels.h"
#include "setup/DatedTitleLine.h"

namespace mibo {

namespace {
using handoff::outputChannel;
}

// The crosstabulation's output header, sent in one write.
void writeCrosstabHeader(ShellState& state) {
  gatherWrites(state.channels, outputChannel);
  writeLine(state.channels, outputChannel,
            "***** Mibo  -  Crosstabulation  ***************************");
  writeLine(state.channels, outputChannel, "");
  // With the title cut to 50 characters and the space at column 55, the date starts at column 56
  // however short the title is.
  writeDatedTitleLine(state.channels, *state.platform.clock, state.block.packageTitle, 50, 55);
  writeText(state.channels, outputChannel, "Data File: ");
  writeLine(state.channels, outputChannel, state.block.dataName);
  writeLine(state.channels, outputChannel, "");
  writeLine(state.channels, outputChannel, "");
  flushWrites(state.channels, outputChannel);
}

}  // namespace mibo
