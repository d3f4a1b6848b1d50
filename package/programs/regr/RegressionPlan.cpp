/*
 * Flattens a control section's steps into one list of columns, the dependent first, and gives each
 * column the name used for it in print.
 */
#include "RegressionPlan.h"

#include "ControlInput.h"

namespace mibo::regr {

std::string columnName(const formats::ControlSection& section, int column) {
  const auto index = static_cast<std::size_t>(column - 1);
  if (column >= 1 && index < section.names.size()) return programs::printable(section.names[index]);
  return "Var" + std::to_string(column);
}

RegressionPlan regressionPlanOf(const formats::ControlSection& section) {
  RegressionPlan plan;
  plan.constant = section.constant;
  plan.columns.push_back(section.dependent);
  for (const std::vector<int>& step : section.steps) {
    plan.columns.insert(plan.columns.end(), step.begin(), step.end());
    // The dependent takes one entry, so steps of 2 and 1 variables end at 2 and 3.
    plan.stepEnds.push_back(plan.columns.size() - 1);
  }
  for (int column : plan.columns) plan.names.push_back(columnName(section, column));
  return plan;
}

}  // namespace mibo::regr
