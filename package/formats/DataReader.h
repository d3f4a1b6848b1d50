#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "formats/LineSource.h"
#include "formats/MissingRange.h"

namespace mibo::formats {

// What a data file holds: the lines to pass over at its top, the values in each row, and the
// valid range of any column.
struct DataLayout {
  long skip = 0;
  int values = 0;
  std::vector<MissingRange> missing;
};

// The rows of a data file, one at a time into the same storage. Values are separated by
// blanks, tabs or a comma (with blanks around it or not); lines that are empty or blank
// are passed over. A problem throws FormatError naming the line and the character position
// of the value (its number in the row is in the message).
class DataReader {
 public:
  // `used`: the columns (from 1) whose values are wanted; empty for all. The values of the
  // others are checked to be numbers as strictly, with the same problems, but not converted:
  // they read as 0 (their texts are given). A column with a valid range is always converted.
  // Throws std::invalid_argument when the layout has no values, or a range or a used column
  // beyond them.
  DataReader(LineSource& source, const DataLayout& layout, std::span<const int> used = {});

  // Reads the next row; false when no row is left.
  bool next();
  // The values of the row last read, and whether each is missing (outside its range).
  std::span<const double> values() const { return values_; }
  bool isMissing(std::size_t index) const { return missing_[index] != 0; }
  // The text of a value of the row last read, as written (valid until the next read), and
  // the character position where it starts.
  std::string_view text(std::size_t index) const { return texts_[index]; }
  int position(std::size_t index) const {
    return static_cast<int>(texts_[index].data() - lineBegin_) + 1;
  }
  long lineNumber() const { return source_.lineNumber(); }
  long rowsRead() const { return rows_; }

 private:
  [[noreturn]] void fail(int column, std::string message) const;

  LineSource& source_;
  long skip_;
  std::vector<double> values_;
  std::vector<unsigned char> missing_;
  std::vector<std::string_view> texts_;
  const char* lineBegin_ = nullptr;
  std::vector<double> lowest_;
  std::vector<double> highest_;
  std::vector<unsigned char> converted_;
  bool ranged_ = false;  // a column has a valid range
  long rows_ = 0;
  bool skipped_ = false;
};

}  // namespace mibo::formats
