/*
 * Turns doubles and figures into text for report columns. formatSignificant tries fixed-point
 * first and falls back to an exponent form that gives up digits until it fits; formatFigure hands
 * it a figure's value after testing that there is one, while formatP has its own four-decimal
 * layout. Finished text goes through rightAligned, which pads on the left and never cuts, so a
 * result may be wider than asked.
 */
#include "stats/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace mibo::stats {

namespace {

std::string rightAligned(std::string text, int width) {
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string printed(const char* format, int precision, double value) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
  // snprintf returns the length the whole text needs, or a negative number on an error; the clamp
  // keeps the count within the 63 characters that fit beside the terminator.
  return std::string(buffer, static_cast<std::size_t>(std::clamp(n, 0, 63)));
}

// "-0.000" and the like lose their sign.
std::string withoutNegativeZero(std::string text) {
  if (!text.empty() && text[0] == '-' && text.find_first_of("123456789", 1) == std::string::npos)
    text.erase(0, 1);
  return text;
}

// The exponent form with two exponent digits at least: 1.23E+05, -4.5E-120.
std::string exponentForm(double value, int digits) {
  return withoutNegativeZero(printed("%.*E", std::max(digits - 1, 0), value));
}

}  // namespace

std::string formatSignificant(double value, int digits, int width) {
  if (!std::isfinite(value)) return rightAligned(undefinedWord, width);
  digits = std::clamp(digits, 1, 17);
  if (value == 0) return rightAligned("0", width);
  // The decimal exponent after rounding to `digits`, read from the exponent form so that
  // 9.9999999999 becomes 10.00000000 and not 9.999999999.
  const std::string e = printed("%.*e", digits - 1, value);
  const int exponent = std::atoi(e.c_str() + e.find('e') + 1);
  if (exponent < digits && exponent >= -4) {
    // With 10 digits, 123.456 has exponent 2 and gets 7 decimals: 123.4560000.
    const int decimals = std::max(digits - 1 - exponent, 0);
    std::string fixed = withoutNegativeZero(printed("%.*f", decimals, value));
    if (static_cast<int>(fixed.size()) <= width) return rightAligned(fixed, width);
  }
  // Each digit given up saves one column: 1234567890123 at 10 digits needs 15 columns, so a width
  // of 12 is met at 7 digits by 1.234568E+12.
  for (int d = digits; d >= 1; --d) {
    std::string text = exponentForm(value, d);
    if (static_cast<int>(text.size()) <= width || d == 1) return rightAligned(text, width);
  }
  return {};
}

std::string formatFigure(const Figure<double>& figure, int digits, int width) {
  if (!figure.defined()) return rightAligned(undefinedWord, width);
  return formatSignificant(figure.value, digits, width);
}

std::string formatP(const Figure<double>& p, int width) {
  if (!p.defined() || !std::isfinite(p.value) || p.value < 0 || p.value > 1)
    return rightAligned(undefinedWord, width);
  if (p.value < 0.0001) return rightAligned("<.0001", width);
  std::string text = printed("%.*f", 4, p.value);
  // Only a leading zero goes: 0.03124 becomes .0312, while 0.99996 rounds to 1.0000 and keeps its
  // one.
  if (text[0] == '0') text.erase(0, 1);
  return rightAligned(text, width);
}

}  // namespace mibo::stats
