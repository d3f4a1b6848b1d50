/*
 * Reads decimal text into an integer significand and a power of ten, and subtracts two such
 * numbers in 128-bit integers. Conversion to binary is left to the last step, in scaled, unless
 * the exponents lie too far apart to align.
 */
#include "stats/DecimalNumber.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace mibo::stats {

namespace {

// 10^k, exact in long double for k <= 27.
long double powerOfTen(int k) {
  long double p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  return p;
}

long double scaled(__int128 significand, int exponent) {
  const long double s = static_cast<long double>(significand);
  if (exponent >= 0) return s * powerOfTen(exponent);
  // Dividing by an exact power avoids multiplying by a fraction such as 0.1, which binary cannot
  // hold exactly.
  if (exponent >= -27) return s / powerOfTen(-exponent);
  return s * std::pow(10.0L, static_cast<long double>(exponent));
}

}  // namespace

std::optional<DecimalNumber> parseDecimal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t significand = 0;
  int digits = 0;
  int exponent = 0;
  bool anyDigit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    anyDigit = true;
    // Leading zeros use up none of the 18 digits, but after the point they still lower the
    // exponent: 0.05 becomes 5 with exponent -2.
    if (significand == 0 && c == '0') {
      if (point) --exponent;
      continue;
    }
    if (++digits > 18) return std::nullopt;
    significand = significand * 10 + (c - '0');
    if (point) --exponent;
  }
  if (!anyDigit) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    int e = 0;
    bool anyExponentDigit = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      anyExponentDigit = true;
      // Growth stops once e reaches 100000, so a long exponent cannot overflow the int.
      if (e < 100000) e = e * 10 + (text[i] - '0');
    }
    if (!anyExponentDigit) return std::nullopt;
    // Added to the places after the point: 1.25e3 gives 125 with exponent -2 + 3 = 1.
    exponent += negativeExponent ? -e : e;
  }
  if (i != text.size()) return std::nullopt;
  if (significand == 0) exponent = 0;
  return DecimalNumber{negative ? -significand : significand, exponent};
}

long double decimalValue(DecimalNumber value) {
  return scaled(value.significand, value.exponent);
}

long double decimalDifference(DecimalNumber value, DecimalNumber origin) {
  if (value.significand == 0) return -decimalValue(origin);
  if (origin.significand == 0) return decimalValue(value);
  // For 10000000.2 and 10000000.1 both exponents are -1, and 100000002 - 100000001 leaves 1,
  // scaled to 0.1.
  const int low = std::min(value.exponent, origin.exponent);
  const int shiftValue = value.exponent - low;
  const int shiftOrigin = origin.exponent - low;
  // Aligned on the lower exponent the two fit 128 bits when the shift is at most 19 digits.
  if (shiftValue > 19 || shiftOrigin > 19) return decimalValue(value) - decimalValue(origin);
  __int128 a = value.significand;
  __int128 b = origin.significand;
  for (int k = 0; k < shiftValue; ++k) a *= 10;
  for (int k = 0; k < shiftOrigin; ++k) b *= 10;
  return scaled(a - b, low);
}

}  // namespace mibo::stats
