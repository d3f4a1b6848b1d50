#pragma once

#include <cstddef>
#include <vector>

#include "stats/Figure.h"

namespace mibo::stats {

// A two-way table of counts, row-major.
struct ContingencyTable {
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::vector<double> counts;  // rows x columns

  double count(std::size_t row, std::size_t column) const { return counts[row * columns + column]; }
};

struct ChiSquareTest {
  Figure<double> statistic;
  int df = 0;
  Figure<double> p;
};

// Fisher's exact test of a 2 x 2 table: the two-sided p (the tables with the observed margins
// no more probable than the one observed) and the one-sided p of a first cell as small as or
// smaller than observed (less) and as large or larger (greater).
struct FisherExact {
  Figure<double> twoSided;
  Figure<double> less;
  Figure<double> greater;
};

// A row or column whose total is zero is left out of everything below (df, expected counts,
// the 2 x 2 figures), as if it were not in the table.
struct ContingencyStatistics {
  double total = 0;
  std::size_t rowsUsed = 0;
  std::size_t columnsUsed = 0;
  std::vector<double> expected;  // the table's shape; 0 in a row or column left out
  ChiSquareTest pearson;
  ChiSquareTest likelihoodRatio;
  Figure<double> phi;  // signed, (ad - bc) / root of the margins' product, for 2 x 2
  Figure<double> cramersV;
  Figure<double> contingencyCoefficient;
  bool twoByTwo = false;  // the figures below are given only then
  ChiSquareTest continuityCorrected;
  FisherExact fisher;
  std::size_t cellsUsed = 0;
  std::size_t expectedBelow5 = 0;
  std::size_t expectedBelow1 = 0;
  bool manyExpectedSmall = false;  // more than a fifth below 5, or any below 1
};

// Counts must be finite and not negative (Fisher's test also wants whole numbers); a table
// that breaks this has every figure undefined with Why::outOfDomain.
ContingencyStatistics contingencyStatistics(const ContingencyTable& table);

}  // namespace mibo::stats
