#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "StrdFile.h"
#include "stats/DecimalNumber.h"
#include "stats/LeastSquares.h"

namespace mibo {
namespace {

using test::lre;
using test::number;

struct Digits {
  double betweenSs, withinSs, betweenMs, withinMs, f, rSquared, residualSd;
  bool dfRight;
  double lowest() const {
    return std::min({betweenSs, withinSs, betweenMs, withinMs, f, rSquared, residualSd});
  }
};

// One-way analysis of variance as a regression on the constant and an indicator for every
// group but the last; the between-groups SS is the indicators' sequential SS. The response
// enters as its exact decimal difference from the first response (a provisional origin),
// which moves only the constant; or, for comparison, each value rounded to double on its own.
Digits anovaDigits(const test::StrdFile& file, bool decimalOrigin = true) {
  std::map<std::string, std::size_t> groups;
  for (const auto& row : file.data) groups.emplace(row.at(0), 0);
  std::size_t index = 0;
  for (auto& [label, slot] : groups) slot = index++;
  const std::size_t k = groups.size();
  auto factor = stats::leastSquares<double>(k - 1, stats::Constant::included);
  const auto origin = stats::parseDecimal(file.data.at(0).at(1));
  EXPECT_TRUE(origin.has_value());
  for (const auto& row : file.data) {
    std::vector<double> x(k - 1, 0.0);
    const std::size_t g = groups.at(row[0]);
    if (g + 1 < k) x[g] = 1;
    const auto y = stats::parseDecimal(row.at(1));
    EXPECT_TRUE(y.has_value()) << row[1];
    const double offset = decimalOrigin ? static_cast<double>(stats::decimalDifference(*y, *origin))
                                        : static_cast<double>(number(row[1]));
    EXPECT_TRUE(stats::addRow(factor, std::span<const double>(x), offset));
  }
  const stats::LeastSquaresFit<double> fit = stats::fit(factor);
  double between = 0;
  for (std::size_t j = 1; j < fit.terms.size(); ++j) between += fit.terms[j].sequentialSs;
  const auto dfBetween = static_cast<double>(fit.rank - 1);
  const auto dfWithin = static_cast<double>(fit.residualDf);
  const std::vector<std::string> b = test::certifiedRow(file, "Between");
  const std::vector<std::string> w = test::certifiedRow(file, "Within");
  const auto r2 = test::certifiedAfter(file, "R-Squared");
  const auto sd = test::certifiedAfter(file, "Standard Deviation");
  EXPECT_EQ(b.size(), 4u);
  EXPECT_EQ(w.size(), 3u);
  EXPECT_TRUE(r2 && sd);
  if (b.size() != 4 || w.size() != 3 || !r2 || !sd) return {};
  const double msBetween = between / dfBetween;
  const double msWithin = fit.residualSs / dfWithin;
  return {lre(between, number(b[1])),
          lre(fit.residualSs, number(w[1])),
          lre(msBetween, number(b[2])),
          lre(msWithin, number(w[2])),
          lre(msBetween / msWithin, number(b[3])),
          fit.rSquared.defined() ? lre(fit.rSquared.value, number(*r2)) : 0,
          fit.residualSd.defined() ? lre(fit.residualSd.value, number(*sd)) : 0,
          dfBetween == number(b[0]) && dfWithin == number(w[0])};
}

TEST(StrdAnova, OneWayDigitsThroughIndicatorColumns) {
  const char* names[] = {"SiRstv", "SmLs01", "SmLs02", "SmLs03", "SmLs04", "SmLs05",
                         "SmLs06", "SmLs07", "SmLs08", "SmLs09", "AtmWtAg"};
  std::printf("\nStRD one-way analysis of variance: digits (LRE) in double precision\n");
  std::printf("%-8s %8s %8s %8s %8s %8s %8s %8s %4s\n", "dataset", "SS betw", "SS with", "MS betw",
              "MS with", "F", "R sq", "res SD", "df");
  for (const char* name : names) {
    const test::StrdFile file = test::readStrd(name);
    const Digits d = anovaDigits(file);
    // The lowest figure with each response rounded to double on its own: printed only.
    const double plain = anovaDigits(file, false).lowest();
    std::printf("%-8s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %4s %8.1f\n", name, d.betweenSs,
                d.withinSs, d.betweenMs, d.withinMs, d.f, d.rSquared, d.residualSd,
                d.dfRight ? "ok" : "WRONG", plain);
    EXPECT_GE(d.lowest(), 9) << name;
    EXPECT_TRUE(d.dfRight) << name;
  }
}

}  // namespace
}  // namespace mibo
