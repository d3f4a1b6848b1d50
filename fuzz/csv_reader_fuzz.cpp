// ENTRY's transfer reader on any text: the first byte chooses the separator (or finds it
// from the first line, as the transfer does), the line limit and the record limit. Every record
// has a cell, begins on a later line than the one before, and holds cells without blanks around
// them (unless quoted); written again with every cell quoted, a record reads back as the same
// cells. A quote never closed, a line too long or a record that cannot be held is a problem
// naming the file and a line, in plain words. The whole transfer of the text stores only rows
// that the data reader reads back, each of the values taken.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "entry/CsvReader.h"
#include "entry/Transfer.h"
#include "formats/DataReader.h"
#include "formats/LineSource.h"
#include "formats/Problem.h"

namespace {

using mibo::entry::Separator;

using mibo::fuzz::plainWords;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string quotedRecord(const std::vector<std::string>& cells, Separator separator) {
  const char between = separator == Separator::comma ? ','
                       : separator == Separator::tab ? '\t'
                                                     : ' ';
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) text += between;
    text += '"';
    for (const char c : cells[i]) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text + "\r\n";
}

std::vector<std::string> cellsOf(const mibo::entry::CsvReader& reader) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < reader.cellCount(); ++i) cells.emplace_back(reader.cell(i));
  return cells;
}

void checkRecord(const mibo::entry::CsvReader& reader, Separator separator) {
  using mibo::fuzz::require;
  require(reader.cellCount() >= 1, "a record has a cell");
  bool lineEndInCell = false;
  for (std::size_t i = 0; i < reader.cellCount(); ++i) {
    const std::string_view cell = reader.cell(i);
    if (cell.find('\r') != std::string_view::npos) lineEndInCell = true;
    if (reader.quoted(i)) continue;
    require(cell.empty() || (!isBlank(cell.front()) && !isBlank(cell.back())),
            "no blanks around a cell");
    require(cell.find('\n') == std::string_view::npos, "a line end only in quotes");
    if (separator == Separator::comma) {
      require(cell.find(',') == std::string_view::npos, "no comma in a plain cell");
    } else if (separator == Separator::tab) {
      require(cell.find('\t') == std::string_view::npos, "no tab in a plain cell");
    } else {
      require(cell.find_first_of(" \t") == std::string_view::npos, "no blank in a plain cell");
      require(!cell.empty(), "with blanks, an empty cell only in quotes");
    }
  }
  if (lineEndInCell) return;  // a CR before a line end is not kept when read again
  const std::vector<std::string> cells = cellsOf(reader);
  mibo::formats::StringLineSource again(quotedRecord(cells, separator), "AGAIN.CSV");
  mibo::entry::CsvReader second(again, separator);
  require(second.next(), "a record written again reads");
  require(cellsOf(second) == cells, "a record written again reads as the same cells");
  require(!second.next(), "a record written again is one record");
}

// The whole transfer of the same text: every row it stores reads back through the data
// reader as a row of the values it took, each a finite number, on a line within the limit.
void checkTransfer(const std::string& text, Separator separator, std::uint8_t choice) {
  using mibo::fuzz::require;
  mibo::entry::TransferChoice transfer;
  transfer.separator = separator;
  transfer.namesLine = (choice & 0x10) != 0;
  transfer.missingMarks = {"NA", "."};
  transfer.notNumbers =
      choice & 0x20 ? mibo::entry::NotNumbers::storeMissing : mibo::entry::NotNumbers::refuse;
  mibo::formats::StringLineSource source(text, "FUZZ.CSV");
  std::string stored;
  long rows = 0;
  const mibo::entry::TransferCount count =
      mibo::entry::transferRows(source, transfer, [&](std::string_view row) {
        require(row.size() <= mibo::formats::LineSource::defaultLineLimit,
                "a stored row within the line limit");
        require(row.find_first_of("\r\n") == std::string_view::npos, "a stored row is one line");
        stored += row;
        stored += "\r\n";
        ++rows;
      });
  require(count.rows == rows, "every row counted is stored");
  require(count.problemCount >= static_cast<long>(count.problems.size()), "problems counted");
  for (const mibo::formats::Problem& problem : count.problems) {
    require(plainWords(problem.message), "a transfer problem in plain words");
  }
  if (rows == 0) return;
  mibo::formats::StringLineSource back(stored, "STORED.DAT");
  mibo::formats::DataReader reader(back, {0, static_cast<int>(count.width), {}});
  long read = 0;
  try {
    while (reader.next()) ++read;
  } catch (const mibo::formats::FormatError&) {
    require(false, "a stored row does not read back");
  }
  require(read == rows, "every stored row reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mibo;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::size_t lineLimit = choice & 0x80 ? 40 : formats::LineSource::defaultLineLimit;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  Separator separator = Separator::blanks;
  switch (choice % 4) {
    case 0:
      separator = Separator::comma;
      break;
    case 1:
      separator = Separator::tab;
      break;
    case 2:
      separator = Separator::blanks;
      break;
    default:
      separator = entry::findSeparator(text.substr(0, text.find('\n')));
      break;
  }
  formats::StringLineSource source(text, "FUZZ.CSV", 0, lineLimit);
  const std::size_t recordLimit = choice & 0x40 ? 120 : formats::LineSource::defaultLineLimit;
  entry::CsvReader reader(source, separator, recordLimit);
  long lastLine = 0;
  try {
    while (reader.next()) {
      fuzz::require(reader.lineNumber() > lastLine, "each record on a later line");
      fuzz::require(reader.lineNumber() <= source.lineNumber(), "a record on a line read");
      lastLine = reader.lineNumber();
      checkRecord(reader, separator);
    }
  } catch (const formats::FormatError& error) {
    const formats::Problem& problem = error.problem();
    fuzz::require(problem.file == "FUZZ.CSV", "a problem names the file");
    fuzz::require(problem.line > lastLine && problem.line <= source.lineNumber() + 1,
                  "a problem names a line being read");
    fuzz::require(plainWords(problem.message), "a problem in plain words");
  }
  checkTransfer(text, separator, choice);
  return 0;
}
