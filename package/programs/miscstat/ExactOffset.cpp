/*
 * Subtracts values as the decimals written in the file, before rounding to binary, and falls back
 * to the doubles when either text has no decimal form.
 */
#include "ExactOffset.h"

namespace mibo::miscstat {

long double ExactOffset::offsetOf(std::string_view text, double value) {
  const auto exact = stats::parseDecimal(text);
  if (!set_) {
    set_ = true;
    value_ = value;
    decimal_ = exact.has_value();
    if (decimal_) exact_ = *exact;
    return 0;
  }
  // If this value or the origin has no decimal form, the subtraction is done in binary, against
  // the same origin that origin() reports.
  if (decimal_ && exact) return stats::decimalDifference(*exact, exact_);
  return static_cast<long double>(value) - origin();
}

long double ExactOffset::origin() const {
  if (!set_) return 0;
  return decimal_ ? stats::decimalValue(exact_) : static_cast<long double>(value_);
}

long double originDifference(const ExactOffset& a, const ExactOffset& b) {
  // An object that has had no value yet has decimal_ false, so its origin counts as 0 here.
  if (a.decimal_ && b.decimal_) return stats::decimalDifference(a.exact_, b.exact_);
  return a.origin() - b.origin();
}

long double exactDifference(std::string_view textA, double a, std::string_view textB, double b) {
  const auto exactA = stats::parseDecimal(textA);
  const auto exactB = stats::parseDecimal(textB);
  if (exactA && exactB) return stats::decimalDifference(*exactA, *exactB);
  return static_cast<long double>(a) - static_cast<long double>(b);
}

}  // namespace mibo::miscstat
