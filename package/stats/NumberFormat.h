#pragma once

#include <string>

#include "stats/Figure.h"

namespace mibo::stats {

// The word a report prints where a figure has no value.
inline constexpr const char* undefinedWord = "undefined";

// `value` with `digits` significant digits, right-aligned in `width` columns: fixed-point
// when that shows the digits in the width, otherwise an exponent form (1.234568E+12) with as
// many digits as fit. Never "nan", "inf" or "-0": a value that is not finite prints as
// "undefined", a value that rounds to zero prints without a sign. Text that cannot fit even
// with one digit is returned wider than `width` rather than cut.
std::string formatSignificant(double value, int digits, int width);

// The same for a figure: "undefined" when it has no value.
std::string formatFigure(const Figure<double>& figure, int digits, int width);

// A probability with four decimals and no leading zero (".0312", "1.0000"), "<.0001" below
// 0.0001, right-aligned in `width`; "undefined" when it has no value.
std::string formatP(const Figure<double>& p, int width);

}  // namespace mibo::stats
