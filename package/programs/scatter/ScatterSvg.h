#pragma once

#include <string>

#include "ScatterData.h"
#include "ScatterGrid.h"
#include "formats/SvgWriter.h"

namespace mibo::scatter {

inline constexpr double svgWidth = 640;
inline constexpr double svgHeight = 480;
inline constexpr double pointRadius = 2.5;

// The picture's plotting area, showing the grid's ranges.
formats::PlotArea svgArea(const ScatterGrid& grid);

// The axes, their ticks and titles; the points follow one at a time (drawSvgPoint), then
// the line and the caption (finishSvg), which also closes the document.
void startSvg(formats::SvgWriter& svg, const formats::PlotArea& area, const std::string& xTitle,
              const std::string& yTitle);
void drawSvgPoint(formats::SvgWriter& svg, const formats::PlotArea& area, double x, double y);
void finishSvg(formats::SvgWriter& svg, const formats::PlotArea& area, const ScatterLine& line,
               const std::string& statistics, const std::string& equation);

}  // namespace mibo::scatter
