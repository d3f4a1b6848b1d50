#include <gtest/gtest.h>

#include <cmath>

#include "stats/Contingency.h"
#include "stats/Distributions.h"

namespace mibo {
namespace {

using stats::ContingencyTable;
using stats::Why;

// 3 1 / 1 3: N 8, every margin 4, every expected count 2. Pearson 4 (1 / 2) = 2 on 1 df,
// likelihood ratio 2 (6 ln 1.5 - 2 ln 2), phi (9 - 1) / 16 = 0.5, V 0.5, C sqrt(2 / 10),
// corrected chi-square 4 (0.5^2 / 2) = 0.5. The tables with these margins have first cells
// 0..4 with probabilities 1 16 36 16 1 over 70: less 69/70, greater 17/70, two-sided 34/70.
void expectThreeOneTable(const stats::ContingencyStatistics& s, double sign) {
  EXPECT_EQ(s.total, 8);
  EXPECT_EQ(s.rowsUsed, 2u);
  EXPECT_TRUE(s.twoByTwo);
  EXPECT_NEAR(s.pearson.statistic.value, 2, 1e-15);
  EXPECT_EQ(s.pearson.df, 1);
  EXPECT_NEAR(s.pearson.p.value, std::erfc(1.0), 1e-15);
  EXPECT_NEAR(s.likelihoodRatio.statistic.value, 12 * std::log(1.5) - 4 * std::log(2.0), 1e-14);
  EXPECT_NEAR(s.phi.value, 0.5 * sign, 1e-15);
  EXPECT_NEAR(s.cramersV.value, 0.5, 1e-15);
  EXPECT_NEAR(s.contingencyCoefficient.value, std::sqrt(0.2), 1e-15);
  EXPECT_NEAR(s.continuityCorrected.statistic.value, 0.5, 1e-15);
  EXPECT_NEAR(s.continuityCorrected.p.value, stats::upperTailChiSquare(0.5, 1).value, 1e-15);
  EXPECT_NEAR(s.fisher.twoSided.value, 34.0 / 70, 1e-14);
  EXPECT_NEAR(s.fisher.less.value, sign > 0 ? 69.0 / 70 : 17.0 / 70, 1e-14);
  EXPECT_NEAR(s.fisher.greater.value, sign > 0 ? 17.0 / 70 : 69.0 / 70, 1e-14);
  EXPECT_EQ(s.expectedBelow5, 4u);
  EXPECT_TRUE(s.manyExpectedSmall);
}

TEST(Contingency, TwoByTwoFiguresAgreeWithHandCounts) {
  expectThreeOneTable(stats::contingencyStatistics({2, 2, {3, 1, 1, 3}}), 1);
  expectThreeOneTable(stats::contingencyStatistics({2, 2, {1, 3, 3, 1}}), -1);
}

TEST(Contingency, EmptyRowIsLeftOutOfTheDegreesOfFreedom) {
  const auto s = stats::contingencyStatistics({3, 2, {3, 1, 0, 0, 1, 3}});
  expectThreeOneTable(s, 1);
  EXPECT_EQ(s.expected[2], 0);
  EXPECT_EQ(s.cellsUsed, 4u);
}

// 2 0 0 / 0 2 0 / 0 0 2: expected 2/3 everywhere, Pearson 3 (8/3) + 6 (2/3) = 12 on 4 df,
// likelihood ratio 12 ln 3, V 1, C sqrt(2/3), phi sqrt 2; no 2 x 2 figures.
TEST(Contingency, PerfectAssociationInThreeByThree) {
  const auto s = stats::contingencyStatistics({3, 3, {2, 0, 0, 0, 2, 0, 0, 0, 2}});
  EXPECT_NEAR(s.pearson.statistic.value, 12, 1e-14);
  EXPECT_EQ(s.pearson.df, 4);
  EXPECT_NEAR(s.likelihoodRatio.statistic.value, 12 * std::log(3.0), 1e-14);
  EXPECT_NEAR(s.cramersV.value, 1, 1e-15);
  EXPECT_NEAR(s.contingencyCoefficient.value, std::sqrt(2.0 / 3), 1e-15);
  EXPECT_NEAR(s.phi.value, std::sqrt(2.0), 1e-15);
  EXPECT_FALSE(s.twoByTwo);
  EXPECT_EQ(s.fisher.twoSided.why, Why::outOfDomain);
  EXPECT_EQ(s.expectedBelow1, 9u);
  EXPECT_TRUE(s.manyExpectedSmall);
}

// Expected counts 10 and 40 over a 2 x 2 with margins 50 / 50 and 20 / 80: none below 5.
TEST(Contingency, LargeExpectedCountsGiveNoWarning) {
  const auto s = stats::contingencyStatistics({2, 2, {10, 40, 10, 40}});
  EXPECT_EQ(s.expectedBelow5, 0u);
  EXPECT_FALSE(s.manyExpectedSmall);
  EXPECT_NEAR(s.pearson.statistic.value, 0, 1e-15);
  EXPECT_EQ(s.phi.value, 0);
  // No deviation at all: the correction does not push the statistic above zero.
  EXPECT_EQ(s.continuityCorrected.statistic.value, 0);
  EXPECT_NEAR(s.fisher.twoSided.value, 1, 1e-12);
}

TEST(Contingency, TablesWithoutATestAreToldWhy) {
  const struct {
    ContingencyTable table;
    Why why;
  } cases[] = {{{2, 2, {0, 0, 0, 0}}, Why::tooFewValues},
               {{2, 2, {3, 0, 4, 0}}, Why::noVariation},
               {{2, 2, {3, -1, 4, 2}}, Why::outOfDomain},
               {{2, 2, {3, 1, 4}}, Why::outOfDomain}};
  for (const auto& c : cases) {
    const auto s = stats::contingencyStatistics(c.table);
    EXPECT_EQ(s.pearson.statistic.why, c.why);
    EXPECT_EQ(s.pearson.p.why, c.why);
    EXPECT_EQ(s.cramersV.why, c.why);
    EXPECT_EQ(s.fisher.twoSided.why, c.why);
  }
  const auto fractional = stats::contingencyStatistics({2, 2, {1.5, 2, 3, 4}});
  EXPECT_TRUE(fractional.pearson.statistic.defined());
  EXPECT_EQ(fractional.fisher.less.why, Why::outOfDomain);
}

}  // namespace
}  // namespace mibo
