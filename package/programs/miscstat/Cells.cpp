/*
 * Turns column numbers, counts and figures into the text of the report's table cells and labels.
 */
#include "Cells.h"

#include <cstdio>

#include "stats/NumberFormat.h"

namespace mibo::miscstat {

std::string columnName(int column) {
  return "Column " + std::to_string(column);
}

std::string figureCell(const stats::Figure<double>& figure, int width) {
  return stats::formatFigure(figure, digits, width);
}

std::string countCell(std::int64_t count) {
  return std::to_string(count);
}

std::string valueLabel(double value) {
  std::string text = stats::formatSignificant(value, digits, figureWidth);
  text.erase(0, text.find_first_not_of(' '));
  const std::size_t exponent = text.find('E');
  // The exponent is set aside so that its own zeros survive the trimming: "1.500000000E+20"
  // becomes "1.5E+20".
  std::string mantissa = text.substr(0, exponent);
  const std::string rest = exponent == std::string::npos ? "" : text.substr(exponent);
  // Zeros are dropped only behind a decimal point; "100" must not become "1".
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  return mantissa + rest;
}

std::string percentCell(double percent) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", percent);
  return buffer;
}

}  // namespace mibo::miscstat
