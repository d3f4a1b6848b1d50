/*
 * Words the correlation and the fitted line as two captions, with figureText giving all numbers
 * the same digits.
 */
#include "ScatterCaption.h"

#include "stats/NumberFormat.h"

namespace mibo::scatter {

namespace {

std::string figureText(const stats::Figure<double>& figure) {
  constexpr int roomy = 24;  // wide enough for every digit, the blanks then taken off
  const std::string text = stats::formatFigure(figure, captionDigits, roomy);
  // The text must hold a character other than a blank, since substr throws when the search finds
  // none.
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace

std::string statisticsText(long long pairs, const ScatterLine& line) {
  return "n = " + std::to_string(pairs) + "   r = " + figureText(line.r) +
         "   r squared = " + figureText(line.rSquared);
}

std::string equationText(const ScatterLine& line) {
  if (!line.slope.defined() || !line.intercept.defined()) {
    return line.slope.why == stats::Why::noVariation
               ? "No least-squares line: X has one value only."
               : "No least-squares line: it needs two points.";
  }
  const bool falling = line.slope.value < 0;
  // The sign goes between the terms and only the size is formatted, so a slope of -2 never reads
  // "+ -2".
  stats::Figure<double> size = line.slope;
  if (falling) size.value = -size.value;
  return "Y = " + figureText(line.intercept) + (falling ? " - " : " + ") + figureText(size) + " X";
}

}  // namespace mibo::scatter
