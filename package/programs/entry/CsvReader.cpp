/*
 * Turns the lines of a source into records of cells kept in shared storage. next() copies a line
 * into record_ and calls split(), which appends the cells' texts to text_ and notes their offsets
 * in cells_. While split() returns false for an open quote, next() joins another line and calls it
 * again; open_, at_ and current_ carry the place between those calls. cell() hands out views of
 * text_, so a caller must copy what it needs before the following next().
 */
#include "entry/CsvReader.h"

#include <string>

#include "formats/Problem.h"

namespace mibo::entry {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view withoutMark(std::string_view line) {
  if (line.substr(0, byteOrderMark.size()) == byteOrderMark)
    line.remove_prefix(byteOrderMark.size());
  return line;
}

}  // namespace

std::string_view separatorName(Separator separator) {
  switch (separator) {
    case Separator::comma:
      return "commas";
    case Separator::tab:
      return "tabs";
    case Separator::blanks:
      return "blanks";
  }
  return "";
}

// A tab is only remembered while the scan goes on, so a later comma still wins over it. A doubled
// quote flips inQuotes twice and so changes nothing.
Separator findSeparator(std::string_view line) {
  line = withoutMark(line);
  bool inQuotes = false;
  bool tab = false;
  for (char c : line) {
    if (c == '"') inQuotes = !inQuotes;
    if (inQuotes) continue;
    if (c == ',') return Separator::comma;
    if (c == '\t') tab = true;
  }
  return tab ? Separator::tab : Separator::blanks;
}

CsvReader::CsvReader(formats::LineSource& source, Separator separator, std::size_t recordLimit)
    : source_(source), separator_(separator), recordLimit_(recordLimit) {}

std::string_view CsvReader::cell(std::size_t index) const {
  return std::string_view(text_).substr(cells_[index].start, cells_[index].length);
}

bool CsvReader::next() {
  for (;;) {
    std::string_view line;
    if (!source_.next(line)) return false;
    if (first_) {
      line = withoutMark(line);
      first_ = false;
    }
    // Taken before further lines are joined, so that errors and lineNumber() point to where the
    // record begins.
    line_ = source_.lineNumber();
    record_.assign(line);
    open_ = false;
    while (!split()) {
      // A quoted cell goes on past the line end.
      if (!source_.next(line)) {
        open_ = false;
        throw formats::FormatError(
            {source_.name(), line_, 0, "a quote opened on this line is never closed"});
      }
      // The 1 is the line end put back between the lines. With a limit of 10 and 6 characters
      // held, a line of 3 still fits and one of 4 is refused.
      if (record_.size() + 1 + line.size() > recordLimit_) {
        open_ = false;
        throw formats::FormatError({source_.name(), line_, 0,
                                    "a quote opened on this line is not closed within " +
                                        std::to_string(recordLimit_) + " characters"});
      }
      record_ += '\n';
      record_ += line;
    }
    if (!cells_.empty()) return true;
  }
}

bool CsvReader::split() {
  const std::string_view record = record_;
  const char separator = separator_ == Separator::comma ? ',' : '\t';
  const bool byBlanks = separator_ == Separator::blanks;
  // With tabs as the separator a tab must not be skipped as a blank, or empty cells would vanish.
  auto skipBlanks = [&] {
    while (at_ < record.size() && isBlank(record[at_]) && (byBlanks || record[at_] != separator))
      ++at_;
  };
  if (!open_) {
    cells_.clear();
    text_.clear();
    at_ = 0;
    skipBlanks();
    if (at_ == record.size()) return true;  // a blank line: no cells
  }
  // With commas, a, "b""c" , gives three cells: a, then b"c, then an empty one, because a
  // separator at the end opens another cell. text_ then holds ab"c and the cells start at 0, 1 and
  // 4.
  for (;;) {
    if (!open_) {
      current_ = Cell{text_.size(), 0, false};
      if (at_ < record.size() && record[at_] == '"') {
        current_.quoted = true;
        open_ = true;
        ++at_;
      }
    }
    if (open_) {
      for (;;) {
        if (at_ == record.size()) return false;
        if (record[at_] == '"') {
          if (at_ + 1 < record.size() && record[at_ + 1] == '"') {
            text_ += '"';
            at_ += 2;
            continue;
          }
          ++at_;
          break;
        }
        text_ += record[at_++];
      }
      open_ = false;
    }
    // The unquoted part (or whatever follows a closing quote) up to the separator.
    const std::size_t plainStart = at_;
    while (at_ < record.size() && (byBlanks ? !isBlank(record[at_]) : record[at_] != separator))
      ++at_;
    std::string_view plain = record.substr(plainStart, at_ - plainStart);
    while (!plain.empty() && isBlank(plain.back())) plain.remove_suffix(1);
    text_ += plain;
    current_.length = text_.size() - current_.start;
    cells_.push_back(current_);
    if (byBlanks) {
      // Blanks are skipped before the test for the end, so that trailing blanks open no further
      // cell.
      skipBlanks();
      if (at_ == record.size()) return true;
    } else {
      if (at_ == record.size()) return true;
      ++at_;  // the separator
      skipBlanks();
    }
  }
}

}  // namespace mibo::entry
