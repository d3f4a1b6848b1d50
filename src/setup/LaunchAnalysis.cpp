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
  for (;;) {
    try {
      state.replyText = readLine(state.channels, controlChannel);
    } catch (const Failure&) {
      copy.flush();
      throw;
    }
    if (isEndLine(state.replyText)) break;
    if (analysis.copiesHeaderPart) copy.line(state.replyText);
  }
  copy.flush();
  handOff(state, analysis.program);
}

}  // namespace mibo
