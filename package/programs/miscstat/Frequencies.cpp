/*
 * Counts how often each value of one column occurs, in a single pass over the data, and prints the
 * counts as a table. The row callback counts a value as missing or valid and keeps a map from
 * value to count, whose ascending order gives both the order of the table and the running sum for
 * the cumulative percent. Once the column shows too many different values the map is given up, and
 * the report has the row counts and a sentence instead.
 */
#include <cstdint>
#include <map>
#include <string_view>

#include "Cells.h"
#include "Sections.h"

namespace mibo::miscstat {

namespace {

// The table is kept while the column has at most this many different values; beyond, it
// would hold the data rather than a count of them.
constexpr std::size_t mostValues = 10000;

constexpr int valueWidth = 16;
constexpr int countWidth = 10;
constexpr int percentWidth = 12;

// A whole of 0 gives 0 instead of a division by it, as for the Missing line when no row was read.
double percentOf(std::int64_t part, std::int64_t whole) {
  return whole > 0 ? static_cast<double>(part) * 100 / static_cast<double>(whole) : 0;
}

}  // namespace

Problems writeFrequencies(const Request& request, formats::LineSource& source,
                          formats::DataReader& reader, const ProgressHook& progress,
                          formats::ReportWriter& report) {
  const int column = request.columns.at(0);
  std::map<double, std::int64_t> counts;
  std::int64_t missing = 0;
  std::int64_t valid = 0;
  bool tooMany = false;
  const long rows = readEveryRow(source, reader, progress, [&] {
    if (missingAt(reader, column)) {
      ++missing;
      return;
    }
    ++valid;
    if (tooMany) return;
    // -0 and 0 are one value.
    const double value = valueAt(reader, column) + 0.0;
    // The map would take -0 and 0 as equal anyway; the added 0.0 makes the stored key 0 whichever
    // came first, so the label does not depend on row order.
    auto found = counts.find(value);
    if (found != counts.end()) {
      ++found->second;
    } else if (counts.size() == mostValues) {
      // Reached at the 10001st different value. Later rows still add to valid and missing, so the
      // line of totals stays complete.
      tooMany = true;
      counts.clear();
    } else {
      counts.emplace(value, 1);
    }
  });

  report.line("Frequencies of " + columnName(column));
  report.line();
  report.line("Rows read: " + std::to_string(rows) + "   Valid: " + std::to_string(valid) +
              "   Missing: " + std::to_string(missing));
  report.line();
  if (tooMany) {
    report.paragraph(columnName(column) + " has more than " + std::to_string(mostValues) +
                     " different values: no frequency table.");
    return {};
  }
  const formats::TableColumn columns[] = {{"Value", valueWidth},
                                          {"Count", countWidth},
                                          {"Percent", percentWidth},
                                          {"Valid Percent", percentWidth + 1},
                                          {"Cumulative Percent", percentWidth + 6}};
  report.tableHeading(columns);
  std::int64_t cumulative = 0;
  for (const auto& [value, count] : counts) {
    cumulative += count;
    // For 1, 1, 2 and one missing value, the line for 1 shows 50 percent of the 4 rows and 66.7 of
    // the 3 valid ones; the line for 2 brings the cumulative percent to 100.
    const std::string cells[] = {
        valueLabel(value), countCell(count), percentCell(percentOf(count, rows)),
        percentCell(percentOf(count, valid)), percentCell(percentOf(cumulative, valid))};
    const std::string_view views[] = {cells[0], cells[1], cells[2], cells[3], cells[4]};
    report.tableRow(columns, views);
  }
  const std::string missingCells[] = {"Missing", countCell(missing),
                                      percentCell(percentOf(missing, rows)), "", ""};
  const std::string totalCells[] = {"Total", countCell(rows), percentCell(100), "", ""};
  for (const auto* cells : {&missingCells, &totalCells}) {
    const std::string_view views[] = {(*cells)[0], (*cells)[1], (*cells)[2], (*cells)[3],
                                      (*cells)[4]};
    report.tableRow(columns, views);
  }
  return {};
}

}  // namespace mibo::miscstat
