/*
 * Builds the terms of a factorial design and projects data onto them. termOrder lists the factor
 * sets, termOf turns one set into a term with its contrast numbering, and termScores applies that
 * term's basis to the cell rows. The group must be the same in each call, since a term stores
 * positions in it.
 */
#include "stats/FactorialTerms.h"

#include <algorithm>
#include <cmath>

namespace mibo::stats {
namespace {

// Advances `set` to the next set of the same size in lexicographic order; false after the
// last one.
bool nextSet(std::vector<int>& set, int count) {
  const int size = static_cast<int>(set.size());
  for (int i = size - 1; i >= 0; --i) {
    // Position i can hold at most count - size + i, leaving room for larger members after it. With
    // count 4, {0, 3} has its last place full, so the first advances and the tail restarts: {1,
    // 2}.
    if (set[i] < count - size + i) {
      ++set[i];
      for (int j = i + 1; j < size; ++j) set[j] = set[j - 1] + 1;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::vector<int>> termOrder(int count) {
  std::vector<std::vector<int>> order;
  for (int size = 1; size <= count; ++size) {
    std::vector<int> set(size);
    for (int i = 0; i < size; ++i) set[i] = i;
    do order.push_back(set);
    while (nextSet(set, count));
  }
  return order;
}

FactorialTerm termOf(const std::vector<FactorialFactor>& group, const std::vector<int>& factors) {
  FactorialTerm term;
  term.factors = factors;
  for (int f : factors) term.columns *= group[f].levels - 1;
  term.digits.assign(term.columns, std::vector<int>(factors.size()));
  for (long long column = 0; column < term.columns; ++column) {
    long long rest = column;
    for (int i = static_cast<int>(factors.size()) - 1; i >= 0; --i) {
      const int df = group[factors[i]].levels - 1;
      // Mixed-radix digits, last factor fastest: with 3 and 4 levels, column 4 gives 4 % 3 = 1,
      // then 1 % 2 = 1.
      term.digits[column][i] = static_cast<int>(rest % df);
      rest /= df;
    }
  }
  return term;
}

Eigen::MatrixXd termScores(const std::vector<FactorialFactor>& group, const FactorialTerm& term,
                           const Eigen::MatrixXd& values) {
  // values as an array (outer, level of factor f, rest); factor f's axis is replaced by its
  // contrasts (in the term) or by its normalised constant (outside it).
  Eigen::MatrixXd current = values;
  long long outer = 1;
  long long rest = current.rows();
  for (std::size_t f = 0; f < group.size(); ++f) {
    const int levels = group[f].levels;
    // From here rest counts the rows under one level of factor f, so the row count must be
    // divisible by the product of the levels.
    rest /= levels;
    const bool inTerm = std::find(term.factors.begin(), term.factors.end(), static_cast<int>(f)) !=
                        term.factors.end();
    const Eigen::MatrixXd map =
        inTerm ? group[f].basis
               : Eigen::MatrixXd::Constant(levels, 1, 1 / std::sqrt(static_cast<double>(levels)));
    const long long width = map.cols();
    Eigen::MatrixXd next = Eigen::MatrixXd::Zero(outer * width * rest, current.cols());
    for (long long o = 0; o < outer; ++o) {
      for (int i = 0; i < levels; ++i) {
        const auto from = current.middleRows((o * levels + i) * rest, rest);
        for (long long j = 0; j < width; ++j) {
          if (map(i, j) != 0) next.middleRows((o * width + j) * rest, rest) += map(i, j) * from;
        }
      }
    }
    current = std::move(next);
    // Axes already replaced now have their new width, which the next factor's row offsets rely on.
    outer *= width;
  }
  return current;
}

std::string termLetters(const std::vector<FactorialFactor>& group,
                        const std::vector<int>& factors) {
  std::string letters;
  for (int f : factors) letters += group[f].letter;
  return letters;
}

}  // namespace mibo::stats
