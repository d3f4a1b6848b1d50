#include "setup/OutputHeader.h"

#include <initializer_list>
#include <string_view>

#include "files/Channels.h"
#include "setup/ControlFileAnalysis.h"
#include "setup/DatedTitleLine.h"

namespace mibo {

namespace {

using handoff::outputChannel;
constexpr int bannerColumn = 10;

// One banner line from column 10, written in pieces that share the line; the last piece
// ends it.
void writeBannerLine(ChannelTable& channels, std::initializer_list<std::string_view> pieces) {
  tabTo(channels, outputChannel, bannerColumn);
  const std::string_view* last = pieces.end() - 1;
  for (const std::string_view* piece = pieces.begin(); piece != last; ++piece) {
    writeText(channels, outputChannel, *piece);
  }
  writeLine(channels, outputChannel, *last);
}

}  // namespace

// Lines 1 to 6 of the analysis output header, for choices 1, 3 and 9, sent in one write.
void writeOutputHeader(ShellState& state) {
  gatherWrites(state.channels, outputChannel);
  writeBannerLine(state.channels,
                  {"*****    ", "Mibo: Methods for Inquiry by Behavioural Observers    *****"});
  if (state.mainChoice == 1) {
    writeBannerLine(state.channels, {"*****    Variance/Covariance/Trend  ******"});
  } else {
    const std::string_view precision = state.mainChoice == 3 ? "Single" : "Double";
    writeBannerLine(state.channels,
                    {"*****  Hierarchical Multiple Regression, ", precision, " precision *****"});
  }
  writeLine(state.channels, outputChannel, "");
  writeDatedTitleLine(state.channels, *state.platform.clock, state.block.packageTitle, 60, 61);
  writeLine(state.channels, outputChannel, "");
  writeText(state.channels, outputChannel, "Control File: ");
  writeLine(state.channels, outputChannel, state.block.controlName);
  flushWrites(state.channels, outputChannel);
}

}  // namespace mibo
