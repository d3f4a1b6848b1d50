/*
 * Draws the chart into a grid of characters and colours, without touching the screen. consoleChart
 * takes one value range for the whole picture and puts the title, axes, dots, marks and legend on
 * a single Canvas, where what is put later replaces what was there. columnOf and rowOf turn levels
 * and values into screen positions, and lineStyle, asked with the same index for a line and its
 * legend entry, keeps the two alike.
 */
#include "ConsoleChart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "ChartStyle.h"
#include "formats/SvgWriter.h"

namespace mibo::avgchart {

namespace {

// Screen rows and columns, counted from 1. The plot takes 16 rows and 66 columns, and its left
// edge stands two columns right of the value axis, so that a mark at the first level does not
// cover the axis.
constexpr int titleRow = 1;
constexpr int plotTop = 3;
constexpr int plotBottom = 18;
constexpr int axisRow = 19;
constexpr int levelRow = 20;
constexpr int legendRow = 21;
constexpr int axisColumn = 10;
constexpr int plotLeft = 12;
constexpr int plotRight = 77;

// Takes positions counted from 1, as the screen has them, and stores them from 0.
struct Canvas {
  ConsoleChart chart;

  Canvas() {
    for (std::string& row : chart.rows) row.assign(chartColumns, ' ');
    for (auto& row : chart.colours) row.fill(ownColour);
  }
  void put(int row, int column, char ch, int colour = ownColour) {
    // Anything outside the grid is dropped, which is how write cuts long text at the right edge.
    if (row < 1 || row > chartRows || column < 1 || column > chartColumns) return;
    chart.rows[row - 1][column - 1] = ch;
    chart.colours[row - 1][column - 1] = colour;
  }
  // Text from `column`, cut at the right edge; the column after it.
  int write(int row, int column, std::string_view text, int colour = ownColour) {
    for (char ch : text) put(row, column++, ch, colour);
    return column;
  }
  // Tells whether a stretch lies within the row and holds only spaces. The row itself is not
  // checked, so it must be from 1 to chartRows.
  bool blank(int row, int column, int width) const {
    if (column < 1 || column + width - 1 > chartColumns) return false;
    // With nothing but spaces to the row's end the search gives npos, the largest value, and the
    // test holds.
    return chart.rows[row - 1].find_first_not_of(' ', column - 1) >=
           static_cast<std::size_t>(column - 1 + width);
  }
};

// Spreads the levels evenly from edge to edge: three levels stand in columns 12, 45 and 77. A
// single level goes in the middle, column 44, as the formula would divide by 0.
int columnOf(int level, int levels) {
  if (levels == 1) return (plotLeft + plotRight) / 2;
  return plotLeft + static_cast<int>(std::lround(static_cast<double>(level) *
                                                 (plotRight - plotLeft) / (levels - 1)));
}

// Rows grow downwards, so the high end of the range is at plotTop. In a range from 0 to 30 the
// value 10 has the share 20/30 and falls in row 3 + 10 = 13. The range must not be empty.
int rowOf(double value, const ValueRange& range) {
  const double share = (range.high - value) / (range.high - range.low);
  return plotTop + static_cast<int>(std::lround(share * (plotBottom - plotTop)));
}

// Dots between two marks, a step along the longer of the two distances at a time.
void joinMarks(Canvas& canvas, int row1, int column1, int row2, int column2, int colour) {
  const int steps = std::max(std::abs(row2 - row1), std::abs(column2 - column1));
  // Both ends are left to the marks: from row 5, column 12 to row 8, column 45 there are 33 steps
  // and 32 dots. Marks that touch or coincide get none.
  for (int step = 1; step < steps; ++step) {
    const double t = static_cast<double>(step) / steps;
    canvas.put(static_cast<int>(std::lround(row1 + t * (row2 - row1))),
               static_cast<int>(std::lround(column1 + t * (column2 - column1))), '.', colour);
  }
}

std::string titleOf(const ChartSeries& series) {
  std::string title =
      "Means of " + dependentText(series) + " by " + std::string(1, series.across.letter);
  if (series.lines) title += ", a line for each level of " + std::string(1, series.lines->letter);
  return title;
}

void drawValueAxis(Canvas& canvas, const ValueRange& range) {
  for (int row = plotTop; row <= plotBottom; ++row) canvas.put(row, axisColumn, '|');
  const std::vector<double> ticks = formats::niceTicks(range.low, range.high, 8);
  const double spacing = ticks.size() > 1 ? ticks[1] - ticks[0] : 1;
  for (double tick : ticks) {
    const int row = rowOf(tick, range);
    std::string label = formats::tickLabel(tick, spacing);
    // Labels are cut to 8 characters and end in column 8, which leaves column 9 blank before the
    // axis.
    if (label.size() > axisColumn - 2) label = label.substr(0, axisColumn - 2);
    canvas.write(row, axisColumn - 1 - static_cast<int>(label.size()), label);
    canvas.put(row, axisColumn, '+');
  }
}

void drawLevelAxis(Canvas& canvas, const Factor& across) {
  canvas.put(axisRow, axisColumn, '+');
  for (int column = axisColumn + 1; column <= plotRight + 1; ++column)
    canvas.put(axisRow, column, '-');
  // Written before the level numbers, so that the test for blanks keeps them clear of it.
  canvas.write(levelRow, 1, std::string(1, across.letter) + " level");
  for (int level = 0; level < across.levels; ++level) {
    const int column = columnOf(level, across.levels);
    canvas.put(axisRow, column, '+');
    const std::string label = std::to_string(level + 1);
    // Centres the number on its column: "100" starts one column to the left, while "10" starts on
    // the column itself.
    const int start = column - static_cast<int>(label.size() - 1) / 2;
    // A label goes where it has a blank on each side; the others are left out.
    if (canvas.blank(levelRow, start - 1, static_cast<int>(label.size()) + 2)) {
      canvas.write(levelRow, start, label);
    }
  }
}

void drawLegend(Canvas& canvas, const ChartSeries& series, int background) {
  if (!series.lines) {
    const LineStyle style = lineStyle(0, background);
    canvas.put(legendRow, 1, style.mark, style.consoleColour);
    canvas.write(legendRow, 3, "the mean at each level of " + std::string(1, series.across.letter));
    return;
  }
  int column = canvas.write(legendRow, 1, std::string(1, series.lines->letter) + ":");
  for (int level = 0; level < series.lines->levels; ++level) {
    const std::string label = std::to_string(level + 1);
    // An entry must end early enough for the dots to fit after it: the next column is then at most
    // 76, and "..." put two further on fills columns 78 to 80.
    if (column + 4 + static_cast<int>(label.size()) > chartColumns - 4) {
      canvas.write(legendRow, column + 2, "...");
      return;
    }
    const LineStyle style = lineStyle(static_cast<std::size_t>(level), background);
    canvas.put(legendRow, column + 2, style.mark, style.consoleColour);
    column = canvas.write(legendRow, column + 4, label, style.consoleColour);
  }
}

}  // namespace

std::string levelName(const Factor& factor, int level) {
  return std::string(1, factor.letter) + " " + std::to_string(level + 1);
}

ConsoleChart consoleChart(const ChartSeries& series, int background) {
  Canvas canvas;
  const ValueRange range = valueRange(series);
  const std::string title = titleOf(series);
  // A title of 30 characters starts in column 26. One wider than the screen starts in column 1 and
  // loses its end.
  canvas.write(titleRow, std::max(1, (chartColumns - static_cast<int>(title.size())) / 2 + 1),
               title);
  drawValueAxis(canvas, range);
  drawLevelAxis(canvas, series.across);
  const int levels = series.across.levels;
  // The dots first, so that no line's dots hide a mark.
  for (std::size_t line = 0; line < series.means.size(); ++line) {
    const int colour = lineStyle(line, background).consoleColour;
    for (int level = 1; level < levels; ++level) {
      joinMarks(canvas, rowOf(series.means[line][level - 1], range), columnOf(level - 1, levels),
                rowOf(series.means[line][level], range), columnOf(level, levels), colour);
    }
  }
  // Where two marks fall on the same place, the one of the later line stays.
  for (std::size_t line = 0; line < series.means.size(); ++line) {
    const LineStyle style = lineStyle(line, background);
    for (int level = 0; level < levels; ++level) {
      canvas.put(rowOf(series.means[line][level], range), columnOf(level, levels), style.mark,
                 style.consoleColour);
    }
  }
  drawLegend(canvas, series, background);
  return canvas.chart;
}

}  // namespace mibo::avgchart
