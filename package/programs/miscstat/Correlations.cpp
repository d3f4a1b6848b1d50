/*
 * Builds a correlation matrix in one pass over the data and prints it in panels. For each row the
 * callback turns the valid values into offsets and adds them to the co-moments of the columns and
 * of their pairs. The panels and the notes are then worked out from these sums through `cell`, so
 * no row is kept. Troubles with a whole column are returned to the caller as well as printed;
 * those of a single pair are printed only.
 */
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "Cells.h"
#include "ExactOffset.h"
#include "Sections.h"
#include "Tests.h"
#include "stats/CoMoments.h"
#include "stats/NumberFormat.h"

namespace mibo::miscstat {

namespace {

constexpr std::size_t columnsPerPanel = 4;
constexpr int labelWidth = 12;
constexpr int nameWidth = 10;

// The pair (i, j), i < j, of the columns asked for, in a triangle.
std::size_t pairIndex(std::size_t i, std::size_t j, std::size_t k) {
  // Row i of the triangle starts after the i rows above it. With k = 4, (0,1) to (0,3) are 0 to 2,
  // (1,2) is 4 - 1 + 0 = 3 and (2,3) is 8 - 3 + 0 = 5.
  return i * k - i * (i + 1) / 2 + (j - i - 1);
}

struct Matrix {
  std::vector<int> columns;
  std::vector<stats::CoMoments<double>> pairs;  // i < j
  std::vector<stats::CoMoments<double>> alone;  // each column with itself
};

stats::CoMoments<double> const& cell(const Matrix& m, std::size_t i, std::size_t j) {
  if (i == j) return m.alone[i];
  // Only the upper triangle is stored; r, its count and its p are the same for (j, i), so the
  // lower half is read from there.
  if (i > j) std::swap(i, j);
  return m.pairs[pairIndex(i, j, m.columns.size())];
}

std::string rowLabel(std::string_view name, std::string_view figure) {
  std::string label(name);
  // "Column 3" is filled up to ten characters; the space and the one-letter figure then bring the
  // label to labelWidth.
  label.resize(nameWidth, ' ');
  return label + " " + std::string(figure);
}

}  // namespace

Problems writeCorrelations(const Request& request, formats::LineSource& source,
                           formats::DataReader& reader, const ProgressHook& progress,
                           formats::ReportWriter& report) {
  Matrix m;
  m.columns = request.columns;
  const std::size_t k = m.columns.size();
  // Checked before the pair table is sized and before a row is read.
  if (k == 0 || k > mostCorrelationColumns) {
    throw std::invalid_argument("a correlation matrix of " + std::to_string(k) + " columns");
  }
  m.pairs.resize(k * (k - 1) / 2);
  m.alone.resize(k);
  std::vector<ExactOffset> offsets(k);
  std::vector<double> offset(k);
  std::vector<unsigned char> valid(k);
  const long rows = readEveryRow(source, reader, progress, [&] {
    for (std::size_t i = 0; i < k; ++i) {
      const int column = m.columns[i];
      valid[i] = !missingAt(reader, column);
      if (valid[i]) {
        // Each column is shifted by an origin of its own. That leaves r unchanged and keeps digits
        // that large values lying close together would lose in the sums.
        offset[i] = static_cast<double>(
            offsets[i].offsetOf(textAt(reader, column), valueAt(reader, column)));
        stats::addPair(m.alone[i], offset[i], offset[i]);
      }
    }
    // `at` walks the pairs in the order pairIndex numbers them; it has to advance for skipped
    // pairs too, or later sums would land in the wrong place.
    std::size_t at = 0;
    for (std::size_t i = 0; i < k; ++i) {
      for (std::size_t j = i + 1; j < k; ++j, ++at) {
        // A row missing column 2 still counts for columns 1 and 3, so n can differ from pair to
        // pair.
        if (valid[i] && valid[j]) stats::addPair(m.pairs[at], offset[i], offset[j]);
      }
    }
  });

  report.line("Correlation Matrix");
  report.line();
  report.line("Pearson's r, the number of rows with both values (pairwise deletion) and");
  report.line("the two-sided p of r.  Rows read: " + std::to_string(rows));
  // Ten columns make panels of 4, 4 and 2, and every panel repeats all k rows.
  for (std::size_t first = 0; first < k; first += columnsPerPanel) {
    const std::size_t last = std::min(first + columnsPerPanel, k);
    if (first > 0) report.newPage();
    report.line();
    std::vector<std::string> headings = {""};
    for (std::size_t j = first; j < last; ++j) headings.push_back(columnName(m.columns[j]));
    std::vector<formats::TableColumn> columns;
    columns.push_back({headings[0], labelWidth, formats::Align::left});
    for (std::size_t j = 1; j < headings.size(); ++j) columns.push_back({headings[j], figureWidth});
    report.tableHeading(columns);
    for (std::size_t i = 0; i < k; ++i) {
      std::vector<std::string> r = {rowLabel(columnName(m.columns[i]), "r")};
      std::vector<std::string> n = {rowLabel("", "n")};
      std::vector<std::string> p = {rowLabel("", "p")};
      for (std::size_t j = first; j < last; ++j) {
        const auto& c = cell(m, i, j);
        const auto rFigure = stats::correlation(c);
        r.push_back(figureCell(rFigure));
        n.push_back(countCell(c.count));
        // A column's r with itself needs no test, so the diagonal has a blank p.
        p.push_back(i == j ? "" : stats::formatP(correlationTest(rFigure, c.count).p, figureWidth));
      }
      for (const auto* line : {&r, &n, &p}) {
        const std::vector<std::string_view> views(line->begin(), line->end());
        report.tableRow(columns, views);
      }
    }
  }

  Problems problems;
  std::vector<std::string> notes;
  for (std::size_t i = 0; i < k; ++i) {
    // Written as a negation so that a sum of squares that is not a number counts as no spread too.
    if (m.alone[i].count >= 2 && !(m.alone[i].ssX > 0)) {
      problems.push_back(columnName(m.columns[i]) +
                         " has the same value in every valid row: it has no correlation.");
    } else if (m.alone[i].count < 2) {
      problems.push_back(columnName(m.columns[i]) + " has " +
                         (m.alone[i].count == 0 ? "no valid value" : "one valid value") +
                         ": it has no correlation.");
    }
  }
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = i + 1; j < k; ++j) {
      const auto& c = cell(m, i, j);
      const auto r = stats::correlation(c);
      const std::string pair = columnName(m.columns[i]) + " and " + columnName(m.columns[j]);
      // Two rows with spread put r at 1 or -1 and leave n - 2 = 0 degrees of freedom for the test.
      if (c.count < 3 && r.defined()) {
        notes.push_back(pair + ": " + std::to_string(c.count) +
                        " rows with both values, too few for a test of r.");
      } else if (!r.defined() && m.alone[i].ssX > 0 && m.alone[j].ssX > 0) {
        notes.push_back(pair + ": " + std::to_string(c.count) + (c.count == 1 ? " row" : " rows") +
                        " with both values, with no spread in one of them: no correlation.");
      }
    }
  }
  // Messages on whole columns come before those on pairs.
  notes.insert(notes.begin(), problems.begin(), problems.end());
  writeNotes(report, notes);
  return problems;
}

}  // namespace mibo::miscstat
