/*
 * Computes chi-square tests, measures of association and, for two-by-two tables, Fisher's exact
 * test from a table of counts. The table is checked first, then its totals decide which rows and
 * columns are kept, and one loop over the kept cells builds the expected counts and both main
 * statistics. Tail probabilities come from the distribution functions, which report failure as
 * undefined figures. Each early return first marks the figures it cannot give with a reason.
 */
#include "stats/Contingency.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "stats/Distributions.h"

namespace mibo::stats {

namespace {

ChiSquareTest undefinedTest(Why why) {
  return {undefinedFigure<double>(why), 0, undefinedFigure<double>(why)};
}

// Touches only the tests and measures; totals, expected counts and cell tallies already stored in
// s stay as they are.
void leaveUndefined(ContingencyStatistics& s, Why why) {
  s.pearson = s.likelihoodRatio = s.continuityCorrected = undefinedTest(why);
  s.phi = s.cramersV = s.contingencyCoefficient = undefinedFigure<double>(why);
  s.fisher = {undefinedFigure<double>(why), undefinedFigure<double>(why),
              undefinedFigure<double>(why)};
}

ChiSquareTest chiSquare(double statistic, int df) {
  return {Figure<double>{statistic}, df, upperTailChiSquare(statistic, df)};
}

// NaN fails the first comparison. The bound also keeps the sums of four cells well inside a 64-bit
// integer when fisherExact converts them.
bool wholeNumber(double v) {
  return v == std::floor(v) && v < 4294967295.0;
}

// The first cell a of a 2 x 2 table varies over the tables with its margins; each has the
// hypergeometric probability of a.
FisherExact fisherExact(double a, double b, double c, double d) {
  if (!wholeNumber(a) || !wholeNumber(b) || !wholeNumber(c) || !wholeNumber(d)) {
    const auto none = undefinedFigure<double>(Why::outOfDomain);
    return {none, none, none};
  }
  const auto row1 = static_cast<std::int64_t>(a + b);
  const auto column1 = static_cast<std::int64_t>(a + c);
  const auto total = static_cast<std::int64_t>(a + b + c + d);
  const auto observed = static_cast<std::int64_t>(a);
  // The other three cells must not go negative. With a first row of 6, a first column of 5 and a
  // total of 8, the first cell runs from 3 to 5.
  const std::int64_t low = std::max<std::int64_t>(0, row1 + column1 - total);
  const std::int64_t high = std::min(row1, column1);
  const auto probabilityOf = [&](std::int64_t k) {
    return hypergeometricProbability(k, column1, row1, total);
  };
  const Figure<double> atObserved = probabilityOf(observed);
  if (!atObserved.defined()) return {atObserved, atObserved, atObserved};
  // Tables as probable as the observed one within rounding count as no more probable.
  const double limit = atObserved.value * (1 + 1e-7);
  // The observed table counts in both one-sided sums, so together they exceed 1. For 3, 1 / 1, 3
  // the probabilities are 1, 16, 36, 16 and 1 seventieths: less is 69/70, greater 17/70 and
  // twoSided 34/70.
  double less = 0, greater = 0, twoSided = 0;
  for (std::int64_t k = low; k <= high; ++k) {
    const Figure<double> p = probabilityOf(k);
    if (!p.defined()) return {p, p, p};
    if (k <= observed) less += p.value;
    if (k >= observed) greater += p.value;
    if (p.value <= limit) twoSided += p.value;
  }
  return {Figure<double>{std::min(twoSided, 1.0)}, Figure<double>{std::min(less, 1.0)},
          Figure<double>{std::min(greater, 1.0)}};
}

}  // namespace

ContingencyStatistics contingencyStatistics(const ContingencyTable& table) {
  ContingencyStatistics s;
  const std::size_t nr = table.rows;
  const std::size_t nc = table.columns;
  s.expected.assign(nr * nc, 0);
  // Must precede any use of count(), which indexes the vector without a check.
  if (table.counts.size() != nr * nc) {
    leaveUndefined(s, Why::outOfDomain);
    return s;
  }
  for (double v : table.counts) {
    if (!std::isfinite(v) || v < 0) {
      leaveUndefined(s, Why::outOfDomain);
      return s;
    }
  }
  std::vector<double> rowTotal(nr, 0), columnTotal(nc, 0);
  for (std::size_t i = 0; i < nr; ++i)
    for (std::size_t j = 0; j < nc; ++j) {
      rowTotal[i] += table.count(i, j);
      columnTotal[j] += table.count(i, j);
      s.total += table.count(i, j);
    }
  // Dropping empty rows and columns makes every expected count below positive; an empty one would
  // lead to 0 / 0.
  std::vector<std::size_t> rowsKept, columnsKept;
  for (std::size_t i = 0; i < nr; ++i)
    if (rowTotal[i] > 0) rowsKept.push_back(i);
  for (std::size_t j = 0; j < nc; ++j)
    if (columnTotal[j] > 0) columnsKept.push_back(j);
  s.rowsUsed = rowsKept.size();
  s.columnsUsed = columnsKept.size();
  s.cellsUsed = s.rowsUsed * s.columnsUsed;
  // Returning here also protects the unsigned rowsUsed - 1 further down, which would wrap around
  // with no rows kept.
  if (s.total == 0) {
    leaveUndefined(s, Why::tooFewValues);
    return s;
  }

  double pearson = 0, likelihood = 0;
  for (std::size_t i : rowsKept)
    for (std::size_t j : columnsKept) {
      const double e = rowTotal[i] * columnTotal[j] / s.total;
      const double o = table.count(i, j);
      s.expected[i * nc + j] = e;
      pearson += (o - e) * (o - e) / e;
      // An empty cell adds nothing, the limit of o log o at 0; computing it would give NaN.
      if (o > 0) likelihood += o * std::log(o / e);
      if (e < 5) ++s.expectedBelow5;
      if (e < 1) ++s.expectedBelow1;
    }
  // Whole-number form of "more than a fifth": 1 small cell of 4 gives 5 > 4 and is flagged, 2 of
  // 10 give 10 > 10 and are not.
  s.manyExpectedSmall = s.expectedBelow1 > 0 || 5 * s.expectedBelow5 > s.cellsUsed;

  const int df = static_cast<int>((s.rowsUsed - 1) * (s.columnsUsed - 1));
  if (df == 0) {
    leaveUndefined(s, Why::noVariation);
    return s;
  }
  likelihood *= 2;
  s.pearson = chiSquare(pearson, df);
  // Rounding can leave the sum just below 0, which upperTailChiSquare would refuse as out of
  // domain.
  s.likelihoodRatio = chiSquare(std::max(likelihood, 0.0), df);
  // At least 2 here, because df is not 0, so the division by smaller - 1 holds.
  const double smaller = static_cast<double>(std::min(s.rowsUsed, s.columnsUsed));
  s.cramersV = Figure<double>{std::sqrt(pearson / (s.total * (smaller - 1)))};
  s.contingencyCoefficient = Figure<double>{std::sqrt(pearson / (pearson + s.total))};
  s.phi = Figure<double>{std::sqrt(pearson / s.total)};

  s.twoByTwo = s.rowsUsed == 2 && s.columnsUsed == 2;
  if (!s.twoByTwo) {
    s.continuityCorrected = undefinedTest(Why::outOfDomain);
    const auto none = undefinedFigure<double>(Why::outOfDomain);
    s.fisher = {none, none, none};
    return s;
  }
  const auto cell = [&](std::size_t i, std::size_t j) {
    return table.count(rowsKept[i], columnsKept[j]);
  };
  const double a = cell(0, 0), b = cell(0, 1), c = cell(1, 0), d = cell(1, 1);
  const double margins = (a + b) * (c + d) * (a + c) * (b + d);
  s.phi = Figure<double>{(a * d - b * c) / std::sqrt(margins)};
  // The correction is half a count, or less when the observed counts are nearer than that.
  const double deviation = std::fabs(a * d - b * c) / s.total;
  const double correction = std::min(0.5, deviation);
  // In a 2 x 2 table all four cells differ from expectation by the same amount. For 3, 1 / 1, 3
  // the deviation is 1 and each expected count 2, so the corrected sum is 4 x 0.25 / 2 = 0.5.
  double corrected = 0;
  for (std::size_t i = 0; i < 2; ++i)
    for (std::size_t j = 0; j < 2; ++j) {
      const double e = s.expected[rowsKept[i] * nc + columnsKept[j]];
      corrected += (deviation - correction) * (deviation - correction) / e;
    }
  s.continuityCorrected = chiSquare(corrected, 1);
  s.fisher = fisherExact(a, b, c, d);
  return s;
}

}  // namespace mibo::stats
