#include "formats/DecimalNumber.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace mibo::formats {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal magnitude of a well-formed number that does not fit: positive when it is too
// large, otherwise too small.
bool isTooLarge(std::string_view digits) {
  long magnitude = 0;
  bool seenNonZero = false;
  std::size_t at = 0;
  for (; at < digits.size() && isDigit(digits[at]); ++at) {
    if (digits[at] != '0') seenNonZero = true;
    if (seenNonZero) ++magnitude;
  }
  if (at < digits.size() && digits[at] == '.') {
    for (++at; at < digits.size() && isDigit(digits[at]); ++at) {
      if (seenNonZero) break;
      if (digits[at] != '0') {
        seenNonZero = true;
        break;
      }
      --magnitude;
    }
    while (at < digits.size() && isDigit(digits[at])) ++at;
  }
  if (at < digits.size()) {  // the exponent
    ++at;
    bool negative = digits[at] == '-';
    if (digits[at] == '-' || digits[at] == '+') ++at;
    long exponent = 0;
    for (; at < digits.size(); ++at) {
      if (exponent < 100000) exponent = exponent * 10 + (digits[at] - '0');
    }
    magnitude += negative ? -exponent : exponent;
  }
  return magnitude > 0;
}

// An exponent at `at` ("e" or "E", a sign, digits), added to `scale` and passed over; an
// exponent beyond 100000 counts as about that. False when an "e" has no digits after it.
bool readExponent(std::string_view text, std::size_t& at, long& scale) {
  if (at >= text.size() || (text[at] != 'e' && text[at] != 'E')) return true;
  ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  long exponent = 0;
  for (; at < text.size() && isDigit(text[at]); ++at, ++digits) {
    if (exponent < 100000) exponent = exponent * 10 + (text[at] - '0');
  }
  scale += negative ? -exponent : exponent;
  return digits > 0;
}

// The powers of ten that a double holds exactly.
constexpr double exactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t exactDigits = std::uint64_t{1} << 53;

// Digits that a double holds exactly, scaled by an exactly held power of ten: one rounding,
// so the value is the correctly rounded one that the full conversion gives (Clinger's fast
// path). False where it does not apply.
bool readExactly(std::uint64_t digits, int digitCount, long scale, double& magnitude) {
  if (digitCount > 19 || digits > exactDigits || scale < -22 || scale > 22) return false;
  const double whole = static_cast<double>(digits);
  magnitude = scale < 0 ? whole / exactPowers[-scale] : whole * exactPowers[scale];
  return true;
}

}  // namespace

NumberReading readDecimal(std::string_view text, double& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::string_view unsignedText = text.substr(at);
  std::size_t digits = 0;
  // The digits as one whole number (leading zeros not counted), and the power of ten it is
  // scaled by, for the fast path.
  std::uint64_t whole = 0;
  int wholeDigits = 0;
  long scale = 0;
  auto take = [&](char c) {
    whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    if (whole != 0 && wholeDigits < 20) ++wholeDigits;
  };
  while (at < text.size() && isDigit(text[at])) take(text[at++]), ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) take(text[at++]), ++digits, --scale;
  }
  if (digits == 0) return NumberReading::notNumber;
  if (!readExponent(text, at, scale)) return NumberReading::notNumber;
  if (at != text.size()) return NumberReading::notNumber;
  double magnitude = 0;
  if (readExactly(whole, wholeDigits, scale, magnitude)) {
    value = negative ? -magnitude : magnitude;
    return NumberReading::number;
  }
  auto [end, error] =
      std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), magnitude);
  if (error == std::errc::result_out_of_range) {
    if (isTooLarge(unsignedText)) return NumberReading::outOfRange;
    magnitude = 0;
  } else if (error != std::errc() || end != unsignedText.data() + unsignedText.size()) {
    return NumberReading::notNumber;
  }
  value = negative ? -magnitude : magnitude;
  return NumberReading::number;
}

NumberReading checkDecimal(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  // About the power of ten of the first significant digit: a number well below the largest
  // double is one (one too small to tell from 0 reads as 0); only near it is it converted.
  long magnitude = 0;
  bool significant = false;
  std::size_t digits = 0;
  for (; at < text.size() && isDigit(text[at]); ++at, ++digits) {
    if (text[at] != '0') significant = true;
    if (significant) ++magnitude;
  }
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && isDigit(text[at]); ++at, ++digits) {
      if (significant) continue;
      if (text[at] != '0') {
        significant = true;
      } else {
        --magnitude;
      }
    }
  }
  if (digits == 0) return NumberReading::notNumber;
  if (!readExponent(text, at, magnitude)) return NumberReading::notNumber;
  if (at != text.size()) return NumberReading::notNumber;
  if (!significant || magnitude < 290) return NumberReading::number;
  double value = 0;
  return readDecimal(text, value);
}

NumberReading readWhole(std::string_view text, long highest, long& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return NumberReading::notNumber;
  for (char c : text) {
    if (!isDigit(c)) return NumberReading::notNumber;
  }
  long read = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
  if (error != std::errc() || read > highest) return NumberReading::outOfRange;
  value = read;
  return NumberReading::number;
}

}  // namespace mibo::formats
