// A factor merged from factors of consecutive pieces of the rows against the factor of all the
// rows taken one at a time: every figure of the fit agrees to a few units of the number
// type's last digits, whatever the pieces (uneven, one row, none).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "stats/LeastSquares.h"

namespace mibo {
namespace {

using stats::Constant;

struct Rows {
  std::vector<std::vector<double>> x;
  std::vector<double> y;
  std::vector<double> w;
};

// A uniform value in [0, 1) from the generator's bits alone, the same on every library.
double uniform(std::mt19937_64& bits) {
  return static_cast<double>(bits() >> 11) * 0x1.0p-53;
}

// Four regressors on levels far from zero, the third a copy of the first plus the second
// (aliased), and a response with noise; every fifth row weighted 2.5, every eleventh 0.
Rows sampleRows(std::size_t n) {
  std::mt19937_64 bits(20261231);
  Rows rows;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 1000 + 10 * uniform(bits);
    const double b = -50 + uniform(bits);
    const double c = 3 * uniform(bits);
    rows.x.push_back({a, b, a + b, c});
    rows.y.push_back(7 + 0.5 * a - 1.5 * b + 3 * c + uniform(bits) - 0.5);
    rows.w.push_back(i % 11 == 10 ? 0.0 : i % 5 == 4 ? 2.5 : 1.0);
  }
  return rows;
}

template <typename T>
stats::LeastSquares<T> factorOf(const Rows& rows, Constant constant, std::size_t begin,
                                std::size_t end) {
  auto f = stats::leastSquares<T>(rows.x.at(0).size(), constant);
  for (std::size_t i = begin; i < end; ++i) {
    std::vector<T> x;
    for (double v : rows.x[i]) x.push_back(static_cast<T>(v));
    EXPECT_TRUE(stats::addRow(f, std::span<const T>(x), static_cast<T>(rows.y[i]),
                              static_cast<T>(rows.w[i])));
  }
  return f;
}

// The factor of the rows taken in pieces of these sizes, merged in order.
template <typename T>
stats::LeastSquares<T> mergedFactorOf(const Rows& rows, Constant constant,
                                      const std::vector<std::size_t>& pieces) {
  auto f = stats::leastSquares<T>(rows.x.at(0).size(), constant);
  std::size_t begin = 0;
  for (std::size_t size : pieces) {
    EXPECT_TRUE(stats::merge(f, factorOf<T>(rows, constant, begin, begin + size)));
    begin += size;
  }
  EXPECT_EQ(begin, rows.y.size());
  return f;
}

// Relative agreement that the merge holds: a thousand units of the last digit in double
// precision (1e-12 relative), a few units in single precision, where the wider accumulation
// leaves only the final rounding.
template <typename T>
constexpr double tolerance() {
  return sizeof(T) <= sizeof(float) ? 4e-7 : 1e-12;
}

template <typename T>
void expectClose(double merged, double whole, const char* what) {
  EXPECT_LE(std::abs(merged - whole), tolerance<T>() * std::abs(whole)) << what << " " << whole;
}

template <typename T>
void expectSameFit(const stats::LeastSquaresFit<T>& merged,
                   const stats::LeastSquaresFit<T>& whole) {
  EXPECT_EQ(merged.rows, whole.rows);
  EXPECT_EQ(merged.rank, whole.rank);
  EXPECT_EQ(merged.residualDf, whole.residualDf);
  ASSERT_EQ(merged.terms.size(), whole.terms.size());
  for (std::size_t j = 0; j < whole.terms.size(); ++j) {
    const stats::Term<T>& m = merged.terms[j];
    const stats::Term<T>& w = whole.terms[j];
    EXPECT_EQ(m.aliased, w.aliased) << j;
    if (w.aliased) continue;
    expectClose<T>(m.coefficient, w.coefficient, "coefficient");
    expectClose<T>(m.standardError.value, w.standardError.value, "standard error");
    expectClose<T>(m.sequentialSs, w.sequentialSs, "sequential SS");
  }
  expectClose<T>(merged.residualSs, whole.residualSs, "residual SS");
  expectClose<T>(merged.regressionSs, whole.regressionSs, "regression SS");
  expectClose<T>(merged.rSquared.value, whole.rSquared.value, "R squared");
}

struct Layout {
  const char* name;
  std::vector<std::size_t> pieces;  // sizes in order, summing to the rows
};

const std::size_t rowCount = 400;

const Layout layouts[] = {
    {"one piece", {rowCount}},
    {"two uneven", {37, rowCount - 37}},
    {"three with one row", {250, 1, rowCount - 251}},
    {"seven with empty and one-row pieces", {0, 90, 1, 0, 200, 108, 1}},
    {"one row first", {1, rowCount - 1}},
};

template <typename T>
void checkLayouts(Constant constant) {
  const Rows rows = sampleRows(rowCount);
  const stats::LeastSquaresFit<T> whole = stats::fit(factorOf<T>(rows, constant, 0, rowCount));
  ASSERT_EQ(whole.rank, constant == Constant::included ? 4u : 3u);
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    expectSameFit(stats::fit(mergedFactorOf<T>(rows, constant, layout.pieces)), whole);
  }
}

TEST(LeastSquaresMerge, PiecesMergedInOrderFitAsAllRowsInDoublePrecision) {
  checkLayouts<double>(Constant::included);
  checkLayouts<double>(Constant::omitted);
}

TEST(LeastSquaresMerge, PiecesMergedInOrderFitAsAllRowsInSinglePrecision) {
  checkLayouts<float>(Constant::included);
  checkLayouts<float>(Constant::omitted);
}

TEST(LeastSquaresMerge, EmptyPiecesChangeNothingAndOtherShapesAreRefused) {
  const Rows rows = sampleRows(20);
  const auto f = factorOf<double>(rows, Constant::included, 0, 20);
  auto g = f;
  EXPECT_TRUE(stats::merge(g, stats::leastSquares<double>(4, Constant::included)));
  EXPECT_EQ(g.d, f.d);
  EXPECT_EQ(g.r, f.r);
  EXPECT_EQ(g.theta, f.theta);
  EXPECT_EQ(g.residualSs, f.residualSs);
  EXPECT_EQ(g.rows, f.rows);
  // Into an empty factor: the piece itself.
  auto empty = stats::leastSquares<double>(4, Constant::included);
  EXPECT_TRUE(stats::merge(empty, f));
  EXPECT_EQ(empty.d, f.d);
  EXPECT_EQ(empty.r, f.r);
  EXPECT_EQ(empty.rows, f.rows);
  EXPECT_FALSE(stats::merge(g, factorOf<double>(rows, Constant::omitted, 0, 20)));
  EXPECT_FALSE(stats::merge(g, stats::leastSquares<double>(3, Constant::included)));
  EXPECT_EQ(g.rows, f.rows);
  EXPECT_EQ(g.d, f.d);
}

}  // namespace
}  // namespace mibo
