#pragma once

#include <array>
#include <string>

#include "ChartSeries.h"

namespace mibo::avgchart {

inline constexpr int chartRows = 21;  // rows 1 to 21 of the screen; the rest is for messages
inline constexpr int chartColumns = 80;
inline constexpr int ownColour = -1;  // the screen's foreground

// The chart as text: every row 80 characters (ASCII), and the colour of each character.
struct ConsoleChart {
  std::array<std::string, chartRows> rows;
  std::array<std::array<int, chartColumns>, chartRows> colours;
};

// Row 1 the title; the values' axis on the left with its tick values; the levels across
// along the bottom; each line's means as its mark joined by dots in its colour; the legend
// on the last row. `background` is the screen's, which no line takes.
ConsoleChart consoleChart(const ChartSeries& series, int background);

// The letter of the factor and the levels as the charts number them: "W 1" ... from 1.
std::string levelName(const Factor& factor, int level);

}  // namespace mibo::avgchart
