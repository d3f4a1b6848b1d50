/*
 * Checks a delimited source and turns its records into rows of numbers one blank apart.
 * findSourceSeparator and readSourceStart look only at the first record, to propose how the file
 * is to be read; readColumnList turns a typed reply into column numbers. transferRows then runs
 * through the source with those choices, handing good rows to a callback and gathering counts and
 * problems. It stores nothing itself, so the same call serves for a trial run and for the real
 * one. Each of the functions taking a source reads on from where that source stands.
 */
#include "entry/Transfer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "formats/DecimalNumber.h"

namespace mibo::entry {

namespace {

bool sameInAnyCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool isMark(std::string_view text, const std::vector<std::string>& marks) {
  return text.empty() || std::any_of(marks.begin(), marks.end(), [&](const std::string& mark) {
           return sameInAnyCase(text, mark);
         });
}

std::string quoted(std::string_view text) {
  return formats::quotedText(text);
}

// Problems past the first listedProblems are counted but not kept, so a file with an error on each
// line does not fill memory with messages.
struct Counting {
  TransferCount& count;
  const std::string& file;
  void problem(long line, int column, std::string message) {
    if (count.problems.size() < listedProblems) {
      count.problems.push_back({file, line, column, std::move(message)});
    }
    ++count.problemCount;
  }
};

}  // namespace

bool isNumber(std::string_view text) {
  double ignored = 0;
  return formats::readDecimal(text, ignored) == formats::NumberReading::number;
}

Separator findSourceSeparator(formats::LineSource& source) {
  std::string_view line;
  std::string record;  // the first record, over more lines where a quote holds a line end
  bool inQuotes = false;
  while (source.next(line)) {
    // The record stays empty until a line with content is met, so the mark and blank lines are
    // passed over only ahead of the first record. A blank line inside an open quote belongs to the
    // cell and is kept.
    if (record.empty() && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (record.empty() && line.find_first_not_of(" \t") == std::string_view::npos) continue;
    // The state runs on across lines: a line with an odd number of quotes opens or closes a cell,
    // one with an even number leaves it as it was.
    for (char c : line) inQuotes = c == '"' ? !inQuotes : inQuotes;
    record += line;
    if (!inQuotes) break;
    record += '\n';
  }
  return findSeparator(record);
}

SourceStart readSourceStart(formats::LineSource& source, Separator separator,
                            const std::vector<std::string>& marks) {
  SourceStart start;
  start.separator = separator;
  CsvReader reader(source, separator);
  // A source without records leaves width at 0, which the caller takes as a file without data.
  if (!reader.next()) return start;
  start.width = reader.cellCount();
  for (std::size_t i = 0; i < reader.cellCount(); ++i) {
    const std::string_view cell = reader.cell(i);
    start.cells.emplace_back(cell);
    // One such cell is enough: with the mark NA, the record year,NA,3 looks like names because of
    // year, while 1,NA,3 does not.
    if (!isNumber(cell) && !isMark(cell, marks)) start.looksLikeNames = true;
  }
  return start;
}

TransferCount transferRows(formats::LineSource& source, const TransferChoice& choice,
                           const std::function<void(std::string_view)>& row) {
  // Read once as a number, because cells are compared with it by value and not by their text.
  double missingValue = 0;
  if (formats::readDecimal(choice.missingValue, missingValue) != formats::NumberReading::number) {
    throw std::invalid_argument("the value stored for a missing cell is not a number");
  }
  TransferCount count;
  Counting counting{count, source.name()};
  CsvReader reader(source, choice.separator);
  std::string stored;
  bool first = true;
  for (;;) {
    // Tells the two kinds of FormatError apart. A quote left open has used up at least one line,
    // so the line number has moved and reading can go on; if it has not moved, trying again would
    // repeat the same error for ever.
    const long before = source.lineNumber();
    try {
      if (!reader.next()) break;
    } catch (const formats::FormatError& error) {
      counting.problem(error.problem().line, error.problem().column, error.problem().message);
      if (source.lineNumber() == before) break;  // a read error: nothing more can be read
      continue;
    }
    const std::size_t cells = reader.cellCount();
    // The first record sets the width that the later ones must have, even when it holds names and
    // is not itself stored as a row.
    if (first) {
      first = false;
      count.width = cells;
      if (choice.namesLine) {
        for (std::size_t i = 0; i < cells; ++i) count.names.emplace_back(reader.cell(i));
        continue;
      }
    }
    if (cells != count.width) {
      counting.problem(reader.lineNumber(), 0,
                       "the line has " + std::to_string(cells) + " cells where the first has " +
                           std::to_string(count.width));
      continue;
    }
    stored.clear();
    bool good = true;
    long missing = 0;
    long notNumbers = 0;
    const std::size_t taken = choice.columns.empty() ? cells : choice.columns.size();
    for (std::size_t i = 0; i < taken; ++i) {
      // Chosen columns count from 1, cells from 0. A column beyond the record is read as an empty
      // cell, and so as missing.
      const std::size_t column =
          choice.columns.empty() ? i : static_cast<std::size_t>(choice.columns[i] - 1);
      const std::string_view cell = column < cells ? reader.cell(column) : std::string_view{};
      if (!stored.empty()) stored += ' ';
      double value = 0;
      const formats::NumberReading reading = formats::readDecimal(cell, value);
      if (reading == formats::NumberReading::number) {
        if (value == missingValue) {
          // The stored file could not tell this value from a missing one.
          counting.problem(reader.lineNumber(), static_cast<int>(column) + 1,
                           quoted(cell) + " is the value stored for a missing cell");
          good = false;
        }
        stored += cell;
      } else if (isMark(cell, choice.missingMarks)) {
        stored += choice.missingValue;
        ++missing;
      } else {
        ++notNumbers;
        // A refused cell does not end the loop, so that the remaining cells of the row are checked
        // in the same pass and their problems reported together.
        if (choice.notNumbers == NotNumbers::refuse) {
          counting.problem(reader.lineNumber(), static_cast<int>(column) + 1,
                           quoted(cell) + (reading == formats::NumberReading::outOfRange
                                               ? " is beyond the range of numbers"
                                               : " is not a number"));
          good = false;
        }
        stored += choice.missingValue;
        ++missing;
      }
    }
    if (good && stored.size() > formats::LineSource::defaultLineLimit) {
      // No program could read the row back.
      counting.problem(reader.lineNumber(), 0,
                       "the row would be stored in more than the " +
                           std::to_string(formats::LineSource::defaultLineLimit) +
                           " characters a line of data may hold");
      good = false;
    }
    // Counted even for a row that is refused, whereas missing, values and rows count only the rows
    // handed on.
    count.notNumbers += notNumbers;
    if (!good) continue;
    count.missing += missing;
    count.values += static_cast<long>(taken);
    ++count.rows;
    // The view points into stored, which the next record overwrites; a callback that keeps the row
    // must copy it.
    if (row) row(stored);
  }
  return count;
}

// Columns are returned in the order typed and repeats are kept: with a width of 3, the reply "3
// all" gives 3, 1, 2, 3. On a bad word the result is empty and problem says why, so the caller
// must test problem.
std::vector<int> readColumnList(std::string_view reply, std::size_t width,
                                const std::vector<std::string>& names, std::string& problem) {
  problem.clear();
  std::vector<int> columns;
  std::size_t at = 0;
  auto number = [&](std::string_view word, int& value) {
    // The whole word must be used up, so 3x is not taken as column 3 but looked up as a name.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc{} && end == word.data() + word.size();
  };
  auto columnOf = [&](std::string_view word, int& column) {
    // Numbers go before names: a column whose name is 2 is not found by that name, since 2 means
    // the second column. Where names repeat, the first one matches.
    if (number(word, column)) {
      if (column >= 1 && static_cast<std::size_t>(column) <= width) return true;
      problem =
          "there is no column " + std::string(word) + ": the file has " + std::to_string(width);
      return false;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (sameInAnyCase(names[i], word)) {
        column = static_cast<int>(i) + 1;
        return true;
      }
    }
    problem = quoted(word) + " is neither a column number nor a name of the first line";
    return false;
  };
  while (at < reply.size()) {
    while (at < reply.size() && (reply[at] == ' ' || reply[at] == ',')) ++at;
    if (at == reply.size()) break;
    std::size_t end = at;
    while (end < reply.size() && reply[end] != ' ' && reply[end] != ',') ++end;
    const std::string_view word = reply.substr(at, end - at);
    at = end;
    if (sameInAnyCase(word, "all")) {
      for (std::size_t i = 1; i <= width; ++i) columns.push_back(static_cast<int>(i));
      continue;
    }
    // The search starts at the second character, so a leading minus is not taken for a range: -5
    // is tried as a number and refused as no column. In 2-5 the dash is at 1, and low and high
    // become 2 and 5.
    const std::size_t dash = word.find('-', 1);
    int low = 0;
    int high = 0;
    if (dash != std::string_view::npos && columnOf(word.substr(0, dash), low) &&
        columnOf(word.substr(dash + 1), high)) {
      if (low > high) {
        problem = "the range " + std::string(word) + " runs backwards";
        return {};
      }
      for (int c = low; c <= high; ++c) columns.push_back(c);
      continue;
    }
    // Set when either end of a range was not found; the message of that end is the one reported.
    if (!problem.empty()) return {};
    int column = 0;
    if (!columnOf(word, column)) return {};
    columns.push_back(column);
  }
  // Reached with no columns when the reply held nothing but blanks and commas.
  if (columns.empty()) {
    for (std::size_t i = 1; i <= width; ++i) columns.push_back(static_cast<int>(i));
  }
  return columns;
}

}  // namespace mibo::entry
