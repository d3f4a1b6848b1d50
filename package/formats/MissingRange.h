#pragma once

namespace mibo::formats {

// The valid values of one column, bounds included: a value outside is missing.
struct MissingRange {
  int column = 0;  // from 1
  double lowest = 0;
  double highest = 0;
};

}  // namespace mibo::formats
