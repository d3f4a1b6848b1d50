/*
 * Summarises the chosen columns in one pass and prints their figures in panels of three columns.
 * describeColumns gives each requested column a summary, and addRow feeds it row by row. The
 * moments are kept on offsets from an origin, so meanOf has to add the origin back, while the
 * variance, skewness and kurtosis do not depend on it. The printing then runs through the table
 * `lines`, one function for each statistic, and noteOn explains the figures a column lacks.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "Cells.h"
#include "Descriptives.h"
#include "ExactOffset.h"
#include "Sections.h"
#include "stats/Moments.h"

namespace mibo::miscstat {

namespace {

void addRow(ColumnSummary& s, const formats::DataReader& reader) {
  if (missingAt(reader, s.column)) {
    ++s.missing;
    return;
  }
  const double value = valueAt(reader, s.column);
  // The count is still that of the earlier rows, so 0 marks the first valid value. Without this
  // test a column of 5 and 8 would get its minimum from the initial 0. The value must therefore be
  // added to the moments after the extremes are taken.
  s.minimum = s.moments.count == 0 ? value : std::min(s.minimum, value);
  s.maximum = s.moments.count == 0 ? value : std::max(s.maximum, value);
  stats::addValue(s.moments,
                  static_cast<double>(s.offset.offsetOf(textAt(reader, s.column), value)));
}

stats::Figure<double> extreme(const ColumnSummary& s, double value) {
  // With no valid value the extremes still hold their initial 0, which must not be printed as a
  // figure.
  if (s.moments.count == 0) return stats::undefinedFigure<double>(stats::Why::tooFewValues);
  return {value};
}

// A row of the printed table: its label and the function that makes the cell from a summary. The
// function is a plain pointer, so the lambdas below cannot capture anything.
struct Line {
  std::string_view label;
  std::string (*cell)(const ColumnSummary&);
};

// The order here is the order of the printed rows. A new statistic needs an entry here and the
// array's size raised.
const std::array<Line, 11> lines = {{
    {"Valid values (n)", [](const ColumnSummary& s) { return countCell(s.moments.count); }},
    {"Missing", [](const ColumnSummary& s) { return countCell(s.missing); }},
    {"Mean", [](const ColumnSummary& s) { return figureCell(meanOf(s)); }},
    {"Standard deviation",
     [](const ColumnSummary& s) { return figureCell(standardDeviationOf(s)); }},
    {"Variance", [](const ColumnSummary& s) { return figureCell(stats::variance(s.moments)); }},
    {"Minimum", [](const ColumnSummary& s) { return figureCell(extreme(s, s.minimum)); }},
    {"Maximum", [](const ColumnSummary& s) { return figureCell(extreme(s, s.maximum)); }},
    {"Skewness", [](const ColumnSummary& s) { return figureCell(stats::skewness(s.moments)); }},
    {"  SE of skewness",
     [](const ColumnSummary& s) {
       return figureCell(stats::skewnessStandardError<double>(s.moments.count));
     }},
    {"Kurtosis", [](const ColumnSummary& s) { return figureCell(stats::kurtosis(s.moments)); }},
    {"  SE of kurtosis",
     [](const ColumnSummary& s) {
       return figureCell(stats::kurtosisStandardError<double>(s.moments.count));
     }},
}};

constexpr std::size_t columnsPerPanel = 3;
constexpr int labelWidth = 22;

// Gives the one note that fits the column, or an empty text when it has at least four valid values
// with some spread. The order matters: two values 7 and 7 get the note on equal values, not the
// one on having two values.
std::string noteOn(const ColumnSummary& s) {
  const std::string name = columnName(s.column);
  const std::int64_t n = s.moments.count;
  if (n == 0) return name + " has no valid value: it has no figures.";
  if (n == 1) return name + " has one valid value: no standard deviation, skewness or kurtosis.";
  // The negation also catches a second moment that is not a number.
  if (!(s.moments.m2 > 0)) {
    return name + " has the same value in every valid row: no skewness or kurtosis.";
  }
  if (n == 2) return name + " has two valid values: skewness needs 3, kurtosis 4.";
  if (n == 3) return name + " has three valid values: kurtosis needs 4.";
  return {};
}

}  // namespace

stats::Figure<double> meanOf(const ColumnSummary& s) {
  const stats::Figure<double> offset = stats::mean(s.moments);
  if (!offset.defined()) return offset;
  // For 1000001, 1000002 and 1000003 with origin 1000001 the offsets are 0, 1 and 2; their mean 1
  // gives 1000002. The sum is made in long double to lose as little as possible.
  return stats::finiteFigure<double>(s.offset.origin() + static_cast<long double>(offset.value));
}

stats::Figure<double> standardDeviationOf(const ColumnSummary& s) {
  return stats::standardDeviation(s.moments);
}

Described describeColumns(const Request& request, formats::LineSource& source,
                          formats::DataReader& reader, const ProgressHook& progress) {
  Described described;
  described.columns.resize(request.columns.size());
  for (std::size_t i = 0; i < request.columns.size(); ++i) {
    // The column numbers must be in place before the pass, as addRow looks up its value by them.
    described.columns[i].column = request.columns[i];
  }
  described.rows = readEveryRow(source, reader, progress, [&] {
    for (ColumnSummary& s : described.columns) addRow(s, reader);
  });
  return described;
}

Problems writeDescriptives(const Request& request, formats::LineSource& source,
                           formats::DataReader& reader, const ProgressHook& progress,
                           formats::ReportWriter& report) {
  const Described described = describeColumns(request, source, reader, progress);
  const std::vector<ColumnSummary>& summaries = described.columns;
  const long rows = described.rows;

  report.line("Descriptive Statistics");
  report.line();
  report.line("Rows read: " + std::to_string(rows));
  // Seven columns make panels of 3, 3 and 1, each but the first on a new page.
  for (std::size_t first = 0; first < summaries.size(); first += columnsPerPanel) {
    const std::size_t last = std::min(first + columnsPerPanel, summaries.size());
    if (first > 0) report.newPage();
    report.line();
    std::vector<std::string> headings = {"Statistic"};
    for (std::size_t i = first; i < last; ++i) headings.push_back(columnName(summaries[i].column));
    std::vector<formats::TableColumn> columns;
    columns.push_back({headings[0], labelWidth, formats::Align::left});
    for (std::size_t i = 1; i < headings.size(); ++i) columns.push_back({headings[i], figureWidth});
    report.tableHeading(columns);
    for (const Line& line : lines) {
      std::vector<std::string> cells = {std::string(line.label)};
      for (std::size_t i = first; i < last; ++i) cells.push_back(line.cell(summaries[i]));
      // The views point into `cells`, which has to stay unchanged until the row is written.
      const std::vector<std::string_view> views(cells.begin(), cells.end());
      report.tableRow(columns, views);
    }
    // The notes follow the panel that shows their columns, so a reader finds them on the spot.
    std::vector<std::string> notes;
    for (std::size_t i = first; i < last; ++i) {
      std::string note = noteOn(summaries[i]);
      if (!note.empty()) notes.push_back(std::move(note));
    }
    writeNotes(report, notes);
  }
  // No problems are handed back: what a column lacks is told in the report's notes alone.
  return {};
}

void writeNotes(formats::ReportWriter& report, const std::vector<std::string>& notes) {
  // Without notes even the blank line is left out. writeCorrelations ends its report through this
  // function too.
  if (notes.empty()) return;
  report.line();
  for (const std::string& note : notes) report.paragraph(note);
}

}  // namespace mibo::miscstat
