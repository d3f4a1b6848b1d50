/*
 * Lays the counts out as a printed report. writeCrossReport calls writeTable for each layer and
 * then for the sum; writeTable takes a table from layerTable, has its statistics computed, adds
 * the margins in figuresOf, and passes that one TableFigures to the panels, the statistics and the
 * notes. Columns too many for the page width are split into panels, with the total treated as one
 * more column after the last category. Percents of an empty whole come out as blank cells.
 */
#include "CrossReport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "stats/NumberFormat.h"

namespace mibo::conting {

namespace {

using formats::Align;
using formats::ReportWriter;
using formats::TableColumn;

std::string percentText(double part, double whole) {
  // A category without counts has a total of zero, and its percents are left blank instead of
  // being divided by it. Otherwise 1 of 8 gives 12.50.
  if (!(whole > 0)) return {};
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.2f", 100 * part / whole);
  return text.data();
}

std::string countText(double count) {
  // Below 1e10 a whole count has at most ten digits and just fills cellWidth; larger ones go to
  // four significant digits to keep to the column.
  if (count < 1e10) return std::to_string(static_cast<long long>(count));
  return stats::formatSignificant(count, 4, cellWidth);
}

std::string variableText(const CrossVariable& v) {
  return "column " + std::to_string(v.column) + ", categories " + std::to_string(v.lowest) +
         " to " + std::to_string(v.highest);
}

// The category values that have no count, as "2, 5 and 7".
std::string listed(const std::vector<int>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " and " : ", ";
    text += std::to_string(values[i]);
  }
  return text;
}

// One table's counts, margins and statistics, as the report prints them.
struct TableFigures {
  // Only references are held here, so the table and its statistics must outlive this object;
  // writeTable keeps both as locals until it is done.
  const stats::ContingencyTable& table;
  const stats::ContingencyStatistics& stats;
  std::vector<double> rowTotals;
  std::vector<double> columnTotals;
};

TableFigures figuresOf(const stats::ContingencyTable& table,
                       const stats::ContingencyStatistics& stats) {
  TableFigures f{table, stats, std::vector<double>(table.rows, 0),
                 std::vector<double>(table.columns, 0)};
  for (std::size_t i = 0; i < table.rows; ++i) {
    for (std::size_t j = 0; j < table.columns; ++j) {
      f.rowTotals[i] += table.count(i, j);
      f.columnTotals[j] += table.count(i, j);
    }
  }
  return f;
}

// The figures of one line of a row's block, for the cells from `first` to `last` (the
// table's columns, then the total as the last one).
enum class Line { count, rowPercent, columnPercent, totalPercent, expected };
// Indexed by the value of Line, so names and enumerators must keep the same order; writePanel also
// casts the index back to a Line.
constexpr std::array<const char*, 5> lineNames = {"Count", "Row %", "Col %", "Total %", "Expected"};

std::string cellText(const TableFigures& f, Line line, std::size_t row, std::size_t column) {
  // The index one past the last category stands for the total column: its count is the row total,
  // and its column percent is taken of the whole table. A row total of 20 among 80 shows 25.00
  // there.
  const bool totalColumn = column == f.table.columns;
  const double count = totalColumn ? f.rowTotals[row] : f.table.count(row, column);
  const double columnTotal = totalColumn ? f.stats.total : f.columnTotals[column];
  switch (line) {
    case Line::count:
      return countText(count);
    case Line::rowPercent:
      return percentText(count, f.rowTotals[row]);
    case Line::columnPercent:
      return percentText(count, columnTotal);
    case Line::totalPercent:
      return percentText(count, f.stats.total);
    case Line::expected:
      // columnTotals has no entry for the total column, so that test must come first. Rows and
      // columns without counts get a blank as well.
      if (totalColumn || !(f.rowTotals[row] > 0) || !(f.columnTotals[column] > 0)) return {};
      return stats::formatSignificant(f.stats.expected[row * f.table.columns + column],
                                      expectedDigits, cellWidth);
  }
  return {};
}

// The totals row: the column totals and their percent of all counts.
std::string totalCellText(const TableFigures& f, Line line, std::size_t column) {
  const double count = column == f.table.columns ? f.stats.total : f.columnTotals[column];
  // writePanel asks only for the Count and Total % lines here, so whatever is not the count is a
  // percent of all counts.
  if (line == Line::count) return countText(count);
  return percentText(count, f.stats.total);
}

// Prints the cell columns from first to last, both included, for each row category and then for
// the totals. Cells 0 and 1 hold the labels, so cell column j goes to cells[2 + j - first]: in a
// panel from 5 to 9, column 7 goes to cells[4].
void writePanel(ReportWriter& out, const TableFigures& f, const CrossLayout& layout,
                std::size_t first, std::size_t last) {
  std::vector<std::string> headings;
  for (std::size_t j = first; j <= last; ++j) {
    headings.push_back(j == f.table.columns
                           ? std::string("Total")
                           : std::to_string(layout.column.lowest + static_cast<int>(j)));
  }
  std::vector<TableColumn> columns = {{"Row", labelWidth, Align::right},
                                      {"", figureWidth, Align::left}};
  for (const std::string& heading : headings) columns.push_back({heading, cellWidth});
  out.tableHeading(columns);
  std::vector<std::string> cells(columns.size());
  std::vector<std::string_view> views(columns.size());
  auto put = [&] {
    // The views are taken afresh for each printed line, since assigning to a string may move its
    // characters.
    for (std::size_t c = 0; c < cells.size(); ++c) views[c] = cells[c];
    out.tableRow(columns, views);
  };
  for (std::size_t i = 0; i < f.table.rows; ++i) {
    for (std::size_t l = 0; l < lineNames.size(); ++l) {
      const auto line = static_cast<Line>(l);
      cells[0] = l == 0 ? std::to_string(layout.row.lowest + static_cast<int>(i)) : "";
      cells[1] = lineNames[l];
      for (std::size_t j = first; j <= last; ++j) cells[2 + j - first] = cellText(f, line, i, j);
      put();
    }
  }
  for (const Line line : {Line::count, Line::totalPercent}) {
    cells[0] = line == Line::count ? "Total" : "";
    cells[1] = lineNames[static_cast<std::size_t>(line)];
    for (std::size_t j = first; j <= last; ++j) cells[2 + j - first] = totalCellText(f, line, j);
    put();
  }
}

void writeTestLine(ReportWriter& out, std::string_view name, const stats::ChiSquareTest& test) {
  const std::string df = test.statistic.defined() ? std::to_string(test.df) : "";
  // The name is padded to 34 columns and must not be longer, or the unsigned subtraction would
  // wrap to a huge count. The degrees of freedom are right-aligned in 6, with min guarding that
  // subtraction. The widths 34, 14, 1, 6, 1 and 9 match the ruled heading in writeStatistics.
  out.line(std::string(name) + std::string(34 - name.size(), ' ') +
           stats::formatFigure(test.statistic, statisticDigits, 14) + " " +
           std::string(6 - std::min<std::size_t>(df.size(), 6), ' ') + df + " " +
           stats::formatP(test.p, 9));
}

void writeMeasureLine(ReportWriter& out, std::string_view name, const stats::Figure<double>& f) {
  out.line(std::string(name) + std::string(34 - name.size(), ' ') +
           stats::formatFigure(f, statisticDigits, 14));
}

void writePLine(ReportWriter& out, std::string_view name, const stats::Figure<double>& p) {
  // 56 is 34 + 14 + 1 + 6 + 1, which puts p under the p column of the test lines, with no
  // statistic or degrees of freedom before it. The name may be at most that long.
  out.line(std::string(name) + std::string(56 - name.size(), ' ') + stats::formatP(p, 9));
}

void writeStatistics(ReportWriter& out, const TableFigures& f) {
  const stats::ContingencyStatistics& s = f.stats;
  out.line();
  out.line(
      "Test                              "
      "     Statistic     df         p");
  out.line(
      "--------------------------------- "
      "-------------- ------ ---------");
  writeTestLine(out, "Pearson chi-square", s.pearson);
  writeTestLine(out, "Likelihood-ratio chi-square", s.likelihoodRatio);
  if (s.twoByTwo) {
    writeTestLine(out, "Continuity-corrected chi-square", s.continuityCorrected);
    writePLine(out, "Fisher's exact test, two-sided", s.fisher.twoSided);
    writePLine(out, "Fisher's exact test, first cell as small or smaller", s.fisher.less);
    writePLine(out, "Fisher's exact test, first cell as large or larger", s.fisher.greater);
  }
  out.line();
  out.line(
      "Measure of association            "
      "         Value");
  out.line(
      "--------------------------------- "
      "--------------");
  writeMeasureLine(out, s.twoByTwo ? "Phi (signed)" : "Phi", s.phi);
  writeMeasureLine(out, "Cramer's V", s.cramersV);
  writeMeasureLine(out, "Contingency coefficient", s.contingencyCoefficient);
}

void writeNotes(ReportWriter& out, const TableFigures& f, const CrossLayout& layout) {
  std::vector<int> emptyRows;
  std::vector<int> emptyColumns;
  for (std::size_t i = 0; i < f.table.rows; ++i) {
    if (!(f.rowTotals[i] > 0)) emptyRows.push_back(layout.row.lowest + static_cast<int>(i));
  }
  for (std::size_t j = 0; j < f.table.columns; ++j) {
    if (!(f.columnTotals[j] > 0))
      emptyColumns.push_back(layout.column.lowest + static_cast<int>(j));
  }
  const stats::ContingencyStatistics& s = f.stats;
  std::vector<std::string> notes;
  // Without counts every category is empty, so this single note replaces a list of them all.
  if (!(s.total > 0)) {
    notes.push_back("This table has no count: it has no tests.");
  } else {
    if (!emptyRows.empty() || !emptyColumns.empty()) {
      std::string what;
      if (!emptyRows.empty()) {
        what = (emptyRows.size() == 1 ? "Row category " : "Row categories ") + listed(emptyRows);
      }
      if (!emptyColumns.empty()) {
        // The sentence needs its capital only if no rows came first: an empty row 2 and empty
        // columns 3 and 5 give "Row category 2 and column categories 3 and 5 have".
        if (!what.empty())
          what += " and c";
        else
          what = "C";
        what += (emptyColumns.size() == 1 ? "olumn category " : "olumn categories ") +
                listed(emptyColumns);
      }
      const bool one = emptyRows.size() + emptyColumns.size() == 1;
      notes.push_back(what + (one ? " has" : " have") +
                      " no count: shown, and left out of the tests and their degrees of "
                      "freedom.");
    }
    if (s.rowsUsed < 2 || s.columnsUsed < 2) {
      notes.push_back("The tests need at least two rows and two columns with counts.");
    }
  }
  if (s.manyExpectedSmall) {
    notes.push_back("Warning: " + std::to_string(s.expectedBelow5) + " of the " +
                    std::to_string(s.cellsUsed) + " expected counts are below 5 and " +
                    std::to_string(s.expectedBelow1) +
                    " below 1: the chi-square tests may be far from their p." +
                    (s.twoByTwo ? " Fisher's exact test does not depend on them." : ""));
  }
  for (const std::string& note : notes) {
    out.line();
    out.paragraph(note);
  }
}

void writeTable(ReportWriter& out, const CrossCounts& counts, int layer) {
  const CrossLayout& layout = counts.layout;
  const stats::ContingencyTable table = layerTable(counts, layer);
  const stats::ContingencyStatistics stats = stats::contingencyStatistics(table);
  const TableFigures f = figuresOf(table, stats);
  out.newPage();
  // Without a layer variable the layer passed is also -1, so this is tested first to avoid the
  // summed title.
  if (!layout.layer) {
    out.line("Crosstabulation");
  } else if (layer < 0) {
    out.line("Crosstabulation summed over the layers");
  } else {
    out.line("Crosstabulation for layer " + std::to_string(layout.layer->lowest + layer) +
             " of column " + std::to_string(layout.layer->column));
  }
  out.line();
  out.line("Rows: " + variableText(layout.row));
  out.line("Columns: " + variableText(layout.column));
  const std::size_t cellColumns = table.columns + 1;  // and the total
  for (std::size_t first = 0; first < cellColumns; first += columnsPerPanel) {
    // The end is inclusive. With 12 categories there are 13 cell columns; panels of 5 would run 0
    // to 4, 5 to 9 and 10 to 12, where column 12 is the total.
    const std::size_t last = std::min(first + columnsPerPanel, cellColumns) - 1;
    out.line();
    writePanel(out, f, layout, first, last);
  }
  writeStatistics(out, f);
  writeNotes(out, f, layout);
}

}  // namespace

void writeCrossReport(ReportWriter& out, const CrossCounts& counts) {
  const CrossLayout& layout = counts.layout;
  if (layout.layer) {
    for (int k = 0; k < layerCount(counts); ++k) writeTable(out, counts, k);
  }
  // Without a layer variable there is just one layer, so the sum over the layers is the table
  // itself.
  writeTable(out, counts, -1);
  out.newPage();
  // Each row read was counted as either used or missing, so the last two figures add up to the
  // first.
  out.line("Rows read:    " + std::to_string(counts.rowsRead));
  out.line("Rows used:    " + std::to_string(counts.rowsUsed));
  out.line("Rows missing: " + std::to_string(counts.rowsMissing) +
           "  (a value outside its variable's range" +
           (layout.layer ? std::string(", the layer's included)") : std::string(")")));
}

}  // namespace mibo::conting
