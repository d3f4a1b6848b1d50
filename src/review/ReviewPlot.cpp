#include "review/ReviewPlot.h"

#include "base/Failure.h"
#include "files/Channels.h"
#include "review/ReviewSteps.h"
#include "setup/ControlFileAnalysis.h"

namespace mibo {

void plotMeans(ShellState& state) {
  try {
    openForReading(state.channels, state.block.controlName, reviewChannel);
    // Line 1 names the output target; the output handed back stays in `outputName`.
    readLine(state.channels, reviewChannel);
    state.mainChoice = 2;
    launchAnalysis(state);
  } catch (const Failure&) {
    // The control file is missing or ends before its END line, or AVGCHART.EXE cannot start.
    reportReviewFailure(state, "     The means could not be plotted.");
  }
}

}  // namespace mibo
