#pragma once

#include <string>
#include <vector>

#include "Request.h"
#include "RowPass.h"
#include "formats/LineSource.h"
#include "formats/ReportWriter.h"

namespace mibo::miscstat {

// The whole output of a run: the header, then the data read once (`source`, from where it
// stands, with the request's layout) and the analysis asked for. A problem in the data
// throws formats::FormatError after the header is written. Gives back the faults of the data
// that left figures undefined, in words, for the user to be told of them.
std::vector<std::string> writeReport(const Request& request, const HeaderFacts& facts,
                                     formats::LineSource& source, formats::ReportWriter& report,
                                     const ProgressHook& progress = {});

}  // namespace mibo::miscstat
