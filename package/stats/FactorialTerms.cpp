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

FactorialTerm termBasis(const std::vector<FactorialFactor>& group,
                        const std::vector<int>& factors) {
  FactorialTerm term;
  term.factors = factors;
  long long cells = 1;
  for (const auto& factor : group) cells *= factor.levels;
  int columns = 1;
  for (int f : factors) columns *= group[f].levels - 1;
  term.basis.resize(cells, columns);
  term.digits.assign(columns, std::vector<int>(factors.size()));
  for (int column = 0; column < columns; ++column) {
    int rest = column;
    for (int i = static_cast<int>(factors.size()) - 1; i >= 0; --i) {
      const int df = group[factors[i]].levels - 1;
      term.digits[column][i] = rest % df;
      rest /= df;
    }
  }
  for (long long cell = 0; cell < cells; ++cell) {
    std::vector<int> level(group.size());
    long long rest = cell;
    for (int f = static_cast<int>(group.size()) - 1; f >= 0; --f) {
      level[f] = static_cast<int>(rest % group[f].levels);
      rest /= group[f].levels;
    }
    for (int column = 0; column < columns; ++column) {
      double value = 1;
      for (std::size_t f = 0; f < group.size(); ++f) {
        const auto at = std::find(factors.begin(), factors.end(), static_cast<int>(f));
        if (at == factors.end()) {
          value /= std::sqrt(static_cast<double>(group[f].levels));
        } else {
          value *= group[f].basis(level[f], term.digits[column][at - factors.begin()]);
        }
      }
      term.basis(cell, column) = value;
    }
  }
  return term;
}

std::string termLetters(const std::vector<FactorialFactor>& group,
                        const std::vector<int>& factors) {
  std::string letters;
  for (int f : factors) letters += group[f].letter;
  return letters;
}

}  // namespace mibo::stats
