#include "formats/DecimalNumber.h"

#include <charconv>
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

}  // namespace

NumberReading readDecimal(std::string_view text, double& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::string_view unsignedText = text.substr(at);
  std::size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return NumberReading::notNumber;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t exponentDigits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++exponentDigits;
    if (exponentDigits == 0) return NumberReading::notNumber;
  }
  if (at != text.size()) return NumberReading::notNumber;
  double magnitude = 0;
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
