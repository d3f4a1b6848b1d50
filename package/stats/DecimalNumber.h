#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mibo::stats {

// A number as written in decimal: significand x 10^exponent, held exactly. Values that share
// most of their leading digits (readings of 10000000.1, 10000000.2, ...) lose those digits
// when each is rounded to binary on its own; their differences from one of them, taken here
// before rounding, keep every digit. Accumulators fed those differences (a provisional
// origin) give the spread as exactly as the data were written.
struct DecimalNumber {
  std::int64_t significand = 0;
  int exponent = 0;
};

// Reads sign, digits, an optional point and an optional exponent (e or E), nothing else;
// nullopt for anything else or for more than 18 significant digits.
std::optional<DecimalNumber> parseDecimal(std::string_view text);

// value - origin, computed exactly and rounded once to long double (twice when the exact
// difference has more than 64 bits).
long double decimalDifference(DecimalNumber value, DecimalNumber origin);

long double decimalValue(DecimalNumber value);

}  // namespace mibo::stats
