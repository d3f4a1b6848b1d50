#pragma once

#include <cstdint>
#include <functional>

#include "AovSetup.h"
#include "formats/LineSource.h"
#include "stats/FactorialResult.h"

namespace mibo::aovcalc {

// Told after each row: the rows read so far and the bytes of the data consumed.
using RowProgress = std::function<void(long rows, std::uint64_t bytes)>;

// Reads every row of the data from `data` (its SKIP lines first) through the data reader and
// takes each into the factorial analysis, its values as their exact decimal differences from
// the first row's, so that values sharing many leading digits keep their spread. A value
// that is not a number, a row of the wrong width, a missing value (the design needs every
// value), more or fewer rows than the design holds, or a model the data make singular throws
// formats::FormatError naming the file and, where there is one, the line and the column.
stats::FactorialResult analyseRows(const AovSetup& setup, formats::LineSource& data,
                                   const RowProgress& progress = {});

}  // namespace mibo::aovcalc
