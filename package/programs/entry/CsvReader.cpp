#include "entry/CsvReader.h"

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

CsvReader::CsvReader(formats::LineSource& source, Separator separator)
    : source_(source), separator_(separator) {}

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
    line_ = source_.lineNumber();
    record_.assign(line);
    while (!split()) {
      // A quoted cell goes on past the line end.
      if (!source_.next(line)) {
        throw formats::FormatError(
            {source_.name(), line_, 0, "a quote opened on this line is never closed"});
      }
      record_ += '\n';
      record_ += line;
    }
    if (!cells_.empty()) return true;
  }
}

bool CsvReader::split() {
  cells_.clear();
  text_.clear();
  const std::string_view record = record_;
  const char separator = separator_ == Separator::comma ? ',' : '\t';
  const bool byBlanks = separator_ == Separator::blanks;
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < record.size() && isBlank(record[at]) && (byBlanks || record[at] != separator)) ++at;
  };
  skipBlanks();
  if (at == record.size()) return true;  // a blank line: no cells
  for (;;) {
    Cell cell{text_.size(), 0, false};
    if (at < record.size() && record[at] == '"') {
      cell.quoted = true;
      ++at;
      for (;;) {
        if (at == record.size()) return false;
        if (record[at] == '"') {
          if (at + 1 < record.size() && record[at + 1] == '"') {
            text_ += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        text_ += record[at++];
      }
    }
    // The unquoted part (or whatever follows a closing quote) up to the separator.
    const std::size_t plainStart = at;
    while (at < record.size() && (byBlanks ? !isBlank(record[at]) : record[at] != separator)) ++at;
    std::string_view plain = record.substr(plainStart, at - plainStart);
    while (!plain.empty() && isBlank(plain.back())) plain.remove_suffix(1);
    text_ += plain;
    cell.length = text_.size() - cell.start;
    cells_.push_back(cell);
    if (byBlanks) {
      skipBlanks();
      if (at == record.size()) return true;
    } else {
      if (at == record.size()) return true;
      ++at;  // the separator
      skipBlanks();
    }
  }
}

}  // namespace mibo::entry
