#pragma once

#include <cstdint>

#include "stats/Figure.h"

namespace mibo::stats {

// Tail probabilities for tests. None throws: an argument out of the function's domain (a
// negative or non-finite statistic, degrees of freedom not above 0, counts that do not make
// a table) gives a figure undefined with Why::outOfDomain.

// P(F > f) for F with df1 and df2 degrees of freedom.
Figure<double> upperTailF(double f, double df1, double df2);

// P(|T| > |t|) for T with df degrees of freedom.
Figure<double> twoSidedT(double t, double df);

// P(T > t), the upper one-sided p; the lower one is upperTailT(-t, df).
Figure<double> upperTailT(double t, double df);

// P(X > x) for chi-square with df degrees of freedom.
Figure<double> upperTailChiSquare(double x, double df);

// P(K = k) for the count K of marked items among `draws` taken without replacement from
// `total` items of which `marked` are marked.
Figure<double> hypergeometricProbability(std::int64_t k, std::int64_t marked, std::int64_t draws,
                                         std::int64_t total);

}  // namespace mibo::stats
