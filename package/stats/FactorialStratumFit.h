#pragma once

#include <Eigen/Dense>
#include <string>
#include <variant>
#include <vector>

#include "stats/FactorialDesign.h"
#include "stats/FactorialResult.h"

namespace mibo::stats {

// Variables of a stratum are numbered as in a row: 0 the dependent variable, then the
// covariates, then the continuous factors.

// Parts of a design term that split it in order (the trend parts of one letter, or the
// contrasts of a main effect); each part holds rows of the term's coordinates.
struct StratumPart {
  std::string label;
  std::vector<int> rows;
};
using StratumSplit = std::vector<StratumPart>;

// A design term of the stratum: the coordinates of every variable (columns) on the term's
// orthonormal directions (rows).
struct StratumTerm {
  std::string label;
  Eigen::MatrixXd coordinates;
  std::vector<StratumSplit> splits;
};

// A stratum as the sums it was reduced to: the terms' coordinates, and the cross products of
// the variables in the rest of the stratum (within the cells, and the highest interaction of
// a design without subjects). `variation` holds each variable's sum of squares over all strata,
// against which a variable that does not vary in this stratum is told.
struct StratumModel {
  std::string errorLabel;
  bool oneValuePerCell = false;  // a design without subjects: the residual is an interaction
  long long df = 0;
  Eigen::MatrixXd residual;
  std::vector<StratumTerm> terms;
  int covariates = 0;
  int continuous = 0;
  const std::vector<std::string>* covariateLabels = nullptr;
  const std::vector<std::string>* continuousLabels = nullptr;
  Eigen::VectorXd variation;
};

// Sequential sums of squares of the stratum: the covariates that vary in it, the terms with
// their parts, the continuous factors that vary in it; each tested against the error left.
// A covariate or continuous factor that the model already explains is a singular model.
std::variant<FactorialStratum, FactorialError> fitStratum(const StratumModel& model);

}  // namespace mibo::stats
