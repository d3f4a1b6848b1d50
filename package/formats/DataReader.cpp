#include "formats/DataReader.h"

#include <algorithm>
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
      while (at != end && !endsValue(*at)) ++at;
      std::string_view text(token, static_cast<std::size_t>(at - token));
      if (count == expected) {
        fail(position(token), "the row has more than the " + std::to_string(expected) +
                                  (expected == 1 ? " value" : " values") + " expected (value " +
                                  std::to_string(count + 1) + ")");
      }
      double value = 0;
      switch (converted_[count] != 0 ? readDecimal(text, value) : checkDecimal(text)) {
        case NumberReading::number:
          break;
        case NumberReading::notNumber:
          fail(position(token),
               shown(text) + " is not a number (value " + std::to_string(count + 1) + ")");
        case NumberReading::outOfRange:
          fail(position(token), shown(text) + " is beyond the range of numbers (value " +
                                    std::to_string(count + 1) + ")");
      }
      values_[count] = value;
      texts_[count] = text;
      missing_[count] = value < lowest_[count] || value > highest_[count];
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
