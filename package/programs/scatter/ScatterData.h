#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ScatterLayout.h"
#include "formats/LineSource.h"
#include "stats/CoMoments.h"
#include "stats/Figure.h"

namespace mibo::scatter {

struct PairCounts {
  long long rowsRead = 0;
  long long pairs = 0;    // both values valid
  long long missing = 0;  // a value outside its valid range
};

using PairProgress = std::function<void(long long rows, std::uint64_t bytes)>;

// Reads the rows of `source` from its start (passing over `layout.skip` lines) and gives
// each pair whose values are both valid to `onPair`, as it is read: nothing is kept. A row
// that is not a row of `layout.values` numbers throws formats::FormatError naming its line.
PairCounts readPairs(formats::LineSource& source, const ScatterLayout& layout,
                     const std::function<void(double x, double y)>& onPair,
                     const PairProgress& progress = {});

// The first pass: the ranges of the pairs and their co-moments.
struct ScatterSummary {
  PairCounts counts;
  double xMin = 0;
  double xMax = 0;
  double yMin = 0;
  double yMax = 0;
  stats::CoMoments<double> moments;
};

ScatterSummary summarize(formats::LineSource& source, const ScatterLayout& layout,
                         const PairProgress& progress = {});

// Pearson's r, r squared and the least-squares line of Y on X (Y = intercept + slope X).
struct ScatterLine {
  stats::Figure<double> r;
  stats::Figure<double> rSquared;
  stats::Figure<double> intercept;
  stats::Figure<double> slope;
};

ScatterLine fitLine(const stats::CoMoments<double>& moments);

// Why there is nothing to draw (no row, no pair with both values valid, or values too far
// apart for one scale); empty when there is.
std::string nothingToDrawProblem(const ScatterSummary& summary);

}  // namespace mibo::scatter
