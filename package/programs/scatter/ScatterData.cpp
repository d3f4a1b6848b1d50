/*
 * Streams pairs of X and Y from the rows and derives their ranges, correlation and least-squares
 * line. readPairs is the one loop over the rows and hands each valid pair to a callback. summarize
 * uses it to gather limits and co-moments, from which fitLine works without seeing the rows again.
 */
#include "ScatterData.h"

#include <algorithm>
#include <cmath>

#include "formats/DataReader.h"

namespace mibo::scatter {

namespace {

constexpr long long progressEvery = 4096;

}  // namespace

PairCounts readPairs(formats::LineSource& source, const ScatterLayout& layout,
                     const std::function<void(double x, double y)>& onPair,
                     const PairProgress& progress) {
  formats::DataLayout data;
  data.skip = layout.skip;
  data.values = layout.values;
  formats::DataReader reader(source, data);
  PairCounts counts;
  while (reader.next()) {
    ++counts.rowsRead;
    // Columns count from 1 and must lie within layout.values, as nothing is checked here.
    const double x = reader.values()[static_cast<std::size_t>(layout.xColumn - 1)];
    const double y = reader.values()[static_cast<std::size_t>(layout.yColumn - 1)];
    // A value that is not a number fails both comparisons in holds and counts as missing. Each row
    // adds to one of the two counts, so together they equal rowsRead.
    if (layout.x.holds(x) && layout.y.holds(y)) {
      ++counts.pairs;
      onPair(x, y);
    } else {
      ++counts.missing;
    }
    // There is no closing call: 5000 rows give one report, at 4096.
    if (progress && counts.rowsRead % progressEvery == 0) {
      progress(counts.rowsRead, source.bytesConsumed());
    }
  }
  return counts;
}

ScatterSummary summarize(formats::LineSource& source, const ScatterLayout& layout,
                         const PairProgress& progress) {
  ScatterSummary s;
  s.counts = readPairs(
      source, layout,
      [&s](double x, double y) {
        // The first pair sets all limits. Starting from the zeros in the struct would stretch
        // values of 5 to 9 into a range of 0 to 9. The count must be tested before addPair raises
        // it.
        if (s.moments.count == 0) {
          s.xMin = s.xMax = x;
          s.yMin = s.yMax = y;
        }
        s.xMin = std::min(s.xMin, x);
        s.xMax = std::max(s.xMax, x);
        s.yMin = std::min(s.yMin, y);
        s.yMax = std::max(s.yMax, y);
        stats::addPair(s.moments, x, y);
      },
      progress);
  return s;
}

ScatterLine fitLine(const stats::CoMoments<double>& m) {
  ScatterLine line;
  line.r = stats::correlation(m);
  line.rSquared =
      line.r.defined() ? stats::finiteFigure<double>(line.r.value * line.r.value) : line.r;
  // Comes before the test of the spread, since a single pair has no spread either and would be
  // given the wrong reason.
  if (m.count < 2) {
    line.slope = line.intercept = stats::undefinedFigure<double>(stats::Why::tooFewValues);
  } else if (!(m.ssX > 0)) {
    line.slope = line.intercept = stats::undefinedFigure<double>(stats::Why::noVariation);
  } else {
    using Acc = decltype(m.ssX);
    // For the points (1,3), (2,5), (3,7) the cross products are 4 and ssX is 2, so the slope is 2.
    // With means 2 and 5 the intercept is 5 - 2 * 2 = 1.
    const Acc slope = m.crossProducts / m.ssX;
    // The means are held relative to an origin, which is added back for the intercept.
    const Acc meanX = static_cast<Acc>(m.originX) + m.meanX;
    const Acc meanY = static_cast<Acc>(m.originY) + m.meanY;
    line.slope = stats::finiteFigure<double>(slope);
    line.intercept = stats::finiteFigure<double>(meanY - slope * meanX);
  }
  return line;
}

std::string nothingToDrawProblem(const ScatterSummary& summary) {
  if (summary.counts.rowsRead == 0) return "The data file holds no rows after the skipped lines.";
  if (summary.counts.pairs == 0) {
    return "Every row has a value outside its valid range, so there is no point to draw.";
  }
  // Two finite limits can still have an infinite difference: -1e308 and 1e308 lie 2e308 apart,
  // beyond the range of double.
  if (!std::isfinite(summary.xMax - summary.xMin) || !std::isfinite(summary.yMax - summary.yMin)) {
    return "The values are too far apart to be drawn on one scale.";
  }
  return {};
}

}  // namespace mibo::scatter
