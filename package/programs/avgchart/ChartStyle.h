#pragma once

#include <cstddef>

#include "formats/SvgWriter.h"

namespace mibo::avgchart {

// How the line of one level is told apart: its mark on the console, its colour there (IBM
// text colours) and in the SVG picture.
struct LineStyle {
  char mark = '*';
  int consoleColour = 15;
  formats::Colour colour;
};

// The style of line `index`, never in the console's background colour. Marks and colours
// repeat after their tables' ends, not at the same time, so that lines stay told apart
// longer.
LineStyle lineStyle(std::size_t index, int background);

}  // namespace mibo::avgchart
