/*
 * Turns rows of data into the regression of every step. takeRows feeds the rows into a RowTally,
 * and resultOf makes the descriptives, the checks and the step figures from it. regressionOf fills
 * one tally from one line source. regressionOfFile fills a tally for each piece of a file and
 * merges them before the same last stage, so both ways share their rules on missing values and
 * errors.
 */
#include "RegressionRun.h"

#include <atomic>
#include <cmath>
#include <optional>
#include <string>

#include "formats/DataReader.h"
#include "formats/Problem.h"

namespace mibo::regr {
namespace {

// A piece tells the rows it has read every so many, for the progress shown.
constexpr std::int64_t progressRows = 256;

std::string rowsText(std::int64_t rows) {
  return std::to_string(rows) + (rows == 1 ? " row" : " rows");
}

// Reads the plan and the descriptives out of the result, so resultOf must fill in both before
// calling it. It throws before any step is computed.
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
  // At least one row must be left over for the residual. With 3 predictors and the constant there
  // are 4 columns: 4 usable rows are refused, 5 are accepted.
  if (used <= columns) {
    throw RegressionError(
        "Only " + rowsText(used) + " could be used for " + std::to_string(predictors) +
        (predictors == 1 ? " variable" : " variables") +
        (plan.constant ? " and the constant" : "") + ": a regression needs more rows than that.");
  }
}

// The rows of one stretch of the data: the model of those used, and the counts.
template <typename T>
struct RowTally {
  // The model carries its plan, which takeRows and resultOf read from here, so tallies that are to
  // be merged must be built from the same plan.
  RegressionModel<T> model;
  std::int64_t rowsRead = 0;
  std::int64_t rowsMissing = 0;
};

// Reads every row the reader has left into the tally, calling `afterRow` with the rows read
// so far after each. A value beyond the number type throws FormatError at its row.
template <typename T, typename AfterRow>
void takeRows(formats::DataReader& reader, const std::string& name, RowTally<T>& tally,
              std::vector<T>& values, const AfterRow& afterRow) {
  const std::vector<int>& columns = tally.model.plan.columns;
  while (reader.next()) {
    ++tally.rowsRead;
    bool missing = false;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      // The plan numbers columns from 1 and the reader's values from 0: column 3 is index 2.
      const auto index = static_cast<std::size_t>(columns[k] - 1);
      // Tested before the conversion, so a value that stands for missing raises no range error
      // even if it is too large for T. The columns after the first missing one are not looked at.
      if (reader.isMissing(index)) {
        missing = true;
        break;
      }
      // The buffer is reused for every row. A row that stops early leaves a mix of new and old
      // values in it, which is why such a row must not reach addCase.
      values[k] = static_cast<T>(reader.values()[index]);
      // In single precision a value such as 1e39 becomes infinite here. Left in, it would spoil
      // the sums of the whole model, so the row is reported with its line and position.
      if (!std::isfinite(values[k])) {
        throw formats::FormatError(
            {name, reader.lineNumber(), reader.position(index),
             formats::quotedText(reader.text(index)) +
                 " is beyond the range of numbers in single precision (value " +
                 std::to_string(index + 1) + ")"});
      }
    }
    if (missing) {
      ++tally.rowsMissing;
    } else {
      addCase(tally.model, std::span<const T>(values));
    }
    // Rows with a missing value count here too, so progress follows the rows read and not the rows
    // used.
    afterRow(tally.rowsRead);
  }
}

// The regression of every step from the rows taken.
template <typename T>
RegressionResult<T> resultOf(const RowTally<T>& tally) {
  const RegressionModel<T>& model = tally.model;
  RegressionResult<T> result;
  result.rowsRead = tally.rowsRead;
  result.rowsMissing = tally.rowsMissing;
  result.descriptives = descriptivesOf(model);
  result.plan = model.plan;
  checkEnoughData(result);
  // With a constant there is nothing to explain when the dependent variable does not vary;
  // through the origin, when it is 0 throughout.
  const bool flat = !(model.coMoments[0] > 0) &&
                    (model.plan.constant || (model.means[0] == 0 && model.origin[0] == 0));
  // The test is written as not greater than 0, so a co-moment that is not a number is refused here
  // as well.
  if (flat) {
    throw RegressionError("The dependent variable " + model.plan.names[0] +
                          " has the same value in every row used: there is nothing to explain.");
  }
  result.steps = stepsOf(model, result.descriptives);
  return result;
}

}  // namespace

// The reader carries on from where the source stands, and a single tally takes all rows, so memory
// does not grow with their number.
template <typename T>
RegressionResult<T> regressionOf(const formats::ControlSection& section, formats::LineSource& data,
                                 const RowProgress& progress) {
  RowTally<T> tally{regressionModel<T>(regressionPlanOf(section))};
  // One slot for each column of the plan, since takeRows writes by index and does not enlarge the
  // vector.
  std::vector<T> values(tally.model.plan.columns.size(), T(0));
  formats::DataReader reader(data, formats::dataLayoutOf(section), tally.model.plan.columns);
  takeRows(reader, data.name(), tally, values, [&](std::int64_t rows) {
    // The default argument is an empty function, and calling that would throw.
    if (progress) progress(static_cast<long>(rows));
  });
  return resultOf(tally);
}

template <typename T>
RegressionResult<T> regressionOfFile(const formats::ControlSection& section,
                                     const formats::PieceInput& input,
                                     const formats::PieceSettings& settings,
                                     const formats::PieceWatch& watch) {
  const RegressionPlan plan = regressionPlanOf(section);
  formats::DataLayout layout = formats::dataLayoutOf(section);
  formats::PieceInput pieces = input;
  // The lines to skip are handed to the piece runner and cleared in the layout. Each piece has a
  // reader of its own, so a skip of 2 left in the layout would drop 2 lines from every piece.
  pieces.skip = layout.skip;
  layout.skip = 0;  // passed over before the pieces
  std::optional<RowTally<T>> total;
  formats::readInPieces<RowTally<T>>(
      pieces, settings,
      [&](formats::PieceReading& piece) {
        // Tally, buffer and reader are local to the piece. The pieces share only the plan and the
        // layout, which they just read, so no lock is needed here.
        RowTally<T> tally{regressionModel<T>(plan)};
        std::vector<T> values(plan.columns.size(), T(0));
        formats::DataReader reader(piece.lines, layout, plan.columns);
        takeRows(reader, input.name, tally, values, [&piece](std::int64_t rows) {
          // Relaxed order is enough because the number is only shown as progress.
          if (rows % progressRows == 0) piece.rows.store(rows, std::memory_order_relaxed);
        });
        // The last rows seldom end on a multiple of 256: after 1000 rows the loop last stored 768.
        piece.rows.store(tally.rowsRead, std::memory_order_relaxed);
        return tally;
      },
      [&](RowTally<T>&& part) {
        // The first part becomes the total by a move, and later ones are merged into it in file
        // order.
        if (!total) {
          total.emplace(std::move(part));
          return;
        }
        // merge covers the model only, so the two row counts beside it are added by hand.
        merge(total->model, part.model);
        total->rowsRead += part.rowsRead;
        total->rowsMissing += part.rowsMissing;
      },
      watch);
  // If no part was delivered, an empty tally lets resultOf report that there are no rows, where
  // reading the empty optional would be undefined.
  if (!total) total.emplace(RowTally<T>{regressionModel<T>(plan)});
  return resultOf(*total);
}

// The template bodies are visible in this file only, and the header declares these instances
// extern. Another number type needs a line in both places or it will not link.
template RegressionResult<float> regressionOf<float>(const formats::ControlSection&,
                                                     formats::LineSource&, const RowProgress&);
template RegressionResult<double> regressionOf<double>(const formats::ControlSection&,
                                                       formats::LineSource&, const RowProgress&);

template RegressionResult<float> regressionOfFile<float>(const formats::ControlSection&,
                                                         const formats::PieceInput&,
                                                         const formats::PieceSettings&,
                                                         const formats::PieceWatch&);
template RegressionResult<double> regressionOfFile<double>(const formats::ControlSection&,
                                                           const formats::PieceInput&,
                                                           const formats::PieceSettings&,
                                                           const formats::PieceWatch&);

}  // namespace mibo::regr
