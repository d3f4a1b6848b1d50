#pragma once

#include <string>
#include <vector>

#include "Request.h"
#include "RowPass.h"
#include "formats/ReportWriter.h"

namespace mibo::miscstat {

// Each analysis reads the data once and writes its part of the report; what it could not
// compute is said there in words, and the faults of the data that caused it (a constant
// column, a group with one value) are given back to be told to the user as well.
using Problems = std::vector<std::string>;

// The most columns a correlation matrix takes: it keeps an accumulator for every pair.
inline constexpr std::size_t mostCorrelationColumns = 200;

Problems writeDescriptives(const Request& request, formats::LineSource& source,
                           formats::DataReader& reader, const ProgressHook& progress,
                           formats::ReportWriter& report);
Problems writeCorrelations(const Request& request, formats::LineSource& source,
                           formats::DataReader& reader, const ProgressHook& progress,
                           formats::ReportWriter& report);
Problems writeGroupTest(const Request& request, formats::LineSource& source,
                        formats::DataReader& reader, const ProgressHook& progress,
                        formats::ReportWriter& report);
Problems writePairedTest(const Request& request, formats::LineSource& source,
                         formats::DataReader& reader, const ProgressHook& progress,
                         formats::ReportWriter& report);
Problems writeFrequencies(const Request& request, formats::LineSource& source,
                          formats::DataReader& reader, const ProgressHook& progress,
                          formats::ReportWriter& report);

// The notes under a table, one paragraph each.
void writeNotes(formats::ReportWriter& report, const std::vector<std::string>& notes);

}  // namespace mibo::miscstat
