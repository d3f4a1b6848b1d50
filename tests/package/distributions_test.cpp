/*
 * Checks tail probabilities of F, t and chi-square and the hypergeometric probability, first
 * against values known in closed form, then for arguments that have no answer. The functions
 * return a Figure, which carries either a value or, in why, the reason there is none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stats/Distributions.h"

namespace mibo {
namespace {

using stats::Why;

// Closed forms: F(2, 2) has P(F > f) = 1 / (1 + f); t with 1 df is Cauchy, P(T > 1) = 1/4;
// t with 2 df has P(T > t) = 1/2 - t / (2 sqrt(t^2 + 2)); chi-square with 2 df has
// P(X > x) = exp(-x / 2); two marked among four, two drawn: P(K = 1) = 2 * 2 / 6.
TEST(Distributions, TailsAgreeWithClosedForms) {
  EXPECT_NEAR(stats::upperTailF(3, 2, 2).value, 0.25, 1e-15);
  EXPECT_NEAR(stats::upperTailT(1, 1).value, 0.25, 1e-15);
  EXPECT_NEAR(stats::upperTailT(-1, 1).value, 0.75, 1e-15);
  // Both tails beyond 1 in size count, 1/4 each, whatever the sign of t.
  EXPECT_NEAR(stats::twoSidedT(-1, 1).value, 0.5, 1e-15);
  EXPECT_NEAR(stats::upperTailT(1, 2).value, 0.5 - 1 / (2 * std::sqrt(3.0)), 1e-15);
  EXPECT_NEAR(stats::upperTailChiSquare(2, 2).value, std::exp(-1.0), 1e-15);
  // exp(-30) is about 9.4e-14, so the bound shrinks to 1e-26; with 1e-15 an error of one percent
  // would pass.
  EXPECT_NEAR(stats::upperTailChiSquare(60, 2).value, std::exp(-30.0), 1e-26);
  EXPECT_NEAR(stats::hypergeometricProbability(1, 2, 2, 4).value, 4.0 / 6, 1e-15);
  EXPECT_NEAR(stats::hypergeometricProbability(2, 2, 2, 4).value, 1.0 / 6, 1e-15);
  // Drawing 3 when only 2 are drawn is impossible, not out of domain: the answer is a plain 0.
  EXPECT_EQ(stats::hypergeometricProbability(3, 2, 2, 4).value, 0);
  EXPECT_EQ(stats::upperTailF(0, 3, 4).value, 1);
}

TEST(Distributions, ArgumentsOutOfDomainAreToldNotThrown) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const stats::Figure<double> cases[] = {stats::upperTailF(-1, 2, 2),
                                         stats::upperTailF(1, 0, 2),
                                         stats::upperTailF(nan, 2, 2),
                                         stats::upperTailF(inf, 2, 2),
                                         stats::twoSidedT(1, 0),
                                         stats::upperTailT(nan, 3),
                                         stats::upperTailChiSquare(-0.5, 1),
                                         stats::upperTailChiSquare(1, -1),
                                         stats::hypergeometricProbability(0, 5, 2, 4),
                                         stats::hypergeometricProbability(0, 1, 1, -1)};
  // Infinity is refused like NaN, and so are 5 items out of a total of 4.
  for (const auto& p : cases) EXPECT_EQ(p.why, Why::outOfDomain);
}

}  // namespace
}  // namespace mibo
