#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "StrdFile.h"
#include "stats/DecimalNumber.h"
#include "stats/Moments.h"

namespace mibo {
namespace {

using stats::Moments;
using test::lre;
using test::number;

struct Digits {
  double mean;
  double sd;
};

// Each value rounded to double on its own, as a program that reads plain doubles sees them.
Digits plainDigits(const test::StrdFile& file, long double mean, long double sd) {
  Moments<double> m;
  for (const auto& row : file.data) stats::addValue(m, static_cast<double>(number(row[0])));
  return {lre(stats::mean(m).value, mean), lre(stats::standardDeviation(m).value, sd)};
}

// Each value's exact decimal difference from the first, rounded to double, accumulated; the
// mean is the first value plus the mean difference.
Digits offsetDigits(const test::StrdFile& file, long double mean, long double sd) {
  const auto origin = stats::parseDecimal(file.data.at(0).at(0));
  EXPECT_TRUE(origin.has_value());
  Moments<double> m;
  for (const auto& row : file.data) {
    const auto value = stats::parseDecimal(row[0]);
    EXPECT_TRUE(value.has_value()) << row[0];
    stats::addValue(m, static_cast<double>(stats::decimalDifference(*value, *origin)));
  }
  const double computedMean =
      static_cast<double>(stats::decimalValue(*origin) + stats::mean(m).value);
  return {lre(computedMean, mean), lre(stats::standardDeviation(m).value, sd)};
}

// Digits held by values read as plain doubles: NumAcc3 and NumAcc4 keep about 9 and 8, the
// most their binary roundings carry (their spread is in the eighth digit).
struct Case {
  const char* name;
  double plainFloor;
};

TEST(StrdUnivariate, MeanAndStandardDeviationDigits) {
  const Case cases[] = {{"PiDigits", 13}, {"Lottery", 13},  {"Lew", 13},
                        {"Mavro", 13},    {"Michelso", 13}, {"NumAcc1", 13},
                        {"NumAcc2", 13},  {"NumAcc3", 9},   {"NumAcc4", 8}};
  std::printf("\nStRD univariate: digits (LRE) in double precision\n");
  std::printf("%-10s %12s %12s %12s %12s\n", "dataset", "mean", "sd", "mean plain", "sd plain");
  for (const Case& c : cases) {
    const test::StrdFile file = test::readStrd(c.name);
    const auto mean = test::certifiedAfter(file, "ybar:");
    const auto sd = test::certifiedAfter(file, "s:");
    const auto count = test::certifiedAfter(file, "Number of Observations:");
    ASSERT_TRUE(mean && sd && count) << c.name;
    EXPECT_EQ(file.data.size(), std::stoul(*count)) << c.name;
    const Digits offset = offsetDigits(file, number(*mean), number(*sd));
    const Digits plain = plainDigits(file, number(*mean), number(*sd));
    std::printf("%-10s %12.1f %12.1f %12.1f %12.1f\n", c.name, offset.mean, offset.sd, plain.mean,
                plain.sd);
    EXPECT_GE(offset.mean, 13) << c.name;
    EXPECT_GE(offset.sd, 13) << c.name;
    EXPECT_GE(plain.mean, c.plainFloor) << c.name;
    EXPECT_GE(plain.sd, c.plainFloor) << c.name;
  }
}

}  // namespace
}  // namespace mibo
