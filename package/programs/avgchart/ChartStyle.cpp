#include "ChartStyle.h"

#include <array>

namespace mibo::avgchart {

namespace {

constexpr std::array<char, 8> marks = {'*', 'o', '+', 'x', '#', '@', '%', '&'};

struct ColourPair {
  int console;
  formats::Colour picture;
};

// Bright colours first; the picture's colours are darker forms of the same hues, to show on
// white.
constexpr std::array<ColourPair, 7> colours = {{
    {14, {200, 140, 0}},  // yellow
    {10, {0, 150, 0}},    // green
    {12, {210, 30, 30}},  // red
    {11, {0, 150, 170}},  // cyan
    {13, {170, 0, 170}},  // magenta
    {15, {60, 60, 60}},   // white; grey in the picture
    {9, {30, 60, 210}},   // blue
}};

}  // namespace

LineStyle lineStyle(std::size_t index, int background) {
  std::array<ColourPair, colours.size()> usable{};
  std::size_t count = 0;
  for (const ColourPair& pair : colours) {
    if (pair.console != background) usable[count++] = pair;
  }
  const ColourPair& pair = usable[index % count];
  return {marks[index % marks.size()], pair.console, pair.picture};
}

}  // namespace mibo::avgchart
