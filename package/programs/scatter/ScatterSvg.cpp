/*
 * Draws the scattergram as an SVG picture in stages, so points can be written as they are read.
 * startSvg draws the axes, drawSvgPoint adds one point at a time, and finishSvg adds the line and
 * captions and closes the picture, so it must come last. All three need the same area from
 * svgArea, or points and line would not match the axes.
 */
#include "ScatterSvg.h"

#include <algorithm>
#include <vector>

namespace mibo::scatter {

namespace {

constexpr formats::Colour pointColour{0, 0, 160};
constexpr formats::Colour lineColour{200, 40, 0};

}  // namespace

formats::PlotArea svgArea(const ScatterGrid& grid) {
  formats::PlotArea area;
  area.left = 80;
  area.top = 40;
  area.width = 520;
  area.height = 340;
  area.xLow = grid.x.low;
  area.xHigh = grid.x.high;
  area.yLow = grid.y.low;
  area.yHigh = grid.y.high;
  return area;
}

void startSvg(formats::SvgWriter& svg, const formats::PlotArea& area, const std::string& xTitle,
              const std::string& yTitle) {
  const std::vector<double> xTicks = formats::niceTicks(area.xLow, area.xHigh, 8);
  const std::vector<double> yTicks = formats::niceTicks(area.yLow, area.yHigh, 6);
  formats::drawAxes(svg, area, xTicks, yTicks, xTitle, yTitle);
}

void drawSvgPoint(formats::SvgWriter& svg, const formats::PlotArea& area, double x, double y) {
  formats::drawPoint(svg, area, x, y, pointRadius, pointColour);
}

void finishSvg(formats::SvgWriter& svg, const formats::PlotArea& area, const ScatterLine& line,
               const std::string& statistics, const std::string& equation) {
  if (line.slope.defined() && line.intercept.defined()) {
    // The line across the area, cut where it leaves the range of Y.
    const double a = line.intercept.value;
    const double b = line.slope.value;
    double x0 = area.xLow;
    double x1 = area.xHigh;
    // A level line crosses no limit of Y, and the division would be by zero.
    if (b != 0) {
      const double atLow = (area.yLow - a) / b;
      const double atHigh = (area.yHigh - a) / b;
      // A falling line reaches yHigh first, hence min and max. For Y = -5 + X with X from 0 to 20
      // and Y from 0 to 10, the crossings at 5 and 15 become the ends.
      x0 = std::max(x0, std::min(atLow, atHigh));
      x1 = std::min(x1, std::max(atLow, atHigh));
    }
    const double y0 = a + b * x0;
    const double y1 = a + b * x1;
    // A sloping line that misses the area leaves x0 beyond x1. A level one is not cut above, so
    // the test on Y rejects it.
    if (x0 <= x1 && std::max(y0, y1) >= area.yLow && std::min(y0, y1) <= area.yHigh) {
      svg.line(formats::pictureX(area, x0), formats::pictureY(area, y0),
               formats::pictureX(area, x1), formats::pictureY(area, y1), lineColour, 1.5);
    }
  }
  // With the area of svgArea this is 380, which puts the captions at 442 and 460.
  const double bottom = area.top + area.height;
  svg.text(area.left, bottom + 62, statistics);
  svg.text(area.left, bottom + 80, equation, formats::Anchor::start, 12, lineColour);
  svg.finish();
}

}  // namespace mibo::scatter
