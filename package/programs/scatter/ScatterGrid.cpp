/*
 * Counts points into a fixed grid of cells and prints the grid as text with axes and the fitted
 * line. emptyGrid must come first, as it sets the ranges and sizes the counts that addPoint
 * raises. Points and ticks pass through the same cellColumn and cellRow, which keeps them in line.
 * lineCells uses the same cell order as the counts, so pictureText can lay one over the other.
 */
#include "ScatterGrid.h"

#include <algorithm>
#include <cmath>

#include "formats/SvgWriter.h"

namespace mibo::scatter {

namespace {

constexpr int mostYTicks = 7;
constexpr int mostXTicks = 7;

int cellOf(double value, const AxisRange& range, int cells) {
  const double at = (value - range.low) / (range.high - range.low) * cells;
  // Written so that a value that is not a number also lands in cell 0 and never reaches the
  // conversion to int, which would be undefined.
  if (!(at >= 0)) return 0;
  // The top of the range belongs to the last cell: over 0 to 10 with 64 cells, 5 gives cell 32,
  // while 10 gives 64 and is brought back to 63.
  return std::min(static_cast<int>(at), cells - 1);
}

std::size_t indexOf(int row, int column) {
  return static_cast<std::size_t>(row) * plotColumns + static_cast<std::size_t>(column);
}

double spacingOf(const std::vector<double>& ticks) {
  // A lone tick has no neighbour to measure from, so 1 stands in as the spacing for its label.
  return ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
}

}  // namespace

AxisRange axisRange(double min, double max) {
  if (min < max) return {min, max};
  // A single value gets 5 percent of its size on each side, so 200 shows 190 to 210, and 0 shows
  // -1 to 1. Without this cellOf would divide by zero.
  const double half = min != 0 ? std::fabs(min) * 0.05 : 1;
  return {min - half, max + half};
}

ScatterGrid emptyGrid(const ScatterSummary& summary) {
  ScatterGrid grid;
  grid.x = axisRange(summary.xMin, summary.xMax);
  grid.y = axisRange(summary.yMin, summary.yMax);
  grid.counts.assign(static_cast<std::size_t>(plotRows) * plotColumns, 0);
  return grid;
}

int cellColumn(const ScatterGrid& grid, double x) {
  return cellOf(x, grid.x, plotColumns);
}

int cellRow(const ScatterGrid& grid, double y) {
  // Y grows upward but rows are stored from the top, so the highest value falls in row 0 and the
  // lowest in row 17.
  return plotRows - 1 - cellOf(y, grid.y, plotRows);
}

void addPoint(ScatterGrid& grid, double x, double y) {
  ++grid.counts[indexOf(cellRow(grid, y), cellColumn(grid, x))];
}

char markOf(std::uint64_t count) {
  if (count == 0) return ' ';
  if (count <= 9) return static_cast<char>('0' + count);
  return '#';
}

// Takes the height of the line at both edges of each column and marks every cell between them, so
// a steep line shows no gaps.
std::vector<bool> lineCells(const ScatterGrid& grid, const ScatterLine& line) {
  std::vector<bool> cells(static_cast<std::size_t>(plotRows) * plotColumns, false);
  if (!line.slope.defined() || !line.intercept.defined()) return cells;
  const double width = (grid.x.high - grid.x.low) / plotColumns;
  const double height = (grid.y.high - grid.y.low) / plotRows;
  for (int column = 0; column < plotColumns; ++column) {
    const double x0 = grid.x.low + column * width;
    const double y0 = line.intercept.value + line.slope.value * x0;
    const double y1 = line.intercept.value + line.slope.value * (x0 + width);
    const double low = std::max(std::min(y0, y1), grid.y.low);
    const double high = std::min(std::max(y0, y1), grid.y.high);
    // The span is cut to the range of Y above. It comes out empty where the line runs wholly above
    // or below the picture in this column.
    if (!(low <= high)) continue;
    for (int row = 0; row < plotRows; ++row) {
      const double top = grid.y.high - row * height;
      const double bottom = top - height;
      // Both ends count, so a line lying exactly on the border of two cells marks both.
      if (low <= top && high >= bottom) cells[indexOf(row, column)] = true;
    }
  }
  return cells;
}

std::vector<std::string> pictureText(const ScatterGrid& grid, const std::vector<bool>& line) {
  std::vector<std::string> rows(pictureRows, std::string(80, ' '));
  const std::vector<double> yTicks = formats::niceTicks(grid.y.low, grid.y.high, mostYTicks);
  const std::vector<double> xTicks = formats::niceTicks(grid.x.low, grid.x.high, mostXTicks);
  for (int row = 0; row < plotRows; ++row) {
    std::string& text = rows[static_cast<std::size_t>(row)];
    text[labelColumns] = '|';
    for (int column = 0; column < plotColumns; ++column) {
      const std::size_t i = indexOf(row, column);
      char mark = markOf(grid.counts[i]);
      // A point's count takes precedence over the line.
      if (mark == ' ' && line[i]) mark = '.';
      // plotLeft is a screen column counted from 1, so the first cell is at index 10, just after
      // the axis at index 9.
      text[static_cast<std::size_t>(plotLeft - 1 + column)] = mark;
    }
  }
  for (double tick : yTicks) {
    std::string& text = rows[static_cast<std::size_t>(cellRow(grid, tick))];
    text[labelColumns] = '+';
    const std::string label = formats::tickLabel(tick, spacingOf(yTicks));
    // A label of 9 characters or more is left out but its tick stays. Shorter ones end at index 7,
    // with a blank before the axis.
    if (label.size() < static_cast<std::size_t>(labelColumns)) {
      text.replace(static_cast<std::size_t>(labelColumns) - 1 - label.size(), label.size(), label);
    }
  }
  std::string& axis = rows[plotRows];
  axis[labelColumns] = '+';
  for (int column = 0; column < plotColumns; ++column) {
    axis[static_cast<std::size_t>(plotLeft - 1 + column)] = '-';
  }
  std::string& labels = rows[plotRows + 1];
  std::size_t free = 0;  // the first column a label may take
  for (double tick : xTicks) {
    const std::size_t at = static_cast<std::size_t>(plotLeft - 1 + cellColumn(grid, tick));
    axis[at] = '+';
    const std::string label = formats::tickLabel(tick, spacingOf(xTicks));
    const std::size_t start = at >= label.size() / 2 ? at - label.size() / 2 : 0;
    // Skips a label that would touch the one before or run past column 80. Its '+' has already
    // been set.
    if (start < free || start + label.size() > labels.size()) continue;
    labels.replace(start, label.size(), label);
    free = start + label.size() + 1;
  }
  // On a row of blanks the search gives npos, and adding 1 wraps to 0, so the whole row is erased.
  for (std::string& text : rows) text.erase(text.find_last_not_of(' ') + 1);
  return rows;
}

}  // namespace mibo::scatter
