#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/CsvReader.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace mibo::entry {

// What to do with a cell that is neither a number nor a missing mark.
enum class NotNumbers { refuse, storeMissing };

// How a delimited file is turned into a data file.
struct TransferChoice {
  Separator separator = Separator::comma;
  bool namesLine = false;                 // the first record names the columns
  std::vector<int> columns;               // source columns from 1, in the order stored; empty: all
  std::vector<std::string> missingMarks;  // besides an empty cell, compared in any case
  std::string missingValue = "-9999";     // stored for a missing cell: a number out of range
  NotNumbers notNumbers = NotNumbers::refuse;
};

// What a transfer found (and, where rows were taken, wrote).
struct TransferCount {
  long rows = 0;          // rows stored
  long values = 0;        // values stored, the missing ones included
  long missing = 0;       // values stored as missing (marks, empty cells, and not-numbers taken so)
  long notNumbers = 0;    // cells that were not numbers
  std::size_t width = 0;  // cells in each record of the source
  std::vector<std::string> names;          // the first record, when it names the columns
  std::vector<formats::Problem> problems;  // the first `listedProblems`, in the order found
  long problemCount = 0;
};

inline constexpr std::size_t listedProblems = 10;

// A decimal number as the data reader reads it.
bool isNumber(std::string_view text);

// The cells of the first record of a source: how many, and whether they look like names (a
// cell that is neither a number nor empty).
struct SourceStart {
  Separator separator = Separator::comma;
  std::size_t width = 0;
  std::vector<std::string> cells;
  bool looksLikeNames = false;
};
// The separator of the first line that holds anything (findSeparator).
Separator findSourceSeparator(formats::LineSource& source);
// The first record of the source, its cells separated by `separator`. Throws
// formats::FormatError as CsvReader does.
SourceStart readSourceStart(formats::LineSource& source, Separator separator,
                            const std::vector<std::string>& marks);

// Reads the whole source, and gives each row as it will be stored (values one blank apart,
// no line end) to `row`, in order. A row is given only when it can be stored. Any problem
// (a record of a width other than the first's, a cell refused as not a number, a number equal
// to the value stored for missing cells, a source that cannot be read) is counted; a transfer with
// problems must not be stored. Throws std::invalid_argument when missingValue is no number.
TransferCount transferRows(formats::LineSource& source, const TransferChoice& choice,
                           const std::function<void(std::string_view)>& row);

// Source columns typed as numbers from 1 ("1 3 4"), ranges ("2-5") or names of the names line,
// blank- or comma-separated; "all" or nothing: every column. Empty text in `problem` when the
// reply is good.
std::vector<int> readColumnList(std::string_view reply, std::size_t width,
                                const std::vector<std::string>& names, std::string& problem);

}  // namespace mibo::entry
