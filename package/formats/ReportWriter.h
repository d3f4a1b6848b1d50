#pragma once

#include <span>
#include <string>
#include <string_view>

#include "formats/ByteSink.h"
#include "formats/TextColumns.h"

namespace mibo::formats {

enum class Align { left, right };

// A column of a table: its heading and its cells fit its width; columns are one space apart.
struct TableColumn {
  std::string_view heading;
  int width = 0;
  Align align = Align::right;
};

// The text of a report: lines of at most 80 columns (characters, not bytes), each ended by
// CR LF, trailing blanks dropped. A line that would be longer, or text holding a control
// character, is refused with std::invalid_argument: nothing of it is written.
class ReportWriter {
 public:
  static constexpr int width = 80;

  explicit ReportWriter(ByteSink& sink) : sink_(sink) {}

  void line(std::string_view text = {});
  // The text wrapped at blanks into lines of at most 80 columns, each after `indent` blanks;
  // a word longer than a line is cut.
  void paragraph(std::string_view text, int indent = 0);
  // The text centred in 80 columns.
  void title(std::string_view text);
  // A line that holds only a form feed: what follows starts a new printed page.
  void newPage();
  // The headings of the columns, then a rule of dashes under each.
  void tableHeading(std::span<const TableColumn> columns);
  // One cell per column, aligned as its column says.
  void tableRow(std::span<const TableColumn> columns, std::span<const std::string_view> cells);

 private:
  void put(std::string_view text);

  ByteSink& sink_;
  std::string line_;
};

}  // namespace mibo::formats
