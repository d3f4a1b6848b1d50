/*
 * Writes an SVG picture to a byte sink element by element, and holds the helpers that scale data
 * into a plot area, choose axis ticks and label them. The constructor writes the opening tag and a
 * white background; each drawing call then builds its element in the shared buffer piece_ and
 * sends it on. A polyline stays open across calls, and no other drawing may come between its
 * beginning and its end. finish() closes the document and comes last. drawAxes and drawPoint turn
 * data values into coordinates through pictureX and pictureY before they draw.
 */
#include "formats/SvgWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace mibo::formats {
namespace {

// The length of the UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t utf8Length(std::string_view text) {
  // The text must not be empty, as its first byte is read unchecked; appendXmlText calls this only
  // while bytes remain.
  auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  // C0 and C1 could only begin overlong forms, and F5 and above lie past the last code point, so
  // they count as no lead byte.
  std::size_t length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates and values past U+10FFFF.
  if (lead == 0xE0 && byte(1) < 0xA0) return 0;
  if (lead == 0xED && byte(1) > 0x9F) return 0;
  if (lead == 0xF0 && byte(1) < 0x90) return 0;
  if (lead == 0xF4 && byte(1) > 0x8F) return 0;
  return length;
}

std::string_view anchorWord(Anchor anchor) {
  switch (anchor) {
    case Anchor::start:
      return "start";
    case Anchor::middle:
      return "middle";
    case Anchor::end:
      return "end";
  }
  return "start";
}

}  // namespace

void appendXmlText(std::string& out, std::string_view text) {
  while (!text.empty()) {
    char c = text.front();
    std::size_t length = utf8Length(text);
    if (length == 0) {
      // These three bytes are U+FFFD, the replacement character. Only one byte is passed over, so
      // valid text right after a bad byte is kept: a, FF, b comes out as a, U+FFFD, b.
      out += "\xEF\xBF\xBD";
      text.remove_prefix(1);
      continue;
    }
    if (length == 1) {
      switch (c) {
        case '&':
          out += "&amp;";
          break;
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '"':
          out += "&quot;";
          break;
        case '\'':
          out += "&apos;";
          break;
        default:
          // Control characters cannot stand in XML; a blank takes their place.
          out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
      }
    } else {
      out += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
}

// Coordinates are kept to hundredths, so 12.3456 is written as 12.35. NaN and infinity are
// refused, as they are no SVG numbers.
void appendSvgNumber(std::string& out, double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("a picture coordinate is not a number");
  // From 1e15 up a double has no room for hundredths, and multiplying a huge value by 100 could
  // overflow to infinity.
  if (std::abs(value) < 1e15) value = std::round(value * 100) / 100;
  // A value such as -0.001 rounds to negative zero, which compares equal to 0 and is replaced
  // here.
  if (value == 0) value = 0;  // no "-0"
  char digits[64];
  // to_chars ignores the locale, so the decimal sign is a point everywhere, and it writes the
  // shortest digits that give the value back.
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  if (error != std::errc()) throw std::invalid_argument("a picture coordinate out of reach");
  out.append(digits, end);
}

SvgWriter::SvgWriter(ByteSink& sink, double width, double height) : sink_(sink) {
  piece_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
  number("width", width);
  number("height", height);
  piece_ += " viewBox=\"0 0 ";
  appendSvgNumber(piece_, width);
  piece_ += ' ';
  appendSvgNumber(piece_, height);
  piece_ += "\" font-family=\"sans-serif\">\n<rect width=\"100%\" height=\"100%\"";
  colour("fill", white);
  piece_ += "/>\n";
  sink_.write(piece_);
}

// Guards the order of calls and empties the buffer; finish() passes through it too, so it throws
// inside an open polyline or when called twice.
void SvgWriter::startElement() {
  if (inPolyline_ || finished_)
    throw std::logic_error("drawing inside a polyline or after the end");
  piece_.clear();
}

void SvgWriter::number(std::string_view name, double value) {
  piece_ += ' ';
  piece_ += name;
  piece_ += "=\"";
  appendSvgNumber(piece_, value);
  piece_ += '"';
}

void SvgWriter::colour(std::string_view name, Colour value) {
  static constexpr char hex[] = "0123456789abcdef";
  piece_ += ' ';
  piece_ += name;
  piece_ += "=\"#";
  for (std::uint8_t part : {value.red, value.green, value.blue}) {
    // High half of the byte first: 200 gives c8.
    piece_ += hex[part >> 4];
    piece_ += hex[part & 15];
  }
  piece_ += '"';
}

void SvgWriter::line(double x1, double y1, double x2, double y2, Colour colour,
                     double strokeWidth) {
  startElement();
  piece_ += "<line";
  number("x1", x1);
  number("y1", y1);
  number("x2", x2);
  number("y2", y2);
  // The parameter hides the method of the same name, hence this->.
  this->colour("stroke", colour);
  number("stroke-width", strokeWidth);
  piece_ += "/>\n";
  sink_.write(piece_);
}

void SvgWriter::circle(double x, double y, double radius, Colour fill) {
  startElement();
  piece_ += "<circle";
  number("cx", x);
  number("cy", y);
  number("r", radius);
  colour("fill", fill);
  piece_ += "/>\n";
  sink_.write(piece_);
}

void SvgWriter::text(double x, double y, std::string_view text, Anchor anchor, double size,
                     Colour colour) {
  startElement();
  piece_ += "<text";
  number("x", x);
  number("y", y);
  number("font-size", size);
  piece_ += " text-anchor=\"";
  piece_ += anchorWord(anchor);
  piece_ += '"';
  this->colour("fill", colour);
  piece_ += '>';
  appendXmlText(piece_, text);
  piece_ += "</text>\n";
  sink_.write(piece_);
}

// Leaves the points attribute open in the output. Each point goes to the sink as it comes, so a
// long curve is never held in memory.
void SvgWriter::beginPolyline(Colour colour, double strokeWidth) {
  startElement();
  piece_ += "<polyline fill=\"none\"";
  this->colour("stroke", colour);
  number("stroke-width", strokeWidth);
  piece_ += " points=\"";
  sink_.write(piece_);
  inPolyline_ = true;
  firstPoint_ = true;
}

void SvgWriter::polylinePoint(double x, double y) {
  if (!inPolyline_) throw std::logic_error("a polyline point outside a polyline");
  piece_.clear();
  // Blanks stand between points only, as in "1,2 3,4".
  if (!firstPoint_) piece_ += ' ';
  appendSvgNumber(piece_, x);
  piece_ += ',';
  appendSvgNumber(piece_, y);
  sink_.write(piece_);
  firstPoint_ = false;
}

void SvgWriter::endPolyline() {
  if (!inPolyline_) throw std::logic_error("the end of a polyline that was not begun");
  sink_.write("\"/>\n");
  inPolyline_ = false;
}

void SvgWriter::finish() {
  startElement();
  sink_.write("</svg>\n");
  sink_.flush();
  finished_ = true;
}

// Linear scaling: with left 50, width 400 and a range of 0 to 10, x = 2.5 lands at 150. The two
// ends of the range must differ, since their difference is the divisor.
double pictureX(const PlotArea& area, double x) {
  return area.left + (x - area.xLow) / (area.xHigh - area.xLow) * area.width;
}

// SVG's y grows downwards, so the distance is taken from yHigh: with top 20, height 200 and a
// range of 0 to 10, y = 2.5 lands at 170.
double pictureY(const PlotArea& area, double y) {
  return area.top + (area.yHigh - y) / (area.yHigh - area.yLow) * area.height;
}

// Returns at most `most` multiples of 1, 2, 5 or 10 times a power of ten that lie within the
// range. For 0 to 10 and 6 ticks the rough spacing is 2 and the power 1; step 1 would give 11
// ticks, step 2 gives 6, so the ticks are 0, 2, 4, 6, 8, 10. An unusable range gives none, and a
// range of one value gives that value.
std::vector<double> niceTicks(double low, double high, int most) {
  std::vector<double> ticks;
  if (!std::isfinite(low) || !std::isfinite(high) || most < 1 || high < low) return ticks;
  if (high == low) return {low};
  double rough = (high - low) / std::max(most - 1, 1);
  double power = std::pow(10.0, std::floor(std::log10(rough)));
  double spacing = power;
  for (double step : {1.0, 2.0, 5.0, 10.0}) {
    spacing = step * power;
    if (std::floor(high / spacing) - std::ceil(low / spacing) + 1 <= most) break;
  }
  // A range too wide or too narrow for double to step through has no round ticks.
  if (!(spacing > 0) || !std::isfinite(spacing)) return ticks;
  // Each tick is multiplied out from k, so rounding errors do not add up; the count bounds the
  // loop even where adding 1 no longer changes k.
  for (double k = std::ceil(low / spacing); static_cast<int>(ticks.size()) < most; ++k) {
    double tick = k * spacing;
    // The small allowance keeps a last tick that rounding pushed just past the end, as 3 * 0.1
    // comes out slightly above 0.3.
    if (!std::isfinite(tick) || tick > high + spacing * 1e-9) break;
    ticks.push_back(tick == 0 ? 0.0 : tick);
  }
  return ticks;
}

// The spacing decides the decimals, so that neighbouring labels differ: 1.5 with spacing 0.5 reads
// "1.5", and 40 with spacing 20 reads "40".
std::string tickLabel(double value, double spacing) {
  if (!std::isfinite(value)) return "?";
  if (!(spacing > 0) || !std::isfinite(spacing)) {
    spacing = std::abs(value) > 0 ? std::abs(value) : 1;
  }
  if (std::abs(value) < spacing * 1e-9) value = 0;
  // Spacings come from subtracting ticks, and 0.3 - 0.2 falls just below 0.1; without the
  // allowance its power would be -2 and the labels would gain a needless decimal.
  int spacingPower = static_cast<int>(std::floor(std::log10(spacing) + 1e-9));
  char digits[64];
  std::to_chars_result written{};
  if (spacingPower < -6 || spacingPower >= 15) {
    // Powers of ten, with the digits that tell the ticks apart.
    if (value == 0) return "0";
    int valuePower = static_cast<int>(std::floor(std::log10(std::abs(value))));
    // A value of 1.2e-6 with spacing 2e-7 has powers -6 and -7, hence one decimal: "1.2e-06".
    int decimals = std::clamp(valuePower - spacingPower, 0, 15);
    written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific,
                            decimals);
  } else {
    written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                            std::max(0, -spacingPower));
  }
  if (written.ec != std::errc()) return "?";
  return std::string(digits, written.ptr);
}

void drawAxes(SvgWriter& svg, const PlotArea& area, std::span<const double> xTicks,
              std::span<const double> yTicks, std::string_view xTitle, std::string_view yTitle) {
  constexpr double tickLength = 5;
  constexpr double labelSize = 11;
  const double bottom = area.top + area.height;
  const double right = area.left + area.width;
  svg.line(area.left, bottom, right, bottom, black);
  svg.line(area.left, area.top, area.left, bottom, black);
  // Taken from the first two ticks alone, so the ticks are expected in rising order and evenly
  // spaced, as niceTicks gives them.
  double xSpacing = xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1;
  for (double tick : xTicks) {
    double x = pictureX(area, tick);
    svg.line(x, bottom, x, bottom + tickLength, black);
    svg.text(x, bottom + tickLength + labelSize, tickLabel(tick, xSpacing), Anchor::middle,
             labelSize);
  }
  double ySpacing = yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1;
  for (double tick : yTicks) {
    double y = pictureY(area, tick);
    svg.line(area.left - tickLength, y, area.left, y, black);
    // SVG places text by its baseline; a third of the letter size down brings the label roughly
    // level with its tick.
    svg.text(area.left - tickLength - 2, y + labelSize / 3, tickLabel(tick, ySpacing), Anchor::end,
             labelSize);
  }
  // The title's baseline lies 5 + 27.5 + 4 = 36.5 below the axis, so the picture needs more than
  // that under the plot area.
  svg.text(area.left + area.width / 2, bottom + tickLength + 2.5 * labelSize + 4, xTitle,
           Anchor::middle);
  svg.text(area.left, area.top - 8, yTitle, Anchor::start);
}

void drawPoint(SvgWriter& svg, const PlotArea& area, double x, double y, double radius,
               Colour fill) {
  svg.circle(pictureX(area, x), pictureY(area, y), radius, fill);
}

}  // namespace mibo::formats
