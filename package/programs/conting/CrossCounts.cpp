/*
 * Turns rows of numbers into one flat array of cell counts and hands out tables from it. countFile
 * splits the input into pieces, runs countRows on each with counts of its own, and merges these
 * with addCounts; layerTable later copies one layer out, or sums them all. Both sides rely on the
 * same cell order, and on columns and ranges that have already been checked.
 */
#include "CrossCounts.h"

#include <algorithm>
#include <cmath>

#include "formats/DataReader.h"

namespace mibo::conting {

namespace {

constexpr long long progressEvery = 4096;
// Each piece counts into tables of its own, and about two per thread wait to be merged: the
// threads are fewer where the tables are large, so that those parts stay within this.
constexpr std::int64_t mostPartBytes = std::int64_t{64} << 20;

// The category of `value` from 0, or -1 when the value is outside the variable's range.
long long categoryOf(const CrossVariable& variable, double value) {
  // Written as a negation so that NaN, which fails the comparisons, is missing too. The range is
  // tested before rounding: with categories 1 to 5, 0.6 is missing although it would round to 1,
  // while 2.5 rounds to 3 and gives index 2.
  if (!(value >= variable.lowest && value <= variable.highest)) return -1;
  return std::llround(value) - variable.lowest;
}

}  // namespace

CrossCounts countRows(formats::LineSource& source, const CrossLayout& layout,
                      const CountProgress& progress) {
  CrossCounts counts;
  counts.layout = layout;
  counts.cells.assign(static_cast<std::size_t>(cellsOf(layout)), 0);
  formats::DataLayout data;
  data.values = layout.values;
  // The other values are only checked to be numbers.
  std::vector<int> used = {layout.row.column, layout.column.column};
  if (layout.layer) used.push_back(layout.layer->column);
  formats::DataReader reader(source, data, used);
  const long long rowCategories = categories(layout.row);
  const long long columnCategories = categories(layout.column);
  while (reader.next()) {
    ++counts.rowsRead;
    const auto values = reader.values();
    const long long row = categoryOf(layout.row, values[layout.row.column - 1]);
    const long long column = categoryOf(layout.column, values[layout.column.column - 1]);
    const long long layer =
        layout.layer ? categoryOf(*layout.layer, values[layout.layer->column - 1]) : 0;
    if (row < 0 || column < 0 || layer < 0) {
      ++counts.rowsMissing;
    } else {
      ++counts.rowsUsed;
      // With 3 rows and 4 columns, layer 1, row 2, column 3 lands at (1 * 3 + 2) * 4 + 3 = 23, the
      // last of the 24 cells of two layers. layerTable depends on this order.
      ++counts.cells[static_cast<std::size_t>((layer * rowCategories + row) * columnCategories +
                                              column)];
    }
    if (progress && counts.rowsRead % progressEvery == 0) {
      progress(counts.rowsRead, source.bytesConsumed());
    }
  }
  return counts;
}

CrossCounts countFile(const formats::PieceInput& input, const CrossLayout& layout,
                      const formats::PieceSettings& settings, const formats::PieceWatch& watch) {
  CrossCounts total;
  total.layout = layout;
  // addCounts loops over the cells of the total, so they must exist before the first piece is
  // merged.
  total.cells.assign(static_cast<std::size_t>(cellsOf(layout)), 0);
  formats::PieceSettings capped = settings;
  const std::int64_t partBytes =
      2 * cellsOf(layout) * static_cast<std::int64_t>(sizeof(std::uint64_t));
  // At 1,000,000 cells a part is reckoned at 16,000,000 bytes, so 67,108,864 / 16,000,000 allows 4
  // threads. Small tables leave the caller's limit in force.
  capped.mostThreads = static_cast<unsigned>(std::clamp<std::int64_t>(
      mostPartBytes / std::max<std::int64_t>(partBytes, 1), 1, settings.mostThreads));
  formats::readInPieces<CrossCounts>(
      input, capped,
      [&layout](formats::PieceReading& piece) {
        CrossCounts part = countRows(piece.lines, layout, [&piece](long long rows, std::uint64_t) {
          piece.rows.store(rows, std::memory_order_relaxed);
        });
        // The callback fires only at multiples of 4096, so a piece of 10,000 rows would otherwise
        // stay at 8192.
        piece.rows.store(part.rowsRead, std::memory_order_relaxed);
        return part;
      },
      [&total](CrossCounts&& part) { addCounts(total, part); }, watch);
  return total;
}

void addCounts(CrossCounts& total, const CrossCounts& part) {
  for (std::size_t i = 0; i < total.cells.size(); ++i) total.cells[i] += part.cells[i];
  total.rowsRead += part.rowsRead;
  total.rowsUsed += part.rowsUsed;
  total.rowsMissing += part.rowsMissing;
}

int layerCount(const CrossCounts& counts) {
  return counts.layout.layer ? static_cast<int>(categories(*counts.layout.layer)) : 1;
}

stats::ContingencyTable layerTable(const CrossCounts& counts, int layer) {
  stats::ContingencyTable table;
  table.rows = static_cast<std::size_t>(categories(counts.layout.row));
  table.columns = static_cast<std::size_t>(categories(counts.layout.column));
  const std::size_t size = table.rows * table.columns;
  table.counts.assign(size, 0);
  const int first = layer < 0 ? 0 : layer;
  const int last = layer < 0 ? layerCount(counts) - 1 : layer;
  for (int k = first; k <= last; ++k) {
    // The layers lie one after another, each rows * columns cells long, so layer k starts at k *
    // size.
    const std::size_t base = static_cast<std::size_t>(k) * size;
    for (std::size_t i = 0; i < size; ++i) {
      table.counts[i] += static_cast<double>(counts.cells[base + i]);
    }
  }
  return table;
}

std::string nothingToCountProblem(const CrossCounts& counts) {
  // No rows read also means none used, so this case has to be tested first to get its own message.
  if (counts.rowsRead == 0) return "The data file holds no rows after the skipped lines.";
  if (counts.rowsUsed == 0) {
    return "Every row has a value outside its variable's range: nothing to count.";
  }
  return {};
}

}  // namespace mibo::conting
