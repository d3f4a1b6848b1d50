#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CrossLayout.h"
#include "formats/LineSource.h"
#include "formats/PieceRunner.h"
#include "stats/Contingency.h"

namespace mibo::conting {

// The counts of every cell of every layer, and what became of the rows. Nothing of the rows
// themselves is kept: memory is that of the tables.
struct CrossCounts {
  CrossLayout layout;
  std::vector<std::uint64_t> cells;  // layer, then row, then column category
  long long rowsRead = 0;
  long long rowsUsed = 0;
  long long rowsMissing = 0;  // a value of a table's variable outside its range
};

// Called now and then while counting: the rows read so far and the bytes of the source.
using CountProgress = std::function<void(long long rows, std::uint64_t bytes)>;

// Counts the rows of `source` from where it stands. A value outside its variable's range
// makes the row missing; any other value is in the category of the whole number nearest to
// it (halves away from zero). A row that is not a row of `layout.values` numbers throws
// formats::FormatError naming its line.
CrossCounts countRows(formats::LineSource& source, const CrossLayout& layout,
                      const CountProgress& progress = {});

// Counts the rows of the data file as countRows does, in pieces where it is large enough
// (formats/PieceRunner.h): the same counts, and the same first problem with its line in the
// whole file. `watch` is told the progress on the calling thread. Large tables take fewer
// threads, so that the tables of the pieces waiting to be merged stay within 64 MiB.
CrossCounts countFile(const formats::PieceInput& input, const CrossLayout& layout,
                      const formats::PieceSettings& settings,
                      const formats::PieceWatch& watch = {});

// Adds the counts of `part`, of the same layout, to `total`.
void addCounts(CrossCounts& total, const CrossCounts& part);

// The number of layers: the layer variable's categories, or 1 without one.
int layerCount(const CrossCounts& counts);
// The table of one layer (from 0), or summed over the layers for `layer` -1.
stats::ContingencyTable layerTable(const CrossCounts& counts, int layer);

// Why there is nothing to tabulate (no row at all, or none with every value in range);
// empty when there is.
std::string nothingToCountProblem(const CrossCounts& counts);

}  // namespace mibo::conting
