#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/ControlSection.h"
#include "formats/DataReader.h"

namespace mibo::avgchart {

// A factor of the design other than S.
struct Factor {
  char letter = 0;
  int levels = 0;
};

// The mean of the dependent variable in every cell of the design's factors other than S,
// cells in design order (the last factor changes fastest).
struct CellMeans {
  std::vector<Factor> factors;
  std::vector<double> means;
  std::string dependent;  // its name from NAMES; empty without one
  std::int64_t rows = 0;  // the rows read, every one in a cell
};

// The largest number of cells charted: the accumulators of the cells are all in memory.
inline constexpr std::int64_t mostCells = 10'000'000;

// The factors the design holds besides S.
std::vector<Factor> factorsOf(const formats::ControlSection& section);

// Called after each row with the number of rows read so far.
using RowProgress = std::function<void(std::int64_t rows)>;
// The same with the bytes of the data read so far and the size of the data file (-1 where
// the rows are in the control file).
using DataProgress = std::function<void(std::int64_t rows, long long bytes, long long totalBytes)>;

// Reads the rows of an analysis of variance in design order, one pass, and takes the mean
// of the dependent variable (each row's first value) in each cell. The data must hold as
// many rows as the product of the levels, S included, every dependent value valid; what
// does not fit throws formats::FormatError naming `dataFile`.
CellMeans readCellMeans(formats::DataReader& reader, const formats::ControlSection& section,
                        const std::string& dataFile, const RowProgress& progress = {});

}  // namespace mibo::avgchart
