/*
 * Parses both texts and subtracts them through the DecimalNumber overload, giving no value when
 * either fails to parse or the difference is too large for a double.
 */
#include "stats/DecimalOrigin.h"

#include <cmath>

#include "stats/DecimalNumber.h"

namespace mibo::stats {

std::optional<double> decimalDifference(std::string_view value, std::string_view origin) {
  const std::optional<DecimalNumber> v = parseDecimal(value);
  const std::optional<DecimalNumber> o = parseDecimal(origin);
  if (!v || !o) return std::nullopt;
  const auto difference = static_cast<double>(decimalDifference(*v, *o));
  if (!std::isfinite(difference)) return std::nullopt;
  return difference;
}

}  // namespace mibo::stats
