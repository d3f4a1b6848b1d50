/*
 * Reduces the cell means to what a chart shows: a list of means for each line, and the range of
 * values for the axis. chartSeries walks the cells in design order, stepping a position for each
 * factor as readCellMeans does for each letter, and averages over the factors not charted. The
 * default choices give indexes it accepts, and both charts take their scale from valueRange.
 */
#include "ChartSeries.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mibo::avgchart {

std::size_t defaultAcross(const CellMeans& cells) {
  if (cells.factors.empty()) throw std::invalid_argument("a design without factors");
  return cells.factors.size() - 1;
}

std::optional<std::size_t> defaultLines(const CellMeans& cells, std::size_t across) {
  // Searched from the last factor back: of three factors, 2 across gives 1 for the lines, and 1
  // across gives 2.
  for (std::size_t k = cells.factors.size(); k-- > 0;) {
    if (k != across) return k;
  }
  return std::nullopt;
}

ChartSeries chartSeries(const CellMeans& cells, std::size_t across,
                        std::optional<std::size_t> lines) {
  const std::size_t factors = cells.factors.size();
  if (across >= factors || (lines && (*lines >= factors || *lines == across))) {
    throw std::invalid_argument("factors of the chart not in the design");
  }
  ChartSeries series;
  series.across = cells.factors[across];
  if (lines) series.lines = cells.factors[*lines];
  series.dependent = cells.dependent;
  const std::size_t lineCount = lines ? static_cast<std::size_t>(series.lines->levels) : 1;
  const std::size_t acrossCount = static_cast<std::size_t>(series.across.levels);
  // A running mean of the cell means at each point: the design is balanced, so it is the
  // mean of the rows there.
  std::vector<std::vector<double>> sums(lineCount, std::vector<double>(acrossCount, 0));
  std::vector<std::vector<long long>> counts(lineCount, std::vector<long long>(acrossCount, 0));
  std::vector<int> position(factors, 0);
  for (double mean : cells.means) {
    const std::size_t line = lines ? static_cast<std::size_t>(position[*lines]) : 0;
    const std::size_t level = static_cast<std::size_t>(position[across]);
    // Counts the cells met at this point, this one included. Cell means 4, 8 and 6 take the
    // running mean to 4, then 4 + 8/2 - 4/2 = 6, then 6 + 6/3 - 6/3 = 6.
    const long long n = ++counts[line][level];
    // In parts, so that means near the largest double do not overflow.
    sums[line][level] += mean / static_cast<double>(n) - sums[line][level] / static_cast<double>(n);
    for (std::size_t k = factors; k-- > 0;) {
      if (++position[k] < cells.factors[k].levels) break;
      position[k] = 0;
    }
  }
  series.means = std::move(sums);
  return series;
}

std::string dependentText(const ChartSeries& series) {
  return series.dependent.empty() ? "the dependent variable" : series.dependent;
}

ValueRange valueRange(const ChartSeries& series) {
  double low = 0;
  double high = 0;
  // The first mean sets both ends; starting from 0 would stretch the range to take in 0.
  bool first = true;
  for (const std::vector<double>& line : series.means) {
    for (double mean : line) {
      low = first ? mean : std::min(low, mean);
      high = first ? mean : std::max(high, mean);
      first = false;
    }
  }
  double margin = high / 20 - low / 20;  // no overflow for means near the largest double
  // The range must have some width, since rowOf divides by it. Means all at 40 give a margin of 2
  // and the range 38 to 42; means all at 0 give -1 to 1.
  if (!(margin > 0)) margin = std::abs(high) > 0 ? std::abs(high) / 20 : 1;
  return {low - margin, high + margin};
}

}  // namespace mibo::avgchart
