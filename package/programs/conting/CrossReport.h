#pragma once

#include "CrossCounts.h"
#include "formats/ReportWriter.h"

namespace mibo::conting {

// Where the cells of a table stand in the report: the row labels take the first columns,
// then each cell a fixed width, one blank apart.
inline constexpr int labelWidth = 8;
inline constexpr int figureWidth = 8;
inline constexpr int cellWidth = 10;
// The category columns (the total counted as one) of one panel of a table.
inline constexpr int columnsPerPanel =
    (formats::ReportWriter::width - labelWidth - figureWidth - 1) / (cellWidth + 1);

// The significant digits of the tests' figures and of the expected counts.
inline constexpr int statisticDigits = 7;
inline constexpr int expectedDigits = 6;

// The report after the shell's header: a part for each layer's table, one for the table
// summed over the layers (the only one without a layer variable), each with its counts,
// percents and expected counts in panels of columns, its tests, association measures and
// notes; then the rows read, used and missing.
void writeCrossReport(formats::ReportWriter& out, const CrossCounts& counts);

}  // namespace mibo::conting
