#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace mibo::scatter {

// The valid values of a variable, bounds included; a value outside is missing.
struct ValidRange {
  double lowest = std::numeric_limits<double>::lowest();
  double highest = std::numeric_limits<double>::max();
  bool holds(double value) const { return value >= lowest && value <= highest; }
};

// What the scattergram is drawn from: the data file's layout and the two columns.
struct ScatterLayout {
  long skip = 0;
  int values = 0;
  int xColumn = 0;
  int yColumn = 0;
  ValidRange x;
  ValidRange y;
};

// A bound as typed: a number, or "none" (any case) or nothing for no bound; empty when the
// reply is neither.
std::optional<std::optional<double>> boundReply(std::string_view reply);

// What is wrong with an answer, in plain words; empty when nothing is.
std::string valuesProblem(int values);
std::string columnProblem(int column, int values);
std::string rangeProblem(const ValidRange& range);

// The picture's file name offered for a data file: its name with the extension .SVG.
std::string pictureNameFor(std::string_view dataName);

}  // namespace mibo::scatter
