/*
 * Checks running accumulators for one variable (Moments) and for pairs (CoMoments) against small
 * samples worked by hand. Values are added one at a time, two accumulators can be merged, and each
 * figure is then asked of the accumulator as a value or a reason why there is none. The same
 * figures must come out when the data are shifted to a high level or split into parts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stats/CoMoments.h"
#include "stats/Moments.h"

namespace mibo {
namespace {

using stats::Why;

// 2 4 4 4 5 5 7 9: n 8, mean 5, deviations give sums of powers 32, 42 and 356, so
// g1 = sqrt(8) 42 / 32^1.5 = 0.65625, G1 = g1 sqrt(56) / 6, g2 = 8 356 / 32^2 - 3 = -0.21875,
// G2 = (9 g2 + 6) 7 / 30 = 0.940625.
const std::vector<double> sample = {2, 4, 4, 4, 5, 5, 7, 9};

// Shifting the data moves only the mean, minimum and maximum, so the other figures are compared
// with the same numbers for any shift.
void expectSampleFigures(const stats::Moments<double>& m, double shift) {
  EXPECT_EQ(m.count, 8);
  EXPECT_NEAR(stats::mean(m).value, 5 + shift, 1e-15 * (5 + shift));
  EXPECT_NEAR(stats::variance(m).value, 32.0 / 7, 1e-14);
  EXPECT_NEAR(stats::skewness(m).value, 0.65625 * std::sqrt(56.0) / 6, 1e-14);
  EXPECT_NEAR(stats::kurtosis(m).value, 0.940625, 1e-14);
  EXPECT_EQ(m.minimum, 2 + shift);
  EXPECT_EQ(m.maximum, 9 + shift);
}

TEST(Moments, KnownFiguresOfASmallSample) {
  stats::Moments<double> m;
  for (double v : sample) stats::addValue(m, v);
  expectSampleFigures(m, 0);
  // For n = 8 this is sqrt(6 * 8 * 7 / (6 * 9 * 11)) = sqrt(56 / 99). The kurtosis one multiplies
  // it by 2 sqrt((64 - 1) / (5 * 13)).
  EXPECT_NEAR(stats::skewnessStandardError<double>(8).value, std::sqrt(56.0 / 99), 1e-15);
  EXPECT_NEAR(stats::kurtosisStandardError<double>(8).value,
              2 * std::sqrt(56.0 / 99) * std::sqrt(63.0 / 65), 1e-15);
}

TEST(Moments, LargeCommonLevelCostsNoDigits) {
  const double shift = 1e9;
  stats::Moments<double> m;
  // A plain sum of squares would be near 8e18, where doubles are 1024 apart, and the 32 of the
  // deviations would be lost in it.
  for (double v : sample) stats::addValue(m, v + shift);
  expectSampleFigures(m, shift);
}

TEST(Moments, MergedPartsGiveTheWholeSamplesFigures) {
  // Splits 0 and 8 leave one part empty, so merging with nothing is covered on both sides.
  for (std::size_t split = 0; split <= sample.size(); ++split) {
    stats::Moments<double> a, b;
    for (std::size_t i = 0; i < sample.size(); ++i) stats::addValue(i < split ? a : b, sample[i]);
    expectSampleFigures(stats::merged(a, b), 0);
  }
}

TEST(Moments, TooFewOrEqualValuesLeaveFiguresUndefined) {
  stats::Moments<float> m;
  EXPECT_EQ(stats::mean(m).why, Why::tooFewValues);
  stats::addValue(m, 3.0f);
  EXPECT_EQ(stats::mean(m).value, 3.0f);
  EXPECT_EQ(stats::variance(m).why, Why::tooFewValues);
  stats::addValue(m, 3.0f);
  stats::addValue(m, 3.0f);
  // Four values are the fewest for which the kurtosis divisor (n - 2)(n - 3) is not zero, so the
  // reason below is the lack of spread and not the count.
  stats::addValue(m, 3.0f);
  EXPECT_EQ(stats::standardDeviation(m).value, 0.0f);
  EXPECT_EQ(stats::skewness(m).why, Why::noVariation);
  EXPECT_EQ(stats::kurtosis(m).why, Why::noVariation);
  EXPECT_EQ(stats::skewnessStandardError<float>(2).why, Why::tooFewValues);
  EXPECT_EQ(stats::kurtosisStandardError<float>(3).why, Why::tooFewValues);
}

// The spread of +-1e300 is finite, its variance is beyond double: told, not printed as inf.
TEST(Moments, FigureBeyondTheNumberTypeIsUndefined) {
  stats::Moments<double> m;
  stats::addValue(m, 1e300);
  stats::addValue(m, -1e300);
  EXPECT_EQ(stats::variance(m).why, Why::notFinite);
  // The variance would be 2e600, but its root, about 1.4e300, fits a double. The deviation
  // therefore cannot be had from the finished variance.
  EXPECT_NEAR(stats::standardDeviation(m).value, std::sqrt(2.0) * 1e300, 1e286);
  EXPECT_EQ(stats::mean(m).value, 0);
}

// x 1..5, y 2 4 5 4 5: Sxx 10, Syy 6, Sxy 6, r = 6 / sqrt(60).
TEST(CoMoments, CorrelationOfASmallSampleWholeAndMerged) {
  const double x[] = {1, 2, 3, 4, 5};
  const double y[] = {2, 4, 5, 4, 5};
  stats::CoMoments<double> whole, first, second;
  for (int i = 0; i < 5; ++i) {
    stats::addPair(whole, x[i], y[i]);
    // The parts get x raised by 1e8, which leaves the correlation unchanged, so one comparison
    // covers both merging and a high level.
    stats::addPair(i < 2 ? first : second, x[i] + 1e8, y[i]);
  }
  EXPECT_NEAR(whole.ssX, 10, 1e-14);
  EXPECT_NEAR(whole.ssY, 6, 1e-14);
  EXPECT_NEAR(whole.crossProducts, 6, 1e-14);
  EXPECT_NEAR(stats::correlation(whole).value, 6 / std::sqrt(60.0), 1e-15);
  EXPECT_NEAR(stats::correlation(stats::merged(first, second)).value, 6 / std::sqrt(60.0), 1e-15);
}

TEST(CoMoments, ConstantVariableOrOnePairHasNoCorrelation) {
  stats::CoMoments<double> c;
  stats::addPair(c, 1.0, 2.0);
  EXPECT_EQ(stats::correlation(c).why, Why::tooFewValues);
  // From here y stays at 2, so its sum of squares is 0 and the correlation would divide by zero.
  stats::addPair(c, 2.0, 2.0);
  stats::addPair(c, 3.0, 2.0);
  EXPECT_EQ(stats::correlation(c).why, Why::noVariation);
}

}  // namespace
}  // namespace mibo
