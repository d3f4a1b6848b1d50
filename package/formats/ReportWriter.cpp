/*
 * Lays out lines, wrapped paragraphs, titles and tables as text and hands them to a byte sink. The
 * public methods check the text and its widths first, then pass finished lines to put(), which
 * trims them and adds the line end. Table rows are built whole before they are written, so a
 * refused cell leaves no half row behind.
 */
#include "formats/ReportWriter.h"

#include <stdexcept>
#include <string>

namespace mibo::formats {
namespace {

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and be
// refused as controls.
void refuseControls(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      throw std::invalid_argument("a report line holds a control character");
    }
  }
}

// The byte length of the first `columns` characters of the text.
std::size_t bytesOfColumns(std::string_view text, int columns) {
  std::size_t at = 0;
  for (int seen = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      // Stops at the lead byte of the character after the last wanted one, so a cut never splits a
      // UTF-8 sequence.
      if (seen == columns) break;
      ++seen;
    }
  }
  return at;
}

void pad(std::string& line, int columns) {
  line.append(static_cast<std::size_t>(columns), ' ');
}

void checkColumns(std::span<const TableColumn> columns) {
  // Starts at -1 because the last column has no blank after it: widths 10 and 20 give -1 + 11 + 21
  // = 31.
  int total = -1;
  for (const TableColumn& column : columns) {
    if (column.width < 1) throw std::invalid_argument("a table column has no width");
    total += column.width + 1;
  }
  if (total > ReportWriter::width) throw std::invalid_argument("a table wider than 80 columns");
}

void addCell(std::string& line, const TableColumn& column, std::string_view cell) {
  refuseControls(cell);
  int used = columnsOf(cell);
  if (used > column.width) throw std::invalid_argument("a table cell wider than its column");
  if (!line.empty()) line += ' ';
  if (column.align == Align::right) pad(line, column.width - used);
  line += cell;
  if (column.align == Align::left) pad(line, column.width - used);
}

}  // namespace

void ReportWriter::put(std::string_view text) {
  // A text of blanks alone becomes an empty line, still ended by CR LF.
  std::size_t end = text.find_last_not_of(' ');
  text = end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  line_.assign(text);
  line_ += "\r\n";
  sink_.write(line_);
}

void ReportWriter::line(std::string_view text) {
  refuseControls(text);
  if (columnsOf(text) > width) throw std::invalid_argument("a report line over 80 columns");
  put(text);
}

void ReportWriter::paragraph(std::string_view text, int indent) {
  refuseControls(text);
  if (indent < 0 || indent >= width) throw std::invalid_argument("an indent outside the line");
  const int room = width - indent;
  std::string pending(static_cast<std::size_t>(indent), ' ');
  int used = 0;
  auto endLine = [&] {
    put(pending);
    pending.assign(static_cast<std::size_t>(indent), ' ');
    used = 0;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at == text.size()) break;
    std::size_t end = text.find(' ', at);
    std::string_view word = text.substr(at, end == std::string_view::npos ? end : end - at);
    at += word.size();
    int length = columnsOf(word);
    // The 1 is the blank that would join the word to the line. After this test a word longer than
    // the room starts on an empty line.
    if (used > 0 && used + 1 + length > room) endLine();
    // With no indent, a word of 200 characters gives two full lines of 80, and the remaining 40
    // stay pending for the words that follow.
    while (length > room) {
      std::size_t cut = bytesOfColumns(word, room - used);
      pending += word.substr(0, cut);
      endLine();
      word.remove_prefix(cut);
      length = columnsOf(word);
    }
    if (used > 0) {
      pending += ' ';
      ++used;
    }
    pending += word;
    used += length;
  }
  // An empty or blank text leaves nothing pending and so writes no line at all, unlike line(),
  // which writes an empty one.
  if (used > 0) endLine();
}

void ReportWriter::title(std::string_view text) {
  refuseControls(text);
  int length = columnsOf(text);
  if (length > width) throw std::invalid_argument("a title over 80 columns");
  // An odd remainder goes to the right: a title of 75 columns gets 2 blanks before it.
  std::string centred(static_cast<std::size_t>((width - length) / 2), ' ');
  centred += text;
  put(centred);
}

void ReportWriter::newPage() {
  // Goes straight to the sink, since refuseControls would reject the form feed.
  sink_.write("\f\r\n");
}

void ReportWriter::tableHeading(std::span<const TableColumn> columns) {
  checkColumns(columns);
  std::string headings;
  std::string rules;
  for (const TableColumn& column : columns) {
    addCell(headings, column, column.heading);
    if (!rules.empty()) rules += ' ';
    rules.append(static_cast<std::size_t>(column.width), '-');
  }
  // Both lines are complete by now, so a heading that is too wide throws before either is written.
  put(headings);
  put(rules);
}

void ReportWriter::tableRow(std::span<const TableColumn> columns,
                            std::span<const std::string_view> cells) {
  checkColumns(columns);
  if (cells.size() != columns.size()) throw std::invalid_argument("a row of another width");
  std::string row;
  for (std::size_t i = 0; i < columns.size(); ++i) addCell(row, columns[i], cells[i]);
  put(row);
}

}  // namespace mibo::formats
