#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "stats/FactorialAnalysis.h"

namespace mibo::test {

using Rows = std::vector<std::vector<double>>;

// The rows of a data file of blank-separated numbers.
inline Rows readRows(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  Rows rows;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream values(line);
    std::vector<double> row;
    double value = 0;
    while (values >> value) row.push_back(value);
    if (!row.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

// The design checked, then every row in order, then the result; the first error met ends it.
inline std::variant<stats::FactorialResult, stats::FactorialError> runFactorial(
    const stats::FactorialRequest& request, const Rows& rows) {
  auto checked = stats::checkDesign(request);
  if (auto* error = std::get_if<stats::FactorialError>(&checked)) return *error;
  auto analysis = stats::startAnalysis(std::get<stats::FactorialDesign>(std::move(checked)));
  for (const auto& row : rows) {
    if (auto error = stats::addRow(analysis, row)) return *error;
  }
  return stats::finishAnalysis(analysis);
}

// Correct significant digits of `got` against `expected` (log relative error), at most 15.
inline double correctDigits(double got, double expected) {
  if (got == expected) return 15;
  const double error =
      expected == 0 ? std::fabs(got) : std::fabs(got - expected) / std::fabs(expected);
  return std::fmin(15, -std::log10(error));
}

}  // namespace mibo::test
