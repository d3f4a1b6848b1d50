#pragma once

#include <Eigen/Dense>
#include <string>
#include <vector>

#include "stats/FactorialDesign.h"

namespace mibo::stats {

// A term over a group of factors (the between or the within factors) with the orthonormal
// basis of its effects over the group's cells (cells in design order, the last letter
// fastest). Column j is the product of one contrast of each factor in the term (digits[j]
// holds their numbers) and the normalised constant of each factor outside it. The term with
// no factors is the constant.
struct FactorialTerm {
  std::vector<int> factors;
  Eigen::MatrixXd basis;
  std::vector<std::vector<int>> digits;
};

// The non-empty sets of `count` factors in model order: main effects, then pairs, then
// triples, each size in the order of the design.
std::vector<std::vector<int>> termOrder(int count);

FactorialTerm termBasis(const std::vector<FactorialFactor>& group, const std::vector<int>& factors);

// The letters of a term, in design order.
std::string termLetters(const std::vector<FactorialFactor>& group, const std::vector<int>& factors);

}  // namespace mibo::stats
