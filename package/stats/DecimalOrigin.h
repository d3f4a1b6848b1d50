#pragma once

#include <optional>
#include <string_view>

namespace mibo::stats {

// `value - origin` for two decimal numbers as written (sign, digits, point, exponent),
// computed exactly in decimal and rounded once to a double. Values such as 1000000000000.4
// and 1000000000000.3 differ by 0.1, but their nearest doubles, 1.2e-4 apart there, differ
// by 0.0999755859375: taken from an origin in decimal, every digit of the data reaches the
// analysis. Absent where either is not a decimal number, or the two need more than 18
// significant digits at one scale.
std::optional<double> decimalDifference(std::string_view value, std::string_view origin);

}  // namespace mibo::stats
