#pragma once

#include <string_view>

#include "stats/DecimalNumber.h"

namespace mibo::miscstat {

// The values of one column as exact decimal differences from its first value: readings that
// share most of their leading digits (10000000.1, 10000000.2) keep their spread, which each
// value rounded to binary on its own would lose.
class ExactOffset {
 public:
  // `text` as written in the file and `value` as read; the first call fixes the origin and
  // gives 0.
  long double offsetOf(std::string_view text, double value);
  // The origin, to add back to a mean of the offsets.
  long double origin() const;
  // a's origin - b's, exactly from the digits written where both were read so.
  friend long double originDifference(const ExactOffset& a, const ExactOffset& b);

 private:
  bool set_ = false;
  bool decimal_ = false;  // the origin was read exactly
  stats::DecimalNumber exact_{};
  double value_ = 0;
};

long double originDifference(const ExactOffset& a, const ExactOffset& b);

// a - b taken exactly from the digits written where both can be, else from the values read.
long double exactDifference(std::string_view textA, double a, std::string_view textB, double b);

}  // namespace mibo::miscstat
