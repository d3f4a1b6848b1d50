#pragma once

#include <string>
#include <vector>

#include "formats/DataReader.h"

namespace mibo::miscstat {

// The analyses of the program's menu, numbered as it shows them.
enum class Analysis {
  descriptives = 1,
  correlations = 2,
  groupTest = 3,
  pairedTest = 4,
  frequencies = 5,
};

// One grouping value of the two-group test: as typed, and as a number.
struct GroupValue {
  std::string text;
  double value = 0;
};

// What the user asked for: the analysis, the data file and its layout, the columns (from 1;
// for the paired test taken two at a time, first minus second), and for the two-group test
// the grouping column and its two values.
struct Request {
  Analysis analysis = Analysis::descriptives;
  std::string dataName;
  formats::DataLayout layout;
  std::vector<int> columns;
  int groupColumn = 0;
  GroupValue groups[2];
};

// The lines above the report: the package title, the date (mm-dd-yyyy) and the time
// (hh:mm:ss) of the run, and the data file as named.
struct HeaderFacts {
  std::string packageTitle;
  std::string date;
  std::string time;
  std::string dataName;
};

}  // namespace mibo::miscstat
