#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ByteSink.h"

namespace mibo::formats {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{255, 255, 255};

enum class Anchor { start, middle, end };

// An SVG picture written as it is drawn: nothing is kept but the bytes not yet delivered.
// Coordinates are picture units from the top left. A coordinate that is not a finite number
// is refused with std::invalid_argument; numbers are written with two decimals at most and
// a point, whatever the locale. Text is escaped for XML; bytes that are not UTF-8 become
// U+FFFD.
class SvgWriter {
 public:
  // Writes the start of the document and a white background.
  SvgWriter(ByteSink& sink, double width, double height);

  void line(double x1, double y1, double x2, double y2, Colour colour, double strokeWidth = 1);
  void circle(double x, double y, double radius, Colour fill);
  void text(double x, double y, std::string_view text, Anchor anchor = Anchor::start,
            double size = 12, Colour colour = black);
  // A polyline, its points given one at a time between begin and end.
  void beginPolyline(Colour colour, double strokeWidth = 1);
  void polylinePoint(double x, double y);
  void endPolyline();
  // Closes the document and delivers it (throws WriteError when it cannot be). A picture
  // that is not finished stays an incomplete document.
  void finish();

 private:
  void startElement();  // refuses drawing inside a polyline or after the end
  void number(std::string_view name, double value);
  void colour(std::string_view name, Colour value);

  ByteSink& sink_;
  std::string piece_;
  bool inPolyline_ = false;
  bool finished_ = false;
  bool firstPoint_ = true;
};

// The part of the picture where data are drawn, and the data range it shows.
struct PlotArea {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double xLow = 0;
  double xHigh = 1;
  double yLow = 0;
  double yHigh = 1;
};

double pictureX(const PlotArea& area, double x);
double pictureY(const PlotArea& area, double y);

// Round tick values (1, 2 or 5 times a power of ten apart) within low..high, at most `most`
// of them.
std::vector<double> niceTicks(double low, double high, int most);
// A tick value written with as many decimals as the ticks' spacing needs.
std::string tickLabel(double value, double spacing);

// The two axes along the bottom and the left of the area, the ticks with their labels, and
// the axis titles.
void drawAxes(SvgWriter& svg, const PlotArea& area, std::span<const double> xTicks,
              std::span<const double> yTicks, std::string_view xTitle, std::string_view yTitle);
// A point of the data as a circle.
void drawPoint(SvgWriter& svg, const PlotArea& area, double x, double y, double radius,
               Colour fill);

// Escapes text for XML content or a quoted attribute, appending to `out`.
void appendXmlText(std::string& out, std::string_view text);
// A finite number as SVG takes it, rounded to two decimals.
void appendSvgNumber(std::string& out, double value);

}  // namespace mibo::formats
