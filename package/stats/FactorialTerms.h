#pragma once

#include <Eigen/Dense>
#include <string>
#include <vector>

#include "stats/FactorialDesign.h"

namespace mibo::stats {

// A term over a group of factors (the between or the within factors). Its orthonormal basis
// over the group's cells (in design order, the last letter fastest) is the product of one
// contrast of each factor in the term and the normalised constant of each factor outside it;
// column j takes the contrasts digits[j] (first factor slowest). The term with no factors is
// the constant.
struct FactorialTerm {
  std::vector<int> factors;
  std::vector<std::vector<int>> digits;
  long long columns = 1;
};

// The non-empty sets of `count` factors in model order: main effects, then pairs, then
// triples, each size in the order of the design.
std::vector<std::vector<int>> termOrder(int count);

FactorialTerm termOf(const std::vector<FactorialFactor>& group, const std::vector<int>& factors);

// The term's basis applied to `values` (basis' values), whose rows run over the group's cells,
// each cell holding the same number of consecutive rows: one factor at a time, so that no
// matrix over the cells is ever formed. Row c * (rows per cell) + k of the result is column c
// of the term for the cells' row k.
Eigen::MatrixXd termScores(const std::vector<FactorialFactor>& group, const FactorialTerm& term,
                           const Eigen::MatrixXd& values);

// The letters of a term, in design order.
std::string termLetters(const std::vector<FactorialFactor>& group, const std::vector<int>& factors);

}  // namespace mibo::stats
