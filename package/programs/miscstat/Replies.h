#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/MissingRange.h"

namespace mibo::miscstat {

// A reply read, or what is wrong with it in words for the screen.
template <typename T>
struct Parsed {
  std::optional<T> value;
  std::string problem;
};

// Column numbers and ranges ("2 4-6", "1,3"), each from 1 to `values`, in the order typed,
// a column given twice kept once. An empty reply or "all" (any case) gives every column.
Parsed<std::vector<int>> parseColumns(std::string_view reply, int values);

// Pairs of columns for the paired test: column numbers taken two at a time ("2 3 3 4": 2 with
// 3, 3 with 4), the two of a pair different.
Parsed<std::vector<int>> parsePairs(std::string_view reply, int values);

// One column number from 1 to `values`.
Parsed<int> parseColumn(std::string_view reply, int values);

// A number as the data file writes one.
Parsed<double> parseValue(std::string_view reply);

// "column lowest highest" (blanks or commas between): the valid range of a column, lowest
// not above highest.
Parsed<formats::MissingRange> parseRange(std::string_view reply, int values);

// The values in a row of text, separated as the data file separates them.
int countValues(std::string_view line);

}  // namespace mibo::miscstat
