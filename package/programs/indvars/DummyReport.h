#pragma once

#include <string>

#include "DummyCoding.h"
#include "formats/ReportWriter.h"

namespace mibo::indvars {

// What the header of the output shows.
struct HeaderFacts {
  std::string packageTitle;
  std::string date;  // mm-dd-yyyy
  std::string time;  // hh:mm:ss
  std::string dataName;
};

// The header of the shell's form: the banner, the package title with the date and time, the
// data file.
void writeDummyHeader(formats::ReportWriter& out, const HeaderFacts& facts);

// The categories of each coded column with their counts and codes, then the columns of the
// new file with their numbers.
void writeDummyReport(formats::ReportWriter& out, const DummyPlan& plan,
                      const std::string& writeName, const std::vector<std::string>& names);

}  // namespace mibo::indvars
