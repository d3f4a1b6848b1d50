#include "setup/LaunchAnalysis.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Failure.h"
#include "files/BufferedLineWriter.h"
#include "files/Channels.h"
#include "handoff/PackagePrograms.h"
#include "session/HandOff.h"
#include "setup/ControlFileAnalysis.h"

namespace mibo {

namespace {

using handoff::controlChannel;
using handoff::outputChannel;
// The header part is read and copied in pieces of at most this many bytes of a line.
constexpr std::size_t linePiece = std::size_t{64} * 1024;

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

}  // namespace

// The control channel stands after line 1. The failure path in force is the caller's.
void launchAnalysis(ShellState& state) {
  const AnalysisProgram& analysis = analysisProgram(state.mainChoice);
  BufferedLineWriter copy(state.channels, outputChannel);
  bool lineStart = true;  // the next piece begins a line
  for (;;) {
    bool whole = false;
    try {
      whole = readLinePiece(state.channels, controlChannel, state.replyText, linePiece);
    } catch (const Failure&) {
      copy.flush();
      throw;
    }
    if (lineStart && isEndLine(state.replyText)) {
      if (!whole) skipLine(state.channels, controlChannel);
      break;
    }
    if (analysis.copiesHeaderPart) copy.piece(state.replyText, whole);
    lineStart = whole;
  }
  copy.flush();
  handOff(state, analysis.program);
}

}  // namespace mibo
