#include "stats/DecimalOrigin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace mibo::stats {
namespace {

constexpr std::int64_t digitLimit = 1'000'000'000'000'000'000;  // 10^18

// A decimal number as its digits and a power of ten: digits * 10^exponent.
struct Decimal {
  std::int64_t digits = 0;
  int exponent = 0;
};

std::optional<Decimal> parseDecimal(std::string_view text) {
  Decimal d;
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  bool point = false;
  bool anyDigit = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (d.digits == 0 && c == '0') {
        if (point) --d.exponent;
        continue;
      }
      if (d.digits >= digitLimit / 10) return std::nullopt;
      d.digits = d.digits * 10 + (c - '0');
      if (point) --d.exponent;
    } else {
      break;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (at < text.size()) {
    if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      negativeExponent = text[at++] == '-';
    }
    if (at == text.size()) return std::nullopt;
    int exponent = 0;
    for (; at < text.size(); ++at) {
      if (text[at] < '0' || text[at] > '9') return std::nullopt;
      if (exponent > 10000) return std::nullopt;
      exponent = exponent * 10 + (text[at] - '0');
    }
    d.exponent += negativeExponent ? -exponent : exponent;
  }
  if (negative) d.digits = -d.digits;
  return d;
}

// Scales `d` down to `exponent` (not above its own); false where the digits overflow.
bool rescale(Decimal& d, int exponent) {
  while (d.exponent > exponent) {
    if (d.digits >= digitLimit / 10 || d.digits <= -digitLimit / 10) return false;
    d.digits *= 10;
    --d.exponent;
  }
  return true;
}

}  // namespace

std::optional<double> decimalDifference(std::string_view value, std::string_view origin) {
  auto v = parseDecimal(value);
  auto o = parseDecimal(origin);
  if (!v || !o) return std::nullopt;
  const int exponent = std::min(v->exponent, o->exponent);
  if (!rescale(*v, exponent) || !rescale(*o, exponent)) return std::nullopt;
  const std::int64_t difference = v->digits - o->digits;
  // The difference is exact; below 2^53 it converts exactly, and a division by a power of ten
  // that a double holds (up to 10^22) rounds once.
  const double whole = static_cast<double>(difference);
  if (exponent >= 0) return whole * std::pow(10.0, exponent);
  if (exponent >= -22) return whole / std::pow(10.0, -exponent);
  return whole * std::pow(10.0, exponent);
}

}  // namespace mibo::stats
