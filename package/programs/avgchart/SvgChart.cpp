/*
 * Writes the chart as an SVG picture straight into the sink, from the same ChartSeries and value
 * range as the console chart. The title and axes come first, then each line with its circles, then
 * the legend, and finish comes after everything is drawn. SVG paints in document order, so later
 * lines lie over earlier ones.
 */
#include "SvgChart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ChartStyle.h"
#include "ConsoleChart.h"
#include "formats/SvgWriter.h"

namespace mibo::avgchart {

namespace {

constexpr double pictureWidth = 640;
constexpr double pictureHeight = 420;
constexpr double markRadius = 3.5;
constexpr double legendLeft = 510;
constexpr double legendStep = 18;
constexpr int mostLegendEntries = 18;
constexpr int mostLevelTicks = 20;
// The picture's background is white, which is no console colour of a line.
constexpr int noBackground = -1;

std::vector<double> levelTicks(int levels) {
  std::vector<double> ticks;
  // Up to 20 levels get a tick each; beyond that niceTicks picks a few between 1 and the last
  // level.
  if (levels > mostLevelTicks) return formats::niceTicks(1, levels, 10);
  for (int level = 1; level <= levels; ++level) ticks.push_back(level);
  return ticks;
}

}  // namespace

void writeSvgChart(formats::ByteSink& sink, const ChartSeries& series) {
  formats::SvgWriter svg(sink, pictureWidth, pictureHeight);
  const ValueRange range = valueRange(series);
  // The level axis runs half a level past both ends, for three levels from 0.5 to 3.5. This keeps
  // the outer circles off the edges and gives a single level a width to be placed in.
  const formats::PlotArea area{70,        50,        410, 300, 0.5, series.across.levels + 0.5,
                               range.low, range.high};
  std::string title =
      "Means of " + dependentText(series) + " by " + std::string(1, series.across.letter);
  if (series.lines) title += " and " + std::string(1, series.lines->letter);
  svg.text(pictureWidth / 2, 24, title, formats::Anchor::middle, 15);
  const std::vector<double> xTicks = levelTicks(series.across.levels);
  const std::vector<double> yTicks = formats::niceTicks(range.low, range.high, 8);
  formats::drawAxes(svg, area, xTicks, yTicks, std::string(1, series.across.letter) + " level",
                    series.dependent.empty() ? "Mean" : "Mean of " + series.dependent);
  for (std::size_t line = 0; line < series.means.size(); ++line) {
    // With no background to avoid, the whole colour table is in use, so a line can differ in
    // colour from the console: on background 12 the third line is cyan there and red here.
    const LineStyle style = lineStyle(line, noBackground);
    svg.beginPolyline(style.colour, 2);
    for (std::size_t level = 0; level < series.means[line].size(); ++level) {
      svg.polylinePoint(formats::pictureX(area, static_cast<double>(level + 1)),
                        formats::pictureY(area, series.means[line][level]));
    }
    svg.endPolyline();
    // Drawn after the polyline, so that the circles lie over their own line.
    for (std::size_t level = 0; level < series.means[line].size(); ++level) {
      formats::drawPoint(svg, area, static_cast<double>(level + 1), series.means[line][level],
                         markRadius, style.colour);
    }
  }
  if (series.lines) {
    // At 18 units a step, the last of 18 entries stands 306 below the top of the plot, and the
    // dots for the others go one step lower.
    const int entries = std::min(series.lines->levels, mostLegendEntries);
    for (int level = 0; level < entries; ++level) {
      const double y = area.top + level * legendStep;
      const LineStyle style = lineStyle(static_cast<std::size_t>(level), noBackground);
      svg.line(legendLeft, y, legendLeft + 24, y, style.colour, 2);
      // SVG sets text by its baseline, so it is put 4 lower to stand level with the stroke.
      svg.text(legendLeft + 30, y + 4, levelName(*series.lines, level));
    }
    if (entries < series.lines->levels) {
      svg.text(legendLeft + 30, area.top + entries * legendStep + 4, "...");
    }
  }
  svg.finish();
}

}  // namespace mibo::avgchart
