#include "formats/DataReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "formats/DecimalNumber.h"
#include "formats/Problem.h"

namespace mibo::formats {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool endsValue(char c) {
  return c == ' ' || c == '\t' || c == ',';
}

// The plain form of most data, read at once: an optional sign and digits with an optional
// point (no exponent), at most 15 digits in all (so the digits and the power of ten are
// doubles exactly, and one division rounds correctly, as readDecimal does). Reads from `at`
// up to the first character that is not of that form and gives where it stopped; nullptr
// where the form does not hold (no digit, too many), for readDecimal to read the value.
constexpr double plainPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

const char* readPlainDecimal(const char* at, const char* end, double& value) {
  const bool negative = at != end && *at == '-';
  if (at != end && (*at == '-' || *at == '+')) ++at;
  const char* const digitsFrom = at;
  std::uint64_t whole = 0;
  unsigned digit = 0;
  while (at != end && (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10) {
    whole = whole * 10 + digit;
    ++at;
  }
  long digits = at - digitsFrom;
  long scale = 0;
  if (at != end && *at == '.') {
    const char* const fractionFrom = ++at;
    while (at != end && (digit = static_cast<unsigned char>(*at) - unsigned{'0'}) < 10) {
      whole = whole * 10 + digit;
      ++at;
    }
    scale = at - fractionFrom;
    digits += scale;
  }
  if (digits == 0 || digits > 15) return nullptr;
  const double magnitude = static_cast<double>(whole) / plainPowers[scale];
  value = negative ? -magnitude : magnitude;
  return at;
}

// The same form passed over without converting it, of any number of digits after the point
// and up to 300 before it (so far within the range of doubles): where it stopped, or nullptr
// where it holds no digit or more before the point.
const char* skipPlainDecimal(const char* at, const char* end) {
  if (at != end && (*at == '-' || *at == '+')) ++at;
  const char* const digitsFrom = at;
  while (at != end && static_cast<unsigned char>(*at) - unsigned{'0'} < 10) ++at;
  if (at - digitsFrom > 300) return nullptr;
  bool digit = at != digitsFrom;
  if (at != end && *at == '.') {
    const char* const fractionFrom = ++at;
    while (at != end && static_cast<unsigned char>(*at) - unsigned{'0'} < 10) ++at;
    digit = digit || at != fractionFrom;
  }
  return digit ? at : nullptr;
}

std::string shown(std::string_view token) {
  return quotedText(token);
}

}  // namespace

DataReader::DataReader(LineSource& source, const DataLayout& layout, std::span<const int> used)
    : source_(source),
      skip_(layout.skip),
      values_(static_cast<std::size_t>(std::max(layout.values, 0))),
      missing_(values_.size()),
      texts_(values_.size()),
      lowest_(values_.size(), -std::numeric_limits<double>::infinity()),
      highest_(values_.size(), std::numeric_limits<double>::infinity()),
      converted_(values_.size(), used.empty() ? 1 : 0) {
  if (layout.values < 1) throw std::invalid_argument("a data row needs at least one value");
  for (const int column : used) {
    if (column < 1 || column > layout.values) {
      throw std::invalid_argument("a column used beyond the row");
    }
    converted_[static_cast<std::size_t>(column - 1)] = 1;
  }
  for (const MissingRange& range : layout.missing) {
    if (range.column < 1 || range.column > layout.values) {
      throw std::invalid_argument("a valid range for a column beyond the row");
    }
    std::size_t at = static_cast<std::size_t>(range.column - 1);
    lowest_[at] = std::max(lowest_[at], range.lowest);
    highest_[at] = std::min(highest_[at], range.highest);
    converted_[at] = 1;
    ranged_ = true;
  }
}

void DataReader::fail(int column, std::string message) const {
  throw FormatError({source_.name(), source_.lineNumber(), column, std::move(message)});
}

bool DataReader::next() {
  if (!skipped_) {
    for (; skip_ > 0; --skip_) {
      if (!source_.skipLine()) break;
    }
    skipped_ = true;
  }
  const std::size_t expected = values_.size();
  std::string_view line;
  while (source_.next(line)) {
    const char* begin = line.data();
    const char* end = begin + line.size();
    const char* at = begin;
    std::size_t count = 0;
    auto position = [begin](const char* where) { return static_cast<int>(where - begin) + 1; };
    for (;;) {
      while (at != end && isBlank(*at)) ++at;
      if (at != end && *at == ',') {
        if (count == 0) fail(position(at), "a value is missing before the comma (value 1)");
        ++at;
        while (at != end && isBlank(*at)) ++at;
        if (at == end || *at == ',') {
          fail(position(at),
               "a value is missing after the comma (value " + std::to_string(count + 1) + ")");
        }
      }
      if (at == end) break;
      const char* token = at;
      if (count == expected) {
        fail(position(token), "the row has more than the " + std::to_string(expected) +
                                  (expected == 1 ? " value" : " values") + " expected (value " +
                                  std::to_string(count + 1) + ")");
      }
      double value = 0;
      // Most values are plain decimals, read as the value is scanned; any other is scanned
      // to its end and read in full.
      const char* plainEnd = converted_[count] != 0 ? readPlainDecimal(token, end, value)
                                                    : skipPlainDecimal(token, end);
      if (plainEnd != nullptr && (plainEnd == end || endsValue(*plainEnd))) {
        at = plainEnd;
      } else {
        while (at != end && !endsValue(*at)) ++at;
        const std::string_view whole(token, static_cast<std::size_t>(at - token));
        double read = 0;  // apart from `value`, which then stays in a register
        switch (converted_[count] != 0 ? readDecimal(whole, read) : checkDecimal(whole)) {
          case NumberReading::number:
            value = read;
            break;
          case NumberReading::notNumber:
            fail(position(token),
                 shown(whole) + " is not a number (value " + std::to_string(count + 1) + ")");
          case NumberReading::outOfRange:
            fail(position(token), shown(whole) + " is beyond the range of numbers (value " +
                                      std::to_string(count + 1) + ")");
        }
      }
      const std::string_view text(token, static_cast<std::size_t>(at - token));
      values_[count] = value;
      texts_[count] = text;
      if (ranged_) missing_[count] = value < lowest_[count] || value > highest_[count];
      ++count;
    }
    if (count == 0) continue;  // an empty or blank line
    lineBegin_ = begin;
    if (count < expected) {
      fail(position(end), "the row has " + std::to_string(count) + " value" +
                              (count == 1 ? "" : "s") + " where " + std::to_string(expected) +
                              " are expected");
    }
    ++rows_;
    return true;
  }
  return false;
}

}  // namespace mibo::formats
