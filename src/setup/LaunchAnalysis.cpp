#include "setup/LaunchAnalysis.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Failure.h"
#include "files/Channels.h"
#include "handoff/PackagePrograms.h"
#include "session/HandOff.h"
#include "setup/ControlFileAnalysis.h"

namespace mibo {

namespace {

using handoff::controlChannel;
using handoff::outputChannel;

struct AnalysisProgram {
  std::int16_t choice;
  std::string_view program;
  bool copiesHeaderPart;  // into the output; otherwise the header part is dropped
};

constexpr std::array<AnalysisProgram, 5> analysisPrograms{{
    {1, aovcalcProgram, true},
    {2, avgchartProgram, false},
    {3, regr4Program, true},
    {8, indvarsProgram, false},
    {9, regr8Program, true},
}};

const AnalysisProgram& analysisProgram(std::int16_t choice) {
  for (const AnalysisProgram& entry : analysisPrograms) {
    if (entry.choice == choice) return entry;
  }
  throw Failure("no analysis program for this choice");
}

// The header part ends at the first line whose first three characters are "END", exactly.
bool isEndLine(std::string_view line) {
  return line.substr(0, 3) == "END";
}

// The copied lines go into the output in pieces of up to 64 KiB instead of one write each
// (a header part may have a million lines). Whatever was gathered is written before a
// failure goes on, so that the output keeps every line copied up to it. The console shows
// each line as it comes.
class HeaderPartCopy {
 public:
  explicit HeaderPartCopy(ChannelTable& channels)
      : channels_(channels),
        lineByLine_(channels.channels[outputChannel].device == ChannelDevice::console) {}

  void add(std::string_view line) {
    if (lineByLine_) {
      writeLine(channels_, outputChannel, line);
      return;
    }
    pending_ += line;
    pending_ += "\r\n";  // the line end that writeLine gives a file or the printer
    if (pending_.size() >= pieceSize) flush();
  }

  void flush() {
    if (pending_.empty()) return;
    std::string piece;
    piece.swap(pending_);
    writeText(channels_, outputChannel, piece);
  }

 private:
  static constexpr std::size_t pieceSize = std::size_t{64} * 1024;
  ChannelTable& channels_;
  bool lineByLine_;
  std::string pending_;
};

}  // namespace

// The control channel stands after line 1. The failure path in force is the caller's.
void launchAnalysis(ShellState& state) {
  const AnalysisProgram& analysis = analysisProgram(state.mainChoice);
  HeaderPartCopy copy(state.channels);
  for (;;) {
    try {
      state.replyText = readLine(state.channels, controlChannel);
    } catch (const Failure&) {
      copy.flush();
      throw;
    }
    if (isEndLine(state.replyText)) break;
    if (analysis.copiesHeaderPart) copy.add(state.replyText);
  }
  copy.flush();
  handOff(state, analysis.program);
}

}  // namespace mibo
