/*
 * Turns replies typed by the user into column numbers, pairs, values and ranges, or into a
 * sentence saying what is wrong. The parsers share one path: wordsOf() splits the reply, and
 * columnNumber() or readDecimal() checks the words. The first fault ends the parsing and nothing
 * read before it is given back, so a caller gets either a whole answer or a problem.
 */
#include "Replies.h"

#include <algorithm>

#include "formats/DecimalNumber.h"

namespace mibo::miscstat {

namespace {

// A run of separators counts as one, so "1,,3" gives two words and no empty one. The views point
// into the text, which has to outlive them.
std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t,", at)) != std::string_view::npos) {
    // The last word has no separator after it; min turns the npos found then into the end of the
    // text.
    const std::size_t end = std::min(text.find_first_of(" \t,", at), text.size());
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string noColumn(std::string_view word, int values) {
  return "There is no column " + std::string(word) + ": a row has " + std::to_string(values) +
         (values == 1 ? " value." : " values.");
}

// Gives nothing for a word that is not a whole number and for 0 or less. The upper limit is left
// to readWhole, which is handed the number of values.
std::optional<int> columnNumber(std::string_view word, int values) {
  long number = 0;
  if (formats::readWhole(word, values, number) != formats::NumberReading::number) return {};
  if (number < 1) return {};
  return static_cast<int>(number);
}

bool isAll(std::string_view reply) {
  const auto words = wordsOf(reply);
  if (words.empty()) return true;
  if (words.size() != 1 || words[0].size() != 3) return false;
  // Setting bit 0x20 turns A into a and L into l. The size check above keeps the comparison within
  // the three letters.
  return std::equal(words[0].begin(), words[0].end(), "all",
                    [](char a, char b) { return (a | 0x20) == b; });
}

}  // namespace

Parsed<std::vector<int>> parseColumns(std::string_view reply, int values) {
  std::vector<int> columns;
  auto add = [&](int column) {
    // A repeated column keeps its first place: "3 1-4" gives 3, 1, 2, 4.
    if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
      columns.push_back(column);
    }
  };
  if (isAll(reply)) {
    for (int column = 1; column <= values; ++column) add(column);
    return {columns, {}};
  }
  for (std::string_view word : wordsOf(reply)) {
    // The search starts at the second character, so the minus of "-3" is not taken for a range. A
    // range has to be typed without blanks, since "4 - 6" is three words.
    const std::size_t dash = word.find('-', 1);
    const std::string_view from = word.substr(0, dash);
    const std::string_view to = dash == std::string_view::npos ? from : word.substr(dash + 1);
    const auto first = columnNumber(from, values);
    const auto last = columnNumber(to, values);
    if (!first) return {{}, noColumn(from, values)};
    if (!last) return {{}, noColumn(to, values)};
    if (*last < *first) return {{}, "A range of columns goes upwards: " + std::string(word) + "."};
    for (int column = *first; column <= *last; ++column) add(column);
  }
  return {columns, {}};
}

Parsed<std::vector<int>> parsePairs(std::string_view reply, int values) {
  const auto words = wordsOf(reply);
  // The even count also keeps columns[i + 1] below within the vector.
  if (words.empty() || words.size() % 2 != 0) return {{}, "Give two columns for each pair."};
  std::vector<int> columns;
  for (std::string_view word : words) {
    const auto column = columnNumber(word, values);
    if (!column) return {{}, noColumn(word, values)};
    columns.push_back(*column);
  }
  // Only the two columns of one pair must differ; a column may return in another pair, so repeats
  // are not removed here as in parseColumns.
  for (std::size_t i = 0; i < columns.size(); i += 2) {
    if (columns[i] == columns[i + 1]) {
      return {{},
              "A pair needs two different columns: " + std::to_string(columns[i]) + " and " +
                  std::to_string(columns[i]) + "."};
    }
  }
  return {columns, {}};
}

Parsed<int> parseColumn(std::string_view reply, int values) {
  const auto words = wordsOf(reply);
  // An empty reply is refused here, whereas parseColumns takes it for every column.
  if (words.size() != 1)
    return {{}, "Give one column number, from 1 to " + std::to_string(values) + "."};
  const auto column = columnNumber(words[0], values);
  if (!column) return {{}, noColumn(words[0], values)};
  return {*column, {}};
}

Parsed<double> parseValue(std::string_view reply) {
  const auto words = wordsOf(reply);
  double value = 0;
  // The comma separates words, so "2,5" is two words and is refused, not read as 2.5.
  if (words.size() != 1 ||
      formats::readDecimal(words[0], value) != formats::NumberReading::number) {
    return {{}, "Give one number, such as 2 or -1.5."};
  }
  return {value, {}};
}

Parsed<formats::MissingRange> parseRange(std::string_view reply, int values) {
  const auto words = wordsOf(reply);
  if (words.size() != 3) return {{}, "Give a column, its lowest and its highest valid value."};
  const auto column = columnNumber(words[0], values);
  if (!column) return {{}, noColumn(words[0], values)};
  double lowest = 0;
  double highest = 0;
  if (formats::readDecimal(words[1], lowest) != formats::NumberReading::number ||
      formats::readDecimal(words[2], highest) != formats::NumberReading::number) {
    return {{}, "The lowest and highest valid values are numbers."};
  }
  // Equal limits pass.
  if (lowest > highest) return {{}, "The lowest valid value is above the highest."};
  return {formats::MissingRange{*column, lowest, highest}, {}};
}

int countValues(std::string_view line) {
  return static_cast<int>(wordsOf(line).size());
}

}  // namespace mibo::miscstat
