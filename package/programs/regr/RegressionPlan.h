#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/ControlSection.h"

namespace mibo::regr {

// The variables a hierarchical regression uses, as its control section names them: the
// dependent variable first, then the variables of the steps in the order they enter.
struct RegressionPlan {
  std::vector<int> columns;           // data columns from 1: the dependent, then the predictors
  std::vector<std::string> names;     // one per entry of `columns`
  std::vector<std::size_t> stepEnds;  // predictors in the model after each step
  bool constant = true;
};

// The name of a data column: its name in NAMES, or "Var" and its number.
std::string columnName(const formats::ControlSection& section, int column);

RegressionPlan regressionPlanOf(const formats::ControlSection& section);

inline std::size_t predictorCount(const RegressionPlan& plan) {
  return plan.columns.size() - 1;
}

// The predictors (indexes from 0) entered at step `step` (from 0).
inline std::size_t stepBegin(const RegressionPlan& plan, std::size_t step) {
  return step == 0 ? 0 : plan.stepEnds[step - 1];
}

}  // namespace mibo::regr
