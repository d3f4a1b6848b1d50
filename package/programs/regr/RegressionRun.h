#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "RegressionModel.h"
#include "formats/ControlSection.h"
#include "formats/LineSource.h"
#include "formats/PieceRunner.h"

namespace mibo::regr {

// A regression that the data do not allow (no rows, too few rows, a constant dependent
// variable), told in plain words.
class RegressionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename T>
struct RegressionResult {
  RegressionPlan plan;
  std::int64_t rowsRead = 0;
  std::int64_t rowsMissing = 0;  // left out for a missing value in a variable used
  Descriptives<T> descriptives;
  std::vector<StepFigures<T>> steps;
};

// Called after each row read, with the count of rows read so far.
using RowProgress = std::function<void(long rows)>;

// Reads every row of `data` once, as the section lays it out, and computes the regression of
// every step. A row with a missing value in any variable used is left out of every step.
// Throws formats::FormatError for a problem in the data, RegressionError as above.
template <typename T>
RegressionResult<T> regressionOf(const formats::ControlSection& section, formats::LineSource& data,
                                 const RowProgress& progress = {});

// The same for a data file on a descriptor, read from where it stands: a large regular file
// in pieces on several threads as `settings` allow (formats/PieceRunner.h), each piece into a
// model of its own, merged in file order; anything else in one piece as above. The figures
// are those of one piece to the printed digits, the problem thrown the first in the file
// with its line there. `input.skip` is taken from the section. `watch` is told the rows and
// bytes read, on the calling thread.
template <typename T>
RegressionResult<T> regressionOfFile(const formats::ControlSection& section,
                                     const formats::PieceInput& input,
                                     const formats::PieceSettings& settings,
                                     const formats::PieceWatch& watch = {});

extern template RegressionResult<float> regressionOf<float>(const formats::ControlSection&,
                                                            formats::LineSource&,
                                                            const RowProgress&);
extern template RegressionResult<double> regressionOf<double>(const formats::ControlSection&,
                                                              formats::LineSource&,
                                                              const RowProgress&);

extern template RegressionResult<float> regressionOfFile<float>(const formats::ControlSection&,
                                                                const formats::PieceInput&,
                                                                const formats::PieceSettings&,
                                                                const formats::PieceWatch&);
extern template RegressionResult<double> regressionOfFile<double>(const formats::ControlSection&,
                                                                  const formats::PieceInput&,
                                                                  const formats::PieceSettings&,
                                                                  const formats::PieceWatch&);

}  // namespace mibo::regr
