#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScatterData.h"

namespace mibo::scatter {

// The console picture: a plotting area of cells, each counting the points that fall in it,
// with the Y axis's labels to its left and the X axis's under it.
inline constexpr int plotColumns = 64;
inline constexpr int plotRows = 18;
inline constexpr int labelColumns = 9;             // the Y tick labels
inline constexpr int plotLeft = labelColumns + 2;  // screen column of the first cell
inline constexpr int pictureRows = plotRows + 2;   // the cells, the X axis, its labels

struct AxisRange {
  double low = 0;
  double high = 1;
};

// The range an axis shows for values from `min` to `max`: those, or around them when they
// are one value.
AxisRange axisRange(double min, double max);

struct ScatterGrid {
  AxisRange x;
  AxisRange y;
  std::vector<std::uint64_t> counts;  // plotRows x plotColumns, the top row first
};

ScatterGrid emptyGrid(const ScatterSummary& summary);
// The cell of a value: its column from the left, its row from the top.
int cellColumn(const ScatterGrid& grid, double x);
int cellRow(const ScatterGrid& grid, double y);
void addPoint(ScatterGrid& grid, double x, double y);

// What a cell shows for its count: nothing, 1 to 9, then '#' for ten or more.
char markOf(std::uint64_t count);

// The cells the least-squares line passes through (plotRows x plotColumns, top row first);
// none when the line is undefined.
std::vector<bool> lineCells(const ScatterGrid& grid, const ScatterLine& line);

// The picture's text, pictureRows rows of at most 80 columns: each row of cells after its Y
// label and the axis ('+' at a tick), then the X axis with its ticks, then the X labels.
// A cell of the line with no point shows '.'.
std::vector<std::string> pictureText(const ScatterGrid& grid, const std::vector<bool>& line);

}  // namespace mibo::scatter
