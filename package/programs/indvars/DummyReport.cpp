/*
 * Lays out the printed result of a coding run from a finished plan. The header is written by a
 * call of its own; the report then walks the coded columns once for a page each, with categories,
 * counts and codes, and once more to number the columns of the new file in the order in which the
 * rows hold them. The tables go through one row helper, which turns strings into the views the
 * writer takes.
 */
#include "DummyReport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "ControlInput.h"
#include "stats/NumberFormat.h"

namespace mibo::indvars {
namespace {

using formats::Align;
using formats::TableColumn;

constexpr int codeWidth = 13;
constexpr int codeDigits = 10;

void row(formats::ReportWriter& out, std::span<const TableColumn> columns,
         const std::vector<std::string>& cells) {
  // The views point into `cells`, which outlives this call because the caller holds it.
  std::vector<std::string_view> views(cells.begin(), cells.end());
  out.tableRow(columns, views);
}

// A whole code as a whole number (1, 0, -1), any other with its digits.
std::string codeText(double v) {
  // The bound keeps the cast within range. So -1.0 prints as "-1", while 0.5 goes on to the
  // formatter.
  if (v == std::floor(v) && std::abs(v) < 1e9) {
    return std::to_string(static_cast<long long>(v));
  }
  return stats::formatSignificant(v, codeDigits, codeWidth);
}

std::string missingText() {
  // Derived from the constant that the rows are written with, so report and data agree. The cast
  // drops any fraction, so missingCode has to stay a whole number.
  return std::to_string(static_cast<int>(missingCode));
}

void writeCodingTable(formats::ReportWriter& out, const CodedColumn& coded) {
  const std::size_t codes = coded.categories.size() - 1;
  // The 20 covers the Category and Count columns, 10 and 9 wide, and each code takes one more than
  // its width. If the report were 132 wide, this would give 112 / 14 = 8 codes, and a column with
  // 10 codes would fill two panels, of 8 and 2.
  const std::size_t perPanel = (formats::ReportWriter::width - 20) / (codeWidth + 1);
  for (std::size_t from = 0; from < codes; from += perPanel) {
    const std::size_t to = std::min(codes, from + perPanel);
    // Category and Count are repeated in each panel, so every panel can be read by itself.
    std::vector<TableColumn> columns{{"Category", 10}, {"Count", 9}};
    for (std::size_t j = from; j < to; ++j) columns.push_back({coded.newNames[j], codeWidth});
    out.line();
    out.tableHeading(columns);
    for (std::size_t i = 0; i < coded.categories.size(); ++i) {
      std::vector<std::string> cells{std::to_string(coded.categories[i]),
                                     std::to_string(coded.counts[i])};
      for (std::size_t j = from; j < to; ++j) cells.push_back(codeText(coded.codes[i][j]));
      row(out, columns, cells);
    }
    // The row for missing values appears only when there are some, and its cells follow the same
    // panel bounds as the codes above.
    if (coded.missing > 0) {
      std::vector<std::string> cells{"missing", std::to_string(coded.missing)};
      for (std::size_t j = from; j < to; ++j) cells.push_back(missingText());
      row(out, columns, cells);
    }
  }
}

}  // namespace

void writeDummyHeader(formats::ReportWriter& out, const HeaderFacts& facts) {
  std::string banner = "***** Mibo  -  Dummy Variables  ";
  banner.resize(59, '*');
  out.line(banner);
  out.line();
  std::string title = programs::printable(facts.packageTitle.substr(0, 50));
  // resize both pads and cuts, so the date starts in the same place whatever the length of the
  // title.
  title.resize(55, ' ');
  out.line(title + facts.date + " " + facts.time);
  out.paragraph("Data File: " + programs::printable(facts.dataName));
  out.line();
  out.line();
}

void writeDummyReport(formats::ReportWriter& out, const DummyPlan& plan,
                      const std::string& writeName, const std::vector<std::string>& names) {
  std::size_t newColumns = 0;
  // Each coded column adds one column fewer than its categories: 3 and 4 categories add 2 + 3 = 5.
  for (const CodedColumn& coded : plan.coded) newColumns += coded.newNames.size();
  const std::size_t total = static_cast<std::size_t>(plan.originalColumns) + newColumns;
  out.paragraph("New data file: " + programs::printable(writeName) + " (" +
                std::to_string(plan.rows) + " rows of " + std::to_string(total) + " values)");
  out.paragraph(
      "A row whose coded column is missing holds " + missingText() +
      " in every code of that column; every code lies within -1 and 1, so MISSING with the "
      "bounds -1 and 1 marks it as missing in a regression.");
  for (const CodedColumn& coded : plan.coded) {
    out.newPage();
    out.line(coded.name + " (column " + std::to_string(coded.column) +
             "): " + schemeWord(coded.scheme) + " coding of " +
             std::to_string(coded.categories.size()) + " categories, " +
             std::to_string(coded.missing) + (coded.missing == 1 ? " row" : " rows") + " missing");
    writeCodingTable(out, coded);
  }
  out.newPage();
  out.line("Columns of the new data file");
  out.line();
  const std::array<TableColumn, 3> columns{
      {{"Column", 6}, {"Name", 8, Align::left}, {"Holds", 60, Align::left}}};
  out.tableHeading(columns);
  // Runs on through both loops, matching the order used by writeCodedRows: with 4 original columns
  // and one coded column of 3 categories, the new ones are numbers 5 and 6.
  std::size_t number = 0;
  for (int c = 1; c <= plan.originalColumns; ++c) {
    const auto index = static_cast<std::size_t>(c - 1);
    // There may be fewer names than columns; the name cell is then left blank.
    row(out, columns,
        {std::to_string(++number), index < names.size() ? programs::printable(names[index]) : "",
         "column " + std::to_string(c) + " of the data file, as read"});
  }
  for (const CodedColumn& coded : plan.coded) {
    for (std::size_t j = 0; j < coded.newNames.size(); ++j) {
      row(out, columns,
          {std::to_string(++number), coded.newNames[j],
           std::string(schemeWord(coded.scheme)) + " code " + std::to_string(j + 1) + " of " +
               coded.name});
    }
  }
}

}  // namespace mibo::indvars
