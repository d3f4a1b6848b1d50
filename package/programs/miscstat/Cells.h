#pragma once

#include <cstdint>
#include <string>

#include "stats/Figure.h"

namespace mibo::miscstat {

// The significant digits the program prints (double precision).
inline constexpr int digits = 10;
// A figure's cell: wide enough for ten digits in fixed or exponent form.
inline constexpr int figureWidth = 16;

// "Column 3".
std::string columnName(int column);
// A figure with ten significant digits in `width`, or "undefined".
std::string figureCell(const stats::Figure<double>& figure, int width = figureWidth);
std::string countCell(std::int64_t count);
// A value as a label: ten significant digits at most, as many as fit a figure's cell,
// trailing zeros dropped ("53.3", "2").
std::string valueLabel(double value);
// A percent with two decimals ("33.33").
std::string percentCell(double percent);

}  // namespace mibo::miscstat
