#pragma once

#include <cstdint>
#include <vector>

#include "ExactOffset.h"
#include "Request.h"
#include "RowPass.h"
#include "stats/Moments.h"

namespace mibo::miscstat {

// One column's figures: the moments of its values as exact offsets from its first valid
// value, the missing count, and the extremes as read.
struct ColumnSummary {
  int column = 0;
  ExactOffset offset;
  stats::Moments<double> moments;
  std::int64_t missing = 0;
  double minimum = 0;
  double maximum = 0;
};

struct Described {
  long rows = 0;
  std::vector<ColumnSummary> columns;
};

// The request's columns summarised in one pass over the data.
Described describeColumns(const Request& request, formats::LineSource& source,
                          formats::DataReader& reader, const ProgressHook& progress);

// The figures of a summary; undefined where the column has too few values for them.
stats::Figure<double> meanOf(const ColumnSummary& s);
stats::Figure<double> standardDeviationOf(const ColumnSummary& s);

}  // namespace mibo::miscstat
