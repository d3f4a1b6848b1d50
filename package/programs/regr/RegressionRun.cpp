#include "RegressionRun.h"

#include <cmath>
#include <string>

#include "formats/DataReader.h"
#include "formats/Problem.h"

namespace mibo::regr {
namespace {

std::string rowsText(std::int64_t rows) {
  return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

template <typename T>
void checkEnoughData(const RegressionResult<T>& result) {
  const RegressionPlan& plan = result.plan;
  const std::int64_t used = result.descriptives.rows;
  if (used == 0) {
    throw RegressionError("No row has a valid value in every variable used (" +
                          rowsText(result.rowsRead) + " read).");
  }
  const auto predictors = static_cast<std::int64_t>(predictorCount(plan));
  const std::int64_t columns = predictors + (plan.constant ? 1 : 0);
  if (used <= columns) {
    throw RegressionError(
        "Only " + rowsText(used) + " could be used for " + std::to_string(predictors) +
        (predictors == 1 ? " variable" : " variables") +
        (plan.constant ? " and the constant" : "") + ": a regression needs more rows than that.");
  }
}

}  // namespace

template <typename T>
RegressionResult<T> regressionOf(const formats::ControlSection& section, formats::LineSource& data,
                                 const RowProgress& progress) {
  RegressionResult<T> result;
  RegressionModel<T> model = regressionModel<T>(regressionPlanOf(section));
  const std::vector<int>& columns = model.plan.columns;
  std::vector<T> values(columns.size(), T(0));
  formats::DataReader reader(data, formats::dataLayoutOf(section));
  while (reader.next()) {
    ++result.rowsRead;
    bool missing = false;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const auto index = static_cast<std::size_t>(columns[k] - 1);
      if (reader.isMissing(index)) {
        missing = true;
        break;
      }
      values[k] = static_cast<T>(reader.values()[index]);
      if (!std::isfinite(values[k])) {
        throw formats::FormatError(
            {data.name(), reader.lineNumber(), reader.position(index),
             formats::quotedText(reader.text(index)) +
                 " is beyond the range of numbers in single precision (value " +
                 std::to_string(index + 1) + ")"});
      }
    }
    if (missing) {
      ++result.rowsMissing;
    } else {
      addCase(model, std::span<const T>(values));
    }
    if (progress) progress(static_cast<long>(result.rowsRead));
  }
  result.descriptives = descriptivesOf(model);
  result.plan = model.plan;
  checkEnoughData(result);
  // With a constant there is nothing to explain when the dependent variable does not vary;
  // through the origin, when it is 0 throughout.
  const bool flat = !(model.coMoments[0] > 0) &&
                    (model.plan.constant || (model.means[0] == 0 && model.origin[0] == 0));
  if (flat) {
    throw RegressionError("The dependent variable " + model.plan.names[0] +
                          " has the same value in every row used: there is nothing to explain.");
  }
  result.steps = stepsOf(model, result.descriptives);
  return result;
}

template RegressionResult<float> regressionOf<float>(const formats::ControlSection&,
                                                     formats::LineSource&, const RowProgress&);
template RegressionResult<double> regressionOf<double>(const formats::ControlSection&,
                                                       formats::LineSource&, const RowProgress&);

}  // namespace mibo::regr
