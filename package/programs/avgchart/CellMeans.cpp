/*
 * Turns the rows of a balanced design into one mean per cell. The control section is checked and
 * its factors other than S are sized first; then a single pass reads the rows while a counter of
 * level positions, one per design letter, tells which cell each row belongs to. S takes part in
 * that counting but not in the cell index, so the rows of its levels fold into the same mean. The
 * row total is compared with the design only after the data end, and a misfit leaves through
 * refuse as a FormatError.
 */
#include "CellMeans.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

#include "formats/Problem.h"

namespace mibo::avgchart {

namespace {

// A running mean about the first value, so that a large common level costs no digits.
struct MeanAccumulator {
  double origin = 0;
  double offset = 0;
  std::int64_t count = 0;
};

// The first value becomes the origin and leaves offset at 0; each later one moves offset by its
// share of the difference. Values 1001, 1003, 1005 give offsets 0, 1, 2 and so the mean 1003.
void add(MeanAccumulator& mean, double value) {
  if (mean.count == 0) mean.origin = value;
  ++mean.count;
  mean.offset += ((value - mean.origin) - mean.offset) / static_cast<double>(mean.count);
}

[[noreturn]] void refuse(const std::string& file, long line, std::string message) {
  throw formats::FormatError(formats::Problem{file, line, 0, std::move(message)});
}

std::string levelsText(const formats::ControlSection& section) {
  std::string text;
  for (int levels : section.levels) {
    if (!text.empty()) text += ' ';
    text += std::to_string(levels);
  }
  return text;
}

// The product of the counts, or -1 beyond `limit`.
std::int64_t productUpTo(const std::vector<int>& counts, std::int64_t limit) {
  // Dividing the limit before multiplying keeps the product from overflowing. With limit 10 and
  // counts 4 and 3, 1 passes against 10/4 = 2, then 4 exceeds 10/3 = 3 and the answer is -1. A
  // count of zero or less also gives -1; an empty list gives 1.
  std::int64_t product = 1;
  for (int count : counts) {
    if (count <= 0 || product > limit / count) return -1;
    product *= count;
  }
  return product;
}

}  // namespace

std::vector<Factor> factorsOf(const formats::ControlSection& section) {
  std::vector<Factor> factors;
  for (std::size_t i = 0; i < section.design.size() && i < section.levels.size(); ++i) {
    if (section.design[i] != 'S') factors.push_back({section.design[i], section.levels[i]});
  }
  return factors;
}

CellMeans readCellMeans(formats::DataReader& reader, const formats::ControlSection& section,
                        const std::string& dataFile, const RowProgress& progress) {
  const std::size_t letters = section.design.size();
  // Letters and level counts are paired by index, and the loops below read levels[k] for each
  // letter without a further check.
  if (letters == 0 || section.levels.size() != letters) {
    refuse(dataFile, 0, "the control file gives no design with a level count for each letter");
  }
  CellMeans result;
  result.factors = factorsOf(section);
  if (result.factors.empty()) refuse(dataFile, 0, "the design has no factor besides S to chart");
  std::vector<int> cellLevels;
  for (const Factor& factor : result.factors) cellLevels.push_back(factor.levels);
  const std::int64_t cells = productUpTo(cellLevels, mostCells);
  if (cells < 0) {
    refuse(dataFile, 0,
           "the design " + section.design + " has more than " + std::to_string(mostCells) +
               " cells besides S: too many to chart");
  }
  const std::int64_t expected =
      productUpTo(section.levels, std::numeric_limits<std::int64_t>::max());
  if (expected < 0) refuse(dataFile, 0, "the design " + section.design + " has too many rows");

  std::vector<MeanAccumulator> accumulators(static_cast<std::size_t>(cells));
  // The level of each design letter in the current row, the last letter changing fastest.
  std::vector<int> position(letters, 0);
  std::int64_t rows = 0;
  while (reader.next()) {
    ++rows;
    // Surplus rows are counted for the message below but not averaged: the positions have wrapped
    // to 0 by then, and such a row would land in the first cell again.
    if (rows <= expected) {
      if (reader.isMissing(0)) {
        refuse(dataFile, reader.lineNumber(),
               "the dependent variable (value 1) is missing in row " + std::to_string(rows) +
                   ": every row of the design needs it");
      }
      // The index is built digit by digit, each factor's level count being the base of its digit.
      // With 2 and 3 levels at positions 1 and 2 it goes 0, 1, then 1 * 3 + 2 = 5, the last of six
      // cells.
      std::size_t cell = 0;
      for (std::size_t k = 0; k < letters; ++k) {
        if (section.design[k] != 'S') {
          cell = cell * static_cast<std::size_t>(section.levels[k]) +
                 static_cast<std::size_t>(position[k]);
        }
      }
      add(accumulators[cell], reader.values()[0]);
      // Steps the positions as an odometer does: with levels 2 and 3, position 0 2 becomes 1 0.
      for (std::size_t k = letters; k-- > 0;) {
        if (++position[k] < section.levels[k]) break;
        position[k] = 0;
      }
    }
    if (progress) progress(rows);
  }
  if (rows != expected) {
    refuse(dataFile, 0,
           "the design " + section.design + " with levels " + levelsText(section) + " needs " +
               std::to_string(expected) + " rows, and the data hold " + std::to_string(rows));
  }
  result.rows = rows;
  if (!section.names.empty()) result.dependent = section.names.front();
  result.means.reserve(accumulators.size());
  bool chartable = true;
  // The row count matches the design here, so each accumulator has taken at least one value.
  for (const MeanAccumulator& mean : accumulators) {
    result.means.push_back(mean.origin + mean.offset);
    // The charts' range reaches a little beyond the means on either side: it must stay a
    // number (and so must a mean of values near the largest double).
    chartable = chartable && std::isfinite(result.means.back() * 2.5);
  }
  if (!chartable) {
    refuse(dataFile, 0, "the means of the dependent variable are too large to chart");
  }
  return result;
}

}  // namespace mibo::avgchart
