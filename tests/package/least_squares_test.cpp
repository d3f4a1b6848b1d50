/*
 * Checks least squares fits against figures worked out by hand. Rows go one at a time through
 * addRow into a factor, and fit turns the factor into coefficients, sums of squares and standard
 * errors without using it up. Terms keep their column's position even when aliased, after the
 * constant at index 0 if there is one. Figures that cannot be given carry a reason in why, and the
 * tests check that reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "stats/LeastSquares.h"

namespace mibo {
namespace {

using stats::Constant;
using stats::Why;

template <typename T>
stats::LeastSquaresFit<T> fitRows(Constant constant, const std::vector<std::vector<T>>& x,
                                  const std::vector<T>& y, const std::vector<T>& w = {}) {
  // The number of regressors is taken from the first row. With no rows, at throws, so the test
  // without rows builds its factor directly.
  auto f = stats::leastSquares<T>(x.at(0).size(), constant);
  for (std::size_t i = 0; i < y.size(); ++i)
    EXPECT_TRUE(stats::addRow(f, std::span<const T>(x[i]), y[i], w.empty() ? T(1) : w[i]));
  return stats::fit(f);
}

// y 1 3 2 5 on x 1 2 3 4: Sxx 5, Sxy 5.5, Syy 8.75, so b = 1.1, a = 0, the regression SS
// 6.05 and the residual SS 2.7 on 2 df.
const std::vector<double> y4 = {1, 3, 2, 5};

// The slope's index is passed in because an aliased column keeps its place and shifts the one that
// is fitted. The standard error below rests on the mean square 2.7 / 2 = 1.35 over Sxx 5.
void expectSimpleFit(const stats::LeastSquaresFit<double>& fit, std::size_t slope) {
  EXPECT_EQ(fit.rank, 2u);
  EXPECT_EQ(fit.residualDf, 2);
  EXPECT_NEAR(fit.terms[0].coefficient, 0, 1e-14);
  EXPECT_NEAR(fit.terms[slope].coefficient, 1.1, 1e-14);
  EXPECT_NEAR(fit.terms[slope].sequentialSs, 6.05, 1e-13);
  EXPECT_NEAR(fit.residualSs, 2.7, 1e-13);
  EXPECT_NEAR(fit.rSquared.value, 6.05 / 8.75, 1e-15);
  EXPECT_NEAR(fit.terms[slope].standardError.value, std::sqrt(1.35 / 5), 1e-14);
}

// Of two equal columns the earlier is fitted, at index 1, and the later gets zeros with a reason
// rather than NaN.
TEST(LeastSquares, DuplicatedColumnIsAliasedAndLeftOut) {
  const auto fit = fitRows<double>(Constant::included, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, y4);
  expectSimpleFit(fit, 1);
  EXPECT_TRUE(fit.terms[2].aliased);
  EXPECT_EQ(fit.terms[2].coefficient, 0);
  EXPECT_EQ(fit.terms[2].sequentialSs, 0);
  EXPECT_EQ(fit.terms[2].standardError.why, Why::aliased);
}

// A column of sevens is 7 times the constant, so nothing of it is left once the constant is in.
// The slope then stands at index 2.
TEST(LeastSquares, ConstantColumnAfterTheConstantIsAliasedAndLaterColumnsFitAsWithoutIt) {
  const auto fit = fitRows<double>(Constant::included, {{7, 1}, {7, 2}, {7, 3}, {7, 4}}, y4);
  EXPECT_TRUE(fit.terms[1].aliased);
  EXPECT_FALSE(fit.terms[2].aliased);
  expectSimpleFit(fit, 2);
}

// One row has no spread in x, which aliases the regressor, and the constant takes the only degree
// of freedom: 1 - 1 = 0 are left. With no spread in y there is nothing for R squared to explain.
TEST(LeastSquares, SingleRowFitsTheConstantOnlyAndHasNoErrorTerm) {
  const auto fit = fitRows<double>(Constant::included, {{2}}, {5});
  EXPECT_EQ(fit.rows, 1);
  EXPECT_EQ(fit.rank, 1u);
  EXPECT_TRUE(fit.terms[1].aliased);
  EXPECT_EQ(fit.terms[0].coefficient, 5);
  EXPECT_EQ(fit.residualDf, 0);
  EXPECT_EQ(fit.residualSd.why, Why::noResidualDf);
  EXPECT_EQ(fit.terms[0].standardError.why, Why::noResidualDf);
  EXPECT_EQ(fit.rSquared.why, Why::noVariation);
}

// Even the constant is aliased with no rows. R squared gives tooFewValues here, unlike the single
// row above, which gives noVariation.
TEST(LeastSquares, NoRowsLeavesEveryFigureUndefined) {
  const auto fit = stats::fit(stats::leastSquares<float>(2, Constant::included));
  EXPECT_EQ(fit.rows, 0);
  EXPECT_EQ(fit.rank, 0u);
  EXPECT_EQ(fit.residualSd.why, Why::noResidualDf);
  EXPECT_EQ(fit.rSquared.why, Why::tooFewValues);
  for (const auto& term : fit.terms) EXPECT_TRUE(term.aliased);
}

TEST(LeastSquares, RowsThatAreNotNumbersOrHaveBadWeightsAreRefused) {
  auto f = stats::leastSquares<double>(1, Constant::included);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> one = {1.0};
  const std::vector<double> bad = {nan};
  const std::vector<double> two = {1.0, 2.0};
  // In turn: a regressor that is NaN, an infinite response, a negative weight, and two values for
  // a factor of one regressor. None of them may count as a row.
  EXPECT_FALSE(stats::addRow(f, std::span<const double>(bad), 1.0));
  EXPECT_FALSE(stats::addRow(f, std::span<const double>(one), inf));
  EXPECT_FALSE(stats::addRow(f, std::span<const double>(one), 1.0, -1.0));
  EXPECT_FALSE(stats::addRow(f, std::span<const double>(two), 1.0));
  EXPECT_EQ(f.rows, 0);
  // A weight of 0 is accepted, unlike a negative one, but the row is not counted, so it adds no
  // residual degree of freedom.
  EXPECT_TRUE(stats::addRow(f, std::span<const double>(one), 1.0, 0.0));
  EXPECT_EQ(f.rows, 0);
}

// Weight 2 on the last of x 1 2 3, y 1 2 2 gives the coefficients of x 1 2 3 3, y 1 2 2 2:
// b = 1.25 / 2.75 = 5/11, a = 1.75 - 2.25 b = 8/11; three rows, so 1 residual df.
TEST(LeastSquares, WeightsScaleEachRowsPart) {
  const auto fit = fitRows<double>(Constant::included, {{1}, {2}, {3}}, {1, 2, 2}, {1, 1, 2});
  EXPECT_NEAR(fit.terms[0].coefficient, 8.0 / 11, 1e-15);
  EXPECT_NEAR(fit.terms[1].coefficient, 5.0 / 11, 1e-15);
  EXPECT_EQ(fit.residualDf, 1);
}

// Through the origin: y 1 3 on x 1 2 gives b = 7/5, residual SS 0.2 and R squared about zero
// 1 - 0.2 / 10.
TEST(LeastSquares, WithoutConstantRSquaredIsAboutZero) {
  // Without a constant, index 0 is the regressor itself. The residuals 1 - 1.4 = -0.4 and 3 - 2.8
  // = 0.2 give 0.16 + 0.04 = 0.2 on one degree of freedom, and the sum of squares of x is 5.
  const auto fit = fitRows<float>(Constant::omitted, {{1}, {2}}, {1, 3});
  ASSERT_EQ(fit.terms.size(), 1u);
  EXPECT_NEAR(fit.terms[0].coefficient, 1.4f, 1e-6f);
  EXPECT_NEAR(fit.residualSs, 0.2f, 1e-6f);
  EXPECT_NEAR(fit.rSquared.value, 0.98f, 1e-6f);
  EXPECT_NEAR(fit.terms[0].standardError.value, std::sqrt(0.2f / 5), 1e-6f);
}

// The first two rows, y 1 3 on x 1 2, give a slope of 2. Adding the other two to the same factor
// must give the four-row figures, so fit may not alter what it reads.
TEST(LeastSquares, MoreRowsAfterAFitChangeTheNextFit) {
  auto f = stats::leastSquares<double>(1, Constant::included);
  const std::vector<std::vector<double>> x = {{1}, {2}, {3}, {4}};
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_TRUE(stats::addRow(f, std::span<const double>(x[i]), y4[i]));
  EXPECT_NEAR(stats::fit(f).terms[1].coefficient, 2, 1e-14);
  for (std::size_t i = 2; i < 4; ++i)
    EXPECT_TRUE(stats::addRow(f, std::span<const double>(x[i]), y4[i]));
  expectSimpleFit(stats::fit(f), 1);
}

// The same data on a level of 1e9: the slope and its SE are unchanged, the constant becomes
// -1.1e9 with SE sqrt(MS (1/n + mean^2 / Sxx)). Under the rule the column's spread, 2.2,
// is below 1e-7 of its size, 2e9: it is aliased with the constant, and fitted only when the
// rule is relaxed.
TEST(LeastSquares, LargeCommonLevelCostsNoDigits) {
  const double level = 1e9;
  auto f = stats::leastSquares<double>(1, Constant::included);
  for (int i = 0; i < 4; ++i) {
    const double x[] = {level + i + 1};
    EXPECT_TRUE(stats::addRow(f, std::span<const double>(x), y4[static_cast<std::size_t>(i)]));
  }
  // The ratio 2.2 / 2e9 is about 1.1e-9: below the default limit of 1e-7, but above the 1e-12
  // passed next. Both fits read the same factor, so the limit acts when fitting and not when rows
  // are added.
  EXPECT_TRUE(stats::fit(f).terms[1].aliased);
  const auto fit = stats::fit(f, 1e-12);
  EXPECT_NEAR(fit.terms[1].coefficient, 1.1, 1e-14);
  EXPECT_NEAR(fit.terms[1].standardError.value, std::sqrt(1.35 / 5), 1e-14);
  EXPECT_NEAR(fit.residualSs, 2.7, 1e-13);
  EXPECT_NEAR(fit.terms[1].sequentialSs, 6.05, 1e-13);
  const double mean = level + 2.5;
  // The tolerance grows with the coefficient: 1e-15 of 1.1e9 is about 1.1e-6, a few steps of a
  // double of that size. A fixed 1e-14 could not be met.
  EXPECT_NEAR(fit.terms[0].coefficient, 2.75 - 1.1 * mean, 1e-15 * 1.1 * mean);
  // The 0.25 is 1 / n for the four rows.
  EXPECT_NEAR(fit.terms[0].standardError.value, std::sqrt(1.35 * (0.25 + mean * mean / 5)),
              1e-14 * mean);
}

}  // namespace
}  // namespace mibo
