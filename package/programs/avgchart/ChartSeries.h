#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "CellMeans.h"

namespace mibo::avgchart {

// What the chart shows: the mean at each level of the factor across, one line per level of
// the factor of the lines (a single line without one), averaged over the other factors.
struct ChartSeries {
  Factor across;
  std::optional<Factor> lines;
  std::string dependent;                   // the dependent variable's name; empty without one
  std::vector<std::vector<double>> means;  // [line][level across], levels from 0
};

// The factors charted when the user takes the defaults: the last one across, the one before
// it for the lines (none where the design has one factor).
std::size_t defaultAcross(const CellMeans& cells);
// The last factor other than the one across; none for a design of one factor.
std::optional<std::size_t> defaultLines(const CellMeans& cells, std::size_t across);

// The means of `cells` by the factor at `across` (an index into cells.factors) and, when
// given, a different one at `lines`.
ChartSeries chartSeries(const CellMeans& cells, std::size_t across,
                        std::optional<std::size_t> lines);

// "the dependent variable", or its name where it has one.
std::string dependentText(const ChartSeries& series);

// The range of values both charts show: the means with a margin of a twentieth of their
// spread each side (or of their size, or 1, when they are all equal).
struct ValueRange {
  double low = 0;
  double high = 1;
};
ValueRange valueRange(const ChartSeries& series);

}  // namespace mibo::avgchart
