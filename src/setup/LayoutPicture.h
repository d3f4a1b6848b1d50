#pragma once

#include <string>
#include <vector>

#include "console/Console.h"

namespace mibo {

// What the layout picture shows: the design's characters and the counts that every row
// ends with.
struct DesignLayout {
  std::vector<std::string> factors;
  long covariateCount = 0;
  long continuousCount = 0;
};

// The picture of the order in which data rows are stored: the first row with every factor
// at level 1, then the rows of the last two factors (the last one changing fastest), and
// "Etc.". A design of fewer than two factors shows its first row and "Etc." only.
void drawLayoutPicture(Console& console, const DesignLayout& layout);

}  // namespace mibo
