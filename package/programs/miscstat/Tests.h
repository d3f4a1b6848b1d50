#pragma once

#include <cstdint>

#include "stats/Figure.h"

namespace mibo::miscstat {

// A t statistic with its degrees of freedom and two-sided p.
struct TTest {
  stats::Figure<double> t;
  stats::Figure<double> df;
  stats::Figure<double> p;
};

// The test of a difference against its standard error on `df` degrees of freedom; all three
// undefined when the error or the degrees of freedom are not above 0.
TTest tTest(long double difference, long double standardError, long double df);

// The 95% confidence interval of a difference from its standard error on `df` degrees of
// freedom (Student's t); undefined where the test is.
struct Interval {
  stats::Figure<double> lower;
  stats::Figure<double> upper;
};
Interval interval95(long double difference, long double standardError, long double df);

// The test of Pearson's r from n pairs (t = r sqrt((n - 2) / (1 - r^2))): none with fewer
// than three pairs; p below any printed figure where r is 1 or -1.
TTest correlationTest(const stats::Figure<double>& r, std::int64_t n);

}  // namespace mibo::miscstat
