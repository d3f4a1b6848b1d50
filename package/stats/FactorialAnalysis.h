#pragma once

#include <Eigen/Dense>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "stats/FactorialDesign.h"
#include "stats/FactorialResult.h"
#include "stats/FactorialTerms.h"

namespace mibo::stats {

// Count, mean and sum of squared deviations of the dependent variable in one cell.
struct CellMoments {
  long long n = 0;
  double mean = 0;
  double m2 = 0;
};

// The analysis in progress: rows arrive one at a time in design order (the last letter
// fastest). Only the rows of the current subject are held; each completed subject is turned
// into orthonormal scores (its mean, and one set of contrast scores per within term) that
// update running means per between cell and pooled co-moments per stratum. Memory grows with
// the cells, never with the rows.
struct FactorialAccumulator {
  FactorialDesign design;
  long long rowsSeen = 0;
  double meanOrigin = 0;      // the dependent variable's origin as the rows were given
  Eigen::RowVectorXd origin;  // the first row: every row is taken as its difference from it
  Eigen::MatrixXd block;      // the current subject's rows
  std::vector<FactorialTerm> withinTerms;
  std::vector<long long> subjectsIn;          // per between cell
  Eigen::MatrixXd betweenMeans;               // between cells x variables: subjects' scores
  Eigen::MatrixXd betweenPooled;              // co-moments within between cells
  std::vector<Eigen::MatrixXd> withinMeans;   // per within term: (cell, contrast) x variables
  std::vector<Eigen::MatrixXd> withinPooled;  // per within term
  std::vector<CellMoments> cells;             // between cell x within cell
};

// `valueOrigin`, where given, holds one value per column: the rows are then taken as their
// differences from it (see decimalDifference), and the means are given with it added back.
FactorialAccumulator startAnalysis(FactorialDesign design, std::vector<double> valueOrigin = {});

// Takes the next row: the dependent variable, the covariates, the continuous factors. A row
// of the wrong width or with a value that is not a finite number is an error. Rows beyond
// the design's count are only counted.
std::optional<FactorialError> addRow(FactorialAccumulator& analysis, std::span<const double> row);

// The analysis of the rows taken; a row count other than the design's, or a singular model,
// is an error.
std::variant<FactorialResult, FactorialError> finishAnalysis(const FactorialAccumulator& analysis);

}  // namespace mibo::stats
