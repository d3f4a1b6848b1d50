#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/LineSource.h"

namespace mibo::entry {

// How the cells of a line are separated: a comma, a tab, or any run of blanks and tabs.
enum class Separator { comma, tab, blanks };

std::string_view separatorName(Separator separator);

// The separator of a line (the first line of a file): a comma where one stands outside quotes,
// else a tab, else blanks. A UTF-8 byte-order mark before it is passed over.
Separator findSeparator(std::string_view line);

// The records of a delimited text, one at a time, cells into the same storage. A record is a
// line, or more where a quoted cell holds a line end; lines that hold nothing but blanks are
// passed over. A UTF-8 byte-order mark at the start is passed over. In a quoted cell "" is one
// quote; blanks around a cell are dropped, those inside quotes kept. With blanks as the
// separator a cell is empty only when it is quoted (""). A record is at most `recordLimit`
// characters, so that a quote left open holds neither the whole file in memory nor its time in
// reading it again.
class CsvReader {
 public:
  CsvReader(formats::LineSource& source, Separator separator,
            std::size_t recordLimit = formats::LineSource::defaultLineLimit);

  // Reads the next record; false at the end. Throws formats::FormatError where the source
  // cannot be read, for a quote that is never closed, or for one still open past the
  // record limit (the next record is read from the line after the one that ends it).
  bool next();
  std::size_t cellCount() const { return cells_.size(); }
  std::string_view cell(std::size_t index) const;
  bool quoted(std::size_t index) const { return cells_[index].quoted; }
  // The line on which the record last read begins.
  long lineNumber() const { return line_; }

 private:
  struct Cell {
    std::size_t start = 0;
    std::size_t length = 0;
    bool quoted = false;
  };
  // Splits record_ into cells; false when a quote is still open at its end, in which case
  // the next call goes on from there, after the next line has been added.
  bool split();

  formats::LineSource& source_;
  Separator separator_;
  std::size_t recordLimit_;
  std::size_t at_ = 0;  // where the split stands in record_
  bool open_ = false;   // a quoted cell goes on past the end of record_
  Cell current_;        // the cell being split
  bool first_ = true;
  long line_ = 0;
  std::string record_;
  std::string text_;  // the cells' texts, one after another
  std::vector<Cell> cells_;
};

}  // namespace mibo::entry
