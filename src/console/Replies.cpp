#include "console/Replies.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/Failure.h"
#include "base/Utf8.h"

namespace mibo {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number is read as its digit strings, so that a reply of any length rounds exactly
// and never overflows.
struct ReadNumber {
  bool negative = false;
  std::string whole;     // the digits before the point, leading zeros dropped
  std::string fraction;  // the digits after it
  bool anyDigit = false;
};

ReadNumber readNumber(std::string_view reply) {
  ReadNumber number;
  std::size_t pos = 0;
  while (pos < reply.size() && (reply[pos] == ' ' || reply[pos] == '\t')) ++pos;
  if (pos < reply.size() && (reply[pos] == '+' || reply[pos] == '-')) {
    number.negative = reply[pos] == '-';
    ++pos;
  }
  bool point = false;
  for (; pos < reply.size(); ++pos) {
    const char c = reply[pos];
    if (c == '.' && !point) {
      point = true;
    } else if (isDigit(c)) {
      number.anyDigit = true;
      if (point) {
        number.fraction += c;
      } else if (!number.whole.empty() || c != '0') {
        number.whole += c;
      }
    } else {
      break;
    }
  }
  return number;
}

// Half of the last place goes to the even neighbour; more than half goes up.
bool roundsUp(const ReadNumber& number, long wholeValue) {
  if (number.fraction.empty()) return false;
  const char first = number.fraction.front();
  if (first != '5') return first > '5';
  if (number.fraction.find_first_not_of('0', 1) != std::string::npos) return true;
  return wholeValue % 2 != 0;
}

std::string framed(bool negative, const std::string& digits) {
  return (negative ? "-" : " ") + digits + " ";
}

}  // namespace

std::int16_t numericReply(std::string_view reply) {
  const ReadNumber number = readNumber(reply);
  if (!number.anyDigit) return 0;
  if (number.whole.size() > 6) throw Failure("numeric reply beyond 16 bits");
  long magnitude = number.whole.empty() ? 0 : std::strtol(number.whole.c_str(), nullptr, 10);
  if (roundsUp(number, magnitude)) ++magnitude;
  const long value = number.negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw Failure("numeric reply beyond 16 bits");
  }
  return static_cast<std::int16_t>(value);
}

std::string firstLetter(std::string_view reply) {
  if (reply.empty()) return {};
  const std::size_t length = utf8SequenceLength(reply, 0);
  return std::string(reply.substr(0, length == 0 ? 1 : length));
}

std::string numberFrame(long value) {
  unsigned long magnitude =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  return framed(value < 0, std::to_string(magnitude));
}

// Single precision shows at most seven significant digits, rounded, trailing zeros of a
// fraction dropped and no digit before the point of a value below one: 0.5 is " .5 ",
// 2.25 is " 2.25 ", 1234567 is " 1234567 ". A value of eight or more whole digits, or
// below .0000001, takes the exponent form: the digits with a point after the first, "E",
// the exponent's sign and at least two digits: " 1.234568E+09 ", " 1E+10 ", "-2.5E-08 ".
std::string numberFrame(float value) {
  const bool negative = std::signbit(value) && value != 0.0f;
  if (std::isnan(value)) return framed(false, "NaN");
  if (std::isinf(value)) return framed(negative, "Inf");
  if (value == 0.0f) return framed(false, "0");
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(value)));
  // buffer: d.ddddddE±xx
  std::string digits;
  digits += buffer[0];
  digits.append(buffer + 2, 6);
  const int exponent = std::atoi(buffer + 9);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text;
  if (exponent >= 0 && exponent <= 6) {
    const auto wholeCount = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= wholeCount) {
      text = digits + std::string(wholeCount - digits.size(), '0');
    } else {
      text = digits.substr(0, wholeCount) + "." + digits.substr(wholeCount);
    }
  } else if (exponent < 0 && exponent >= -7) {
    text = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    text = digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += tail;
  }
  return framed(negative, text);
}

}  // namespace mibo
