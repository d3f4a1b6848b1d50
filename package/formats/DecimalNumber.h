#pragma once

#include <string_view>

namespace mibo::formats {

enum class NumberReading { number, notNumber, outOfRange };

// A decimal number: an optional sign, digits with an optional point (a digit on at least one
// side), an optional exponent (e or E, an optional sign, digits). Nothing else is a number:
// no "nan", "inf" or hexadecimal. A value beyond the range of double is refused; one too
// small to be told from 0 reads as 0 of its sign.
NumberReading readDecimal(std::string_view text, double& value);

// What readDecimal would say of `text`, without converting it where that can be told from
// its digits alone.
NumberReading checkDecimal(std::string_view text);

// A whole number of digits only (an optional "+"), at most `highest`.
NumberReading readWhole(std::string_view text, long highest, long& value);

}  // namespace mibo::formats
