#pragma once

#include "Request.h"
#include "formats/ReportWriter.h"

namespace mibo::miscstat {

// The banner, padded with asterisks to 59 characters.
inline constexpr const char* bannerStart = "***** Mibo  -  Miscellaneous Statistics  ";
inline constexpr int bannerWidth = 59;

// The six lines above the report: the banner, an empty line, the title line (the package
// title cut to 50 characters, the date from column 56 and the time from column 67), the data
// file, two empty lines. A data file name too long for one line goes on in the next ones.
void writeHeader(formats::ReportWriter& report, const HeaderFacts& facts);

}  // namespace mibo::miscstat
