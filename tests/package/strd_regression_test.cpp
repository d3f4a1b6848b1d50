#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "StrdFile.h"
#include "stats/LeastSquares.h"

namespace mibo {
namespace {

using test::lre;
using test::number;

// How a dataset's columns make the model: a polynomial of this degree in the one x, or the
// x columns as they are (degree 0).
struct Model {
  const char* name;
  int degree;
  stats::Constant constant;
  double floor;  // digits held in double precision by every figure
  // Filip's tenth power is explained by the powers before it to within 5.2e-8 of its size,
  // under the rule that leaves a column out; its certified fit is measured with a rule 1e-10.
  double tolerance = stats::aliasTolerance;
  // Single precision: digits held by every figure, and whether every coefficient's sign must
  // be right (not for Filip, whose tenth power falls under the rule in single precision).
  double floatFloor = 0;
  bool floatSigns = true;
};

struct Digits {
  double coefficients = 15;
  double standardErrors = 15;
  double residualSd = 15;
  double rSquared = 15;
  bool signsRight = true;

  double lowest() const { return std::min({coefficients, standardErrors, residualSd, rSquared}); }
};

std::vector<long double> regressors(const Model& model, const std::vector<std::string>& row) {
  std::vector<long double> x;
  if (model.degree == 0) {
    for (std::size_t k = 1; k < row.size(); ++k) x.push_back(number(row[k]));
    return x;
  }
  const long double v = number(row.at(1));
  long double power = 1;
  for (int k = 1; k <= model.degree; ++k) x.push_back(power *= v);
  return x;
}

// The factor of the rows from `begin` up to `end` (all by default).
template <typename T, typename Acc = stats::AccumulationOf<T>>
stats::LeastSquares<T, Acc> factorOf(const Model& model, const test::StrdFile& file,
                                     std::size_t begin = 0, std::size_t end = SIZE_MAX) {
  const std::size_t columns = regressors(model, file.data.at(0)).size();
  auto factor = stats::leastSquares<T, Acc>(columns, model.constant);
  end = std::min(end, file.data.size());
  for (std::size_t i = begin; i < end; ++i) {
    const auto& row = file.data[i];
    std::vector<T> x;
    for (long double v : regressors(model, row)) x.push_back(static_cast<T>(v));
    EXPECT_TRUE(stats::addRow(factor, std::span<const T>(x), static_cast<T>(number(row[0]))));
  }
  return factor;
}

// The rows in pieces, each into a factor of its own, merged in order: an empty piece, a
// third of the rows, one row, and the rest in pieces of a fifth (the last one shorter).
template <typename T, typename Acc = stats::AccumulationOf<T>>
stats::LeastSquares<T, Acc> piecewiseFactorOf(const Model& model, const test::StrdFile& file) {
  const std::size_t n = file.data.size();
  std::vector<std::size_t> ends = {0, n / 3, n / 3 + 1};
  while (ends.back() < n)
    ends.push_back(std::min(n, ends.back() + std::max<std::size_t>(1, n / 5)));
  auto factor = factorOf<T, Acc>(model, file, 0, 0);
  std::size_t begin = 0;
  for (std::size_t end : ends) {
    EXPECT_TRUE(stats::merge(factor, factorOf<T, Acc>(model, file, begin, end)));
    begin = end;
  }
  return factor;
}

// How the rows reach the factor: one at a time, or in pieces merged afterwards.
enum class Taking { rowByRow, inPieces };

template <typename T, typename Acc = stats::AccumulationOf<T>>
Digits digitsOf(const Model& model, const test::StrdFile& file, Taking taking = Taking::rowByRow) {
  const stats::LeastSquaresFit<T> fit =
      stats::fit(taking == Taking::rowByRow ? factorOf<T, Acc>(model, file)
                                            : piecewiseFactorOf<T, Acc>(model, file),
                 model.tolerance);
  Digits digits;
  const std::size_t first = model.constant == stats::Constant::included ? 0 : 1;
  for (std::size_t j = 0; j < fit.terms.size(); ++j) {
    const std::vector<std::string> certified =
        test::certifiedRow(file, "B" + std::to_string(j + first));
    EXPECT_EQ(certified.size(), 2u) << model.name << " B" << j + first;
    if (certified.size() != 2) continue;
    const stats::Term<T>& term = fit.terms[j];
    const long double estimate = number(certified[0]);
    digits.coefficients = std::min(digits.coefficients, lre(term.coefficient, estimate));
    digits.standardErrors = std::min(
        digits.standardErrors,
        term.standardError.defined() ? lre(term.standardError.value, number(certified[1])) : 0.0);
    if (term.aliased || (term.coefficient < 0) != (estimate < 0)) digits.signsRight = false;
  }
  const auto sd = test::certifiedAfter(file, "Standard Deviation");
  const auto r2 = test::certifiedAfter(file, "R-Squared");
  EXPECT_TRUE(sd && r2) << model.name;
  if (sd) digits.residualSd = fit.residualSd.defined() ? lre(fit.residualSd.value, number(*sd)) : 0;
  if (r2) digits.rSquared = fit.rSquared.defined() ? lre(fit.rSquared.value, number(*r2)) : 0;
  return digits;
}

void printRow(const char* name, const char* precision, const Digits& d) {
  std::printf("%-9s %-7s %13.1f %13.1f %12.1f %10.1f\n", name, precision, d.coefficients,
              d.standardErrors, d.residualSd, d.rSquared);
}

const Model models[] = {
    {"Norris", 1, stats::Constant::included, 13, stats::aliasTolerance, 4.5},
    {"Pontius", 2, stats::Constant::included, 13, stats::aliasTolerance, 4.5},
    {"NoInt1", 1, stats::Constant::omitted, 14, stats::aliasTolerance, 6},
    {"NoInt2", 1, stats::Constant::omitted, 14, stats::aliasTolerance, 6},
    {"Filip", 10, stats::Constant::included, 7.5, 1e-10, 0, false},
    {"Longley", 0, stats::Constant::included, 14},
    {"Wampler1", 5, stats::Constant::included, 12},
    {"Wampler2", 5, stats::Constant::included, 13},
    {"Wampler3", 5, stats::Constant::included, 13},
    {"Wampler4", 5, stats::Constant::included, 11.5},
    {"Wampler5", 5, stats::Constant::included, 9.5},
};

void doublePrecisionDigits(const char* title, Taking taking) {
  std::printf("\nStRD linear regression%s: lowest digits (LRE) over the figures of each kind\n",
              title);
  std::printf("%-9s %-7s %13s %13s %12s %10s\n", "dataset", "type", "coefficients", "coef. SDs",
              "residual SD", "R squared");
  for (const Model& model : models) {
    const test::StrdFile file = test::readStrd(model.name);
    const Digits digits = digitsOf<double>(model, file, taking);
    printRow(model.name, "double", digits);
    EXPECT_GE(digits.lowest(), model.floor) << model.name;
  }
}

void singlePrecisionDigits(const char* title, Taking taking) {
  std::printf("\nStRD linear regression in single precision%s\n", title);
  std::printf("%-9s %-7s %13s %13s %12s %10s\n", "dataset", "type", "coefficients", "coef. SDs",
              "residual SD", "R squared");
  for (const Model& model : models) {
    const test::StrdFile file = test::readStrd(model.name);
    const Digits digits = digitsOf<float>(model, file, taking);
    printRow(model.name, "float", digits);
    EXPECT_GE(digits.lowest(), model.floatFloor) << model.name;
    EXPECT_TRUE(digits.signsRight || !model.floatSigns) << model.name;
  }
}

TEST(StrdRegression, DoublePrecisionDigits) {
  doublePrecisionDigits("", Taking::rowByRow);
}

TEST(StrdRegression, SinglePrecisionDigits) {
  singlePrecisionDigits("", Taking::rowByRow);
}

// The same floors with the rows taken in pieces, each into a factor of its own, merged in
// order.
TEST(StrdRegression, DoublePrecisionDigitsMergedFromPieces) {
  doublePrecisionDigits(" merged from pieces", Taking::inPieces);
}

TEST(StrdRegression, SinglePrecisionDigitsMergedFromPieces) {
  singlePrecisionDigits(" merged from pieces", Taking::inPieces);
}

// Accumulated in the number type itself rather than the wider one, for comparison: printed
// only.
TEST(StrdRegression, NarrowAccumulationDigits) {
  std::printf("\nStRD linear regression accumulated in the number type itself\n");
  for (const Model& model : models) {
    const test::StrdFile file = test::readStrd(model.name);
    printRow(model.name, "double", digitsOf<double, double>(model, file));
    printRow(model.name, "float", digitsOf<float, float>(model, file));
  }
}

TEST(StrdRegression, FilipTenthPowerIsLeftOutUnderTheAliasRule) {
  const Model& filip = models[4];
  ASSERT_STREQ(filip.name, "Filip");
  const stats::LeastSquaresFit<double> fit =
      stats::fit(factorOf<double>(filip, test::readStrd("Filip")));
  EXPECT_EQ(fit.rank, 10u);
  for (std::size_t j = 0; j < fit.terms.size(); ++j) EXPECT_EQ(fit.terms[j].aliased, j == 10) << j;
  EXPECT_EQ(fit.terms[10].coefficient, 0);
  EXPECT_EQ(fit.terms[10].standardError.why, stats::Why::aliased);
  EXPECT_EQ(fit.residualDf, 82 - 10);
}

}  // namespace
}  // namespace mibo
